// The range ring's growth, flash and pulse, and its quads on the recording display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine3d/effects/AnilloRango.h"
#include "render/draw/PantallaPrueba.h"

namespace {

using prueba::Dibujos;
using prueba::TDibujo;

constexpr float kPi = 3.141592f;

class AnilloRangoTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(pantalla.IniciarGrabacion(), 0); }

    // The ring at phase ticks + t.
    void Fase(CAnilloRango& anillo, int32_t ticks, float t) {
        while (anillo.DarTicks() < ticks) {
            anillo.Actualizar(0);
        }
        anillo.Interpolar(nullptr, t);
    }
    std::vector<TDibujo> Dibujar(CAnilloRango& anillo) {
        Dibujos().clear();
        anillo.Dibujar(&pantalla.contexto);
        return Dibujos();
    }

    prueba::CPantallaPrueba pantalla;
};

float Pulso(float fase) { return (std::sin(fase * 0.25f) + 1.0f) * 0.175f; }

TEST_F(AnilloRangoTest, GrowthFlashAndPulseFollowThePhase) {
    const struct {
        int32_t estilo;
        bool crecido;
        int32_t ticks;
        float t;
        float radio;  // as a share of the full radius
        float alfa;
    } casos[] = {
        // Just shown: no radius, the pulse's middle; a weapon's ring never flashes.
        {kAnilloMedico, false, 0, 0.0f, 0.0f, Pulso(0.0f)},
        {kAnilloAlcance, false, 0, 0.0f, 0.0f, 0.5f},
        // Half grown (grow 0.5), the flash rising (e = smooth(0.25) = 0.15625, f = 0.3125) and
        // the pulse above it.
        {kAnilloCenturion, false, 5, 5.0f / 9.0f, 0.5f, std::max(0.3125f, Pulso(50.0f / 9.0f))},
        // Nearly grown (smooth(0.9) = 0.972), the flash above the pulse (2 x smooth(0.45)).
        {kAnilloCenturion, false, 10, 0.0f, 0.972f, 0.8505f},
        // Grown, the flash at its height.
        {kAnilloMedico, false, 11, 1.0f / 9.0f, 1.0f, 1.0f},
        // After the flash only the pulse is left; fully grown rings start there.
        {kAnilloMedico, false, 30, 0.0f, 1.0f, Pulso(30.0f)},
        {kAnilloMedico, true, 0, 0.0f, 1.0f, Pulso(kPi * 23.0f)},
        {kAnilloCenturion, true, 3, 0.5f, 1.0f, Pulso(kPi * 23.0f + 3.5f)},
        {kAnilloAlcance, true, 7, 0.0f, 1.0f, 0.5f},
    };
    for (const auto& c : casos) {
        CAnilloRango anillo;
        ASSERT_EQ(anillo.Init(nullptr, 1, 2, 3, 4.0f, c.estilo, c.crecido), 0);
        Fase(anillo, c.ticks, c.t);
        EXPECT_NEAR(anillo.DarRadioDibujado(), 4.0f * c.radio, 1e-3f)
            << c.estilo << " tick " << c.ticks;
        EXPECT_NEAR(anillo.DarAlfa(), c.alfa, 1e-3f) << c.estilo << " tick " << c.ticks;
    }
}

TEST_F(AnilloRangoTest, TheStyleChoosesTheCell) {
    const int32_t celdas[][2] = {{kAnilloMedico, 28}, {kAnilloCenturion, 29}, {kAnilloAlcance, 30},
                                 {5, 28}, {-1, 28}};
    for (const auto& [estilo, celda] : celdas) {
        CAnilloRango anillo;
        ASSERT_EQ(anillo.Init(nullptr, 0, 0, 0, 1.0f, estilo, false), 0);
        EXPECT_EQ(anillo.DarCelda(), celda) << estilo;
        EXPECT_EQ(anillo.DarPasada(), 1);
    }
}

TEST_F(AnilloRangoTest, TwelveQuadsLieHalfAUnitUpAtTheDrawnRadius) {
    CAnilloRango anillo;
    ASSERT_EQ(anillo.Init(nullptr, 10, 2, 20, 3.0f, kAnilloMedico, true), 0);
    Fase(anillo, 0, 0.0f);
    std::vector<TDibujo> dibujos = Dibujar(anillo);
    ASSERT_EQ(dibujos.size(), 1u);
    ASSERT_EQ(dibujos[0].NumVertices(), 48u);
    EXPECT_EQ(dibujos[0].indices.size(), 72u);
    const uint32_t alfa = uint32_t(anillo.DarAlfa() * 255.0f);
    const TVerticeTextura v0 = dibujos[0].Vertice<TVerticeTextura>(0);
    EXPECT_EQ(v0.color, alfa << 24 | 0xFFFFFF);
    // Quad 0: inner(0) at (1, 1), outer(0) at (0, 1).
    EXPECT_NEAR(v0.x, 10.0f + 0.8f * 3.0f, 1e-4f);
    EXPECT_NEAR(v0.y, 2.5f, 1e-6f);
    EXPECT_NEAR(v0.z, 20.0f, 1e-4f);
    EXPECT_FLOAT_EQ(v0.u, 1.0f);
    const TVerticeTextura v3 = dibujos[0].Vertice<TVerticeTextura>(3);
    EXPECT_NEAR(v3.x, 13.0f, 1e-4f);
    EXPECT_FLOAT_EQ(v3.u, 0.0f);
    EXPECT_FLOAT_EQ(v3.v, 1.0f);

    // A new radius shows at the next frame; a move too.
    anillo.PonerRadio(5.0f);
    anillo.PonerPosicion(0, 0, 0);
    dibujos = Dibujar(anillo);
    ASSERT_EQ(dibujos.size(), 1u);
    EXPECT_NEAR(dibujos[0].Vertice<TVerticeTextura>(3).x, 5.0f, 1e-4f);
    TVector3 minimo, maximo;
    anillo.DarCaja(&minimo, &maximo);
    EXPECT_FLOAT_EQ(maximo.x, 10.0f);
    anillo.PonerRadio(25.0f);
    anillo.DarCaja(&minimo, &maximo);
    EXPECT_FLOAT_EQ(minimo.z, -25.0f);
}

TEST_F(AnilloRangoTest, AtThePulsesLowPointAfterTheFlashNothingIsDrawn) {
    CAnilloRango anillo;
    ASSERT_EQ(anillo.Init(nullptr, 0, 0, 10, 2.0f, kAnilloMedico, false), 0);
    // sin(phase / 4) = -1 at phase 14 pi, past the flash (over at 22.2).
    const float fase = 14.0f * kPi;
    Fase(anillo, int32_t(fase), fase - std::floor(fase));
    EXPECT_NEAR(anillo.DarAlfa(), 0.0f, 1e-6f);
    EXPECT_TRUE(Dibujar(anillo).empty());
    // A weapon's ring at the same phase keeps half its alpha.
    CAnilloRango alcance;
    ASSERT_EQ(alcance.Init(nullptr, 0, 0, 10, 2.0f, kAnilloAlcance, false), 0);
    Fase(alcance, int32_t(fase), fase - std::floor(fase));
    const std::vector<TDibujo> dibujos = Dibujar(alcance);
    ASSERT_EQ(dibujos.size(), 1u);
    EXPECT_EQ(dibujos[0].Vertice<TVerticeTextura>(0).color >> 24, 127u);
}

}  // namespace
