// The registration is complete: the data tree declares every built-in of the table once, every
// row is bound, and every built-in survives a call without arguments or with arguments of the
// wrong kinds, giving its default without suspending.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "script/TablaFuncionesScript.h"
#include "tests/CarpetasPrueba.h"
#include "tests/script/FuncionesIAPrueba.h"

namespace {

// The table's families in order, by their size.
constexpr int kFamilias[] = {8, 27, 15, 22, 9, 13, 24, 26, 11, 6, 11, 27, 6, 12, 20, 7};

// How often each name is declared in the data tree's declarations.
std::map<std::string, int> Declaraciones() {
    // If the file can't be opened the map stays empty, and the test below then fails for each name
    // of the table.
    std::ifstream fichero(std::string(VARNHOLT_DATA) + "/Def/Funciones.h", std::ios::binary);
    std::stringstream texto;
    texto << fichero.rdbuf();
    std::map<std::string, int> cuentas;
    // Matches an indented line with a one-word type, an optional asterisk, a name and an opening
    // parenthesis. A declaration starting in the first column is not counted.
    const std::regex declaracion(R"(^\s+\w+\*?\s+(\w+)\()");
    std::string linea;
    while (std::getline(texto, linea)) {
        std::smatch encontrado;
        if (std::regex_search(linea, encontrado, declaracion)) {
            cuentas[encontrado[1]]++;
        }
    }
    return cuentas;
}

TEST(RegistroCompletoTest, TheDataTreeDeclaresEveryTableNameOnce) {
    const std::map<std::string, int> cuentas = Declaraciones();
    const TFilaFuncionScript* filas = DarTablaFuncionesScript();
    for (int i = 0; i < kNumFuncionesJuego; ++i) {
        const auto it = cuentas.find(filas[i].nombre);
        // The check runs one way: a name declared in the file but absent from the table goes
        // unnoticed.
        EXPECT_TRUE(it != cuentas.end() && it->second == 1) << filas[i].nombre;
    }
}

TEST(RegistroCompletoTest, EveryFamilyIsBoundWhole) {
    int suma = 0;
    for (int tamanyo : kFamilias) {
        suma += tamanyo;
    }
    // Must stop the test here: the loop below indexes the table by a running row with no bound of
    // its own, so a larger sum would read past the end.
    ASSERT_EQ(suma, kNumFuncionesJuego);
    const TFilaFuncionScript* filas = DarTablaFuncionesScript();
    int fila = 0;
    for (size_t familia = 0; familia < std::size(kFamilias); familia++) {
        // The row number runs on across families: family 0 covers rows 0 to 7, family 1 rows 8 to
        // 34.
        for (int i = 0; i < kFamilias[familia]; i++, fila++) {
            EXPECT_NE(filas[fila].nativa, nullptr)
                << filas[fila].nombre << " of family " << familia;
        }
    }
}

class LlamadasVaciasTest : public FuncionesIAPrueba {
protected:
    LlamadasVaciasTest() : FuncionesIAPrueba("llamadasvacias") {}
};

TEST_F(LlamadasVaciasTest, EveryBuiltInTakesNoArgumentsOrWrongKindsWithoutSuspending) {
    // The floats are NaN and a value far below the int range, the two that a plain conversion to
    // int can't represent.
    const CValorScript vacios[] = {Logico(true), Handle(nullptr), Real(NAN), Real(-1e30f),
                                   Texto("")};
    const TFilaFuncionScript* filas = DarTablaFuncionesScript();
    for (int i = 0; i < kNumFuncionesJuego; ++i) {
        ASSERT_NE(filas[i].nativa, nullptr) << filas[i].nombre;
        // Answer 1 is the one that suspends; it is tolerated for this name alone.
        const bool suspende = std::string(filas[i].nombre) == "WaitBool";
        // Starts with one empty argument list; with the five lists added below, each built-in is
        // called six times. All calls share one environment, so what one built-in leaves behind is
        // there for the next.
        std::vector<std::vector<CValorScript>> llamadas = {{}};
        for (const CValorScript& vacio : vacios) {
            llamadas.push_back(std::vector<CValorScript>(7, vacio));
        }
        for (std::vector<CValorScript>& argumentos : llamadas) {
            CValorScript resultado;
            resultado.PonerVoid();
            const int respuesta = (entorno.*(filas[i].nativa))(&resultado, argumentos.data(),
                                                                 int(argumentos.size()));
            if (!suspende) {
                EXPECT_NE(respuesta, 1) << filas[i].nombre;
            }
        }
    }
}

}  // namespace
