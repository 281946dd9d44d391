// The sample map's grass model, river and waves as the generator writes them: the grass model
// makes a meadow of four tufts, the river lies over the river's cells flowing along z, and the
// wave file's coasts make emitters at the ford.
#include <gtest/gtest.h>

#include "engine3d/EntornoModelos.h"
#include "engine3d/terrain/Pradera.h"
#include "engine3d/water/FicheroOlas.h"
#include "engine3d/water/Rios.h"
#include "../tools/AguaMuestra.h"

namespace {

class AguaMuestraTest : public prueba::EntornoModelos {};

TEST_F(AguaMuestraTest, TheGrassModelMakesAMeadowOfFourTufts) {
    // The texture cache knows the folder's textures from its start: the grass takes the cloth's.
    pba::TModeloPBA datos = agua_muestra::ModeloPradera();
    datos.materiales = {"tela_AT.tga"};
    ASSERT_EQ(Cargar(datos, 0, "Pradera_2"), 0);
    ASSERT_EQ(modelo.DarNumObjetos(), agua_muestra::kTuftsPradera);
    EXPECT_EQ(modelo.DarEstadoSubmalla(0, 0) & 0x210021u, 0x210021u);
    CPradera pradera;
    ASSERT_EQ(pradera.Init(&modelo, 64, 64, nullptr), 0);
    for (int32_t r = 9; r <= 11; r++) {
        for (int32_t c = 9; c <= 11; c++) pradera.PonerCelda(c, r, 3, 0.0f, 40, 160, 60, false);
    }
    TVerticeTextura vertices[kMaxVerticesModeloPradera];
    const int32_t n = pradera.DarVerticesCelda(10, 10, vertices);
    EXPECT_EQ(n, 4 * agua_muestra::kHojasTuft);
    float alto = 0.0f;
    for (int32_t i = 0; i < n; i++) {
        EXPECT_GE(vertices[i].x, 10.0f);
        EXPECT_LE(vertices[i].x, 11.0f);
        alto = std::max(alto, vertices[i].y);
    }
    EXPECT_NEAR(alto, 0.8f, 0.1f);
}

TEST(AguaMuestra, TheRiverCoversTheRiverCellsAndFlowsAlongZ) {
    const std::vector<uint8_t> bytes =
        EscribirFicheroRios({agua_muestra::PixelesAgua()}, {agua_muestra::Rio()});
    CRios rios;
    ASSERT_EQ(rios.CargarDeMemoria(bytes.data(), bytes.size(), 64, 64, true), 0);
    ASSERT_EQ(rios.DarRios().size(), 1u);
    const TRio& rio = rios.DarRios()[0];
    EXPECT_FLOAT_EQ(rio.flujoV, 0.25f);
    EXPECT_EQ(rio.textura, 0);
    EXPECT_FLOAT_EQ(rio.minimo.x, 22.0f);
    EXPECT_FLOAT_EQ(rio.maximo.x, 30.0f);
    EXPECT_FLOAT_EQ(rio.maximo.z, 64.0f);
    EXPECT_LT(rio.maximo.y, 0.0f);
}

TEST(AguaMuestra, TheWaveFileHoldsTheFordsCoastsAndFoam) {
    const std::vector<uint8_t> bytes = EscribirFicheroOlas(agua_muestra::FicheroOlas());
    TFicheroOlas fichero;
    ASSERT_EQ(LeerFicheroOlas(bytes.data(), bytes.size(), &fichero), 0);
    ASSERT_EQ(fichero.olas.size(), 1u);
    ASSERT_EQ(fichero.ondas.size(), 1u);
    ASSERT_EQ(fichero.espumas.size(), 1u);
    ASSERT_EQ(fichero.texturas.size(), 1u);
    EXPECT_EQ(fichero.texturas[0].ancho, 64);
    // The foam half is more opaque at its top than the wave's transparent back edge.
    EXPECT_EQ(fichero.texturas[0].pixels[32 * 64] >> 24, 0u);
    EXPECT_EQ(fichero.texturas[0].pixels[63 * 64] >> 24, 255u);
    const std::vector<TPiezaCosta> piezas = DividirCosta(fichero.olas[0]);
    ASSERT_EQ(piezas.size(), 1u);
    EXPECT_GE(piezas[0].inicio.size(), 2u);
}

TEST(AguaMuestra, EveryTruncationOfTheSampleFilesIsRefused) {
    const std::vector<uint8_t> olas = EscribirFicheroOlas(agua_muestra::FicheroOlas());
    for (size_t n = 0; n < olas.size(); n += 7) {
        TFicheroOlas fichero;
        ASSERT_EQ(LeerFicheroOlas(olas.data(), n, &fichero), 1) << n;
    }
    const std::vector<uint8_t> rios =
        EscribirFicheroRios({agua_muestra::PixelesAgua()}, {agua_muestra::Rio()});
    for (size_t n = 0; n < rios.size(); n += (n > 64 && n + 4000 < rios.size()) ? 4093 : 3) {
        CRios leido;
        ASSERT_EQ(leido.CargarDeMemoria(rios.data(), n, 64, 64, false), 1) << n;
    }
}

}  // namespace
