#include "render/device/DisplayDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/GfxRecording.h"
#include "platform/Window.h"
#include "render/device/RecursoDispositivo.h"
#include "render/device/RenderBuffer.h"
#include "render/device/RenderDevice.h"
#include "render/device/ServiciosRestauracion.h"

namespace {

using plat::RecordingGfx;

// A device resource that writes what it is told into a shared list.
class CRecursoAnotado : public CRecursoDispositivo {
public:
    CRecursoAnotado(std::string nombre, std::vector<std::string>& anotaciones, int32_t texturas)
        : nombre(std::move(nombre)), anotaciones(anotaciones), texturas(texturas) {}

    void Liberar() override { anotaciones.push_back("Liberar " + nombre); }
    int32_t Restaurar(CRenderDevice&, plat::GfxSystem&) override {
        anotaciones.push_back("Restaurar " + nombre);
        return fallo;
    }
    int32_t DarNumTexturas() const override { return texturas; }

    int32_t fallo = 0;

private:
    std::string nombre;
    std::vector<std::string>& anotaciones;
    int32_t texturas;
};

// The shell's side of a restore: the progress it was asked to show.
class CRestauracionAnotada : public IServiciosRestauracion {
public:
    void EmpezarPantallaRestauracion(int32_t total) override { totales.push_back(total); }
    void AvanzarPantallaRestauracion() override {}
    void TerminarPantallaRestauracion() override { ++terminadas; }
    void AvisarModoAplicacion() override {}

    std::vector<int32_t> totales;
    int terminadas = 0;
};

class CVentanaAnotada : public IServiciosVentana {
public:
    void RefrescarTeclasEspeciales() override { ++refrescos; }
    void MostrarCursorSistema(bool mostrar) override { cursor.push_back(mostrar); }

    int refrescos = 0;
    std::vector<bool> cursor;
};

plat::SurfaceDesc Modo(uint32_t ancho, uint32_t alto, uint32_t bpp) {
    plat::SurfaceDesc modo;
    modo.width = ancho;
    modo.height = alto;
    modo.format.bitCount = bpp;
    return modo;
}

// A display device on the recording backend, in a window of SDL's headless driver.
class DisplayDeviceTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        plat::SetGfxBackend(&plat::RecordingGfxBackend());
        RecordingGfx::Reset();
        ASSERT_EQ(ventana.Create("prueba", 640, 480), 0);
        InstalarServiciosRestauracion(&restauracion);
    }
    void TearDown() override {
        display.End();
        InstalarServiciosRestauracion(nullptr);
        ventana.Destroy();
        RecordingGfx::Reset();
        plat::SetGfxBackend(nullptr);
        unsetenv("SDL_VIDEODRIVER");
    }

    int32_t Iniciar(const plat::SurfaceDesc* modo = nullptr) {
        return display.Init(&ventana, nullptr, plat::kGuidTnLHalDevice, modo, 0, 15);
    }

    // Starts windowed and empties the log.
    void IniciarVentana() {
        ASSERT_EQ(Iniciar(), 0);
        RecordingGfx::Log().clear();
    }

    void Registrar(CRecursoAnotado& recurso) {
        ASSERT_EQ(display.DarRenderDevice()->RegistrarRecurso(&recurso), 0);
    }

    void Perder() { display.DarDirectDraw()->LoseSurfaces(); }

    static std::vector<std::string> Llamadas(const std::string& prefijo) {
        return RecordingGfx::Calls(prefijo);
    }

    plat::Window ventana;
    CRestauracionAnotada restauracion;
    CVentanaAnotada serviciosVentana;
    CDisplayDevice display{&serviciosVentana};
    std::vector<std::string> anotaciones;
};

TEST_F(DisplayDeviceTest, WindowedStartTakesTheClientSizeAndTheDeviceDepthFormat) {
    ASSERT_EQ(Iniciar(), 0);
    EXPECT_TRUE(display.IsInit());
    EXPECT_TRUE(display.IsVentana());
    EXPECT_FALSE(display.IsInactivo());
    EXPECT_EQ(display.DarAncho(), 640u);
    EXPECT_EQ(display.DarAlto(), 480u);
    EXPECT_EQ(display.DarBpp(), 32u);
    EXPECT_EQ(Llamadas("SetCooperativeLevel"),
              std::vector<std::string>{"SetCooperativeLevel 0x808"});
    EXPECT_TRUE(Llamadas("SetDisplayMode").empty());
    // The 16-bit depth buffer, the first the device offers, is attached to the back buffer.
    ASSERT_EQ(Llamadas("AddAttachedSurface").size(), 1u);
    EXPECT_EQ(display.DarRenderTarget(), display.DarBackBuffer());
    EXPECT_EQ(display.DarRenderDevice()->DarFlagsCalidad(), 0u);
    EXPECT_EQ(display.DarParametrosMotor()->pasosPorSegundo, 15);
    EXPECT_EQ(serviciosVentana.cursor, std::vector<bool>{false});
    EXPECT_EQ(serviciosVentana.refrescos, 0);
}

TEST_F(DisplayDeviceTest, FullScreenStartSetsTheModeExclusively) {
    struct TCaso {
        plat::SurfaceDesc modo;
        std::string llamada;
    };
    const TCaso casos[] = {
        {Modo(800, 600, 16), "SetDisplayMode 800 600 16 0 0x0"},
        // The old VGA mode needs its flag.
        {Modo(320, 200, 8), "SetDisplayMode 320 200 8 0 0x1"},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.llamada);
        RecordingGfx::Log().clear();
        ASSERT_EQ(Iniciar(&caso.modo), 0);
        EXPECT_FALSE(display.IsVentana());
        EXPECT_EQ(display.DarAncho(), caso.modo.width);
        EXPECT_EQ(Llamadas("SetCooperativeLevel").at(0), "SetCooperativeLevel 0x811");
        EXPECT_EQ(Llamadas("SetDisplayMode"), std::vector<std::string>{caso.llamada});
        display.End();
    }
    EXPECT_EQ(serviciosVentana.refrescos, 2);
}

TEST_F(DisplayDeviceTest, StartStopsAtTheFirstFailureAndKeepsNothing) {
    const plat::SurfaceDesc pantalla = Modo(800, 600, 16);
    struct TCaso {
        const char* operacion;
        const plat::SurfaceDesc* modo;
    };
    const TCaso casos[] = {
        {"CreateSystem", nullptr},      {"SetCooperativeLevel", nullptr},
        {"SetDisplayMode", &pantalla},  {"CreateSurface", nullptr},
        {"CreateDevice", nullptr},      {"EnumZBufferFormats", nullptr},
        {"AddAttachedSurface", nullptr}, {"SetRenderTarget", nullptr},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.operacion);
        RecordingGfx::Fail(caso.operacion, plat::gfxerr::Generic);
        EXPECT_EQ(Iniciar(caso.modo), 1);
        EXPECT_FALSE(display.IsInit());
        EXPECT_TRUE(display.IsInactivo());
        EXPECT_EQ(display.DarRenderDevice(), nullptr);
        EXPECT_EQ(display.ComprobarDispositivo(), 1);
        RecordingGfx::Fail(caso.operacion, plat::gfxerr::Ok);
    }
    ASSERT_EQ(Iniciar(), 0);
}

TEST_F(DisplayDeviceTest, DepthBufferTakesSixteenBitsElseTheFirstFormatWithADepth) {
    const auto z = [](uint32_t bits) { return plat::PixelFormat{plat::pf::ZBuffer, 0, bits}; };
    struct TCaso {
        std::vector<plat::PixelFormat> formatos;
        uint32_t elegido;  // 0: none, the start fails
    };
    const TCaso casos[] = {
        {{z(32), z(16), z(24)}, 16}, {{z(0), z(24), z(32)}, 24}, {{z(0)}, 0}, {{}, 0}};
    for (const TCaso& caso : casos) {
        RecordingGfx::Config().zBufferFormats = caso.formatos;
        RecordingGfx::Log().clear();
        SCOPED_TRACE(caso.elegido);
        ASSERT_EQ(Iniciar(), caso.elegido != 0 ? 0 : 1);
        if (caso.elegido == 0) continue;
        EXPECT_EQ(display.DarFormatosZ().size(), caso.formatos.size());
        // The depth surface is the last one created: caps, width, height, then its bits.
        const std::vector<std::string> creadas = Llamadas("CreateSurface");
        EXPECT_EQ(creadas.back(),
                  "CreateSurface 0x24000 640 480 " + std::to_string(caso.elegido));
        display.End();
    }
}

// A lost surface: every resource lets go in registration order, then is restored in that order
// while the loading screen counts the textures of all of them.
TEST_F(DisplayDeviceTest, LostSurfacesAreReleasedAndRestoredInRegistrationOrder) {
    IniciarVentana();
    CRecursoAnotado a("a", anotaciones, 2), b("b", anotaciones, 3);
    Registrar(a);
    Registrar(b);
    EXPECT_EQ(display.DarRenderDevice()->RegistrarRecurso(&a), 1);
    Perder();
    EXPECT_EQ(display.ComprobarDispositivo(), 0);
    EXPECT_EQ(anotaciones,
              (std::vector<std::string>{"Liberar a", "Liberar b", "Restaurar a", "Restaurar b"}));
    EXPECT_EQ(restauracion.totales, std::vector<int32_t>{5});
    EXPECT_EQ(restauracion.terminadas, 1);
    EXPECT_FALSE(display.IsInactivo());
    EXPECT_EQ(display.DarNumFallos(), 0);
    // The depth buffer is detached before the loss and attached again after it.
    EXPECT_EQ(Llamadas("DeleteAttachedSurface").size(), 1u);
    EXPECT_EQ(Llamadas("AddAttachedSurface").size(), 1u);
    EXPECT_EQ(display.DarRenderTarget(), display.DarBackBuffer());
    EXPECT_EQ(display.DarRenderDevice()->QuitarRecurso(&a), 0);
    EXPECT_EQ(display.DarRenderDevice()->QuitarRecurso(&b), 0);
}

// A restore that fails stops at the failing resource and leaves the display lost; three failed
// checks make it dead, and from then on a check fails without touching the device until the
// shell resets the count.
TEST_F(DisplayDeviceTest, FailedRestoresMakeTheDisplayDeadUntilTheCountIsReset) {
    IniciarVentana();
    CRecursoAnotado a("a", anotaciones, 0), b("b", anotaciones, 0), c("c", anotaciones, 0);
    Registrar(a);
    Registrar(b);
    Registrar(c);
    b.fallo = 1;
    Perder();
    for (int intento = 1; intento <= 3; ++intento) {
        SCOPED_TRACE(intento);
        anotaciones.clear();
        EXPECT_EQ(display.ComprobarDispositivo(), 1);
        EXPECT_TRUE(display.IsInactivo());
        EXPECT_EQ(display.DarNumFallos(), intento);
        EXPECT_EQ(display.IsMuerto(), intento == 3);
        const std::vector<std::string> esperadas =
            intento == 1 ? std::vector<std::string>{"Liberar a", "Liberar b", "Liberar c",
                                                    "Restaurar a", "Restaurar b"}
                         : std::vector<std::string>{"Restaurar a", "Restaurar b"};
        EXPECT_EQ(anotaciones, esperadas);
    }
    EXPECT_EQ(display.BeginScene(), 1);
    EXPECT_EQ(display.Presentar(0), 1);
    anotaciones.clear();
    RecordingGfx::Log().clear();
    EXPECT_EQ(display.ComprobarDispositivo(), 1);
    EXPECT_TRUE(anotaciones.empty());
    EXPECT_TRUE(RecordingGfx::Log().empty());

    b.fallo = 0;
    display.PonerNumFallos(0);
    EXPECT_FALSE(display.IsMuerto());
    EXPECT_EQ(display.ComprobarDispositivo(), 0);
    EXPECT_EQ(anotaciones, (std::vector<std::string>{"Restaurar a", "Restaurar b", "Restaurar c"}));
    EXPECT_FALSE(display.IsInactivo());
    EXPECT_EQ(display.DarRenderDevice()->QuitarRecurso(&a), 0);
    EXPECT_EQ(display.DarRenderDevice()->QuitarRecurso(&b), 0);
    EXPECT_EQ(display.DarRenderDevice()->QuitarRecurso(&c), 0);
}

// Another program owns the screen: checks fail, nothing is rebuilt, and the first check after it
// comes back works.
TEST_F(DisplayDeviceTest, MissingExclusiveModeFailsChecksUntilItReturns) {
    IniciarVentana();
    CRecursoAnotado a("a", anotaciones, 0);
    Registrar(a);
    for (plat::GfxResult resultado :
         {plat::gfxerr::NoExclusiveMode, plat::gfxerr::ExclusiveModeAlreadySet}) {
        RecordingGfx::Fail("TestCooperativeLevel", resultado);
        EXPECT_EQ(display.ComprobarDispositivo(), 1);
        EXPECT_TRUE(display.IsInactivo());
    }
    EXPECT_EQ(display.DarNumFallos(), 2);
    RecordingGfx::Fail("TestCooperativeLevel", plat::gfxerr::Ok);
    EXPECT_EQ(display.ComprobarDispositivo(), 0);
    EXPECT_EQ(display.DarNumFallos(), 0);
    EXPECT_TRUE(anotaciones.empty());
    EXPECT_EQ(display.DarRenderDevice()->QuitarRecurso(&a), 0);
}

// The desktop changed its mode under the window: the graphics system is made anew.
TEST_F(DisplayDeviceTest, WrongModeWhileWindowedRecreatesTheGraphicsSystem) {
    IniciarVentana();
    CRecursoAnotado a("a", anotaciones, 0);
    Registrar(a);
    RecordingGfx::Fail("TestCooperativeLevel", plat::gfxerr::WrongMode);
    EXPECT_EQ(display.ComprobarDispositivo(), 0);
    EXPECT_EQ(Llamadas("CreateSystem").size(), 1u);
    EXPECT_EQ(anotaciones, (std::vector<std::string>{"Liberar a", "Restaurar a"}));
    EXPECT_EQ(display.DarRenderDevice()->QuitarRecurso(&a), 0);
}

TEST_F(DisplayDeviceTest, VideoReleaseLetsGoOfTheSystemAndGetsItBack) {
    IniciarVentana();
    CRecursoAnotado a("a", anotaciones, 1);
    Registrar(a);
    display.LiberarParaVideo();
    EXPECT_TRUE(display.IsInactivo());
    EXPECT_EQ(display.DarDirectDraw(), nullptr);
    EXPECT_EQ(Llamadas("SetCooperativeLevel"), std::vector<std::string>{"SetCooperativeLevel 0x8"});
    EXPECT_EQ(display.RestaurarTrasVideo(), 0);
    EXPECT_FALSE(display.IsInactivo());
    EXPECT_EQ(anotaciones, (std::vector<std::string>{"Liberar a", "Restaurar a"}));
    EXPECT_EQ(restauracion.totales, std::vector<int32_t>{1});

    // When it cannot come back at once, the next check makes it again.
    display.LiberarParaVideo();
    RecordingGfx::Fail("CreateSystem", plat::gfxerr::Generic);
    EXPECT_EQ(display.RestaurarTrasVideo(), 1);
    RecordingGfx::Fail("CreateSystem", plat::gfxerr::Ok);
    EXPECT_EQ(display.ComprobarDispositivo(), 0);
    EXPECT_FALSE(display.IsInactivo());
    EXPECT_EQ(display.DarRenderDevice()->QuitarRecurso(&a), 0);
}

TEST_F(DisplayDeviceTest, ModeRequestsWaitForTheNextCheckAndAnEqualOneDoesNothing) {
    IniciarVentana();
    display.PedirCambioModo(640, 480, 32, false);
    EXPECT_EQ(display.ComprobarDispositivo(), 0);
    EXPECT_TRUE(RecordingGfx::Log().empty());
    EXPECT_EQ(display.PonerModo(640, 480, 32, false), 0);
    EXPECT_TRUE(RecordingGfx::Log().empty());

    display.PedirCambioModo(800, 600, 16, true);
    EXPECT_TRUE(display.IsVentana());
    ASSERT_EQ(display.ComprobarDispositivo(), 0);
    EXPECT_FALSE(display.IsVentana());
    EXPECT_EQ(display.DarAncho(), 800u);
    EXPECT_EQ(display.DarBpp(), 16u);
    EXPECT_EQ(Llamadas("SetDisplayMode"),
              std::vector<std::string>{"SetDisplayMode 800 600 16 0 0x0"});

    // Full screen to full screen keeps the system and only sets the new mode.
    RecordingGfx::Log().clear();
    ASSERT_EQ(display.PonerModo(1024, 768, 32, true), 0);
    EXPECT_TRUE(Llamadas("CreateSystem").empty());
    EXPECT_EQ(Llamadas("SetDisplayMode"),
              std::vector<std::string>{"SetDisplayMode 1024 768 32 0 0x0"});

    // Back into a window of a new size.
    ASSERT_EQ(display.PonerModo(800, 600, 32, false), 0);
    EXPECT_TRUE(display.IsVentana());
    EXPECT_EQ(display.DarAncho(), 800u);
    EXPECT_EQ(display.DarAlto(), 600u);
}

// A resize the user made is carried out at the next check and cancels a pending mode change.
TEST_F(DisplayDeviceTest, ResizeRebuildsTheBackBufferAtTheNewClientSize) {
    IniciarVentana();
    display.PedirCambioModo(800, 600, 16, true);
    ventana.SetClientSize(500, 300);
    display.ComprobarTamanoVentana();
    ASSERT_EQ(display.ComprobarDispositivo(), 0);
    EXPECT_TRUE(display.IsVentana());
    EXPECT_TRUE(Llamadas("SetDisplayMode").empty());
    EXPECT_EQ(display.DarAncho(), 500u);
    EXPECT_EQ(display.DarAlto(), 300u);
    EXPECT_EQ(display.DarBackBuffer()->DarAncho(), 500u);
}

TEST_F(DisplayDeviceTest, PresentingBlitsInAWindowAndFlipsInFullScreen) {
    IniciarVentana();
    ASSERT_EQ(display.Presentar(kPresentarEsperar | kPresentarVolverEscritorio), 0);
    ASSERT_EQ(Llamadas("Blt").size(), 1u);
    EXPECT_NE(Llamadas("Blt")[0].find(" 0x1000000 "), std::string::npos) << Llamadas("Blt")[0];
    EXPECT_EQ(Llamadas("FlipToGDISurface").size(), 1u);
    RecordingGfx::Fail("Blt", plat::gfxerr::Generic);
    EXPECT_EQ(display.Presentar(0), 1);
    RecordingGfx::Fail("Blt", plat::gfxerr::Ok);

    ASSERT_EQ(display.PonerModo(800, 600, 16, true), 0);
    RecordingGfx::Log().clear();
    ASSERT_EQ(display.Presentar(0), 0);
    display.PedirEspera();
    ASSERT_EQ(display.Presentar(0), 0);
    ASSERT_EQ(display.Presentar(0), 0);
    std::vector<std::string> flips;
    for (const std::string& llamada : Llamadas("Flip")) {
        flips.push_back(llamada.substr(llamada.rfind(' ') + 1));
    }
    EXPECT_EQ(flips, (std::vector<std::string>{"0x28", "0x20", "0x28"}));
    // A failed flip only shows the frame later.
    RecordingGfx::Fail("Flip", plat::gfxerr::Generic);
    EXPECT_EQ(display.Presentar(0), 0);
    RecordingGfx::Fail("Flip", plat::gfxerr::Ok);

    display.PonerBltPantallaCompleta(true);
    RecordingGfx::Log().clear();
    ASSERT_EQ(display.Presentar(0), 0);
    EXPECT_TRUE(Llamadas("Flip").empty());
    EXPECT_EQ(Llamadas("Blt").size(), 1u);
}

// A screen quad of one colour, drawn straight on the render device's device.
void Quad(plat::GfxDevice& dispositivo, const plat::Rect& r, uint32_t color) {
    struct TVertice {
        float x, y, z, rhw;
        uint32_t color;
        float u, v;
    };
    const auto x0 = float(r.left), y0 = float(r.top), x1 = float(r.right), y1 = float(r.bottom);
    const TVertice vertices[4] = {{x0, y0, 0.5f, 1, color, 0, 0},
                                  {x1, y0, 0.5f, 1, color, 0, 0},
                                  {x0, y1, 0.5f, 1, color, 0, 0},
                                  {x1, y1, 0.5f, 1, color, 0, 0}};
    EXPECT_EQ(dispositivo.DrawPrimitive(plat::Primitive::TriangleStrip, 0x144, vertices, 4, 0),
              plat::gfxerr::Ok);
}

class DisplayDeviceParcialTest : public DisplayDeviceTest {
protected:
    // A frame of a clear, a still quad and one that blinks, drawn if it changes.
    TFrameGrabado Frame(bool encendido) {
        return display.DibujarSiCambia([&] {
            plat::GfxDevice& dispositivo = *display.DarRenderDevice()->DarDispositivo();
            EXPECT_EQ(dispositivo.Clear({}, plat::kClearTarget, 0xFF000000, 1.0f, 0),
                      plat::gfxerr::Ok);
            Quad(dispositivo, plat::Rect{10, 10, 30, 20}, 0xFFFFFFFF);
            Quad(dispositivo, kParpadeo, encendido ? 0xFFFFFFFF : 0xFF000000);
        });
    }
    // The first frames settle the render device's cache of states.
    void Asentar() {
        for (int i = 0; i < 3; ++i) Frame(true);
        RecordingGfx::Log().clear();
    }

    static constexpr plat::Rect kParpadeo{100, 50, 104, 70};
    // The draws of a whole frame: the two quads and the render device's point at the scene's end.
    static constexpr size_t kDibujosFrame = 3;
};

TEST_F(DisplayDeviceParcialTest, AFrameThatChangesInOnePlaceIsDrawnAgainOnlyThere) {
    IniciarVentana();
    Asentar();
    EXPECT_EQ(Frame(true), TFrameGrabado::Igual);
    EXPECT_EQ(Frame(false), TFrameGrabado::Parcial);
    // The blinking quad's pixels and two more on each side; the clear meets them, the still
    // quad and the render device's point off the screen at the scene's end do not.
    EXPECT_EQ(Llamadas("SetScissor"),
              (std::vector<std::string>{"SetScissor 98:48:106:72", "SetScissor none"}));
    EXPECT_EQ(Llamadas("Clear").size(), 1u);
    EXPECT_EQ(Llamadas("DrawPrimitive").size(), 1u);
    // Only that area goes to the screen.
    ASSERT_EQ(Llamadas("Blt").size(), 1u);
    EXPECT_TRUE(Llamadas("Blt")[0].ends_with(" 98:48:106:72")) << Llamadas("Blt")[0];

    // A present of someone else's leaves the back buffer unknown: the next frame is drawn whole.
    ASSERT_EQ(display.Presentar(0), 0);
    RecordingGfx::Log().clear();
    EXPECT_EQ(Frame(true), TFrameGrabado::Mostrado);
    EXPECT_TRUE(Llamadas("SetScissor").empty());
    EXPECT_EQ(Llamadas("DrawPrimitive").size(), kDibujosFrame);
    ASSERT_EQ(Llamadas("Blt").size(), 1u);
    EXPECT_TRUE(Llamadas("Blt")[0].ends_with(" 0:0:640:480")) << Llamadas("Blt")[0];
}

// A flip of the recording backend exchanges the buffers, so the back buffer holds an older
// frame: frames are drawn whole, unless the driver says its flip keeps the back buffer or the
// full screen is shown by a blit.
TEST_F(DisplayDeviceParcialTest, AFlipThatExchangesTheBuffersHasEveryFrameDrawnWhole) {
    const struct {
        const char* nombre;
        bool flipConserva, blt;
        TFrameGrabado esperado;
    } casos[] = {
        {"flip", false, false, TFrameGrabado::Mostrado},
        {"flip that keeps the back buffer", true, false, TFrameGrabado::Parcial},
        {"blit", false, true, TFrameGrabado::Parcial},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        RecordingGfx::Config().drivers[0].caps.caps2 =
            plat::kCaps2CanRenderWindowed | (caso.flipConserva ? plat::kCaps2FlipKeepsBackBuffer : 0);
        const plat::SurfaceDesc modo = Modo(800, 600, 16);
        ASSERT_EQ(Iniciar(&modo), 0);
        display.PonerBltPantallaCompleta(caso.blt);
        Asentar();
        EXPECT_EQ(Frame(false), caso.esperado);
        const bool parcial = caso.esperado == TFrameGrabado::Parcial;
        EXPECT_EQ(Llamadas("DrawPrimitive").size(), parcial ? 1u : kDibujosFrame);
        // A frame drawn again in one area is shown there alone, by a blit: a flip shows all.
        const std::vector<std::string> blits = Llamadas("Blt");
        EXPECT_EQ(blits.size() + Llamadas("Flip").size(), 1u);
        if (parcial) {
            ASSERT_EQ(blits.size(), 1u);
            EXPECT_TRUE(blits[0].ends_with(" 98:48:106:72")) << blits[0];
        }
        display.End();
    }
}

TEST_F(DisplayDeviceTest, RenderTargetsSwitchOnceAndTakeTheBuffersSize) {
    IniciarVentana();
    CRenderBuffer otro;
    ASSERT_EQ(otro.Crear(display.DarDirectDraw(), 128, 64), 0);
    RecordingGfx::Log().clear();
    ASSERT_EQ(display.PonerRenderTarget(&otro), 0);
    ASSERT_EQ(display.PonerRenderTarget(&otro), 0);
    EXPECT_EQ(Llamadas("SetRenderTarget").size(), 1u);
    EXPECT_EQ(display.DarRenderTarget(), &otro);
    EXPECT_EQ(display.DarAncho(), 128u);
    EXPECT_EQ(display.DarAlto(), 64u);
    ASSERT_EQ(display.RestaurarRenderTarget(), 0);
    EXPECT_EQ(display.DarRenderTarget(), display.DarBackBuffer());
    EXPECT_EQ(display.DarAncho(), 640u);
    EXPECT_EQ(Llamadas("SetRenderTarget").size(), 2u);
}

}  // namespace
