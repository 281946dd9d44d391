// The sample mission's scenery drawn on the OpenGL device into a 320 x 240 back buffer from a
// fixed camera, read back and compared with reference pictures made by this renderer and checked
// by eye: the lit map, the map with its west half unseen, and the whole map.
#include <gtest/gtest.h>

#include "render/draw/gl/ImagenReferencia.h"
#include "tests/engine3d/gl/EscenarioGlPrueba.h"

namespace {

// Columns below this are unseen in the half-seen frame.
constexpr int32_t kMitad = escenario_muestra::kLadoMapa / 2;
// Two seconds of play at the logic's 15 ticks a second.
constexpr uint32_t kTicksDosSegundos = 30;

class EscenarioGlTest : public prueba::CEscenarioGlPrueba {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(AbrirPantalla());
        ASSERT_NO_FATAL_FAILURE(CargarEscenario());
    }

    CRenderContext& Contexto() { return pantalla.contexto; }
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
        uint32_t pixel = 0;
        if (!PixelBajo(imagen, CrearVector3(cx, alturas.DarAltura(cx, cz), cz), &pixel) ||
            (pixel & 0xFFFFFF) == (kColorFondo & 0xFFFFFF)) {
            return -1;
        }
        return SumaCanales(pixel);
    }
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
