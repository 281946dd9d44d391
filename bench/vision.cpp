// The fog of war's hot paths: one field of view of radius 25 on open ground, inside a closed
// forest and beside a wall with a gate, each revealed into the side's map and withdrawn again;
// and one tick of 200 troops that each step into the next cell and reveal what they see from
// there, with the map's ageing.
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

enum TTerreno { ABIERTO, BOSQUE, MURALLA_CON_PUERTA };

// A headless world of kLado x kLado cells with one civilization and its visibility map.
class EscenarioVision {
public:
    explicit EscenarioVision(TTerreno terreno) {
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
        if (listo) {
            mundo->CrearMapasVisibilidad(true, 1);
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

    // kTropas troops of one soldier spread over the map, each revealing once.
    bool Poblar() {
        for (int i = 0; i < kTropas; i++) {
            const TVector3 punto = CrearVector3(static_cast<float>(8 + i % 20 * 12) + 0.5f, 0.0f,
                                                static_cast<float>(8 + i / 20 * 24) + 0.5f);
            auto* tropa = new CTropa;
            auto* unidad = new CUnidad;
            if (tropa->Init(0.0f, "EXPLORADOR", punto, &mundo->DarMapa(), mundo.get()) != 0 ||
                unidad->Init("EXPLORADOR", punto, 0.0f, mundo.get()) != 0 ||
                !tropa->AnyadirUnidad(unidad)) {
                delete unidad;
                delete tropa;
                return false;
            }
            if (!civilizacion->AnyadirTropa(tropa)) {
                delete tropa;
                return false;
            }
        }
        return true;
    }

private:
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

}  // namespace
