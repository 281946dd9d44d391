// The sample data's debug font, as its generator writes it and the display device loads it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../tools/Fuente8x8.h"
#include "base/Imagen.h"
#include "base/ZipFixture.h"
#include "render/device/DispositivoGrabacion.h"
#include "render/device/Textura.h"
#include "render/textures/CreadorTexturas.h"
#include "render/textures/LectorImagenes.h"

namespace {

// Generates the font anew in a temporary folder for each test, so the tests read a file the
// generator has just written.
class Fuente8x8Test : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(fuente8x8::GenerarFuente(carpeta.Ruta(), error)) << error;
        ruta = carpeta.Dentro("misc/Font8x8.tga");
    }

    prueba::CarpetaTemporal carpeta;
    std::string ruta;
};

TEST_F(Fuente8x8Test, TheFontIsA128By64PictureWithAlphaOfSixteenByEightCells) {
    int32_t ancho = 0, alto = 0, bits = 0;
    // The size is read before the pixels because LeerPixelesImagen fills a buffer that the caller
    // provides.
    ASSERT_EQ(LeerInfoImagen(ruta.c_str(), ancho, alto, bits), 0);
    EXPECT_EQ(ancho, 128);
    EXPECT_EQ(alto, 64);
    EXPECT_EQ(bits, 32);
    std::vector<uint32_t> pixeles(size_t(ancho) * alto);
    ASSERT_EQ(LeerPixelesImagen(ruta.c_str(), pixeles.data()), 0);
    EXPECT_EQ(pixeles, fuente8x8::Pixeles());

    // Cell of character c: column (c - 32) % 16, row (c - 32) / 16.
    const auto celda = [&](int caracter) {
        std::string dibujo;
        // For 'I', 73 - 32 = 41 gives column 9 and row 2, so the cell starts at pixel (72, 16).
        const int x0 = (caracter - 32) % 16 * 8, y0 = (caracter - 32) / 16 * 8;
        for (int y = 0; y < 8; y++) {
            for (int x = 0; x < 8; x++) {
                dibujo += pixeles[size_t(y0 + y) * 128 + x0 + x] == 0xFFFFFFFF ? '#' : ' ';
            }
        }
        return dibujo;
    };
    EXPECT_EQ(celda('I'),
              " #####  "
              "   #    "
              "   #    "
              "   #    "
              "   #    "
              "   #    "
              " #####  "
              "        ");
    EXPECT_EQ(celda(' '), std::string(64, ' '));
    EXPECT_EQ(celda(127), std::string(64, ' ')) << "past the sheet the cells stay empty";
    // Space is left out because its cell is blank.
    for (int caracter = '!'; caracter <= '~'; caracter++) {
        EXPECT_NE(celda(caracter), std::string(64, ' ')) << char(caracter) << " has ink";
    }
    // ASSERT ends the loop at the first bad pixel instead of reporting up to 128 * 64 = 8192 of
    // them.
    for (uint32_t pixel : pixeles) {
        ASSERT_TRUE(pixel == 0 || pixel == 0xFFFFFFFF) << "opaque white ink, transparent rest";
    }
}

TEST_F(Fuente8x8Test, TheDisplayDeviceLoadsItAsAnAlphaTexture) {
    prueba::CDispositivoGrabacion entorno;
    ASSERT_EQ(entorno.Iniciar(), 0);
    CCreadorTexturas creador;
    ASSERT_EQ(creador.Init(&entorno.DarRenderDevice(), entorno.DarSistema()), 0);
    CLectorImagenes lector;
    CTextura fuente;
    ASSERT_EQ(creador.CargarTexturaDeFichero(ruta.c_str(), &lector, true, false, 0, &fuente), 0);
    EXPECT_EQ(fuente.DarAncho(), 128u);
    EXPECT_EQ(fuente.DarFormato().DarBitsAlfa(), 8u);
    // The levels are locked for reading before LeerLinea and released after it.
    ASSERT_EQ(fuente.BloquearNivelesLectura(), 0);
    std::vector<uint32_t> fila(128);
    ASSERT_EQ(fuente.LeerLinea(fila.data(), 17, 0), 0);
    EXPECT_EQ(0, std::memcmp(fila.data(), fuente8x8::Pixeles().data() + 17 * 128, 128 * 4));
    EXPECT_EQ(fuente.DesbloquearNivelesLectura(), 0);
}

// Stands outside the fixture, whose SetUp would already have made the misc folder.
TEST(Fuente8x8, AFolderThatCannotBeMadeIsReported) {
    prueba::CarpetaTemporal carpeta;
    // A plain file takes the name misc, so the folder for misc/Font8x8.tga cannot be created, and
    // the message has to name it.
    carpeta.Escribir("misc", "a file where the folder goes");
    std::string error;
    EXPECT_FALSE(fuente8x8::GenerarFuente(carpeta.Ruta(), error));
    EXPECT_NE(error.find("misc"), std::string::npos) << error;
}

}  // namespace
