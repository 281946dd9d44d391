// The loading screen's bar drawn on the OpenGL device of a real X display (Xvfb in the test run):
// each step puts the bar's columns so far over what the screen already shows, over a data root
// holding the sample bars and a timing file.
#include <gtest/gtest.h>

#include <string>

#include "app/DibujoPantallaCarga.h"
#include "app/PantallaCarga.h"
#include "app/Ventana.h"
#include "base/SistemaFicheros.h"
#include "base/ZipFixture.h"
#include "frontend/FrameVacio.h"
#include "render/draw/gl/PruebaGl.h"
#include "tools/PantallasCargaMuestra.h"

namespace {

constexpr uint32_t kNegro = 0x000000;

class PantallaCargaGlTest : public testing::Test {
protected:
    static void SetUpTestSuite() { prueba::IniciarVideoGl(); }

    void SetUp() override {
        raizAnterior_ = DarRaizDatos();
        std::string error;
        ASSERT_TRUE(pantallas_carga::Generar(carpeta_.Ruta(), error)) << error;
        // Half the load's time at its first step.
        const std::vector<uint8_t> tiempos =
            pantallas_carga::CodificarTiempos(1000, 2, {{500, 0}, {1000, 1}});
        carpeta_.Escribir("temp/Romanos01_1MIS.ldr", std::string(tiempos.begin(), tiempos.end()));
        PonerRaizDatos(carpeta_.Ruta().c_str());
        ASSERT_EQ(ventana_.Crear(nullptr, 1024, 768, true), 0) << SDL_GetError();
        ASSERT_EQ(display_.Init(&ventana_.DarVentanaPlataforma(), nullptr,
                                plat::kGuidTnLHalDevice, nullptr, 0, 15),
                  0);
        ventana_.PonerDisplayDevice(&display_);
        // The screen starts black, as under a loading picture's dark ground.
        ASSERT_EQ(frame_.Init(&display_), 0);
        frame_.Dibujar();
        IniciarPantallaCargaModulo();
        PonerDibujoPantallaCarga(&dibujo_);
    }
    void TearDown() override {
        TerminarPantallaCargaModulo();
        PonerDibujoPantallaCarga(nullptr);
        frame_.End();
        ventana_.PonerDisplayDevice(nullptr);
        display_.End();
        ventana_.Destruir();
        PonerRaizDatos(raizAnterior_.c_str());
    }

    uint32_t Pixel(int32_t x, int32_t y) { return prueba::PixelBackBuffer(display_, x, y); }

    prueba::CarpetaTemporal carpeta_;
    std::string raizAnterior_;
    CVentana& ventana_ = *DarVentana();
    CDisplayDevice display_;
    CFrameVacio frame_;
    CDibujoPantallaCarga dibujo_{&display_};
};

// At 1024 x 768 the bar goes at (386, 713): the first step draws its left half, the load's end the
// rest; what lies right of the drawn columns keeps the screen's own pixels.
TEST_F(PantallaCargaGlTest, EachStepDrawsTheBarsColumnsSoFarAtItsPlace) {
    const pantallas_carga::TClaseAncho& clase = pantallas_carga::kClases[2];
    const int32_t x = 386;
    const int32_t y = 713 + clase.altoBarra / 2;
    IniciarCargaMision("Misiones\\Romanos\\Romanos01.MSS", 1);
    AvanzarProgresoCarga();
    ASSERT_EQ(DarEstadoPantallaCarga().dibujado, clase.anchoBarra / 2);
    EXPECT_NE(Pixel(x + 2, y), kNegro);
    EXPECT_EQ(Pixel(x + clase.anchoBarra / 2 + 4, y), kNegro);
    EXPECT_EQ(Pixel(x - 2, y), kNegro);
    TerminarCargaMision();
    EXPECT_NE(Pixel(x + clase.anchoBarra - 2, y), kNegro);
    EXPECT_EQ(Pixel(x + clase.anchoBarra + 2, y), kNegro);
    EXPECT_EQ(Pixel(x + 2, 713 - 4), kNegro) << "nothing above the bar";
}

}  // namespace
