// The sample data's loading pictures: one loading picture, one overlay, one fallback, one progress
// bar and one restore picture per width class, each readable by the image readers, a listing of
// the folder that offers exactly one loading picture to each class, and the sample mission's
// timing files.
#include "../tools/PantallasCargaMuestra.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/ListadoFicheros.h"
#include "base/SistemaFicheros.h"
#include "base/Texto.h"
#include "tests/base/ArchivoPrueba.h"

namespace {

namespace fs = std::filesystem;

// What Leer got from one picture. It stays at zeros with no pixels when the file does not open, so
// the size checks in the tests fail instead of reading missing data.
struct TLeida {
    int32_t ancho = 0;
    int32_t alto = 0;
    int32_t bits = 0;
    std::vector<uint8_t> pixeles;
};

// Each test gets its own freshly generated sample data in a temporary folder, with the data root
// pointing there while the test runs.
class PantallasCargaMuestraTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the step that can fail: TearDown runs even when an assertion stops SetUp,
        // and it puts this value back.
        raizAnterior = DarRaizDatos();
        fs::create_directories(raiz);
        std::string error;
        ASSERT_TRUE(pantallas_carga::Generar(raiz, error)) << error;
        PonerRaizDatos(raiz.c_str());
    }
    void TearDown() override {
        PonerRaizDatos(raizAnterior.c_str());
        std::error_code codigo;
        // The overload with an error code does not throw on a file system error, so a folder that
        // cannot be removed does not fail the test.
        fs::remove_all(raiz, codigo);
    }

    // Reads a picture in two passes over one open file: the header gives the size and depth, the
    // buffer is sized from them, and then the pixel reader fills it. The name picks the reader,
    // and the match on ".TGA" is case-sensitive, so a name ending in ".tga" would go to the BMP
    // reader.
    TLeida Leer(const char* nombre) const {
        TLeida leida;
        const std::string ruta = (fs::path(raiz) / pantallas_carga::kCarpeta / nombre).string();
        CFichero* fichero = AbrirFichero(ruta.c_str(), FICHERO_LECTURA_BINARIA);
        EXPECT_NE(fichero, nullptr) << nombre;
        // The expectation above only records the failure and goes on, so the null file has to be
        // caught here before it is used.
        if (fichero == nullptr) {
            return leida;
        }
        const bool tga = std::string(nombre).ends_with(".TGA");
        const int info = tga ? LeerInfoTGA(fichero, leida.ancho, leida.alto, leida.bits)
                             : LeerInfoBMP(fichero, leida.ancho, leida.alto, leida.bits,
                                           nullptr, nullptr);
        EXPECT_EQ(info, 0) << nombre;
        // Rows are packed with no padding: a 640 by 480 picture of 24 bits takes 640 * 480 * 3 =
        // 921600 bytes.
        leida.pixeles.resize(size_t(leida.ancho) * size_t(leida.alto) * size_t(leida.bits / 8));
        // Reading the header has moved the position, and the pixel reader starts from the
        // beginning of the file. Posicionar returns false when it succeeds.
        EXPECT_FALSE(fichero->Posicionar(0, FICHERO_DESDE_INICIO));
        const int pixeles = tga ? LeerPixelesTGA(fichero, leida.pixeles.data())
                                : LeerPixelesBMP(fichero, leida.pixeles.data());
        EXPECT_EQ(pixeles, 0) << nombre;
        CerrarFichero(fichero);
        return leida;
    }

    std::string raizAnterior;
    const std::string raiz = prueba::RutaTemporal("pantallas_carga", "raiz");
};

TEST_F(PantallasCargaMuestraTest, EachClassHasAPictureAnOverlayAndAFallbackThatTheReadersTake) {
    for (const pantallas_carga::TClaseAncho& clase : pantallas_carga::kClases) {
        SCOPED_TRACE(clase.pantalla);
        const TLeida pantalla = Leer(clase.pantalla);
        const TLeida respaldo = Leer(clase.respaldo);
        for (const TLeida* leida : {&pantalla, &respaldo}) {
            EXPECT_EQ(leida->ancho, clase.ancho);
            EXPECT_EQ(leida->alto, clase.alto);
            EXPECT_EQ(leida->bits, 24);
        }
        // The title sets the loading picture apart from its fallback.
        EXPECT_NE(pantalla.pixeles, respaldo.pixeles);

        const TLeida rotulo = Leer(clase.rotulo);
        EXPECT_EQ(rotulo.bits, 32);
        // Eight rows for the letters and two for the margin, each multiplied by the scale: a scale
        // of 2 gives 20 rows.
        EXPECT_EQ(rotulo.alto, 8 * clase.escalaRotulo + 2 * clase.escalaRotulo);
        // White letters on their outline; the margin's corner shows the picture below.
        int blancos = 0;
        // Four bytes per pixel with alpha last. Alpha must be fully clear or fully opaque, and
        // only opaque white pixels count as letters.
        for (size_t i = 0; i + 3 < rotulo.pixeles.size(); i += 4) {
            const uint8_t alfa = rotulo.pixeles[i + 3];
            EXPECT_TRUE(alfa == 0 || alfa == 255);
            blancos += rotulo.pixeles[i] == 255 && rotulo.pixeles[i + 1] == 255 &&
                       rotulo.pixeles[i + 2] == 255 && alfa == 255;
        }
        EXPECT_GT(blancos, 0);
        // Stops here if nothing was read, because the next line indexes the first pixel's alpha.
        ASSERT_FALSE(rotulo.pixeles.empty());
        EXPECT_EQ(rotulo.pixeles[3], 0);
    }
}

// The bar and the restore picture fit on the class's screen where the loading screen draws them,
// the restore picture above the bar.
TEST_F(PantallasCargaMuestraTest, EachClassHasABarAndARestorePictureThatFitTheScreen) {
    // One row per width class, in the order of kClases, since the loop uses the same index for
    // both. A class added there needs its row here.
    const struct {
        int32_t anchoPantalla, altoPantalla, xBarra, yBarra, xRestauracion, yRestauracion;
    } posiciones[] = {
        {640, 480, 241, 444, 270, 402},
        {800, 600, 302, 557, 345, 500},
        {1024, 768, 386, 713, 430, 641},
    };
    for (size_t i = 0; i < std::size(pantallas_carga::kClases); i++) {
        const pantallas_carga::TClaseAncho& clase = pantallas_carga::kClases[i];
        SCOPED_TRACE(clase.barra);
        const TLeida barra = Leer(clase.barra);
        const TLeida restauracion = Leer(clase.restauracion);
        EXPECT_EQ(barra.ancho, clase.anchoBarra);
        EXPECT_EQ(barra.alto, clase.altoBarra);
        EXPECT_EQ(restauracion.ancho, clase.anchoRestauracion);
        EXPECT_EQ(restauracion.alto, clase.altoRestauracion);
        EXPECT_EQ(barra.bits, 24);
        EXPECT_EQ(restauracion.bits, 24);
        const auto& p = posiciones[i];
        // In the 640 by 480 row the bar starts at 241, 444, which leaves it at most 399 columns
        // and 36 rows. The restore picture starts at row 402 and must end by row 444, so it has at
        // most 42 rows.
        EXPECT_LE(p.xBarra + barra.ancho, p.anchoPantalla);
        EXPECT_LE(p.yBarra + barra.alto, p.altoPantalla);
        EXPECT_LE(p.xRestauracion + restauracion.ancho, p.anchoPantalla);
        EXPECT_LE(p.yRestauracion + restauracion.alto, p.yBarra);
    }
}

// One file per variant: the total, then a pair per step, evenly spread and ending at the total.
TEST_F(PantallasCargaMuestraTest, TheSampleMissionHasATimingFilePerVariant) {
    // The expected bytes come from the generator's own function, so the loop shows that each
    // variant's file holds them unchanged, and the checks after it look at the values themselves.
    const std::vector<uint8_t> esperado = pantallas_carga::TiemposMuestra();
    ASSERT_EQ(esperado.size(), size_t(8 + 8 * pantallas_carga::kPasosCargaMuestra));
    for (int32_t variante = 0; variante < pantallas_carga::kVariantesMision; variante++) {
        const fs::path ruta = fs::path(raiz) / pantallas_carga::kCarpetaTiempos /
                              pantallas_carga::NombreTiempos(variante);
        SCOPED_TRACE(ruta.string());
        std::ifstream entrada(ruta, std::ios::binary);
        // A file that cannot be opened reads as an empty vector, which then differs from the
        // expected bytes.
        const std::vector<uint8_t> leido{std::istreambuf_iterator<char>(entrada),
                                         std::istreambuf_iterator<char>()};
        EXPECT_EQ(leido, esperado);
    }
    // Puts together a 32-bit number stored low byte first: the bytes 0x10 0x27 0 0 give 0x2710, or
    // 10000. The top byte is made unsigned before its shift so that a value of 128 or more does
    // not run into the sign bit.
    const auto entero = [&esperado](size_t i) {
        return int32_t(esperado[i] | esperado[i + 1] << 8 | esperado[i + 2] << 16 |
                       uint32_t(esperado[i + 3]) << 24);
    };
    EXPECT_EQ(entero(0), pantallas_carga::kTiempoCargaMuestra);
    // The last eight bytes are the last pair: its time equals the total, and its step number is
    // one below the count because steps are numbered from 0.
    EXPECT_EQ(entero(esperado.size() - 8), pantallas_carga::kTiempoCargaMuestra);
    EXPECT_EQ(entero(esperado.size() - 4), pantallas_carga::kPasosCargaMuestra - 1);
}

TEST_F(PantallasCargaMuestraTest, TheFolderOffersOneLoadingPictureToEachWidthClass) {
    CListaFicheros lista;
    ASSERT_EQ(BuscarFicheros("PantallasCarga\\*.*", lista), 0);
    std::vector<std::string> nombres;
    for (auto* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // The names are copied into strings because the list is released before they are compared.
        nombres.emplace_back(nodo->elemento);
    }
    LiberarListaFicheros(lista);
    // Five pictures for each of the three width classes.
    EXPECT_EQ(nombres.size(), 15u);
    // Listed names carry their folder, so the prefixes do too. Overlays, fallbacks, bars and
    // restore pictures lie in the same folder and must not match a prefix, or a class would have
    // more than one candidate.
    for (const char* prefijo : {"PantallasCarga\\CARGA_6_", "PantallasCarga\\CARGA_8_",
                                "PantallasCarga\\CARGA_1_"}) {
        int candidatos = 0;
        for (const std::string& nombre : nombres) {
            const size_t largo = std::char_traits<char>::length(prefijo);
            candidatos += nombre.size() >= largo &&
                          CompararSinMayusculas(nombre.substr(0, largo).c_str(), prefijo) == 0;
        }
        EXPECT_EQ(candidatos, 1) << prefijo;
    }
}

}  // namespace
