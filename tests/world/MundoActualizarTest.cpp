// The world's logic step in its order, the step of a held game, the script's clock, the particle
// generators' tint, the lazy removal of stale structure ids, the frame and the drawing.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/SistemaFicheros.h"
#include "script/ErroresScript.h"
#include "script/ProgramaScript.h"
#include "script/ScriptMision.h"
#include "tests/map/ContextoGrabador.h"
#include "defs/DefProyectil.h"
#include "defs/DefUnidad.h"
#include "tests/world/MundoPrueba.h"
#include "world/ListaZonas.h"
#include "world/MapaVisibilidad.h"
#include "world/Zona.h"

namespace {

// Runs the world's full tick, its held step, its frame step and its drawing against recording
// fakes, and checks what happened by comparing text. The fakes append an entry to the shared diary
// when the world calls them, so the order of entries is the order of calls. Tests build their
// objects first, clear the diary so that creation leaves no trace, run one step and then compare.
// Lists, counters and ids are read back for effects that write no entry.
class MundoActualizarTest : public MundoPrueba {
protected:
    // A 20 x 20 map, a visual terrain the maps can drive, and one map per civilization.
    void PrepararMapa(int civilizaciones) {
        // An ASSERT inside this helper returns from the helper only. The calling test goes on, so
        // a failure here can show up again as later failures in the body.
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, 20, 20), 0);
        terreno.diario = &diario;
        escenario.terreno = &terreno;
        escenario.cargado = "Mapa.vis";
        mundo.CrearMapasVisibilidad(true, civilizaciones);
    }
    // What a projectile reads and writes until the world lets it go at the test's end.
    TDefProyectil definicionProyectil;
    bool proyectilDestruido = false;

    // Copies the structure ids in list order, so a test can keep the state before a tick and
    // compare it with the state after.
    std::vector<int32_t> Ids() {
        std::vector<int32_t> ids;
        for (int i = 0; i < mundo.DarIdsEstructuras().DarNumElementos(); i++) {
            ids.push_back(mundo.DarIdsEstructuras()[i]);
        }
        return ids;
    }

    // The size matches the 20 x 20 logic map set up in PrepararMapa; keep the two equal when
    // changing either.
    CTerrenoVisualPrueba terreno{20, 20};
    CLluviaPrueba lluvia;
};

TEST_F(MundoActualizarTest, OneTickRunsTheStepsInOrder) {
    // An arbitrary pattern that must arrive unchanged at the device, where it is checked after the
    // tick.
    configuracion.engine = 0x15;
    CCivilizacion* local = NuevaCivilizacion(0, "Roma", true);
    PrepararMapa(1);
    CMapaVisibilidad* vista = mundo.DarMapaVisibilidad(0);
    ASSERT_NE(vista, nullptr);
    vista->PonerControlaTerreno(true);
    // This cell is the source of the "ocultar 0 0" entry expected in step 4.
    vista->PonerCelda(0, 0, 1);  // a fading cell of the rows phase 0 ages

    auto* delMapa = new CEstructuraGrabadora(&diario, "mapa");
    ASSERT_EQ(delMapa->Init(&mundo), 0);
    // Success is a result above zero here, while the Init and Insertar calls around it return 0
    // for success.
    ASSERT_GT(mundo.DarMapa().AnyadirEstructuraPropia(delMapa), 0);
    NuevaEstructura("estructura");
    // A forgotten structure still gets its update in step 3 and is ended only in step 15, which is
    // why one id of the two remains afterwards.
    NuevaEstructura("ruina")->PonerEstado(kEstadoEstructuraOlvidada);
    NuevaTropa(local, CrearVector2D(5, 5));
    auto* pradera = new CPraderaGrabadora(&diario);
    ASSERT_EQ(mundo.DarPraderas().Insertar(pradera, -1), 0);
    TDefProyectil definicion;
    NuevoProyectil(&definicion, -1, 0);
    NuevoCritter("critter");
    // Created with 0, this critter is still updated and has its visibility refreshed in step 9. It
    // is ended in step 13, leaving one critter in the list.
    NuevoCritter("muerto", 0);
    TGeneradorParticulas generador;
    generador.idEfecto = 3;
    // Position 1.5, 1.5 falls in cell (1, 1), which nothing has revealed, so step 11 must tint the
    // effect 808080.
    generador.posicion = CrearVector3(1.5f, 0.0f, 1.5f);
    ASSERT_EQ(mundo.DarGeneradores().Insertar(generador, -1), 0);
    lluvia.intensidad = 0.5f;
    escenario.lluvia = &lluvia;
    mundo.PonerEscenarioVisual(&escenario);
    auto* moribundo = new CUnidadGrabadora(&diario, "moribundo");
    ASSERT_EQ(moribundo->Init(&mundo), 0);
    ASSERT_EQ(mundo.DarMoribundos().Insertar(moribundo, -1), 0);
    mundo.CambiarCinematica(new CCinematicaPrueba(&diario));
    diario.clear();

    mundo.Actualizar();
    // The whole diary is compared, so an extra, missing or swapped call fails. The numbers are the
    // steps of the tick; 16 and 18 leave no entry in this setup, and 20 is the tick counter
    // checked below. The scenery receives 0 because the counter rises only at the end.
    EXPECT_EQ(diario, (TDiario{
                          "flags",                                      // 1 engine flags
                          "mapa",                                       // 2 logic map
                          "estructura", "ruina",                        // 3 structures
                          "ocultar 0 0",                                // 4 visibility maps
                          "tropa",                                      // 5 civilizations
                          "pradera",                                    // 6 meadows
                          "tropa.visibilidad", "tropa.presentacion",    // 7 troops' views
                          "proyectil",                                  // 8 projectiles
                          "critter", "muerto", "critter.visibilidad",   // 9 critters
                          "muerto.visibilidad",                         //
                          "viento",                                     // 10 wind
                          "efecto 3 808080",                            // 11 generators
                          "tocar ALLV",                                 // 12 sound emitter
                          "muerto.fin",                                 // 13 dead critters
                          "moribundo.moribundo", "moribundo.fin",       // 14 dying soldiers
                          "ruina.fin",                                  // 15 structures
                          "escenario 0",                                // 17 scenery
                          "sin pausa", "cinematica",                    // 19 sound, cinematic
                      }));
    EXPECT_EQ(mundo.DarTicks(), 1);  // 20
    EXPECT_EQ(dispositivo.flags, 0x15u);
    EXPECT_EQ(mundo.DarIdsEstructuras().DarNumElementos(), 1);
    EXPECT_EQ(mundo.DarCritters().DarNumElementos(), 1);
    EXPECT_EQ(mundo.DarMoribundos().DarNumElementos(), 0);
}

TEST_F(MundoActualizarTest, AHeldStepMovesOnlyTheSceneryTheScriptAndTheTick) {
    CCivilizacion* local = NuevaCivilizacion(0, "Roma", true);
    NuevaTropa(local, CrearVector2D(5, 5));
    NuevaEstructura("estructura");
    NuevoCritter("critter");
    mundo.CambiarCinematica(new CCinematicaPrueba(&diario));
    // One full tick first, so the held steps start from tick 1 and not from a fresh world.
    mundo.Actualizar();
    diario.clear();

    mundo.ActualizarEscenarioYScript();
    mundo.ActualizarEscenarioYScript();
    // The scenery gets the tick before it is raised: 1, then 2, leaving the counter at 3. The
    // exact comparison also proves that troop, structure, critter and cinematic were not touched.
    EXPECT_EQ(diario, (TDiario{"escenario 1", "escenario 2"}));
    EXPECT_EQ(mundo.DarTicks(), 3);
}

TEST_F(MundoActualizarTest, TheScriptRunsOnTheTickCountTimes66Milliseconds) {
    std::string raizAnterior = DarRaizDatos();
    // The process id keeps test processes running at the same time from sharing a directory.
    std::string raiz = ::testing::TempDir() + "mundo_script_" + std::to_string(getpid());
    std::filesystem::create_directories(raiz);
    // The stream is a temporary, so it is closed and flushed at the end of this statement, before
    // Cargar reads the file.
    std::ofstream(raiz + "/Mision.scr") << "Trigger \"Main\" [Activo] (TRUE) Do { }\n"
                                          << "Trigger \"End\" [Activo] (TRUE) Do { }\n";
    // The data root outlives this test, so the earlier value is kept above and put back at the
    // end.
    PonerRaizDatos(raiz.c_str());
    CScriptMision* script = mundo.DarScript();
    ASSERT_EQ(script->Cargar("Mision.scr"), 0);
    ASSERT_EQ(mundo.EstadoScript(), 1);
    ASSERT_EQ(script->Comenzar(), 0);

    for (int i = 0; i < 3; i++) {
        mundo.Actualizar();
    }
    // The script sees the tick count before it is raised. Three updates run it with 0, 1 and 2, so
    // the clock reads 2 * 66 = 132; the held step then runs it with 3, giving 198.
    EXPECT_EQ(script->DarPrograma()->DarReloj(), 2 * 66);
    mundo.ActualizarEscenarioYScript();
    EXPECT_EQ(script->DarPrograma()->DarReloj(), 3 * 66);

    PonerRaizDatos(raizAnterior.c_str());
    std::filesystem::remove_all(raiz);
    LimpiarErroresScript();
}

TEST_F(MundoActualizarTest, GeneratorsAreGreyOverUnseenCellsAndWhiteElsewhere) {
    struct Caso {
        float x, z;
        uint32_t depuracion;
        const char* esperado;
    };
    // Conversion to a cell truncates toward zero: x = -0.5 becomes column 0 and is judged as the
    // unseen cell (0, 3), whereas rounding down would put it off the map and make it white. In the
    // last two rows 0x108 is 0x100 plus 0x008, and 0x100 alone changes nothing.
    const Caso casos[] = {
        {1.5f, 1.5f, 0, "efecto 0 808080"},      // unseen
        {2.5f, 2.5f, 0, "efecto 0 FFFFFF"},      // seen by one viewer
        {3.5f, 3.5f, 0, "efecto 0 FFFFFF"},      // fading, still shown
        {25.0f, 3.0f, 0, "efecto 0 FFFFFF"},     // off the map
        {-0.5f, 3.0f, 0, "efecto 0 808080"},     // truncates to column 0, unseen
        {1.5f, 1.5f, 0x108, "efecto 0 FFFFFF"},  // everything shown
        {1.5f, 1.5f, 0x100, "efecto 0 808080"},  // the switch needs debugging on
    };
    NuevaCivilizacion(0, "Roma", true);
    PrepararMapa(1);
    CMapaVisibilidad* vista = mundo.DarMapaVisibilidad(0);
    // Both cells are set once and the world is not rebuilt between rows, so ticks add up. The
    // fading cell (3, 3) is read in the third tick; moving its row further down would give it more
    // time to fade out.
    vista->PonerCelda(2, 2, 0x81);
    vista->PonerCelda(3, 3, 0x05);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.esperado);
        TGeneradorParticulas generador;
        generador.idEfecto = 0;
        generador.posicion = CrearVector3(caso.x, 0.0f, caso.z);
        // Starting the list afresh drops the previous row's generator, so each tick yields exactly
        // one effect entry.
        ASSERT_EQ(mundo.DarGeneradores().Init(0, 32), 0);
        ASSERT_EQ(mundo.DarGeneradores().Insertar(generador, -1), 0);
        modo.depuracion = caso.depuracion;
        diario.clear();
        mundo.Actualizar();
        EXPECT_EQ(Filtrar("efecto"), TDiario{caso.esperado});
    }
}

TEST_F(MundoActualizarTest, GeneratorsKeepTheirTintWithoutALocalCivilization) {
    // Without the third argument the civilization is not the local one, so there is no view to
    // judge the cell by and no tint call is expected.
    NuevaCivilizacion(0, "Roma");
    PrepararMapa(1);
    TGeneradorParticulas generador;
    ASSERT_EQ(mundo.DarGeneradores().Insertar(generador, -1), 0);
    mundo.Actualizar();
    EXPECT_TRUE(Filtrar("efecto").empty());
}

TEST_F(MundoActualizarTest, AStaleStructureIdTakesTheLastIdAndItsPlaceIsExaminedAgain) {
    NuevaEstructura("a");
    CEstructuraGrabadora* vieja = NuevaEstructura("vieja");
    CEstructuraGrabadora* b = NuevaEstructura("b");
    CEstructuraGrabadora* c = NuevaEstructura("c");
    // The structure is gone but its id stays in the list until a tick comes across it.
    delete vieja;
    // Taken after the delete, so it still holds four ids: a, vieja, b, c.
    std::vector<int32_t> antes = Ids();
    diario.clear();

    mundo.Actualizar();
    EXPECT_EQ(Filtrar("a").size() + Filtrar("b").size() + Filtrar("c").size(), 3u);
    // Matching whole entries keeps the order among the three names, which filtering one name at a
    // time would lose.
    TDiario estructuras;
    for (const std::string& entrada : diario) {
        if (entrada == "a" || entrada == "b" || entrada == "c") {
            estructuras.push_back(entrada);
        }
    }
    // At index 1 the stale id is replaced by the last one, c, and the list shrinks to three. Index
    // 1 is examined again, so c is updated there, then b at index 2. Moving on without that second
    // look would cost c its tick.
    EXPECT_EQ(estructuras, (TDiario{"a", "c", "b"}));
    EXPECT_EQ(Ids(), (std::vector<int32_t>{antes[0], c->DarHandle(), b->DarHandle()}));
}

TEST_F(MundoActualizarTest, TheFrameStepsEveryoneAndDropsProjectilesWhoseFlightWasOver) {
    CCivilizacion* local = NuevaCivilizacion(0, "Roma", true);
    NuevaTropa(local, CrearVector2D(5, 5));
    NuevaEstructura("casa");
    CProyectilGrabador* terminado =
        NuevoProyectil(&definicionProyectil, -1, 0, &proyectilDestruido);
    // Marked before the frame runs, so the frame finds a flight that is already over.
    terminado->PonerFlags(PROYECTIL_IMPACTADO);
    CProyectilGrabador* volando = NuevoProyectil(&definicionProyectil, -1, 0);
    mundo.CambiarCinematica(new CCinematicaPrueba(&diario));
    diario.clear();

    mundo.ActualizarInterpolado(0.25f, 0.75f);
    EXPECT_EQ(diario, (TDiario{"casa.frame", "tropa.frame", "lluvia", "cinematica.frame"}));
    // Dropping a projectile only takes it off the flying list. The object is still alive and the
    // index still finds it by id, as the last check shows.
    EXPECT_FALSE(proyectilDestruido);
    EXPECT_EQ(mundo.DarProyectilesVolando().DarNumElementos(), 1);
    EXPECT_EQ(mundo.DarProyectilesVolando().DarCabeza()->elemento, volando->DarId());
    EXPECT_EQ(mundo.DarIndiceProyectiles().Buscar(terminado->DarId()), terminado);
}

TEST_F(MundoActualizarTest, DrawingShowsTheSceneryOnceReadyAndTheAskedDebugViews) {
    CContextoGrabador contexto;
    mundo.Render(&contexto);
    // Until the world is marked ready, drawing leaves no entry at all.
    EXPECT_TRUE(diario.empty());

    mundo.PonerListo(true);
    modo.depuracion = DEPURACION_ACTIVA | DEPURACION_CRITTERS;
    mundo.CambiarCinematica(new CCinematicaPrueba(&diario));
    mundo.Render(&contexto);
    EXPECT_EQ(diario, (TDiario{"escenario.render", "estadisticas", "cinematica.render"}));
    diario.clear();
    mundo.Render(&contexto, true);
    EXPECT_EQ(diario.front(), "escenario.render completo");
    diario.clear();
    // A null context is accepted and draws nothing, even though the world is ready by now.
    mundo.Render(nullptr);
    EXPECT_TRUE(diario.empty());
}

// The zones show only with the general debug switch and the zones' own bit both on.
TEST_F(MundoActualizarTest, TheZonesAreDrawnWithTheirDebugSwitch) {
    TEntradaZona* entrada = nullptr;
    ASSERT_EQ(mundo.DarListaZonas().AnyadirZonaElipse(CrearVector2D(4, 4), 2, 2, true, &entrada),
              0);
    struct Caso {
        uint32_t depuracion;
        int circulos;
    };
    // The first row sets both bits and each of the others drops one, so neither bit is enough
    // alone.
    const Caso casos[] = {{DEPURACION_ACTIVA | DEPURACION_ZONAS, 1},
                          {DEPURACION_ZONAS, 0},
                          {DEPURACION_ACTIVA, 0}};
    for (const Caso& caso : casos) {
        // A new context per row starts the circle count from zero.
        CContextoGrabador contexto;
        modo.depuracion = caso.depuracion;
        // PonerListo is not called in this test, so the zones are drawn without the readiness that
        // the scenery waits for.
        mundo.Render(&contexto);
        EXPECT_EQ(contexto.Contar(1, kColorZona), caso.circulos) << caso.depuracion;
    }
}

}  // namespace
