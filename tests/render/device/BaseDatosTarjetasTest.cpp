// The video card database: reading the keyword file into its records, and the lookup of a card by
// vendor, device, driver version and operating system.
#include "render/device/BaseDatosTarjetas.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/SistemaFicheros.h"
#include "render/device/ConfiguracionGrafica.h"
#include "tests/CarpetasPrueba.h"

namespace {

// The vendor number that the keyword texts below write as 0x121A; the two must stay equal for the
// lookups to match.
constexpr uint32_t kVendor = 0x121A;
// The highest version, with the largest signed high part and the largest unsigned low part. It is
// the upper end of a range that the file gives no limits for.
constexpr TVersionDriver kTodas{0x7FFFFFFF, 0xFFFFFFFF};

// Each test writes its own keyword file under a temporary data root, reads it with Cargar and asks
// for cards with Buscar.
class BaseDatosTarjetasTest : public testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test processes that run at the same time out of each other's
        // folders.
        carpeta = std::filesystem::temp_directory_path() /
                  ("varnholt-tarjetas-" + std::to_string(getpid()));
        std::filesystem::create_directories(carpeta / "misc");
        raizAnterior = DarRaizDatos();
        PonerRaizDatos(carpeta.c_str());
    }
    void TearDown() override {
        // The root goes back first, so it does not point at a folder that has been removed.
        PonerRaizDatos(raizAnterior.c_str());
        std::filesystem::remove_all(carpeta);
    }

    // Writes the lines with CR LF ends inside the file's outer block and reads them.
    void Cargar(const std::string& lineas) {
        std::ofstream fichero(carpeta / "misc" / "dataBaseCards.dat", std::ios::binary);
        fichero << "{\r\n";
        // Cuts the text at each line feed. For "a\nb\n" it writes a, goes on at 2, writes b and
        // stops at 4, the size. A last line without a line feed is written too, because substr
        // cuts the oversized length to what is left.
        for (size_t inicio = 0; inicio < lineas.size();) {
            const size_t fin = lineas.find('\n', inicio);
            fichero << lineas.substr(inicio, fin - inicio) << "\r\n";
            inicio = fin == std::string::npos ? lineas.size() : fin + 1;
        }
        fichero << "}\r\n";
        // Closing writes out what is still buffered; without it the reader could see a shortened
        // file.
        fichero.close();
        ASSERT_EQ(base.Leer(kFicheroBaseDatosTarjetas), 0);
    }

    // Settings and options of a card.
    TPalabrasGraficas Buscar(uint32_t fabricante, uint32_t dispositivo,
                             TVersionDriver version = {}, int32_t sistema = kSistemaOtro) {
        TPalabrasGraficas palabras;
        bool encontrada = false;
        palabras.ajustes = base.BuscarTarjeta({fabricante, dispositivo, version, sistema},
                                              &encontrada, &palabras.opciones);
        // The lookup reports a match even for a vendor the file does not list, because it falls
        // back to the defaults. Tests can therefore use this helper for unknown cards too.
        EXPECT_TRUE(encontrada);
        return palabras;
    }

    std::filesystem::path carpeta;
    std::string raizAnterior;
    CBaseDatosTarjetas base;
};

// A record starts as a copy of the one above it: the vendor takes the defaults and adds SW_CURSOR,
// and device 5 takes the vendor's words. A value of 0 clears a word, so device 5 loses HQ_AGUA and
// gains LOW_MESH.
TEST_F(BaseDatosTarjetasTest, KeywordsBeforeTheFirstVendorSetTheDefaultsEveryRecordStartsFrom) {
    Cargar("*SETTING NO_MIPMAP\n"
           "*OPT HQ_AGUA\n"
           "*VENDOR 0x121A\n"
           "*SETTING SW_CURSOR\n"
           "*DEVICE 5\n"
           "*OPT HQ_AGUA 0\n"
           "*OPT LOW_MESH\n"
           "*VENDOR 4318\n");
    EXPECT_EQ(base.DarDefecto().ajustes, kAjusteSinMipmap);
    EXPECT_EQ(base.DarDefecto().opciones, kOpcionAguaAlta);
    const struct {
        uint32_t fabricante, dispositivo;
        TPalabrasGraficas esperadas;
    } casos[] = {
        {0x1234, 5, {kAjusteSinMipmap, kOpcionAguaAlta}},
        {kVendor, 7, {kAjusteSinMipmap | kAjusteCursorSoftware, kOpcionAguaAlta}},
        {kVendor, 5, {kAjusteSinMipmap | kAjusteCursorSoftware, kOpcionMallaBaja}},
        // Decimal 4318 is 0x10DE; its vendor copied the defaults when it was made.
        {0x10DE, 0, {kAjusteSinMipmap, kOpcionAguaAlta}},
    };
    for (const auto& caso : casos) {
        const TPalabrasGraficas palabras = Buscar(caso.fabricante, caso.dispositivo);
        EXPECT_EQ(palabras.ajustes, caso.esperadas.ajustes) << std::hex << caso.fabricante;
        EXPECT_EQ(palabras.opciones, caso.esperadas.opciones) << std::hex << caso.fabricante;
    }
}

TEST_F(BaseDatosTarjetasTest, AnOperatingSystemRightAfterADeviceMakesACatchAllRange) {
    Cargar("*VENDOR 0x121A\n"
           "*DEVICE 5\n"
           "*OPERATING_SYSTEM wxp\n"
           "*SETTING BLT_FULL_SCREEN\n");
    const TDispositivoTarjeta& dispositivo = base.DarFabricantes().at(0).dispositivos.at(0);
    ASSERT_EQ(dispositivo.rangos.size(), 1u);
    // No driver line came before the system line, so the range made for it runs from 0.0 to the
    // highest version, and version 9.9 below falls inside it.
    EXPECT_EQ(dispositivo.rangos[0].desde, (TVersionDriver{0, 0}));
    EXPECT_EQ(dispositivo.rangos[0].hasta, kTodas);
    ASSERT_EQ(dispositivo.rangos[0].sistemas.size(), 1u);
    EXPECT_EQ(dispositivo.rangos[0].sistemas[0].codigo, kSistemaWXP);
    EXPECT_EQ(Buscar(kVendor, 5, {9, 9}, kSistemaWXP).ajustes, kAjusteBltPantallaCompleta);
    // This system's code names no entry: the range's words.
    EXPECT_EQ(Buscar(kVendor, 5, {9, 9}).ajustes, 0u);
}

TEST_F(BaseDatosTarjetasTest, DriverRangesIncludeTheirLowVersionAndExcludeTheHighOne) {
    Cargar("*VENDOR 0x121A\n"
           "*DEVICE 5\n"
           "*SETTING NO_MIPMAP\n"
           "*DRIVER 4 0 - 5 0\n"
           "*SETTING LOW_QUALITY_TEXTURES\n"
           "*DRIVER 0x5 0x0 to 6 0\n");
    const struct {
        TVersionDriver version;
        uint32_t ajustes;
    } casos[] = {
        {{3, 0xFFFFFFFF}, kAjusteSinMipmap},
        {{4, 0}, kAjusteSinMipmap | kAjusteTexturasBajas},
        {{4, 0xFFFFFFFF}, kAjusteSinMipmap | kAjusteTexturasBajas},
        {{5, 0}, kAjusteSinMipmap},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(Buscar(kVendor, 5, caso.version).ajustes, caso.ajustes)
            << caso.version.alta << "." << caso.version.baja;
    }
    // The separator must begin with '-': "to" makes no range.
    EXPECT_EQ(base.DarFabricantes()[0].dispositivos[0].rangos.size(), 1u);
}

TEST_F(BaseDatosTarjetasTest, ARangeHoldingTheNewRangesMiddleIsReusedWithTheDevicesWords) {
    Cargar("*VENDOR 0x121A\n"
           "*DEVICE 5\n"
           "*DRIVER 4 0 - 8 0\n"
           "*SETTING NO_MIPMAP\n"
           "*DRIVER 5 0 - 7 0\n"
           "*OPT ALFA_TEST\n");
    const auto& rangos = base.DarFabricantes()[0].dispositivos[0].rangos;
    // The middle of 5.0 to 7.0 is 6.0, which lies in the existing range 4.0 to 8.0. That range is
    // taken over instead of a second one being added: its limits become the new ones, and its
    // words start again from the device's, which are empty here, so NO_MIPMAP is gone and only
    // ALFA_TEST is set.
    ASSERT_EQ(rangos.size(), 1u);
    EXPECT_EQ(rangos[0].desde, (TVersionDriver{5, 0}));
    EXPECT_EQ(rangos[0].hasta, (TVersionDriver{7, 0}));
    EXPECT_EQ(rangos[0].palabras.ajustes, 0u);
    EXPECT_EQ(rangos[0].palabras.opciones, kOpcionAlfaTest);
}

TEST_F(BaseDatosTarjetasTest, NamesIgnoreLetterCaseAndUnknownOnesChangeNothing) {
    Cargar("*SETTING texture_manage\n"
           "*SETTING subpixel_fsaa 1\n"
           "*SETTING SUBPIXEL_FSAA 0\n"
           "*SETTING NO_SUCH_SETTING\n"
           "*OPT res 800X600\n"
           "*OPT RES 1280x1024\n"
           "*OPT RES 640x480 0\n"
           "*OPT 32_bpp\n"
           "*DEVICE 5\n"
           "*DRIVER 1 0 - 2 0\n"
           "*OPERATING_SYSTEM W2000\n"
           "*OPERATING_SYSTEM Linux\n"
           "*UNKNOWN 1 2 3\n");
    // The subpixel setting is switched on by one line and off by the next in different letter
    // case, so only the texture setting is left.
    EXPECT_EQ(base.DarDefecto().ajustes, kAjusteGestionTexturas);
    // The line for 1280x1024 sets nothing and does not disturb the 800 by 600 choice, and neither
    // does clearing 640x480.
    EXPECT_EQ(base.DarDefecto().opciones, kOpcionRes800 | kOpcion32Bpp);
    // A device or range line without a vendor has nothing to belong to.
    EXPECT_TRUE(base.DarFabricantes().empty());
}

TEST_F(BaseDatosTarjetasTest, AMissingFileGivesAnEmptyDatabase) {
    // A missing file is no error: Leer still returns 0, the database counts as loaded, and a
    // lookup finds a card with no words set.
    ASSERT_EQ(base.Leer("misc\\noExiste.dat"), 0);
    EXPECT_TRUE(base.EstaCargada());
    EXPECT_TRUE(base.DarFabricantes().empty());
    const TPalabrasGraficas palabras = Buscar(kVendor, 5);
    EXPECT_EQ(palabras.ajustes, 0u);
    EXPECT_EQ(palabras.opciones, 0u);
}

// Stands outside the fixture because it reads the project's own sample data instead of a file
// written for the test.
TEST(BaseDatosTarjetasMuestra, TheSampleDatabaseGivesDefaultsAndItsCardsWords) {
    const std::string raizAnterior = DarRaizDatos();
    PonerRaizDatos(VARNHOLT_DATA);
    CBaseDatosTarjetas base;
    ASSERT_EQ(base.Leer(kFicheroBaseDatosTarjetas), 0);
    // The records are in memory once Leer returns, so the root can go back before the checks.
    PonerRaizDatos(raizAnterior.c_str());
    EXPECT_EQ(base.DarDefecto().ajustes, kAjusteGestionTexturas | kAjusteSubpixelDX);
    EXPECT_EQ(base.DarDefecto().opciones, kOpcion32Bpp | kOpcionAguaAlta | kOpcionRes1024);
    ASSERT_EQ(base.DarFabricantes().size(), 1u);
    const auto& rangos = base.DarFabricantes()[0].dispositivos.at(0).rangos;
    ASSERT_EQ(rangos.size(), 1u);
    EXPECT_EQ(rangos[0].sistemas.size(), 1u);
    bool encontrada = false;
    uint32_t opciones = 0;
    const uint32_t ajustes =
        base.BuscarTarjeta({kVendor, 5, {0x40000, 0}, kSistemaW9x}, &encontrada, &opciones);
    // More specific records can take words away as well as add them: the default kAjusteSubpixelDX
    // is gone here and kAjusteSubpixelOGL is set, and in the options 800 by 600 stands in place of
    // the default 1024.
    EXPECT_EQ(ajustes, kAjusteGestionTexturas | kAjusteTexturasBajas | kAjusteSubpixelOGL |
                           kAjusteBltPantallaCompleta);
    EXPECT_EQ(opciones, kOpcion32Bpp | kOpcionRes800 | kOpcionMallaBaja | kOpcionSinNubes);
    // Liberar also ends the loaded state, which tells a released database from one read from a
    // missing file, since both have no vendors.
    base.Liberar();
    EXPECT_FALSE(base.EstaCargada());
    EXPECT_TRUE(base.DarFabricantes().empty());
}

}  // namespace
