// The sample troop badges read back as the icons load them: the grid of 4 x 4 cells of 32 pixels
// with its opaque ground cell and white, partly transparent emblems, the medic's cross and the
// centurion's mark, each of the size the icons draw it.
#include "../tools/InsigniasTropaMuestra.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/Fichero.h"
#include "tests/base/ArchivoPrueba.h"

namespace {

namespace fs = std::filesystem;
using namespace insignias_tropa;

// An image as Leer returns it: 0 x 0 with no pixels until the file has been opened, then ancho
// times alto pixels stored row after row.
struct TLeida {
    int32_t ancho = 0;
    int32_t alto = 0;
    std::vector<uint32_t> pixeles;

    // No bounds are checked, so callers make sure of the image size first. In a sheet 128 pixels
    // wide, pixel (33, 1) is element 1 * 128 + 33 = 161; the operands are widened before the
    // product.
    uint32_t Pixel(int32_t x, int32_t y) const { return pixeles[size_t(y) * size_t(ancho) + size_t(x)]; }
    // How many pixels of the cell are opaque, and how many of those are white.
    std::pair<int, int> Celda(int32_t columna, int32_t fila) const {
        int opacos = 0;
        int blancos = 0;
        // Cell (2, 1) covers x 64 to 95 and y 32 to 63 with cells of 32 pixels, so the whole grid
        // must be in the image.
        for (int32_t y = fila * kCelda; y < (fila + 1) * kCelda; y++) {
            for (int32_t x = columna * kCelda; x < (columna + 1) * kCelda; x++) {
                // Alpha is the top byte, and only a full 0xFF counts; a partly transparent edge
                // pixel is not opaque.
                opacos += (Pixel(x, y) >> 24) == 0xFF ? 1 : 0;
                blancos += Pixel(x, y) == kBlanco ? 1 : 0;
            }
        }
        return {opacos, blancos};
    }
};

class InsigniasTropaMuestraTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(raiz);
        std::string error;
        // A fatal failure here keeps the test body from running against missing files, while
        // TearDown still runs and removes the folder.
        ASSERT_TRUE(Generar(raiz, error)) << error;
    }
    void TearDown() override {
        std::error_code codigo;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        fs::remove_all(raiz, codigo);
    }

    TLeida Leer(const char* nombre) const {
        TLeida leida;
        const std::string ruta = (fs::path(raiz) / kCarpeta / nombre).string();
        CFichero* fichero = AbrirFichero(ruta.c_str(), FICHERO_LECTURA_BINARIA);
        EXPECT_NE(fichero, nullptr) << nombre;
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is noted
        // above and an empty image goes back.
        if (fichero == nullptr) return leida;
        int32_t bits = 0;
        EXPECT_EQ(LeerInfoTGA(fichero, leida.ancho, leida.alto, bits), 0) << nombre;
        EXPECT_EQ(bits, 32) << nombre;
        // The buffer can only be sized once the header has given both dimensions, and
        // LeerPixelesTGA writes straight into it. Each element holds 4 bytes, which is why 32 bits
        // are expected above.
        leida.pixeles.resize(size_t(leida.ancho) * size_t(leida.alto));
        // The pixel read starts again from offset 0 instead of from where LeerInfoTGA stopped.
        // Posicionar answers false when it succeeds.
        EXPECT_FALSE(fichero->Posicionar(0, FICHERO_DESDE_INICIO));
        EXPECT_EQ(LeerPixelesTGA(fichero, leida.pixeles.data()), 0) << nombre;
        CerrarFichero(fichero);
        return leida;
    }

    std::string raiz = prueba::RutaTemporal("insignias_tropa", "muestra");
};

TEST_F(InsigniasTropaMuestraTest, TheBadgeGridHasItsGroundAndAWhiteEmblemInEveryOtherCell) {
    const TLeida insignias = Leer(kFicheroInsignias);
    // Fatal on purpose: Celda reads by grid position and would run past the pixels of a smaller
    // image.
    ASSERT_EQ(insignias.ancho, kCelda * kCeldas);
    ASSERT_EQ(insignias.alto, kCelda * kCeldas);
    const auto [opacosFondo, blancosFondo] = insignias.Celda(0, 0);
    // Half a cell is 32 * 32 / 2 = 512 pixels; the ground must exceed it and each emblem must stay
    // below it.
    EXPECT_GT(opacosFondo, kCelda * kCelda / 2) << "the ground covers most of its cell";
    EXPECT_EQ(blancosFondo, 0) << "the ground is drawn as it is, not tinted";
    for (int32_t fila = 0; fila < kCeldas; fila++) {
        // The first row starts at column 1 to skip the ground in cell (0, 0), which leaves 15
        // emblems in a 4 x 4 grid.
        for (int32_t columna = fila == 0 ? 1 : 0; columna < kCeldas; columna++) {
            const auto [opacos, blancos] = insignias.Celda(columna, fila);
            EXPECT_GT(blancos, 8) << columna << ", " << fila;
            EXPECT_EQ(opacos, blancos) << "an emblem is white, to take the colour";
            EXPECT_LT(opacos, kCelda * kCelda / 2) << "the ground shows around it";
        }
    }
}

TEST_F(InsigniasTropaMuestraTest, TheCrossAndTheCenturionMarkAreOfTheirDrawnSizes) {
    const TLeida cruz = Leer(kFicheroCruz);
    EXPECT_EQ(cruz.ancho, kLadoCruz);
    EXPECT_EQ(cruz.alto, kLadoCruz);
    // The centre lies where the two arms cross, so it must be red whatever their thickness.
    EXPECT_EQ(cruz.Pixel(kLadoCruz / 2, kLadoCruz / 2), kRojo);
    EXPECT_EQ(cruz.Pixel(0, 0) >> 24, 0u) << "transparent corners";
    const TLeida centurion = Leer(kFicheroCenturion);
    EXPECT_EQ(centurion.ancho, kCelda);
    EXPECT_EQ(centurion.alto, kCelda);
}

}  // namespace
