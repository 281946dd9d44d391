// The visual scenery on OpenGL (run under Xvfb with Mesa's llvmpipe): one frame of the sample
// map's terrain from a fixed camera (its preparation, listing and lighting the cells in view, and
// its drawing), the objects' share of a frame (the sample decoration and 200 troops of 16
// soldiers, half of them walking, collected into batches and drawn), the model cache loading
// every sample model afresh, and the whole frame built up part by part (terrain; then the
// decoration and the troops; then fires, chimneys and impact puffs; then the rivers and waves),
// whose differences give each part's share.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../tools/AguaMuestra.h"
#include "../tools/EfectosEscenarioMuestra.h"
#include "../tools/MapaObjetosMuestra.h"
#include "../tools/ModelosMuestra.h"
#include "../tools/ParticulasFxMuestra.h"
#include "../tools/TerrenoMuestra.h"
#include "../tools/TexturasFxMuestra.h"
#include "Banco.h"
#include "engine3d/effects/GestorEfectos.h"
#include "engine3d/effects/ListaEfectos.h"
#include "engine3d/models/LectorPTX.h"
#include "engine3d/scenery/CacheModelos.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "engine3d/terrain/TerrenoVisual.h"
#include "render/device/RenderBuffer.h"
#include "render/draw/Vista.h"
#include "render/textures/CacheTexturas.h"
#include "world/AlturasTerreno.h"

namespace {

constexpr int kAncho = 1024;
constexpr int kAlto = 768;
constexpr int32_t kLado = 64;

// A 1024 x 768 display on OpenGL, a context in a scene over its back buffer, and the sample data
// the scenery needs written into a folder of the run's own, which is the data root.
class Banco : public CCarpetaBanco, public CPantallaBanco {
public:
    Banco() : CCarpetaBanco("escenario", true), CPantallaBanco(true) {
        std::string error;
        listo = efectos_escenario::Generar(raiz.string(), error) &&
                escenario_muestra::GenerarTerrenoMuestra(raiz, error) &&
                modelos_muestra::GenerarModelos(raiz, error) &&
                mapa_objetos_muestra::GenerarMapaObjetos(raiz, error) &&
                particulas_fx::Generar(raiz.string(), error) &&
                texturasfx::GenerarTexturas(raiz.string(), error) &&
                agua_muestra::GenerarAgua(raiz.string(), error);
        listo = listo && AbrirPantalla("escenario", kAncho, kAlto, 0xFF406080);
    }
    bool Listo(benchmark::State& state) const {
        return ListoBanco(state, listo, "no OpenGL display or sample data");
    }

    bool listo = false;
};

// The scenery over the sample terrain, seen from the eye; false when it does not load.
bool CargarMuestra(Banco& banco, CAlturasTerreno& alturas, CEscenarioVisual& escenario,
                   const TVector3& ojo, const TVector3& punto) {
    return LeerAlturasTerreno(escenario_muestra::kFicheroTerreno, &alturas) == 0 &&
           escenario.Init(&banco.display, 66, false) == 0 &&
           escenario.CargarEscenarioVisual(escenario_muestra::kFicheroTerreno, 0) == 0 &&
           banco.contexto.DarVista()->MirarDesde(ojo, punto, CrearVector3(0, 1, 0)) == 0;
}

void BM_TerrenoMuestraFrame(benchmark::State& state) {
    Banco banco;
    if (!banco.Listo(state)) {
        return;
    }
    CAlturasTerreno alturas;
    CEscenarioVisual escenario(&banco.display, &alturas);
    if (!CargarMuestra(banco, alturas, escenario, CrearVector3(32, 26, -6),
                       CrearVector3(32, 0, 26))) {
        state.SkipWithError("the sample terrain does not load");
        return;
    }
    CTerrenoVisual* terreno = escenario.DarTerrenoVisual();
    for (int32_t z = 0; z < kLado; z++) {
        for (int32_t x = 0; x < kLado; x++) {
            terreno->PonerCeldaVisible(x, z, true);
        }
    }
    terreno->PonerIntensidadNubes(255);
    uint32_t tick = 0;
    for (auto _ : state) {
        escenario.Update(++tick);
        escenario.Preparar(&banco.contexto, 0.5f, false);
        escenario.Render(&banco.contexto, 0);
    }
    state.counters["celdas"] = double(terreno->DarCeldasListadas(0));
}
BENCHMARK(BM_TerrenoMuestraFrame)->Unit(benchmark::kMillisecond);

// Troops of 16 soldiers in view, four by four at a pace's spacing.
constexpr int32_t kTropas = 200;
constexpr int32_t kSoldadosTropa = 16;

void PonerTropas(CEscenarioVisual& escenario) {
    for (int32_t t = 0; t < kTropas; t++) {
        const float x0 = 8.0f + float(t % 14) * 3.5f;
        const float z0 = 8.0f + float(t / 14) * 3.5f;
        for (int32_t s = 0; s < kSoldadosTropa; s++) {
            const int32_t id = escenario.CrearObjetoGrafico(".\\OBJ\\", "velite");
            CObjetoGrafico* soldado = escenario.DarObjetoGrafico(id);
            if (soldado == nullptr) {
                continue;
            }
            const float x = x0 + float(s % 4) * 0.7f, z = z0 + float(s / 4) * 0.7f;
            soldado->PonerTransformacion(TCuaternion{}, CrearVector3(x, escenario_muestra::AlturaMuestra(x, z), z));
            soldado->PonerVisible(true);
            soldado->PonerAnimacionPorNombre(t % 2 == 0 ? "ANDAR" : "REPOSO", 0, true, 1.0f);
        }
    }
}

void BM_ObjetosFrame(benchmark::State& state) {
    Banco banco;
    if (!banco.Listo(state)) {
        return;
    }
    CAlturasTerreno alturas;
    CEscenarioVisual escenario(&banco.display, &alturas);
    if (!CargarMuestra(banco, alturas, escenario, CrearVector3(32, 70, -14),
                       CrearVector3(32, 0, 32)) ||
        escenario.CargarMapaObjetos(mapa_objetos_muestra::kFicheroMapaObjetos) != 0) {
        state.SkipWithError("the sample map and its decoration do not load");
        return;
    }
    PonerTropas(escenario);
    escenario.PonerTerrenoMostrado(false);
    uint32_t tick = 0;
    for (auto _ : state) {
        escenario.Update(++tick);
        for (CObjetoGrafico* objeto : escenario.DarRegistro().DarDinamicos()) {
            objeto->ActualizarAnimacion(66);
        }
        escenario.Preparar(&banco.contexto, 0.5f, false);
        escenario.Render(&banco.contexto, kRenderMapaCompleto);
    }
    state.counters["lotes"] = double(escenario.DarLotes().DarUsados());
    state.counters["estaticos"] = double(escenario.DarNumObjetosEstaticos());
}
BENCHMARK(BM_ObjetosFrame)->Unit(benchmark::kMillisecond);

// Effects over the map: ten fires, ten chimneys and ten impacts bursting every 30 ticks.
constexpr int32_t kEfectosPorTipo = 10;
constexpr uint32_t kCadenciaImpactos = 30;
constexpr uint32_t kFramesPrevios = 3;

// Launches the scene's effects through the scenery's list; false when one is missing.
bool LanzarEfectos(CEscenarioVisual& escenario, std::vector<CEfecto*>* impactos) {
    CListaEfectos* lista = escenario.DarListaEfectos();
    for (const int32_t tipo : {EFECTO_FUEGO, EFECTO_HUMO_CHIMENEA, EFECTO_HUMO_IMPACTO}) {
        for (int32_t i = 0; i < kEfectosPorTipo; i++) {
            const float x = 10.0f + 4.5f * float(i);
            const float z = 14.0f + 12.0f * float(tipo);
            const TVector3 punto = CrearVector3(x, escenario_muestra::AlturaMuestra(x, z), z);
            THandleEfecto handle;
            CEfecto* efecto = lista->DarGestor()->LanzarEfecto(tipo, &handle, &punto, nullptr, 0);
            if (!efecto || efecto->Configurar(lista, nullptr, nullptr) != 0) {
                return false;
            }
            efecto->Registrar();
            efecto->Colocar(punto);
            if (tipo == EFECTO_HUMO_IMPACTO) {
                impactos->push_back(efecto);
            }
        }
    }
    return true;
}

// The parts of the whole frame, each level adding one.
enum : int64_t { kSoloTerreno = 0, kConObjetos = 1, kConEfectos = 2, kConAgua = 3 };

// The whole scenery frame over most of the map, the terrain drawn and lit; the argument says how
// many parts are added to it.
void BM_FrameCompleto(benchmark::State& state) {
    Banco banco;
    if (!banco.Listo(state)) {
        return;
    }
    CAlturasTerreno alturas;
    CEscenarioVisual escenario(&banco.display, &alturas);
    const int64_t nivel = state.range(0);
    std::vector<CEfecto*> impactos;
    if (!CargarMuestra(banco, alturas, escenario, CrearVector3(32, 40, -10),
                       CrearVector3(32, 0, 30)) ||
        (nivel >= kConObjetos &&
         escenario.CargarMapaObjetos(mapa_objetos_muestra::kFicheroMapaObjetos) != 0) ||
        (nivel >= kConEfectos && !LanzarEfectos(escenario, &impactos)) ||
        (nivel >= kConAgua && (escenario.CargarMapaRios(agua_muestra::kFicheroRios) != 0 ||
                               escenario.CargarMapaOlas(agua_muestra::kFicheroOlas) != 0))) {
        state.SkipWithError("the sample scene does not load");
        return;
    }
    if (nivel >= kConObjetos) {
        PonerTropas(escenario);
    }
    CTerrenoVisual* terreno = escenario.DarTerrenoVisual();
    for (int32_t z = 0; z < kLado; z++) {
        for (int32_t x = 0; x < kLado; x++) {
            terreno->PonerCeldaVisible(x, z, true);
        }
    }
    uint32_t tick = 0;
    const auto frame = [&] {
        if (++tick % kCadenciaImpactos == 1) {
            for (CEfecto* impacto : impactos) {
                impacto->Estallar();
            }
        }
        escenario.Update(tick);
        for (CObjetoGrafico* objeto : escenario.DarRegistro().DarDinamicos()) {
            objeto->ActualizarAnimacion(66);
        }
        escenario.Preparar(&banco.contexto, 0.5f, false);
        escenario.Render(&banco.contexto, 0);
    };
    // The first frames upload what the scene draws and fill the effects.
    for (uint32_t i = 0; i < kFramesPrevios; i++) {
        frame();
    }
    for (auto _ : state) {
        frame();
    }
    state.counters["lotes"] = double(escenario.DarLotes().DarUsados());
}
BENCHMARK(BM_FrameCompleto)
    ->Arg(kSoloTerreno)
    ->Arg(kConObjetos)
    ->Arg(kConEfectos)
    ->Arg(kConAgua)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

void BM_CacheModelosMuestra(benchmark::State& state) {
    Banco banco;
    if (!banco.Listo(state)) {
        return;
    }
    CLectorPTX lector;
    lector.Init();
    CCacheTexturas texturas;
    int64_t modelos = 0;
    for (auto _ : state) {
        CCacheModelos cache;
        if (texturas.Init(&lector, banco.display.DarRenderDevice(), banco.display.DarDirectDraw(),
                          0) != 0 ||
            cache.Init({&texturas, banco.display.DarRenderDevice(), banco.display.DarDirectDraw(),
                        nullptr, 0}) != 0) {
            state.SkipWithError("no model cache");
            return;
        }
        for (const modelos_muestra::TModeloMuestra& m : modelos_muestra::Modelos()) {
            CModelo* modelo = nullptr;
            if (cache.CargarModelo(".\\OBJ\\", m.nombre, &modelo, 0) != 0) {
                state.SkipWithError("a sample model does not load");
                return;
            }
        }
        modelos = cache.DarNumModelos();
        cache.End();
        texturas.End();
    }
    state.counters["modelos"] = double(modelos);
}
BENCHMARK(BM_CacheModelosMuestra)->Unit(benchmark::kMillisecond);

}  // namespace
