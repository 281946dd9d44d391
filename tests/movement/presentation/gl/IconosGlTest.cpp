// A troop's icon block drawn through the renderer into a window of a real X display (Xvfb in the
// test run) and read back from the screen, where the player looks: the frame of what the troop
// does, the badge where the icon was placed and the strength bar's colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "combat/ComportamientoTropa.h"
#include "movement/presentation/DepuracionTropa.h"
#include "movement/presentation/IconosTropa.h"
#include "render/draw/gl/PruebaGl.h"
#include "tests/movement/presentation/PresentacionPrueba.h"
// Last: Xlib's short macros would rename GoogleTest's and the game's own names.
#include "tests/platform/PantallaX.h"

namespace {

using namespace std::chrono_literals;

// What the test's drawing table answers as a civilization's colour (the badge is white, so the
// badge shows it as it is).
constexpr uint32_t kColorInsignia = 0x123456;
// The table's clock while the frame pulses: v = sin(0.5), drawn at alpha trunc(v x 120) = 57.
constexpr float kRelojPulso = 0.1f;
constexpr int kRojoMarco = 57;
// How long the screen may take to show a frame on a loaded machine before the test gives up.
constexpr auto kPlazo = 60s;

class IconosGlTest : public prueba::CPresentacionPrueba {
protected:
    static void SetUpTestSuite() { prueba::IniciarVideoGl(); }

    void SetUp() override {
        prueba::CPresentacionPrueba::SetUp();
        Tabla().conTexturas = false;
        Tabla().reloj = kRelojPulso;
    }
    void TearDown() override {
        insignia.Liberar();
        creador.End();
        prueba::CPresentacionPrueba::TearDown();
    }

    // The window shown on the display, a context over its back buffer and a white badge texture
    // that the icons load; the scene the screen opened is closed again.
    void AbrirVentana() {
        ASSERT_EQ(pantalla.IniciarGl(prueba::kAnchoPantalla, prueba::kAltoPantalla), 0);
        ASSERT_EQ(pantalla.display.EndScene(), 0);
        pantalla.ventana.Show();
        ASSERT_EQ(creador.Init(pantalla.DarRenderDevice(), pantalla.display.DarDirectDraw()), 0);
        // Four by four cells of 32 pixels.
        const std::vector<uint32_t> blanco(128 * 128, 0xFFFFFFFF);
        ASSERT_EQ(creador.CrearTextura(128, 128, true, true, false, &insignia, 0, 1), 0);
        ASSERT_EQ(creador.CargarPixeles(128, 128, 32, blanco.data(), &insignia), 0);
        Tabla().hechas["Iconos\\UnidadesCiv.tga"] = &insignia;
    }

    // A selected troop of four soldiers at those hit points (the type's 10: full health), whose
    // drawn position the camera shows at the screen point.
    CTropa* MostradaEn(float x, float y, int32_t vida = 10) {
        TVector3 origen;
        TVector3 direccion;
        EXPECT_TRUE(pantalla.contexto.DarRayoPantalla(x, y, &origen, &direccion));
        CTropa* tropa = Mostrada(0.0f, 0.0f, 0);
        for (int i = 0; i < 4; i++) {
            Soldado(tropa, vida);
        }
        tropa->PonerPosicion3D(origen.Sumar(direccion.Escalar(20.0f)));
        CDepuracionTropa* cuerpo = tropa->DarCuerpoDepuracion();
        cuerpo->Actualizar();
        cuerpo->Actualizar();
        cuerpo->ActualizarInterpolado(1.0f, 0.0f);
        tropa->PonerSeleccionada(true);
        return tropa;
    }

    // One frame as the game draws its overlays: the table's frame step, then the icons' screen
    // pass over a cleared back buffer, shown in the window. False when the device fails.
    bool Frame() {
        CRenderContext& contexto = pantalla.contexto;
        if (pantalla.display.BeginScene() != 0 ||
            contexto.Activar(true, 0xFF000000, true, 1.0f) != 0) {
            return false;
        }
        Tabla().Frame(&contexto);
        for (CIconosTropa* icono : Tabla().iconos) {
            icono->Dibujar(&contexto);
        }
        (void)contexto.Desactivar();
        return pantalla.display.EndScene() == 0 &&
               pantalla.display.Presentar(kPresentarEsperar) == 0;
    }

    // Frames are shown until the screen over the window holds the badge's colour at the point.
    testing::AssertionResult CapturarCon(int x, int y, prueba::TCapturaX* captura) {
        const prueba::PantallaX pantallaX;
        if (!pantallaX.Abierta()) {
            return testing::AssertionFailure() << "no X display";
        }
        const auto fin = std::chrono::steady_clock::now() + kPlazo;
        do {
            if (!Frame()) {
                return testing::AssertionFailure() << "the frame failed";
            }
            const Window ventana = pantallaX.BuscarVentana("contexto");
            if (ventana != 0 && pantallaX.Capturar(ventana, *captura) && x < captura->ancho &&
                y < captura->alto && captura->Pixel(x, y) == kColorInsignia) {
                return testing::AssertionSuccess();
            }
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < fin);
        return testing::AssertionFailure() << "the screen never showed the icon";
    }

    // The strength bar's colour where its fill starts (four soldiers of a whole troop's 16 fill
    // a quarter of it).
    static uint32_t ColorBarra(const prueba::TCapturaX& captura, const TRectViewport& icono) {
        return captura.Pixel(icono.x + 8, icono.y + kLadoIcono + 3);
    }

    prueba::CPantallaPrueba pantalla;
    CCreadorTexturas creador;
    CTextura insignia;
};

TEST_F(IconosGlTest, TheIconBlockReachesTheScreenWithItsFrameBadgeAndStrengthBar) {
    ASSERT_NO_FATAL_FAILURE(AbrirVentana());
    CTropa* tropa = MostradaEn(200.0f, 150.0f);
    // Attacking a troop: the red frame pulses.
    CTropa* objetivo = Mostrada(1.0f, 1.0f);
    (void)tropa->DarComportamiento()->PonerObjetivoActual(objetivo->DarHandle(), false);
    tropa->DarComportamiento()->PonerFlags(FLAG_COMPORTAMIENTO_ATACANDO);

    prueba::TCapturaX captura;
    ASSERT_TRUE(CapturarCon(200, 150, &captura));
    const TRectViewport icono = tropa->DarIconos()->DarRectangulo();
    EXPECT_EQ(icono.x, 184) << "the icon's centre on the troop";
    EXPECT_EQ(icono.y, 134);

    // The badge covers the icon's square and nothing else.
    int minX = captura.ancho, minY = captura.alto, maxX = -1, maxY = -1;
    for (int y = 0; y < captura.alto; y++) {
        for (int x = 0; x < captura.ancho; x++) {
            if (captura.Pixel(x, y) == kColorInsignia) {
                minX = std::min(minX, x);
                minY = std::min(minY, y);
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
            }
        }
    }
    EXPECT_EQ(minX, icono.x);
    EXPECT_EQ(minY, icono.y);
    EXPECT_EQ(maxX, icono.x + kLadoIcono - 1);
    EXPECT_EQ(maxY, icono.y + kLadoIcono - 1);
    EXPECT_EQ(captura.Contar([](uint32_t p) { return p == kColorInsignia; }),
              kLadoIcono * kLadoIcono);

    // The frame shows 5 pixels round the icon in translucent red over the cleared screen.
    const struct {
        const char* lado;
        int x;
        int y;
    } marco[] = {{"left", icono.x - 3, icono.y + 16},
                 {"right", icono.x + kLadoIcono + 2, icono.y + 16},
                 {"top", icono.x + 16, icono.y - 3}};
    for (const auto& punto : marco) {
        SCOPED_TRACE(punto.lado);
        const uint32_t pixel = captura.Pixel(punto.x, punto.y);
        EXPECT_NEAR(prueba::Rojo(pixel), kRojoMarco, 2);
        EXPECT_EQ(prueba::Verde(pixel), 0);
        EXPECT_EQ(prueba::Azul(pixel), 0);
    }
    EXPECT_EQ(captura.Pixel(icono.x - 7, icono.y + 16), 0u) << "nothing past the frame";

    // A troop at full strength has a pure green bar, on black where the bar is empty.
    EXPECT_EQ(ColorBarra(captura, icono), 0x00FF00u);
    EXPECT_EQ(captura.Pixel(icono.x + 5, icono.y + kLadoIcono + 3), 0u) << "between the frames";
}

TEST_F(IconosGlTest, AHalfHurtTroopsStrengthBarIsPureYellowOnTheScreen) {
    ASSERT_NO_FATAL_FAILURE(AbrirVentana());
    CTropa* herida = MostradaEn(300.0f, 200.0f, 5);
    ASSERT_FLOAT_EQ(herida->DarFraccionVida(), 0.5f);
    prueba::TCapturaX captura;
    ASSERT_TRUE(CapturarCon(300, 200, &captura));
    EXPECT_EQ(ColorBarra(captura, herida->DarIconos()->DarRectangulo()), 0xFFFF00u);
}

}  // namespace
