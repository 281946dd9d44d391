// The game mode: Init over the definition files, the mission start on the sample data, the logic
// step and its requests, the saved state, and a headless game of the sample mission.
#include "app/ModoAplicacionJuego.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/BucleAplicacion.h"
#include "app/LineaComandos.h"
#include "app/ModoAplicacion.h"
#include "app/Temporizador.h"
#include "frontend/CatalogoMisiones.h"
#include "frontend/Configuracion.h"
#include "app/PantallaCarga.h"
#include "app/ServiciosPantalla.h"
#include "base/Archivo.h"
#include "base/EscritorioPrueba.h"
#include "base/Fichero.h"
#include "base/SistemaFicheros.h"
#include "defs/Definiciones.h"
#include "interface/Camara.h"
#include "interface/ControladorMenusJuego.h"
#include "interface/GestorEventos.h"
#include "interface/InterfazJuego.h"
#include "interface/ListaReproduccion.h"
#include "map/MapaLogico.h"
#include "orders/BufferMensaje.h"
#include "orders/ConexionDirectPlay.h"
#include "orders/Diplomacia.h"
#include "orders/GestorRedJuegoLocal.h"
#include "orders/GrabadorReproductor.h"
#include "platform/KeyCodes.h"
#include "render/AleatorioPresentacion.h"
#include "tests/CarpetasPrueba.h"
#include "tests/app/BucleLimpio.h"
#include "tests/app/MisionMuestraPrueba.h"
#include "tests/app/ModoEnBuclePrueba.h"
#include "tests/app/RelojPrueba.h"
#include "tests/app/ServiciosPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/ListaObjetivos.h"
#include "world/Mundo.h"

namespace {

namespace fs = std::filesystem;

// Keeps the file's own short name for the shared path, so both test files use the same mission.
constexpr const char* kMisionMuestra = kMisionMuestraPrueba;

// The game mode over a data root, with the settings it reads put back afterwards.
class ModoJuegoTest : public testing::Test {
protected:
    // Starts from windowed settings and fresh screen services. Some tests below switch GAMEFS on
    // and leave it so, and this is where it goes off again.
    void SetUp() override {
        DarConfiguracion()->GAMEFS = false;
        DarServiciosPantalla()->Reiniciar();
    }
    // The screen size and the catalogue are global too. The test's own game mode is a local of the
    // test body and is already gone when this runs.
    void TearDown() override {
        DarConfiguracion()->GAME_RES = 0;
        DarCatalogoMisiones()->Vaciar();
    }

    // The mode started and its mission loaded.
    void Empezar(CModoAplicacionJuego& modo) {
        // A fatal assertion in here returns from this helper alone, not from the test that called
        // it.
        ASSERT_EQ(modo.Init(0), 0);
        ASSERT_EQ(modo.IniciarMision(), 0);
        ASSERT_TRUE(modo.DarMundo()->EstaCargado());
    }

    // Both outlive the modes that the tests create as locals, so a mode still finds its desktop
    // and data root while it is being destroyed.
    CEscritorioPrueba escritorio;
    CMisionMuestraPrueba mision;
};

// --- Init ---

struct TCasoDefinicion {
    // Given with a backslash, the way the game writes paths. The test turns it into a host path
    // before removing the file.
    const char* fichero;
    const char* mensaje;
};

class InitSinDefinicion : public ModoJuegoTest,
                          public testing::WithParamInterface<TCasoDefinicion> {};

// A data root whose definitions lack one file: Init stops with that file's message, and the
// mode ends with everything it loaded freed.
TEST_P(InitSinDefinicion, StopsWithItsMessageAndFreesWhatWasLoaded) {
    const fs::path raiz = fs::path(testing::TempDir()) /
                          ("modo_juego_" + std::to_string(getpid()));
    // Clears what an interrupted earlier run with the same process id may have left, since copying
    // over existing files would fail.
    fs::remove_all(raiz);
    fs::create_directories(raiz);
    // The definitions are copied because one of them gets deleted, and the shared sample data must
    // stay whole for the other tests.
    fs::copy(fs::path(VARNHOLT_DATA) / "Def", raiz / "Def", fs::copy_options::recursive);
    fs::copy(fs::path(VARNHOLT_DATA) / "GUI", raiz / "GUI", fs::copy_options::recursive);
    std::string fichero = GetParam().fichero;
    fichero.replace(fichero.find('\\'), 1, "/");
    // remove answers true if the file was there, so a misspelt name in the case list fails here
    // instead of testing a complete folder.
    ASSERT_TRUE(fs::remove(raiz / fichero));
    PonerRaizDatos(raiz.c_str());

    CModoAplicacionJuego modo;
    EXPECT_NE(modo.Init(0), 0);
    // Exactly one box: Init gives up at the first file that fails instead of trying the rest and
    // reporting again.
    ASSERT_EQ(escritorio.cajas.size(), 1u);
    EXPECT_EQ(escritorio.cajas[0].texto, GetParam().mensaje);
    EXPECT_EQ(escritorio.cajas[0].titulo, "Error");
    EXPECT_FALSE(modo.EstaActivo());
    // The definitions loaded before the failing file are gone as well, so a later mode can load
    // them from the start.
    EXPECT_FALSE(DefinicionesCargadas());
    EXPECT_EQ(modo.DarMundo(), nullptr);
    EXPECT_EQ(modo.DarGestorRed(), nullptr);
    // Nothing is left to end after a failed Init, and End says so with false.
    EXPECT_FALSE(modo.End());
    fs::remove_all(raiz);
}

// One case for each definition file removed. The texts are compared letter for letter, including
// the single colon in the message for the terrain types.
INSTANTIATE_TEST_SUITE_P(
    Ficheros, InitSinDefinicion,
    testing::Values(
        TCasoDefinicion{"Def\\DefArmas.dat", "CModoAplicacionJuego::Error cargando las armas"},
        TCasoDefinicion{"Def\\Formaciones.dat",
                        "CModoAplicacionJuego::Error cargando Formaciones.dat"},
        TCasoDefinicion{"Def\\DefVisuales.dat",
                        "CModoAplicacionJuego::Error cargando los datos visuales"},
        TCasoDefinicion{"Def\\DefUnidades.dat",
                        "CModoAplicacionJuego::Error cargando las unidades"},
        TCasoDefinicion{"Def\\DefRazas.dat", "CModoAplicacionJuego::Error cargando las razas"},
        TCasoDefinicion{"Def\\DefCritters.dat",
                        "CModoAplicacionJuego::Error cargando los critters"},
        TCasoDefinicion{"Def\\DefEstructuras.dat",
                        "CModoAplicacionJuego::Error cargando las estructuras"},
        TCasoDefinicion{"Def\\DefPueblos.dat", "CModoAplicacionJuego::Error cargando los pueblos"},
        TCasoDefinicion{"Def\\DefHabilidades.dat",
                        "CModoAplicacionJuego::Error cargando las habilidades"},
        TCasoDefinicion{"Def\\DefProyectiles.dat",
                        "CModoAplicacionJuego::Error cargando los proyectiles"},
        TCasoDefinicion{"Def\\ConfigTerrenos.dat",
                        "CModoAplicacionJuego: Error cargando los tipos de terreno"}));

// Network games come with their own manager: with the network module started and no session, the
// game is a single-player one.
TEST_F(ModoJuegoTest, InitBuildsTheSinglePlayerGameAndEndFreesItOnce) {
    ASSERT_EQ(IniciarDirectPlay(), 0);
    ASSERT_TRUE(RedIniciada());
    CModoAplicacionJuego modo;
    // The result is kept and checked after the network has been shut down, so a failed Init cannot
    // leave the network module running for the tests that follow.
    const int32_t resultado = modo.Init(0);
    TerminarDirectPlay();
    ASSERT_EQ(resultado, 0);
    EXPECT_TRUE(escritorio.cajas.empty());
    EXPECT_TRUE(DefinicionesCargadas());
    // The local manager is there and the network one is null, though the network module was
    // running during Init.
    ASSERT_NE(modo.DarGestorRedLocal(), nullptr);
    EXPECT_EQ(modo.DarGestorRedMulti(), nullptr);
    // The interface works on the mode's own manager and camera, not on copies of them.
    EXPECT_EQ(modo.DarInterfazJuego()->DarGestorRed(), modo.DarGestorRed());
    EXPECT_EQ(modo.DarInterfazJuego()->DarCamara(), modo.DarCamaraJuego());
    EXPECT_NE(modo.DarListaReproduccion(), nullptr);
    EXPECT_EQ(modo.DarSecuenciaCamara(), nullptr);
    ASSERT_NE(modo.DarListaObjetivos(), nullptr);
    EXPECT_EQ(modo.DarListaObjetivos()->DarNumObjetivos(), 0);
    // No turn has been played yet, which the mode tells apart from a real turn number by this
    // constant.
    EXPECT_EQ(modo.DarUltimoTurno(), CModoAplicacionJuego::kSinTurno);
    EXPECT_FALSE(modo.DarMundo()->EstaCargado());
    // The link goes both ways: the mode owns the world and the world points back to it.
    EXPECT_EQ(modo.DarMundo()->DarModoJuego(), &modo);
    EXPECT_TRUE(modo.End());
    EXPECT_FALSE(DefinicionesCargadas());
    EXPECT_EQ(modo.DarMundo(), nullptr);
    // The second End finds nothing to free and answers false, so ending twice does no harm.
    EXPECT_FALSE(modo.End());
}

// --- mission start ---

TEST_F(ModoJuegoTest, TheSampleMissionStartsWithItsLoadingDisplayAndTheCameraOnTheLocalSide) {
    CModoAplicacionJuego modo;
    ASSERT_EQ(modo.Init(0), 0);
    // Both flags are set beforehand so that the flag check after the start shows what the start
    // does with them: the drawing block has to go.
    modo.PonerFlagsModo(JUEGO_DETENIDO | JUEGO_SIN_DIBUJAR);
    // Takes a request that may be pending from before, so the one found after the start must come
    // from the start itself.
    static_cast<void>(TomarResincronizacion());
    ASSERT_EQ(modo.IniciarMision(), 0);
    // Taking the request also clears it. The start asks for it so that the main loop does not make
    // up for the loading time with a burst of steps.
    EXPECT_TRUE(TomarResincronizacion()) << "the loading time is not caught up";
    EXPECT_TRUE(escritorio.cajas.empty());
    EXPECT_TRUE(modo.DarMundo()->EstaCargado());
    // Only the sample's opening scene stops the logic, its scenery and script going on.
    EXPECT_EQ(modo.DarFlagsModo() & (JUEGO_DETENIDO | JUEGO_SIN_DIBUJAR | JUEGO_PASO_REDUCIDO),
              JUEGO_DETENIDO | JUEGO_PASO_REDUCIDO);
    EXPECT_TRUE(modo.DarGrabadorReproductor()->EstaGrabando());
    EXPECT_TRUE(modo.DarInterfazJuego()->EstaIniciada());
    // The mission display of the variant ran and ended.
    EXPECT_STREQ(DarEstadoPantallaCarga().fichero, "temp\\Romanos01_1MIS.ldr");
    // The file name and the progress stay readable after the display has ended, while the state
    // goes back to none. A progress above 0 shows that it really ran.
    EXPECT_EQ(DarEstadoPantallaCarga().estado, CARGA_NINGUNA);
    EXPECT_GT(DarEstadoPantallaCarga().progreso, 0);
    CCivilizacion* local = DarCivilizacionLocal(0);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(modo.DarInterfazJuego()->DarCivilizacion(), local);
    // The camera starts on the side's initial position, converted exactly from whole numbers, so
    // plain equality is enough.
    EXPECT_EQ(modo.DarCamaraJuego()->DarPuntoSuelo().x, float(local->DarPosicionInicialX()));
    EXPECT_EQ(modo.DarCamaraJuego()->DarPuntoSuelo().z, float(local->DarPosicionInicialZ()));
}

// "-depuracion:HEX" gives the debug word its bits at the mission start, the master bit with them:
// the developer views are reachable from the command line.
TEST_F(ModoJuegoTest, TheCommandLinesDebugBitsAreSetAtTheMissionStart) {
    CLineaComandos linea;
    // The digits after the colon are read as hexadecimal, so 10400008 becomes 0x10400008.
    ASSERT_EQ(linea.Iniciar("-juego -depuracion:10400008"), 0);
    // Puts the earlier command line back at the end of the scope, also when an assertion leaves
    // the test early. The member initialiser runs before the constructor's body, so it captures
    // the old line and not the new one.
    struct TLineaPuesta {
        CLineaComandos* anterior = DarLineaComandos();
        explicit TLineaPuesta(CLineaComandos* nueva) { PonerLineaComandos(nueva); }
        ~TLineaPuesta() { PonerLineaComandos(anterior); }
    } puesta(&linea);
    // Declared after the guard and so destroyed before it: the mode has the command line for its
    // whole life.
    CModoAplicacionJuego modo;
    Empezar(modo);
    // Masked, because the test speaks for the three requested bits and leaves the others open.
    EXPECT_EQ(modo.DarFlagsDebug() & 0x10400008u, 0x10400008u);
}

// The sample's opening flight looks at the map all along and hands the game camera back over the
// legion's camp: the first view the player gets looks at their own troops.
TEST_F(ModoJuegoTest, TheOpeningFlightLooksAtTheMapAndEndsOverTheLocalArmy) {
    CModoAplicacionJuego modo;
    Empezar(modo);
    const CCamara* camara = modo.DarCamaraJuego();
    const CMapaLogico& mapa = modo.DarMundo()->DarMapa();
    // The lower edges belong to the map and the upper ones do not, so a point at exactly the width
    // already counts as outside.
    const auto enMapa = [&](float x, float z) {
        return x >= 0.0f && z >= 0.0f && x < float(mapa.DarAncho()) && z < float(mapa.DarAlto());
    };
    // The flight lasts as long as one of three things holds: the logic is stopped, the camera is
    // out of game mode, or it is still moving. Waiting for a single one could end the loop too
    // early.
    const auto enVuelo = [&] {
        return (modo.DarFlagsModo() & JUEGO_DETENIDO) != 0 || !camara->EstaEnModoJuego() ||
               camara->movimiento != CAMARA_QUIETA;
    };
    int fuera = 0;
    // At most 2000 rounds, so a flight that does not end is reported by the assertion after the
    // loop.
    for (int paso = 0; paso < 2000 && enVuelo(); paso++) {
        // The camera gets its tick with times 66 ms apart, followed by one logic step. Both are
        // needed, since the script advances with the steps and the movement with the ticks.
        modo.ActualizarTick(uint32_t(paso) * 66);
        modo.Actualizar(0);
        // The point where the line of sight meets the terrain, worked out from the camera's
        // current target and angles.
        const TVector3 suelo = camara->PuntoMiradoEnTerreno(camara->puntoMira, camara->angulo.x,
                                                           camara->angulo.y, camara->angulo.z);
        // Counts the steps that look past the edge instead of failing on the first, so the report
        // gives the extent of the problem.
        fuera += enMapa(suelo.x, suelo.z) ? 0 : 1;
    }
    ASSERT_FALSE(enVuelo()) << "the opening flight never ended";
    EXPECT_EQ(fuera, 0) << "steps of the flight looking past the map's edge";
    const TVector2D mira = camara->DarPuntoSuelo();
    EXPECT_TRUE(enMapa(mira.x, mira.z)) << mira.x << ", " << mira.z;
    float cercana = 1e9f;
    // Looks for the troop of the local side nearest to the view. With no troops the distance stays
    // at 1e9 and the check after the loop fails.
    for (auto* nodo = DarCivilizacionLocal(0)->DarTropas().DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        const TVector2D p = nodo->elemento->DarPosicion2D();
        cercana = std::min(cercana, std::hypot(p.x - mira.x, p.z - mira.z));
    }
    EXPECT_LT(cercana, 6.0f) << "looking at " << mira.x << ", " << mira.z;
}

// A mission outside the catalogue plays with the team-victory and the minority rules; a
// catalogue mission leaves them to its script, which here sets neither.
TEST_F(ModoJuegoTest, AMissionOutsideTheCatalogueSwitchesOnTheTeamRules) {
    ASSERT_EQ(DarCatalogoMisiones()->Cargar("Def\\MisionesSingle.dat"), 0);
    ASSERT_GT(DarCatalogoMisiones()->DarNumMisiones(), 0);
    TMision* catalogo = DarCatalogoMisiones()->DarMision(0);
    // Makes sure that the catalogue's first mission is the sample one. Both rounds then play the
    // same file and differ only in whether the settings point to the catalogue.
    ASSERT_STREQ(catalogo->ficheroMision, kMisionMuestra);
    // The cast gives both list entries the same type, without which the loop's initialiser list
    // could not be deduced.
    for (TMision* mision : {static_cast<TMision*>(nullptr), catalogo}) {
        SCOPED_TRACE(mision != nullptr ? "catalogue" : "outside the catalogue");
        DarConfiguracion()->MisionCampanya = mision;
        CModoAplicacionJuego modo;
        Empezar(modo);
        // The rules live in the global diplomacy, not in the mode. The second round therefore also
        // shows that a start sets them anew, as the first round left them on.
        EXPECT_EQ(DarDiplomacia().victoriaPorEquipos, mision == nullptr);
        EXPECT_EQ(DarDiplomacia().reglaInferioridad, mision == nullptr);
    }
}

TEST_F(ModoJuegoTest, AMissingMissionTellsTheUserAndLeavesTheModeUsable) {
    // Overrides the mission that the fixture put in the settings. The fixture's destructor empties
    // the name again.
    std::snprintf(DarConfiguracion()->FASE, CConfiguracion::kLongTexto, "Misiones\\NoEsta.MSS");
    CModoAplicacionJuego modo;
    ASSERT_EQ(modo.Init(0), 0);
    EXPECT_NE(modo.IniciarMision(), 0);
    // The user gets one box, which names the file as the settings give it.
    ASSERT_EQ(escritorio.cajas.size(), 1u);
    EXPECT_EQ(escritorio.cajas[0].titulo, "ERROR!!!!!!!!");
    EXPECT_EQ(escritorio.cajas[0].texto, "No he podido cargar la misión Misiones\\NoEsta.MSS!!!!");
    EXPECT_FALSE(modo.DarMundo()->EstaCargado());
    EXPECT_EQ(DarEstadoPantallaCarga().progreso, 0) << "the display is not ended";
    // The mode goes on stepping without a world. Its tick stays at 0, since there is nothing to
    // advance.
    EXPECT_TRUE(modo.Actualizar(0));
    EXPECT_EQ(modo.DarTickMundo(), 0);
    EXPECT_TRUE(modo.EstaActivo());
}

// --- loading picture ---

TEST(ElegirPantallaCarga, PicksAPictureOfTheWidthClassOrTheClassDefault) {
    // A folder of its own under the temporary directory, so the sample's pictures cannot mix with
    // those made here.
    const fs::path raiz = fs::path(testing::TempDir()) /
                          ("pantallas_carga_" + std::to_string(getpid()));
    fs::remove_all(raiz);
    fs::create_directories(raiz / "PantallasCarga");
    // The names put the width class after the prefix. One of them is in lower case, which must not
    // matter, and Otra.tga fits no class and must not come up.
    for (const char* nombre : {"CARGA_6_a.tga", "CARGA_8_a.tga", "carga_1_a.tga", "CARGA_1_b.tga",
                               "Otra.tga"}) {
        std::ofstream(raiz / "PantallasCarga" / nombre) << "x";
    }
    const char* raizAnterior = DarRaizDatos();
    // Copied into a string so the earlier root can be put back at the end, after the root has been
    // changed in between.
    const std::string anterior = raizAnterior != nullptr ? raizAnterior : "";
    PonerRaizDatos(raiz.c_str());
    // 640 takes class 6, 800 takes class 8, and 801 already falls in class 1 together with 1024.
    // The 801 case marks the border between the last two.
    const struct {
        int32_t ancho;
        std::vector<std::string> posibles;
    } casos[] = {
        {640, {"PantallasCarga\\CARGA_6_a.tga"}},
        {800, {"PantallasCarga\\CARGA_8_a.tga"}},
        {801, {"PantallasCarga\\carga_1_a.tga", "PantallasCarga\\CARGA_1_b.tga"}},
        {1024, {"PantallasCarga\\carga_1_a.tga", "PantallasCarga\\CARGA_1_b.tga"}},
    };
    char elegida[256];
    // A fixed seed makes the draws repeat from run to run, so the test cannot fail by chance.
    PonerSemillaAleatorioPresentacion(7);
    for (const auto& caso : casos) {
        ElegirPantallaCarga(elegida, sizeof elegida, caso.ancho);
        // Class 1 has two pictures, and either is a right answer here. That both turn up is
        // checked by the longer run below.
        EXPECT_NE(std::find(caso.posibles.begin(), caso.posibles.end(), elegida),
                  caso.posibles.end())
            << caso.ancho << ": " << elegida;
    }
    // Both pictures of the class come up over a run of draws, and a seed repeats its draw.
    std::set<std::string> vistas;
    for (int i = 0; i < 64; i++) {
        ElegirPantallaCarga(elegida, sizeof elegida, 1024);
        // The set keeps different names apart, so its size is the number of pictures seen over the
        // 64 draws.
        vistas.insert(elegida);
    }
    EXPECT_EQ(vistas.size(), 2u);
    char primera[256];
    PonerSemillaAleatorioPresentacion(11);
    ElegirPantallaCarga(primera, sizeof primera, 1024);
    // The same seed again before the second draw. Without it the generator would have moved on and
    // the two names could differ.
    PonerSemillaAleatorioPresentacion(11);
    ElegirPantallaCarga(elegida, sizeof elegida, 1024);
    EXPECT_STREQ(primera, elegida);

    // Empties the folder but keeps it, so the choice finds no picture of the class and has to fall
    // back on the default name.
    fs::remove_all(raiz / "PantallasCarga");
    fs::create_directories(raiz / "PantallasCarga");
    // None of these default files exists in the folder: the function returns the name without
    // looking for the file.
    for (const auto& [ancho, esperada] : std::vector<std::pair<int32_t, std::string>>{
             {640, "PantallasCarga\\Load6.bmp"},
             {800, "PantallasCarga\\Load8.bmp"},
             {1024, "PantallasCarga\\Load1.bmp"}}) {
        ElegirPantallaCarga(elegida, sizeof elegida, ancho);
        EXPECT_EQ(std::string(elegida), esperada);
    }
    PonerRaizDatos(anterior.c_str());
    fs::remove_all(raiz);
}

// Headless there is nothing to show the loading picture on: none is even chosen.
TEST_F(ModoJuegoTest, HeadlessTheLoadingPictureIsNeitherChosenNorDrawn) {
    CModoAplicacionJuego modo;
    ASSERT_EQ(modo.Init(0), 0);
    // Uses the generator itself as the witness: the first number after seed 3 is noted and the
    // seed set again before the drawing call.
    PonerSemillaAleatorioPresentacion(3);
    const int32_t primera = AleatorioPresentacion();
    PonerSemillaAleatorioPresentacion(3);
    modo.DibujarPantallaCarga();
    // The same first number comes out, so the call in between drew nothing from the generator.
    // Choosing a picture would have moved it on.
    EXPECT_EQ(AleatorioPresentacion(), primera);
}

// --- the logic step ---

// A game mode that notes the parts of its steps in order.
class CModoAnotado final : public CModoAplicacionJuego {
public:
    // Filled by the overrides below in the order in which the step calls them. The tests empty it
    // before a step whose parts they want to see alone.
    std::vector<std::string> diario;

protected:
    // Notes the part and then runs the real one, so the world tick goes on counting as in a normal
    // game.
    void PasoMundo() override {
        diario.push_back("mundo");
        CModoAplicacionJuego::PasoMundo();
    }
    // Noted but not run, like the play list below. The tests that use this class see when these
    // parts are due, not what they do.
    void PasoSecuenciaCamara() override { diario.push_back("secuencia"); }
    void PasoReproductor() override {
        diario.push_back("reproductor");
        CModoAplicacionJuego::PasoReproductor();
    }
    void PasoGestorRed() override {
        diario.push_back("gestor");
        CModoAplicacionJuego::PasoGestorRed();
    }
    void PasoListaReproduccion() override { diario.push_back("lista"); }
    // The part that takes the place of the full world update while the script has stopped the
    // logic.
    void PasoMundoReducido() override {
        diario.push_back("reducido");
        CModoAplicacionJuego::PasoMundoReducido();
    }
};

// The order of a full step: the world moves first and the queued orders run after it, so an order
// queued before a step has its effect on the world in the step after.
const std::vector<std::string> kPasoEntero = {"mundo", "secuencia", "reproductor", "gestor",
                                              "lista"};

// The expected diary of several full steps run within a single call of Actualizar.
std::vector<std::string> Repetido(const std::vector<std::string>& paso, int veces) {
    std::vector<std::string> todo;
    for (int i = 0; i < veces; i++) {
        todo.insert(todo.end(), paso.begin(), paso.end());
    }
    return todo;
}

TEST_F(ModoJuegoTest, EachKindOfStepRunsItsPartsInOrder) {
    CModoAnotado modo;
    Empezar(modo);
    // Debug switches and mode flags go in, the diary and the number of world ticks come out. The
    // three-step switch gives three full steps and 3 ticks with the debug bit on, but a single
    // normal step without it. The reduced step advances the tick by 1 as well, though no full
    // world update runs.
    const struct {
        const char* caso;
        uint32_t flagsDebug;
        uint32_t flagsModo;
        std::vector<std::string> diario;
        int32_t ticks;
    } casos[] = {
        {"running", 0, 0, kPasoEntero, 1},
        {"stopped", 0, JUEGO_DETENIDO, {"gestor"}, 0},
        {"stopped with the reduced step", 0, JUEGO_DETENIDO | JUEGO_PASO_REDUCIDO,
         {"reducido", "reproductor", "gestor"}, 1},
        {"three debug steps", DEPURACION_ACTIVA | DEPURACION_TRES_PASOS, 0,
         Repetido(kPasoEntero, 3), 3},
        {"three steps without the debug switch", DEPURACION_TRES_PASOS, 0, kPasoEntero, 1},
        {"single step without a request", DEPURACION_ACTIVA | DEPURACION_PASO_A_PASO, 0,
         {"gestor"}, 0},
        {"single step with a request",
         DEPURACION_ACTIVA | DEPURACION_PASO_A_PASO | DEPURACION_PASO_PEDIDO, 0, kPasoEntero, 1},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Both words are set whole in every round, so nothing of the case before is left over on
        // the mode they share.
        modo.PonerFlagsDebug(caso.flagsDebug);
        modo.PonerFlagsModo(caso.flagsModo);
        modo.diario.clear();
        // The tick runs on from case to case, so the difference is compared and not the value
        // itself.
        const int32_t ticks = modo.DarTickMundo();
        EXPECT_TRUE(modo.Actualizar(0));
        EXPECT_EQ(modo.diario, caso.diario);
        EXPECT_EQ(modo.DarTickMundo(), ticks + caso.ticks);
        // The request for a single step is used up by that step. Otherwise the game would keep
        // running when it should wait for the next request.
        EXPECT_EQ(modo.DarFlagsDebug() & DEPURACION_PASO_PEDIDO, 0u);
    }
}

// A troop that moves only by the world update: a reduced step leaves it where it was.
TEST_F(ModoJuegoTest, ThePausedStepRunsTheQueuedOrdersAndAnUnpauseRunsAtTheNextStep) {
    CModoAnotado modo;
    Empezar(modo);
    // The sample's opening scene stops the logic; the game here is to move.
    modo.PararLogica(false);
    // The pause stops the world but not the network manager, which is what lets the order below be
    // carried out at all.
    modo.PonerPausa(true);
    EXPECT_TRUE(modo.EstaEnPausa());
    CGestorRedJuego* gestor = modo.DarGestorRed();
    auto* buffer = new CBufferMensaje;
    // The value that goes into the order: false asks for the pause to be lifted.
    bool pausa = false;
    // The header has to be written before the order, since both go into the same buffer one after
    // the other.
    ASSERT_EQ(gestor->DarCodificador().EscribirCabecera(buffer), 0);
    ASSERT_EQ(gestor->DarCodificador().CodificarPausa(&pausa, buffer, true), 0);
    gestor->EncolarOrden(buffer);
    modo.Actualizar(0);
    // The step began paused, so the manager alone ran and carried out the order. The diary needs
    // no clearing first, because starting the mission notes nothing in it.
    EXPECT_EQ(modo.diario, std::vector<std::string>{"gestor"});
    // The pause ended inside that step, too late for its world update. The next call is the first
    // full step.
    EXPECT_FALSE(modo.EstaEnPausa());
    modo.diario.clear();
    modo.Actualizar(0);
    EXPECT_EQ(modo.diario, kPasoEntero);
}

// The pause is the player's and the stopped logic the script's: lifting one leaves the other.
TEST_F(ModoJuegoTest, UnpausingDuringAStoppedLogicKeepsTheLogicStopped) {
    CModoAnotado modo;
    Empezar(modo);
    modo.PararLogica(true);
    // Both reasons to stand still are now in force, and the pause is the stronger one: not even
    // the reduced step runs.
    modo.PonerPausa(true);
    modo.diario.clear();
    modo.Actualizar(0);
    EXPECT_EQ(modo.diario, std::vector<std::string>{"gestor"}) << "a pause stops the scenery too";
    modo.PonerPausa(false);
    EXPECT_FALSE(modo.EstaEnPausa());
    modo.diario.clear();
    // With the pause lifted the script's stop still holds, so the step is the reduced one and not
    // a full one.
    modo.Actualizar(0);
    EXPECT_EQ(modo.diario, (std::vector<std::string>{"reducido", "reproductor", "gestor"}));
    modo.PararLogica(false);
    EXPECT_FALSE(modo.EstaEnPausa()) << "the script's stop is no pause";
    modo.diario.clear();
    modo.Actualizar(0);
    EXPECT_EQ(modo.diario, kPasoEntero);
}

// --- requests ---

TEST_F(ModoJuegoTest, RequestsAreCarriedOutAtTheNextStep) {
    // Longer than the room for a request's name. It is used at the end of the test.
    const std::string largo(300, 'n');
    // Requests made one after another before a single step, and what is left afterwards. A saved
    // game that is missing stays pending, while an unreadable camera path or play list is dropped.
    const struct {
        const char* caso;
        std::vector<std::pair<int32_t, std::string>> peticiones;
        // The number that goes with the request. For a screen size it is the index, and the other
        // kinds leave it at 0.
        int32_t valor;
        int32_t tipoTras;   // the request pending after the step
        bool reiniciado;    // Init ran again (the step count starts over)
    } casos[] = {
        {"a second request replaces the first",
         {{PETICION_LISTA_SECUENCIAS, "L.txt"}, {PETICION_CARGAR_PARTIDA, "Savegame\\No.gam"}},
         0, PETICION_CARGAR_PARTIDA, false},
        {"a saved game that is not there waits", {{PETICION_CARGAR_PARTIDA, "Savegame\\No.gam"}},
         0, PETICION_CARGAR_PARTIDA, false},
        {"an unreadable camera path is dropped", {{PETICION_CAMARA_SECUENCIA, "Sec.sec"}}, 0,
         PETICION_NINGUNA, true},
        {"an unreadable play list blocks the interface", {{PETICION_LISTA_SECUENCIAS, "L.txt"}}, 0,
         PETICION_NINGUNA, false},
        {"index 7 is 640 by 480", {{PETICION_RESOLUCION, ""}}, 7, PETICION_NINGUNA, false},
        {"index 2 is a larger screen", {{PETICION_RESOLUCION, ""}}, 2, PETICION_NINGUNA, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        DarConfiguracion()->GAMEFS = true;
        CModoAplicacionJuego modo;
        ASSERT_EQ(modo.Init(0), 0);
        // One step before the requests, so the count stands at 1. It reads 2 after the next step,
        // or 0 if carrying out the request ran Init again.
        modo.Actualizar(0);
        for (const auto& [tipo, nombre] : caso.peticiones) {
            modo.PonerPeticion(tipo, nombre.c_str(), caso.valor);
        }
        modo.Actualizar(0);
        EXPECT_EQ(modo.DarTipoPeticion(), caso.tipoTras);
        // The camera path is the case that starts over. The count tells this apart from a request
        // that was simply dropped.
        EXPECT_EQ(modo.DarPasos(), caso.reiniciado ? 0 : 2);
        EXPECT_EQ(modo.DarSecuenciaCamara(), nullptr);
        const CInterfazJuego* interfaz = modo.DarInterfazJuego();
        // A later request replaces an earlier one, so the last in the list is the one that the
        // step acts on.
        const int32_t carriedOut = caso.peticiones.back().first;
        // In the first case a play list was asked for and then replaced. The interface must stay
        // free there, since that request was not carried out.
        EXPECT_EQ(interfaz->EstaBloqueada(), carriedOut == PETICION_LISTA_SECUENCIAS);
        EXPECT_FALSE(modo.DarListaReproduccion()->EstaCargada());
        if (carriedOut == PETICION_RESOLUCION) {
            EXPECT_EQ(DarConfiguracion()->GAME_RES, caso.valor);
            // Index 7 brings the layout made for 640 and the larger size the normal one, so the
            // layout follows the size and is not kept from before.
            EXPECT_EQ(interfaz->DarDisenyo(), caso.valor == 7 ? CInterfazJuego::kDisenyo640
                                                              : CInterfazJuego::kDisenyo);
        }
        EXPECT_TRUE(escritorio.cajas.empty());
    }
    CModoAplicacionJuego modo;
    // The 300 letters are cut to 255, and the answer is 256. The request is still taken, under its
    // shortened name.
    EXPECT_EQ(modo.PonerPeticion(PETICION_CARGAR_PARTIDA, largo.c_str(), 0), 256);
    EXPECT_EQ(std::string(modo.DarNombrePeticion()), largo.substr(0, 255));
}

// The return to the game and a request made together both happen, the return first, whichever
// came first: neither replaces the other.
TEST_F(ModoJuegoTest, AReturnToTheGameAndARequestAreBothCarriedOut) {
    DarConfiguracion()->GAMEFS = true;
    // Both orders of asking are tried, because a return stored as one more request would be lost
    // in one of them.
    for (const bool vueltaPrimero : {true, false}) {
        SCOPED_TRACE(vueltaPrimero);
        CModoAplicacionJuego modo;
        Empezar(modo);
        ASSERT_EQ(modo.AbrirMenuJuego("MenuInGame"), 0);
        ASSERT_NE(modo.DarMenuJuego(), nullptr);
        if (vueltaPrimero) modo.PedirVolverAlJuego();
        modo.PonerPeticion(PETICION_RESOLUCION, "", 2);
        if (!vueltaPrimero) modo.PedirVolverAlJuego();
        // A single step has to do both. The expectations below allow no second one.
        modo.Actualizar(0);
        EXPECT_EQ(modo.DarMenuJuego(), nullptr);
        EXPECT_FALSE(modo.DarVueltaPedida());
        EXPECT_EQ(DarConfiguracion()->GAME_RES, 2);
        EXPECT_EQ(modo.DarTipoPeticion(), PETICION_NINGUNA);
        // Put back inside the loop, so the second round cannot pass on the size that the first one
        // left in the settings.
        DarConfiguracion()->GAME_RES = 0;
    }
}

// A screen size chosen in the open menu loads its layout under the menu, which stays over the
// game: the panels stay hidden and the input the menu's until the return to the game.
TEST_F(ModoJuegoTest, ASizeChosenInTheMenuKeepsTheNewLayoutUnderIt) {
    DarConfiguracion()->GAMEFS = true;
    CModoAplicacionJuego modo;
    Empezar(modo);
    CInterfazJuego* interfaz = modo.DarInterfazJuego();
    ASSERT_EQ(modo.AbrirMenuJuego("MenuInGame"), 0);
    // Index 7 forces the 640 layout, so the interface has to load other screens while the menu
    // lies over them.
    modo.PonerPeticion(PETICION_RESOLUCION, "", 7);
    modo.Actualizar(0);
    // Fatal, since without a new layout the rest of the test would say nothing about the screens
    // loaded under the menu.
    ASSERT_EQ(interfaz->DarDisenyo(), CInterfazJuego::kDisenyo640);
    ASSERT_NE(modo.DarMenuJuego(), nullptr);
    // The screens just loaded would be visible by themselves, so the hiding has to be applied to
    // them again.
    EXPECT_TRUE(interfaz->PantallaRaizOculta());
    EXPECT_TRUE(interfaz->IsOculta());
    EXPECT_EQ(interfaz->DarDestinoEntrada(), modo.DarMenuJuego()->DarPantallas());
    modo.PedirVolverAlJuego();
    modo.Actualizar(0);
    // The return shows the new screens: the state remembered when the menu opened still holds
    // after the change of layout.
    EXPECT_FALSE(interfaz->PantallaRaizOculta());
    EXPECT_FALSE(interfaz->IsOculta());
    DarConfiguracion()->GAME_RES = 0;
}

// --- saved state ---

class ModoJuegoGuardado : public ModoJuegoTest {
protected:
    // The error code overload keeps remove from throwing when a test did not get as far as writing
    // its files. The base class's clean-up comes last.
    void TearDown() override {
        std::error_code error;
        fs::remove(Ruta(0), error);
        fs::remove(Ruta(1), error);
        ModoJuegoTest::TearDown();
    }

    // The number tells a test's two files apart and the process id keeps parallel runs from
    // sharing them.
    static std::string Ruta(int n) {
        return (fs::path(testing::TempDir()) /
                ("modo_juego_" + std::to_string(getpid()) + "_" + std::to_string(n) + ".sav"))
            .string();
    }

    static int32_t Guardar(CModoAplicacionJuego& modo, const std::string& ruta) {
        return Pasar(modo, ruta, FICHERO_ESCRITURA_BINARIA, true);
    }
    static int32_t Cargar(CModoAplicacionJuego& modo, const std::string& ruta) {
        return Pasar(modo, ruta, FICHERO_LECTURA_BINARIA, false);
    }
    // Saving and loading go through the same Serializar, and the archive's direction decides
    // whether it writes or reads. Guardar and Cargar differ only in the file mode and that flag.
    static int32_t Pasar(CModoAplicacionJuego& modo, const std::string& ruta, int modoFichero,
                         bool escribir) {
        CArchivoFichero archivo;
        static_cast<void>(archivo.Abrir());
        archivo.PonerEscribiendo(escribir);
        archivo.PonerFichero(AbrirFichero(ruta.c_str(), modoFichero));
        // A new context for each pass, so a load cannot lean on something that the save left in
        // it.
        CContextoSerializacion contexto;
        const int32_t resultado = modo.Serializar(&archivo, &contexto);
        // Closed before the result is returned, so the bytes are in the file when a test loads or
        // compares it.
        archivo.Cerrar();
        return resultado;
    }
    // Read in binary, so that the comparison covers the file exactly as it was written.
    static std::string Bytes(const std::string& ruta) {
        std::ifstream entrada(ruta, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(entrada), {});
    }
};

TEST_F(ModoJuegoGuardado, SaveLoadSaveGivesTheSameBytes) {
    ASSERT_EQ(DarCatalogoMisiones()->Cargar("Def\\MisionesSingle.dat"), 0);
    ASSERT_GT(DarCatalogoMisiones()->DarNumMisiones(), 0);
    TMision* mision = DarCatalogoMisiones()->DarMision(0);
    DarConfiguracion()->MisionCampanya = mision;
    CModoAplicacionJuego origen;
    // Init without a mission start: the state saved here is that of a mode with no world loaded.
    ASSERT_EQ(origen.Init(0), 0);
    // A bit pattern over the whole word, so that a field saved too narrow would not come back the
    // same.
    origen.PonerFlagsDebug(0x12345678);
    origen.PonerFlagsModo(JUEGO_MISION_TERMINADA | JUEGO_SONIDO_PAUSADO);
    // Sets the result and starts the countdown, which the seven steps below then take partly down.
    // The load has to bring back a count in the middle of its run.
    origen.FinalizarMision(true);
    CListaObjetivos* objetivos = origen.DarListaObjetivos();
    ASSERT_NE(objetivos, nullptr);
    // Forty objectives with different keys, of which one gets another state. This checks the
    // list's length, its order and the states together.
    for (int32_t id = 1; id <= 40; id++) {
        ASSERT_TRUE(objetivos->Agregar(id, ("LTEXT_OBJETIVO_" + std::to_string(id)).c_str()));
    }
    ASSERT_TRUE(objetivos->PonerEstado(7, OBJETIVO_CUMPLIDO));
    for (int i = 0; i < 7; i++) {
        origen.Actualizar(0);
    }
    ASSERT_EQ(Guardar(origen, Ruta(0)), 0);

    // The settings are emptied between saving and loading, so the mission and its file can come
    // from the save alone.
    DarConfiguracion()->MisionCampanya = nullptr;
    DarConfiguracion()->FASE[0] = '\0';
    CModoAplicacionJuego destino;
    ASSERT_EQ(destino.Init(0), 0);
    ASSERT_EQ(Cargar(destino, Ruta(0)), 0);
    EXPECT_EQ(destino.DarFlagsDebug(), 0x12345678u);
    EXPECT_EQ(destino.DarFlagsModo(), origen.DarFlagsModo());
    EXPECT_EQ(destino.DarPasos(), 7);
    EXPECT_TRUE(destino.DarVictoria());
    EXPECT_TRUE(destino.MisionTerminada());
    EXPECT_EQ(destino.DarCuentaFinal(), origen.DarCuentaFinal());
    EXPECT_STREQ(DarConfiguracion()->FASE, kMisionMuestra);
    // The same pointer and not just an equal mission: the load looks the mission up in the
    // catalogue instead of making one of its own.
    EXPECT_EQ(DarConfiguracion()->MisionCampanya, mision);
    EXPECT_STREQ(destino.DarFicheroMision(), mision->ficheroMision);
    ASSERT_EQ(destino.DarListaObjetivos()->DarNumObjetivos(), 40);
    EXPECT_EQ(destino.DarListaObjetivos()->ContarCumplidos(), 1);
    // Index 39 is the last of the forty, the one added with id 40, so the order has been kept to
    // the end.
    EXPECT_STREQ(destino.DarListaObjetivos()->DarObjetivo(39).clave, "LTEXT_OBJETIVO_40");
    ASSERT_EQ(Guardar(destino, Ruta(1)), 0);
    // Compares the two files whole. A value that is written but not restored would show here even
    // without an expectation of its own.
    EXPECT_EQ(Bytes(Ruta(0)), Bytes(Ruta(1)));
}

// A save is outside input: a mission name that leaves the data root or a catalogue mission the
// catalogue does not hold fails the load.
TEST_F(ModoJuegoGuardado, BadNamesFailTheLoad) {
    // A local array rather than a literal, since the mission's name takes a pointer to writable
    // text.
    char16_t nombreDesconocido[] = u"Una misión que no está";
    TMision desconocida;
    desconocida.nombre = nombreDesconocido;
    // The first two cases have a bad file name and no campaign mission. The third has a good file
    // name but a mission that the empty catalogue cannot find, so each check is reached
    // separately.
    const struct {
        const char* caso;
        const char* fase;
        TMision* mision;
    } casos[] = {
        {"a mission file that climbs out", "..\\x.MSS", nullptr},
        {"an absolute mission file", "/etc/x.MSS", nullptr},
        {"an unknown catalogue mission", kMisionMuestra, &desconocida},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        std::snprintf(DarConfiguracion()->FASE, CConfiguracion::kLongTexto, "%s", caso.fase);
        DarConfiguracion()->MisionCampanya = caso.mision;
        CModoAplicacionJuego modo;
        ASSERT_EQ(modo.Init(0), 0);
        // The save accepts these names and succeeds. The check belongs to the load, where the
        // names come from a file.
        ASSERT_EQ(Guardar(modo, Ruta(0)), 0);
        // Cleared before the load, so the null found afterwards shows that a failed load puts no
        // mission in the settings.
        DarConfiguracion()->MisionCampanya = nullptr;
        EXPECT_EQ(Cargar(modo, Ruta(0)), 1);
        EXPECT_EQ(DarConfiguracion()->MisionCampanya, nullptr);
    }
    // Takes the name away again before the mission is destroyed, as the text is a local array that
    // the mission does not own.
    desconocida.nombre = nullptr;
    CModoAplicacionJuego modo;
    // With neither archive nor context the answer is the same failure value, 1, even on a mode
    // that was not initialised.
    EXPECT_EQ(modo.Serializar(nullptr, nullptr), 1);
}

// --- a whole game ---

TEST_F(ModoJuegoTest, TheSampleMissionPlaysThreeHundredStepsAndAMoveRunsAtTheNextStep) {
    CModoAplicacionJuego modo;
    Empezar(modo);
    CCivilizacion* local = DarCivilizacionLocal(0);
    ASSERT_NE(local, nullptr);
    ASSERT_NE(local->DarTropas().DarCabeza(), nullptr);
    // The side's first troop. It has to exist, which is why the list's head is checked before it
    // is followed.
    CTropa* tropa = local->DarTropas().DarCabeza()->elemento;
    // The start may leave the tick at a value of its own, so the count at the end is taken from
    // here.
    const int32_t tickInicial = modo.DarTickMundo();
    for (int paso = 0; paso < 150; paso++) {
        modo.Actualizar(0);
    }
    // The troop may already hold orders after 150 steps, so the test looks for one more and not
    // for a fixed number.
    const int32_t ordenes = tropa->DarControl().DarNumOrdenes();
    CGestorRedJuego* gestor = modo.DarGestorRed();
    TListaSeleccion seleccion;
    seleccion.Init();
    // The entry is allocated for the list and released by LiberarSeleccion below, once the order
    // has been encoded.
    ASSERT_TRUE(seleccion.Anyadir(new TEntradaSeleccion{tropa->DarHandle(), ENTRADA_TROPA}));
    auto* buffer = new CBufferMensaje;
    // A point 20 units further along x and level in z, so the order can be recognised later by its
    // x value.
    TVector2D destino{tropa->DarPosicion2D().x + 20.0f, tropa->DarPosicion2D().z};
    int32_t flags = 0;
    int32_t muralla = -1;
    float orientacion = -1.0f;
    float valor = 0.0f;
    ASSERT_EQ(gestor->DarCodificador().EscribirCabecera(buffer), 0);
    ASSERT_EQ(gestor->DarCodificador().CodificarMoverTropas(&destino, &flags, &muralla,
                                                             &orientacion, &valor, &seleccion,
                                                             buffer, true),
              0);
    // The selection can go before the order runs, because the encoded order in the buffer no
    // longer depends on the list.
    CCodificadorOrdenes::LiberarSeleccion(&seleccion);
    gestor->EncolarOrden(buffer);
    EXPECT_EQ(tropa->DarControl().DarNumOrdenes(), ordenes) << "queued, not run yet";
    // Step 151, the first one after the order was queued. It must reach the troop in exactly this
    // step.
    modo.Actualizar(0);
    EXPECT_EQ(tropa->DarControl().DarNumOrdenes(), ordenes + 1);
    EXPECT_EQ(tropa->DarControl().DarUltimaOrden().x, destino.x);
    // Counts on from 151 up to 299, which is 149 steps. With the 150 before and the one that ran
    // the order this makes 300.
    for (int paso = 151; paso < 300; paso++) {
        modo.Actualizar(0);
    }
    // One world tick for each step, including those of the opening scene: the reduced step
    // advances the tick too.
    EXPECT_EQ(modo.DarTickMundo(), tickInicial + 300);
    EXPECT_EQ(modo.DarPasos(), 300);
    // At least one, because the game records orders as it runs and the move was among them.
    EXPECT_GE(modo.DarGrabadorReproductor()->DarNumOrdenesGrabadas(), 1);
    EXPECT_TRUE(escritorio.cajas.empty());
}

// --- pacing on the main loop ---

// A minute in which the world did not step (the script's stop, the player's pause, a frame that
// stalled, a load) is not caught up afterwards: no frame steps the world more than the step limit
// allows, and the game clock, which shows world ticks, never runs ahead of the real time.
TEST_F(ModoJuegoTest, AMinuteWithoutWorldStepsIsNotCaughtUpAfterwards) {
    constexpr uint32_t kMinuto = 60000;
    constexpr uint32_t kFrame = 20;
    constexpr int kFramesDespues = 30;
    const int32_t limiteSuperior = 10;
    // Four ways for a minute to pass without normal steps. The two stops use frames of 200 ms, and
    // the stall and the load squeeze the whole minute into one frame.
    struct TCaso {
        const char* nombre;
        bool parar;        // the script stops the logic (its scenery and script go on)
        bool pausa;        // the player pauses
        bool cargar;       // a load asks the loop to drop the time it took
        uint32_t frame;    // length of the frames of the minute
    } const casos[] = {
        {"the script's stop", true, false, false, 200},
        {"the player's pause", false, true, false, 200},
        {"a stalled frame", false, false, false, kMinuto},
        {"a load", false, false, true, kMinuto},
    };
    // The shell and the clean loop state are set up before the game and outlive it, as they are
    // declared first.
    CShellAplicacionPuesta shell;
    CBucleLimpio bucleLimpio;
    CModoAplicacionJuego modo;
    Empezar(modo);
    // A game that is no replay lets the loop go from one step a frame up to ten.
    EXPECT_EQ(DarLimiteInferiorPasos(), 1);
    EXPECT_EQ(DarLimiteSuperiorPasos(), limiteSuperior);
    // Ends the stop of the opening scene, so that the four cases start from a running game.
    modo.PararLogica(false);
    CRelojPrueba reloj;
    // A clock driven by hand. No real time passes, and a frame is as long as the test adds to it.
    reloj.ticks = 5000;
    DarTemporizador()->PonerReloj(&reloj);
    DarTemporizador()->Init(true, CTemporizador::kPasoFijoDefecto);
    PonerDescartarRetraso(true);
    // The loop gets a wrapper around the test's mode. The mode itself stays a local, so the test
    // can go on asking it for its ticks.
    PonerModoAplicacion(new CModoEnBucle(modo));
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        CBucleAplicacion bucle;
        bucle.Preparar();
        // Calm frames raise the step limit to its top.
        for (int frame = 0; frame < 150; frame++) {
            // 150 frames of 20 ms make three calm seconds, after which the limit has to stand at
            // ten. That is the state in which the loop could catch up most.
            reloj.ticks += kFrame;
            bucle.Iterar();
        }
        ASSERT_EQ(bucle.DarLimitePasos(), limiteSuperior);
        modo.PararLogica(caso.parar);
        modo.PonerPausa(caso.pausa);
        // Taken after the calm frames, so the steps of the minute are counted without them.
        const int32_t antes = modo.DarTickMundo();
        // With 200 ms frames this goes round 300 times, with a frame of 60000 ms just once.
        for (uint32_t pasado = 0; pasado < kMinuto; pasado += caso.frame) {
            // Asked for before the clock moves, the way a load does it, so the loop finds the
            // request when it sees the long frame.
            if (caso.cargar) PedirResincronizacion();
            reloj.ticks += caso.frame;
            bucle.Iterar();
        }
        const int32_t durante = modo.DarTickMundo() - antes;
        // The world may not have made more ticks than fit in a minute, or the game clock would run
        // ahead of real time.
        EXPECT_LE(durante, int32_t(kMinuto / CTemporizador::kDuracionPaso));
        // Both stops are lifted whatever the case was. The frames that follow would show a burst
        // of steps if the lost minute had been saved up.
        modo.PararLogica(false);
        modo.PonerPausa(false);
        int32_t despues = 0;
        for (int frame = 0; frame < kFramesDespues; frame++) {
            const int32_t ticks = modo.DarTickMundo();
            // Read before the frame, because the loop may change its limit while it runs and the
            // old one is what bounds this frame.
            const int32_t limite = bucle.DarLimitePasos();
            reloj.ticks += kFrame;
            bucle.Iterar();
            EXPECT_LE(modo.DarTickMundo() - ticks, limite) << "frame " << frame;
            despues += modo.DarTickMundo() - ticks;
        }
        // Only what the frames after it took, give or take the step under way.
        EXPECT_LE(despues, int32_t(kFramesDespues * kFrame / CTemporizador::kDuracionPaso) + 1);
    }
    // The global timer points at a clock on this test's stack, so it has to let go of it before
    // the test returns. The mode's wrapper goes first, while the mode still exists.
    PonerModoAplicacion(nullptr);
    DarTemporizador()->PonerReloj(nullptr);
    DarTemporizador()->End();
}

// The view scrolls by the scroll speed once a 66 ms tick, however many frames are drawn in it:
// an arrow held for some ticks moves the look-at point one step a tick whether the frames come
// every 11 ms or once a tick.
TEST_F(ModoJuegoTest, AHeldArrowScrollsOnceATickWhateverTheFrameRate) {
    // Five ticks of 66 ms, 330 ms in all, for each of the frame lengths.
    constexpr int32_t kTicks = 5;
    CShellAplicacionPuesta shell;
    CBucleLimpio bucleLimpio;
    CModoAplicacionJuego modo;
    Empezar(modo);
    CCamara* camara = modo.DarCamaraJuego();
    CInterfazJuego* interfaz = modo.DarInterfazJuego();
    ASSERT_NE(camara, nullptr);
    ASSERT_NE(interfaz, nullptr);
    ASSERT_NE(interfaz->DarGestorEventos(), nullptr);
    // Read from the interface rather than fixed, so the test holds for whatever speed the settings
    // give. It must be above 0, or standing still would pass.
    const float velocidad = interfaz->DarVelocidadScroll();
    ASSERT_GT(velocidad, 0.0f);
    CRelojPrueba reloj;
    reloj.ticks = 5000;
    DarTemporizador()->PonerReloj(&reloj);
    DarTemporizador()->Init(true, CTemporizador::kPasoFijoDefecto);
    PonerModoAplicacion(new CModoEnBucle(modo));
    // The game camera and the interface as the mission's opening flight leaves them.
    camara->VaciarOrdenes();
    // Together with the emptied orders and the game mode, this leaves the camera to the scrolling
    // alone: another movement would add to the distance measured below.
    camara->PararMovimiento();
    camara->PonerModoJuego(true);
    interfaz->BloquearInterfaz(false);
    const CMapaLogico& mapa = modo.DarMundo()->DarMapa();
    // Starts in the middle of the map, so that the scroll to the right has room and is not cut off
    // at the edge.
    const TVector2D centro =
        CrearVector2D(0.5f * float(mapa.DarAncho()), 0.5f * float(mapa.DarAlto()));
    // 11, 33 and 66 go evenly into a tick of 66 ms and 16 does not, so tick borders also fall
    // between two frames.
    for (const uint32_t frame : {11u, 16u, 33u, 66u}) {
        SCOPED_TRACE(frame);
        CBucleAplicacion bucle;
        bucle.Preparar();
        const uint32_t inicio = reloj.ticks;
        // Goes back to the middle in each round, so the distance of one frame length is not added
        // to the next.
        camara->MirarPunto(centro, false, true);
        // Sets the key's state directly and leaves it down through all the frames, without the
        // repeats that a real keyboard sends.
        interfaz->DarGestorEventos()->PonerTecla(plat::VK_RIGHT, true);
        const uint32_t fin = reloj.ticks + kTicks * CBucleAplicacion::kDuracionTick;
        // Takes whole frames while they fit in the 330 ms. With 11 ms that is 30 frames; with 16
        // ms it is 20, which reach 320 ms.
        while (reloj.ticks + frame <= fin) {
            reloj.ticks += frame;
            bucle.Iterar();
        }
        // Moves the clock to the exact end, the missing 10 ms in the case of 16. Where the frames
        // already fit, no time passes and the extra round must not scroll.
        reloj.ticks = fin;
        bucle.Iterar();
        interfaz->DarGestorEventos()->PonerTecla(plat::VK_RIGHT, false);
        // Worked out from the clock and not from the number of frames, since the point is that the
        // frames do not matter.
        const auto ticks = int32_t((reloj.ticks - inicio) / CBucleAplicacion::kDuracionTick);
        EXPECT_GE(ticks, kTicks);
        const TVector2D mira = camara->DarPuntoSuelo();
        // The distance on the ground is the ticks times the speed: five speeds for five ticks,
        // whether 5 or 30 frames were drawn. The small tolerance is for the rounding of the added
        // steps.
        EXPECT_NEAR(std::hypot(mira.x - centro.x, mira.z - centro.z), float(ticks) * velocidad,
                    1e-3f);
    }
    // Let go of the mode and the hand-driven clock before they leave scope, as both are reached
    // through globals.
    PonerModoAplicacion(nullptr);
    DarTemporizador()->PonerReloj(nullptr);
    DarTemporizador()->End();
}

}  // namespace
