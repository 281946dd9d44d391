// The computer players' map analysis at mission start: the sector grid of a 256 x 256 map with
// closed forest, a winding river with shores on both sides and two bridges over it, built as
// the loading screen builds it (every link of the four variants, then the crossings). The
// counter "enlaces" is the number of links set, to tell the ground apart from an empty grid.
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

#include "Banco.h"
#include "ai/analysis/RejillaSectores.h"
#include "base/GestorMemoria.h"
#include "base/Texto.h"
#include "defs/DefEstructura.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "map/MapaLogico.h"
#include "structures/Puente.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

constexpr int kLado = 256;
constexpr const char* kDefPuente = "PUENTE_BANCO";
// The bridge's footprint: 4 cells wide, 16 long, turned to run along z over the river.
constexpr int kAnchoPuente = 4;
constexpr int kLargoPuente = 16;
constexpr float kRumboPuente = 1.5707963f;
constexpr float kXPuentes[] = {64.5f, 192.5f};

// The middle row of the river at column x: it winds 8 cells either way about the map's middle.
float CentroRio(float x) { return 128.0f + 8.0f * std::sin(x / 20.0f); }

uint32_t Palabra(uint32_t terreno) { return PonerTipoTerreno(0, terreno); }

// The ground of column x, row z: deep water 6 rows wide, 3 rows of shore either side, and squares
// of closed forest 12 cells wide in every other block of 32 away from the river.
uint32_t Suelo(int x, int z) {
    const float desdeRio = std::fabs(static_cast<float>(z) - CentroRio(static_cast<float>(x)));
    if (desdeRio < 3.0f) {
        return Palabra(AGUA_PROFUNDA);
    }
    if (desdeRio < 6.0f) {
        return Palabra(ORILLA);
    }
    const bool bloqueBosque = ((x / 32) + (z / 32)) % 2 == 0;
    return bloqueBosque && x % 32 < 12 && z % 32 < 12 ? Palabra(BOSQUE_CERRADO) : 0u;
}

// The world whose map the grid covers, with its two bridges.
class EscenarioAnalisis {
public:
    EscenarioAnalisis() {
        listo = DarGestorMemoria().Init(true) == 0 && ReiniciarDefiniciones() == 0 &&
                DefinirPuente() && mundo->Reiniciar() == 0 &&
                mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0 && Poblar();
    }
    ~EscenarioAnalisis() {
        mundo.reset();
        LiberarDefiniciones();
        DarGestorMemoria().End();
    }
    EscenarioAnalisis(const EscenarioAnalisis&) = delete;
    EscenarioAnalisis& operator=(const EscenarioAnalisis&) = delete;

    bool Listo(benchmark::State& state) const { return ListoBanco(state, listo, "no world"); }
    CMapaLogico& Mapa() { return mundo->DarMapa(); }

private:
    // A buildable bridge whose every cell is deck.
    static bool DefinirPuente() {
        auto* definicion = CrearDefinicion<TDefEstructura>();
        if (!definicion || definicion->PonerValoresPorDefecto() != 0 ||
            definicion->casillas.Init(kAnchoPuente, kLargoPuente) != 0 ||
            definicion->terrenos.Init(kAnchoPuente, kLargoPuente) != 0) {
            return false;
        }
        CopiarTextoCortado(definicion->nombre, sizeof definicion->nombre, kDefPuente);
        definicion->tipo = InternarNombre("PUENTE");
        definicion->vida = 800;
        definicion->flags = FLAG_CONSTRUIBLE_ESTRUCTURA;
        for (int i = 0; i < kAnchoPuente; i++) {
            for (int j = 0; j < kLargoPuente; j++) {
                definicion->casillas[i][j] = true;
                definicion->terrenos[i][j] = FLAG_PUENTE | FLAG_PLANO;
            }
        }
        return DarListaDefEstructuras()->Anyadir(definicion) != nullptr;
    }
    bool Poblar() {
        CMapaLogico& mapa = Mapa();
        for (int z = 0; z < kLado; z++) {
            for (int x = 0; x < kLado; x++) {
                const uint32_t palabra = Suelo(x, z);
                mapa.PonerCasilla(z, x, TCasillaLogica{{palabra, palabra}});
            }
        }
        for (float x : kXPuentes) {
            auto* puente = new CPuente;
            const TVector3 posicion = CrearVector3(x, 0.0f, CentroRio(x));
            if (puente->Init(posicion, kRumboPuente, kDefPuente, "", mundo.get(), false) != 0 ||
                mapa.AnyadirPuente(puente) <= 0) {
                delete puente;
                return false;
            }
        }
        return true;
    }

    std::unique_ptr<CMundo> mundo = std::make_unique<CMundo>();
    bool listo = false;
};

int64_t ContarEnlaces(const CRejillaSectores& rejilla) {
    int64_t enlaces = 0;
    for (int c = 0; c < rejilla.DarColumnas(); c++) {
        for (int f = 0; f < rejilla.DarFilas(); f++) {
            for (int v = 0; v < kNumVariantesEnlace; v++) {
                enlaces += std::popcount(rejilla.DarEnlaces(c, f, v));
            }
        }
    }
    return enlaces;
}

void BM_RejillaSectoresMision(benchmark::State& state) {
    EscenarioAnalisis escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    CRejillaSectores rejilla;
    const TCasilla ultima{kLado - 1, kLado - 1};
    for (auto _ : state) {
        const int resultado =
            rejilla.Init(CRejillaSectores::kPasoMision, TCasilla{0, 0}, ultima, &escenario.Mapa());
        benchmark::DoNotOptimize(resultado);
    }
    state.counters["enlaces"] = static_cast<double>(ContarEnlaces(rejilla));
}
BENCHMARK(BM_RejillaSectoresMision)->Unit(benchmark::kMillisecond);

}  // namespace
