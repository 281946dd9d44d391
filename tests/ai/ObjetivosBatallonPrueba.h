#pragma once
// Objectives on the groups' world: made on Roma's brain and entered in its table (not in its
// strategy's list, so the world's steps do not run them), given troops through the troop
// manager, stepped after the world as the strategy would, and passed through a save file with
// the brain in the context. The fixture deletes them before the world goes.
#include <memory>
#include <string>
#include <vector>

#include "ai/objectives/CreacionObjetivos.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/GestorTropasIA.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/ai/ObjetivoPrueba.h"
#include "world/ContextoSerializacion.h"

class ObjetivosBatallonPrueba : public BatallonPrueba {
protected:
    void TearDown() override {
        leidos.clear();
        while (!objetivos.empty()) {
            Borrar(objetivos.back().get());
        }
        BatallonPrueba::TearDown();
    }

    CGestorTropasIA* Gestor() const { return cerebro->DarGestorTropas(); }

    // The objective in the brain's table, kept by the fixture.
    template <class T>
    T* Registrar(T* objetivo) {
        EXPECT_NE(objetivo, nullptr);
        if (objetivo) {
            objetivos.emplace_back(objetivo);
            cerebro->AnyadirObjetivo(objetivo);
        }
        return objetivo;
    }
    // A plain objective for others to reinforce or hand troops to.
    CObjetivoPrueba* Destino() {
        auto* objetivo = new CObjetivoPrueba;
        EXPECT_EQ(objetivo->Init(cerebro), 0);
        return Registrar(objetivo);
    }
    // The troops assigned to the objective by the troop manager and given to it.
    static void Dar(CGestorTropasIA* gestor, CObjetivo* objetivo,
                    std::initializer_list<CTropa*> tropas) {
        for (CTropa* tropa : tropas) {
            gestor->AsignarTropa(tropa->DarHandle(), objetivo, true);
            EXPECT_TRUE(objetivo->AnyadirTropa(tropa->DarHandle(), nullptr));
        }
    }
    // The troop manager and the brain's table forget it, then it is deleted.
    void Borrar(CObjetivo* objetivo) {
        Gestor()->QuitarObjetivo(objetivo);
        cerebro->QuitarObjetivo(objetivo);
        std::erase_if(objetivos, [objetivo](const auto& o) { return o.get() == objetivo; });
    }

    // n steps: the world, then the objective.
    void PasosObjetivo(CObjetivo* objetivo, int n) {
        for (int i = 0; i < n; i++) {
            mundo.Actualizar();
            objetivo->Update();
        }
    }

    prueba::TBytesArchivo GuardarObjetivo(CObjetivo* objetivo) {
        const std::string ruta = prueba::RutaTemporal("objetivos_batallon", "guardado");
        EXPECT_EQ(PasarObjetivo(objetivo, ruta, true), 0);
        return prueba::Leer(ruta);
    }
    int CargarObjetivo(CObjetivo* objetivo, const prueba::TBytesArchivo& bytes) {
        const std::string ruta = prueba::RutaTemporal("objetivos_batallon", "leido");
        prueba::Escribir(ruta, bytes);
        return PasarObjetivo(objetivo, ruta, false);
    }
    // Saved, loaded into an empty objective of its type and saved again: the same bytes. The
    // loaded objective is returned (kept by the fixture, in no table).
    CObjetivo* ComprobarIdaYVuelta(CObjetivo* objetivo) {
        const prueba::TBytesArchivo bytes = GuardarObjetivo(objetivo);
        leidos.emplace_back(CrearObjetivoPorTipo(objetivo->GetTipo()));
        CObjetivo* leido = leidos.back().get();
        EXPECT_EQ(CargarObjetivo(leido, bytes), 0);
        EXPECT_TRUE(leido->EstaActivo());
        EXPECT_EQ(GuardarObjetivo(leido), bytes);
        return leido;
    }

    std::vector<std::unique_ptr<CObjetivo>> objetivos;
    std::vector<std::unique_ptr<CObjetivo>> leidos;

private:
    int PasarObjetivo(CObjetivo* objetivo, const std::string& ruta, bool escribir) {
        CContextoSerializacion contexto;
        contexto.PonerMundo(&mundo);
        contexto.PonerCerebroIA(cerebro);
        return prueba::Pasar(ruta, escribir,
                             [&](CArchivo* a) { return objetivo->Serializar(a, &contexto); });
    }
};
