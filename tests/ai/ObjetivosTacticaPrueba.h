#pragma once
// Objectives that run one tactic, on the AI group tests' world with its fortress: Roma's brain
// holds them in its objective table and the fixture owns them; each step moves the world, then
// the objective, as the game steps its AI after the world. Records go through a save file and
// back with Roma's brain in the context.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ai/objectives/CreacionObjetivos.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/tactics/Tactica.h"
#include "tests/ai/FortalezaPrueba.h"
#include "tests/ai/ObjetivoPrueba.h"
#include "tests/ai/RegistroObjetivoPrueba.h"

// A test objective that keeps the role each troop came with.
class CObjetivoConRoles : public CObjetivoPrueba {
public:
    using CObjetivoPrueba::CObjetivoPrueba;
    bool TropaAnyadida(int32_t idTropa, const TRolTropa* rol) override {
        roles.emplace_back(idTropa, rol ? rol->valores[0] : -1);
        return true;
    }
    // The role value each troop came with (-1 without a role), in arrival order.
    std::vector<std::pair<int32_t, int32_t>> roles;
};

class ObjetivosTacticaPrueba : public FortalezaPrueba {
protected:
    void TearDown() override {
        // Newest first, while the world still stands: a support hands its troops back.
        while (!objetivos.empty()) {
            Olvidar(objetivos.back().get());
        }
        FortalezaPrueba::TearDown();
    }

    // The objective entered in Roma's brain; the fixture owns it.
    template <class T>
    T* Registrar(T* objetivo) {
        objetivos.emplace_back(objetivo);
        cerebro->AnyadirObjetivo(objetivo);
        return objetivo;
    }
    // The objective leaves the brain and is deleted.
    void Olvidar(CObjetivo* objetivo) {
        cerebro->QuitarObjetivo(objetivo);
        for (auto it = objetivos.begin(); it != objetivos.end(); ++it) {
            if (it->get() == objetivo) {
                objetivos.erase(it);
                return;
            }
        }
    }
    template <class T = CObjetivoConRoles>
    T* Origen(int32_t tipo = OBJETIVO_ATACAR_PUNTO) {
        auto* objetivo = new T(tipo);
        EXPECT_EQ(objetivo->Init(cerebro), 0);
        return Registrar(objetivo);
    }

    CGestorTropasIA& Gestor() { return *cerebro->DarGestorTropas(); }
    // The troop handed to the objective through the troop manager, as the requests do.
    void Dar(CObjetivo* objetivo, const CTropa* tropa, const TRolTropa* rol = nullptr) {
        Gestor().AsignarTropa(tropa->DarHandle(), objetivo, true);
        EXPECT_TRUE(objetivo->AnyadirTropa(tropa->DarHandle(), rol));
    }

    void Pasos(CObjetivo* objetivo, int n) { prueba::PasosObjetivo(&mundo, objetivo, n); }
    // Whether the tactic lists the troop among its troops (GetTropas), whatever its class.
    static bool Lleva(const CTactica* tactica, const CTropa* tropa) {
        CLista<int32_t> tropas;
        tactica->GetTropas(&tropas);
        return tropas.Buscar(tropa->DarHandle()) != nullptr;
    }
    // The objective's record through a save file; the load reads the bytes given.
    prueba::TBytesArchivo Guardar(CObjetivo* objetivo) {
        return prueba::GuardarObjetivo(Ruta(), objetivo, cerebro, &mundo);
    }
    int Cargar(CObjetivo* objetivo, const prueba::TBytesArchivo& bytes) {
        return prueba::CargarObjetivo(Ruta(), objetivo, bytes, cerebro, &mundo);
    }
    // Saved, loaded into an empty objective of its type and saved again: the same bytes. The
    // loaded objective, unregistered.
    std::unique_ptr<CObjetivo> IdaYVuelta(CObjetivo* objetivo) {
        const prueba::TBytesArchivo bytes = Guardar(objetivo);
        std::unique_ptr<CObjetivo> leido(CrearObjetivoPorTipo(objetivo->GetTipo()));
        EXPECT_EQ(Cargar(leido.get(), bytes), 0);
        EXPECT_TRUE(leido->EstaActivo());
        EXPECT_EQ(Guardar(leido.get()), bytes) << NombreTipoObjetivo(objetivo->GetTipo());
        return leido;
    }

    std::vector<std::unique_ptr<CObjetivo>> objetivos;

private:
    static std::string Ruta() { return prueba::RutaTemporal("objetivos_tactica", "registro"); }
};
