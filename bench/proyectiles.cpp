// Projectiles in flight: one tick of 1,000 of them (700 arcs, 300 straight shots) over a
// 256 x 256 map with a walled fort, stepped one by one, and one world step that carries them.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Banco.h"
#include "base/GestorMemoria.h"
#include "defs/DefArma.h"
#include "defs/DefProyectil.h"
#include "defs/Definiciones.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "movement/Proyectil.h"
#include "world/Mundo.h"

namespace {

// Cells along each side. The flights run from x = 4 to x = 250, nearly the full width.
constexpr int kLado = 256;
// Disparar makes the arcs first, so indices 0 to 699 are arcs and 700 to 999 are straight shots.
constexpr int kArcos = 700;
constexpr int kRectos = 300;
// Flights are long enough that none ends within the timed ticks.
constexpr int kTicksMedidos = 400;
// The fort: a square of wall 40 cells a side around the map's centre.
constexpr int kFuerteDesde = 108;
// Both bounds are inclusive cell indices, so the far edge of the last wall cell lies at coordinate
// 149.
constexpr int kFuerteHasta = 148;

// Builds a world with a fort and 1,000 shots already in the air. The benchmarks then advance those
// same shots and fire no new ones, so each run needs a fresh scenario.
class EscenarioProyectiles {
public:
    EscenarioProyectiles() {
        listo = DarGestorMemoria().Init(true) == 0 && ReiniciarDefiniciones() == 0;
        mundo = std::make_unique<CMundo>();
        // The order matters: the map and terrain heights exist before the fort and the shots, and
        // Definir fills in the weapon that Disparar fires. The first failure skips the rest and
        // leaves listo false.
        listo = listo && mundo->Reiniciar() == 0 &&
                mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0 &&
                mundo->DarAlturasTerreno().Init(kLado, kLado) == 0 && Definir() &&
                LevantarFuerte() && Disparar();
    }
    ~EscenarioProyectiles() {
        // The world is destroyed by hand because the definitions and the memory manager end in
        // this body, before the members would be destroyed.
        mundo.reset();
        LiberarDefiniciones();
        DarGestorMemoria().End();
    }

    CMundo& Mundo() { return *mundo; }
    bool Listo(benchmark::State& state) const { return ListoBanco(state, listo, "no world"); }
    // Walks the world's projectile index and steps each one itself, which leaves out everything
    // else that CMundo::Actualizar does.
    void ActualizarProyectiles() {
        CTablaIds<CProyectil>& tabla = mundo->DarIndiceProyectiles();
        for (CIteradorLista<CProyectil*> it(&tabla.DarElementos()); !it.Terminado();
             it.Siguiente()) {
            it.DarElemento()->Actualizar();
        }
    }

private:
    bool Definir() {
        auto* flecha = CrearDefinicion<TDefProyectil>();
        std::strcpy(flecha->nombre, "flecha");
        DarListaDefProyectiles()->Anyadir(flecha);
        // The weapon refers to its ammunition by name, so this must match the definition's name
        // above.
        std::strcpy(arma.municion, "flecha");
        // Far more than the map's diagonal of about 362, so every target is within range.
        arma.rangoMax = 2000.0f;
        // Anyadir's result is not tested above; this lookup is what reports a definition that did
        // not get in.
        return BuscarDefProyectil("flecha") != nullptr;
    }
    // The ring of wall cells with one section per side, 6 high.
    bool LevantarFuerte() {
        auto* fortaleza = new CFortaleza;
        if (mundo->DarMapa().DarFortalezas().Insertar(fortaleza, -1) != 0) {
            // A fortress that was not inserted still belongs to this function. Once inserted it is
            // left to the map.
            delete fortaleza;
            return false;
        }
        for (int z = kFuerteDesde; z <= kFuerteHasta; z++) {
            for (int x = kFuerteDesde; x <= kFuerteHasta; x++) {
                // True for the two outermost cells on each side: x = 109 gives 1 and counts, x =
                // 110 gives 2 and does not. Cells 110 to 146 stay open inside the ring.
                const bool borde = x - kFuerteDesde < 2 || kFuerteHasta - x < 2 ||
                                   z - kFuerteDesde < 2 || kFuerteHasta - z < 2;
                if (borde) {
                    TCasillaLogica casilla;
                    casilla.palabra[0] = static_cast<uint32_t>(MURALLA) << kBitTerreno;
                    // The row, z, comes before the column, x.
                    mundo->DarMapa().PonerCasilla(z, x, casilla);
                }
            }
        }
        const float a = kFuerteDesde;
        const float b = kFuerteHasta + 1;
        // Each row is x0, z0, x1, z1. With a = 108 and b = 149 the first is the strip from (108,
        // 108) to (149, 110), two cells deep like the ring. The strips overlap at the corners.
        const float lados[4][4] = {{a, a, b, a + 2}, {a, b - 2, b, b}, {a, a, a + 2, b},
                                   {b - 2, a, b, b}};
        for (const auto& lado : lados) {
            auto* seccion = new CMuralla;
            seccion->alturaPaseo = 6.0f;
            // The corners go round the rectangle in order, so neighbouring entries share an edge.
            seccion->esquinas[0] = CrearVector3(lado[0], 0, lado[1]);
            seccion->esquinas[1] = CrearVector3(lado[2], 0, lado[1]);
            seccion->esquinas[2] = CrearVector3(lado[2], 0, lado[3]);
            seccion->esquinas[3] = CrearVector3(lado[0], 0, lado[3]);
            if (fortaleza->AnyadirMuralla(seccion) != 0) {
                delete seccion;
                return false;
            }
        }
        return true;
    }
    // Arcs from the west at points east, some over the fort; straight shots across the south.
    bool Disparar() {
        for (int i = 0; i < kArcos + kRectos; i++) {
            const bool arco = i < kArcos;
            // Rows run from 8 to 247 and repeat every 240 shots, so shots 0 and 240 fly the same
            // path.
            const float fila = static_cast<float>(i % 240) + 8.0f;
            const TVector3 inicio = arco ? CrearVector3(4.0f, 1.0f, fila)
                                         : CrearVector3(4.0f, 1.0f, fila * 0.3f);
            // An arc's target row mirrors its start: row 8 aims at 247, while row 128 aims at 127
            // and passes over the middle of the fort. Straight shots start between z = 2.4 and
            // 74.1 and aim at z = 20, so they stay clear of the fort, which begins at z = 108.
            const TVector3 objetivo = CrearVector3(250.0f, 0.0f, arco ? 255.0f - fila : 20.0f);
            auto* proyectil = new CProyectil;
            if (proyectil->InitContraPunto(nullptr, &arma, objetivo, inicio, 0.0f, mundo.get(),
                                           arco ? 0x1 : 0x2) != 0) {
                delete proyectil;
                return false;
            }
            // Released only after its initialisation succeeded, and before the world takes it in.
            proyectil->Soltar();
            mundo->AnyadirProyectil(proyectil);
        }
        // Confirms that all 1,000 are in flight, so a run cannot time a smaller load unnoticed.
        return mundo->DarProyectilesVolando().DarNumElementos() == kArcos + kRectos;
    }

    bool listo = false;
    // Every shot is initialised with this object's address. Declared before mundo, it also
    // outlives the world when members are destroyed.
    TDefArma arma;
    std::unique_ptr<CMundo> mundo;
};

void BM_TickProyectiles(benchmark::State& state) {
    EscenarioProyectiles escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    for (auto _ : state) {
        escenario.ActualizarProyectiles();
    }
    // Taken after the last tick; a value below 1,000 would mean that flights ended while being
    // timed.
    state.counters["proyectiles"] = escenario.Mundo().DarIndiceProyectiles().DarNumElementos();
}
// The count is fixed because every iteration moves the same flights on. Left to choose, the
// library would add iterations until it had enough time, and shots would land.
BENCHMARK(BM_TickProyectiles)->Iterations(kTicksMedidos)->Unit(benchmark::kMicrosecond);

void BM_ActualizarMundoConProyectiles(benchmark::State& state) {
    EscenarioProyectiles escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    for (auto _ : state) {
        // A full world step, so the time includes the world's other work as well as the
        // projectiles.
        escenario.Mundo().Actualizar();
    }
    state.counters["proyectiles"] = escenario.Mundo().DarProyectilesVolando().DarNumElementos();
}
BENCHMARK(BM_ActualizarMundoConProyectiles)
    ->Iterations(kTicksMedidos)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
