// The in-game interface over a small loaded world: its layout, the scroll step, the event
// manager fed with SDL events through the platform's translation and the window's message
// mapping, references, selection and groups, and picking without a world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/Escritorio.h"
#include "frontend/Configuracion.h"
#include "frontend/IGestorCursores.h"
#include "frontend/MensajesVentana.h"
#include "gui/ControlGUI.h"
#include "gui/GestorPantallas.h"
#include "gui/VentanaGUI.h"
#include "interface/GestorEventos.h"
#include "interface/InterfazJuego.h"
#include "platform/KeyCodes.h"
#include "platform/Window.h"
#include "render/device/ConfiguracionGrafica.h"
#include "tests/CarpetasPrueba.h"
#include "tests/interface/EventosPrueba.h"
#include "tests/interface/ModoJuegoInterfazPrueba.h"
#include "tests/interface/MundoCamara.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

// The top screen of the interface's stack in these tests: it writes down what reaches it.
class CPantallaAnotada : public CVentanaGUI {
public:
    // The diary is borrowed, not owned: it belongs to the fixture and must outlive the screen,
    // which writes through this pointer on each event.
    explicit CPantallaAnotada(std::vector<std::string>* diario) : diario(diario) {}
    bool TeclaPulsada(uint32_t tecla, uint32_t) override {
        // Key lines hold the platform key code in decimal, so Escape becomes "tecla 27". Modifiers
        // and the second argument are dropped, and the true answer is what a screen that took the
        // key returns.
        diario->push_back("tecla " + std::to_string(tecla));
        return true;
    }
    bool TeclaDoble(uint32_t tecla, uint32_t) override {
        diario->push_back("doble " + std::to_string(tecla));
        return true;
    }
    bool BotonRaton(int32_t px, int32_t py, uint32_t pulsado, int32_t boton, bool) override {
        // A left press at 10,20 is written as "pulsa 1 10,20" and its release as "suelta 1 10,20";
        // the right button is number 2. Tests compare these strings whole, so a change of format
        // breaks them.
        diario->push_back((pulsado ? "pulsa " : "suelta ") + std::to_string(boton) + " " +
                          std::to_string(px) + "," + std::to_string(py));
        return true;
    }

private:
    std::vector<std::string>* diario;
};

// Joins the base fixture's world and camera to a real interface and event manager, with a fake
// mode and shell around them. Tests change the shell's pointer, clock and window state directly,
// then run a Tick or send an event and read the result from the interface, the mode or the diary.
class InterfazJuegoTest : public MundoCamaraTest {
protected:
    void SetUp() override {
        MundoCamaraTest::SetUp();
        // Has to be set before Init, which picks the layout from it. Value 2 gives the large
        // layout, and the edge tests count on a screen of 1024 by 768.
        DarConfiguracion()->GAME_RES = 2;
        // The arrow key test works its expected step out from this 2, as (2 + 3) * 0.4 = 2.0, so
        // changing it here changes that result too.
        DarConfiguracion()->VEL_SCROLL = 2;
        // The mode, the interface and the world point at each other, and these links are made
        // before Init is handed the mode.
        modo.mundo = &mundo;
        modo.interfaz = &interfaz;
        mundo.PonerModoJuego(&modo);
        ASSERT_EQ(interfaz.Init(&modo, 0), 0);
        interfaz.PonerCamara(&camara);
        // The event manager comes last because it is given the interface, which by then is
        // initialised and has its camera.
        ASSERT_EQ(eventos.Init(&interfaz, &modo), 0);
    }
    void TearDown() override {
        // Undoes SetUp backwards: the event manager goes first as it was given the interface, and
        // the world forgets the mode before the base fixture takes the world down. The recording
        // screen's diary is still alive here, since members are destroyed only after TearDown.
        eventos.End();
        interfaz.Liberar();
        mundo.PonerModoJuego(nullptr);
        // The configuration is global, so values left here would reach the tests that run later in
        // the same process.
        DarConfiguracion()->GAME_RES = 0;
        DarConfiguracion()->VEL_SCROLL = 0;
        MundoCamaraTest::TearDown();
    }

    // A recording screen on top of the interface's own stack.
    void Anotar() { interfaz.DarGestorPantallas()->Apilar(new CPantallaAnotada(&diario)); }
    static SDL_Event Vacio() { return prueba::EventoVacio(); }
    // One SDL event through the platform's translation and the window's mapping.
    void Enviar(const SDL_Event& evento) { prueba::EnviarEvento(evento, entrada, &eventos); }
    // Serves Space and Escape only: any other key would carry the scancode of Space. Tests that
    // need arrows or Shift set the key state with PonerTecla instead and skip the SDL path.
    void Tecla(SDL_Keycode tecla, bool abajo, bool repetida = false) {
        SDL_Event evento = Vacio();
        evento.type = abajo ? SDL_KEYDOWN : SDL_KEYUP;
        evento.key.state = abajo ? SDL_PRESSED : SDL_RELEASED;
        evento.key.repeat = repetida ? 1 : 0;
        evento.key.keysym.sym = tecla;
        // Without a video subsystem SDL cannot map keys to places: the test's two keys by hand.
        evento.key.keysym.scancode =
            tecla == SDLK_ESCAPE ? SDL_SCANCODE_ESCAPE : SDL_SCANCODE_SPACE;
        Enviar(evento);
    }
    void Boton(uint8_t boton, bool abajo, int32_t x, int32_t y) {
        Enviar(prueba::EventoBoton(boton, abajo, x, y));
    }
    // Notches are signed as in SDL: positive ones spread the move preview and negative ones narrow
    // it.
    void Rueda(int32_t muescas) {
        SDL_Event evento = Vacio();
        evento.type = SDL_MOUSEWHEEL;
        evento.wheel.y = muescas;
        Enviar(evento);
    }
    // Counts whole lines that are equal, not lines that contain the text, so "tecla 3" would not
    // count "tecla 32".
    size_t Cuenta(const std::string& linea) const {
        return size_t(std::count(diario.begin(), diario.end(), linea));
    }

    // Declaration order matters: the shell and the data root are built before the interface and
    // the event manager, and destroyed after them.
    CServiciosShellPrueba shell;
    CRaizDatosJuego raiz;
    CModoJuegoInterfazPrueba modo;
    CInterfazJuego interfaz;
    CGestorEventos eventos;
    plat::InputState entrada;
    std::vector<std::string> diario;
};

// --- layout ---

TEST(InterfazJuegoDisenyo, TheResolutionValueChoosesTheLayout) {
    CServiciosShellPrueba shell;
    CRaizDatosJuego raiz;
    CModoJuegoInterfazPrueba modo;
    struct TCaso {
        int32_t resolucion;
        const char* disenyo;
    };
    // Both ends of the table fall to the 640 layout: 0 by its own meaning and 5 as the first value
    // past the range 1 to 4, which all share the large one.
    const TCaso casos[] = {
        {0, CInterfazJuego::kDisenyo640}, {1, CInterfazJuego::kDisenyo},
        {2, CInterfazJuego::kDisenyo},    {3, CInterfazJuego::kDisenyo},
        {4, CInterfazJuego::kDisenyo},    {5, CInterfazJuego::kDisenyo640},
    };
    for (const TCaso& caso : casos) {
        // The value is written before each Init and every case builds its own interface, so no
        // layout is carried over from the case before.
        DarConfiguracion()->GAME_RES = caso.resolucion;
        CInterfazJuego interfaz;
        ASSERT_EQ(interfaz.Init(&modo, 0), 0) << caso.resolucion;
        EXPECT_EQ(interfaz.DarDisenyo(), caso.disenyo) << caso.resolucion;
        ASSERT_NE(interfaz.DarPantallaJuego(), nullptr);
        EXPECT_EQ(interfaz.DarGestorPantallas()->DarCima(), interfaz.DarPantallaJuego());
    }
    DarConfiguracion()->GAME_RES = 0;
}

TEST(InterfazJuegoDisenyo, ReleasingBeforeInitAndTwiceIsHarmless) {
    CServiciosShellPrueba shell;
    CRaizDatosJuego raiz;
    CModoJuegoInterfazPrueba modo;
    CInterfazJuego interfaz;
    // Covers the three states Liberar can meet: never initialised, active, and already released.
    // After the last one the interface is inactive and its game screen pointer is null.
    interfaz.Liberar();
    ASSERT_EQ(interfaz.Init(&modo, 0), 0);
    interfaz.Liberar();
    interfaz.Liberar();
    EXPECT_FALSE(interfaz.EstaActiva());
    EXPECT_EQ(interfaz.DarPantallaJuego(), nullptr);
}

TEST(InterfazJuegoDisenyo, AMissingLayoutFailsInitWithItsCode) {
    CServiciosShellPrueba shell;
    CModoJuegoInterfazPrueba modo;
    const char* antes = DarRaizDatos();
    // The old root is copied into a string because the pointer might refer to storage that the
    // next PonerRaizDatos overwrites.
    const std::string anterior = antes != nullptr ? antes : "";
    PonerRaizDatos(VARNHOLT_FIXTURES);
    CInterfazJuego interfaz;
    // The fixtures folder stands in for a data root without the layout, so Init must answer 2
    // rather than 0 and leave the interface inactive.
    EXPECT_EQ(interfaz.Init(&modo, 0), 2);
    EXPECT_FALSE(interfaz.EstaActiva());
    PonerRaizDatos(anterior.c_str());
}

// The group bar shows with panels and the profile's setting; a hero group only while it holds
// someone.
TEST(InterfazJuegoDisenyo, TheGroupBarFollowsThePanelsAndTheProfile) {
    CServiciosShellPrueba shell;
    CRaizDatosJuego raiz;
    CModoJuegoInterfazPrueba modo;
    struct TCaso {
        int32_t sinPaneles;
        bool barra;
    };
    // Of the four combinations only panels with the setting on shows the bar: {0, true} is
    // visible, while {1, true} and {0, false} fail on one condition each.
    for (const TCaso caso : {TCaso{0, true}, TCaso{1, true}, TCaso{0, false}}) {
        DarConfiguracion()->GROUP_BAR = caso.barra;
        CInterfazJuego interfaz;
        ASSERT_EQ(interfaz.Init(&modo, caso.sinPaneles), 0);
        const bool visible = caso.sinPaneles == 0 && caso.barra;
        for (const char* nombre : {"Grupo 3", "FondoGSeleccion"}) {
            const CControlGUI* control = interfaz.DarPantallaJuego()->BuscarHijo(nombre);
            ASSERT_NE(control, nullptr);
            EXPECT_EQ((control->DarFlags() & F_HIDDEN) == 0, visible) << nombre;
        }
        // Hero groups are numbered after the ordinary ones, so kNumGrupos + 1 is the group behind
        // "GrupoHeroe1". The id 7 belongs to no troop in this test; it only makes the group not
        // empty.
        interfaz.PonerGrupo(CInterfazJuego::kNumGrupos + 1, {7});
        // Asking for the bar again applies the new contents to the controls. Here only the
        // profile's setting counts for a filled hero group: in the case {1, true} the ordinary bar
        // was hidden after Init, yet "GrupoHeroe1" shows.
        interfaz.MostrarBarraGrupos(true);
        for (const char* nombre : {"GrupoHeroe1", "FondoGHeroe1"}) {
            const CControlGUI* control = interfaz.DarPantallaJuego()->BuscarHijo(nombre);
            ASSERT_NE(control, nullptr);
            EXPECT_EQ((control->DarFlags() & F_HIDDEN) == 0, caso.barra) << nombre;
        }
        EXPECT_NE(interfaz.DarPantallaJuego()->BuscarHijo("GrupoHeroe0")->DarFlags() & F_HIDDEN,
                  0u)
            << "an empty hero group stays hidden";
    }
    DarConfiguracion()->GROUP_BAR = false;
}

// Init sets the game's cursors up over the interface's image reader; Liberar lets go of it.
TEST(InterfazJuegoDisenyo, InitSetsTheCursorsUpAndLiberarLetsGoOfTheReader) {
    class CCursores final : public IGestorCursores {
    public:
        // The service registers itself for its own lifetime. It is declared before the interface,
        // so it is still registered when the interface is destroyed at the end of the test.
        CCursores() { PonerServicioCursores(this); }
        ~CCursores() override { PonerServicioCursores(nullptr); }
        void PonerFlags(int32_t flags) override {
            llamadas.push_back("flags " + std::to_string(flags));
        }
        int32_t PonerImagenCursor(CLectorImagenes* fuente) override {
            // A null source is the sign that the reader is being let go. It is logged under its
            // own name so that the test can tell Liberar's call from Init's.
            llamadas.push_back(fuente != nullptr ? "imagen" : "sin imagen");
            return 0;
        }
        void CargarFichero(const char* nombre) override { llamadas.push_back(nombre); }
        void PonerCursor(const char* nombre) override { llamadas.push_back(nombre); }
        void Dibujar(CRenderContext*) override {}
        void PonerOculto(bool) override {}
        bool EstaOculto() const override { return false; }
        void PonerSeguirRaton(bool) override {}
        std::vector<std::string> llamadas;
    } cursores;
    CServiciosShellPrueba shell;
    CRaizDatosJuego raiz;
    CModoJuegoInterfazPrueba modo;
    // Set before Init, since the cursor flags are the first thing Init passes to the service.
    DarConfiguracion()->FLAGS_INIT_D3D = kAjusteCursorMonocromo;
    CInterfazJuego interfaz;
    ASSERT_EQ(interfaz.Init(&modo, 0), 0);
    interfaz.Liberar();
    DarConfiguracion()->FLAGS_INIT_D3D = 0;
    // The whole sequence is compared, so order counts: flags, image reader, cursor file and
    // default cursor come from Init, and the last entry, with no reader, comes from Liberar.
    EXPECT_EQ(cursores.llamadas,
              (std::vector<std::string>{"flags 3", "imagen", "Def\\CursoresJuego.dat",
                                        "ICONO_DEFECTO", "sin imagen"}));
}

TEST_F(InterfazJuegoTest, TheMissionStartBuildsTheInterfaceScreenWithItsPanels) {
    // Init alone leaves the interface hidden; Iniciar builds the interface screen and shows it.
    EXPECT_TRUE(interfaz.IsOculta());
    interfaz.Iniciar();
    ASSERT_NE(interfaz.DarPantallaInterfaz(), nullptr);
    EXPECT_FALSE(interfaz.IsOculta());
    for (const char* panel : {"PantallaMapa", "PantallaInfo", "PantallaOrdenes"}) {
        EXPECT_NE(interfaz.DarPantallaInterfaz()->BuscarHijo(panel), nullptr) << panel;
    }
    interfaz.OcultarInterfaz(true, false, false);
    EXPECT_TRUE(interfaz.IsOculta());
}

// --- the window's focus ---

// Switching away pauses a game on this machine and coming back lifts that pause; the same bit
// holds a script's scene (with its reduced steps, 0x80), and a window gaining focus, as it does
// when the program starts, must leave that hold alone. A network game is never paused.
TEST_F(InterfazJuegoTest, FocusPausesAndResumesTheGameButNeverReleasesAScenesHold) {
    constexpr uint32_t kPausa = 0x1;
    // The scene's value contains the pause bit 0x1 as well as 0x80. The flags alone therefore
    // cannot tell who paused, and the manager has to remember whether the pause was its own.
    constexpr uint32_t kEscena = 0x81;
    struct TCaso {
        const char* nombre;
        uint32_t flags;
        bool red;
        int salidas;  // times the window loses focus before it gains it again
        uint32_t fuera;
        uint32_t despues;
    };
    // In "away twice, back once" the second loss finds the bit already set by the manager itself,
    // and one return must still clear it, so losses are not counted. With zero losses the table
    // checks a gain of focus that had no loss before it.
    const TCaso casos[] = {
        {"away and back", 0, false, 1, kPausa, 0},
        {"away twice, back once", 0, false, 2, kPausa, 0},
        {"focus at the start of a scene", kEscena, false, 0, kEscena, kEscena},
        {"away and back during a scene", kEscena, false, 1, kEscena, kEscena},
        {"a network game", 0, true, 1, 0, 0},
    };
    // Every case ends with the window in focus, which leaves the manager with no pause of its own.
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Overwrites the mode's flags, so each case starts from its own value whatever the one
        // before it left.
        modo.flagsModo = caso.flags;
        modo.partidaRed = caso.red;
        for (int i = 0; i < caso.salidas; i++) {
            eventos.Activar(false);
        }
        EXPECT_EQ(modo.flagsModo, caso.fuera);
        eventos.Activar(true);
        EXPECT_EQ(modo.flagsModo, caso.despues);
    }
}

// --- the scroll step ---

struct TCasoBorde {
    int32_t x;
    int32_t y;
    float direccionX;
    float direccionZ;
};

TEST_F(InterfazJuegoTest, TheScreenEdgesScrollFromFourPixelsIn) {
    // The values sit on both sides of each limit: on a width of 1024, x = 1019 is still and x =
    // 1020 scrolls right; on a height of 768, y = 763 is still and y = 764 scrolls down, which is
    // -1 in z. The top edge gives +1.
    const TCasoBorde casos[] = {
        {1024 - 5, 300, 0.0f, 0.0f}, {1024 - 4, 300, 1.0f, 0.0f}, {0, 300, -1.0f, 0.0f},
        {500, 0, 0.0f, 1.0f},        {500, 768 - 4, 0.0f, -1.0f}, {500, 768 - 5, 0.0f, 0.0f},
    };
    for (const TCasoBorde& caso : casos) {
        shell.ratonX = caso.x;
        shell.ratonY = caso.y;
        // Direction and edge bit are worked out anew on each Tick: the cases share one interface,
        // and the last one must read zero right after a case that scrolled.
        interfaz.Tick();
        EXPECT_EQ(interfaz.DarDireccionDesplazamiento()[0], caso.direccionX) << caso.x;
        EXPECT_EQ(interfaz.DarDireccionDesplazamiento()[1], caso.direccionZ) << caso.y;
        const bool borde = caso.direccionX != 0.0f || caso.direccionZ != 0.0f;
        EXPECT_EQ((interfaz.DarFlags() & IJ_DESPLAZAR_BORDE) != 0, borde) << caso.x;
    }
}

TEST_F(InterfazJuegoTest, NoEdgeScrollInAWindowAndNoScrollWhileBlockedOrSwitchedOff) {
    // The pointer stays on the right edge for the whole test, so each zero comes from the
    // condition just set and the final 1.0 shows that the edge itself was live.
    shell.ratonX = 1023;
    shell.enVentana = true;
    interfaz.Tick();
    EXPECT_EQ(interfaz.DarDireccionDesplazamiento()[0], 0.0f);
    shell.enVentana = false;
    interfaz.BloquearInterfaz(true);
    interfaz.Tick();
    EXPECT_EQ(interfaz.DarDireccionDesplazamiento()[0], 0.0f);
    interfaz.BloquearInterfaz(false);
    // Switching the scroll off takes both debug bits. DEPURACION_SIN_SCROLL alone, as set further
    // down, has no effect and the edge scrolls again.
    modo.depuracion = DEPURACION_ACTIVA | DEPURACION_SIN_SCROLL;
    interfaz.Tick();
    EXPECT_EQ(interfaz.DarDireccionDesplazamiento()[0], 0.0f);
    modo.depuracion = DEPURACION_SIN_SCROLL;
    interfaz.Tick();
    EXPECT_EQ(interfaz.DarDireccionDesplazamiento()[0], 1.0f);
}

TEST_F(InterfazJuegoTest, APendingRequestIsHalvedIntoTheDirectionAndCleared) {
    // Window mode keeps the screen edges out, so the direction can come only from the request: 2.0
    // halved is 1.0. The second Tick reads 0 because a request serves one step.
    shell.enVentana = true;
    interfaz.PedirDesplazamiento(2.0f, 0.0f);
    interfaz.Tick();
    EXPECT_EQ(interfaz.DarDireccionDesplazamiento()[0], 1.0f);
    EXPECT_EQ(interfaz.DarDireccionDesplazamiento()[1], 0.0f);
    // A request alone sets no scroll-direction bit.
    EXPECT_EQ(interfaz.DarFlags() & (IJ_SCROLL_X_MAS | IJ_SCROLL_X_MENOS), 0u);
    interfaz.Tick();
    EXPECT_EQ(interfaz.DarDireccionDesplazamiento()[0], 0.0f);
}

TEST_F(InterfazJuegoTest, ArrowKeysMoveTheLookAtPointAlongTheCameraAndSetTheirBit) {
    shell.enVentana = true;
    camara.PonerModoJuego(true);
    camara.MirarPunto(CrearVector2D(10.0f, 10.0f), false, true);
    const TVector2D antes = camara.DarPuntoSuelo();
    eventos.PonerTecla(plat::VK_UP, true);
    interfaz.Tick();
    const TVector2D despues = camara.DarPuntoSuelo();
    // The 2.0 is the scroll speed set in SetUp, which makes the expected step 5 * 0.4 = 2.0 world
    // units. The distance is measured over x and z, so the test does not depend on where the
    // camera faces.
    const float paso = (2.0f + 3.0f) * 0.4f;
    const float dx = despues.x - antes.x;
    const float dz = despues.z - antes.z;
    EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), paso, 1e-3f);
    // The camera's own forward step of that length gives the same point.
    camara.MirarPunto(antes, false, true);
    camara.AvanzarAdelante(paso, false);
    EXPECT_NEAR(camara.DarPuntoSuelo().x, despues.x, 1e-4f);
    EXPECT_NEAR(camara.DarPuntoSuelo().z, despues.z, 1e-4f);
    EXPECT_NE(interfaz.DarFlags() & IJ_SCROLL_Z_MAS, 0u);
    EXPECT_NE(interfaz.DarFlags() & IJ_DESPLAZAR_TECLAS, 0u);
}

TEST_F(InterfazJuegoTest, ArrowKeysDoNothingWhileTheChatEditShows) {
    shell.enVentana = true;
    CControlGUI* chat = interfaz.DarPantallaJuego()->BuscarHijo(CInterfazJuego::kChatEdit);
    ASSERT_NE(chat, nullptr);
    // The chat edit counts as showing as soon as its hidden flag is off; no focus or text is
    // needed.
    chat->QuitarFlags(F_HIDDEN);
    eventos.PonerTecla(plat::VK_LEFT, true);
    interfaz.Tick();
    EXPECT_EQ(interfaz.DarDireccionDesplazamiento()[0], 0.0f);
    // The left key was never released, so hiding the edit is enough for the next Tick to scroll by
    // -1 without a new press.
    chat->AnyadirFlags(F_HIDDEN);
    interfaz.Tick();
    EXPECT_EQ(interfaz.DarDireccionDesplazamiento()[0], -1.0f);
}

TEST_F(InterfazJuegoTest, TheClockStartsAtNoughtAndShowsTheWorldsTimeEachTick) {
    const CControlGUI* reloj = interfaz.DarPantallaJuego()->BuscarHijo("Reloj");
    ASSERT_NE(reloj, nullptr);
    EXPECT_EQ(std::u16string(reloj->DarTexto()), u"00:00:00");
    // The world advances here without the interface, and the single Tick below brings the clock up
    // to date. The expected 66 seconds fit 15 updates a second: 1000 / 15 = 66.7, cut down to
    // whole seconds.
    for (int i = 0; i < 1000; i++) mundo.ActualizarEscenarioYScript();
    interfaz.Tick();
    EXPECT_EQ(std::u16string(reloj->DarTexto()), u"00:01:06");
}

TEST_F(InterfazJuegoTest, EachFrameChecksThePanelsAndEachTickAgesNoticesAndClosesTheTitle) {
    interfaz.PonerFlagsInterfaz(IJ_TITULO_MISION | IJ_REHACER_ORDENES | IJ_REHACER_INFO);
    // The panel work belongs to the frame and not to the tick: one Actualizar makes one check and
    // one highlight pass and clears both rebuild bits, while the title bit stays until Tick. No
    // render context is needed for it.
    interfaz.Actualizar(nullptr, 1.0f);
    EXPECT_EQ(interfaz.DarComprobacionesPanel(), 1);
    EXPECT_EQ(interfaz.DarResaltadosPanel(), 1);
    EXPECT_EQ(interfaz.DarFlags() & (IJ_REHACER_ORDENES | IJ_REHACER_INFO), 0u);
    interfaz.Tick();
    EXPECT_EQ(interfaz.DarFlags() & IJ_TITULO_MISION, 0u) << "no title widget: nothing to wait for";
}

TEST_F(InterfazJuegoTest, AMissionEndingWithTheBandsLeavesOnceTheyAreIn) {
    interfaz.PonerFlagsInterfaz(IJ_FIN_CON_CINE);
    interfaz.Tick();
    EXPECT_TRUE(modo.llamadas.empty()) << "the bands are not in yet";
    modo.victoria = true;
    // The ending waits for both bits together. The second Tick below proves that the mission is
    // finished once only, because the first one cleared IJ_FIN_CON_CINE.
    interfaz.PonerFlagsInterfaz(IJ_FIN_CON_CINE | IJ_CINEMASCOPE);
    interfaz.Tick();
    interfaz.Tick();
    EXPECT_EQ(modo.llamadas, std::vector<std::string>{"finalizar victoria menus"});
    EXPECT_EQ(interfaz.DarFlags() & IJ_FIN_CON_CINE, 0u);
}

TEST_F(InterfazJuegoTest, TheNoticeCursorReturnsToTheNewest53TicksAfterItsLastChange) {
    // Training notices, which are never merged, living past the wait.
    TAvisoJuego aviso;
    aviso.tipo = AVISO_ENTRENAMIENTO;
    // Must be more than the 53 ticks of the wait, or the notices would expire before the cursor
    // could return.
    aviso.vida = 100;
    for (int i = 0; i < 3; i++) interfaz.AnyadirAviso(aviso);
    // Moves the cursor off the newest of three notices, index 2, and starts the count. After 52
    // ticks it still reads 0, and the 53rd takes it to 2.
    interfaz.PonerAvisoActual(0);
    for (int i = 0; i < 52; i++) interfaz.Tick();
    EXPECT_EQ(interfaz.DarAvisoActual(), 0);
    interfaz.Tick();
    EXPECT_EQ(interfaz.DarAvisoActual(), 2);
}

// --- the event manager ---

TEST_F(InterfazJuegoTest, AKeyThreeTimesWithinASecondIsOneDoublePress) {
    Anotar();
    const std::string tecla = std::to_string(plat::VK_SPACE);
    // Presses 300 ms apart. The second pairs with the first and is told as a double before its
    // plain press, so the diary begins "tecla", "doble", "tecla". The third must not pair with the
    // second, which the double press has already used.
    for (uint32_t t : {100u, 400u, 700u}) {
        shell.tiempo = t;
        Tecla(SDLK_SPACE, true);
        Tecla(SDLK_SPACE, false);
    }
    EXPECT_EQ(Cuenta("tecla " + tecla), 3u);
    EXPECT_EQ(Cuenta("doble " + tecla), 1u);
    EXPECT_EQ(diario[1], "doble " + tecla);

    diario.clear();
    // A gap of exactly 1000 ms is already too long: the presses at 1700 and 2700 each come 1000 ms
    // after the one before, and neither makes a double.
    shell.tiempo = 700 + 1000;
    Tecla(SDLK_SPACE, true);
    shell.tiempo = 700 + 2000;
    Tecla(SDLK_SPACE, true);
    EXPECT_EQ(Cuenta("doble " + tecla), 0u);
}

TEST_F(InterfazJuegoTest, AReleaseWithoutItsPressReachesNobody) {
    Anotar();
    Boton(SDL_BUTTON_LEFT, false, 10, 20);
    // The text after the macro is evaluated only when the check fails, so front() is never called
    // on an empty diary.
    EXPECT_TRUE(diario.empty()) << diario.front();
    Boton(SDL_BUTTON_LEFT, true, 10, 20);
    Boton(SDL_BUTTON_LEFT, false, 10, 20);
    EXPECT_EQ(diario, (std::vector<std::string>{"pulsa 1 10,20", "suelta 1 10,20"}));
}

TEST_F(InterfazJuegoTest, SwitchingAwayReleasesTheHeldButtonAtThePointerAndClearsTheKeys) {
    Anotar();
    Boton(SDL_BUTTON_RIGHT, true, 10, 20);
    eventos.PonerTecla(plat::VK_UP, true);
    // The pointer is moved away from the press at 10,20 so that the expected release at 33,44 can
    // only have come from the shell's current position.
    shell.ratonX = 33;
    shell.ratonY = 44;
    SDL_Event evento = Vacio();
    evento.type = SDL_WINDOWEVENT;
    evento.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Enviar(evento);
    EXPECT_EQ(diario.back(), "suelta 2 33,44");
    EXPECT_FALSE(eventos.BotonDerAbajo());
    EXPECT_FALSE(eventos.TeclaAbajo(plat::VK_UP));
    EXPECT_TRUE(shell.pausaSonido);
    EXPECT_NE(modo.flagsModo & 0x1u, 0u);
}

TEST_F(InterfazJuegoTest, ALostCaptureEndsTheBoxDragAndTheNextReleaseReachesNobody) {
    Anotar();
    Boton(SDL_BUTTON_LEFT, true, 10, 20);
    interfaz.PonerFlagsInterfaz(interfaz.DarFlags() | IJ_MARCO_SELECCION);
    eventos.CapturaPerdida(1);
    EXPECT_EQ(interfaz.DarFlags() & IJ_MARCO_SELECCION, 0u);
    // Empties the press, and whatever the lost capture itself may have told the screen, so that
    // the check below sees the late release alone.
    diario.clear();
    Boton(SDL_BUTTON_LEFT, false, 10, 20);
    EXPECT_TRUE(diario.empty()) << diario.front();
}

// The right button stays held through all three turns. The later two are large on purpose: 20
// notches up from 8.8 overshoot the upper bound and stop at 20, and 40 down stop at 0 instead of
// going negative.
TEST_F(InterfazJuegoTest, TheWheelWithTheRightButtonHeldSpreadsTheMovePreviewWithinItsBounds) {
    Anotar();
    shell.ratonX = shell.ratonY = 400;
    Boton(SDL_BUTTON_RIGHT, true, 400, 400);
    Rueda(1);
    EXPECT_NEAR(interfaz.DarParametroPlanificador(), 8.8f, 1e-4f);
    Rueda(20);
    EXPECT_FLOAT_EQ(interfaz.DarParametroPlanificador(), 20.0f);
    Rueda(-40);
    EXPECT_FLOAT_EQ(interfaz.DarParametroPlanificador(), 0.0f);
}

// The in-game menu is the game screen's key: a screen over it takes Escape instead.
TEST_F(InterfazJuegoTest, EscapeGoesToTheScreenOnTop) {
    Anotar();
    Tecla(SDLK_ESCAPE, true);
    // The automatic repeat of a held key goes to the top screen as well, as a second plain press,
    // and does not fall through to the menu below.
    Tecla(SDLK_ESCAPE, true, true);
    EXPECT_TRUE(modo.llamadas.empty());
    EXPECT_EQ(Cuenta("tecla 27"), 2u);
}

// --- references, selection and groups ---

class SeleccionTest : public InterfazJuegoTest {
protected:
    void SetUp() override {
        InterfazJuegoTest::SetUp();
        // The unit and the race are defined before the civilisations and troops that name them.
        // Both sides share one race, so only ownership tells their troops apart.
        CDefinicionesTropaPrueba::Unidad("SOLDADO", "INFANTERIA_LIGERA", -1, "CUADRO");
        CDefinicionesTropaPrueba::Raza("Romanos", nullptr);
        roma = mundo.CrearCivilizacion("Roma", "Romanos", 2, "HUMANA");
        galia = mundo.CrearCivilizacion("Galia", "Romanos", 2, "HUMANA");
        ASSERT_NE(roma, nullptr);
        ASSERT_NE(galia, nullptr);
        // Makes Roma the player's side; troops of Galia then count as foreign to the selection.
        interfaz.PonerCivilizacion(roma);
    }
    // A troop registered with markers, its first soldier's marker on screen at x.
    CTropa* Tropa(CCivilizacion* civilizacion, float x, int32_t pantallaX) {
        CTropa* tropa = mundo.CrearTropa(civilizacion, 0.0f, CrearVector3(x, 0.0f, 5.0f), 2,
                                         "SOLDADO", "CUADRO", false);
        EXPECT_NE(tropa, nullptr);
        // ASSERT macros need a function that returns void, so a failed creation is reported by
        // EXPECT and left with a null return.
        if (tropa == nullptr) return nullptr;
        interfaz.RegistrarEnte(tropa->DarHandle(), TIPO_TROPA, 1);
        const int32_t soldado = tropa->DarUnidades().DarCabeza()->elemento->DarHandle();
        // The marker is placed by hand, since nothing is drawn in these tests and the box
        // selection needs a rectangle on screen: 20 by 20 pixels at height 300.
        interfaz.DarMarcadores().PonerRectangulo(TRectMarcador{pantallaX, 300, 20, 20},
                                                 REF_SOLDADO, soldado, true, nullptr);
        return tropa;
    }

    CDefinicionesTropaPrueba definiciones;
    CCivilizacion* roma = nullptr;
    CCivilizacion* galia = nullptr;
};

TEST_F(SeleccionTest, ABoxTakesTheOwnTroopsAndWithShiftOverAllSelectedTakesThemOut) {
    CTropa* a = Tropa(roma, 5.0f, 100);
    CTropa* b = Tropa(roma, 7.0f, 200);
    CTropa* ajena = Tropa(galia, 9.0f, 300);
    // The box covers all three markers, at x 100, 200 and 300, so the foreign troop is left out
    // for its side and not for its place.
    interfaz.SeleccionarCaja(0, 0, 1000, 700, nullptr);
    EXPECT_TRUE(a->EstaSeleccionada());
    EXPECT_TRUE(b->EstaSeleccionada());
    EXPECT_FALSE(ajena->EstaSeleccionada());
    EXPECT_EQ(interfaz.ContarTropasDistintas(), 2);

    eventos.PonerTecla(plat::VK_SHIFT, true);
    interfaz.SeleccionarCaja(0, 0, 1000, 700, nullptr);
    EXPECT_FALSE(a->EstaSeleccionada());
    EXPECT_FALSE(b->EstaSeleccionada());
    EXPECT_TRUE(interfaz.DarSeleccion().empty());

    // Shift is still held, but now only one of the two troops is selected. In that case the box
    // adds the missing one instead of taking troops out.
    interfaz.SeleccionarEnte(a, true);
    interfaz.SeleccionarCaja(0, 0, 1000, 700, nullptr);
    EXPECT_TRUE(a->EstaSeleccionada());
    EXPECT_TRUE(b->EstaSeleccionada());
}

TEST_F(SeleccionTest, TheBoxIsCutAHundredPixelsBelowThePanelTop) {
    interfaz.Iniciar();
    const int32_t arriba = interfaz.DarPantallaInterfaz()->DarY();
    CTropa* debajo = Tropa(roma, 5.0f, 100);
    // Tropa put the marker at height 300. It is removed and placed again relative to the panel,
    // whose top is known only from the interface screen.
    interfaz.DarMarcadores().Quitar(debajo->DarUnidades().DarCabeza()->elemento->DarHandle(),
                                    REF_SOLDADO);
    const int32_t soldado = debajo->DarUnidades().DarCabeza()->elemento->DarHandle();
    // The marker begins exactly at the cut, 100 pixels below the panel's top. The box reaches 300
    // below it and would cover the marker if it were not cut, as happens once the interface is
    // hidden.
    interfaz.DarMarcadores().PonerRectangulo(TRectMarcador{100, arriba + 100, 20, 20},
                                             REF_SOLDADO, soldado, true, nullptr);
    interfaz.SeleccionarCaja(0, 0, 1000, float(arriba + 300), nullptr);
    EXPECT_FALSE(debajo->EstaSeleccionada());
    interfaz.OcultarInterfaz(true, false, false);
    interfaz.SeleccionarCaja(0, 0, 1000, float(arriba + 300), nullptr);
    EXPECT_TRUE(debajo->EstaSeleccionada());
}

TEST_F(SeleccionTest, AnEntityForgottenLeavesItsGroupsTheSelectionAndTheActiveReference) {
    CTropa* a = Tropa(roma, 5.0f, 100);
    const int32_t id = a->DarHandle();
    interfaz.SeleccionarEnte(a, true);
    interfaz.AsignarNumeroGrupo(2, id);
    interfaz.AsignarNumeroGrupo(5, id);
    interfaz.PonerRefActiva(interfaz.BuscarRef(id, REF_TROPA));
    const int32_t refs = interfaz.DarNumRefs();

    // An id with no reference must change nothing: the count stays and the real troop keeps its
    // place.
    interfaz.OlvidarEnte(id + 12345, nullptr);
    EXPECT_EQ(interfaz.DarNumRefs(), refs);
    EXPECT_TRUE(interfaz.ContieneTropa(id));

    // The troop is in two groups, in the selection and in the active reference, yet only one
    // reference disappears: the others merely name it. The active reference must become null, or
    // it would point at a removed entry.
    interfaz.OlvidarEnte(id, nullptr);
    EXPECT_FALSE(interfaz.ContieneTropa(id));
    EXPECT_TRUE(interfaz.DarGrupo(2).empty());
    EXPECT_TRUE(interfaz.DarGrupo(5).empty());
    EXPECT_EQ(interfaz.DarRefActiva(), nullptr);
    EXPECT_EQ(interfaz.DarNumRefs(), refs - 1);
}

TEST_F(SeleccionTest, RegisteringAgainAnswersTheSameReference) {
    CTropa* a = Tropa(roma, 5.0f, 100);
    const int32_t refs = interfaz.DarNumRefs();
    interfaz.RegistrarEnte(a->DarHandle(), TIPO_TROPA, 1);
    EXPECT_EQ(interfaz.DarNumRefs(), refs);
}

TEST_F(SeleccionTest, AStaleIdIsSkippedAndGroupZeroIsNeverHighlighted) {
    CTropa* a = Tropa(roma, 5.0f, 100);
    const int32_t id = a->DarHandle();
    // The altered handle keeps the low 16 bits of the real one and differs above them, so a lookup
    // that compared only the low part would wrongly select the troop.
    interfaz.SeleccionarEntePorHandle(id + 0x10000, true);
    EXPECT_TRUE(interfaz.DarSeleccion().empty());
    interfaz.SeleccionarEntePorHandle(id, true);
    interfaz.PonerGrupo(0, {id});
    interfaz.PonerGrupo(1, {id});
    // Groups 0 and 1 hold the same selected troop, so group 0 does count as selected. The
    // difference appears only in the highlight that RefrescarBotonesGrupo works out.
    EXPECT_TRUE(interfaz.GrupoSeleccionado(0, true));
    interfaz.RefrescarBotonesGrupo();
    EXPECT_FALSE(interfaz.GrupoResaltado(0));
    EXPECT_TRUE(interfaz.GrupoResaltado(1));
}

// --- picking ---

TEST(InterfazJuegoPicking, WithoutAWorldThePointerIsOverGroundWithNoPoint) {
    CServiciosShellPrueba shell;
    CRaizDatosJuego raiz;
    CModoJuegoInterfazPrueba modo;
    CInterfazJuego interfaz;
    ASSERT_EQ(interfaz.Init(&modo, 0), 0);
    TResultadoPicking resultado;
    // Starts from another type so that the ground answer below must have been written by the call
    // and cannot be a default left in the result.
    resultado.tipo = PICKING_ESTRUCTURA;
    interfaz.DarElementoBajoPunto(10.0f, 10.0f, &resultado);
    EXPECT_EQ(resultado.tipo, PICKING_SUELO);
    EXPECT_FALSE(resultado.valido);
    EXPECT_EQ(resultado.estructura, nullptr);
}

}  // namespace
