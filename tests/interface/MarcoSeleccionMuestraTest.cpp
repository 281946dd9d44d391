// The sample selection frame: a 16 x 16 picture of 24 bits that reads back with its dark outer
// line, its light line inside and a black middle.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../tools/MarcoSeleccionMuestra.h"
#include "base/Fichero.h"

namespace {

using namespace marco_seleccion;

TEST(MarcoSeleccionMuestraTest, TheFrameReadsBackWithItsThreePixelBorder) {
    const std::filesystem::path raiz = std::filesystem::temp_directory_path() /
                                       ("marco_seleccion_" + std::to_string(::getpid()));
    std::string error;
    ASSERT_TRUE(Generar(raiz.string(), error)) << error;
    CFichero* fichero = AbrirFichero((raiz / kFichero).string().c_str(), FICHERO_LECTURA_BINARIA);
    ASSERT_NE(fichero, nullptr);
    int32_t ancho = 0, alto = 0, bits = 0;
    EXPECT_EQ(LeerInfoBMP(fichero, ancho, alto, bits, nullptr, nullptr), 0);
    EXPECT_EQ(ancho, kLado);
    EXPECT_EQ(alto, kLado);
    EXPECT_EQ(bits, 24);
    CerrarFichero(fichero);
    // The pixels are read from the start of the file again.
    fichero = AbrirFichero((raiz / kFichero).string().c_str(), FICHERO_LECTURA_BINARIA);
    ASSERT_NE(fichero, nullptr);
    std::vector<uint8_t> pixeles(size_t(kLado) * kLado * 3);
    EXPECT_EQ(LeerPixelesBMP(fichero, pixeles.data()), 0);
    CerrarFichero(fichero);
    std::filesystem::remove_all(raiz);
    const auto rojo = [&](int32_t x, int32_t y) { return pixeles[(size_t(y) * kLado + x) * 3 + 2]; };
    EXPECT_EQ(rojo(0, 0), kOscuro[2]);
    EXPECT_EQ(rojo(1, 5), kClaro[2]);
    EXPECT_EQ(rojo(14, 14), kClaro[2]);
    EXPECT_EQ(rojo(2, 8), kOscuro[2]);
    EXPECT_EQ(rojo(3, 8), 0);
    EXPECT_EQ(rojo(8, 8), 0);
}

}  // namespace
