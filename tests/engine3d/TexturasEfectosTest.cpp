/*
 * Checks how particle cells map to texture files and to rectangles inside them, and how an absent
 * file makes loading fail. The fixture builds a chain in which each part needs the one before it:
 * sample files in the current directory, an image reader, then a cache that uses the reader and
 * the display. The tests hand that cache to the cell textures, or to a whole effects list, which
 * loads through it too. The corner calculation is static and needs nothing loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/EscritorioPrueba.h"
#include "base/ZipFixture.h"
#include "engine3d/effects/ListaEfectos.h"
#include "engine3d/effects/TexturasEfectos.h"
#include "render/draw/PantallaPrueba.h"
#include "render/textures/CacheTexturas.h"
#include "render/textures/GestorTexturas.h"
#include "render/textures/LectorImagenes.h"
#include "../tools/ParticulasFxMuestra.h"

namespace {

// The sample particle textures in a temporary folder that is the current one, as the data root
// is for the game, with a texture cache on a recording display.
class TexturasEfectosTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pantalla.IniciarGrabacion(64, 48), 0);
        DarGestorTexturas()->Reiniciar();
        std::string error;
        ASSERT_TRUE(particulas_fx::Generar(carpeta.Ruta(), error)) << error;
        anterior = std::filesystem::current_path();
        std::filesystem::current_path(carpeta.Ruta());
        lector.Init();
        ASSERT_EQ(cache.Init(&lector, pantalla.DarRenderDevice(),
                             pantalla.display.DarDirectDraw(), 0),
                  0);
    }
    void TearDown() override {
        // Ended in the reverse order of use: the cell textures came from the cache, and the cache
        // was given the reader.
        texturas.End();
        cache.End();
        lector.End();
        std::filesystem::current_path(anterior);
        DarGestorTexturas()->Reiniciar();
    }

    prueba::CPantallaPrueba pantalla;
    prueba::CarpetaTemporal carpeta;
    std::filesystem::path anterior;
    CEscritorioPrueba escritorio;
    CLectorImagenes lector;
    CCacheTexturas cache;
    CTexturasEfectos texturas;
};

TEST_F(TexturasEfectosTest, EveryCellLoadsAndCellsOfOneFileShareItsTexture) {
    ASSERT_EQ(texturas.Init(&cache), 0);
    EXPECT_TRUE(texturas.IsCargada());
    for (int32_t celda = 0; celda < kNumCeldasEfectos; celda++) {
        EXPECT_NE(texturas.DarTextura(celda), nullptr) << celda;
    }
    // Comparing pointers shows the sharing: cells 0 and 35 return the very same texture, while 34
    // and 36 return different ones.
    EXPECT_EQ(texturas.DarTextura(0), texturas.DarTextura(36 - 1));
    EXPECT_NE(texturas.DarTextura(34), texturas.DarTextura(36));
    EXPECT_EQ(texturas.DarTextura(kNumCeldasEfectos), nullptr);
    EXPECT_STREQ(CTexturasEfectos::DarFichero(17), "FX\\Red.tga");
    EXPECT_TRUE(escritorio.cajas.empty());
}

TEST_F(TexturasEfectosTest, CellCornersFollowTheirGrid) {
    // The cell size depends on the file, and the cell number is not its place in the grid. Cell 13
    // is an eighth wide at column 7, row 3 (7 * 0.125 = 0.875, 3 * 0.125 = 0.375), cell 14 is a
    // quarter wide at column 0, row 2, and cell 17 covers its whole texture.
    const struct {
        int32_t celda;
        float u0, v0, u2, v2;
    } casos[] = {{0, 0.0f, 0.0f, 0.125f, 0.125f},
                 {13, 0.875f, 0.375f, 1.0f, 0.5f},
                 {14, 0.0f, 0.5f, 0.25f, 0.75f},
                 {17, 0.0f, 0.0f, 1.0f, 1.0f}};
    for (const auto& caso : casos) {
        TRegistroDibujo registro;
        registro.celda = caso.celda;
        CTexturasEfectos::CalcularCoordenadas(&registro);
        EXPECT_FLOAT_EQ(registro.u[0], caso.u0) << caso.celda;
        EXPECT_FLOAT_EQ(registro.v[0], caso.v0) << caso.celda;
        // The corners go round the rectangle: 0 is at u0, v0, corners 1 and 2 share the far u, and
        // 3 comes back to u0.
        EXPECT_FLOAT_EQ(registro.u[1], caso.u2) << caso.celda;
        EXPECT_FLOAT_EQ(registro.u[2], caso.u2) << caso.celda;
        EXPECT_FLOAT_EQ(registro.v[2], caso.v2) << caso.celda;
        EXPECT_FLOAT_EQ(registro.u[3], caso.u0) << caso.celda;
    }
}

TEST_F(TexturasEfectosTest, AMissingFileFailsTheCellsAndTheList) {
    std::filesystem::remove(carpeta.Dentro("FX/Ring_2.tga"));
    EXPECT_NE(texturas.Init(&cache), 0);
    EXPECT_FALSE(texturas.IsCargada());
    CListaEfectos lista;
    // The list gets the same cache and meets the same absent file, so its Init must pass the
    // failure on instead of starting with some cells empty.
    EXPECT_NE(lista.Init(nullptr, &cache, pantalla.DarRenderDevice(), nullptr), 0);
    // End is also called after a failed Init, so it has to cope with a list that was only partly
    // built.
    lista.End();
}

}  // namespace
