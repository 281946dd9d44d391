// The water of the sample map on OpenGL (run under Xvfb with Mesa's llvmpipe) from a fixed
// camera over the ford: its rivers (tick, view test and ripple, flow and draw), its shore waves
// (tick, blend, view test and light, draw), and the whole scenery frame with and without them,
// which gives the water's share of a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "../tools/AguaMuestra.h"
#include "../tools/EfectosEscenarioMuestra.h"
#include "../tools/ParticulasFxMuestra.h"
#include "../tools/TerrenoMuestra.h"
#include "../tools/TexturasFxMuestra.h"
#include "Banco.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "engine3d/terrain/TerrenoVisual.h"
#include "engine3d/water/Olas.h"
#include "engine3d/water/Rios.h"
#include "render/device/RenderBuffer.h"
#include "render/draw/Vista.h"
#include "world/AlturasTerreno.h"

namespace {

constexpr int kAncho = 1024;
constexpr int kAlto = 768;

// A 1024 x 768 display on OpenGL, its context looking at the ford, and the sample scenery with
// its terrain loaded from a data root of the run's own.
class BancoAgua : public CCarpetaBanco, public CPantallaBanco {
public:
    BancoAgua() : CCarpetaBanco("agua", true), CPantallaBanco(true) {
        std::string error;
        listo = efectos_escenario::Generar(raiz.string(), error) &&
                particulas_fx::Generar(raiz.string(), error) &&
                texturasfx::GenerarTexturas(raiz.string(), error) &&
                escenario_muestra::GenerarTerrenoMuestra(raiz, error) &&
                agua_muestra::GenerarAgua(raiz, error);
        listo = listo && AbrirPantalla("agua", kAncho, kAlto, 0xFF406080) &&
                contexto.DarVista()->MirarDesde(CrearVector3(30, 12, 18), CrearVector3(24, 0, 32),
                                                CrearVector3(0, 1, 0)) == 0 &&
                LeerAlturasTerreno(escenario_muestra::kFicheroTerreno, &alturas) == 0 &&
                escenario.Init(&display, 66, false) == 0 &&
                escenario.CargarEscenarioVisual(escenario_muestra::kFicheroTerreno, 0) == 0;
    }
    ~BancoAgua() { escenario.End(); }
    bool Listo(benchmark::State& state) const {
        return ListoBanco(state, listo, "no OpenGL display or sample data");
    }
    TLuzTerreno Luz() const {
        const TMallaTerreno& malla = escenario.DarTerrenoVisual()->DarMalla();
        return {malla.ancho, malla.alto, malla.brillos};
    }

    CAlturasTerreno alturas;
    CEscenarioVisual escenario{&display, &alturas};
    bool listo = false;
};

void BM_RiosMuestra(benchmark::State& state) {
    BancoAgua banco;
    if (!banco.Listo(state)) return;
    CRios rios;
    if (rios.Init(agua_muestra::kFicheroRios, &banco.display, escenario_muestra::kLadoMapa,
                  escenario_muestra::kLadoMapa, banco.escenario.DarTexturaRuido()) != 0) {
        state.SkipWithError("the sample rivers do not load");
        return;
    }
    const TMallaTerreno& malla = banco.escenario.DarTerrenoVisual()->DarMalla();
    rios.PonerLuz(malla.brillos, size_t(2 * malla.ancho + 1) * size_t(2 * malla.alto + 1));
    uint32_t tick = 0;
    for (auto _ : state) {
        rios.Actualizar(++tick * 66);
        rios.Preparar(&banco.contexto);
        rios.Dibujar(&banco.contexto);
    }
}
BENCHMARK(BM_RiosMuestra)->Unit(benchmark::kMicrosecond);

void BM_OlasMuestra(benchmark::State& state) {
    BancoAgua banco;
    if (!banco.Listo(state)) return;
    COlas olas;
    if (olas.Init(&banco.display) != 0 || olas.Cargar(agua_muestra::kFicheroOlas, 15) != 0) {
        state.SkipWithError("the sample waves do not load");
        return;
    }
    const TLuzTerreno luz = banco.Luz();
    for (auto _ : state) {
        olas.Actualizar();
        olas.Interpolar(0.5f);
        olas.CalcularVisibles(luz, &banco.contexto);
        olas.Dibujar(&banco.contexto);
    }
}
BENCHMARK(BM_OlasMuestra)->Unit(benchmark::kMicrosecond);

// The whole scenery frame over the ford; range 1 adds the sample rivers and waves.
void BM_FrameAgua(benchmark::State& state) {
    BancoAgua banco;
    if (!banco.Listo(state)) return;
    if (state.range(0) != 0 &&
        (banco.escenario.CargarMapaRios(agua_muestra::kFicheroRios) != 0 ||
         banco.escenario.CargarMapaOlas(agua_muestra::kFicheroOlas) != 0)) {
        state.SkipWithError("the sample water does not load");
        return;
    }
    uint32_t tick = 0;
    for (auto _ : state) {
        banco.escenario.Update(++tick);
        banco.escenario.Preparar(&banco.contexto, 0.5f, false);
        banco.escenario.Render(&banco.contexto, 0);
    }
}
BENCHMARK(BM_FrameAgua)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
