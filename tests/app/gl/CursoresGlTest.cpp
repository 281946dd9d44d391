// The software cursor and the tooltip drawn on the OpenGL device, in the main window of a real X
// display (Xvfb in the test run), over a data root holding the sample cursor pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/GestorCursores.h"
#include "app/Ventana.h"
#include "base/ZipFixture.h"
#include "frontend/FrameVacio.h"
#include "render/draw/gl/PruebaGl.h"
#include "render/text/Fuente.h"
#include "render/textures/LectorImagenes.h"
#include "tools/CursoresMuestra.h"
#include "tools/FuentesMuestra.h"

namespace {

constexpr uint32_t kBlanco = 0xFFFFFFFF;

// The bounds of the pixels of one colour.
struct TCaja {
    int32_t x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};

TCaja CajaDeColor(const prueba::TImagen& imagen, uint32_t color) {
    TCaja caja;
    for (uint32_t y = 0; y < imagen.alto; ++y) {
        for (uint32_t x = 0; x < imagen.ancho; ++x) {
            if (imagen.pixels[size_t(y) * imagen.ancho + x] == color) {
                caja.x0 = std::min(caja.x0, int32_t(x));
                caja.y0 = std::min(caja.y0, int32_t(y));
                caja.x1 = std::max(caja.x1, int32_t(x));
                caja.y1 = std::max(caja.y1, int32_t(y));
            }
        }
    }
    return caja;
}

class CursoresGlTest : public testing::Test {
protected:
    static void SetUpTestSuite() { prueba::IniciarVideoGl(); }

    void SetUp() override {
        raizAnterior_ = DarRaizDatos();
        std::string error;
        ASSERT_TRUE(cursores::GenerarCursores(carpeta_.Ruta(), error)) << error;
        carpeta_.Escribir("Def/Cursores.dat",
                          "{\r\n\t*CURSOR { *NOMBRE \"FLECHA_MENU\" *FICHERO \"Flecha.tga\" "
                          "*HOTSPOT 2 3 }\r\n}\r\n");
        PonerRaizDatos(carpeta_.Ruta().c_str());
        ASSERT_EQ(ventana_.Crear(nullptr, 160, 120, true), 0) << SDL_GetError();
        ASSERT_EQ(display_.Init(&ventana_.DarVentanaPlataforma(), nullptr,
                                plat::kGuidTnLHalDevice, nullptr, 0, 15),
                  0);
        ventana_.PonerDisplayDevice(&display_);
        ASSERT_EQ(frame_.Init(&display_), 0);
        ASSERT_EQ(gestor_.Init(0), 0);
        ASSERT_EQ(gestor_.PonerImagenCursor(&lector_), 0);
        gestor_.CargarFichero("Def\\Cursores.dat");
        gestor_.PonerCursor("FLECHA_MENU");
    }
    void TearDown() override {
        gestor_.End();
        frame_.End();
        ventana_.PonerDisplayDevice(nullptr);
        display_.End();
        ventana_.Destruir();
        PonerRaizDatos(raizAnterior_.c_str());
    }

    // One frame with the cursor manager's drawing, read back before it is shown.
    prueba::TImagen Dibujar() {
        prueba::TImagen captura;
        frame_.Dibujar([&](CRenderContext* contexto) {
            gestor_.Dibujar(contexto);
            captura = prueba::CapturarOpaca(*contexto);
        });
        return captura;
    }

    prueba::CarpetaTemporal carpeta_;
    std::string raizAnterior_;
    CVentana& ventana_ = *DarVentana();
    CDisplayDevice display_;
    CFrameVacio frame_;
    CLectorImagenes lector_;
    CGestorCursores gestor_;
};

// The arrow's first filled pixel is (1, 2) of its picture; with the hot spot (2, 3) the picture
// starts that far up and left of the mouse.
TEST_F(CursoresGlTest, TheArrowIsDrawnAtTheMouseLessItsHotSpot) {
    gestor_.PonerPosicion(60, 40);
    const TCaja caja = CajaDeColor(Dibujar(), kBlanco);
    EXPECT_EQ(caja.x0, 60 - 2 + 1);
    EXPECT_EQ(caja.y0, 40 - 3 + 2);
    gestor_.PonerOculto(true);
    EXPECT_EQ(CajaDeColor(Dibujar(), kBlanco).x1, -1);
}

// The tooltip's box is drawn in its colour with its lower right corner 4 pixels past the anchor,
// and moved onto the screen at its left edge; a removed tooltip is not drawn.
TEST_F(CursoresGlTest, TheTooltipBoxEndsBesideItsAnchorAndStaysOnTheScreen) {
    std::string error;
    ASSERT_TRUE(fuentes_muestra::GenerarFuentes(carpeta_.Ruta(), error)) << error;
    CFuente fuente;
    ASSERT_EQ(fuente.Cargar("Fonts\\Arial_10.FNB", true, display_.DarRenderDevice(),
                            display_.DarDirectDraw()),
              0)
        << fuente.DarError();
    constexpr uint32_t kCaja = 0xFF2040C0;
    gestor_.PonerOculto(true);
    struct TCaso {
        int32_t x, y;
    };
    for (const TCaso caso : {TCaso{100, 80}, TCaso{0, 80}}) {
        gestor_.PonerTooltip(u"Ayuda", caso.x, caso.y, kCaja, 0xFF000000, 0xFFFFFFFF);
        gestor_.PonerFuenteTooltip(&fuente);
        const TCaja caja = CajaDeColor(Dibujar(), kCaja);
        ASSERT_NE(caja.x1, -1) << caso.x;
        // A filled rectangle from x covers the pixels after x up to its end, included.
        if (caso.x == 0) {
            EXPECT_EQ(caja.x0, 1);
        } else {
            EXPECT_GE(caja.x1, caso.x + 1);
            EXPECT_LE(caja.x1, caso.x + 4);
            EXPECT_GE(caja.y1, caso.y + 1);
            EXPECT_LE(caja.y1, caso.y + 4);
        }
    }
    gestor_.QuitarTooltip(-1);
    EXPECT_EQ(CajaDeColor(Dibujar(), kCaja).x1, -1);
}

}  // namespace
