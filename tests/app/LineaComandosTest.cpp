/*
 * Feeds command-line texts to CLineaComandos and checks how they split into items, which options
 * are found and what values they give as text, decimal or hexadecimal. Each test parses with
 * Iniciar first and then queries the same object. Two tests start from an argument array instead,
 * passing it through ComponerLineaComandos so that composing and parsing are checked as a round
 * trip.
 */
#include "app/LineaComandos.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct TCasoOpcion {
    // Also becomes the suffix of the generated test's name, so it must be unique in the table and
    // hold only characters GoogleTest accepts there.
    const char* nombre;
    const char* linea;
    int items;
    // Given without the leading minus; its case may differ from the one in the line.
    const char* opcion;
    bool presente;
    const char* valor;  // null: no value
    // Stays 0 when the option is absent, has no value or its value doesn't start with a number.
    int32_t entero;
};

// Test names and failure messages show the case's name, not the bytes of the record.
void PrintTo(const TCasoOpcion& caso, std::ostream* os) {
    *os << caso.nombre;
}

class LineaComandosTabla : public testing::TestWithParam<TCasoOpcion> {};

TEST_P(LineaComandosTabla, ItemsYValores) {
    const TCasoOpcion& caso = GetParam();
    CLineaComandos linea;
    ASSERT_EQ(linea.Iniciar(caso.linea), 0);
    EXPECT_EQ(linea.DarNumItems(), caso.items);
    EXPECT_EQ(linea.HayOpcion(caso.opcion) != nullptr, caso.presente);
    // Null means no colon followed the name, while "-freqsonido:" gives an empty string, so the
    // two are checked apart.
    const char* valor = linea.DarValorOpcion(caso.opcion);
    if (caso.valor == nullptr) {
        EXPECT_EQ(valor, nullptr);
    } else {
        ASSERT_NE(valor, nullptr);
        EXPECT_STREQ(valor, caso.valor);
    }
    // The number is read from the front of the value: "  -25fps" gives -25, and 99999999999 stops
    // at INT32_MAX instead of wrapping.
    EXPECT_EQ(linea.DarValorOpcionEntero(caso.opcion), caso.entero);
}

// Without its minus the item has 77 characters, 7 of "mision:" and 70 of value, enough to go over
// kLongMaxItem.
const std::string kLarga = "-mision:" + std::string(70, 'x');

INSTANTIATE_TEST_SUITE_P(
    Casos, LineaComandosTabla,
    testing::Values(
        TCasoOpcion{"ComillasGuardanElBlanco", "-juego -mision:\"Mi mision.MSS\"", 2, "mision",
                    true, "Mi mision.MSS", 0},
        TCasoOpcion{"SinDosPuntos", "-freqsonido -nosonido", 2, "freqsonido", true, nullptr, 0},
        TCasoOpcion{"Mayusculas", "-FREQSONIDO:44100", 1, "freqsonido", true, "44100", 44100},
        TCasoOpcion{"NombreMasLargoNoCasa", "-nosonidoX", 1, "nosonido", false, nullptr, 0},
        TCasoOpcion{"DosDosPuntos", "-recordGameplay:a:b", 1, "recordgameplay", true, "a:b", 0},
        TCasoOpcion{"SinMenos", "juego mision:x", 0, "juego", false, nullptr, 0},
        TCasoOpcion{"Vacia", "", 0, "juego", false, nullptr, 0},
        TCasoOpcion{"MenosSueltoNoEsItem", "- -juego -", 1, "juego", true, nullptr, 0},
        TCasoOpcion{"MenosDentroDelValor", "-mision:a-b.MSS", 1, "mision", true, "a-b.MSS", 0},
        TCasoOpcion{"ValorVacio", "-freqsonido:", 1, "freqsonido", true, "", 0},
        TCasoOpcion{"EnteroConSignoYBlancos", "-FPSrecordGameplay:\"  -25fps\"", 1,
                    "fpsrecordgameplay", true, "  -25fps", -25},
        TCasoOpcion{"EnteroDesbordado", "-freqsonido:99999999999", 1, "freqsonido", true,
                    "99999999999", INT32_MAX},
        TCasoOpcion{"PrimeroQueCasa", "-freqsonido:1 -freqsonido:2", 2, "freqsonido", true, "1",
                    1}),
    [](const testing::TestParamInfo<TCasoOpcion>& info) { return info.param.nombre; });

TEST(LineaComandos, ItemLargoSeCorta) {
    CLineaComandos linea;
    // The composed string dies at the end of this statement, so the checks below rely on the
    // parser keeping its own copy.
    linea.Iniciar((kLarga + " -juego").c_str());
    EXPECT_EQ(linea.DarNumItems(), 2);
    const char* valor = linea.DarValorOpcion("mision");
    ASSERT_NE(valor, nullptr);
    // The limit counts the name and colon but not the minus, so the value keeps kLongMaxItem less
    // 7 characters.
    EXPECT_EQ(std::string(valor),
              std::string(CLineaComandos::kLongMaxItem - std::string("mision:").size(), 'x'));
    // The rest of the cut item is dropped without swallowing the next one.
    EXPECT_NE(linea.HayOpcion("juego"), nullptr);
}

TEST(LineaComandos, VaciarOlvidaLosItems) {
    CLineaComandos linea;
    linea.Iniciar("-juego");
    linea.Vaciar();
    EXPECT_EQ(linea.DarNumItems(), 0);
    EXPECT_FALSE(linea.EstaIniciada());
    EXPECT_EQ(linea.HayOpcion("juego"), nullptr);
}

TEST(LineaComandos, ArgumentosCompuestosSeSeparanIgual) {
    const std::vector<const char*> argv = {"varnholt", "-juego", "-mision:Mi mision larga.MSS",
                                           "-freqsonido:44100"};
    const std::string texto = ComponerLineaComandos(int(argv.size()), argv.data());
    CLineaComandos linea;
    linea.Iniciar(texto.c_str());
    // Four arguments give three items: the program name in front isn't one, and the blanks inside
    // the mission's name don't split it.
    EXPECT_EQ(linea.DarNumItems(), 3);
    EXPECT_STREQ(linea.DarValorOpcion("mision"), "Mi mision larga.MSS");
    EXPECT_EQ(linea.DarValorOpcionEntero("freqsonido"), 44100);
}

// The debug bits are read as hexadecimal; anything else leaves the value untouched.
TEST(LineaComandos, ElValorHexadecimalSoloAceptaDeUnoAOchoDigitos) {
    const struct {
        const char* linea;
        bool valido;
        uint32_t valor;
    } casos[] = {
        {"-depuracion:10400008", true, 0x10400008u},
        {"-depuracion:0x8", true, 0x8u},
        {"-DEPURACION:ffffffff", true, 0xffffffffu},
        {"-depuracion:100000000", false, 0},
        {"-depuracion:8g", false, 0},
        {"-depuracion:-8", false, 0},
        {"-depuracion:0x", false, 0},
        {"-depuracion:", false, 0},
        {"-depuracion", false, 0},
        {"-juego", false, 0},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.linea);
        CLineaComandos linea;
        linea.Iniciar(caso.linea);
        // A marker no valid case expects, so a rejected value that still wrote to the output would
        // show.
        uint32_t valor = 0xDEADu;
        EXPECT_EQ(linea.DarValorOpcionHex("depuracion", &valor), caso.valido);
        EXPECT_EQ(valor, caso.valido ? caso.valor : 0xDEADu);
    }
}

// A double quote inside an argument only toggles the quoting of the text: whether paired or not,
// it never joins the arguments after it to its item.
TEST(LineaComandos, ComillaSueltaNoSeLlevaLosArgumentosSiguientes) {
    const std::vector<const char*> argv = {"varnholt", "-mision:a\"b", "-juego",
                                           "-recordGameplay:x \"y\" z", "-nonStop"};
    const std::string texto = ComponerLineaComandos(int(argv.size()), argv.data());
    CLineaComandos linea;
    linea.Iniciar(texto.c_str());
    EXPECT_EQ(linea.DarNumItems(), 4);
    // The lone quote is dropped from the value, and "-juego" still comes out as its own item.
    EXPECT_STREQ(linea.DarValorOpcion("mision"), "ab");
    EXPECT_NE(linea.HayOpcion("juego"), nullptr);
    EXPECT_STREQ(linea.DarValorOpcion("recordGameplay"), "x y z");
    EXPECT_NE(linea.HayOpcion("nonStop"), nullptr);
}

}  // namespace
