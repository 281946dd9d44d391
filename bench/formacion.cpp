// A troop's formation geometry: building the rows of a 45-soldier troop and assigning every
// soldier a slot, which every formation change and re-forming repeats; sending a marching troop
// of 45 to its places by a wall and five obstacles, which every tick of a march repeats; and
// laying a troop of 30 along a walkway with an arc, which every climb onto a wall repeats.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "Banco.h"
#include "TropaBanco.h"
#include "base/GestorMemoria.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/Obstaculo.h"
#include "map/SegmentoMuralla.h"
#include "movement/MovimientoTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

constexpr int kLado = 64;
constexpr int kUnidades = 45;
constexpr float kColumnas = 9.0f;
constexpr int kUnidadesMuralla = 30;
constexpr float kColumnasMuralla = 3.0f;
constexpr int kObstaculos = 5;

// A headless world with one troop of kUnidades soldiers in a formation of kColumnas columns.
class EscenarioFormacion {
public:
    EscenarioFormacion() {
        listo = DarGestorMemoria().Init(true) == 0 && ReiniciarDefiniciones() == 0 &&
                PonerColumnasBanco(&formacion, kColumnas, 1.0f, 1.2f) &&
                PonerColumnasBanco(&formacionMuralla, kColumnasMuralla, 0.8f, 1.0f);
        formacionMuralla.flags = FLAG_MURALLA;
        auto* definicion = CrearDefinicion<TDefUnidad>();
        std::snprintf(definicion->tipo, sizeof(definicion->tipo), "LEGIONARIO");
        definicion->base = InternarNombre("INFANTERIA_PESADA");
        definicion->vida = 10;
        definicion->formacionEstandar = &formacion;
        listo = listo && definicion->formaciones.Anyadir(&formacionMuralla) != nullptr;
        listo = listo && DarListaDefUnidades()->Anyadir(definicion) != nullptr;
        mundo = std::make_unique<CMundo>();
        listo = listo && mundo->Reiniciar() == 0 &&
                mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0 && Poblar();
    }
    ~EscenarioFormacion() {
        tropa.reset();
        muralla.reset();
        mundo.reset();
        LiberarDefiniciones();
        DarGestorMemoria().End();
    }
    CTropa& Tropa() { return *tropa; }
    CMapaLogico& Mapa() { return mundo->DarMapa(); }
    // A wall of blocked cells along the troop's right flank and five obstacles among its slots.
    bool PonerMuroYObstaculos() {
        const TCasillaLogica muro{{0x1, 0x1}};
        for (int x = 20; x < 44; x++) {
            Mapa().PonerCasilla(36, x, muro);
        }
        for (int i = 0; i < kObstaculos; i++) {
            auto* obstaculo = new CObstaculo;
            obstaculo->id = mundo->DarTablaObstaculos().DarSiguienteId();
            obstaculo->centro = CrearVector2D(29.3f + 1.3f * static_cast<float>(i), 31.4f);
            obstaculo->radio = 0.3f;
            if (mundo->DarTablaObstaculos().Insertar(obstaculo->id, obstaculo) != 0) {
                delete obstaculo;
                return false;
            }
            if (mundo->AnyadirObstaculo(obstaculo) <= 0) {
                return false;
            }
        }
        tropa->ActualizarObstaculosCercanos();
        return true;
    }
    // A walkway along z = 32 from x 10 to 30, a quarter circle about (30, 36) up to (34, 36) and
    // on to z = 56, the troop's soldiers reduced to kUnidadesMuralla.
    CMuralla* PonerPaseo() {
        while (tropa->DarNumUnidadesFormacion() > kUnidadesMuralla) {
            CUnidad* unidad = tropa->DarUnidad(0);
            tropa->QuitarUnidad(unidad);
            delete unidad;
        }
        muralla = std::make_unique<CMuralla>();
        CSegmentoMuralla* antes = Segmento(0, CrearVector2D(10, 32), CrearVector2D(30, 32));
        CSegmentoMuralla* arco = Segmento(1, CrearVector2D(30, 32), CrearVector2D(34, 36));
        CSegmentoMuralla* despues = Segmento(0, CrearVector2D(34, 36), CrearVector2D(34, 56));
        if (!antes || !arco || !despues) {
            return nullptr;
        }
        arco->pivote = CrearVector2D(30, 36);
        arco->valores[1] = 4.0f;
        arco->valores[0] = 4.0f * 1.5707963f;
        const bool unidos = antes->segmentosEnB.Insertar(arco, -1) == 0 &&
                            arco->segmentosEnA.Insertar(antes, -1) == 0 &&
                            arco->segmentosEnB.Insertar(despues, -1) == 0 &&
                            despues->segmentosEnA.Insertar(arco, -1) == 0;
        tropa->CrearFilas(&formacionMuralla);
        tropa->AsignarPuestos();
        return unidos ? muralla.get() : nullptr;
    }
    const CDefFormacion* Formacion() const { return &formacion; }
    bool Listo(benchmark::State& state) const { return ListoBanco(state, listo, "no world"); }

private:
    CSegmentoMuralla* Segmento(int32_t tipo, const TVector2D& a, const TVector2D& b) {
        auto* segmento = new CSegmentoMuralla;
        segmento->tipo = tipo;
        segmento->PonerExtremos(a, b);
        segmento->valores[0] = b.Diferencia(a).Modulo();
        segmento->muralla = muralla.get();
        if (muralla->AnyadirSegmento(segmento) != 0) {
            delete segmento;
            return nullptr;
        }
        return segmento;
    }
    bool Poblar() {
        const TVector3 punto = CrearVector3(32.0f, 0.0f, 32.0f);
        tropa = std::make_unique<CTropa>();
        if (tropa->Init(0.0f, "LEGIONARIO", punto, &mundo->DarMapa(), mundo.get()) != 0) {
            return false;
        }
        for (int i = 0; i < kUnidades; i++) {
            auto* unidad = new CUnidad;
            // Scattered round the point, as a troop that has just been made or has merged.
            const TVector3 sitio = CrearVector3(punto.x + static_cast<float>(i % 7) - 3.0f, 0.0f,
                                                punto.z + static_cast<float>(i / 7) - 3.0f);
            if (unidad->Init("LEGIONARIO", sitio, 0.0f, mundo.get()) != 0 ||
                !tropa->AnyadirUnidad(unidad)) {
                delete unidad;
                return false;
            }
        }
        return true;
    }

    CDefFormacion formacion;
    CDefFormacion formacionMuralla;
    std::unique_ptr<CMundo> mundo;
    // Declared before the troop, which leaves the section it stands on when it goes.
    std::unique_ptr<CMuralla> muralla;
    std::unique_ptr<CTropa> tropa;
    bool listo = false;
};

void BM_CrearFilasYAsignarPuestos(benchmark::State& state) {
    EscenarioFormacion escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    for (auto _ : state) {
        escenario.Tropa().CrearFilas(escenario.Formacion());
        escenario.Tropa().AsignarPuestos();
        benchmark::DoNotOptimize(escenario.Tropa().DarNumFilas());
    }
    state.SetItemsProcessed(state.iterations() * kUnidades);
}
BENCHMARK(BM_CrearFilasYAsignarPuestos)->Unit(benchmark::kMicrosecond);

// One tick of a march: every soldier's place corrected against the wall and the obstacles and
// the soldier sent there.
void BM_MandarUnidadesAPuestos(benchmark::State& state) {
    EscenarioFormacion escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    CTropa& tropa = escenario.Tropa();
    tropa.CrearFilas(escenario.Formacion());
    tropa.AsignarPuestos();
    if (!escenario.PonerMuroYObstaculos()) {
        state.SkipWithError("no wall or obstacles");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(tropa.MandarUnidadesAPuestos(false, false, -1));
    }
    state.SetItemsProcessed(state.iterations() * kUnidades);
}
BENCHMARK(BM_MandarUnidadesAPuestos)->Unit(benchmark::kMicrosecond);

void BM_ColocarEnMuralla(benchmark::State& state) {
    EscenarioFormacion escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    CMuralla* muralla = escenario.PonerPaseo();
    if (!muralla) {
        state.SkipWithError("no walkway");
        return;
    }
    for (auto _ : state) {
        escenario.Tropa().ColocarEnMuralla(CrearVector2D(31.0f, 33.0f), muralla);
        benchmark::DoNotOptimize(escenario.Tropa().DarPosicion2D());
    }
    state.SetItemsProcessed(state.iterations() * kUnidadesMuralla);
}
BENCHMARK(BM_ColocarEnMuralla)->Unit(benchmark::kMicrosecond);

}  // namespace
