// The group placement planner on a 256 x 256 map strewn with rocks: 40 troops of mixed sizes
// sent to one open-field point (rows, matching, and the check and repair of every slot with its
// path searches), and 20 troops sent onto a long wall (distances along the walls and the cursors
// that line them up). Every player order and every computer-player move goes through these.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/PlanificadorGrupos.h"
#include "map/SegmentoMuralla.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// A scene object builds the map, the rocks, the wall and the troop types; Tropas then adds the
// troops and gathers their handles, and Medir times the planner on that list. Each benchmark
// builds a fresh scene and differs only in its troop type, starting layout and destination. The
// constants here tie the parts together: the wall's cells, its section ids and the second
// benchmark's start and destination are all worked out from them. Planning is all that is timed,
// with no world step between plans.
constexpr int kLado = 256;
constexpr float kFilaMuralla = 128.0f;
constexpr int kInicioMuralla = 40;
constexpr int kLargoSeccion = 8;
constexpr int kSecciones = 22;

// A linear congruential step that wraps at 32 bits. The low 8 bits are dropped because in such a
// generator they repeat after very few steps, and the callers use the low end of the result.
uint32_t SiguienteAleatorio(uint32_t* estado) {
    *estado = *estado * 1664525u + 1013904223u;
    return *estado >> 8;
}

// A world with the map, the rocks, one fortress wall along row 128, and two troop types.
class CEscenario {
public:
    CEscenario() {
        listo = ReiniciarDefiniciones() == 0 && mundo.Reiniciar() == 0 &&
                mundo.DarMapa().Init(&mundo, kLado, kLado) == 0;
        // Without definitions, world and map there is nothing to build on, so the rest is left out
        // and listo stays false.
        if (!listo) {
            return;
        }
        marcha.flags = FLAG_MOVIBLE;
        muro.flags = FLAG_MURALLA;
        muro.maximoUnidades = 8;
        muro.amplitudF = 1.5f;
        RegistrarTipos();
        // Rocks go before the wall: PonerMuralla overwrites the cells of its row, so a rock that
        // fell there is replaced. The other way round, rocks would break the wall.
        PonerRocas();
        PonerMuralla();
        civilizacion = new CCivilizacion;
        civilizacion->PonerIndice(0);
        civilizacion->PonerJugador(0);
        listo = mundo.AnyadirCivilizacion(civilizacion) &&
                planificador.Init(&mundo.DarMapa(), &mundo) == 0;
    }
    ~CEscenario() {
        // The planner was given pointers to the map and the world, so it ends before the world is
        // unloaded. The definitions go last, after the troops made from them.
        planificador.End();
        mundo.Descargar();
        LiberarDefiniciones();
    }

    // n troops of mixed types and sizes in a block of 8 a row from the corner, 3 apart.
    void Tropas(int n, const char* tipo, float x0, float z0, float paso, bool enFila) {
        static const float kLados[] = {1.0f, 2.0f, 3.0f, 1.2f};
        for (int i = 0; i < n; i++) {
            // In a block the column is i % 8 and the row i / 8: with a corner of (24, 24) and a
            // step of 3, troop 39 stands at (45, 36). In a line x simply keeps growing and z stays
            // the same.
            float x = x0 + paso * static_cast<float>(enFila ? i : i % 8);
            float z = z0 + (enFila ? 0.0f : 3.0f * static_cast<float>(i / 8));
            auto* tropa = new CTropa;
            // Until the civilization accepts the troop it still belongs to this method, which
            // deletes it on failure and stops; the false listo then makes Medir skip the run.
            if (tropa->Init(0.0f, tipo, CrearVector3(x, 0.0f, z), &mundo.DarMapa(), &mundo) != 0 ||
                !civilizacion->AnyadirTropa(tropa)) {
                delete tropa;
                listo = false;
                return;
            }
            tropa->PonerDefFormacion(&marcha);
            // Square formations whose side changes with i, so the planner has to fit rows of
            // unequal troops.
            tropa->PonerFormacion(kLados[i % 4], kLados[i % 4]);
            for (int s = 0; s < 6; s++) {
                auto* unidad = new CUnidad;
                if (unidad->Init(&mundo) != 0 || !tropa->AnyadirUnidad(unidad)) {
                    delete unidad;
                }
            }
            handles.Anyadir(tropa->DarHandle());
        }
    }

    CMundo mundo;
    CPlanificadorGrupos planificador;
    // Troop types and troops hold the addresses of these two formations, so they live in the scene
    // and outlast the cleanup in its destructor.
    CDefFormacion marcha;
    CDefFormacion muro;
    CCivilizacion* civilizacion = nullptr;
    CLista<int32_t> handles;
    bool listo = false;

private:
    // Lancers march only; archers also stand on walls.
    void RegistrarTipos() {
        const struct {
            const char* nombre;
            const char* base;
            // Null means the type gets no wall formation; marching is the standard formation of
            // both.
            CDefFormacion* muralla;
        } tipos[] = {{"LANCEROS", "INFANTERIA_LIGERA", nullptr}, {"ARQUEROS", "ARQUERO", &muro}};
        for (const auto& entrada : tipos) {
            TDefUnidad* tipo = CrearDefinicion<TDefUnidad>();
            std::strcpy(tipo->tipo, entrada.nombre);
            tipo->base = InternarNombre(entrada.base);
            tipo->formacionEstandar = &marcha;
            if (entrada.muralla) {
                tipo->formaciones.Anyadir(entrada.muralla);
            }
            DarListaDefUnidades()->Anyadir(tipo);
        }
    }
    // One cell in eight is rock, in short strokes; the block the troops come from and the
    // destination stay clear.
    void PonerRocas() {
        // A fixed seed gives the same rocks on every run, so timings can be compared.
        uint32_t estado = 4242;
        // 65536 / 24 gives 2730 strokes of 3 cells, 8190 cells or about an eighth of the map.
        // Overlaps, the map's edge and the clear areas bring the real number down a little.
        for (int i = 0; i < kLado * kLado / 24; i++) {
            int x = static_cast<int>(SiguienteAleatorio(&estado) % kLado);
            int z = static_cast<int>(SiguienteAleatorio(&estado) % kLado);
            bool horizontal = (SiguienteAleatorio(&estado) & 1) != 0;
            for (int k = 0; k < 3; k++) {
                int cx = horizontal ? x + k : x;
                int cz = horizontal ? z : z + k;
                // The first area covers the block of BM_CampoAbierto40, whose troops stand from
                // (24, 24) to (45, 36); the second surrounds its destination at (180.5, 180.5).
                // Move either one and these limits must follow.
                bool libre = (cx >= 20 && cx < 50 && cz >= 20 && cz < 50) ||
                             (cx >= 175 && cx < 186 && cz >= 175 && cz < 186);
                // A stroke starting at 255 would reach 257, so the far edges are checked; the
                // draws cannot be negative.
                if (cx < kLado && cz < kLado && !libre) {
                    mundo.DarMapa().PonerCasilla(cz, cx, TCasillaLogica{{FLAG_NOPASABLE,
                                                                          FLAG_NOPASABLE}});
                }
            }
        }
    }
    // A wall along row 128 in sections of 8 cells, each walkway joined to the next.
    void PonerMuralla() {
        auto* fortaleza = new CFortaleza;
        fortaleza->Init(&mundo.DarMapa(), 0, CrearVector2D(kInicioMuralla, kFilaMuralla),
                        CrearVector2D(kInicioMuralla + kSecciones * kLargoSeccion,
                                      kFilaMuralla + 1.0f));
        // A fortress the map does not take is still ours to delete. Once inserted it is reached
        // through the map and is not deleted here.
        if (mundo.DarMapa().DarFortalezas().Insertar(fortaleza, -1) != 0) {
            delete fortaleza;
            listo = false;
            return;
        }
        const uint32_t muralla = PonerTipoTerreno(0, MURALLA);
        std::vector<CMuralla*> secciones;
        for (int s = 0; s < kSecciones; s++) {
            float x0 = static_cast<float>(kInicioMuralla + s * kLargoSeccion);
            float x1 = x0 + kLargoSeccion;
            for (int x = static_cast<int>(x0); x < static_cast<int>(x1); x++) {
                mundo.DarMapa().PonerCasilla(static_cast<int>(kFilaMuralla), x,
                                             TCasillaLogica{{muralla, muralla}});
            }
            auto* seccion = new CMuralla;
            // Ids run from 100 to 121, and BM_Muralla20 names its target section by this rule.
            seccion->id = 100 + s;
            seccion->esquinas[0] = CrearVector3(x0, 0.0f, kFilaMuralla);
            seccion->esquinas[1] = CrearVector3(x1, 0.0f, kFilaMuralla);
            seccion->esquinas[2] = CrearVector3(x1, 0.0f, kFilaMuralla + 1.0f);
            seccion->esquinas[3] = CrearVector3(x0, 0.0f, kFilaMuralla + 1.0f);
            if (fortaleza->AnyadirMuralla(seccion) != 0) {
                delete seccion;
                listo = false;
                return;
            }
            secciones.push_back(seccion);
        }
        // A second pass, because a segment points at both neighbours and the next section does not
        // exist while the first loop is making the current one.
        for (int s = 0; s < kSecciones; s++) {
            auto* segmento = new CSegmentoMuralla;
            float x0 = static_cast<float>(kInicioMuralla + s * kLargoSeccion);
            // The walkway runs along the middle of the row, at 128.5. One segment ends exactly
            // where the next begins: the first goes from x 40 to 48, the second from 48 to 56.
            segmento->PonerExtremos(CrearVector2D(x0, kFilaMuralla + 0.5f),
                                    CrearVector2D(x0 + kLargoSeccion, kFilaMuralla + 0.5f));
            segmento->muralla = secciones[s];
            // The two ends of the wall have no neighbour: the first segment has null at A and
            // section 101 at B.
            segmento->murallaEnA = s > 0 ? secciones[s - 1] : nullptr;
            segmento->murallaEnB = s + 1 < kSecciones ? secciones[s + 1] : nullptr;
            if (secciones[s]->AnyadirSegmento(segmento) != 0) {
                delete segmento;
                listo = false;
            }
        }
    }
};

// Times the plan of the scene's troops to the destination.
void Medir(benchmark::State& state, CEscenario& escenario, const TDestinoPlan& destino) {
    if (!escenario.listo) {
        state.SkipWithError("the scene could not be built");
        return;
    }
    CListaPuntosPlan resultado;
    for (auto _ : state) {
        float rumbo = escenario.planificador.PlanificarTropas(destino, &escenario.handles,
                                                              &resultado, nullptr);
        benchmark::DoNotOptimize(rumbo);
    }
    // The size of the list after the last plan, reported so that a change in what is planned shows
    // beside the time.
    state.counters["puntos"] = resultado.DarNumElementos();
}

void BM_CampoAbierto40(benchmark::State& state) {
    CEscenario escenario;
    escenario.Tropas(40, "LANCEROS", 24.0f, 24.0f, 3.0f, false);
    // The point is the centre of a cell in the cleared area, and -1 stands where the other
    // benchmark gives a wall section's id.
    Medir(state, escenario, TDestinoPlan{180.5f, 180.5f, -1});
}
BENCHMARK(BM_CampoAbierto40)->Unit(benchmark::kMicrosecond);

void BM_Muralla20(benchmark::State& state) {
    CEscenario escenario;
    // With a step of one section length, the 20 troops stand one to a section, from x 42.5 to
    // 194.5. They are archers because only that type has the wall formation. The target x is 40 +
    // 11.5 * 8 = 132, the middle of section 111, which covers 128 to 136.
    escenario.Tropas(20, "ARQUEROS", kInicioMuralla + 2.5f, kFilaMuralla + 0.5f, 8.0f, true);
    Medir(state, escenario,
          TDestinoPlan{kInicioMuralla + 11.5f * kLargoSeccion, kFilaMuralla + 0.5f, 100 + 11});
}
BENCHMARK(BM_Muralla20)->Unit(benchmark::kMicrosecond);

}  // namespace
