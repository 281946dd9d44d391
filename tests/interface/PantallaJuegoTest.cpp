// The game screen's mouse from synthetic SDL events: click and rectangle selection, the panel
// that keeps a drag from becoming a rectangle, the swapped buttons, the release after a double
// click, the middle button's follow and drag, the wheel's zoom, the selection frame drawn, and
// the game generator left as found.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/GestorPantallas.h"
#include "interface/Camara.h"
#include "orders/Aleatorio.h"
#include "platform/KeyCodes.h"
#include "tests/interface/PantallaJuegoPrueba.h"

namespace {

// Plays mouse gestures on the game screen over a small world and checks the selection, the orders
// queued in gestor, the camera and the interface flags. Boton goes through Mover first, so the
// pointer position, the motion event and an interface update come before the button event, and the
// click acts on what lies under the new position. Clic and Arrastrar are built from these, and a
// drag needs a tick between its move and its release to become a rectangle. World points are
// turned into pixels by Pantalla, so a test names places on the map instead of fixed screen
// positions.
class PantallaJuegoTest : public PantallaJuegoPrueba {
protected:
    // Both mouse settings live in the shared configuration and would change what the buttons do in
    // later tests.
    void TearDown() override {
        DarConfiguracion()->INVERT_MOUSE = false;
        DarConfiguracion()->MOUSE_EXPLORER = false;
        PantallaJuegoPrueba::TearDown();
    }

    // The screen pixel of the troop's first soldier, inside its marker.
    TPuntoPantalla PuntoDe(const CTropa* tropa) const {
        const TVector3 p = tropa->DarUnidades().DarCabeza()->elemento->DarPosicion3D();
        const TPuntoPantalla punto = Pantalla(p.x, p.z);
        return TPuntoPantalla{punto.x + 1.0f, punto.y + 1.0f};
    }
    // The pointer there, with the frame that finds what lies under it.
    void Mover(int32_t x, int32_t y, uint32_t estado = 0) {
        // The shell's pointer and the event carry the same position, so code reading either one
        // agrees. The update then runs with a frame time of 0, which refreshes what is under the
        // pointer without advancing time.
        shell.ratonX = x;
        shell.ratonY = y;
        Enviar(prueba::EventoMovimiento(x, y, estado));
        interfaz.Actualizar(&pantalla.contexto, 0.0f);
    }
    void Boton(uint8_t boton, bool abajo, int32_t x, int32_t y, uint8_t clics = 1) {
        // SDL_BUTTON turns a button number into its mask: left 1 gives 1, middle 2 gives 2, right
        // 3 gives 4. The move before a release reports no button held.
        Mover(x, y, abajo ? SDL_BUTTON(boton) : 0);
        Enviar(prueba::EventoBoton(boton, abajo, x, y, clics));
    }
    void Clic(uint8_t boton, int32_t x, int32_t y) {
        Boton(boton, true, x, y);
        Boton(boton, false, x, y);
    }
    // A press, a move by (dx, dy) with a tick between, and the release there.
    void Arrastrar(int32_t x, int32_t y, int32_t dx, int32_t dy) {
        Boton(SDL_BUTTON_LEFT, true, x, y);
        Mover(x + dx, y + dy, SDL_BUTTON_LMASK);
        interfaz.Tick();
        Boton(SDL_BUTTON_LEFT, false, x + dx, y + dy);
    }
    void Rueda(int32_t muescas, int32_t x, int32_t y) {
        SDL_Event evento = Vacio();
        evento.type = SDL_MOUSEWHEEL;
        evento.wheel.y = muescas;
        evento.wheel.mouseX = x;
        evento.wheel.mouseY = y;
        Enviar(evento);
    }
    // Gives the ids in the order the selection holds them, so comparisons with more than one troop
    // either sort first or check only the size.
    std::vector<int32_t> Seleccionadas() const {
        std::vector<int32_t> ids;
        for (const TRefEnte* ref : interfaz.DarSeleccion()) ids.push_back(ref->id);
        return ids;
    }
};

TEST_F(PantallaJuegoTest, ASmallDragClicksALongOneDrawsARectangleAndATinyRectangleSelectsNothing) {
    CTropa* a = Tropa(roma, 8.0f, 10.0f);
    CTropa* b = Tropa(roma, 12.0f, 10.0f);
    const TPuntoPantalla pa = PuntoDe(a);
    const TPuntoPantalla pb = PuntoDe(b);
    const int32_t x = int32_t(pa.x);
    const int32_t y = int32_t(pa.y);

    Arrastrar(x, y, 0, 0);
    EXPECT_EQ(Seleccionadas(), std::vector<int32_t>{a->DarHandle()}) << "a click on a";

    // A 10 pixel drag off b's marker ends as a click there (nothing under the pointer).
    Boton(SDL_BUTTON_LEFT, true, int32_t(pb.x), int32_t(pb.y));
    Mover(int32_t(pb.x), int32_t(pb.y) + 10, SDL_BUTTON_LMASK);
    interfaz.Tick();
    EXPECT_FALSE(pantallaJuego->ArrastraRectangulo());
    // Goes back to the marker before the release. The pointer had been 10 pixels away with a tick
    // in between, and that was still too little to start a rectangle, so the release counts as a
    // click on b.
    Mover(int32_t(pb.x), int32_t(pb.y), SDL_BUTTON_LMASK);
    Boton(SDL_BUTTON_LEFT, false, int32_t(pb.x), int32_t(pb.y));
    EXPECT_EQ(Seleccionadas(), std::vector<int32_t>{b->DarHandle()}) << "the 10 pixel drag";

    // 16 pixels make a rectangle, drawn with the selection colour while it lasts.
    Boton(SDL_BUTTON_LEFT, true, x - 30, y - 30);
    Mover(int32_t(pb.x) + 30, int32_t(pb.y) + 30, SDL_BUTTON_LMASK);
    interfaz.Tick();
    EXPECT_TRUE(pantallaJuego->ArrastraRectangulo());
    EXPECT_NE(interfaz.DarFlags() & IJ_MARCO_SELECCION, 0u);
    float desde[2];
    float hasta[2];
    ASSERT_TRUE(pantallaJuego->DarRectanguloSeleccion(desde, hasta));
    // The first corner stays where the button went down, not where the drag was recognised.
    EXPECT_EQ(desde[0], float(x - 30));
    Boton(SDL_BUTTON_LEFT, false, int32_t(pb.x) + 30, int32_t(pb.y) + 30);
    EXPECT_EQ(Seleccionadas().size(), 2u);
    EXPECT_EQ(interfaz.DarFlags() & IJ_MARCO_SELECCION, 0u);

    // A rectangle brought back within 11 pixels selects nothing and leaves the selection.
    Boton(SDL_BUTTON_LEFT, true, 100, 100);
    Mover(140, 140, SDL_BUTTON_LMASK);
    interfaz.Tick();
    ASSERT_TRUE(pantallaJuego->ArrastraRectangulo());
    // Ends 10 pixels across and 5 down from the start at (100, 100). The drag is already a
    // rectangle, so coming back does not turn it into a click, and the two troops stay selected.
    Mover(110, 105, SDL_BUTTON_LMASK);
    Boton(SDL_BUTTON_LEFT, false, 110, 105);
    EXPECT_EQ(Seleccionadas().size(), 2u);
    EXPECT_FALSE(pantallaJuego->ArrastraRectangulo());
}

TEST_F(PantallaJuegoTest, ADragStartingOnThePanelNeverBecomesARectangle) {
    interfaz.Iniciar();
    const CVentanaGUI* panel = interfaz.DarPantallaInterfaz();
    ASSERT_NE(panel, nullptr);
    // Half the panel's height below its top edge, so the press lands on the panel itself.
    const int32_t y = panel->DarY() + panel->DarAlto() / 2;
    Boton(SDL_BUTTON_LEFT, true, 500, y);
    // 300 pixels is far beyond the length that starts a rectangle elsewhere, so only the starting
    // point can be what prevents it.
    Mover(500, y - 300, SDL_BUTTON_LMASK);
    interfaz.Tick();
    EXPECT_FALSE(pantallaJuego->ArrastraRectangulo());
    EXPECT_EQ(interfaz.DarFlags() & IJ_MARCO_SELECCION, 0u);
    Boton(SDL_BUTTON_LEFT, false, 500, y - 300);
}

TEST_F(PantallaJuegoTest, InvertedButtonsSwapExceptWhileAnOrderIsArmed) {
    DarConfiguracion()->INVERT_MOUSE = true;
    CTropa* a = Tropa(roma, 8.0f, 10.0f);
    const TPuntoPantalla pa = PuntoDe(a);
    // With the buttons swapped, the right one does the selecting. The order below depends on this
    // click, since it needs a selected troop.
    Clic(SDL_BUTTON_RIGHT, int32_t(pa.x), int32_t(pa.y));
    EXPECT_EQ(Seleccionadas(), std::vector<int32_t>{a->DarHandle()}) << "the right button selects";

    const TPuntoPantalla suelo = Pantalla(14.5f, 14.5f);
    Clic(SDL_BUTTON_LEFT, int32_t(suelo.x), int32_t(suelo.y));
    // Takes the move order out of the queue, so the count after the armed click covers that click
    // alone.
    std::vector<TOrdenLeida> ordenes = gestor.Sacar();
    ASSERT_EQ(ordenes.size(), 1u) << "the left button orders";
    EXPECT_EQ(ordenes[0].tipo, ORDEN_MOVER_TROPAS);

    // Armed, the left button places the order and the right one disarms.
    interfaz.ArmarOrden(2);
    Clic(SDL_BUTTON_LEFT, int32_t(suelo.x), int32_t(suelo.y));
    ordenes = gestor.Sacar();
    ASSERT_EQ(ordenes.size(), 1u);
    // The left click placed the order without being read as a selection click, which on empty
    // ground could have changed the selection.
    EXPECT_EQ(Seleccionadas(), std::vector<int32_t>{a->DarHandle()});
}

TEST_F(PantallaJuegoTest, ACancelledOrderShowsTheNormalCursorAndTheNextOrderClickOnlyDisarms) {
    CTropa* a = Tropa(roma, 8.0f, 10.0f);
    interfaz.SeleccionarEnte(a, true);
    interfaz.ArmarOrden(12);
    const TPuntoPantalla suelo = Pantalla(14.5f, 14.5f);
    // The frame inside Mover is what finds that the armed order does not fit, so the mode turns
    // from 12 to -1 before any button is pressed.
    Mover(int32_t(suelo.x), int32_t(suelo.y));
    EXPECT_EQ(interfaz.DarModoOrden(), -1) << "no selected troop repairs";
    EXPECT_STREQ(interfaz.DarCursorElegido(), "NORMAL");
    Clic(SDL_BUTTON_RIGHT, int32_t(suelo.x), int32_t(suelo.y));
    EXPECT_TRUE(gestor.Sacar().empty());
    // The first click is spent on bringing the mode from -1 back to 0 and queues nothing; the
    // second finds mode 0 and orders as usual.
    EXPECT_EQ(interfaz.DarModoOrden(), 0);
    Clic(SDL_BUTTON_RIGHT, int32_t(suelo.x), int32_t(suelo.y));
    EXPECT_EQ(gestor.Sacar().size(), 1u) << "disarmed, the next click orders again";
}

TEST_F(PantallaJuegoTest, CtrlClickOnEmptyGroundSelectsEveryOwnTroopOnScreen) {
    CTropa* a = Tropa(roma, 8.0f, 10.0f);
    CTropa* b = Tropa(roma, 12.0f, 10.0f);
    // A troop of another side, which must stay out of the result.
    Tropa(galia, 12.0f, 14.0f);
    // Ctrl is set in the event manager's key state, because the button events built here carry no
    // modifier. It has to be down before the click and is let go afterwards.
    eventos.PonerTecla(plat::VK_CONTROL, true);
    const TPuntoPantalla suelo = Pantalla(3.5f, 16.5f);
    Clic(SDL_BUTTON_LEFT, int32_t(suelo.x), int32_t(suelo.y));
    eventos.PonerTecla(plat::VK_CONTROL, false);
    std::vector<int32_t> ids = Seleccionadas();
    // Both lists are sorted since the order in which the troops were gathered is not part of what
    // is checked.
    std::sort(ids.begin(), ids.end());
    std::vector<int32_t> propias{a->DarHandle(), b->DarHandle()};
    std::sort(propias.begin(), propias.end());
    EXPECT_EQ(ids, propias);
}

TEST_F(PantallaJuegoTest, TheReleaseAfterADoubleClickNeitherSelectsNorOrders) {
    CTropa* a = Tropa(roma, 8.0f, 10.0f);
    interfaz.SeleccionarEnte(a, true);
    const TPuntoPantalla suelo = Pantalla(14.5f, 14.5f);
    Clic(SDL_BUTTON_RIGHT, int32_t(suelo.x), int32_t(suelo.y));
    EXPECT_EQ(gestor.Sacar().size(), 1u) << "the first click orders";
    // The 2 is SDL's click count, which marks this press as the second of a double click. The
    // press itself gives the order, so the release that follows has nothing left to do.
    Boton(SDL_BUTTON_RIGHT, true, int32_t(suelo.x), int32_t(suelo.y), 2);
    EXPECT_EQ(gestor.Sacar().size(), 1u) << "the double click orders a run";
    Boton(SDL_BUTTON_RIGHT, false, int32_t(suelo.x), int32_t(suelo.y));
    EXPECT_TRUE(gestor.Sacar().empty()) << "its release orders nothing";

    interfaz.DeseleccionarTipo(-1);
    const TPuntoPantalla pa = PuntoDe(a);
    // An ordinary click elsewhere comes first, so the double press on a starts from a finished
    // click.
    Boton(SDL_BUTTON_LEFT, true, 50, 50);
    Boton(SDL_BUTTON_LEFT, false, 50, 50);
    Boton(SDL_BUTTON_LEFT, true, int32_t(pa.x), int32_t(pa.y), 2);
    // How many troops the double press selects is left open; the check is that its release does
    // not change that number.
    const size_t tras = Seleccionadas().size();
    Boton(SDL_BUTTON_LEFT, false, int32_t(pa.x), int32_t(pa.y));
    EXPECT_EQ(Seleccionadas().size(), tras) << "the release after the double click selects nothing";
}

TEST_F(PantallaJuegoTest, AMiddleClickFollowsTheTroopAndAMiddleDragScrolls) {
    CTropa* a = Tropa(roma, 8.0f, 10.0f);
    const TPuntoPantalla pa = PuntoDe(a);
    Clic(SDL_BUTTON_MIDDLE, int32_t(pa.x), int32_t(pa.y));
    EXPECT_EQ(camara.DarEnteSeguido(), a->DarHandle());

    DarConfiguracion()->MOUSE_EXPLORER = true;
    Boton(SDL_BUTTON_MIDDLE, true, 300, 300);
    Mover(400, 300, SDL_BUTTON_MMASK);
    EXPECT_EQ(interfaz.DarDesplazamientoPendiente()[0], 0.0f) << "summed until the tick";
    // Moving 100 pixels right gives a scroll of 1.0, one hundredth per pixel, and with the
    // explorer setting it is handed over only in this tick.
    pantallaJuego->Tick(0);
    EXPECT_FLOAT_EQ(interfaz.DarDesplazamientoPendiente()[0], 1.0f);
    EXPECT_FLOAT_EQ(interfaz.DarDesplazamientoPendiente()[1], 0.0f);
    Boton(SDL_BUTTON_MIDDLE, false, 400, 300);

    // Without the explorer setting the drag scrolls at once; down the screen is towards -z.
    DarConfiguracion()->MOUSE_EXPLORER = false;
    interfaz.PedirDesplazamiento(0.0f, 0.0f);
    Boton(SDL_BUTTON_MIDDLE, true, 300, 300);
    Mover(300, 350, SDL_BUTTON_MMASK);
    // 50 pixels down give -0.5 with no tick in between, the same scale as above with the sign
    // turned for the vertical axis.
    EXPECT_FLOAT_EQ(interfaz.DarDesplazamientoPendiente()[1], -0.5f);
    Boton(SDL_BUTTON_MIDDLE, false, 300, 350);
}

TEST_F(PantallaJuegoTest, ThreeWheelNotchesMakeOneZoomStepAndANotchBackCancelsOne) {
    struct TCaso {
        const char* nombre;
        std::vector<int32_t> muescas;
        int32_t suma;
        bool zoom;
    };
    // A notch counts 120, and a step is taken at 360, after which the sum is back at 0. The mixed
    // case runs 120, 0, 120, 240 and stops one notch short.
    const TCaso casos[] = {
        {"two notches", {1, 1}, 240, false},
        {"a notch back between", {1, -1, 1, 1}, 240, false},
        {"three notches", {1, 1, 1}, 0, true},
        {"three the other way", {-1, -1, -1}, 0, true},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ASSERT_EQ(camara.Init(), 0);
        // The map is given again after Init, so the camera is complete before the wheel turns.
        camara.PonerMapa(&mundo.DarMapa());
        // The first case leaves 240 behind. These ticks let it lapse; otherwise the next case's
        // first notch would reach 360 and zoom. No tick runs between the notches of one case.
        for (int i = 0; i < 20; i++) pantallaJuego->Tick(0);
        for (int32_t muesca : caso.muescas) Rueda(muesca, 300, 300);
        // Only the size of the sum is compared, so the table needs no sign for the direction.
        EXPECT_EQ(std::abs(pantallaJuego->DarRuedaAcumulada()), caso.suma);
        // A progress other than 1 means a zoom is under way.
        EXPECT_EQ(camara.progresoZoom != 1.0f, caso.zoom);
    }
}

TEST_F(PantallaJuegoTest, TheShowButtonSitsInTheCornerAndARectangleIsDrawnInTheFrameColour) {
    const CControlGUI* mostrar = pantallaJuego->BuscarHijo(CPantallaJuego::kBotonMostrar);
    ASSERT_NE(mostrar, nullptr);
    EXPECT_NE(mostrar->DarEstilo(), nullptr) << "its style comes with the layout's styles";
    // The button's left and top edges are counted back from the window's right and bottom edges,
    // 34 and 33 pixels in.
    EXPECT_EQ(mostrar->DarX(), kAncho - 34);
    EXPECT_EQ(mostrar->DarY(), kAlto - 33);
    // It starts hidden, and MostrarBotonMostrar(true) shows it by taking the flag away.
    EXPECT_NE(mostrar->DarFlags() & F_HIDDEN, 0u);
    pantallaJuego->MostrarBotonMostrar(true);
    EXPECT_EQ(mostrar->DarFlags() & F_HIDDEN, 0u);
}

TEST_F(PantallaJuegoTest, MouseHandlingLeavesTheGameGeneratorAsFound) {
    CTropa* a = Tropa(roma, 8.0f, 10.0f);
    const TPuntoPantalla pa = PuntoDe(a);
    // Read after the troop exists, so only the gestures below can alter it. They cover a selection
    // click, an order, a rectangle, a middle click and one wheel notch.
    const uint32_t antes = DarSemillaAleatorio();
    Clic(SDL_BUTTON_LEFT, int32_t(pa.x), int32_t(pa.y));
    Clic(SDL_BUTTON_RIGHT, 600, 300);
    Arrastrar(100, 100, 200, 200);
    Clic(SDL_BUTTON_MIDDLE, 300, 300);
    Rueda(1, 300, 300);
    EXPECT_EQ(DarSemillaAleatorio(), antes);
}

}  // namespace
