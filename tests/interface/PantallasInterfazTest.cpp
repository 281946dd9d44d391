// The interface's screens and script services on the sample layouts: the clock, the subtitle and
// its band, the tutorial panel and its data (browsing, folding, reloading, saving), the replay
// speed, the extra information figures, the network start rows and the chat prompt.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "base/Archivo.h"
#include "frontend/Configuracion.h"
#include "base/TablaTextos.h"
#include "gui/ControlGUI.h"
#include "gui/EditBoxGUI.h"
#include "gui/EditBoxHistoricoGUI.h"
#include "gui/SliderGUI.h"
#include "gui/VentanaGUI.h"
#include "interface/DatosTutorial.h"
#include "interface/GestorEventos.h"
#include "interface/InterfazJuego.h"
#include "interface/PanelInicioRed.h"
#include "interface/PanelTutorial.h"
#include "interface/PanelXtraInfo.h"
#include "interface/PantallaReproduccionSecuencias.h"
#include "platform/KeyCodes.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/interface/JugadoresPartidaPrueba.h"
#include "tests/interface/ModoJuegoInterfazPrueba.h"
#include "tests/interface/MundoCamara.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "troops/Civilizacion.h"

namespace {

// The shell's step length as the replay screen sets it.
class CShellPasos : public CServiciosShellPrueba {
public:
    // Each call overwrites the last value, so a check sees the step length set most recently, and
    // 0 means that nothing has set one yet.
    void PonerDuracionPaso(int32_t milisegundos) override { duracionPaso = milisegundos; }
    int32_t duracionPaso = 0;
};

// Gives each test an interface that has been through Init and Iniciar, attached to a world and a
// recording game mode and laid out for 1024 by 768. The positions expected in the tests are worked
// out from that size.
class PantallasInterfazTest : public MundoCamaraTest {
protected:
    // The order matters: the texts are loaded and the world has its mode before Init runs, and
    // Redimensionar comes after Iniciar. A failed ASSERT here makes GoogleTest skip the test body
    // but still run TearDown, so Liberar can be called on an interface that was only partly set
    // up.
    void SetUp() override {
        MundoCamaraTest::SetUp();
        ASSERT_EQ(CargarTextos("Textos\\"), 0);
        DarConfiguracion()->GAME_RES = 2;
        modo.mundo = &mundo;
        modo.interfaz = &interfaz;
        mundo.PonerModoJuego(&modo);
        ASSERT_EQ(interfaz.Init(&modo, 0), 0);
        interfaz.Iniciar();
        // The window of that resolution: without one the game screen has the default size.
        interfaz.Redimensionar(1024, 768);
        ASSERT_NE(interfaz.DarPantallaInterfaz(), nullptr);
        interfaz.PonerGestorEventos(&eventos);
    }
    // Undoes SetUp backwards: the interface is released while the world still has its mode and the
    // texts are still loaded. GAME_RES belongs to the shared configuration, so it goes back to 0
    // for the tests that run later in the same process.
    void TearDown() override {
        interfaz.Liberar();
        mundo.PonerModoJuego(nullptr);
        DarConfiguracion()->GAME_RES = 0;
        DescargarTextos();
        MundoCamaraTest::TearDown();
    }
    // A null window, or a control that is not a window, gives null because the dynamic_cast fails
    // on both. Calls can therefore be nested without a check at each level.
    CControlGUI* Hijo(CControlGUI* ventana, const char* nombre) const {
        auto* padre = dynamic_cast<CVentanaGUI*>(ventana);
        return padre != nullptr ? padre->BuscarHijo(nombre) : nullptr;
    }
    // A missing control and a control without text both read as an empty string, so a comparison
    // with an expected text fails with a message instead of dereferencing null.
    static std::u16string Texto(const CControlGUI* control) {
        return control != nullptr && control->DarTexto() != nullptr ? control->DarTexto() : u"";
    }
    // All the steps get the same key and title, so only the index can tell them apart on the
    // panel. The key is expected to appear as its own text.
    void PasosTutorial(int numero) {
        for (int i = 0; i < numero; i++) interfaz.AnyadirPasoTutorial("TEXTO_PASO", "Titulo");
    }

    // Members are destroyed in reverse order, so the interface goes first. The mode and the event
    // manager, to which it was given pointers, outlive it; keep them declared above it.
    CShellPasos shell;
    CRaizDatosJuego raiz;
    CModoJuegoInterfazPrueba modo;
    CGestorEventos eventos;
    CInterfazJuego interfaz;
};

// --- clock and subtitle ---

TEST(RelojInterfaz, FifteenTicksAreASecondShownWithHoursAndLeadingZeros) {
    // 61200 ticks at 15 a second are 4080 seconds, which is one hour and eight minutes. Fourteen
    // ticks are still second 0 because fractions are dropped, and 3599 whole seconds are the last
    // value before the hour turns.
    EXPECT_EQ(CInterfazJuego::TextoReloj(61200), u"01:08:00");
    EXPECT_EQ(CInterfazJuego::TextoReloj(0), u"00:00:00");
    EXPECT_EQ(CInterfazJuego::TextoReloj(14), u"00:00:00");
    EXPECT_EQ(CInterfazJuego::TextoReloj(15 * 3599), u"00:59:59");
}

TEST_F(PantallasInterfazTest, TheSubtitleSitsAboveThePanelOrInTheBottomBandWhenHidden) {
    interfaz.PonerSubtitulo(u"Ave", 200, 30);
    CControlGUI* subtitulo = interfaz.DarSubtitulo();
    ASSERT_NE(subtitulo, nullptr);
    // The subtitle is centred across the screen, here at x 412, and its bottom edge touches the
    // top of the interface panel, hence the panel's y less the height of 30.
    EXPECT_EQ(subtitulo->DarX(), (1024 - 200) / 2);
    EXPECT_EQ(subtitulo->DarY(), interfaz.DarPantallaInterfaz()->DarY() - 30);
    EXPECT_EQ(subtitulo->DarAncho(), 200);

    interfaz.OcultarInterfaz(true, false, false);
    interfaz.PonerSubtitulo(u"Vale", 200, 30);
    // The control is looked up again after the new text, since the earlier pointer need not
    // survive a second PonerSubtitulo.
    subtitulo = interfaz.DarSubtitulo();
    ASSERT_NE(subtitulo, nullptr);
    // With the panel hidden the text is centred in a band of a fifth of the height. 768 * 20 / 100
    // gives 153, so the band starts at 615 and a 30 high text sits 61 lower, at 676. The integer
    // divisions must round as the interface does.
    const int32_t banda = 768 * 20 / 100;
    EXPECT_EQ(subtitulo->DarY(), (banda - 30) / 2 + 768 - banda);
    EXPECT_EQ(Texto(subtitulo), u"Vale");

    // A null text is the way to take the subtitle away; the sizes passed with it do not matter
    // here.
    interfaz.PonerSubtitulo(nullptr, 0, 0);
    EXPECT_EQ(interfaz.DarSubtitulo(), nullptr);
}

TEST_F(PantallasInterfazTest, ASubtitleWithoutAWidthTakesItsMeasuredOneCentred) {
    interfaz.PonerSubtitulo(u"Ave, Caesar", 0, 0);
    const CControlGUI* subtitulo = interfaz.DarSubtitulo();
    ASSERT_NE(subtitulo, nullptr);
    // The measured width depends on the font, so the expected position is worked out from the
    // control's own width and height instead of fixed numbers.
    EXPECT_EQ(subtitulo->DarX(), (1024 - subtitulo->DarAncho()) / 2);
    EXPECT_EQ(subtitulo->DarY(), interfaz.DarPantallaInterfaz()->DarY() - subtitulo->DarAlto());
}

TEST_F(PantallasInterfazTest, TheVictoryLabelCoversTheGameScreenUntilRemoved) {
    // Both outcomes run on the same interface, so the second round also shows that a label can be
    // put up again after being removed.
    for (const auto& [gano, clave] : {std::pair{true, "LTEXT_MISSION_SUCCESS"},
                                      std::pair{false, "LTEXT_MISSION_FAILURE"}}) {
        SCOPED_TRACE(clave);
        interfaz.MostrarRotuloVictoria(gano);
        const CControlGUI* rotulo = interfaz.DarPantallaJuego()->BuscarHijo("RotuloVictoria");
        ASSERT_NE(rotulo, nullptr);
        EXPECT_EQ(rotulo->DarAncho(), interfaz.DarPantallaJuego()->DarAncho());
        EXPECT_STREQ(rotulo->DarNombreEstilo(), "EstiloTextoSentencia");
        // DarRotuloVictoria gives back the text key, not the translated words, and it is empty
        // once the label is gone.
        EXPECT_EQ(interfaz.DarRotuloVictoria(), clave);
        interfaz.QuitarRotuloVictoria();
        EXPECT_EQ(interfaz.DarPantallaJuego()->BuscarHijo("RotuloVictoria"), nullptr);
        EXPECT_TRUE(interfaz.DarRotuloVictoria().empty());
    }
}

// --- the chat history ---

CEditBoxHistoricoGUI* EntradaChat(CInterfazJuego& interfaz) {
    return dynamic_cast<CEditBoxHistoricoGUI*>(
        interfaz.DarPantallaJuego()->BuscarHijo(CInterfazJuego::kChatEdit));
}

// What is typed into the chat line is kept for Up and Down, also across a new layout, until the
// interface empties it.
TEST_F(PantallasInterfazTest, TheChatLineKeepsItsHistoryAcrossLayoutsUntilEmptied) {
    CEditBoxHistoricoGUI* chat = EntradaChat(interfaz);
    ASSERT_NE(chat, nullptr);
    // The addresses are compared on purpose: the list belongs to the interface and the edit box
    // only points at it. That is how the history outlives the controls when a layout is replaced.
    EXPECT_EQ(chat->DarHistorico(), &interfaz.DarHistorialChat());
    chat->PonerTextoW(u"Ave");
    chat->Guardar();
    ASSERT_EQ(interfaz.DarHistorialChat().DarNumElementos(), 1);

    ASSERT_EQ(interfaz.CargarPantallas640(), 0);
    EXPECT_EQ(interfaz.DarDisenyo(), CInterfazJuego::kDisenyo640);
    // Loading another layout replaces the controls, so the chat line has to be found again before
    // it is used.
    chat = EntradaChat(interfaz);
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->DarHistorico(), &interfaz.DarHistorialChat());
    EXPECT_EQ(std::u16string(chat->DarEntradaActual()), u"Ave");
    ASSERT_EQ(interfaz.CargarPantallasNormales(), 0);
    EXPECT_EQ(interfaz.DarDisenyo(), CInterfazJuego::kDisenyo);

    interfaz.VaciarHistorialChat();
    // Emptying does more than clear the list: it also detaches the edit box from it, so the box
    // has no history until one is set again.
    EXPECT_EQ(EntradaChat(interfaz)->DarHistorico(), nullptr);
    EXPECT_EQ(interfaz.DarHistorialChat().DarNumElementos(), 0);
}

// --- the tutorial ---

TEST(DatosTutorial, StepsAreHeldToTheListAndTheFurthestFollows) {
    TDatosTutorial datos;
    datos.Init();
    datos.IrAPaso(3, true);  // no steps: nothing
    EXPECT_EQ(datos.pasoActual, 0);
    for (int i = 0; i < 5; i++) datos.AnyadirPaso("CLAVE_SIN_TEXTO", "Titulo");
    struct TCaso {
        int32_t paso;
        bool seleccionar;
        int32_t actual;
        int32_t maximo;
    };
    // The cases run in order on the same data. Step 9 of five is held to index 4 and raises the
    // furthest step to 4; step -2 is held to 0 and leaves the furthest alone; step 2 without
    // selecting moves neither, as the furthest is already past it.
    const TCaso casos[] = {{9, true, 4, 4}, {-2, true, 0, 4}, {2, false, 0, 4}};
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.paso);
        datos.IrAPaso(caso.paso, caso.seleccionar);
        EXPECT_EQ(datos.pasoActual, caso.actual);
        EXPECT_EQ(datos.pasoMaximo, caso.maximo);
    }
    // A key the tables lack stands for itself; a long one is cut to its room.
    EXPECT_EQ(std::u16string(datos.DarPaso(0)->texto), u"CLAVE_SIN_TEXTO");
    const std::string larga(5000, 'k');
    datos.AnyadirPaso(larga.c_str(), larga.c_str());
    // One place is kept for the terminator. The text comes out as long as the key because the cut
    // key, missing from the tables, serves as its own text.
    EXPECT_EQ(std::char_traits<char16_t>::length(datos.DarPaso(5)->texto),
              size_t(kTamClaveTutorial - 1));
    EXPECT_EQ(std::strlen(datos.DarPaso(5)->claveTitulo), size_t(kTamClaveTutorial - 1));
}

TEST(DatosTutorial, ASavedTutorialLoadsBackAndABadFileLeavesNothingHalfMade) {
    TDatosTutorial datos;
    datos.Init();
    datos.PonerHandles(7, 9);
    datos.AnyadirPaso("UNO", "T1");
    datos.AnyadirPaso("DOS", "T2");
    datos.IrAPaso(1, true);
    datos.minimizado = true;
    const std::string ruta = prueba::RutaTemporal("tutorial", "datos.sav");
    // The flag true opens the file for writing and false for reading. The same Serializar does
    // both, so its fields have to be handled in one order.
    ASSERT_EQ(prueba::Pasar(ruta, true, [&](CArchivo* a) { return datos.Serializar(a, nullptr); }),
              0);

    TDatosTutorial leidos;
    // This object never went through Init, so everything checked below, iniciado included, has to
    // come from the load.
    ASSERT_EQ(prueba::Pasar(ruta, false, [&](CArchivo* a) { return leidos.Serializar(a, nullptr); }),
              0);
    EXPECT_TRUE(leidos.iniciado);
    EXPECT_TRUE(leidos.minimizado);
    EXPECT_EQ(leidos.DarNumPasos(), 2);
    EXPECT_EQ(leidos.pasoActual, 1);
    EXPECT_EQ(leidos.handleSaltar, 7);
    EXPECT_EQ(leidos.handleSiguiente, 9);
    EXPECT_STREQ(leidos.DarPaso(1)->claveTexto, "DOS");
    EXPECT_EQ(std::u16string(leidos.DarPaso(1)->titulo), u"T2");

    const prueba::TBytesArchivo bytes = prueba::Leer(ruta);
    // The count of steps follows 4 + 4 + 1 + 4 + 4 bytes.
    constexpr size_t kCuenta = 17;
    struct TCaso {
        const char* nombre;
        prueba::TBytesArchivo bytes;
    };
    prueba::TBytesArchivo enorme = bytes;
    // This is the top byte of the little-endian count, so 2 becomes 0x7F000002. The number stays
    // positive and can only be refused by comparing it with the bytes that are left.
    enorme[kCuenta + 3] = 0x7f;
    // The count stays intact here, so the failure comes later, when the data runs out after
    // reading has begun.
    prueba::TBytesArchivo cortado(bytes.begin(), bytes.end() - 10);
    const TCaso casos[] = {{"count beyond the bytes", enorme}, {"cut short", cortado}};
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The object already holds a step, to prove that a failed load keeps the old contents: new
        // steps may replace the old ones only once the whole file has been read.
        TDatosTutorial previos;
        previos.Init();
        previos.AnyadirPaso("PREVIO", "P");
        prueba::Escribir(ruta, caso.bytes);
        EXPECT_NE(
            prueba::Pasar(ruta, false, [&](CArchivo* a) { return previos.Serializar(a, nullptr); }),
            0);
        ASSERT_EQ(previos.DarNumPasos(), 1);
        EXPECT_STREQ(previos.DarPaso(0)->claveTexto, "PREVIO");
    }
    std::remove(ruta.c_str());
}

TEST_F(PantallasInterfazTest, TheTutorialPanelBrowsesUpToTheFurthestStep) {
    interfaz.CrearPanelTutorial(-1, -1);
    CPanelTutorial* panel = interfaz.DarPanelTutorialGUI();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->TieneFlags(F_HIDDEN));
    PasosTutorial(5);
    interfaz.IrAPasoTutorial(2);
    EXPECT_FALSE(panel->TieneFlags(F_HIDDEN));
    // Next only moves among steps already reached, so it is off at the furthest one, while
    // NextStep stays on as long as the list has steps beyond. Here the furthest is index 2 of 0 to
    // 4, shown to the player as 3/5.
    EXPECT_TRUE(Hijo(panel, "Next")->TieneFlags(F_DISABLED));
    EXPECT_FALSE(Hijo(panel, "Prev")->TieneFlags(F_DISABLED));
    EXPECT_FALSE(Hijo(panel, "NextStep")->TieneFlags(F_DISABLED));
    EXPECT_EQ(Texto(Hijo(panel, "Indice")), u"3/5 Titulo");
    EXPECT_EQ(Texto(Hijo(panel, "Hyper")), u"TEXTO_PASO");

    TEventoGUI anterior{Hijo(panel, "Prev"), kEventoWidget, 0};
    EXPECT_TRUE(panel->NotificarEvento(anterior));
    EXPECT_EQ(interfaz.DarDatosTutorial().pasoActual, 1);
    EXPECT_FALSE(Hijo(panel, "Next")->TieneFlags(F_DISABLED));
    TEventoGUI siguiente{Hijo(panel, "Next"), kEventoWidget, 0};
    EXPECT_TRUE(panel->NotificarEvento(siguiente));
    // The event still counts as handled, but the step is held at index 2.
    EXPECT_TRUE(panel->NotificarEvento(siguiente));  // already at the furthest
    EXPECT_EQ(interfaz.DarDatosTutorial().pasoActual, 2);

    interfaz.IrAPasoTutorial(4);
    // Index 4 is the last of the five steps, so there is nothing further to ask for.
    EXPECT_TRUE(Hijo(panel, "NextStep")->TieneFlags(F_DISABLED));
    interfaz.DestruirPanelTutorial();
    EXPECT_FALSE(interfaz.HayPanelTutorial());
}

TEST_F(PantallasInterfazTest, DuringACutSceneTheStepChangesButThePanelStaysHidden) {
    interfaz.CrearPanelTutorial(-1, -1);
    PasosTutorial(3);
    // The flag is added to those already set, so the rest of the interface's state is unchanged.
    interfaz.PonerFlagsInterfaz(interfaz.DarFlags() | IJ_CINEMASCOPE);
    interfaz.IrAPasoTutorial(1);
    EXPECT_EQ(interfaz.DarDatosTutorial().pasoActual, 1);
    EXPECT_TRUE(interfaz.DarPanelTutorialGUI()->TieneFlags(F_HIDDEN));
}

TEST_F(PantallasInterfazTest, ThePanelFoldsToItsTitleFrameAndBack) {
    interfaz.CrearPanelTutorial(-1, -1);
    CPanelTutorial* panel = interfaz.DarPanelTutorialGUI();
    // The full height is noted before folding, since the same button must bring it back exactly.
    const int32_t alto = panel->DarAlto();
    TEventoGUI minimizar{Hijo(panel, "Min"), kEventoWidget, 0};
    static_cast<void>(panel->NotificarEvento(minimizar));
    EXPECT_TRUE(interfaz.DarDatosTutorial().minimizado);
    EXPECT_EQ(panel->DarAlto(), Hijo(panel, "MarcoTitulo")->DarAlto());
    static_cast<void>(panel->NotificarEvento(minimizar));
    EXPECT_FALSE(interfaz.DarDatosTutorial().minimizado);
    EXPECT_EQ(panel->DarAlto(), alto);
}

TEST(PanelTutorialSinMarco, APanelWithoutItsTitleFrameDoesNotFold) {
    TDatosTutorial datos;
    datos.Init();
    CPanelTutorial panel;
    const int32_t rect[4] = {10, 20, 300, 400};
    TDescControlGUI desc;
    desc.rect = rect;
    desc.nombre = "PanelTutorial";
    ASSERT_EQ(panel.Init(desc, ST_NORMAL, nullptr), 0);
    panel.PonerDatos(&datos, nullptr);
    // There is no frame whose height the folded panel could take, so the request is ignored. The
    // data must stay unfolded too, or it would disagree with the panel's size.
    panel.Minimizar(true, false);
    EXPECT_FALSE(datos.minimizado);
    EXPECT_EQ(panel.DarAlto(), 400);
    EXPECT_EQ(panel.DarAncho(), 300);
}

TEST_F(PantallasInterfazTest, ReloadingTheLayoutKeepsTheTutorialPanelAsItWas) {
    for (const bool oculto : {true, false}) {
        SCOPED_TRACE(oculto);
        // The second round creates the panel again on the same interface. The list has to start
        // empty then, or the two new steps would make the index read 2/4 instead of 2/2.
        interfaz.CrearPanelTutorial(-1, -1);
        PasosTutorial(2);
        interfaz.IrAPasoTutorial(1);
        interfaz.OcultarPanelTutorial(oculto);
        ASSERT_EQ(interfaz.CargarDisenyo(CInterfazJuego::kDisenyo), 0);
        const CPanelTutorial* panel = interfaz.DarPanelTutorialGUI();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->TieneFlags(F_HIDDEN), oculto);
        EXPECT_EQ(Texto(Hijo(const_cast<CPanelTutorial*>(panel), "Indice")), u"2/2 Titulo");
    }
}

TEST_F(PantallasInterfazTest, ATipOpensTheTipsScreen) {
    interfaz.MostrarTip(0);  // no tips: nothing
    EXPECT_TRUE(modo.llamadas.empty());
    interfaz.AnyadirTip("A", "B");
    interfaz.AnyadirTip("C", "D");
    // Number 9 is held to the last of the two tips, index 1. The mode records a single opening, so
    // the earlier request without tips left no trace.
    interfaz.MostrarTip(9);
    EXPECT_EQ(interfaz.DarDatosConsejos().pasoActual, 1);
    ASSERT_EQ(modo.llamadas.size(), 1u);
    EXPECT_EQ(modo.llamadas[0], "abrir Tips");
}

// --- replay, extra information and network start ---

TEST(ReproduccionSecuencias, TheSpeedGivesTheLogicStep) {
    struct TCaso {
        int32_t velocidad;
        int32_t milisegundos;
    };
    // A higher speed gives a shorter step. Speed 33 gives 66 ms, the whole part of 1000 / 15,
    // which matches the clock's fifteen ticks a second.
    for (const TCaso caso : {TCaso{1, 199}, TCaso{33, 66}, TCaso{60, 31}}) {
        EXPECT_EQ(CPantallaReproduccionSecuencias::DuracionPaso(caso.velocidad), caso.milisegundos);
    }
}

TEST_F(PantallasInterfazTest, TheReplaySliderSetsTheStepAndLeavingRestoresIt) {
    // The total time has to be in the configuration before the screen opens. It is cleared
    // straight afterwards, and the label checked below still shows it, so the text is taken on
    // opening.
    std::snprintf(DarConfiguracion()->TiempoSecuencia, CConfiguracion::kLongTexto, "00:01:40");
    interfaz.AbrirReproduccion();
    DarConfiguracion()->TiempoSecuencia[0] = '\0';
    CControlGUI* pantalla = Hijo(interfaz.DarPantallaInterfaz(), "PantallaReproduccionSecuencias");
    ASSERT_NE(pantalla, nullptr);
    EXPECT_TRUE(Hijo(interfaz.DarPantallaInterfaz(), "PantallaOrdenes")->TieneFlags(F_HIDDEN));
    EXPECT_EQ(Texto(Hijo(pantalla, "DisplayVelocidad")), u"33");
    EXPECT_EQ(Texto(Hijo(pantalla, "DisplayTiempoTotal")), u"00:01:40");
    auto* slider = dynamic_cast<CSliderGUI*>(Hijo(pantalla, "SlVelocidad"));
    ASSERT_NE(slider, nullptr);
    slider->PonerPosicion(0);
    // Moving the slider from code is followed by the event a player's drag would send, since the
    // window applies the new speed when it is notified. Position 0 stands for speed 1.
    static_cast<void>(
        static_cast<CVentanaGUI*>(pantalla)->NotificarEvento(TEventoGUI{slider, kEventoWidget, 0}));
    EXPECT_EQ(shell.duracionPaso, 199);
    EXPECT_EQ(Texto(Hijo(pantalla, "DisplayVelocidad")), u"1");
    interfaz.CerrarReproduccion();
    interfaz.Tick();  // the removed screen is freed
    // Closing puts back the 66 ms of speed 33, not the 199 ms left by the slider.
    EXPECT_EQ(shell.duracionPaso, 66);
    EXPECT_FALSE(Hijo(interfaz.DarPantallaInterfaz(), "PantallaOrdenes")->TieneFlags(F_HIDDEN));
}

// A mission started to replay a sequence (as the replay menu starts it) shows the replay
// controls in place of the orders panel from its start.
TEST_F(PantallasInterfazTest, AMissionStartedForAReplayShowsTheReplayControls) {
    modo.reproduciendo = true;
    // SetUp already called Iniciar with the flag off, so it is called again: the choice between
    // orders and replay controls is made there.
    interfaz.Iniciar();
    EXPECT_NE(Hijo(interfaz.DarPantallaInterfaz(), "PantallaReproduccionSecuencias"), nullptr);
    EXPECT_TRUE(Hijo(interfaz.DarPantallaInterfaz(), "PantallaOrdenes")->TieneFlags(F_HIDDEN));
}

TEST(PanelXtraInfo, TheExperienceBarIsEmptyAtTheLastLevel) {
    // The full bar is 69 wide. Halfway from 100 to 200 gives 34.5, cut to 34. When both limits are
    // equal there is no range to divide by, and the width is 0.
    EXPECT_EQ(CPanelXtraInfo::AnchoBarra(150, 100, 200), 34);
    EXPECT_EQ(CPanelXtraInfo::AnchoBarra(200, 100, 200), 69);
    EXPECT_EQ(CPanelXtraInfo::AnchoBarra(900, 500, 500), 0);
}

TEST(PanelXtraInfo, AFormatIsUsedOnlyWhenItsConversionsMatch) {
    struct TCaso {
        const char16_t* formato;
        const char16_t* texto;
    };
    // A usable format has exactly two %d, and %% counts as a plain percent sign. A %s, or one
    // conversion too few or too many, falls back to the form 3/10, as printing with such a format
    // would misread the arguments.
    const TCaso casos[] = {{u"%d de %d", u"3 de 10"},
                           {u"%d%% %d", u"3% 10"},
                           {u"%s/%d", u"3/10"},
                           {u"%d", u"3/10"},
                           {u"%d %d %d", u"3/10"}};
    for (const TCaso& caso : casos) {
        EXPECT_EQ(CPanelXtraInfo::FormatearPar(caso.formato, 3, 10), caso.texto);
    }
}

TEST_F(PantallasInterfazTest, TheExtraInformationPanelShowsTheLocalSidesFigures) {
    CDefinicionesTropaPrueba definiciones;
    // The race has to exist before a side of that race is created.
    CDefinicionesTropaPrueba::Raza("Romanos", nullptr);
    CCivilizacion* roma = mundo.CrearCivilizacion("Roma", "Romanos", 2, "HUMANA");
    ASSERT_NE(roma, nullptr);
    roma->PonerLocal(true);
    roma->PonerPuntosHonor(42);
    roma->SumarUnidadesPerdidas(3);
    interfaz.MostrarPanelXtraInfo(false);
    EXPECT_TRUE(interfaz.MuestraPanelXtraInfo());
    interfaz.Actualizar(nullptr, 0.0f);
    CControlGUI* panel = interfaz.DarPantallaJuego()->BuscarHijo("PanelXtraInfo");
    EXPECT_EQ(Texto(Hijo(panel, "PHonor")), u"42");
    EXPECT_EQ(Texto(Hijo(panel, "Losses")), u"3");
    EXPECT_EQ(Texto(Hijo(panel, "Kills")), u"0");
}

TEST_F(PantallasInterfazTest, TheNetworkStartShowsARowPerPlayerAndMarksThemReady) {
    prueba::PonerCuatroJugadores();
    interfaz.MostrarInicioRed(true);
    CVentanaGUI* inicio = interfaz.DarPantallaInicioRed();
    ASSERT_NE(inicio, nullptr);
    EXPECT_TRUE(interfaz.IsOculta());
    int visibles = 0;
    // The layout has eight rows with ids 0 to 7, and those without a player are hidden rather than
    // missing, so each lookup must succeed.
    for (int i = 0; i < 8; i++) {
        const CControlGUI* fila = inicio->BuscarHijoPorId(i);
        ASSERT_NE(fila, nullptr);
        visibles += fila->TieneFlags(F_HIDDEN) ? 0 : 1;
    }
    EXPECT_EQ(visibles, 4);
    CControlGUI* cpu = inicio->BuscarHijoPorId(2);
    EXPECT_EQ(Texto(Hijo(cpu, "NOMBRE")), u"CPU 1");
    EXPECT_EQ(Texto(Hijo(cpu, "COLOR")), u"2");
    EXPECT_EQ(Texto(Hijo(cpu, "EQUIPO")), u"0 (2)");
    EXPECT_EQ(Texto(Hijo(cpu, "READY")), u"Listo");
    EXPECT_EQ(Texto(Hijo(inicio->BuscarHijoPorId(3), "READY")), u"Esperando");
    // The player is found by name and only that row changes: row 3 turns ready while row 1 keeps
    // waiting.
    interfaz.MarcarJugadorListo(u"Dora");
    EXPECT_EQ(Texto(Hijo(inicio->BuscarHijoPorId(3), "READY")), u"Listo");
    EXPECT_EQ(Texto(Hijo(inicio->BuscarHijoPorId(1), "READY")), u"Esperando");

    interfaz.MostrarInicioRed(false);
    EXPECT_FALSE(interfaz.MuestraInicioRed());
    EXPECT_FALSE(interfaz.IsOculta());
    // The player list lives in the shared configuration and is freed here so that later tests do
    // not see these four.
    DarConfiguracion()->LiberarJugadoresPartida();
}

// --- the chat prompt ---

TEST_F(PantallasInterfazTest, TheChatPromptAddressesTheRecipientsShiftChooses) {
    CDefinicionesTropaPrueba definiciones;
    CDefinicionesTropaPrueba::Raza("Romanos", nullptr);
    CCivilizacion* roma = mundo.CrearCivilizacion("Roma", "Romanos", 2, "HUMANA");
    CCivilizacion* galia = mundo.CrearCivilizacion("Galia", "Romanos", 3, "HUMANA");
    ASSERT_NE(galia, nullptr);
    roma->PonerLocal(true);
    roma->PonerEquipo(1);
    galia->PonerEquipo(2);
    struct TCaso {
        bool shift;
        int32_t porDefecto;
        bool red;
        int32_t equipoGalia;
        int32_t destino;
    };
    // Outside a network game, Shift swaps to the allies, or to everybody if the allies are already
    // the default. In a network game Shift picks the allies only when another side shares the
    // local team 1, so Galia's team decides between the last two cases.
    const TCaso casos[] = {
        {true, CHAT_TODOS, false, 2, CHAT_ALIADOS},
        {true, CHAT_ENEMIGOS, false, 2, CHAT_ALIADOS},
        {true, CHAT_ALIADOS, false, 2, CHAT_TODOS},
        {false, CHAT_ENEMIGOS, false, 2, CHAT_ENEMIGOS},
        {true, CHAT_TODOS, true, 2, CHAT_TODOS},    // no teammate: everybody
        {true, CHAT_TODOS, true, 1, CHAT_ALIADOS},  // a teammate
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.shift << " " << caso.porDefecto << " " << caso.red);
        eventos.PonerTecla(plat::VK_SHIFT, caso.shift);
        interfaz.PonerDestinatarioAlternativo(caso.porDefecto);
        modo.partidaRed = caso.red;
        galia->PonerEquipo(caso.equipoGalia);
        EXPECT_EQ(interfaz.DestinoEntradaChat(), caso.destino);
    }
    // The last case leaves a network game with Shift held. Both are reset so that the prompt below
    // takes its recipient from the default, the allies.
    eventos.PonerTecla(plat::VK_SHIFT, false);
    modo.partidaRed = false;
    interfaz.PonerDestinatarioAlternativo(CHAT_ALIADOS);
    CControlGUI* edit = interfaz.DarPantallaJuego()->BuscarHijo(CInterfazJuego::kChatEdit);
    interfaz.AbrirEntradaChat(edit);
    EXPECT_FALSE(edit->TieneFlags(F_HIDDEN));
    auto* caja = dynamic_cast<CEditBoxGUI*>(edit);
    ASSERT_NE(caja, nullptr);
    const std::u16string prefijo = u"\bfff2 a Aliados: \bffff ";
    EXPECT_EQ(std::u16string(caja->DarTextoCompleto()), prefijo);
    // The prefix length counts the colour codes as well as the visible words, 23 characters here
    // with each \\b as one. Nothing has been typed yet, so the prefix is the entire text.
    EXPECT_EQ(caja->DarPrefijo(), int32_t(prefijo.size()));
}

}  // namespace
