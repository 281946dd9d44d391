// The sample widget cells: written as a 32-bit TGA that reads back whole, with the slider's parts
// in the order the slider draws them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../tools/WidgetsMuestra.h"
#include "base/Fichero.h"
#include "base/ImagenTga.h"

namespace {

using namespace widgets_muestra;

uint32_t Pixel(const std::vector<uint32_t>& hoja, int32_t celda, int32_t fila, int32_t px,
               int32_t py) {
    return hoja[size_t(fila * kLadoCelda + py) * kAncho + size_t(celda * kLadoCelda + px)];
}

TEST(WidgetsMuestraTest, TheSheetIsWrittenAsA32BitPictureThatReadsBack) {
    const std::filesystem::path raiz =
        std::filesystem::temp_directory_path() / ("widgets_muestra_" + std::to_string(::getpid()));
    std::string error;
    ASSERT_TRUE(Generar(raiz.string(), error)) << error;
    const std::string ruta = (raiz / kFichero).string();
    int32_t ancho = 0, alto = 0, bits = 0;
    CFichero* fichero = AbrirFichero(ruta.c_str(), FICHERO_LECTURA_BINARIA);
    ASSERT_NE(fichero, nullptr);
    const int info = LeerInfoTGA(fichero, ancho, alto, bits);
    CerrarFichero(fichero);
    ASSERT_EQ(info, 0);
    EXPECT_EQ(ancho, kAncho);
    EXPECT_EQ(alto, kAlto);
    EXPECT_EQ(bits, 32);
    std::vector<uint32_t> leidos(size_t(kAncho) * kAlto);
    fichero = AbrirFichero(ruta.c_str(), FICHERO_LECTURA_BINARIA);
    ASSERT_NE(fichero, nullptr);
    const int pixeles = LeerPixelesTGA(fichero, leidos.data());
    CerrarFichero(fichero);
    ASSERT_EQ(pixeles, 0);
    EXPECT_EQ(leidos, Hoja());
    std::filesystem::remove_all(raiz);
}

TEST(WidgetsMuestraTest, TheSliderCellsComeInTheOrderTheSliderDrawsThem) {
    const std::vector<uint32_t> hoja = Hoja();
    EXPECT_EQ(Pixel(hoja, 0, 0, 5, 8), kFondo);   // the decrease arrow's tip, on the left
    EXPECT_EQ(Pixel(hoja, 1, 0, 5, 8), kMedio);   // the increase arrow points the other way
    EXPECT_EQ(Pixel(hoja, 1, 0, 10, 8), kFondo);
    EXPECT_EQ(Pixel(hoja, 2, 0, 8, 8), kOscuro);  // the track's groove
    EXPECT_EQ(Pixel(hoja, 3, 0, 0, 0), kClaro);   // the thumb's lit corner
    EXPECT_EQ(Pixel(hoja, 1, 1, 4, 4), kClaro);   // the checked box's tick
    EXPECT_EQ(Pixel(hoja, 0, 1, 4, 4), kFondo);
}

}  // namespace
