// Scrolling the game view as the player sees it: each arrow key and each screen edge moves the
// look-at point towards its own side of the screen, by the profile's scroll speed, measured
// through the camera's own view and projection, and held long it brings the map's edge to that
// side of the view but no further; a game saved with scroll axes a quarter turn off the view
// still scrolls the right way after a load.
#include <gtest/gtest.h>

#include <algorithm>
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
// The sample skirmish's map side, and its middle.
constexpr int32_t kLadoMapa = 64;
constexpr float kCentro = 32.0f;
// Less than the ground a pixel of the view covers at the middle of its edges, in map units.
constexpr float kPixel = 0.05f;
// Ticks that cross the whole map at the scroll speed.
constexpr int32_t kTicksLargos = 60;

// The screen's edge that a key or a pointer scrolls to: the middle of that edge of the view.
enum TBorde { BORDE_IZQUIERDO, BORDE_DERECHO, BORDE_ARRIBA, BORDE_ABAJO };

struct TCaso {
    const char* nombre;
    uint32_t tecla;  // 0: the pointer at the edge instead
    int32_t ratonX, ratonY;
    float dx, dy;  // the direction on the screen, pixels growing right and down
};

const TCaso kCasos[] = {
    {"up arrow", plat::VK_UP, 0, 0, 0.0f, -1.0f},
    {"down arrow", plat::VK_DOWN, 0, 0, 0.0f, 1.0f},
    {"left arrow", plat::VK_LEFT, 0, 0, -1.0f, 0.0f},
    {"right arrow", plat::VK_RIGHT, 0, 0, 1.0f, 0.0f},
    {"top edge", 0, 1024 / 2, 0, 0.0f, -1.0f},
    {"bottom edge", 0, 1024 / 2, 768 - 1, 0.0f, 1.0f},
    {"left edge", 0, 0, 768 / 2, -1.0f, 0.0f},
    {"right edge", 0, 1024 - 1, 768 / 2, 1.0f, 0.0f},
};

class DesplazamientoVistaTest : public PartidaInterfazTest {
protected:
    void SetUp() override {
        // The interface takes the speed as it starts.
        DarConfiguracion()->VEL_SCROLL = kVelocidadPerfil;
        PartidaInterfazTest::SetUp();
        // A map as large as the sample skirmish's, wider than the view.
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, kLadoMapa, kLadoMapa), 0);
        ASSERT_EQ(mundo.DarAlturasTerreno().Init(kLadoMapa, kLadoMapa), 0);
        camara.PonerAspecto(float(kAlto) / float(kAncho));
    }
    void TearDown() override {
        DarConfiguracion()->VEL_SCROLL = 0;
        std::remove(ruta.c_str());
        PartidaInterfazTest::TearDown();
    }

    // The game camera over a point of the map, and the screen seen through it.
    void Mirar(float x, float z) {
        camara.MirarPunto(CrearVector2D(x, z), false, true);
        camara.vistaCambiada = true;
        Dibujar();
        const TPuntoPantalla centro = Pantalla(x, z);
        ASSERT_NEAR(centro.x, kAncho / 2.0f, 1.0f);
        ASSERT_NEAR(centro.y, kAlto / 2.0f, 1.0f);
    }
    void MirarCentro() { Mirar(kCentro, kCentro); }
    // A frame: the view through the camera as it stands.
    void Dibujar() {
        camara.Actualizar(1.0f);
        pantalla.contexto.End();
        ASSERT_EQ(pantalla.contexto.Init(&pantalla.display, pantalla.display.DarBackBuffer(),
                                         camara),
                  0);
    }
    // Holds the key or the pointer of the case down.
    void Apretar(const TCaso& caso, bool abajo) {
        // Keys scroll in a window too; the edges only full screen.
        shell.enVentana = caso.tecla != 0;
        shell.ratonX = caso.tecla != 0 || !abajo ? kAncho / 2 : caso.ratonX;
        shell.ratonY = caso.tecla != 0 || !abajo ? kAlto / 2 : caso.ratonY;
        if (caso.tecla != 0) eventos.PonerTecla(caso.tecla, abajo);
    }
    // The ground under the middle of an edge of the view, at the look-at point's height.
    TVector2D SueloBajoBorde(TBorde borde) const {
        const float xs[] = {0.0f, kAncho - 1.0f, kAncho / 2.0f, kAncho / 2.0f};
        const float ys[] = {kAlto / 2.0f, kAlto / 2.0f, 0.0f, kAlto - 1.0f};
        TVector3 origen;
        TVector3 direccion;
        EXPECT_TRUE(pantalla.contexto.DarRayoPantalla(xs[borde], ys[borde], &origen, &direccion));
        const float t = (camara.puntoMira.y - origen.y) / direccion.y;
        return CrearVector2D(origen.x + t * direccion.x, origen.z + t * direccion.z);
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
    for (const TCaso& caso : kCasos) {
        MirarCentro();
        Apretar(caso, true);
        ComprobarPaso(caso.dx, caso.dy, caso.nombre);
        Apretar(caso, false);
    }
}

// Held long, a key or an edge brings the map's edges to the middle of the view's edges on that
// side and stops there: the look-at point alone on the map would leave most of the view black.
TEST_F(DesplazamientoVistaTest, HeldLongAKeyOrAnEdgeBringsTheMapsEdgeToTheViewsEdgeAndStops) {
    const float lado = float(kLadoMapa);
    for (const TCaso& caso : kCasos) {
        MirarCentro();
        Apretar(caso, true);
        for (int i = 0; i < kTicksLargos; i++) {
            camara.Tick();
            interfaz.Tick();
            Dibujar();
        }
        Apretar(caso, false);
        const TVector2D mira = camara.DarPuntoSuelo();
        EXPECT_TRUE(mira.x >= 0.0f && mira.x <= lado && mira.z >= 0.0f && mira.z <= lado)
            << caso.nombre << ": the look-at point left the map at (" << mira.x << ", " << mira.z
            << ")";
        float minimo[2] = {lado, lado};
        float maximo[2] = {0.0f, 0.0f};
        for (TBorde borde : {BORDE_IZQUIERDO, BORDE_DERECHO, BORDE_ARRIBA, BORDE_ABAJO}) {
            const TVector2D suelo = SueloBajoBorde(borde);
            EXPECT_TRUE(suelo.x > -kPixel && suelo.x < lado + kPixel && suelo.z > -kPixel &&
                        suelo.z < lado + kPixel)
                << caso.nombre << ": the middle of the view's edge " << borde
                << " shows the black beyond the map at (" << suelo.x << ", " << suelo.z << ")";
            minimo[0] = std::min(minimo[0], suelo.x);
            minimo[1] = std::min(minimo[1], suelo.z);
            maximo[0] = std::max(maximo[0], suelo.x);
            maximo[1] = std::max(maximo[1], suelo.z);
        }
        // The view, turned on the map, scrolls along both map axes at once (the screen's right
        // leans to +x and +z, its top to -x and +z): the map's edges of both axes on that side
        // have come to the view's edges, the scroll went all the way.
        EXPECT_NEAR(caso.dx + caso.dy > 0.0f ? maximo[0] : minimo[0],
                    caso.dx + caso.dy > 0.0f ? lado : 0.0f, kPixel)
            << caso.nombre << " along x";
        EXPECT_NEAR(caso.dx - caso.dy > 0.0f ? maximo[1] : minimo[1],
                    caso.dx - caso.dy > 0.0f ? lado : 0.0f, kPixel)
            << caso.nombre << " along z";
    }
}

// A view put past the edge by other means (a jump, a script) is not pulled back by a scroll:
// towards the map it scrolls as far as ever, away from it not at all.
TEST_F(DesplazamientoVistaTest, AViewAlreadyPastTheEdgeScrollsBackWithoutAJumpAndNoFurtherOut) {
    shell.enVentana = true;
    Mirar(1.0f, 1.0f);
    eventos.PonerTecla(plat::VK_LEFT, true);
    interfaz.Tick();
    eventos.PonerTecla(plat::VK_LEFT, false);
    EXPECT_NEAR(camara.DarPuntoSuelo().x, 1.0f, 1e-4f);
    EXPECT_NEAR(camara.DarPuntoSuelo().z, 1.0f, 1e-4f);
    eventos.PonerTecla(plat::VK_RIGHT, true);
    ComprobarPaso(1.0f, 0.0f, "right arrow back towards the map");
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
    ASSERT_NEAR(camara.DarPuntoSuelo().x, kCentro, 1e-4f);
    shell.enVentana = true;
    eventos.PonerTecla(plat::VK_RIGHT, true);
    ComprobarPaso(1.0f, 0.0f, "right arrow after the load");
}

}  // namespace
