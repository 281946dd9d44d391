/*
 * Checks how formations are read, searched and evaluated, and which errors make a whole load fail.
 * CargarUna writes a file with one formation and returns the loader's code; the tests then find
 * the record by name or key and inspect it. Two tables drive parameterized tests, one for the
 * *FUNCION programs that turn a number of soldiers into soldiers per row, the other for malformed
 * records. Unknown names in some fields only warn, while unknown keywords and bad counts reject
 * the formation. Further tests cover weapon references, included files and the name tables.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

#include "AyudaDefiniciones.h"
#include "base/SistemaFicheros.h"
#include "defs/DefArma.h"
#include "defs/FicheroDefiniciones.h"

namespace {

// CargarUna adds no identifier, so the lines must bring their own *IDENTIFICADOR. It returns the
// load code instead of the record because many tests here expect the load to fail.
class FormacionesTest : public DefinicionesTest {
protected:
    // Loads a formations file holding one formation with the given lines.
    int CargarUna(const std::string& lineas) {
        return CargarFormaciones(
            Escribir("Formaciones.dat", "{\n*FORMACION\n{\n" + lineas + "\n}\n}\n").c_str());
    }
};

// One *FUNCION program with its input and expected result; the record is loaded from text, so
// parsing and evaluation are tested together.
struct CasoFuncion {
    // Becomes part of the test's name, so it must be unique in the table and contain only letters,
    // digits and underscores.
    const char* nombre;
    const char* funcion;  // the *FUNCION line, or empty for none
    int32_t soldados;
    int32_t porFila;
};

// A case prints as its name, so the test listing stays short.
void PrintTo(const CasoFuncion& caso, std::ostream* os) {
    *os << caso.nombre;
}

// The number after *FUNCION counts slots, operands included. The program runs left to right on a
// value that starts as the number of soldiers: for 16, the square root gives 4 and OPERACION_MUL 2
// gives 8. Rounding belongs to each operation: 30 / 4 = 7.5 becomes 8 with DIV_UP and 7 with
// DIV_DOWN. OPERACION_CONST discards the running value. Without a program all soldiers stand in
// one row, and a division by zero yields INT32_MAX.
const CasoFuncion kCasosFuncion[] = {
    {"RaizArriba", "*FUNCION 1 OPERACION_SQRT_UP", 30, 6},
    {"RaizAbajo", "*FUNCION 1 OPERACION_SQRT_DOWN", 30, 5},
    {"RaizYMultiplica", "*FUNCION 3 OPERACION_SQRT_UP OPERACION_MUL 2", 16, 8},
    {"DivideArriba", "*FUNCION 2 OPERACION_DIV_UP 4", 30, 8},
    {"DivideAbajo", "*FUNCION 2 OPERACION_DIV_DOWN 4", 30, 7},
    {"Constante", "*FUNCION 2 OPERACION_CONST 4", 30, 4},
    {"Suma", "*FUNCION 2 OPERACION_PLUS 3", 10, 13},
    {"SinFuncionUnaFila", "", 12, 12},
    {"OperacionDesconocidaNoHaceNada", "*FUNCION 2 NO_EXISTE 3", 30, 30},
    {"DivisionPorCeroSatura", "*FUNCION 2 OPERACION_DIV_UP 0", 30, INT32_MAX},
    // The operand of an unknown operation is then taken as an operation, truncated toward zero:
    // 0.5 and -0.5 are both a rounding-up square root, which takes no operand of its own.
    {"OperandoFraccionarioComoOperacion", "*FUNCION 4 NO_EXISTE 0.5 OPERACION_MUL 2", 16, 8},
    {"OperandoNegativoComoOperacion", "*FUNCION 4 NO_EXISTE -0.5 OPERACION_MUL 3", 16, 12},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one the fixture already has.
class EvaluarFuncionTest : public FormacionesTest,
                           public ::testing::WithParamInterface<CasoFuncion> {};

TEST_P(EvaluarFuncionTest, SoldadosPorFila) {
    const CasoFuncion& caso = GetParam();
    ASSERT_EQ(CargarUna(std::string("*IDENTIFICADOR F\n") + caso.funcion), 0);
    CDefFormacion* formacion = BuscarDefFormacion("f");
    ASSERT_NE(formacion, nullptr);
    EXPECT_EQ(formacion->EvaluarFuncion(caso.soldados), caso.porFila);
}

// The generator names each test after its case instead of its index, so a failure points straight
// to the table row.
INSTANTIATE_TEST_SUITE_P(Casos, EvaluarFuncionTest, ::testing::ValuesIn(kCasosFuncion),
                         [](const auto& info) { return std::string(info.param.nombre); });

// Operations and operands share one float array: 0 is OPERACION_SQRT_UP, 6 is OPERACION_MUL, and
// the last slot is the operand 2. The length is therefore 3 although there are two operations.
TEST_F(FormacionesTest, FuncionGuardaOperacionesYOperandos) {
    ASSERT_EQ(CargarUna("*IDENTIFICADOR F\n*FUNCION 3 OPERACION_SQRT_UP OPERACION_MUL 2"), 0);
    const CDefFormacion* f = BuscarDefFormacion("F");
    ASSERT_EQ(f->longitudFuncion, 3);
    EXPECT_EQ(f->funcion[0], 0.0f);
    EXPECT_EQ(f->funcion[1], 6.0f);
    EXPECT_EQ(f->funcion[2], 2.0f);
}

// The known operations are numbered 0 to 6, so an unknown one is stored as a value above 6. The
// token after it is still read as a number, which keeps the remaining slots aligned.
TEST_F(FormacionesTest, OperacionDesconocidaAvisaYTomaOperando) {
    ASSERT_EQ(CargarUna("*IDENTIFICADOR F\n*FUNCION 2 NO_EXISTE 3"), 0);
    const CDefFormacion* f = BuscarDefFormacion("F");
    EXPECT_GT(f->funcion[0], 6.0f);
    EXPECT_EQ(f->funcion[1], 3.0f);
    EXPECT_TRUE(HayMensaje("Operación NO_EXISTE no definida"));
}

// One malformed record body. The test puts a valid *IDENTIFICADOR before it, so the rejection can
// only come from these lines.
struct CasoRechazo {
    const char* nombre;
    const char* lineas;
    const char* mensaje;  // exact text, or null when any message will do
};

// A case prints as its name, so the test listing stays short.
void PrintTo(const CasoRechazo& caso, std::ostream* os) {
    *os << caso.nombre;
}

// Counts are checked before they are trusted. *FUNCION 2 with a square root and OPERACION_MUL
// fails because the operand would need a third slot. *FILAS 2 allows rows 0 and 1, so both 2 and
// -1 are refused; *FILAS must also come before any *POSICION and may not be repeated.
const CasoRechazo kCasosRechazo[] = {
    {"Plantada", "*PLANTADA", "Token *PLANTADA en formaciones no definido"},
    {"Proteger", "*PROTEGER 1", "Token *PROTEGER en formaciones no definido"},
    {"PalabraDesconocida", "*NO_EXISTE 3", "Token *NO_EXISTE en formaciones no definido"},
    {"OperandoFueraDeLaFuncion", "*FUNCION 2 OPERACION_SQRT_UP OPERACION_MUL", nullptr},
    {"LongitudNegativa", "*FUNCION -1", nullptr},
    {"LongitudEnorme", "*FUNCION 1000000000 OPERACION_SQRT_UP",
     "Longitud 1000000000 de *FUNCION no válida en formaciones"},
    // Room in the file for the slots, but the record holds fewer.
    {"FaltanEntradas", "*FUNCION 5 OPERACION_SQRT_UP",
     "*FUNCION de formaciones con menos entradas que su longitud 5"},
    {"PosicionAntesDeFilas",
     "*POSICIONES_MAQUINA { *POSICION 0 1.0 1.0 POSICION_EMPUJAR a *FILAS 1 }", nullptr},
    {"FilaFueraDeRango",
     "*POSICIONES_MAQUINA { *FILAS 2 *POSICION 2 1.0 1.0 POSICION_EMPUJAR a }", nullptr},
    {"FilaNegativa",
     "*POSICIONES_MAQUINA { *FILAS 2 *POSICION -1 1.0 1.0 POSICION_EMPUJAR a }", nullptr},
    {"FilasRepetidas",
     "*POSICIONES_MAQUINA { *FILAS 1 *POSICION 0 1.0 1.0 POSICION_EMPUJAR a *FILAS 3 }", nullptr},
    {"FilasEnormes", "*POSICIONES_MAQUINA { *FILAS 2000000000 }",
     "*FILAS 2000000000 no válido en formaciones"},
    // A small count, but more rows than the file has room for lines to fill them.
    {"MasFilasQueLineasCaben", "*POSICIONES_MAQUINA { *FILAS 20 }",
     "*FILAS 20 no válido en formaciones"},
};

class RechazoFormacionTest : public FormacionesTest,
                             public ::testing::WithParamInterface<CasoRechazo> {};

// One bad line loses the whole formation, including the identifier already read: the count stays
// at 0 and the lookup finds nothing. Exactly one message is expected, so a single error must not
// set off further ones.
TEST_P(RechazoFormacionTest, FallaLaFormacionConSuMensaje) {
    const CasoRechazo& caso = GetParam();
    EXPECT_EQ(CargarUna(std::string("*IDENTIFICADOR F\n") + caso.lineas), 1);
    EXPECT_EQ(DarNumeroFormaciones(), 0);
    EXPECT_EQ(BuscarDefFormacion("F"), nullptr);
    ASSERT_EQ(mensajes.size(), 1u);
    if (caso.mensaje) {
        EXPECT_EQ(mensajes[0], caso.mensaje);
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, RechazoFormacionTest, ::testing::ValuesIn(kCasosRechazo),
                         [](const auto& info) { return std::string(info.param.nombre); });

// Counts are held to what the file has room for, not to a fixed size.
TEST_F(FormacionesTest, FuncionLargaQueCabeEnElFicheroSeCarga) {
    // 100 additions of two slots each make 200. Starting from 0 soldiers the result is 100, which
    // shows that every operation was kept and run.
    std::string funcion = "*FUNCION 200";
    for (int i = 0; i < 100; i++) {
        funcion += " OPERACION_PLUS 1";
    }
    ASSERT_EQ(CargarUna("*IDENTIFICADOR F\n" + funcion), 0);
    const CDefFormacion* f = BuscarDefFormacion("F");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->longitudFuncion, 200);
    EXPECT_EQ(f->EvaluarFuncion(0), 100);
    EXPECT_TRUE(mensajes.empty());
}

TEST_F(FormacionesTest, MuchasFilasDeMaquinaQueCabenEnElFicheroSeCargan) {
    // Rows are numbered from 0, so 100 rows end at index 99, the one checked below.
    std::string lineas = "*IDENTIFICADOR F\n*POSICIONES_MAQUINA\n{\n*FILAS 100\n";
    for (int fila = 0; fila < 100; fila++) {
        lineas += "*POSICION " + std::to_string(fila) + " 0.5 -0.5 POSICION_EMPUJAR p\n";
    }
    ASSERT_EQ(CargarUna(lineas + "}"), 0);
    const CDefFormacion* f = BuscarDefFormacion("F");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->numFilasMaquina, 100);
    ASSERT_EQ(f->filasMaquina[99].DarNumElementos(), 1);
    EXPECT_FLOAT_EQ(f->filasMaquina[99][0]->x, 0.5f);
    EXPECT_TRUE(mensajes.empty());
}

// Speeds are stored as four times the file's value: 1.5 becomes 6. Without *VELOCIDAD_CORRER the
// running speed equals the normal one, and without *GRUPO the group takes the identifier with its
// original case. The damage bonus exists even when not stated, with zero values.
TEST_F(FormacionesTest, ValoresPorDefectoYDespuesDeLeer) {
    ASSERT_EQ(CargarUna("*IDENTIFICADOR Cuadro\n*VELOCIDAD 1.5"), 0);
    const CDefFormacion* f = BuscarDefFormacion("CUADRO");
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->grupo, "Cuadro");
    EXPECT_FLOAT_EQ(f->velocidad, 6.0f);
    EXPECT_FLOAT_EQ(f->velocidadCorrer, 6.0f);
    EXPECT_FLOAT_EQ(f->noiseX, 0.03f);
    EXPECT_FLOAT_EQ(f->noiseY, 0.03f);
    EXPECT_EQ(f->claveDefecto, -1);
    ASSERT_NE(f->bonificacionDanyo, nullptr);
    EXPECT_EQ(f->bonificacionDanyo->melee, 0);
    EXPECT_TRUE(mensajes.empty());
}

TEST_F(FormacionesTest, CamposLeidos) {
    ASSERT_EQ(CargarUna("*IDENTIFICADOR default\n*GRUPO Basica\n*VELOCIDAD_CORRER 2\n"
                        "*MOVILIDAD MOVILIDAD_SEMIESTATICA\n*INSERCION INSERCION_DERECHA\n"
                        "*TORTUGA\n*FLAG FLAG_TORTUGA\n*FLAG FLAG_MURALLA\n"
                        "*ESPECIAL_NECESARIO ESPECIAL_MAQUINA\n"
                        "*ESPECIAL_NECESARIO ESPECIAL_MEDICO\n"
                        "*BONIFICACION_DEFENSA { *PROYECTIL 80 }\n*ICONO 3 4\n"
                        "*TOOLTIP \"Dos palabras\""),
              0);
    // Looked up by key 0, which is also what EsFormacionDefault returns for this identifier.
    const CDefFormacion* f = BuscarDefFormacionPorClave(0);
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->identificador, "default");
    EXPECT_STREQ(f->grupo, "Basica");
    EXPECT_FLOAT_EQ(f->velocidadCorrer, 8.0f);
    EXPECT_EQ(f->movilidad, MOVILIDAD_SEMIESTATICA);
    EXPECT_EQ(f->insercion, INSERCION_DERECHA);
    // *TORTUGA sets its own boolean, separate from the FLAG_TORTUGA bit checked next.
    EXPECT_TRUE(f->tortuga);
    EXPECT_EQ(f->flags, FLAG_TORTUGA | FLAG_MURALLA);
    // Each special is a bit position, not a mask, and repeated lines add their bits.
    EXPECT_EQ(f->especialesNecesarios, (1u << ESPECIAL_MAQUINA) | (1u << ESPECIAL_MEDICO));
    EXPECT_EQ(f->bonificacionDefensa->proyectil, 80);
    EXPECT_EQ(f->icono[0], 3);
    EXPECT_EQ(f->icono[1], 4);
    EXPECT_STREQ(f->tooltip, "Dos palabras");
}

// Fields with a single choice become -1 when the name is unknown; masks gain no bit. The load
// still succeeds, so code using movilidad or insercion can meet -1.
TEST_F(FormacionesTest, NombresDesconocidosAvisanYSiguen) {
    ASSERT_EQ(CargarUna("*IDENTIFICADOR F\n*MOVILIDAD VOLANDO\n*INSERCION ARRIBA\n"
                        "*FLAG FLAG_NADA\n*ESPECIAL_NECESARIO ESPECIAL_NADA"),
              0);
    const CDefFormacion* f = BuscarDefFormacion("F");
    EXPECT_EQ(f->movilidad, -1);
    EXPECT_EQ(f->insercion, -1);
    EXPECT_EQ(f->flags, 0u);
    EXPECT_EQ(f->especialesNecesarios, 0u);
    EXPECT_TRUE(HayMensaje("Movilidad VOLANDO no definida"));
    EXPECT_TRUE(HayMensaje("Inserción ARRIBA no definida"));
    EXPECT_TRUE(HayMensaje("Flag FLAG_NADA no válido"));
    EXPECT_TRUE(HayMensaje("Especial necesario ESPECIAL_NADA no válido"));
}

// Names in the data are Windows-1252 like the messages: the box shows both right.
TEST_F(FormacionesTest, AvisoConLetrasDelFichero) {
    // 0xC1 is Á in Windows-1252. The escape ends there because S is not a hexadecimal digit.
    ASSERT_EQ(CargarUna("*IDENTIFICADOR F\n*INSERCION M\xC1S"), 0);
    EXPECT_TRUE(HayMensaje("Inserción MÁS no definida"));
}

// Each *POSICION gives the row, x, y, the type and a text. Positions in the same row are kept in
// file order.
TEST_F(FormacionesTest, PosicionesDeMaquina) {
    ASSERT_EQ(CargarUna("*IDENTIFICADOR F\n*POSICIONES_MAQUINA\n{\n*FILAS 2\n"
                        "*POSICION 0 -0.5 1.0 POSICION_EMPUJAR empujar\n"
                        "*POSICION 1 0.5 -1.0 POSICION_RARA tirar\n"
                        "*POSICION 1 0.0 0.0 POSICION_CABALLO_2 caballo\n}"),
              0);
    const CDefFormacion* f = BuscarDefFormacion("F");
    ASSERT_EQ(f->numFilasMaquina, 2);
    ASSERT_EQ(f->filasMaquina[0].DarNumElementos(), 1);
    ASSERT_EQ(f->filasMaquina[1].DarNumElementos(), 2);
    const TPosicionMaquina* p = f->filasMaquina[0][0];
    EXPECT_FLOAT_EQ(p->x, -0.5f);
    EXPECT_FLOAT_EQ(p->y, 1.0f);
    EXPECT_EQ(p->tipo, POSICION_EMPUJAR);
    EXPECT_STREQ(p->texto, "empujar");
    // An unknown position type falls back to POSICION_ESTIRAR with a warning, unlike movilidad and
    // insercion, which become -1.
    EXPECT_EQ(f->filasMaquina[1][0]->tipo, POSICION_ESTIRAR);
    EXPECT_EQ(f->filasMaquina[1][1]->tipo, POSICION_CABALLO_2);
    EXPECT_TRUE(HayMensaje("Posicion de maquina POSICION_RARA no reconocida"));
}

// Weapon references are resolved while the formation is read, so the weapons file has to be loaded
// first. Unit and state match regardless of case. A state that does not exist leaves the pointer
// null without failing the load.
TEST_F(FormacionesTest, ArmasSeBuscanAlLeer) {
    ASSERT_EQ(CargarFicheroDefiniciones(
                  Escribir("Armas.dat", "{\n*ARMA\n{\n*UNIDAD ARQUERO\n*ESTADO DISPARO\n"
                                        "*RITMO 2\n}\n}\n")
                      .c_str()),
              0);
    ASSERT_EQ(CargarUna("*IDENTIFICADOR F\n*ARMA_DISTANCIA arquero disparo\n"
                        "*ARMA_FUEGO ARQUERO FUEGO"),
              0);
    const CDefFormacion* f = BuscarDefFormacion("F");
    ASSERT_NE(f->armaDistancia, nullptr);
    EXPECT_STREQ(f->armaDistancia->estado, "DISPARO");
    EXPECT_EQ(f->armaFuego, nullptr);
}

TEST_F(FormacionesTest, FicheroSeCortaEnElPrimerFallo) {
    const char* raiz = DarRaizDatos();
    // Copied into a string so that restoring the root does not depend on the returned pointer
    // after PonerRaizDatos is called.
    const std::string raizAnterior = raiz ? raiz : "";
    // The *INCLUDE name is relative, so the data root has to point at the folder where the test
    // writes its files.
    PonerRaizDatos(carpeta.c_str());
    Escribir("Incluidas.dat", "{\n*FORMACION\n{\n*IDENTIFICADOR B\n}\n}\n");
    const std::string fichero = Escribir(
        "Formaciones.dat", "{\n*FORMACION\n{\n*IDENTIFICADOR A\n}\n*INCLUDE \"Incluidas.dat\"\n"
                           "*OTRA_COSA\n*FORMACION\n{\n*IDENTIFICADOR C\n}\n}\n");
    ASSERT_EQ(CargarFormaciones(Escribir("Vacio.dat", "{\n}\n").c_str()), 0);
    // The reader is called directly so that what it stored before the failure can be seen. A comes
    // from the file itself and B from the include; *OTRA_COSA then stops the reading, so C is
    // never reached.
    EXPECT_EQ(LeerFicheroFormaciones(fichero.c_str()), 1);
    EXPECT_NE(BuscarDefFormacion("A"), nullptr);
    EXPECT_NE(BuscarDefFormacion("B"), nullptr);
    EXPECT_EQ(BuscarDefFormacion("C"), nullptr);
    // CargarFormaciones frees what it read when the file fails.
    EXPECT_EQ(CargarFormaciones(fichero.c_str()), 1);
    EXPECT_EQ(DarNumeroFormaciones(), 0);
    // The data root outlasts the test, so the earlier one is put back for those that run later.
    PonerRaizDatos(raizAnterior.c_str());
}

// The included file is well formed and does exist. B is missing only because its name is given as
// a full path.
TEST_F(FormacionesTest, IncludeDeRutaAbsolutaSeRechaza) {
    const std::string incluido =
        Escribir("Incluidas.dat", "{\n*FORMACION { *IDENTIFICADOR B }\n}\n");
    EXPECT_EQ(CargarFormaciones(
                  Escribir("Formaciones.dat", "{\n*INCLUDE \"" + incluido + "\"\n}\n").c_str()),
              1);
    EXPECT_EQ(BuscarDefFormacion("B"), nullptr);
    EXPECT_EQ(mensajes.size(), 1u);
}

TEST_F(FormacionesTest, IncludeSinNombreFalla) {
    // The closing brace follows *INCLUDE directly, so there is no file name to read and the load
    // fails.
    EXPECT_EQ(CargarFormaciones(Escribir("Formaciones.dat", "{\n*INCLUDE\n}\n").c_str()), 1);
}

// Valid indexes run from 0 to the count minus one; both ends outside that range give null. These
// indexes are also the stored values, as with OPERACION_MUL, which is 6 here and in a loaded
// *FUNCION.
TEST_F(FormacionesTest, NombresDeLasTablas) {
    EXPECT_EQ(DarNumeroPosicionesMaquina(), 18);
    EXPECT_STREQ(DarNombrePosicionMaquina(17), "POSICION_CABALLO_2");
    EXPECT_EQ(DarNombrePosicionMaquina(18), nullptr);
    EXPECT_EQ(DarNombrePosicionMaquina(-1), nullptr);
    EXPECT_EQ(DarNumeroOperacionesFormacion(), 7);
    EXPECT_STREQ(DarNombreOperacionFormacion(6), "OPERACION_MUL");
    EXPECT_EQ(DarNumeroMovilidades(), 3);
    EXPECT_STREQ(DarNombreMovilidad(0), "MOVILIDAD_RIGIDA");
    EXPECT_EQ(DarNumeroInserciones(), 3);
    EXPECT_STREQ(DarNombreInsercion(2), "INSERCION_DERECHA");
    // A match returns 0 and anything else -1, so the result must be compared with -1 and not used
    // as a truth value.
    EXPECT_EQ(EsFormacionDefault("Default"), 0);
    EXPECT_EQ(EsFormacionDefault("LINEA"), -1);
}

}  // namespace
