// Scripted cut scenes in a headless game: what a script waits on (the camera's end handle, the
// synchronisation of the voices with the camera) moves on with the world's ticks, whatever the
// frames between them; stopping the logic keeps the script's timers running while troops stand,
// blocking the behaviours stops the script and the clock too; and the sample mission's own cut
// scene hands control back at the same tick every run, then plays on without a diagnostic.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/BucleAplicacion.h"
#include "app/GestorCursores.h"
#include "app/ModoAplicacionJuego.h"
#include "app/ServiciosGUIAplicacion.h"
#include "app/Temporizador.h"
#include "frontend/IGestorCursores.h"
#include "gui/ServiciosGUI.h"
#include "gui/ControlGUI.h"
#include "gui/VentanaGUI.h"
#include "interface/Camara.h"
#include "interface/EscenaInterfaz.h"
#include "tests/CarpetasPrueba.h"
#include "tests/app/BucleLimpio.h"
#include "tests/app/JugadorEnVentana.h"
#include "tests/app/ModoEnBuclePrueba.h"
#include "tests/app/PartidaPrueba.h"
#include "tests/app/RelojPrueba.h"
#include "script/ProgramaScript.h"
#include "script/ScriptMision.h"
#include "tests/script/EntornoScriptPrueba.h"

namespace {

using partida_prueba::GrabadorTest;
using Lineas = std::vector<std::string>;
namespace fs = std::filesystem;

constexpr const char* kMisionPrueba = "Misiones\\Prueba\\Prueba.MSS";
// World steps of the sample's opening scene: its camera flight, the look at the chief and the
// voice-over line it waits for.
constexpr int32_t kPasosEscenaMuestra = 51;

// The tick of the world when the script wrote each line.
struct TLineaEn {
    std::string linea;
    int32_t tick = 0;
};

class EscenaScriptTest : public GrabadorTest {
protected:
    // A mission of its own: the sample mission's map, troops and zones with this script.
    void MisionConGuion(const std::string& guion) {
        fs::create_directories(raiz / "Pruebas");
        const fs::path carpeta = raiz / "Misiones" / "Prueba";
        fs::remove(raiz / "Misiones");
        fs::create_directories(carpeta);
        std::string mision = partida_prueba::Bytes(fs::path(VARNHOLT_DATA) / "Misiones" /
                                                   "Romanos" / "Romanos01.MSS");
        const std::string viejo = "Misiones\\Romanos\\Romanos01.scr";
        mision.replace(mision.find(viejo), viejo.size(), "Misiones\\Prueba\\Prueba.scr");
        partida_prueba::Escribir(carpeta / "Prueba.MSS", mision);
        partida_prueba::Escribir(carpeta / "Prueba.scr",
                                 "#include \"Funciones.h\"\r\n" + guion +
                                     "Trigger \"Main\" [Activo] (TRUE) Do\r\n{\r\n}\r\n"
                                     "Trigger \"End\" [Activo] (TRUE) Do\r\n{\r\n}\r\n");
        std::snprintf(DarConfiguracion()->FASE, CConfiguracion::kLongTexto, "%s", kMisionPrueba);
    }
    // Steps the game, frames camera ticks before each, noting the lines the script writes.
    void Jugar(CModoAplicacionJuego& modo, int pasos, int frames = 1) {
        for (int i = 0; i < pasos; i++) {
            for (int f = 0; f < frames; f++) {
                modo.ActualizarTick(0);
            }
            modo.Actualizar(0);
            for (size_t n = lineas.size(); n < salida.lineas.size(); n++) {
                lineas.push_back({salida.lineas[n], modo.DarTickMundo()});
            }
        }
    }
    int32_t TickDe(const std::string& linea) const {
        for (const TLineaEn& escrita : lineas) {
            if (escrita.linea == "\"" + linea + "\" ") {
                return escrita.tick;
            }
        }
        return -1;
    }

    prueba::CSalidaGrabada salida;
    std::vector<TLineaEn> lineas;
};

TEST_F(EscenaScriptTest, TheCamerasEndHandleResumesAtTheSameWorldTickWhateverTheFrames) {
    MisionConGuion(
        "Var\r\n{\r\n\thandle fin;\r\n}\r\n"
        "Trigger \"Camara\" [Activo] (TRUE) Do\r\n{\r\n"
        "\tfin = CrearHandle(\"Bool\");\r\n"
        "\tEncolarPausaCamara(1000);\r\n\tEncolarPausaCamara(500);\r\n"
        "\tPonerHandleBoolACamara(fin);\r\n\tEjecutarOrdenesCamara();\r\n"
        "\tWait(fin);\r\n\tPrint(\"fin\");\r\n\tDestruirTrigger(\"Camara\");\r\n}\r\n");
    std::vector<int32_t> ticks;
    for (int frames : {1, 5}) {
        SCOPED_TRACE(frames);
        CModoAplicacionJuego modo;
        Empezar(modo);
        lineas.clear();
        salida.lineas.clear();
        const int32_t inicio = modo.DarTickMundo();
        Jugar(modo, 40, frames);
            ASSERT_NE(TickDe("fin"), -1);
        ticks.push_back(TickDe("fin") - inicio);
    }
    EXPECT_EQ(ticks[0], ticks[1]);
    // 15 and 7 ticks of pauses, then the pass after the queue ran out.
    EXPECT_EQ(ticks[0], 15 + 7 + 2);
    EXPECT_TRUE(escritorio.cajas.empty());
}

TEST_F(EscenaScriptTest, AWaitOnTheSynchronisationResumesThePassAfterBothQueuesMeet) {
    MisionConGuion(
        "Var\r\n{\r\n\thandle s;\r\n}\r\n"
        "Trigger \"Sincronia\" [Activo] (TRUE) Do\r\n{\r\n"
        "\ts = CrearHandle(\"Bool\");\r\n\tActivarCinemascope(TRUE);\r\n"
        "\tEncolarPausaCamara(200);\r\n"
        "\tIntroducirLocucion(\"\", \"Ave\", 660, 0, 0);\r\n"
        "\tIntroducirPuntoSincronia();\r\n\tPonerHandleEsperaSincronizacion(s);\r\n"
        "\tEjecutarOrdenesCamara();\r\n"
        "\tWait(s);\r\n\tPrint(\"sincronia\");\r\n\tDestruirTrigger(\"Sincronia\");\r\n}\r\n");
    CModoAplicacionJuego modo;
    Empezar(modo);
    CEscenaInterfaz* escena = modo.DarEscena();
    ASSERT_NE(escena, nullptr);
    int32_t liberada = -1;
    for (int i = 0; i < 60 && TickDe("sincronia") == -1; i++) {
        Jugar(modo, 1);
        if (liberada == -1 && escena->DarEspera().DarPendientes() == 0 &&
            escena->CinemascopeActivo()) {
            liberada = modo.DarTickMundo();
        }
    }
    ASSERT_NE(liberada, -1);
    EXPECT_EQ(TickDe("sincronia"), liberada + 1);
    EXPECT_EQ(escena->DarSubtitulo(), "") << "the line has ended";
}

TEST_F(EscenaScriptTest, StoppedLogicKeepsTimersRunningWhileTroopsStand) {
    MisionConGuion(
        "Var\r\n{\r\n\thandle t;\r\n}\r\n"
        "Trigger \"Parar\" [Activo] (TRUE) Do\r\n{\r\n"
        "\tPararLogica(TRUE);\r\n\tt = CrearTimer(1000);\r\n"
        "\tWait(t);\r\n\tPrint(\"timer\");\r\n\tDestruirTrigger(\"Parar\");\r\n}\r\n");
    CModoAplicacionJuego modo;
    Empezar(modo);
    Jugar(modo, 1);
    CTropa* tropa = partida_prueba::PrimeraTropa(0);
    ASSERT_NE(tropa, nullptr);
    const TVector2D antes = tropa->DarPosicion2D();
    TValoresOrden valores;
    valores.punto = {antes.x + 10.0f, antes.z};
    valores.corto = -1;
    valores.real = -1.0f;
    partida_prueba::Encolar(modo, ORDEN_MOVER_TROPAS, valores, tropa);
    const int32_t inicio = modo.DarTickMundo();
    Jugar(modo, 30);
    EXPECT_NE(TickDe("timer"), -1) << "the trigger pass goes on";
    EXPECT_EQ(modo.DarTickMundo(), inicio + 30) << "so does the tick counter";
    EXPECT_EQ(tropa->DarPosicion2D().x, antes.x) << "the troop stands";
    EXPECT_NE(modo.DarFlagsModo() & JUEGO_PASO_REDUCIDO, 0u);
}

TEST_F(EscenaScriptTest, BlockedBehavioursStopTheTriggersTheTicksAndTheClock) {
    MisionConGuion(
        "Trigger \"Bloquear\" [Activo] (TRUE) Do\r\n{\r\n"
        "\tBloquearComportamientos(TRUE);\r\n\tDestruirTrigger(\"Bloquear\");\r\n}\r\n"
        "Trigger \"Cuenta\" [Activo] (TRUE) Do\r\n{\r\n\tPrint(\"paso\");\r\n}\r\n");
    CModoAplicacionJuego modo;
    Empezar(modo);
    Jugar(modo, 1);
    const CProgramaScript* programa = modo.DarMundo()->DarScript()->DarPrograma();
    const int32_t tick = modo.DarTickMundo();
    const int32_t reloj = programa->DarReloj();
    const size_t escritas = salida.lineas.size();
    Jugar(modo, 10);
    EXPECT_EQ(modo.DarTickMundo(), tick);
    EXPECT_EQ(salida.lineas.size(), escritas);
    EXPECT_EQ(programa->DarReloj(), reloj);
}

// The sample's cut scene: the logic stops under the bands, the camera flies and the voice-over
// plays, then the interface and the logic come back, at the same tick in every run.
TEST_F(EscenaScriptTest, TheSampleCutSceneHandsControlBackAtTheSameTickEveryRun) {
    std::vector<int32_t> vueltas;
    for (int vez = 0; vez < 2; vez++) {
        CModoAplicacionJuego modo;
        Empezar(modo);
        lineas.clear();
        salida.lineas.clear();
        Jugar(modo, 1);
        CEscenaInterfaz* escena = modo.DarEscena();
        ASSERT_NE(escena, nullptr);
        EXPECT_TRUE(escena->CinemascopeActivo());
        EXPECT_TRUE(escena->EstaBloqueada());
        EXPECT_NE(modo.DarFlagsModo() & JUEGO_DETENIDO, 0u);
        int32_t vuelta = -1;
        bool subtitulado = false;
        while (modo.DarTickMundo() < 600) {
            Jugar(modo, 1);
            subtitulado = subtitulado || !escena->DarSubtitulo().empty();
            if (vuelta == -1 && (modo.DarFlagsModo() & JUEGO_DETENIDO) == 0) {
                vuelta = modo.DarTickMundo();
            }
        }
        EXPECT_TRUE(subtitulado);
        ASSERT_NE(vuelta, -1);
        EXPECT_FALSE(escena->CinemascopeActivo());
        EXPECT_FALSE(escena->EstaBloqueada());
        EXPECT_FALSE(escena->EstaOculta());
        EXPECT_TRUE(modo.DarCamaraJuego()->EstaEnModoJuego());
        vueltas.push_back(vuelta);
        EXPECT_EQ(salida.lineas, Lineas{"\"Alea iacta est\" "}) << "no diagnostic";
    }
    EXPECT_EQ(vueltas[0], vueltas[1]);
    EXPECT_TRUE(escritorio.cajas.empty());
}

// --- the player during the sample's scene ---

// The program's cursor manager behind the interface's cursor and tooltips, as the shell plugs it.
class CCursoresDelPrograma {
public:
    CCursoresDelPrograma() {
        EXPECT_EQ(DarGestorCursores()->Init(0), 0);
        PonerServicioCursores(DarGestorCursores());
        PonerServiciosGUI(DarServiciosGUIAplicacion());
    }
    ~CCursoresDelPrograma() {
        PonerServiciosGUI(nullptr);
        PonerServicioCursores(nullptr);
        DarGestorCursores()->End();
    }
    CCursoresDelPrograma(const CCursoresDelPrograma&) = delete;
    CCursoresDelPrograma& operator=(const CCursoresDelPrograma&) = delete;
};

// Where the player's troops stand.
std::vector<std::pair<float, float>> PosicionesLocales() {
    std::vector<std::pair<float, float>> posiciones;
    CCivilizacion* local = DarCivilizacionLocal(0);
    if (local == nullptr) return posiciones;
    for (auto* nodo = local->DarTropas().DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        posiciones.emplace_back(nodo->elemento->DarPosicion2D().x,
                                nodo->elemento->DarPosicion2D().z);
    }
    return posiciones;
}

// The sample's opening scene, with the window's focus gained at its start (as the program gets
// it), lost and gained again, and the player's keys and clicks all through it: the troops stand,
// nothing is selected, the camera keeps flying, Escape opens no menu and no label or tooltip
// shows; the scene hands control back at the tick it does untouched, and then X selects.
TEST_F(EscenaScriptTest, TheSampleSceneTakesNoKeyNorClickAndEndsAtItsTickWhateverTheFocus) {
    const CCursoresDelPrograma cursores;
    std::vector<int32_t> vueltas;
    // The camera's game mode at each step: it comes back where the flight's orders say.
    std::vector<std::vector<bool>> modosCamara;
    for (const bool jugador : {false, true}) {
        SCOPED_TRACE(jugador ? "the player at the window" : "untouched");
        CModoAplicacionJuego modo;
        Empezar(modo);
        CJugadorEnVentana ventana(modo);
        const CInterfazJuego* interfaz = modo.DarInterfazJuego();
        const CCamara* camara = modo.DarCamaraJuego();
        Jugar(modo, 1);
        ASSERT_TRUE(modo.DarEscena()->CinemascopeActivo());
        const int32_t inicio = modo.DarTickMundo();
        if (jugador) {
            ventana.Foco(true);
            ventana.Foco(false);
            ventana.Foco(true);
        }
        const std::vector<std::pair<float, float>> posiciones = PosicionesLocales();
        ASSERT_FALSE(posiciones.empty());
        modosCamara.emplace_back();
        int32_t vuelta = -1;
        for (int paso = 0; paso < 600; paso++) {
            if (jugador) ventana.ProbarTodo();
            Jugar(modo, 1);
            if ((modo.DarFlagsModo() & JUEGO_DETENIDO) == 0) {
                vuelta = modo.DarTickMundo();
                break;
            }
            SCOPED_TRACE(modo.DarTickMundo());
            ASSERT_EQ(PosicionesLocales(), posiciones) << "a full world step ran";
            ASSERT_TRUE(interfaz->DarSeleccion().empty());
            modosCamara.back().push_back(camara->EstaEnModoJuego());
            ASSERT_TRUE(interfaz->MuestraPantallaJuego()) << "a menu opened";
            ASSERT_EQ(interfaz->DarIdRotuloTropa(), -1);
            ASSERT_FALSE(DarGestorCursores()->HayTooltip());
            ASSERT_TRUE(DarGestorCursores()->EstaOculto());
        }
        ASSERT_NE(vuelta, -1) << "the scene never ended";
        vueltas.push_back(vuelta - inicio);
        Jugar(modo, 1);
        EXPECT_FALSE(modo.DarEscena()->CinemascopeActivo());
        EXPECT_FALSE(interfaz->IsOculta());
        ventana.Tecla(SDLK_x, SDL_SCANCODE_X);
        EXPECT_FALSE(interfaz->DarSeleccion().empty()) << "X selects once the scene is over";
    }
    EXPECT_EQ(vueltas[0], vueltas[1]);
    EXPECT_EQ(modosCamara[0], modosCamara[1]);
    EXPECT_NEAR(vueltas[1], kPasosEscenaMuestra, 2);
    EXPECT_TRUE(escritorio.cajas.empty());
}

// Outside a scene, switching away pauses a game on this machine and coming back resumes it.
TEST_F(EscenaScriptTest, OutsideASceneLosingTheWindowPausesTheGameAndRegainingItResumes) {
    CModoAplicacionJuego modo;
    Empezar(modo);
    JugarEscena(modo);
    ASSERT_EQ(modo.DarFlagsModo() & JUEGO_DETENIDO, 0u);
    CJugadorEnVentana ventana(modo);
    ventana.Foco(false);
    const int32_t tick = modo.DarTickMundo();
    Jugar(modo, 10);
    EXPECT_EQ(modo.DarTickMundo(), tick);
    ventana.Foco(true);
    Jugar(modo, 10);
    EXPECT_EQ(modo.DarTickMundo(), tick + 10);
}

// The sample's scene on the main loop, whose frames come 20 ms apart on a clock the test moves:
// its world steps take their time, one logic step of clock each, and are not hurried through.
TEST_F(EscenaScriptTest, TheSampleSceneTakesItsStepsOfClockOnTheMainLoop) {
    constexpr uint32_t kFrame = 20;
    // Its steps at the logic step's length, less a little for the step under way at each end.
    constexpr uint32_t kDuracionMinima = 3000;
    CBucleLimpio bucleLimpio;
    CModoAplicacionJuego modo;
    Empezar(modo);
    CRelojPrueba reloj;
    reloj.ticks = 5000;
    // What the loop is given is put back however the test leaves.
    struct TBuclePuesto {
        TBuclePuesto(CRelojPrueba& reloj, CModoAplicacionJuego& juego) {
            DarTemporizador()->PonerReloj(&reloj);
            static_cast<void>(DarTemporizador()->Init(true, CTemporizador::kPasoFijoDefecto));
            PonerModoAplicacion(new CModoEnBucle(juego));
        }
        ~TBuclePuesto() {
            PonerModoAplicacion(nullptr);
            DarTemporizador()->PonerReloj(nullptr);
            DarTemporizador()->End();
        }
    } puesto(reloj, modo);
    CBucleAplicacion bucle;
    bucle.Preparar();
    const CEscenaInterfaz* escena = modo.DarEscena();
    int32_t tickInicio = -1;
    uint32_t relojInicio = 0;
    for (int frame = 0; frame < 1000; frame++) {
        reloj.ticks += kFrame;
        bucle.Iterar();
        if (tickInicio == -1 && escena->CinemascopeActivo()) {
            tickInicio = modo.DarTickMundo();
            relojInicio = reloj.ticks;
        }
        if (tickInicio != -1 && (modo.DarFlagsModo() & JUEGO_DETENIDO) == 0) break;
    }
    ASSERT_NE(tickInicio, -1) << "the scene never started";
    ASSERT_EQ(modo.DarFlagsModo() & JUEGO_DETENIDO, 0u) << "the scene never ended";
    EXPECT_NEAR(modo.DarTickMundo() - tickInicio, kPasosEscenaMuestra, 2);
    EXPECT_GE(reloj.ticks - relojInicio, kDuracionMinima);
}

// A replay is watched, on a mission without a scene: it starts with the panels hidden, not
// locked, and the player's orders refused. Shown by the player, the panels bring back the
// replay's controls among them, and their pause button switches the step-by-step pause.
TEST_F(EscenaScriptTest, AReplayStartsHiddenAndShowingThePanelsBringsBackItsWorkingControls) {
    MisionConGuion("");
    {
        CModoAplicacionJuego modo;
        Empezar(modo);
        Jugar(modo, 100);
        modo.TerminarGrabacion();
        const std::vector<uint8_t>& ultima = DarConfiguracion()->SecuenciaGrabada;
        partida_prueba::Escribir(Ruta("Savegame", "Vista.sec"), std::string(ultima.begin(), ultima.end()));
    }
    CModoAplicacionJuego modo;
    ASSERT_EQ(modo.Init(0), 0);
    modo.PonerPeticion(PETICION_SECUENCIA, "Savegame\\Vista.sec", 0);
    modo.Actualizar(0);
    ASSERT_TRUE(Grabador(modo)->EstaReproduciendo());
    const CInterfazJuego* interfaz = modo.DarInterfazJuego();
    EXPECT_TRUE(interfaz->IsOculta());
    EXPECT_FALSE(interfaz->EstaBloqueada());
    EXPECT_FALSE(modo.DarGestorRed()->PuedeDarOrdenes());
    Jugar(modo, 10);

    CJugadorEnVentana ventana(modo);
    ventana.Tecla(SDLK_TAB, SDL_SCANCODE_TAB);
    ASSERT_FALSE(interfaz->IsOculta());
    const auto* panel = dynamic_cast<const CVentanaGUI*>(
        interfaz->DarPantallaInterfaz()->BuscarHijo("PantallaReproduccionSecuencias"));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->TieneFlags(F_HIDDEN));
    const CControlGUI* pausa = panel->BuscarHijo("PausarSecuencia");
    ASSERT_NE(pausa, nullptr);
    // The pause of the replay controls is the step-by-step switch.
    ASSERT_EQ(modo.DarFlagsDepuracion() & DEPURACION_PASO_A_PASO, 0u);
    ventana.Clic(*pausa);
    EXPECT_NE(modo.DarFlagsDepuracion() & DEPURACION_PASO_A_PASO, 0u);
    EXPECT_FALSE(modo.DarGestorRed()->PuedeDarOrdenes());
}

// The tick at which the local side's lit zones grew, or -1.
int32_t TickIluminado(CModoAplicacionJuego& modo, int pasos) {
    CCivilizacion* local = DarCivilizacionLocal(0);
    const int antes = local ? local->DarZonasIluminadas().DarNumElementos() : 0;
    for (int i = 0; i < pasos; i++) {
        modo.Actualizar(0);
        if (local && local->DarZonasIluminadas().DarNumElementos() > antes) {
            return modo.DarTickMundo();
        }
    }
    return -1;
}

// The sample's first move order, given after its opening scene, fires the script's move watch:
// the ford is lit at the same tick when the recorded game is replayed.
TEST_F(GrabadorTest, AReplayFiresTheSamplesMoveWatchAtTheSameTick) {
    int32_t original = -1;
    {
        CModoAplicacionJuego modo;
        Empezar(modo);
        Jugar(modo, 100);
        CTropa* tropa = partida_prueba::PrimeraTropa(0);
        ASSERT_NE(tropa, nullptr);
        TValoresOrden valores;
        valores.punto = {tropa->DarPosicion2D().x + 10.0f, tropa->DarPosicion2D().z};
        valores.corto = -1;
        valores.real = -1.0f;
        // A move the player gives: the watches hear of it.
        valores.flags = 0x10;
        partida_prueba::Encolar(modo, ORDEN_MOVER_TROPAS, valores, tropa);
        original = TickIluminado(modo, 20);
        ASSERT_NE(original, -1);
        Jugar(modo, 20);
        modo.TerminarGrabacion();
        const std::vector<uint8_t>& ultima = DarConfiguracion()->SecuenciaGrabada;
        partida_prueba::Escribir(Ruta("Savegame", "Vado.sec"),
                                 std::string(ultima.begin(), ultima.end()));
    }
    CModoAplicacionJuego modo;
    ASSERT_EQ(modo.Init(0), 0);
    modo.PonerPeticion(PETICION_SECUENCIA, "Savegame\\Vado.sec", 0);
    modo.Actualizar(0);
    ASSERT_TRUE(Grabador(modo)->EstaReproduciendo());
    EXPECT_EQ(TickIluminado(modo, 150), original);
    EXPECT_TRUE(escritorio.cajas.empty());
}

}  // namespace
