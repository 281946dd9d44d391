// Scrolling the game view as the player sees it: each arrow key and each screen edge moves the
// look-at point towards its own side of the screen, by the profile's scroll speed, measured
// through the camera's own view and projection; a game saved with scroll axes a quarter turn off
// the view still scrolls the right way after a load.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/KeyCodes.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/PasoArchivo.h"
#include "tests/interface/PartidaInterfazPrueba.h"

namespace {

// The sample profile's scroll speed, and the distance a tick scrolls by it.
constexpr int32_t kVelocidadPerfil = 2;
constexpr float kPasoTick = 2.0f;

class DesplazamientoVistaTest : public PartidaInterfazTest {
protected:
    void SetUp() override {
        // The interface takes the speed as it starts.
        DarConfiguracion()->VEL_SCROLL = kVelocidadPerfil;
        PartidaInterfazTest::SetUp();
        camara.PonerAspecto(float(kAlto) / float(kAncho));
    }
    void TearDown() override {
        DarConfiguracion()->VEL_SCROLL = 0;
        std::remove(ruta.c_str());
        PartidaInterfazTest::TearDown();
    }

    // The game camera over the middle of the map, and the screen seen through it.
    void MirarCentro() {
        camara.MirarPunto(CrearVector2D(10.0f, 10.0f), false, true);
        camara.vistaCambiada = true;
        camara.Actualizar(1.0f);
        pantalla.contexto.End();
        ASSERT_EQ(pantalla.contexto.Init(&pantalla.display, pantalla.display.DarBackBuffer(),
                                         camara),
                  0);
        const TPuntoPantalla centro = Pantalla(10.0f, 10.0f);
        ASSERT_NEAR(centro.x, kAncho / 2.0f, 1.0f);
        ASSERT_NEAR(centro.y, kAlto / 2.0f, 1.0f);
    }
    // One tick of the interface; the look-at point must then lie kPasoTick towards the screen
    // direction (dx, dy), pixels growing right and down.
    void ComprobarPaso(float dx, float dy, const std::string& caso) {
        const TVector2D antes = camara.DarPuntoSuelo();
        const TPuntoPantalla desde = Pantalla(antes.x, antes.z);
        interfaz.Tick();
        const TVector2D despues = camara.DarPuntoSuelo();
        EXPECT_NEAR(std::hypot(despues.x - antes.x, despues.z - antes.z), kPasoTick, 1e-3f)
            << caso;
        const TPuntoPantalla hasta = Pantalla(despues.x, despues.z);
        const float px = hasta.x - desde.x;
        const float py = hasta.y - desde.y;
        const float largo = std::hypot(px, py);
        ASSERT_GT(largo, 10.0f) << caso;
        EXPECT_GT((px * dx + py * dy) / largo, 0.99f)
            << caso << ": the view moved by (" << px << ", " << py << ") pixels";
    }

    std::string ruta = prueba::RutaTemporal("desplazamiento", "camara.sav");
};

TEST_F(DesplazamientoVistaTest, EachArrowKeyAndEachScreenEdgeScrollsTowardsItsSideOfTheScreen) {
    struct TCaso {
        const char* nombre;
        uint32_t tecla;  // 0: the pointer at the edge instead
        int32_t ratonX, ratonY;
        float dx, dy;
    };
    const TCaso casos[] = {
        {"up arrow", plat::VK_UP, 0, 0, 0.0f, -1.0f},
        {"down arrow", plat::VK_DOWN, 0, 0, 0.0f, 1.0f},
        {"left arrow", plat::VK_LEFT, 0, 0, -1.0f, 0.0f},
        {"right arrow", plat::VK_RIGHT, 0, 0, 1.0f, 0.0f},
        {"top edge", 0, kAncho / 2, 0, 0.0f, -1.0f},
        {"bottom edge", 0, kAncho / 2, kAlto - 1, 0.0f, 1.0f},
        {"left edge", 0, 0, kAlto / 2, -1.0f, 0.0f},
        {"right edge", 0, kAncho - 1, kAlto / 2, 1.0f, 0.0f},
    };
    for (const TCaso& caso : casos) {
        MirarCentro();
        // Keys scroll in a window too; the edges only full screen.
        shell.enVentana = caso.tecla != 0;
        shell.ratonX = caso.tecla != 0 ? kAncho / 2 : caso.ratonX;
        shell.ratonY = caso.tecla != 0 ? kAlto / 2 : caso.ratonY;
        if (caso.tecla != 0) eventos.PonerTecla(caso.tecla, true);
        ComprobarPaso(caso.dx, caso.dy, caso.nombre);
        if (caso.tecla != 0) eventos.PonerTecla(caso.tecla, false);
    }
}

// Games saved before the axes followed the view hold a forward axis that points to the screen's
// right and a right axis that points up it.
TEST_F(DesplazamientoVistaTest, AGameSavedWithTheOldAxesLoadsAndScrollsRight) {
    MirarCentro();
    camara.adelante = CrearVector3(std::cos(45.0f * CCamara::kGrado), 0.0f,
                                   std::sin(45.0f * CCamara::kGrado));
    camara.derecha = CrearVector3(std::cos(135.0f * CCamara::kGrado), 0.0f,
                                  std::sin(135.0f * CCamara::kGrado));
    ASSERT_EQ(prueba::Pasar(ruta, true, [&](CArchivo* a) { return camara.Serializar(a, nullptr); }),
              0);
    camara.MirarPunto(CrearVector2D(3.0f, 3.0f), false, true);
    ASSERT_EQ(
        prueba::Pasar(ruta, false, [&](CArchivo* a) { return camara.Serializar(a, nullptr); }), 0);
    ASSERT_NEAR(camara.DarPuntoSuelo().x, 10.0f, 1e-4f);
    shell.enVentana = true;
    eventos.PonerTecla(plat::VK_RIGHT, true);
    ComprobarPaso(1.0f, 0.0f, "right arrow after the load");
}

}  // namespace
