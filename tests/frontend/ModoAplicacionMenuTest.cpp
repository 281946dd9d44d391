#include "frontend/ModoAplicacionMenu.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/SistemaFicheros.h"
#include "frontend/Configuracion.h"
#include "frontend/DisplayPrueba.h"
#include "frontend/IGestorCursores.h"
#include "frontend/ShellPrueba.h"
#include "gui/GestorPantallas.h"
#include "gui/VentanaGUI.h"
#include "gui/WidgetsGUI.h"
#include "orders/BufferMensaje.h"
#include "render/draw/RenderContext.h"
#include "tests/CarpetasPrueba.h"

namespace {

using plat::RecordingGfx;

// Records what the menus ask of the cursor manager, in order, and can mark in the frame where the
// cursor is drawn.
class CCursoresPrueba final : public IGestorCursores {
public:
    CCursoresPrueba() { PonerServicioCursores(this); }
    ~CCursoresPrueba() override { PonerServicioCursores(nullptr); }
    CCursoresPrueba(const CCursoresPrueba&) = delete;
    CCursoresPrueba& operator=(const CCursoresPrueba&) = delete;

    void PonerFlags(int32_t flags) override { Anotar("PonerFlags " + std::to_string(flags)); }
    int32_t PonerImagenCursor(CLectorImagenes* fuente) override {
        fuenteActual = fuente;
        Anotar(fuente != nullptr ? "PonerImagenCursor fuente" : "PonerImagenCursor null");
        return 0;
    }
    void CargarFichero(const char* nombre) override {
        Anotar(std::string("CargarFichero ") + nombre);
    }
    void PonerCursor(const char* nombre) override { Anotar(std::string("PonerCursor ") + nombre); }
    void Dibujar(CRenderContext* contexto) override {
        Anotar("Dibujar");
        contextoDibujo = contexto;
        // A line list, which nothing else of the menus draws, marks where the cursor is drawn.
        if (marcar) {
            contexto->DibujarLinea2D({0.0f, 0.0f}, {8.0f, 8.0f}, 0xFFFFFFFF);
        }
    }
    void PonerOculto(bool) override {}
    bool EstaOculto() const override { return false; }
    void PonerSeguirRaton(bool) override {}

    std::vector<std::string> llamadas;
    CLectorImagenes* fuenteActual = nullptr;
    CRenderContext* contextoDibujo = nullptr;
    bool marcar = false;
    // How the device's log shows the mark.
    static constexpr const char* kMarca = "DrawPrimitiveVB 2 ";

private:
    void Anotar(std::string llamada) { llamadas.push_back(std::move(llamada)); }
};

// The menu mode on the sample data tree, with a profile, so that it opens on the main menu.
class ModoAplicacionMenuTest : public DisplayPrueba {
protected:
    void SetUp() override {
        DisplayPrueba::SetUp();
        const char* raiz = DarRaizDatos();
        raizAnterior = raiz != nullptr ? raiz : "";
        PonerRaizDatos(VARNHOLT_DATA);
        shell.perfil = "Jugador";
        DarConfiguracion()->GAMEFS = false;
    }
    void Terminar() override {
        static_cast<void>(modo.End());
        PonerRaizDatos(raizAnterior.c_str());
    }

    CShellPrueba shell;
    CCursoresPrueba cursores;
    CModoAplicacionMenu modo{&display};
    std::string raizAnterior;
};

bool Empieza(const std::string& texto, const char* prefijo) {
    return texto.rfind(prefijo, 0) == 0;
}

// The menus draw colour cursors from their own picture reader, the arrow of the menu set, and
// hand the reader back when they end.
TEST_F(ModoAplicacionMenuTest, TheMenusSetTheArrowOfTheMenuSetAndLetGoOfTheirPictures) {
    ASSERT_EQ(modo.Init(0), 0);
    EXPECT_EQ(cursores.llamadas,
              (std::vector<std::string>{"PonerFlags 0", "PonerImagenCursor fuente",
                                        "CargarFichero Def\\CursoresMenu.dat",
                                        "PonerCursor FLECHA_MENU"}));
    EXPECT_EQ(cursores.fuenteActual, modo.DarLectorImagenes());
    cursores.llamadas.clear();
    EXPECT_TRUE(modo.End());
    EXPECT_EQ(cursores.llamadas, std::vector<std::string>{"PonerImagenCursor null"});
    EXPECT_EQ(cursores.fuenteActual, nullptr);
    EXPECT_FALSE(modo.End());
    EXPECT_EQ(cursores.llamadas.size(), 1u);
}

// The cursor is drawn into the frame's context after its clear and before the frame is shown.
TEST_F(ModoAplicacionMenuTest, TheCursorIsDrawnAfterTheFrameBeforeItIsShown) {
    ASSERT_EQ(modo.Init(0), 0);
    cursores.marcar = true;
    RecordingGfx::Log().clear();
    modo.Render();
    ASSERT_NE(cursores.contextoDibujo, nullptr);
    EXPECT_EQ(cursores.contextoDibujo, &modo.DarContexto());
    const auto& log = RecordingGfx::Log();
    const auto posicion = [&log](const char* prefijo) {
        return std::find_if(log.begin(), log.end(),
                            [prefijo](const std::string& l) { return Empieza(l, prefijo); });
    };
    const auto cursor = posicion(CCursoresPrueba::kMarca);
    ASSERT_NE(cursor, log.end());
    EXPECT_LT(posicion("Clear"), cursor);
    EXPECT_GT(posicion("EndScene"), cursor);
    EXPECT_GT(posicion("Blt"), cursor);
    EXPECT_EQ(RecordingGfx::Calls("Blt").size() + RecordingGfx::Calls("Flip").size(), 1u);
}

// The display mode is the menus' whatever became of the drawing objects; a missing definitions
// file ends the mode with the loader's code.
TEST_F(ModoAplicacionMenuTest, WithoutTheRaceDefinitionsTheModeEndsButTheDisplayModeIsSet) {
    const std::filesystem::path vacia =
        std::filesystem::path(testing::TempDir()) / ("menus_sin_def_" + std::to_string(getpid()));
    std::filesystem::create_directories(vacia);
    PonerRaizDatos(vacia.c_str());
    EXPECT_NE(modo.Init(0), 0);
    EXPECT_FALSE(modo.EstaActivo());
    EXPECT_EQ(shell.resoluciones, std::vector<std::string>{"1024x768 ventana"});
    EXPECT_EQ(std::count(cursores.llamadas.begin(), cursores.llamadas.end(),
                         "PonerCursor FLECHA_MENU"),
              0);
    std::filesystem::remove_all(vacia);
}

TEST_F(ModoAplicacionMenuTest, StartsOnTheMainMenuAndMakesItsReceiverTheWindows) {
    ASSERT_EQ(modo.Init(0), 0);
    EXPECT_EQ(shell.resoluciones, std::vector<std::string>{"1024x768 ventana"});
    EXPECT_EQ(modo.DarPeticionDesapilar(), -1);
    EXPECT_TRUE(modo.Actualizar(66));
    ASSERT_NE(modo.DarGestorMenus().DarMenuActual(), nullptr);
    EXPECT_STREQ(modo.DarGestorMenus().DarMenuActual()->DarNombre(), "MenuPrincipal");
    EXPECT_EQ(modo.DarReceptorEventos().DarModo(), &modo);
    EXPECT_TRUE(modo.DarReceptorEventos().EstaActivo());
}

TEST_F(ModoAplicacionMenuTest, APopRequestTakesTheTopScreenAtTheNextStepOnly) {
    ASSERT_EQ(modo.Init(0), 0);
    CGestorPantallas* pantallas = modo.DarGestorMenus().DarPantallas();
    auto* encima = new CVentanaGUI;
    const int32_t rect[4] = {0, 0, 50, 50};
    TDescControlGUI desc;
    desc.rect = rect;
    desc.nombre = "MenuGrabarSecuenciaFinal";
    ASSERT_EQ(encima->Init(pantallas, desc, F_PANTALLA | ST_NORMAL, nullptr), 0);
    pantallas->Apilar(encima);
    ASSERT_EQ(pantallas->DarNumPantallas(), 2);
    modo.PedirDesapilar();
    EXPECT_EQ(modo.DarPeticionDesapilar(), 0);
    EXPECT_TRUE(modo.Actualizar(66));
    EXPECT_EQ(pantallas->DarNumPantallas(), 1);
    EXPECT_EQ(modo.DarPeticionDesapilar(), -1);
    EXPECT_TRUE(modo.Actualizar(132));
    EXPECT_EQ(pantallas->DarNumPantallas(), 1);
}

// While the device cannot draw nothing reaches it, the logic steps go on, and a device that keeps
// failing is handed to the window.
TEST_F(ModoAplicacionMenuTest, WithTheDeviceLostNothingIsDrawnAndTheStepsRun) {
    ASSERT_EQ(modo.Init(0), 0);
    RecordingGfx::Log().clear();
    display.PonerNumFallos(3);
    modo.Interpolar(0.5f);
    modo.Render();
    EXPECT_TRUE(RecordingGfx::Log().empty());
    EXPECT_EQ(cursores.contextoDibujo, nullptr);
    EXPECT_EQ(shell.perdidas, 1);
    EXPECT_TRUE(modo.Actualizar(66));
    EXPECT_NE(modo.DarGestorMenus().DarMenuActual(), nullptr);
    display.PonerNumFallos(0);
    modo.Interpolar(0.5f);
    modo.Render();
    EXPECT_FALSE(RecordingGfx::Calls("Clear").empty());
}

// What the frames of the menus put on the screen: presents, and calls that draw.
struct TSalidaFrames {
    size_t presentados = 0;
    size_t dibujos = 0;
};

TSalidaFrames ContarSalida() {
    TSalidaFrames salida;
    for (const std::string& linea : RecordingGfx::Log()) {
        if (Empieza(linea, "Blt") || Empieza(linea, "Flip")) ++salida.presentados;
        if (Empieza(linea, "Clear") || Empieza(linea, "Draw")) ++salida.dibujos;
    }
    return salida;
}

// Frames as the main loop runs them, until one shows nothing new (at most limite frames); the
// number of frames that were shown.
size_t FramesHastaQuieto(CModoAplicacionMenu& modo, size_t limite) {
    size_t mostrados = 0;
    for (size_t i = 0; i < limite; ++i) {
        RecordingGfx::Log().clear();
        modo.InterpolarTick(0.5f);
        modo.Interpolar(0.5f);
        modo.Render();
        const TSalidaFrames salida = ContarSalida();
        if (salida.presentados == 0) {
            EXPECT_EQ(salida.dibujos, 0u);
            return mostrados;
        }
        ++mostrados;
    }
    ADD_FAILURE() << "the menus kept drawing for " << limite << " frames";
    return mostrados;
}

// An idle menu is drawn and shown until its frames are alike, then neither drawn nor shown; a
// change of what it shows (a popup, the blink of a caret), and a window that lost its picture,
// have it drawn and shown again.
TEST_F(ModoAplicacionMenuTest, AnUnchangedMenuIsNeitherDrawnNorShownAgain) {
    uint32_t parpadeo = 0;
    FijarTiempoParpadeoGUI(&parpadeo);
    ASSERT_EQ(modo.Init(0), 0);
    ASSERT_TRUE(modo.Actualizar(66));
    constexpr size_t kLimite = 20;
    const size_t primeros = FramesHastaQuieto(modo, kLimite);
    EXPECT_GE(primeros, 1u);
    EXPECT_LE(primeros, 2u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(FramesHastaQuieto(modo, kLimite), 0u);
    }

    modo.DarGestorMenus().MostrarAviso(u"Aviso");
    EXPECT_GE(FramesHastaQuieto(modo, kLimite), 1u);
    EXPECT_EQ(FramesHastaQuieto(modo, kLimite), 0u);

    modo.DarReceptorEventos().Pintar(TInfoPintar{0, 0, 640, 480});
    EXPECT_EQ(FramesHastaQuieto(modo, kLimite), 1u);

    // A device that failed its check may have lost the picture.
    RecordingGfx::Fail("TestCooperativeLevel", plat::gfxerr::NoExclusiveMode);
    EXPECT_NE(display.ComprobarDispositivo(), 0);
    RecordingGfx::Fail("TestCooperativeLevel", plat::gfxerr::Ok);
    EXPECT_EQ(display.ComprobarDispositivo(), 0);
    EXPECT_EQ(FramesHastaQuieto(modo, kLimite), 1u);

    parpadeo = 0x80;
    FijarTiempoParpadeoGUI(&parpadeo);
    EXPECT_GE(FramesHastaQuieto(modo, kLimite), 1u);
    EXPECT_EQ(FramesHastaQuieto(modo, kLimite), 0u);
    FijarTiempoParpadeoGUI(nullptr);
}

TEST(ReceptorEventosMenu, APackedPositionHoldsTwoSignedHalves) {
    struct TCaso {
        uint32_t posicion;
        int32_t x;
        int32_t y;
    };
    const TCaso casos[] = {
        {0x00000000u, 0, 0}, {0x01E00280u, 640, 480}, {0xFFFFFFFEu, -2, -1}, {0x7FFF8000u, -32768, 32767},
    };
    for (const TCaso& caso : casos) {
        EXPECT_EQ(PosicionX(caso.posicion), caso.x) << caso.posicion;
        EXPECT_EQ(PosicionY(caso.posicion), caso.y) << caso.posicion;
    }
}

TEST(TextoSuperpuesto, DecodesToTheProgramsNameAndVersion) {
    char texto[CModoAplicacionMenu::kLongTextoOculto];
    CModoAplicacionMenu::DarTextoSuperpuesto(texto, sizeof(texto));
    EXPECT_STREQ(texto, "Varnholt 1.0");
    char corto[4];
    CModoAplicacionMenu::DarTextoSuperpuesto(corto, sizeof(corto));
    EXPECT_STREQ(corto, "Var");
}

// What the network setup menu would do with the messages it is handed.
class CEscuchaPrueba : public IReceptorMensajesMenu {
public:
    void ProcesarConfiguracion(int32_t emisor, CBufferMensaje*) override {
        llamadas.push_back("configuracion " + std::to_string(emisor));
    }
    int32_t LeerPartida(int32_t, CBufferMensaje*) override {
        llamadas.push_back("partida");
        return 0;
    }
    std::vector<std::string> llamadas;
};

struct TCasoMensaje {
    std::vector<uint8_t> bytes;
    std::vector<std::string> llamadas;
    bool empieza;
};

TEST(ReceptorRedMenu, StartAndSetupMessagesGoToTheListenerOthersAreDropped) {
    CShellPrueba shell;
    const TCasoMensaje casos[] = {
        {{0, 7}, {"partida"}, true},
        {{2, 1, 2}, {"configuracion 42"}, false},
        {{5, 0}, {}, false},
        {{}, {}, false},
    };
    for (const TCasoMensaje& caso : casos) {
        CEscuchaPrueba escucha;
        CReceptorRedMenu receptor;
        ASSERT_EQ(receptor.Init(nullptr), 0);
        receptor.PonerReceptor(&escucha);
        shell.modosPedidos.clear();
        DarConfiguracion()->TipoPartida = kPartidaMision;
        CBufferMensaje buffer;
        ASSERT_EQ(buffer.Init(16), 0);
        for (uint8_t byte : caso.bytes) buffer.EscribirByte(byte);
        static_cast<void>(receptor.ProcesarMensaje(42, &buffer));
        EXPECT_EQ(escucha.llamadas, caso.llamadas);
        EXPECT_EQ(shell.modosPedidos, caso.empieza ? std::vector<int32_t>{1} : std::vector<int32_t>{});
        EXPECT_EQ(DarConfiguracion()->TipoPartida, caso.empieza ? kTipoPartidaRed : kPartidaMision);
        buffer.End();
    }
    DarConfiguracion()->TipoPartida = kPartidaMision;
}

}  // namespace
