// The sample mission's terrain as the world reads it: the same ground with a scenery or none,
// the river bed below the plain, the hill four units high and climbed by its track, the fort flat.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../tools/TerrenoMuestra.h"
#include "base/SistemaFicheros.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/ServiciosPrueba.h"
#include "world/AlturasTerreno.h"
#include "world/FicheroTerreno.h"
#include "world/Mundo.h"

namespace {

namespace fs = std::filesystem;
using namespace escenario_muestra;

class TerrenoMuestraTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The data root is shared by the whole process, so the old value is saved before anything
        // can fail; TearDown runs even when an assertion stops SetUp.
        raizAnterior = DarRaizDatos();
        raiz = prueba::RutaTemporal("terrenomuestra",
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(raiz);
        std::string error;
        ASSERT_TRUE(GenerarTerrenoMuestra(raiz, error)) << error;
        PonerRaizDatos(raiz.c_str());
    }
    void TearDown() override {
        // The root goes back first, so it never names a folder that has already been deleted.
        PonerRaizDatos(raizAnterior.c_str());
        fs::remove_all(raiz);
    }

    std::string raizAnterior;
    std::string raiz;
};

TEST_F(TerrenoMuestraTest, TheGeneratorWritesTheSameBytesOnEveryRun) {
    EXPECT_EQ(BytesTerreno(TerrenoMuestra()), BytesTerreno(TerrenoMuestra()));
    // The expected size is 16 + 4 * 258048 = 1032208.
    EXPECT_EQ(PaletaSueloMuestra().size(), 16u + 4u * 258048u);
}

TEST_F(TerrenoMuestraTest, TheRiverLiesLowTheHillStandsFourHighAndTheFortIsFlat) {
    CAlturasTerreno alturas;
    ASSERT_EQ(LeerAlturasTerreno(kFicheroTerreno, &alturas), 0);
    ASSERT_EQ(alturas.DarAncho(), 64);
    EXPECT_NEAR(alturas.DarAltura(50.5f, 14.5f), 4.0f, 0.05f) << "the hilltop";
    EXPECT_LT(alturas.DarAltura(CentroRio(10) + 0.5f, 10.5f), -1.0f) << "the river bed";
    EXPECT_NEAR(alturas.DarAltura(CentroRio(31) + 0.5f, 31.5f), -0.5f, 0.05f) << "the ford";
    // Half steps are exact in a float, so the loops really reach their last value. The + 1 takes
    // in the far edge of the last cell.
    for (float x = kFuerteX0; x <= kFuerteX1 + 1; x += 0.5f) {
        for (float z = kFuerteZ0; z <= kFuerteZ1 + 1; z += 0.5f) {
            ASSERT_NEAR(alturas.DarAltura(x, z), 0.0f, 0.05f) << x << ", " << z;
        }
    }
    // The track climbs from the hill's west foot to its top without a step down.
    float antes = alturas.DarAltura(42.0f, 14.5f);
    for (float x = 42.5f; x <= 50.5f; x += 0.5f) {
        const float altura = alturas.DarAltura(x, 14.5f);
        // The small margin absorbs rounding in the interpolated heights, so only a real step down
        // fails.
        EXPECT_GE(altura, antes - 1e-4f) << x;
        antes = altura;
    }
    EXPECT_NEAR(antes, 4.0f, 0.05f);
}

TEST_F(TerrenoMuestraTest, TheWorldStandsOnTheSameGroundWithASceneryOrNone) {
    CEscritorioPrueba escritorio;
    std::vector<float> vistas[2];
    for (bool conEscenario : {false, true}) {
        // Declared before the world so that it outlives it. Its terrain pointer stays null, so
        // even with a scenery the visual side offers no ground.
        CEscenarioVisualPrueba visual;
        CMundo mundo;
        ASSERT_EQ(mundo.Reiniciar(), 0);
        mundo.PonerEscenarioVisual(conEscenario ? &visual : nullptr);
        std::strcpy(mundo.DarFicheroEscenario(ESCENARIO_VISUAL), kFicheroTerreno);
        EXPECT_EQ(mundo.CargarFicherosEscenario(false), 0);
        for (int i = 0; i < 1000; i++) {
            // Spreads the samples over the map from 0 to 63.9 without random numbers: i = 100
            // gives 3700 % 640 = 500, so x is 50.0, and 5300 % 640 = 180, so z is 18.0.
            const float x = static_cast<float>(i * 37 % 640) * 0.1f;
            const float z = static_cast<float>(i * 53 % 640) * 0.1f;
            vistas[conEscenario].push_back(mundo.DarAlturasTerreno().DarAltura(x, z));
        }
        mundo.Descargar();
        mundo.PonerEscenarioVisual(nullptr);
    }
    // Compared exactly, without a tolerance: both rounds must arrive at identical heights, not
    // merely close ones.
    EXPECT_EQ(vistas[0], vistas[1]);
    EXPECT_TRUE(escritorio.cajas.empty());
}

}  // namespace
