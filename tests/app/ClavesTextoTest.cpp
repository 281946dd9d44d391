// Every text key the program's code asks for has a text in the sample data: a key without one
// reaches the player as the raw key. The keys are read from the sources themselves, so a key added
// to the code without its text fails here.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "base/SistemaFicheros.h"
#include "base/TablaTextos.h"
#include "tests/CarpetasPrueba.h"

namespace {

namespace fs = std::filesystem;

// Folders of the checkout that hold no code the player's game runs.
const std::set<std::string> kCarpetasSinJuego = {"bench", "build", "data", "scripts", "tests",
                                                 "tools"};
// The folders of text tables under the data root, one per language.
constexpr const char* kCarpetasTextos[] = {"Textos\\"};

bool EsFuente(const fs::path& fichero) {
    return fichero.extension() == ".cpp" || fichero.extension() == ".h";
}

bool EsLetraDeClave(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The keys that a source names as string literals: "LTEXT_" and key characters up to the quote.
void AnyadirClaves(const std::string& texto, std::set<std::string>& claves) {
    constexpr std::string_view kInicio = "\"LTEXT_";
    for (size_t i = texto.find(kInicio); i != std::string::npos; i = texto.find(kInicio, i + 1)) {
        size_t fin = i + kInicio.size();
        while (fin < texto.size() && EsLetraDeClave(texto[fin])) ++fin;
        if (fin < texto.size() && texto[fin] == '"') claves.insert(texto.substr(i + 1, fin - i - 1));
    }
}

// The keys that the code names, from every source of the game's folders.
std::set<std::string> ClavesDelCodigo(const fs::path& raiz) {
    std::set<std::string> claves;
    for (const fs::directory_entry& carpeta : fs::directory_iterator(raiz)) {
        const std::string nombre = carpeta.path().filename().string();
        if (!carpeta.is_directory() || nombre.starts_with(".") || kCarpetasSinJuego.count(nombre))
            continue;
        for (const fs::directory_entry& fichero : fs::recursive_directory_iterator(carpeta)) {
            if (!fichero.is_regular_file() || !EsFuente(fichero.path())) continue;
            std::ifstream entrada(fichero.path(), std::ios::binary);
            AnyadirClaves(std::string((std::istreambuf_iterator<char>(entrada)),
                                      std::istreambuf_iterator<char>()),
                          claves);
        }
    }
    return claves;
}

class ClavesTextoTest : public testing::Test {
protected:
    void SetUp() override {
        raizAnterior_ = DarRaizDatos() != nullptr ? DarRaizDatos() : "";
        PonerRaizDatos(VARNHOLT_DATA);
    }
    void TearDown() override {
        DescargarTextos();
        PonerRaizDatos(raizAnterior_.c_str());
    }

    std::string raizAnterior_;
};

TEST_F(ClavesTextoTest, CadaClaveQueElCodigoPideTieneSuTextoEnCadaIdioma) {
    const std::set<std::string> claves = ClavesDelCodigo(fs::path(VARNHOLT_DATA).parent_path());
    // The code shows well over a hundred texts: fewer tells of a walk that missed the sources.
    ASSERT_GT(claves.size(), 100u);
    for (const char* carpeta : kCarpetasTextos) {
        SCOPED_TRACE(carpeta);
        ASSERT_EQ(CargarTextos(carpeta), 0);
        ASSERT_GT(DarTablaTextos().DarNumEntradas(), 0);
        std::string ausentes;
        for (const std::string& clave : claves) {
            if (BuscarIndiceTexto(clave.c_str()) < 0) ausentes += " " + clave;
        }
        EXPECT_EQ(ausentes, "") << "keys without a text";
    }
}

}  // namespace
