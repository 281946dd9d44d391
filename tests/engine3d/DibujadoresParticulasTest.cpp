/*
 * Draws particles through each of the six particle renderers on the recording display and checks
 * the quads or triangles that come out. PrimeraU starts the effect with a renderer, puts one
 * particle straight into its interpolated list, draws it and returns a texture coordinate that
 * tells which cell was shown. The recorded draws are one shared list, so it is cleared before each
 * draw, and the tests read it again after PrimeraU for colours and vertex counts. The other cases
 * cover a dead particle, which must draw nothing, and the depth test bits, which must be as they
 * were afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine3d/effects/DibujadorParticulas.h"
#include "render/draw/PantallaPrueba.h"
#include "EfectosPrueba.h"

namespace {

using efectos_prueba::CEfectoPrueba;
using prueba::Dibujos;

class DibujadoresParticulasTest : public efectos_prueba::EfectosTest {
protected:
    void SetUp() override {
        // The override replaces the base's set-up, so it has to be called here, before the
        // recording starts.
        efectos_prueba::EfectosTest::SetUp();
        ASSERT_EQ(pantalla.IniciarGrabacion(), 0);
    }

    // Draws one living particle of that serial at the age (0 to 1 of a 800 ms life); the u of
    // its first corner.
    float PrimeraU(CDibujadorParticulas* dibujador, uint32_t serie, float edad) {
        EXPECT_EQ(efecto.Iniciar(gestor, 4, nullptr, nullptr, dibujador), 0);
        TParticula p;
        p.z = 10.0f;
        p.vidaInicial = 800;
        // The life left runs down from 800: at age 0.5 it is 400.
        p.vida = uint32_t(800.0f * (1.0f - edad));
        p.serie = serie;
        p.intensidad = 1.0f;
        efecto.DarInterpolado().Agregar(p);
        Dibujos().clear();
        efecto.Dibujar(&pantalla.contexto);
        EXPECT_EQ(Dibujos().size(), 1u);
        // Texture coordinates in these tests are never negative, so -1 fails the caller's
        // comparison without reading an empty list.
        return Dibujos().empty() ? -1.0f : Dibujos()[0].Vertice<TVerticeTextura>(0).u;
    }

    prueba::CPantallaPrueba pantalla;
    CEfectoPrueba efecto;
};

TEST_F(DibujadoresParticulasTest, FlamesShowFrameKInTheKthEighthOfTheirLife) {
    CDibujadorFuego fuego;
    (void)fuego.Init({8, {6, 7, 8, 9, 10, 11, 12, 13}});
    fuego.PonerParametros({0.4f, 0.8f, 0.1f, 0.6f, 0.3f, 1750.0f, 0xFFFFFF}, 15);
    for (int k = 0; k < 8; k++) {
        // Cells 6 to 13 are the columns of one row of eight.
        EXPECT_FLOAT_EQ(PrimeraU(&fuego, 0, (float(k) + 0.5f) / 8.0f), float(k) / 8.0f) << k;
    }
    CDibujadorFuego unico;
    (void)unico.Init({1, {7}});
    for (float edad : {0.0f, 0.3f, 0.99f}) {
        // With a single cell the age has nothing to choose: cell 7 is column 1 at every age.
        EXPECT_FLOAT_EQ(PrimeraU(&unico, 3, edad), 1.0f / 8.0f) << edad;
    }
    // Flames draw with the depth test on, as a list of quads.
    EXPECT_EQ(Dibujos()[0].tipo, plat::Primitive::TriangleList);
    // Two triangles share the quad's four corners, which takes six indices.
    EXPECT_EQ(Dibujos()[0].NumVertices(), 4u);
    EXPECT_EQ(Dibujos()[0].indices.size(), 6u);
    EXPECT_NE(pantalla.DarRenderDevice()->DarBitsEstado() & kBitZBuffer, 0u);
}

TEST_F(DibujadoresParticulasTest, RingsNeverShowTheirThirdOrFourthCell) {
    CDibujadorOnda onda;
    (void)onda.Init({6, 7, 8, 9});
    onda.PonerParametros({0.3f, 1.0f, 255.0f, 0.5f}, 15);
    // Steps of 3 go through every remainder by 2 and by 4, so a choice of cell made from the
    // serial would show here.
    for (uint32_t serie = 0; serie < 40; serie += 3) {
        for (float edad : {0.0f, 0.4f, 0.6f, 0.99f}) {
            const float u = PrimeraU(&onda, serie, edad);
            // Cells 6 and 7 are columns 0 and 1. Cells 8 and 9 would give 2/8 and 3/8.
            EXPECT_TRUE(u == 0.0f || u == 1.0f / 8.0f) << serie << " " << edad << " " << u;
        }
    }
}

TEST_F(DibujadoresParticulasTest, AnEffectWithoutLivingParticlesDrawsNothing) {
    const int32_t celdas16[16] = {2, 3};
    const int32_t celdas2[2] = {4, 4};
    const int32_t celdas4[4] = {6, 7, 8, 9};
    CDibujadorFuego fuego;
    (void)fuego.Init({1, {6}});
    CDibujadorChispas chispas;
    (void)chispas.Init({1, {6}});
    CDibujadorHumo humo;
    (void)humo.Init(celdas16);
    humo.PonerParametros({0.1f, 0.1f, 0.1f, 0.1f, 0.0f, 600.0f, 1, 16, 0xFFFFFF});
    CDibujadorBocanada bocanada;
    (void)bocanada.Init(celdas2);
    CDibujadorOnda onda;
    (void)onda.Init(celdas4);
    CDibujadorPiezas piezas;
    (void)piezas.Init();
    // Read before the first draw and compared after each one, so a renderer that leaves the bits
    // changed is caught on its own turn.
    const uint32_t bits = pantalla.DarRenderDevice()->DarBitsEstado();
    for (CDibujadorParticulas* dibujador : std::vector<CDibujadorParticulas*>{
             &fuego, &chispas, &humo, &bocanada, &onda, &piezas}) {
        ASSERT_EQ(efecto.Iniciar(gestor, 4, nullptr, nullptr, dibujador), 0);
        // The life left is not set, only the initial life, so the particle counts as dead although
        // it is in the list.
        TParticula muerta;
        muerta.vidaInicial = 100;
        efecto.DarInterpolado().Agregar(muerta);
        Dibujos().clear();
        efecto.Dibujar(&pantalla.contexto);
        EXPECT_TRUE(Dibujos().empty());
        // Whatever a renderer changed of the depth test it puts back.
        EXPECT_EQ(pantalla.DarRenderDevice()->DarBitsEstado(), bits);
    }
}

TEST_F(DibujadoresParticulasTest, SmokeAddsItsBaseAndChipsDrawOneTriangleEach) {
    const int32_t celdas[16] = {15, 15};
    CDibujadorHumo humo;
    (void)humo.Init(celdas);
    humo.PonerParametros({0.02f, 0.1f, 0.1f, 0.1f, 0.0f, 1200.0f, 1, 16, 0xFFFFFF});
    // The returned coordinate is not needed; the call is made for the draw it leaves in the list.
    PrimeraU(&humo, 0, 0.5f);
    ASSERT_EQ(Dibujos().size(), 1u);
    // One particle gives two quads in a single draw, so vertex 4 below is the first corner of the
    // second.
    EXPECT_EQ(Dibujos()[0].NumVertices(), 8u);
    // ratio 0.5 x (1 - 0.5) x 1200 = 300, limited to 255.
    EXPECT_EQ(Dibujos()[0].Vertice<TVerticeTextura>(0).color >> 24, 255u);
    EXPECT_EQ(Dibujos()[0].Vertice<TVerticeTextura>(4).color >> 24, 255u);

    CDibujadorPiezas piezas;
    (void)piezas.Init();
    piezas.PonerParametros({0.1f, 1.0f, 0.2f, 0.5f, {0.0f, 0.0f}}, 15);
    PrimeraU(&piezas, 2, 0.5f);
    ASSERT_EQ(Dibujos().size(), 1u);
    EXPECT_EQ(Dibujos()[0].NumVertices(), 3u);
    // A lone triangle shares no corners, so it is drawn without an index list.
    EXPECT_TRUE(Dibujos()[0].indices.empty());
}

}  // namespace
