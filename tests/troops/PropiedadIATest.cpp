// AI properties: the keyword of a line making the property of its type with its name and value,
// the line each type writes (in the C locale, into a buffer of known size), and the saved form
// by type, byte for byte and through a save and a load.
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/base/PasoArchivo.h"
#include "troops/PropiedadIA.h"
#include "world/ContextoSerializacion.h"

namespace {

using PropiedadPtr = std::unique_ptr<CPropiedadIA>;

// Lies outside the type numbers, which start at 0, so it cannot be mistaken for a real type in the
// table below.
constexpr int32_t kNinguna = -1;

// The keyword is matched as a prefix, case sensitive and from the first character. "GRUPOS x" is
// therefore GRUPO followed by "S x" and gives the name "S", while " GRUPO x" and "grupo x" give
// nothing.
TEST(PropiedadIATest, TheKeywordAtTheStartOfTheLineGivesTheTypeNameAndValue) {
    struct TCaso {
        const char* linea;
        int32_t tipo;  // kNinguna: no property
        const char* nombre;
        // Compared exactly, so the rows use values a float holds without rounding, such as 2.5 or
        // -4.25.
        float valor;
    };
    // The types differ in what they can do without. The protect rows yield no property when the
    // value is missing, unreadable or 0, and GRUPO and AI_SHARE_VISION yield none without a name.
    // AI_MAX_MOVIMIENTO alone is still a property, with value 0, and PRIV_VIGIA reports neither
    // name nor value even when text follows it.
    const TCaso casos[] = {
        {"AI_PROTEGER_TROPA T 0", kNinguna, nullptr, 0.0f},
        {"AI_PROTEGER_TROPA T 2.5", PROPIEDAD_AI_PROTEGER_TROPA, "T", 2.5f},
        {"AI_PROTEGER_TROPA T", kNinguna, nullptr, 0.0f},
        {"AI_PROTEGER_TROPA", kNinguna, nullptr, 0.0f},
        {"AI_PROTEGER_TROPA T x", kNinguna, nullptr, 0.0f},
        {"AI_PROTEGER_GRUPO\tasalto\t-1.5", PROPIEDAD_AI_PROTEGER_GRUPO, "asalto", -1.5f},
        {"GRUPO asalto", PROPIEDAD_GRUPO, "asalto", 0.0f},
        {"GRUPO  \t asalto resto", PROPIEDAD_GRUPO, "asalto", 0.0f},
        {"GRUPOS x", PROPIEDAD_GRUPO, "S", 0.0f},
        {"GRUPO", kNinguna, nullptr, 0.0f},
        {"GRUPO   ", kNinguna, nullptr, 0.0f},
        {"AI_MAX_MOVIMIENTO", PROPIEDAD_AI_MAX_MOVIMIENTO, nullptr, 0.0f},
        {"AI_MAX_MOVIMIENTO 30", PROPIEDAD_AI_MAX_MOVIMIENTO, nullptr, 30.0f},
        {"AI_MAX_MOVIMIENTO -4.25", PROPIEDAD_AI_MAX_MOVIMIENTO, nullptr, -4.25f},
        {"AI_ATACAR_TROPA Jefe 1e2", PROPIEDAD_AI_ATACAR_TROPA, "Jefe", 100.0f},
        {"AI_ATACAR_GRUPO g +3", PROPIEDAD_AI_ATACAR_GRUPO, "g", 3.0f},
        {"AI_SHARE_VISION Aliados", PROPIEDAD_AI_SHARE_VISION, "Aliados", 0.0f},
        {"AI_SHARE_VISION", kNinguna, nullptr, 0.0f},
        {"PRIV_VIGIA 3 4", PROPIEDAD_PRIV_VIGIA, nullptr, 0.0f},
        {"PRIV_VIGIA", PROPIEDAD_PRIV_VIGIA, nullptr, 0.0f},
        {" GRUPO x", kNinguna, nullptr, 0.0f},
        {"grupo x", kNinguna, nullptr, 0.0f},
        {"AI_DESCONOCIDA x 1", kNinguna, nullptr, 0.0f},
        {"", kNinguna, nullptr, 0.0f},
    };
    for (const TCaso& caso : casos) {
        // The factory hands back a raw pointer that the caller must delete; the unique_ptr does it
        // at the end of each row.
        PropiedadPtr propiedad(CrearPropiedadIA(caso.linea));
        if (caso.tipo == kNinguna) {
            EXPECT_EQ(propiedad, nullptr) << caso.linea;
            // The checks below dereference the property, so a row that expects none ends here.
            continue;
        }
        ASSERT_NE(propiedad, nullptr) << caso.linea;
        EXPECT_TRUE(propiedad->EsValida()) << caso.linea;
        EXPECT_EQ(propiedad->DarTipo(), caso.tipo) << caso.linea;
        EXPECT_STREQ(propiedad->DarTexto(), caso.linea) << "the line is kept as given";
        // EXPECT_STREQ takes two nulls as equal but a null and "" as different, so a row with
        // nullptr demands no name at all, not an empty one.
        EXPECT_STREQ(propiedad->DarNombre(), caso.nombre) << caso.linea;
        EXPECT_EQ(propiedad->DarValor(), caso.valor) << caso.linea;
    }
    EXPECT_EQ(CrearPropiedadIA(nullptr), nullptr);
}

TEST(PropiedadIATest, TypesHaveTheirNamesAndAnEmptyPropertyEach) {
    // Indexed by type number, so the order is that of the type constants, and a new type needs its
    // entry here because the loop runs up to kNumTiposPropiedadIA.
    const char* nombres[] = {
        "PROPIEDAD_AI_PROTEGER_TROPA", "PROPIEDAD_AI_PROTEGER_GRUPO", "PROPIEDAD_GRUPO",
        "PROPIEDAD_AI_MAX_MOVIMIENTO", "PROPIEDAD_AI_ATACAR_TROPA",   "PROPIEDAD_AI_ATACAR_GRUPO",
        "PROPIEDAD_AI_SHARE_VISION",   "PROPIEDAD_PRIV_VIGIA",
    };
    for (int32_t tipo = 0; tipo < kNumTiposPropiedadIA; tipo++) {
        EXPECT_STREQ(DarNombreTipoPropiedadIA(tipo), nombres[tipo]);
        PropiedadPtr propiedad(CrearPropiedadIAPorTipo(tipo));
        ASSERT_NE(propiedad, nullptr) << tipo;
        EXPECT_EQ(propiedad->DarTipo(), tipo);
        EXPECT_FALSE(propiedad->EsValida()) << "made for loading, not yet read";
    }
    // The two numbers just outside the range. The factory answers null, but the name function
    // still gives a printable string, so its result can go straight into a message.
    for (int32_t tipo : {-1, kNumTiposPropiedadIA}) {
        EXPECT_EQ(CrearPropiedadIAPorTipo(tipo), nullptr) << tipo;
        EXPECT_STREQ(DarNombreTipoPropiedadIA(tipo), "DESCONOCIDO") << tipo;
    }
}

TEST(PropiedadIATest, InitAgainDropsWhatTheLineGaveBefore) {
    PropiedadPtr propiedad(CrearPropiedadIA("AI_ATACAR_TROPA Jefe 2"));
    ASSERT_NE(propiedad, nullptr);
    // Init takes the whole line and, apart from it, the rest after the keyword, leading space
    // included. Both must come from the same line.
    propiedad->Init("AI_ATACAR_TROPA Otro 0", " Otro 0");
    EXPECT_FALSE(propiedad->EsValida()) << "a value of 0 leaves no property";
    EXPECT_EQ(propiedad->DarNombre(), nullptr);
    // A failed Init does not spoil the object: the next good line makes it valid again.
    propiedad->Init("AI_ATACAR_TROPA Otro 3", " Otro 3");
    EXPECT_TRUE(propiedad->EsValida());
    EXPECT_STREQ(propiedad->DarNombre(), "Otro");
    propiedad->End();
    EXPECT_FALSE(propiedad->EsValida());
    EXPECT_EQ(propiedad->DarTexto(), nullptr);
    EXPECT_EQ(propiedad->DarNombre(), nullptr);
}

// A player whose locale writes decimals with a comma gets the same lines as everyone else.
class EscribirPropiedadIATest : public ::testing::Test {
protected:
    void SetUp() override {
        // With a null locale setlocale only asks. The string it returns may be overwritten by the
        // next call, so it is copied before the locale changes.
        anterior = std::setlocale(LC_ALL, nullptr);
        // setlocale returns null and changes nothing when a locale is not installed, so the German
        // one is tried only if the Spanish one is missing.
        conComa = std::setlocale(LC_ALL, "es_ES.UTF-8") != nullptr ||
                  std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    // The locale belongs to the whole process; left changed, it would reach the tests that run
    // afterwards.
    void TearDown() override { std::setlocale(LC_ALL, anterior.c_str()); }

    // Uses EXPECT and not ASSERT because gtest's ASSERT macros return without a value and so do
    // not compile in a function that returns a string.
    static std::string Escrita(const char* linea) {
        PropiedadPtr propiedad(CrearPropiedadIA(linea));
        EXPECT_NE(propiedad, nullptr) << linea;
        // Zeroed because Escribir appends after the text already there and needs a terminator to
        // find its end.
        char buffer[kTamLineaPropiedadIA] = {};
        // Escribir returns 0 when the whole line went in. A null property counts as 1, which fails
        // the check without being dereferenced.
        EXPECT_EQ(propiedad ? propiedad->Escribir(buffer, sizeof buffer) : 1, 0) << linea;
        return buffer;
    }

    std::string anterior;
    bool conComa = false;
};

TEST_F(EscribirPropiedadIATest, EachTypeWritesItsLineWithSixDecimals) {
    // In a locale with a decimal point the lines would come out right even if Escribir followed
    // the locale, so a pass would prove nothing.
    if (!conComa) {
        GTEST_SKIP() << "no locale writes decimals with a comma here";
    }
    struct TCaso {
        const char* linea;
        const char* escrita;
    };
    // Formatted by the active locale, 0.125 would read "0,125000"; the point in each expected line
    // shows that the locale is not used. The types without a value write no number, and PRIV_VIGIA
    // writes back the text that followed it.
    const TCaso casos[] = {
        {"AI_PROTEGER_TROPA Jefe 2.5", "PROTEGER_TROPA Jefe 2.500000\n"},
        {"AI_PROTEGER_GRUPO g -1", "PROTEGER_GRUPO g -1.000000\n"},
        {"GRUPO asalto", "GRUPO asalto\n"},
        {"AI_MAX_MOVIMIENTO 12", "MAX_MOVIENTO 12.000000\n"},
        {"AI_ATACAR_TROPA Jefe 0.125", "ATACAR_TROPA Jefe 0.125000\n"},
        {"AI_ATACAR_GRUPO g 1234.5", "ATACAR_GRUPO g 1234.500000\n"},
        {"AI_SHARE_VISION Aliados", "SHARE_VISION Aliados\n"},
        {"PRIV_VIGIA 3 4", "PRIV_VIGIA 3 4\n"},
    };
    for (const TCaso& caso : casos) {
        EXPECT_EQ(Escrita(caso.linea), caso.escrita);
    }
}

TEST_F(EscribirPropiedadIATest, LinesAppendAndAreCutToTheBuffer) {
    PropiedadPtr grupo(CrearPropiedadIA("GRUPO asalto"));
    PropiedadPtr movimiento(CrearPropiedadIA("AI_MAX_MOVIMIENTO 12"));
    ASSERT_NE(grupo, nullptr);
    ASSERT_NE(movimiento, nullptr);

    char lista[64] = "";
    EXPECT_EQ(grupo->Escribir(lista, sizeof lista), 0);
    EXPECT_EQ(movimiento->Escribir(lista, sizeof lista), 0);
    EXPECT_STREQ(lista, "GRUPO asalto\nMAX_MOVIENTO 12.000000\n");

    // Ten bytes less "ab" and the terminator leave room for seven characters, so "GRUPO asalto"
    // stops at "GRUPO a".
    char corto[10] = "ab";
    EXPECT_EQ(grupo->Escribir(corto, sizeof corto), 1) << "a cut line is told";
    EXPECT_STREQ(corto, "abGRUPO a");

    char lleno[4] = {'x', 'y', 'z', 'w'};
    EXPECT_EQ(grupo->Escribir(lleno, sizeof lleno), 1) << "no terminator: nothing is appended";
    // Built with an explicit length because the array has no terminator to stop at.
    EXPECT_EQ(std::string(lleno, sizeof lleno), "xyzw");
    EXPECT_EQ(grupo->Escribir(nullptr, 8), 1);

    // The keyword and its space add 11 characters to kTamLineaPropiedadIA, so the line is too long
    // for the formatting room whatever that constant is.
    const std::string largo = "PRIV_VIGIA " + std::string(kTamLineaPropiedadIA, 'v');
    PropiedadPtr vigia(CrearPropiedadIA(largo.c_str()));
    ASSERT_NE(vigia, nullptr);
    // Four times the formatting room, so the destination cannot be what cuts the line.
    std::vector<char> grande(4 * kTamLineaPropiedadIA, '\0');
    EXPECT_EQ(vigia->Escribir(grande.data(), grande.size()), 1)
        << "a line over the formatting room is cut and told";
    EXPECT_EQ(std::strlen(grande.data()), size_t(kTamLineaPropiedadIA - 1));
}

// Saved forms, through a file of the test's own.
class GuardarPropiedadIATest : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove(ruta); }

    // Serializar serves both directions; the flag given to Pasar opens the file for writing here
    // and for reading in Cargar.
    int Guardar(CPropiedadIA* propiedad) {
        return prueba::Pasar(ruta, true,
                             [&](CArchivo* a) { return propiedad->Serializar(a, &contexto); });
    }
    int Cargar(CPropiedadIA* propiedad) {
        return prueba::Pasar(ruta, false,
                             [&](CArchivo* a) { return propiedad->Serializar(a, &contexto); });
    }
    std::vector<uint8_t> Bytes() const {
        std::ifstream fichero(ruta, std::ios::binary);
        return {std::istreambuf_iterator<char>(fichero), std::istreambuf_iterator<char>()};
    }
    void PonerBytes(const std::vector<uint8_t>& bytes) const {
        std::ofstream fichero(ruta, std::ios::binary | std::ios::trunc);
        fichero.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // The saved form of a text: a byte 1, the length in four bytes with the lowest first, then the
    // characters without terminator. "Jefe" gives 1, 4, 0, 0, 0 and its four letters. Only the
    // lowest length byte is filled, so the text must be shorter than 256 characters.
    static std::vector<uint8_t> Texto(const char* texto) {
        std::vector<uint8_t> bytes = {1, uint8_t(std::strlen(texto)), 0, 0, 0};
        bytes.insert(bytes.end(), texto, texto + std::strlen(texto));
        return bytes;
    }

    CContextoSerializacion contexto;
    // The process number keeps test processes running at the same time from overwriting each
    // other's file.
    std::string ruta = (std::filesystem::temp_directory_path() /
                        ("varnholt_propiedad_" + std::to_string(::getpid()) + ".sav"))
                           .string();
};

TEST_F(GuardarPropiedadIATest, TheLineThenTheValueThenTheNameByteForByte) {
    PropiedadPtr proteger(CrearPropiedadIA("AI_PROTEGER_TROPA Jefe 2.5"));
    ASSERT_NE(proteger, nullptr);
    ASSERT_EQ(Guardar(proteger.get()), 0);
    std::vector<uint8_t> esperados = Texto("AI_PROTEGER_TROPA Jefe 2.5");
    // 2.5f is 0x40200000, stored lowest byte first.
    esperados.insert(esperados.end(), {0x00, 0x00, 0x20, 0x40});  // 2.5f
    const std::vector<uint8_t> nombre = Texto("Jefe");
    esperados.insert(esperados.end(), nombre.begin(), nombre.end());
    EXPECT_EQ(Bytes(), esperados);

    // The same bytes written by hand load into an empty property of the type.
    PonerBytes(esperados);
    PropiedadPtr cargada(CrearPropiedadIAPorTipo(PROPIEDAD_AI_PROTEGER_TROPA));
    ASSERT_EQ(Cargar(cargada.get()), 0);
    EXPECT_TRUE(cargada->EsValida());
    EXPECT_STREQ(cargada->DarTexto(), "AI_PROTEGER_TROPA Jefe 2.5");
    EXPECT_STREQ(cargada->DarNombre(), "Jefe");
    EXPECT_EQ(cargada->DarValor(), 2.5f);
}

TEST_F(GuardarPropiedadIATest, EveryTypeLoadsAsItWasSaved) {
    const char* lineas[] = {
        "AI_PROTEGER_TROPA Jefe 2.5", "AI_PROTEGER_GRUPO g 1", "GRUPO asalto",
        "AI_MAX_MOVIMIENTO 12",       "AI_ATACAR_TROPA t -3",  "AI_ATACAR_GRUPO g 0.5",
        "AI_SHARE_VISION Aliados",    "PRIV_VIGIA 3 4",
    };
    for (const char* linea : lineas) {
        PropiedadPtr propiedad(CrearPropiedadIA(linea));
        ASSERT_NE(propiedad, nullptr) << linea;
        ASSERT_EQ(Guardar(propiedad.get()), 0) << linea;
        // The saved bytes begin with the line and do not hold the type number, so whoever loads
        // must already know the type and make the empty property from it.
        PropiedadPtr cargada(CrearPropiedadIAPorTipo(propiedad->DarTipo()));
        ASSERT_EQ(Cargar(cargada.get()), 0) << linea;
        EXPECT_TRUE(cargada->EsValida()) << linea;
        EXPECT_STREQ(cargada->DarTexto(), linea);
        EXPECT_STREQ(cargada->DarNombre(), propiedad->DarNombre()) << linea;
        EXPECT_EQ(cargada->DarValor(), propiedad->DarValor()) << linea;
    }
}

TEST_F(GuardarPropiedadIATest, AMissingArchiveContextOrByteFailsTheLoad) {
    PropiedadPtr grupo(CrearPropiedadIA("GRUPO asalto"));
    ASSERT_NE(grupo, nullptr);
    CArchivoFichero archivo;
    EXPECT_EQ(grupo->Serializar(nullptr, &contexto), 1);
    EXPECT_EQ(grupo->Serializar(&archivo, nullptr), 1);

    ASSERT_EQ(Guardar(grupo.get()), 0);
    std::vector<uint8_t> bytes = Bytes();
    // The name comes last in the file, so this takes the final "o" of "asalto": the length still
    // says 6 and five characters remain.
    bytes.pop_back();
    PonerBytes(bytes);
    PropiedadPtr cargada(CrearPropiedadIAPorTipo(PROPIEDAD_GRUPO));
    EXPECT_NE(Cargar(cargada.get()), 0) << "a name cut short";

    // The length bytes read 0x7FFFFFFF, over two thousand million characters, with a single one
    // behind them. The load must fail on it and not trust the number.
    PonerBytes({1, 0xFF, 0xFF, 0xFF, 0x7F, 'x'});
    EXPECT_NE(Cargar(cargada.get()), 0) << "a length past the end of the file";
}

}  // namespace
