#pragma once
// What the tests of structures and walls on the map share: a visual world that keeps the objects
// it makes and the ids it is told to destroy, and structures made in a world at a point.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "base/Cuaternion.h"
#include "base/Texto.h"
#include "base/Vector3.h"
#include "defs/DefEstructura.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "structures/Andamio.h"
#include "world/IObjetoGrafico.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"
#include "tests/world/ServiciosPrueba.h"

// A graphic object that keeps what it was told; its model has no animations.
class CObjetoGraficoPrueba : public IObjetoGrafico {
public:
    void PonerVisible(bool nuevo) override { visible = nuevo; }
    void PonerTransformacion(const TCuaternion& nuevaOrientacion,
                             const TVector3& nuevaPosicion) override {
        orientacion = nuevaOrientacion;
        posicion = nuevaPosicion;
    }
    void PonerAnimacion(int indice, int frameInicio, bool, float) override {
        animacion = indice;
        frame = frameInicio;
    }
    int DarIndiceAnimacion(const char*) const override { return -1; }
    int DarNumFrames(int) const override { return 0; }

    bool visible = false;
    TCuaternion orientacion;
    TVector3 posicion;
    int animacion = -1;
    int frame = 0;
};

class CEscenarioPrueba : public CEscenarioVisualPrueba {
public:
    int32_t CrearObjetoGrafico(const char*, const char*) override {
        objetos.emplace_back();
        return static_cast<int32_t>(objetos.size()) - 1;
    }
    IObjetoGrafico* DarObjetoGrafico(int32_t id) override {
        return id >= 0 && id < static_cast<int32_t>(objetos.size()) ? &objetos[id] : nullptr;
    }
    void DestruirObjetoGrafico(int32_t id) override { destruidos.push_back(id); }

    std::vector<CObjetoGraficoPrueba> objetos;
    std::vector<int32_t> destruidos;
};

// A standing structure of the world with its position and centre at the point; no list of the
// map holds it yet.
template <class T>
T* CrearEstructuraEn(CMundo* mundo, TVector2D punto) {
    T* estructura = new T;
    EXPECT_EQ(estructura->Init(mundo), 0);
    estructura->PonerPosicion3D(CrearVector3(punto.x, 0.0f, punto.z));
    estructura->PonerCentro(punto);
    estructura->PonerVida(100);
    return estructura;
}

// The scaffold's own definition and the two it builds in these tests (a bridge and a plain
// structure), listed while it lives; declare it before the world whose scaffolds use them.
class CDefinicionesAndamioPrueba {
public:
    static constexpr const char* kPuente = "PUENTE_PRUEBA";
    static constexpr const char* kObra = "OBRA_PRUEBA";

    CDefinicionesAndamioPrueba() {
        Anyadir(kDefinicionAndamio, "ANDAMIO");
        Anyadir(kPuente, "PUENTE");
        Anyadir(kObra, "ATACABLE");
    }
    ~CDefinicionesAndamioPrueba() {
        for (TDefEstructura* definicion : definiciones) {
            DarListaDefEstructuras()->QuitarNodo(DarListaDefEstructuras()->Buscar(definicion));
            LiberarDefEstructura(definicion);
        }
    }
    CDefinicionesAndamioPrueba(const CDefinicionesAndamioPrueba&) = delete;
    CDefinicionesAndamioPrueba& operator=(const CDefinicionesAndamioPrueba&) = delete;

private:
    void Anyadir(const char* nombre, const char* tipo) {
        auto* definicion = CrearDefinicion<TDefEstructura>();
        EXPECT_EQ(definicion->PonerValoresPorDefecto(), 0);
        CopiarTextoCortado(definicion->nombre, sizeof definicion->nombre, nombre);
        definicion->tipo = InternarNombre(tipo);
        definicion->vida = 100;
        DarListaDefEstructuras()->Anyadir(definicion);
        definiciones.push_back(definicion);
    }

    std::vector<TDefEstructura*> definiciones;
};

// A scaffold standing at the point as CrearEstructuraEn places it, building a bridge or a plain
// structure of CDefinicionesAndamioPrueba.
inline CAndamio* CrearAndamioEn(CMundo* mundo, TVector2D punto, bool puente) {
    auto* andamio = new CAndamio;
    EXPECT_EQ(andamio->Init(CrearVector3(punto.x, 0.0f, punto.z), 0.0f,
                            puente ? CDefinicionesAndamioPrueba::kPuente
                                   : CDefinicionesAndamioPrueba::kObra,
                            "", mundo, nullptr, kObjetivoEstructura),
              0);
    mundo->DarMapa().QuitarEstructuraDeSector(andamio->DarHandle(), andamio->DarPosicion2D());
    andamio->PonerCentro(punto);
    andamio->PonerVida(100);
    return andamio;
}
