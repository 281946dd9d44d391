/*
 * Checks the fixed colour and race tables, and the saved form of one player's statistics entry.
 * The table tests compare each lookup with literal values, including what comes back for an index
 * or a name outside the tables. The entry tests go through a real file: an entry is saved, the raw
 * bytes are compared with the expected layout or cut short, and the same routine loads them back.
 * That routine works in both directions, and the archive's writing flag decides which.
 */
#include "app/ColoresJugador.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/Archivo.h"
#include "base/Fichero.h"
#include "world/ContextoSerializacion.h"

namespace {

// Each colour has a text code, a normal colour and a lighter one, and a change to any table must
// be matched here. The code is a backspace character, three characters and a dash: colour 0 gives
// "\bf88-".
TEST(ColoresJugadorTest, TablesOfTheEightColours) {
    struct Caso {
        const char* codigo;
        uint32_t color;
        uint32_t claro;
    };
    const Caso casos[kNumColoresJugador] = {
        {"f88", 0xffff5030, 0xffff9080}, {"8f8", 0xff1ade00, 0xff9aff80},
        {"fd5", 0xffffa100, 0xffffd050}, {"8cf", 0xff00c0ff, 0xff80f8ff},
        {"fcf", 0xffff30e0, 0xffff80ff}, {"ff8", 0xffe0e000, 0xffffffa0},
        {"ca5", 0xffb07a26, 0xffe0a050}, {"ccc", 0xff909090, 0xffc0c0c0},
    };
    for (int i = 0; i < kNumColoresJugador; i++) {
        SCOPED_TRACE(i);
        const std::string esperado = std::string("\b") + casos[i].codigo + "-";
        EXPECT_EQ(DarCodigoColorJugadorTexto(i), esperado);
        // The wide code must hold the same characters as the narrow one; widening them one by one
        // is enough because they are all ASCII.
        EXPECT_EQ(std::u16string(DarCodigoColorJugador(i)),
                  std::u16string(esperado.begin(), esperado.end()));
        EXPECT_EQ(DarColorJugador(i), casos[i].color);
        EXPECT_EQ(DarColorJugadorMarcador(i), casos[i].color);
        EXPECT_EQ(DarColorJugadorClaro(i), casos[i].claro);
    }
}

TEST(ColoresJugadorTest, ChatLineCodeOfColourThree) {
    const char* codigo = DarCodigoColorJugadorTexto(3);
    const char esperado[] = {8, '8', 'c', 'f', '-', 0};
    // The size of the array includes its final zero, so the terminator is compared too.
    EXPECT_EQ(std::memcmp(codigo, esperado, sizeof esperado), 0);
}

// Both sides of the range fall back to index 7, so -1 does not read colour 0 and callers get a
// usable colour for any of these indices.
TEST(ColoresJugadorTest, IndexOutsideTheTablesReadsTheLastColour) {
    for (int indice : {-1, 8, 1000}) {
        EXPECT_STREQ(DarCodigoColorJugadorTexto(indice), "\bccc-") << indice;
        EXPECT_EQ(DarColorJugador(indice), 0xff909090u) << indice;
        EXPECT_EQ(DarColorJugadorClaro(indice), 0xffc0c0c0u) << indice;
    }
}

TEST(ColoresJugadorTest, RelationColours) {
    EXPECT_EQ(DarColorPropio(), 0xffffff00u);
    EXPECT_EQ(DarColorAliado(), 0xff00ff00u);
    EXPECT_EQ(DarColorEnemigo(), 0xffff00ffu);
    EXPECT_EQ(DarColorNeutral(), 0xffffffffu);
}

// Only the case is ignored, the rest must match in full: "Egipcio" lacks its last letter and falls
// back to RAZA_ROMANOS, as do an unknown, an empty and a null name.
TEST(ColoresJugadorTest, RaceCodesIgnoreCase) {
    struct Caso {
        const char* nombre;
        int raza;
    };
    const Caso casos[] = {
        {"Romanos", RAZA_ROMANOS}, {"ROMANOS", RAZA_ROMANOS},   {"barbaros", RAZA_BARBAROS},
        {"Egipcios", RAZA_EGIPCIOS}, {"egipcios", RAZA_EGIPCIOS}, {"Galos", RAZA_ROMANOS},
        {"Egipcio", RAZA_ROMANOS},   {"", RAZA_ROMANOS},          {nullptr, RAZA_ROMANOS},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(DarIndiceRaza(caso.nombre), caso.raza) << (caso.nombre ? caso.nombre : "null");
    }
}

using TBytes = std::vector<uint8_t>;

// Each test saves and loads through one file on disk, so the bytes can be inspected or damaged
// between the two steps.
class EntradaDiplomaciaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time from writing over each
        // other's file.
        ruta = ::testing::TempDir() + "diplomacia_" + std::to_string(getpid()) + ".sav";
    }
    void TearDown() override { std::remove(ruta.c_str()); }

    // Saves the entry into the file, or loads it from there; returns the routine's result.
    int Pasar(TEstadisticaJugador* entrada, bool escribiendo) {
        CArchivoFichero archivo;
        archivo.Abrir();
        archivo.PonerFichero(AbrirFichero(
            ruta.c_str(), escribiendo ? FICHERO_ESCRITURA_BINARIA : FICHERO_LECTURA_BINARIA));
        archivo.PonerEscribiendo(escribiendo);
        int resultado = SerializarEntradaDiplomacia(entrada, &archivo, &contexto);
        // The archive is closed before returning because Contenido and the next Pasar open the
        // same path again and need the complete file.
        archivo.Cerrar();
        return resultado;
    }
    int Guardar(TEstadisticaJugador* entrada) { return Pasar(entrada, true); }
    int Cargar(TEstadisticaJugador* entrada) { return Pasar(entrada, false); }
    TBytes Contenido() const {
        std::ifstream f(ruta, std::ios::binary);
        return TBytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }

    std::string ruta;
    CContextoSerializacion contexto;
};

TEST_F(EntradaDiplomaciaTest, WritesTheNameThenValuesAndReadsThemBack) {
    TEstadisticaJugador entrada;
    std::memset(&entrada, 0xAB, sizeof entrada);  // nothing after the name's end is saved
    std::u16string(u"C\u00e9sar").copy(entrada.nombre, 5);
    // std::u16string::copy writes no terminator, and the memset left 0xAB bytes after the name, so
    // the zero has to be put by hand.
    entrada.nombre[5] = 0;
    entrada.muertes = 12;
    entrada.bajas = -3;
    entrada.entrenadas = 40;
    entrada.pueblos = 2;
    entrada.tickFin = 0x01020304;
    entrada.experiencia = 900;
    entrada.color = 5;
    entrada.ganador = 1;
    entrada.local = 0;
    ASSERT_EQ(Guardar(&entrada), 0);
    const TBytes escrito = Contenido();

    // Numbers are little-endian and follow the order of the assignments above: -3 is FD FF FF FF
    // and 900 (0x384) is 84 03 00 00. The name's length counts its zero and takes two bytes, while
    // ganador and local take one byte each, which makes 44 bytes in all. Changing this layout
    // would make existing saves unreadable.
    const TBytes esperado = {
        6,   0,   'C', 0,    0xE9, 0, 's', 0, 'a', 0, 'r', 0, 0, 0,  // length 6, five units, zero
        12,  0,   0,   0,    0xFD, 0xFF, 0xFF, 0xFF, 40, 0, 0, 0, 2, 0, 0, 0,
        4,   3,   2,   1,    0x84, 3, 0, 0,  5, 0, 0, 0,  1, 0,
    };
    EXPECT_EQ(escrito, esperado);

    TEstadisticaJugador leida = {};
    ASSERT_EQ(Cargar(&leida), 0);
    EXPECT_EQ(std::u16string(leida.nombre), u"C\u00e9sar");
    EXPECT_EQ(leida.bajas, -3);
    EXPECT_EQ(leida.tickFin, 0x01020304);
    EXPECT_EQ(leida.ganador, 1);
    // Saving the loaded entry again also covers the fields not compared one by one: a value lost
    // in loading would change the bytes.
    ASSERT_EQ(Guardar(&leida), 0);
    EXPECT_EQ(Contenido(), escrito);
}

TEST_F(EntradaDiplomaciaTest, ShortFileIsAFailure) {
    TEstadisticaJugador entrada = {};
    entrada.nombre[0] = u'A';
    ASSERT_EQ(Guardar(&entrada), 0);
    TBytes bytes = Contenido();
    // A one-letter name makes a 36-byte entry; dropping three bytes removes both final flags and
    // the last byte of the colour, so the load runs out of data in the middle of a number.
    bytes.resize(bytes.size() - 3);
    // The stream is a temporary, destroyed at the end of this statement, so the shortened file is
    // flushed and closed before Cargar opens it.
    std::ofstream(ruta, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    EXPECT_NE(Cargar(&entrada), 0);
}

// A missing archive or context is reported with result 1; the archive passed in the second call
// was never opened.
TEST_F(EntradaDiplomaciaTest, NoArchiveOrContext) {
    TEstadisticaJugador entrada = {};
    CArchivoFichero archivo;
    EXPECT_EQ(SerializarEntradaDiplomacia(&entrada, nullptr, &contexto), 1);
    EXPECT_EQ(SerializarEntradaDiplomacia(&entrada, &archivo, nullptr), 1);
}

}  // namespace
