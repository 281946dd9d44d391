#pragma once
// The behaviour world with troops laid out soldier by soldier and seen by everybody, and attack
// behaviours by troop type started on a troop apart from its own.
#include <memory>
#include <vector>

#include "base/Vector2D.h"
#include "combat/ComportamientoTropaCaballeriaPesada.h"
#include "combat/ComportamientoTropaCazador.h"
#include "combat/ComportamientoTropaCenturion.h"
#include "combat/ComportamientoTropaDistancia.h"
#include "combat/ComportamientoTropaGermana.h"
#include "combat/ComportamientoTropaInfanteriaLigera.h"
#include "combat/ComportamientoTropaInfanteriaPesada.h"
#include "combat/ComportamientoTropaPartha.h"
#include "combat/ComportamientoTropaPiquero.h"
#include "combat/ComportamientoTropaSinAtaque.h"
#include "tests/combat/MundoComportamientos.h"

// A new behaviour of the troop class of the number; the plain one for any other number.
inline std::unique_ptr<CComportamientoTropa> CrearTipoTropa(int32_t tipo) {
    switch (tipo) {
        case CComportamientoTropaDistancia::kTipo:
            return std::make_unique<CComportamientoTropaDistancia>();
        case CComportamientoTropaCazador::kTipo:
            return std::make_unique<CComportamientoTropaCazador>();
        case CComportamientoTropaCenturion::kTipo:
            return std::make_unique<CComportamientoTropaCenturion>();
        case CComportamientoTropaGermana::kTipo:
            return std::make_unique<CComportamientoTropaGermana>();
        case CComportamientoTropaPartha::kTipo:
            return std::make_unique<CComportamientoTropaPartha>();
        case CComportamientoTropaCaballeriaPesada::kTipo:
            return std::make_unique<CComportamientoTropaCaballeriaPesada>();
        case CComportamientoTropaInfanteriaLigera::kTipo:
            return std::make_unique<CComportamientoTropaInfanteriaLigera>();
        case CComportamientoTropaInfanteriaPesada::kTipo:
            return std::make_unique<CComportamientoTropaInfanteriaPesada>();
        case CComportamientoTropaPiquero::kTipo:
            return std::make_unique<CComportamientoTropaPiquero>();
        case CComportamientoTropaSinAtaque::kTipo:
            return std::make_unique<CComportamientoTropaSinAtaque>();
        default:
            return std::make_unique<CComportamientoTropa>(tipo);
    }
}

class MundoTiposTropa : public MundoComportamientos {
protected:
    void SetUp() override {
        MundoComportamientos::SetUp();
        espada.rangoMax = 10.0f;
        espada.flags = FLAG_ARMA_CUERPO_A_CUERPO;
        // Room for several attackers on one soldier.
        soldado->maxPesoAtacantes = 100;
    }
    void TearDown() override {
        // The behaviours let their targets go while the troops still exist.
        comportamientos.clear();
        MundoComportamientos::TearDown();
    }

    // A troop of the type at (x, z) whose soldiers stand on the points, every one seen by all.
    CTropa* TropaEn(CCivilizacion* civilizacion, float x, float z,
                    const std::vector<TVector2D>& puntos, const char* tipo = "SOLDADO") {
        CTropa* tropa = mundo.CrearTropa(civilizacion, 0.0f, CrearVector3(x, 0.0f, z),
                                         static_cast<int>(puntos.size()), tipo, "CUADRO", false);
        EXPECT_NE(tropa, nullptr);
        if (!tropa) {
            return nullptr;
        }
        tropa->PonerDefFormacion(&armada);
        tropa->PonerMascaraVisibilidad(0xFFFF);
        for (size_t i = 0; i < puntos.size(); ++i) {
            CUnidad* unidad = Soldado(tropa, static_cast<int>(i));
            unidad->Colocar(puntos[i].x, puntos[i].z);
            unidad->PonerMascaraVisibilidad(0xFFFF);
        }
        tropa->ActualizarEsquinas();
        return tropa;
    }
    // A troop of four soldiers in a square one wide round (x, z).
    CTropa* Cuadro(CCivilizacion* civilizacion, float x, float z = 10.0f,
                   const char* tipo = "SOLDADO") {
        return TropaEn(civilizacion, x, z,
                       {CrearVector2D(x - 0.5f, z - 0.5f), CrearVector2D(x + 0.5f, z - 0.5f),
                        CrearVector2D(x - 0.5f, z + 0.5f), CrearVector2D(x + 0.5f, z + 0.5f)},
                       tipo);
    }
    // The behaviour of the number, started on the troop; kept until the test ends.
    CComportamientoTropa* Comportamiento(int32_t tipo, CTropa* tropa) {
        return Iniciar(CrearTipoTropa(tipo), tropa);
    }
    template <class T>
    T* Iniciar(std::unique_ptr<T> nuevo, CTropa* tropa) {
        EXPECT_NE(nuevo, nullptr);
        if (!nuevo) {
            return nullptr;
        }
        EXPECT_EQ(nuevo->InitTropa(tropa), 0);
        T* puntero = nuevo.get();
        comportamientos.push_back(std::move(nuevo));
        return puntero;
    }

    std::vector<std::unique_ptr<CComportamientoTropa>> comportamientos;
};
