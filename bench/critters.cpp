// The critters' step: 300 critters of every kind (deer, squirrels, shy deer, birds, fish and
// wolves) on a 128 x 128 map around 20 troops, each stepping its brain, movement and body once a
// tick as the world does.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Banco.h"
#include "base/GestorMemoria.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "orders/Aleatorio.h"
#include "troops/Critter.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

constexpr int kLado = 128;
constexpr int kCritters = 300;
constexpr int kTropas = 20;

struct TClaseBanco {
    const char* tipo;
    const char* base;
    uint32_t flags;
};

// GORRION is the one entry whose tipo and base differ, and the one that adds FLAG_VOLADORA. A kind
// added here also joins the rotation in Poblar.
constexpr TClaseBanco kClases[] = {
    {"CIERVO", "CIERVO", FLAG_CRITTER},
    {"ARDILLA", "ARDILLA", FLAG_CRITTER},
    {"CIERVO_MIEDOSO", "CIERVO_MIEDOSO", FLAG_CRITTER},
    {"GORRION", "PAJARO", FLAG_CRITTER | FLAG_VOLADORA},
    {"PECES", "PECES", FLAG_CRITTER},
    {"LOBO", "LOBO", FLAG_CRITTER},
};
constexpr int kNumClases = static_cast<int>(sizeof kClases / sizeof kClases[0]);

class EscenarioCritters {
public:
    EscenarioCritters() {
        listo = DarGestorMemoria().Init(true) == 0 && ReiniciarDefiniciones() == 0;
        mundo = std::make_unique<CMundo>();
        listo = listo && mundo->Reiniciar() == 0 &&
                mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0 && Poblar();
    }
    // The troops are owned here and were initialised with the world, so they go before it; the
    // definitions and the memory manager go last.
    ~EscenarioCritters() {
        for (CTropa* tropa : tropas) {
            tropa->End();
            delete tropa;
        }
        mundo.reset();
        LiberarDefiniciones();
        DarGestorMemoria().End();
    }
    bool Listo(benchmark::State& state) const { return ListoBanco(state, listo, "no world"); }
    // The next node is read after the critter's step, so a step must not take its own node off the
    // list.
    void Paso() {
        for (auto* nodo = mundo->DarCritters().DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (nodo->elemento->DarVida() > 0) {
                nodo->elemento->Actualizar();
            }
        }
    }

private:
    bool Poblar() {
        (void)PonerSemillaAleatorio(1);
        for (const TClaseBanco& clase : kClases) {
            auto* definicion = CrearDefinicion<TDefUnidad>();
            // The copy checks no length, so a name added to kClases must fit in tipo:
            // CIERVO_MIEDOSO, the longest, takes 15 bytes with its terminator.
            std::strcpy(definicion->tipo, clase.tipo);
            definicion->base = InternarNombre(clase.base);
            definicion->flags = clase.flags;
            definicion->velocidad = 0.1f;
            definicion->velocidadGiro = 0.5f;
            definicion->vida = 10;
            DarListaDefUnidades()->Anyadir(definicion);
        }
        for (int i = 0; i < kTropas; i++) {
            auto* tropa = new CTropa;
            if (tropa->Init(mundo.get()) != 0) {
                delete tropa;
                return false;
            }
            // Five columns by four rows, 25 apart: troop 7 stands at (60, 35), and the last one,
            // 19, at (110, 85), still inside the map.
            tropa->PonerPosicion3D(
                CrearVector3(10.0f + static_cast<float>(i % 5) * 25.0f, 0.0f,
                             10.0f + static_cast<float>(i / 5) * 25.0f));
            mundo->DarMapa().AnyadirTropaASector(tropa->DarHandle(), tropa->DarPosicion2D());
            tropas.push_back(tropa);
        }
        for (int i = 0; i < kCritters; i++) {
            auto* critter = new CCritter;
            // Scatters the critters without random numbers, from 2.5 to 124.5 on both axes.
            // Critter 10 gets 370 % 123 = 1 and 530 % 123 = 38, so it stands at (3.5, 40.5).
            // Places repeat every 123 critters: 0, 123 and 246 share one.
            const float x = 2.5f + static_cast<float>((i * 37) % (kLado - 5));
            const float z = 2.5f + static_cast<float>((i * 53) % (kLado - 5));
            // The kinds take turns, so 300 critters give 50 of each of the six. A critter that
            // fails to start or to enter the list is still owned here and is deleted.
            if (critter->Init(kClases[i % kNumClases].tipo, CrearVector3(x, 0.0f, z), 0.0f,
                              mundo.get()) != 0 ||
                !mundo->DarCritters().Anyadir(critter)) {
                delete critter;
                return false;
            }
        }
        return true;
    }

    bool listo = false;
    std::unique_ptr<CMundo> mundo;
    std::vector<CTropa*> tropas;
};

void BM_PasoCritters(benchmark::State& state) {
    EscenarioCritters escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    // The world is not rebuilt between iterations: each step goes on from where the last one left
    // the critters.
    for (auto _ : state) {
        escenario.Paso();
    }
    state.SetItemsProcessed(state.iterations() * kCritters);
}
BENCHMARK(BM_PasoCritters)->Unit(benchmark::kMicrosecond);

}  // namespace
