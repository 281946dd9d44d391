// The interface screen and its orders panel: the style table, the layout at a window's size, the
// rows and columns of order buttons, the tabs and their placeholders, the lookups, the pushed and
// active buttons, and the order button's events and automatic overlay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/EstiloGUI.h"
#include "interface/BotonOrden.h"
#include "tests/interface/PanelOrdenesPrueba.h"

namespace {

// Checks where the orders panel puts its buttons and how it finds, pushes and clears them, along
// with the layout of the screen around it. Tests fill a TBotonOrdenPedido, directly or through
// Anyadir, and hand it to AnyadirBotonOrden, which picks the row and column and returns the
// button's place in its row, or -1 when refused. The results are then read from the rows, the
// child list and the buttons themselves. Buttons stay in the panel until Vaciar, so later steps in
// a test build on earlier ones.
class PantallaOrdenesTest : public PanelOrdenesTest {
protected:
    int32_t Anyadir(int32_t fila, int32_t modoColumna = 0, const char* nombre = "Boton",
                    int32_t codigo = 1, int32_t estilo = 0) {
        TBotonOrdenPedido pedido;
        pedido.codigo = codigo;
        pedido.fila = fila;
        pedido.estilo = estilo;
        pedido.nombre = nombre;
        pedido.modoColumna = modoColumna;
        // A cell packs its column in the low 16 bits and its row in the high ones: 2 | (3 << 16)
        // is column 2, row 3.
        pedido.celda = 2 | (3 << 16);
        return ordenes->AnyadirBotonOrden(pedido);
    }
    // The row of each button, in the order they were added.
    std::vector<int32_t> FilasDeBotones() const {
        std::vector<std::pair<CBotonOrden*, int32_t>> todos;
        for (int32_t fila = 0; fila < CPantallaOrdenes::kNumFilas; fila++) {
            for (CBotonOrden* boton : ordenes->DarFila(fila)) todos.push_back({boton, fila});
        }
        std::vector<int32_t> filas;
        for (auto* nodo = ordenes->DarHijos().DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
            for (const auto& [boton, fila] : todos) {
                if (boton == nodo->elemento) filas.push_back(fila);
            }
        }
        return filas;
    }
};

TEST_F(PantallaOrdenesTest, TheStyleTableHoldsTwelveStylesAndNothingOutsideIt) {
    EXPECT_EQ(pantallaInterfaz->DarNumEstilos(), 12);
    EXPECT_STREQ(CPantallaInterfaz::DarNombreEstilo(0), "OrdenesBasicas");
    EXPECT_STREQ(CPantallaInterfaz::DarNombreEstilo(2), "OrdenesEntrenarGalos");
    EXPECT_STREQ(CPantallaInterfaz::DarNombreEstilo(6), "EstiloTropasSeleccion");
    EXPECT_STREQ(CPantallaInterfaz::DarNombreEstilo(11), "EstiloInfoEstructuras");
    EXPECT_EQ(CPantallaInterfaz::DarNombreEstilo(-1), nullptr);
    EXPECT_EQ(CPantallaInterfaz::DarNombreEstilo(12), nullptr);
    // A name in the table is not enough; the screen must also have the style itself for every
    // index from 0 to 11.
    for (int32_t i = 0; i < 12; i++) EXPECT_NE(pantallaInterfaz->DarEstilo(i), nullptr) << i;
    // A style index outside the table adds no button.
    EXPECT_EQ(Anyadir(0, 0, "Fuera", 1, 12), -1);
    EXPECT_EQ(Anyadir(0, 0, "Fuera", 1, -1), -1);
    EXPECT_FALSE(ordenes->HayBotones());
}

TEST_F(PantallaOrdenesTest, TheScreenSpansTheWindowAlongItsBottom) {
    struct TCaso {
        int32_t ancho, alto;
    };
    for (const TCaso caso : {TCaso{1024, 768}, TCaso{640, 480}, TCaso{1280, 1024}}) {
        SCOPED_TRACE(caso.ancho);
        interfaz.Redimensionar(caso.ancho, caso.alto);
        EXPECT_EQ(pantallaInterfaz->DarAncho(), caso.ancho);
        // The strip is 120 pixels high, so its top is at 648 in a window 768 high.
        EXPECT_EQ(pantallaInterfaz->DarY(), caso.alto - 120);
        EXPECT_EQ(pantallaInterfaz->DarPanelMapa()->DarX(), 0);
        EXPECT_EQ(ordenes->DarX(), caso.ancho - 320);
        EXPECT_EQ(pantallaInterfaz->DarPanelInfo()->DarX(), 160);
        // The info panel takes what remains between the 160 pixels on the left and the 320 of the
        // orders panel: 1024 leaves 544, and 640 leaves 160.
        EXPECT_EQ(pantallaInterfaz->DarPanelInfo()->DarAncho(), caso.ancho - 320 - 160);
    }
    // Only the panels take the mouse: the info panel is 100 pixels high in a 120-pixel strip.
    const int32_t arriba = pantallaInterfaz->DarY();
    // The window is still 1280 by 1024 from the last case, so the strip starts at 904 and the info
    // panel covers x from 160 up to 960.
    EXPECT_TRUE(pantallaInterfaz->ContienePunto(300, arriba + 50));
    EXPECT_FALSE(pantallaInterfaz->ContienePunto(300, arriba + 110));
    // The same height of 110 counts here, because x = 1279 falls in the orders panel, which starts
    // at 960.
    EXPECT_TRUE(pantallaInterfaz->ContienePunto(1279, arriba + 110));
    pantallaInterfaz->AnyadirFlags(F_HIDDEN);
    // The point that was inside a moment ago is no longer taken once the screen is hidden.
    EXPECT_FALSE(pantallaInterfaz->ContienePunto(300, arriba + 50));
}

TEST_F(PantallaOrdenesTest, AButtonGoesToTheNextRowWhenItsRowIsFullButNeverBeyondTheLast) {
    // Five in row 0, a sixth passes to row 1; five more fill row 2 and an eleventh asked for
    // row 2 stays there.
    for (int32_t i = 0; i < 5; i++) EXPECT_EQ(Anyadir(0), i + 1);
    // The result is the place within the row finally used, so the sixth button returns 1 as the
    // first of row 1.
    EXPECT_EQ(Anyadir(0), 1);
    for (int32_t i = 0; i < 5; i++) EXPECT_EQ(Anyadir(2), i + 1);
    // Row 2 is the last and has nowhere to pass its buttons on to, so it grows to six.
    EXPECT_EQ(Anyadir(2), 6);
    EXPECT_EQ(FilasDeBotones(), (std::vector<int32_t>{0, 0, 0, 0, 0, 1, 2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(ordenes->DarFila(2).size(), 6u);
}

// A people that trains more than ten kinds: the eleventh and twelfth buttons asked for row 0 pass
// over the two full rows to the last one, where they stand inside the panel.
TEST_F(PantallaOrdenesTest, AButtonPassesOverEveryFullRow) {
    for (int32_t i = 0; i < 12; i++) ASSERT_GT(Anyadir(0), 0);
    // Five fit in row 0 and five in row 1; the remaining two skip both and land in row 2.
    EXPECT_EQ(FilasDeBotones(), (std::vector<int32_t>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2}));
    for (const CBotonOrden* boton : ordenes->DarFila(2)) {
        // Checks the right edge, since a button past the last column would still be in the row's
        // list but partly outside the panel.
        EXPECT_LE(boton->DarX() + boton->DarAncho(), ordenes->DarAncho()) << boton->DarNombre();
    }
}

TEST_F(PantallaOrdenesTest, ButtonsStandAtTheirColumnFromTheLeftOrTheRight) {
    struct TCaso {
        const char* nombre;
        int32_t fila, modoColumna, columna, columnaFija;
        int32_t columnaEsperada;
    };
    // Mode 0 counts columns from the left and mode 1 from the right, where the first column is 4.
    // A columna of 0 or more wins over the mode, and mode 7 takes columnaFija. The cases share one
    // panel, so each "second" depends on the "first" before it.
    const TCaso casos[] = {
        {"first from the left", 0, 0, -1, 0, 0},  {"second from the left", 0, 0, -1, 0, 1},
        {"first from the right", 1, 1, -1, 0, 4}, {"second from the right", 1, 1, -1, 0, 3},
        {"a given column", 2, 0, 2, 0, 2},        {"the column the other mode names", 2, 7, -1, 3, 3},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        TBotonOrdenPedido pedido;
        pedido.codigo = 5;
        pedido.fila = caso.fila;
        pedido.nombre = caso.nombre;
        pedido.modoColumna = caso.modoColumna;
        pedido.columna = caso.columna;
        pedido.columnaFija = caso.columnaFija;
        pedido.celda = 4 | (6 << 16);
        // Row 1 also stands for disabled buttons and row 2 for those that hear the right button,
        // so one loop covers the flags as well as the places.
        pedido.deshabilitado = caso.fila == 1;
        pedido.escuchaDerecho = caso.fila == 2;
        ASSERT_GT(ordenes->AnyadirBotonOrden(pedido), 0);
        // The newest button of a row is at its end.
        const CBotonOrden* boton = ordenes->DarFila(caso.fila).back();
        // This comes to 138 + 34 per column: column 0 at 138, column 4 at 274. With a width of 32
        // the last one ends at 306, inside the panel's 320.
        EXPECT_EQ(boton->DarX(), 320 + 34 * caso.columnaEsperada - 182);
        // This comes to 9 + 33 per row, so the rows start at 9, 42 and 75.
        EXPECT_EQ(boton->DarY(), 33 * caso.fila + 120 - 111);
        EXPECT_EQ(boton->DarAncho(), 32);
        EXPECT_EQ(boton->DarAlto(), 31);
        EXPECT_EQ(boton->DarId(), 0);
        EXPECT_EQ(boton->DarCodigo(), 5);
        EXPECT_EQ(boton->DarTexX(), 4);
        EXPECT_EQ(boton->DarTexY(), 6);
        EXPECT_STREQ(boton->DarNombreEstilo(), "OrdenesBasicas");
        EXPECT_EQ(boton->TieneFlags(F_DISABLED), caso.fila == 1);
        EXPECT_EQ(boton->TieneFlags(F_LISTEN_RBUTTON), caso.fila == 2);
        EXPECT_TRUE(boton->TieneFlags(F_HASTOOLTIP | F_NOFOCUS));
        const auto* parametro = static_cast<const TParametroOrden*>(boton->DarParametro());
        ASSERT_NE(parametro, nullptr);
        EXPECT_EQ(parametro->codigo, 5);
        // The parameter keeps the cell packed, while DarTexX and DarTexY above give the two
        // halves.
        EXPECT_EQ(parametro->celda, 4 | (6 << 16));
    }
}

TEST_F(PantallaOrdenesTest, TheShownTabIsPushedOnlyWhileSomeRowHoldsAButton) {
    const auto estado = [this](int32_t pestanya) {
        return ordenes->DarBotonPestanya(pestanya)->DarEstado();
    };
    EXPECT_EQ(ordenes->SeleccionarPestanya(1), 1);
    // The tab does become the current one, as the returned 1 shows, but its button stays normal
    // because no row holds a button.
    EXPECT_EQ(estado(1), ST_NORMAL);
    Anyadir(0);
    // Selecting the same tab again is not a no-op: it sets the tab buttons' states anew, now that
    // there is an order button.
    ordenes->SeleccionarPestanya(1);
    EXPECT_EQ(estado(0), ST_NORMAL);
    EXPECT_EQ(estado(1), ST_PUSHED);
    // Disabling the current tab falls back to tab 0; enabling it again does not come back.
    ordenes->ActivarPestanya(1, false);
    EXPECT_FALSE(ordenes->PestanyaActiva(1));
    EXPECT_EQ(ordenes->DarPestanya(), 0);
    EXPECT_EQ(estado(0), ST_PUSHED);
    // Enabling only makes the tab available again; the switch to tab 0 stays until someone selects
    // another.
    ordenes->ActivarPestanya(1, true);
    EXPECT_TRUE(ordenes->PestanyaActiva(1));
    EXPECT_EQ(ordenes->DarPestanya(), 0);
    // Disabling another tab keeps the current one.
    ordenes->ActivarPestanya(2, false);
    EXPECT_EQ(ordenes->DarPestanya(), 0);
    EXPECT_FALSE(ordenes->PestanyaActiva(3));
    EXPECT_FALSE(ordenes->PestanyaActiva(-1));
    ordenes->Vaciar();
    // With the rows emptied, selecting the tab returns its button to normal.
    ordenes->SeleccionarPestanya(0);
    EXPECT_EQ(estado(0), ST_NORMAL);
}

TEST_F(PantallaOrdenesTest, PlaceholdersAndTheTrainingTabFollowTheirCalls) {
    // Looks the placeholder up by name at each call and reads its flag; the name must exist, as
    // the result is used unchecked.
    const auto oculto = [this](const char* nombre) {
        return ordenes->BuscarHijo(nombre)->TieneFlags(F_HIDDEN);
    };
    // Index 1 shows the placeholder of that tab alone, while -1 below applies to the placeholders
    // together, for showing and for hiding.
    ordenes->MostrarVacio(true, 1);
    EXPECT_TRUE(oculto("BasicoVacio"));
    EXPECT_FALSE(oculto("EspecificasVacio"));
    ordenes->MostrarVacio(true, -1);
    EXPECT_FALSE(oculto("BasicoVacio"));
    EXPECT_FALSE(oculto("BuilderVacio"));
    ordenes->MostrarVacio(false, -1);
    EXPECT_TRUE(oculto("EspecificasVacio"));

    CControlGUI* entrenar = ordenes->DarBotonPestanya(2);
    // The call also changes the tab's picture: true selects cell (1, 0) and false cell (0, 2).
    ordenes->PonerTooltipPestanyaEntrenar(true);
    EXPECT_EQ(entrenar->DarTexX(), 1);
    EXPECT_EQ(entrenar->DarTexY(), 0);
    ordenes->PonerTooltipPestanyaEntrenar(false);
    EXPECT_EQ(entrenar->DarTexX(), 0);
    EXPECT_EQ(entrenar->DarTexY(), 2);

    entrenar->AnyadirFlags(F_DISABLED);
    // Finds the button by name, lifts its disabled flag and makes it hear the right mouse button
    // too.
    ordenes->HabilitarBoton("Pestanya2");
    EXPECT_FALSE(entrenar->TieneFlags(F_DISABLED));
    EXPECT_TRUE(entrenar->TieneFlags(F_LISTEN_RBUTTON));
}

TEST_F(PantallaOrdenesTest, ButtonsAreFoundByCodeAndByNameWhateverItsCase) {
    Anyadir(0, 0, "Andar", 1);
    Anyadir(0, 0, "Frenesi", 29);
    Anyadir(1, 0, "Formacion", 3);
    Anyadir(1, 0, "Cuadro", 3);
    // Two buttons share code 3, and the search by code alone returns the first one added.
    EXPECT_STREQ(ordenes->BuscarBotonOrden(3)->DarNombre(), "Formacion");
    EXPECT_STREQ(ordenes->BuscarBotonOrdenNombre(3, "CUADRO")->DarNombre(), "Cuadro");
    // The code and the name must both match: Cuadro exists, but under code 3.
    EXPECT_EQ(ordenes->BuscarBotonOrdenNombre(1, "Cuadro"), nullptr);
    EXPECT_EQ(ordenes->BuscarBotonOrden(7), nullptr);
    EXPECT_TRUE(ordenes->TieneHabilidad("frenesi"));
    // Andar is in the panel with code 1 and still does not count as an ability, unlike Frenesi
    // with code 29, so the name alone does not decide.
    EXPECT_FALSE(ordenes->TieneHabilidad("Andar"));
    EXPECT_TRUE(ordenes->HayBotonOrden(3));
    EXPECT_FALSE(ordenes->HayBotonOrden(7));
    ordenes->Vaciar();
    EXPECT_FALSE(ordenes->HayBotonOrden(3));
    EXPECT_EQ(ordenes->BuscarBotonOrden(1), nullptr);
}

TEST_F(PantallaOrdenesTest, PushedAndActiveButtonsReturnToNormal) {
    Anyadir(0, 0, "Uno");
    Anyadir(0, 0, "Dos");
    CBotonOrden* uno = ordenes->DarFila(0)[0];
    CBotonOrden* dos = ordenes->DarFila(0)[1];
    ordenes->PulsarBoton(uno);
    // Pushing the same button twice lists it once, so the two buttons give a size of 2 and not 3.
    ordenes->PulsarBoton(uno);
    ordenes->PulsarBoton(dos);
    EXPECT_EQ(ordenes->DarPulsados().size(), 2u);
    EXPECT_EQ(uno->DarEstado(), ST_PUSHED);
    ordenes->SoltarBotones();
    EXPECT_TRUE(ordenes->DarPulsados().empty());
    EXPECT_EQ(uno->DarEstado(), ST_NORMAL);
    ordenes->PonerBotonActivo(uno);
    EXPECT_EQ(uno->DarEstado(), ST_PUSHED);
    // Only one button is active at a time: naming a new one releases the old, and nullptr releases
    // it without a successor.
    ordenes->PonerBotonActivo(dos);
    EXPECT_EQ(uno->DarEstado(), ST_NORMAL);
    EXPECT_EQ(dos->DarEstado(), ST_PUSHED);
    ordenes->PonerBotonActivo(nullptr);
    EXPECT_EQ(dos->DarEstado(), ST_NORMAL);
    EXPECT_EQ(ordenes->DarBotonActivo(), nullptr);
}

// A window that writes down the events its children send.
class CVentanaEventos : public CVentanaGUI {
public:
    // Stores a copy of the event, so a test can look at it after the call that sent it has
    // returned.
    bool NotificarEvento(const TEventoGUI& evento) override {
        eventos.push_back(evento);
        return true;
    }
    std::vector<TEventoGUI> eventos;
};

TEST_F(PantallaOrdenesTest, AnOrderButtonTellsWhichMouseButtonFiredIt) {
    CVentanaEventos ventana;
    const int32_t rect[4] = {0, 0, 100, 100};
    TDescControlGUI descVentana;
    descVentana.rect = rect;
    ASSERT_EQ(ventana.Init(descVentana, ST_NORMAL, nullptr), 0);
    auto* boton = new CBotonOrden;
    // The rectangle is x, y, width and height, so the button covers x from 10 to 41 and y from 10
    // to 40 within the window.
    const int32_t rectBoton[4] = {10, 10, 32, 31};
    // The button reads its code, 17, from this parameter during Init. It is a local of the test
    // and stays alive until the window has been ended.
    TParametroOrden parametro{17, 5 << 16};
    TDescControlGUI desc;
    desc.padre = &ventana;
    desc.rect = rectBoton;
    desc.parametro = &parametro;
    ASSERT_EQ(boton->Init(desc, ST_NORMAL | F_LISTEN_RBUTTON, nullptr), 0);
    ventana.AnyadirHijo(boton);
    EXPECT_EQ(boton->DarCodigo(), 17);
    struct TCaso {
        int32_t boton, tipo;
    };
    // The event type is what tells the mouse buttons apart: 100 for the left, 101 for the right
    // and 255 for the middle one.
    for (const TCaso caso : {TCaso{kBotonIzquierdo, 100}, TCaso{kBotonDerecho, 101},
                             TCaso{kBotonCentral, 255}}) {
        ventana.eventos.clear();
        // Fires the button directly, without going through the window's search for the control
        // under the pointer.
        boton->Pulsar(0, caso.boton);
        ASSERT_EQ(ventana.eventos.size(), 1u);
        EXPECT_EQ(ventana.eventos[0].origen, boton);
        EXPECT_EQ(ventana.eventos[0].tipo, caso.tipo);
        EXPECT_EQ(ventana.eventos[0].valor, 1);
        EXPECT_EQ(boton->DarEstado(), ST_NORMAL);
    }
    // A press and release of the second button over it fires it.
    ventana.eventos.clear();
    // This time the press goes in through the window at (20, 20), which lies over the button.
    // Press and release together must send one event, not two.
    EXPECT_TRUE(ventana.BotonRaton(20, 20, 1, kBotonDerecho, true));
    EXPECT_TRUE(ventana.BotonRaton(20, 20, 0, kBotonDerecho, true));
    ASSERT_EQ(ventana.eventos.size(), 1u);
    EXPECT_EQ(ventana.eventos[0].tipo, 101);
    ventana.End();
}

TEST_F(PantallaOrdenesTest, TheAutomaticOverlayPulsesWithTheFrameTime) {
    struct TCaso {
        uint32_t tiempo;
        uint32_t color;
    };
    // x = (cos(t mod 1024 x pi / 512) + 1) x 0.25: 0.5 at 0, 0 at 512, 0.25 at 256.
    const TCaso casos[] = {
        {0, 0xFF7F663E}, {512, 0xFF000000}, {256, 0xFF3F331F}, {1024, 0xFF7F663E}};
    for (const TCaso& caso : casos) {
        EXPECT_EQ(CBotonOrden::ColorPulso(caso.tiempo), caso.color) << caso.tiempo;
    }
    // An ability that runs by itself makes its button automatic-capable even when not asked.
    TBotonOrdenPedido pedido;
    pedido.nombre = "Andar";
    pedido.automaticaPosible = true;
    pedido.automatica = true;
    ASSERT_EQ(ordenes->AnyadirBotonOrden(pedido), 1);
    const CBotonOrden* boton = ordenes->DarFila(0)[0];
    EXPECT_TRUE(boton->EsAutomaticaPosible());
    EXPECT_TRUE(boton->EsAutomatica());
    EXPECT_NE(boton->DarEstiloAutomatico(), nullptr);
    // Drawn on the recording backend, the overlay's path runs without a texture to draw.
    interfaz.Dibujar2D(&pantalla.contexto);
}

}  // namespace
