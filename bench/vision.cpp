// The fog of war's hot paths: one field of view of radius 25 on open ground, inside a closed
// forest and beside a wall with a gate, each revealed into the side's map and withdrawn again;
// one tick of 200 troops that each step into the next cell and reveal what they see from there,
// with the map's ageing; and one step of an idle world whose eight sides each keep a map.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "base/GestorMemoria.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

constexpr int kLado = 256;
constexpr int32_t kRadio = 25;
constexpr int kTropas = 200;
constexpr int32_t kRadioTropa = 10;
// The viewer of the single fields of view stands in the middle of the map.
constexpr float kCentro = 128.5f;
constexpr int kCivilizacionesMundo = 8;

enum TTerreno { ABIERTO, BOSQUE, MURALLA_CON_PUERTA };

// A headless world of kLado x kLado cells with civilizaciones sides, each with its visibility
// map; the first is the one the benchmarks use.
class EscenarioVision {
public:
    explicit EscenarioVision(TTerreno terreno, int civilizaciones = 1) {
        listo = DarGestorMemoria().Init(true) == 0 && ReiniciarDefiniciones() == 0;
        auto* definicion = CrearDefinicion<TDefUnidad>();
        std::snprintf(definicion->tipo, sizeof(definicion->tipo), "EXPLORADOR");
        definicion->base = InternarNombre("INFANTERIA_LIGERA");
        definicion->vida = 10;
        definicion->radioVision = kRadioTropa;
        listo = listo && DarListaDefUnidades()->Anyadir(definicion) != nullptr;
        mundo = std::make_unique<CMundo>();
        listo = listo && mundo->Reiniciar() == 0 &&
                mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0 &&
                mundo->DarAlturasTerreno().Init(kLado, kLado) == 0;
        civilizacion = listo ? mundo->CrearCivilizacion("Roma", nullptr, 0, "HUMANA") : nullptr;
        listo = listo && civilizacion;
        for (int i = 1; listo && i < civilizaciones; i++) {
            listo = mundo->CrearCivilizacion("Galia", nullptr, i, "HUMANA") != nullptr;
        }
        if (listo) {
            mundo->CrearMapasVisibilidad(true, civilizaciones);
            Dibujar(terreno);
        }
    }
    ~EscenarioVision() {
        mundo.reset();
        LiberarDefiniciones();
        DarGestorMemoria().End();
    }

    bool Listo(benchmark::State& state) const {
        if (!listo || !civilizacion->DarMapaVisibilidad()) {
            state.SkipWithError("no world");
            return false;
        }
        return true;
    }
    CCivilizacion& Civilizacion() { return *civilizacion; }
    CMundo& Mundo() { return *mundo; }

    // kTropas troops of soldados soldiers spread over the map and dealt in turn to the sides,
    // each revealing once.
    bool Poblar(int soldados = 1) {
        CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
        for (int i = 0; i < kTropas; i++) {
            const TVector3 punto = CrearVector3(static_cast<float>(8 + i % 20 * 12) + 0.5f, 0.0f,
                                                static_cast<float>(8 + i / 20 * 24) + 0.5f);
            auto* tropa = new CTropa;
            if (tropa->Init(0.0f, "EXPLORADOR", punto, &mundo->DarMapa(), mundo.get()) != 0 ||
                !AnyadirSoldados(tropa, punto, soldados)) {
                delete tropa;
                return false;
            }
            if (!civilizaciones[i % civilizaciones.DarNumElementos()]->AnyadirTropa(tropa)) {
                delete tropa;
                return false;
            }
        }
        return true;
    }

private:
    bool AnyadirSoldados(CTropa* tropa, const TVector3& punto, int soldados) {
        for (int j = 0; j < soldados; j++) {
            auto* unidad = new CUnidad;
            const TVector3 sitio = CrearVector3(punto.x + static_cast<float>(j % 4) - 1.5f, 0.0f,
                                                punto.z + static_cast<float>(j / 4) - 1.5f);
            if (unidad->Init("EXPLORADOR", sitio, 0.0f, mundo.get()) != 0 ||
                !tropa->AnyadirUnidad(unidad)) {
                delete unidad;
                return false;
            }
        }
        return true;
    }
    void Dibujar(TTerreno terreno) {
        for (int z = 0; z < kLado; z++) {
            for (int x = 0; x < kLado; x++) {
                uint32_t palabra = PonerTipoTerreno(0, terreno == BOSQUE ? BOSQUE_CERRADO : NORMAL);
                // A north-south wall three cells east of the viewer, a gate cell in front of it.
                if (terreno == MURALLA_CON_PUERTA && x == 131) {
                    palabra = PonerTipoTerreno(z == 128 ? FLAG_PUERTA : FLAG_MURALLA_IMPASABLE,
                                               MURALLA);
                }
                mundo->DarMapa().PonerCasilla(z, x, TCasillaLogica{{palabra, palabra}});
            }
        }
    }

    std::unique_ptr<CMundo> mundo;
    CCivilizacion* civilizacion = nullptr;
    bool listo = false;
};

void CampoVision(benchmark::State& state, TTerreno terreno) {
    EscenarioVision escenario(terreno);
    if (!escenario.Listo(state)) {
        return;
    }
    CVectorDinamico<int32_t> nuevas;
    CVectorDinamico<int32_t> ocultas;
    int64_t celdas = 0;
    for (auto _ : state) {
        (void)escenario.Civilizacion().RevelarCampoVision(CrearVector3(kCentro, 0.0f, kCentro),
                                                          kRadio, &nuevas, &ocultas, kVisionContar);
        celdas += nuevas.DarNumElementos();
        escenario.Civilizacion().RetirarCeldas(&nuevas, &ocultas, 0);
    }
    state.SetItemsProcessed(celdas);
}

void BM_CampoVisionAbierto(benchmark::State& state) { CampoVision(state, ABIERTO); }
BENCHMARK(BM_CampoVisionAbierto)->Unit(benchmark::kMicrosecond);

void BM_CampoVisionBosque(benchmark::State& state) { CampoVision(state, BOSQUE); }
BENCHMARK(BM_CampoVisionBosque)->Unit(benchmark::kMicrosecond);

void BM_CampoVisionMurallaConPuerta(benchmark::State& state) {
    CampoVision(state, MURALLA_CON_PUERTA);
}
BENCHMARK(BM_CampoVisionMurallaConPuerta)->Unit(benchmark::kMicrosecond);

// Every troop steps one cell east or back west, which re-reveals its sight, then the map ages.
void BM_TickTropasMarchando(benchmark::State& state) {
    EscenarioVision escenario(ABIERTO);
    if (!escenario.Listo(state) || !escenario.Poblar()) {
        state.SkipWithError("no troops");
        return;
    }
    CMapaVisibilidad* mapa = escenario.Civilizacion().DarMapaVisibilidad();
    float paso = 1.0f;
    for (auto _ : state) {
        for (CIteradorLista<CTropa*> it(&escenario.Civilizacion().DarTropas()); !it.Terminado();
             it.Siguiente()) {
            CTropa* tropa = it.DarElemento();
            const TVector3& punto = tropa->DarPosicion3D();
            tropa->PonerPosicion3D(CrearVector3(punto.x + paso, punto.y, punto.z));
            tropa->ActualizarVision();
        }
        mapa->Actualizar(0);
        paso = -paso;
    }
    state.SetItemsProcessed(state.iterations() * kTropas);
}
BENCHMARK(BM_TickTropasMarchando)->Unit(benchmark::kMicrosecond);

// One step of an idle world of eight sides, each with its map, and kTropas troops of the
// argument's soldiers standing still (none, or 16 each: 25 troops a side): the maps age and every
// soldier is seen or not through the other sides' maps.
void BM_PasoMundoQuietoOchoMapas(benchmark::State& state) {
    EscenarioVision escenario(ABIERTO, kCivilizacionesMundo);
    const int soldados = static_cast<int>(state.range(0));
    if (!escenario.Listo(state)) {
        return;
    }
    if (soldados > 0 && !escenario.Poblar(soldados)) {
        state.SkipWithError("no troops");
        return;
    }
    for (auto _ : state) {
        escenario.Mundo().Actualizar();
    }
    state.counters["mapas"] = escenario.Mundo().DarMapasVisibilidad().DarNumElementos();
}
BENCHMARK(BM_PasoMundoQuietoOchoMapas)->ArgName("soldados")->Arg(0)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
