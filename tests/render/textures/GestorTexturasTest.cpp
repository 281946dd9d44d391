/*
 * Checks the accounting of texture memory: records keyed by surface address, each with a size and
 * a category, beside separate running totals for video textures, system textures and render
 * buffers. A category that is set applies to the next record, after which the current one is
 * TEXTURA_MISC again, so it has to be set before the record it is meant for. The tests follow
 * records as they are added, removed and summed, and end with a restart that clears both sides.
 */
#include "render/textures/GestorTexturas.h"

#include <gtest/gtest.h>

namespace {

// Only the surfaces' addresses matter: they key the records.
const auto* const kSuperficieA = reinterpret_cast<const plat::GfxSurface*>(0x1000);
const auto* const kSuperficieB = reinterpret_cast<const plat::GfxSurface*>(0x2000);

class GestorTexturasTest : public testing::Test {
protected:
    void SetUp() override { gestor.Reiniciar(); }
    CGestorTexturas gestor;
};

// 2 x (256 x 128 + 128 x 64 + 64 x 32) = 86,016 bytes.
TEST_F(GestorTexturasTest, ARecordCountsTheBytesOfEveryLevel) {
    gestor.Anotar(256, 128, 16, 3, kSuperficieA);
    gestor.Anotar(4, 4, 32, 1, kSuperficieB);
    EXPECT_EQ(gestor.SumaCategoria(TEXTURA_MISC), 86016u + 64u);
}

TEST_F(GestorTexturasTest, TheCategoryHoldsForTheNextTextureOnly) {
    gestor.PonerCategoria(TEXTURA_FONT);
    gestor.Anotar(8, 8, 32, 1, kSuperficieA);
    // No category is set before this one, so its 8 x 8 x 2 = 128 bytes fall under TEXTURA_MISC.
    gestor.Anotar(8, 8, 16, 1, kSuperficieB);
    EXPECT_EQ(gestor.SumaCategoria(TEXTURA_FONT), 256u);
    EXPECT_EQ(gestor.SumaCategoria(TEXTURA_MISC), 128u);
    EXPECT_EQ(gestor.DarCategoria(), TEXTURA_MISC);
}

TEST_F(GestorTexturasTest, RemovingTakesTheFirstRecordOfTheSurfaceAndNothingElse) {
    gestor.PonerCategoria(TEXTURA_EFECTOS);
    gestor.Anotar(8, 8, 32, 1, kSuperficieA);
    gestor.Anotar(4, 4, 32, 1, kSuperficieA);
    gestor.Anotar(2, 2, 32, 1, kSuperficieB);
    // A surface without a record is ignored and the count stays at 3.
    gestor.Quitar(reinterpret_cast<const plat::GfxSurface*>(0x3000));
    EXPECT_EQ(gestor.DarNumRegistros(), 3);
    // Two records share this surface. The 256-byte one under TEXTURA_EFECTOS was added first and
    // goes; the 64-byte one stays.
    gestor.Quitar(kSuperficieA);
    EXPECT_EQ(gestor.DarNumRegistros(), 2);
    EXPECT_EQ(gestor.SumaCategoria(TEXTURA_EFECTOS), 0u);
    EXPECT_EQ(gestor.SumaCategoria(TEXTURA_MISC), 64u + 16u);
}

TEST_F(GestorTexturasTest, TotalsMoveWithTheSurfacesAndRestartingClearsEverything) {
    gestor.SumarBytesTexturas(true, 100);
    gestor.SumarBytesTexturas(false, 30);
    gestor.RestarBytesTexturas(false, 10);
    gestor.SumarBytesRenderBuffers(7);
    gestor.PonerCategoria(TEXTURA_PBA);
    // This record's 16 bytes do not enter the totals below, which move only through their own
    // calls.
    gestor.Anotar(2, 2, 32, 1, kSuperficieA);
    EXPECT_EQ(gestor.DarBytesTexturasSistema(), 100u);
    EXPECT_EQ(gestor.DarBytesTexturasVideo(), 20u);
    EXPECT_EQ(gestor.DarBytesRenderBuffers(), 7u);

    // Left pending with no record to use it up, so the restart itself has to bring back
    // TEXTURA_MISC.
    gestor.PonerCategoria(TEXTURA_GUI_IMG);
    gestor.Reiniciar();
    EXPECT_EQ(gestor.DarBytesTexturasSistema() + gestor.DarBytesTexturasVideo() +
                  gestor.DarBytesRenderBuffers(),
              0u);
    EXPECT_EQ(gestor.DarNumRegistros(), 0);
    EXPECT_EQ(gestor.DarCategoria(), TEXTURA_MISC);
}

}  // namespace
