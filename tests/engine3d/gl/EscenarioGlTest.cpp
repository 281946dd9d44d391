// The sample mission's scenery drawn on the OpenGL device into a 320 x 240 back buffer from a
// fixed camera, read back and compared with reference pictures made by this renderer and checked
// by eye: the lit map, the map with its west half unseen, and the whole map.
#include <gtest/gtest.h>

#include <string>

#include "../tools/TerrenoMuestra.h"
#include "base/SistemaFicheros.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "engine3d/terrain/TerrenoVisual.h"
#include "render/draw/gl/ImagenReferencia.h"
#include "render/draw/gl/PruebaGl.h"
#include "render/textures/GestorTexturas.h"
#include "world/AlturasTerreno.h"

namespace {

constexpr int kAncho = 320;
constexpr int kAlto = 240;
constexpr uint32_t kColorFondo = 0xFF406080;
constexpr int32_t kLado = 64;
// Columns below this are unseen in the half-seen frame.
constexpr int32_t kMitad = kLado / 2;
// Two seconds of play at the logic's 15 ticks a second.
constexpr uint32_t kTicksDosSegundos = 30;

class EscenarioGlTest : public testing::Test {
protected:
    static void SetUpTestSuite() { prueba::IniciarVideoGl(); }

    void SetUp() override {
        raizAnterior = DarRaizDatos();
        PonerRaizDatos(VARNHOLT_DATA);
        ASSERT_EQ(pantalla.IniciarGl(kAncho, kAlto), 0);
        DarGestorTexturas()->Reiniciar();
        ASSERT_EQ(LeerAlturasTerreno(escenario_muestra::kFicheroTerreno, &alturas), 0);
        ASSERT_EQ(escenario.Init(&pantalla.display, 66, false), 0);
        ASSERT_EQ(escenario.CargarEscenarioVisual(escenario_muestra::kFicheroTerreno, 0), 0);
        terreno = escenario.DarTerrenoVisual();
    }
    void TearDown() override {
        escenario.End();
        DarGestorTexturas()->Reiniciar();
        PonerRaizDatos(raizAnterior.c_str());
    }

    CRenderContext& Contexto() { return pantalla.contexto; }
    void PonerFlagsMotor(uint32_t flags) {
        pantalla.display.DarParametrosMotor()->flagsMotor = flags;
    }
    // Cells of columns below `primeraVista` unseen, the rest seen.
    void Revelar(int32_t primeraVista) {
        for (int32_t z = 0; z < kLado; z++) {
            for (int32_t x = 0; x < kLado; x++) {
                terreno->PonerCeldaRevelada(x, z, x >= primeraVista);
            }
        }
        terreno->MarcarCambiado();
    }
    void Mirar(const TVector3& ojo, const TVector3& punto) {
        ASSERT_EQ(Contexto().DarVista()->MirarDesde(ojo, punto, CrearVector3(0, 1, 0)), 0);
    }
    void MirarFijo() { Mirar(CrearVector3(32, 26, -6), CrearVector3(32, 0, 26)); }
    // One frame at fraction t of the tick, read back.
    prueba::TImagen Dibujar(bool mapaCompleto, float t = 0.0f) {
        EXPECT_EQ(Contexto().Activar(true, kColorFondo, true, 1.0f), 0);
        escenario.Preparar(&Contexto(), t, mapaCompleto);
        escenario.Render(&Contexto(), mapaCompleto ? kRenderMapaCompleto : 0);
        return prueba::CapturarOpaca(Contexto());
    }
    // The pixel under the centre of the cell, as the sum of its three channels; -1 off screen or
    // beyond the drawn ground.
    int32_t BrilloCelda(const prueba::TImagen& imagen, int32_t x, int32_t z) {
        const float cx = float(x) + 0.5f;
        const float cz = float(z) + 0.5f;
        TPuntoPantalla punto;
        if (!Contexto().ProyectarPunto(CrearVector3(cx, alturas.DarAltura(cx, cz), cz), &punto) ||
            punto.x < 0 || punto.y < 0 || punto.x >= kAncho || punto.y >= kAlto) {
            return -1;
        }
        const uint32_t pixel = imagen.pixels[size_t(punto.y) * kAncho + size_t(punto.x)];
        if ((pixel & 0xFFFFFF) == (kColorFondo & 0xFFFFFF)) {
            return -1;
        }
        return int32_t((pixel >> 16) & 0xFF) + int32_t((pixel >> 8) & 0xFF) + int32_t(pixel & 0xFF);
    }

    std::string raizAnterior;
    prueba::CPantallaPrueba pantalla;
    CAlturasTerreno alturas;
    CEscenarioVisual escenario{&pantalla.display, &alturas};
    CTerrenoVisual* terreno = nullptr;
};

TEST_F(EscenarioGlTest, TheSampleMapLitFromAFixedCameraWithoutClouds) {
    PonerFlagsMotor(kMotorSinNubes);
    Revelar(0);
    MirarFijo();
    EXPECT_TRUE(prueba::IgualQueReferencia("escenario-visto", Dibujar(false)));
}

TEST_F(EscenarioGlTest, TheUnseenWestHalfIsDarkened) {
    PonerFlagsMotor(kMotorSinNubes);
    MirarFijo();
    Revelar(0);
    const prueba::TImagen visto = Dibujar(false);
    Revelar(kMitad);
    const prueba::TImagen oculto = Dibujar(false);
    EXPECT_TRUE(prueba::IgualQueReferencia("escenario-oeste-oculto", oculto));

    int32_t comprobadas = 0;
    for (int32_t z = 0; z < kLado; z++) {
        // Two or more cells from the seen half.
        for (int32_t x = 0; x <= kMitad - 3; x++) {
            const int32_t antes = BrilloCelda(visto, x, z);
            const int32_t despues = BrilloCelda(oculto, x, z);
            if (antes < 0 || despues < 0) {
                continue;
            }
            comprobadas++;
            EXPECT_LE(float(despues), 0.55f * float(antes)) << "cell " << x << ", " << z;
        }
    }
    EXPECT_GT(comprobadas, 100);
}

TEST_F(EscenarioGlTest, TheWholeMap) {
    PonerFlagsMotor(kMotorSinNubes);
    Revelar(0);
    Mirar(CrearVector3(32, 70, -14), CrearVector3(32, 0, 30));
    EXPECT_TRUE(prueba::IgualQueReferencia("escenario-mapa-completo", Dibujar(true)));
}

TEST_F(EscenarioGlTest, AfterTwoSecondsOfPlayTheFrameShowsTheGround) {
    Revelar(0);
    terreno->PonerIntensidadNubes(255);
    MirarFijo();
    // Every tick's frame is prepared; only the last is drawn, to keep the software renderer quick.
    for (uint32_t tick = 1; tick < kTicksDosSegundos; tick++) {
        escenario.Update(tick);
        escenario.Preparar(&Contexto(), 0.5f, false);
    }
    escenario.Update(kTicksDosSegundos);
    const prueba::TImagen imagen = Dibujar(false, 0.5f);
    size_t fondo = 0;
    for (uint32_t pixel : imagen.pixels) {
        fondo += (pixel & 0xFFFFFF) == (kColorFondo & 0xFFFFFF) ? 1 : 0;
    }
    EXPECT_LT(fondo, imagen.pixels.size() / 2) << "the ground fills most of the frame";
    EXPECT_TRUE(terreno->NubesDibujadas());
}

}  // namespace
