// What compiles and what does not, with the error each fault queues first; how errors render;
// compiling from the data tree.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/SistemaFicheros.h"
#include "script/Compilador.h"
#include "script/ErroresScript.h"
#include "script/ProgramaScript.h"
#include "tests/script/EntornoScriptPrueba.h"

namespace {

using prueba::kFunciones;
using prueba::kMainYEnd;

// Compiles small script texts and checks the first error each one queues, with kCompila standing
// for a text that compiles. Most tests are tables of cases run through PrimerError; statement
// cases are first wrapped by EnTrigger into a program that is otherwise complete, so the statement
// alone decides the result. The error queue is shared state outside the fixture, which is why it
// is cleared around each test and before each compilation. The second fixture points the data root
// at a temporary folder to compile real files and their includes.
constexpr int kCompila = -1;

// Globals the statement cases use.
const char kVariables[] = "Var { float x; float y; handle h; string s; bool b; handle* p; }\n";

class CompiladorTest : public ::testing::Test {
protected:
    // The queue outlives the fixture, so it is emptied on both sides of a test: errors neither
    // come in from an earlier one nor leak into the next.
    void SetUp() override { LimpiarErroresScript(); }
    void TearDown() override { LimpiarErroresScript(); }

    // The first error queued, or kCompila.
    static int PrimerError(const std::string& texto) {
        // Callers loop over many texts; without this, error 0 would still be the one from the
        // first text that failed.
        LimpiarErroresScript();
        std::unique_ptr<CProgramaScript> programa;
        // The name is not opened as a file here. It becomes the location shown when an error is
        // rendered.
        const int resultado = CompilarTextoScript("t.scr", texto.c_str(), &programa);
        if (resultado == 0) {
            // Success has to mean an empty queue as well as a zero result, so an error queued
            // along the way is not missed.
            EXPECT_EQ(DarNumErroresScript(), 0) << texto;
            return kCompila;
        }
        EXPECT_EQ(programa, nullptr);
        // A failure that queued nothing returns -2, which differs from kCompila and so cannot pass
        // for a text that compiled.
        return DarNumErroresScript() > 0 ? DarErrorScript(0).codigo : -2;
    }
    // The body in the Do block of a trigger, after the declarations and the globals.
    static std::string EnTrigger(const std::string& cuerpo) {
        // The body sits on lines of its own, which lets a test work out the line an error should
        // name by counting the newlines before it.
        return std::string(kFunciones) + kVariables + kMainYEnd +
               "Trigger \"T\" [Activo] (TRUE) Do {\n" + cuerpo + "\n}\n";
    }
    // The codes in the order they were queued, for tests that look past the first error.
    static std::vector<int32_t> Errores() {
        std::vector<int32_t> codigos;
        for (int i = 0; i < DarNumErroresScript(); i++) codigos.push_back(DarErrorScript(i).codigo);
        return codigos;
    }

    prueba::CSalidaGrabada salida;
};

// The text is either a whole program or a body for EnTrigger, depending on the test that runs the
// table.
struct Caso {
    std::string texto;
    int error;
};

TEST_F(CompiladorTest, ProgramsNeedOneActiveMainAndOneEndWithConstantTrueConditions) {
    // A valid End is appended to the Main cases so that Main alone decides their result.
    const std::string fin = "Trigger \"End\" [Activo] (TRUE) Do { }\n";
    // The condition must be a constant of boolean kind: 1 == 1 and !FALSE pass, while a plain 1 or
    // a comparison with a variable counts as having no Main. An inactive Main counts as missing
    // too. Repeated names clash even when one of the two triggers is inactive.
    const Caso casos[] = {
        {kMainYEnd, kCompila},
        {"Trigger \"Main\" [Activo] (1 == 1) Do { }\n" + fin, kCompila},
        {"Trigger \"Main\" [Activo] (!FALSE) Do { }\n" + fin, kCompila},
        {"Trigger \"Main\" [Inactivo] (TRUE) Do { }\n" + fin, ERR_FALTA_MAIN},
        {"Var { float x; }\nTrigger \"Main\" [Activo] (x > 0) Do { }\n" + fin, ERR_FALTA_MAIN},
        {"Trigger \"Main\" [Activo] (1) Do { }\n" + fin, ERR_FALTA_MAIN},
        {"Trigger \"Main\" [Activo] (TRUE) Do { }\n", ERR_FALTA_END},
        {std::string(kMainYEnd) + "Trigger \"Main\" [Activo] (TRUE) Do { }\n",
         ERR_TRIGGERS_REPETIDOS},
        {std::string(kMainYEnd) + "Trigger \"T\" [Activo] (TRUE) Do { }\n"
                                  "Trigger \"T\" [Inactivo] (FALSE) Do { }\n",
         ERR_TRIGGERS_REPETIDOS},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(PrimerError(caso.texto), caso.error) << caso.texto;
    }
}

TEST_F(CompiladorTest, AnEmptyFileLacksBothMainAndEnd) {
    EXPECT_EQ(PrimerError(""), ERR_FALTA_MAIN);
    // Both faults are queued, Main before End. A text that lacks the two triggers therefore
    // reports Main first unless something else fails earlier.
    EXPECT_EQ(Errores(), (std::vector<int32_t>{ERR_FALTA_MAIN, ERR_FALTA_END}));
}

TEST_F(CompiladorTest, SectionsAndTriggersFailAtTheFirstTokenOutOfPlace) {
    // None of the texts built here has a Main or an End, yet the syntax error comes first in the
    // queue, so the missing triggers do not hide it.
    const std::string t = "Trigger \"T\" ";
    // Some results are not obvious: a reserved word used as a variable name is a redefinition, a
    // pointer takes no initial value and so fails for want of a semicolon, and NULL == NULL is a
    // valid condition, which moves that case's error on to the missing Do.
    const Caso casos[] = {
        {t + "[Activ] (TRUE) Do { }", ERR_FALTA_ESTADO_TRIGGER},
        {t + "[Activo) (TRUE) Do { }", ERR_FALTA_CORCHETE_CERRADO},
        {t + "Activo] (TRUE) Do { }", ERR_FALTA_CORCHETE_ABIERTO},
        {"Trigger T [Activo] (TRUE) Do { }", ERR_FALTA_NOMBRE_TRIGGER},
        {t + "[Activo] TRUE) Do { }", ERR_FALTA_PARENTESIS_IZQUIERDO},
        {t + "[Activo] (TRUE; Do { }", ERR_FALTA_PARENTESIS_DERECHO},
        {t + "[Activo] () Do { }", ERR_CONDICION_NO_VALIDA},
        {t + "[Activo] (NULL == NULL) { }", ERR_FALTA_DO},
        {t + "[Activo] (TRUE) Do }", ERR_FALTA_LLAVE_ABIERTA},
        {t + "[Activo] (TRUE) Do { ", ERR_FALTA_LLAVE_CERRADA},
        {t + "[Activo] (TRUE) Var { float a; } Do { ) }", ERR_FALTA_LLAVE_CERRADA},
        {"Main { }", ERR_FALTA_TRIGGER},
        {"Var float x; }", ERR_FALTA_LLAVE_ABIERTA},
        {"Var { float x;", ERR_FALTA_LLAVE_CERRADA},
        {"Var { int x; }", ERR_TIPO_NO_VALIDO},
        {"Var { float 1; }", ERR_FALTA_NOMBRE_VARIABLE},
        {"Var { float x y; }", ERR_FALTA_OPERADOR},
        {"Var { float x ); }", ERR_FALTA_IGUAL},
        {"Var { float x = 1 }", ERR_FALTA_PUNTO_Y_COMA},
        {"Var { float x; bool x; }", ERR_SIMBOLO_REDEFINIDO},
        {"Var { float if; }", ERR_SIMBOLO_REDEFINIDO},
        {"Var { handle * p = q; }", ERR_FALTA_PUNTO_Y_COMA},
        {"Var { float x = \"a\" + NULL; }", ERR_TIPOS_INCOMPATIBLES},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(PrimerError(caso.texto), caso.error) << caso.texto;
    }
}

TEST_F(CompiladorTest, FunctionDeclarationsTakeVoidOrTypedNamedParametersOrAnEllipsis) {
    // An empty parameter list is an error; void has to be written, and nothing but the closing
    // parenthesis may follow it. The ellipsis must come last. Functions share their names with
    // variables and cannot be overloaded. The case that should compile is the one that needs Main
    // and End added.
    const Caso casos[] = {
        {"Fun { void f(); }", ERR_FALTA_PARENTESIS_DERECHO},
        {"Fun { void f(void) }", ERR_FALTA_PUNTO_Y_COMA},
        {"Fun { f(void); }", ERR_FALTA_TIPO_RETORNO},
        {"Fun { void* f(void); }", ERR_FALTA_TIPO_RETORNO},
        {"Fun { float 3(void); }", ERR_NOMBRE_FUNCION},
        {"Fun { float f void); }", ERR_FALTA_PARENTESIS_IZQUIERDO},
        {"Fun { float f(int a); }", ERR_FALTA_TIPO_PARAMETRO},
        {"Fun { float f(float a, void); }", ERR_VOID_PARAMETRO},
        {"Fun { float f(void, float a); }", ERR_FALTA_PARENTESIS_DERECHO},
        {"Fun { float f(float); }", ERR_FALTA_NOMBRE_PARAMETRO},
        {"Fun { float f(float a, ..., float b); }", ERR_FALTA_PARENTESIS_DERECHO},
        {"Fun { float f(float a float b); }", ERR_FALTA_PARENTESIS_DERECHO},
        {"Var { float f; } Fun { float f(void); }", ERR_SIMBOLO_REDEFINIDO},
        {"Fun { float f(void); bool f(...); }", ERR_SIMBOLO_REDEFINIDO},
        {"Fun { void f(void); float* g(float* a, handle* b); string h(float a, ...); }"
             + std::string(kMainYEnd),
         kCompila},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(PrimerError(caso.texto), caso.error) << caso.texto;
    }
}

TEST_F(CompiladorTest, StatementsAndExpressionsAreCheckedForFormAndType) {
    // The types come from kVariables: x and y are floats, h a handle, s a string, b a bool and p a
    // pointer to a handle. Text and numbers convert both ways, so x = s compiles, but a number
    // does not become a handle, nor a handle or NULL a number. A statement has to assign or call,
    // which is why x + 1; is refused, and the branches of an if need braces.
    const Caso casos[] = {
        {"x = 1; y = x * 2 + 3; s = \"a\" + x; b = h; b = x; s = b; x = s;", kCompila},
        {"if (x) { } else if (h) { y = 1; } else { }", kCompila},
        {"Print(); Print(x, s, h, b); DisposeHandle(&h); h = CrearHandle(\"Buffer\", 8);",
         kCompila},
        {"s = \"text\" + 1.5; x = 1.5 - \"text\"; b = \"x\" == NULL; p = &h;", kCompila},
        {";;; x = 1;;", kCompila},
        {"x = - - y;", ERR_FALTA_OPERANDO},
        {"x = y +;", ERR_FALTA_OPERANDO},
        {"x = y z;", ERR_FALTA_OPERADOR},
        {"x = y % 2;", ERR_SIMBOLO_NO_VALIDO},
        {"x = y[2];", ERR_SIMBOLO_NO_VALIDO},
        {"x = NULL;", ERR_TIPOS_INCOMPATIBLES},
        {"h = x;", ERR_TIPOS_INCOMPATIBLES},
        {"x = -h;", ERR_TIPOS_INCOMPATIBLES},
        {"x = h + 1;", ERR_TIPOS_INCOMPATIBLES},
        {"if (Print(1)) { }", ERR_TIPOS_INCOMPATIBLES},
        {"x = 1", ERR_FALTA_PUNTO_Y_COMA},
        {"x 1;", ERR_FALTA_OPERADOR},
        {"x);", ERR_FALTA_IGUAL},
        {") x = 1;", ERR_FALTA_LLAVE_CERRADA},
        {"if (x) y = 1;", ERR_FALTA_LLAVE_ABIERTA},
        {"if x) { }", ERR_FALTA_PARENTESIS_IZQUIERDO},
        {"x + 1;", ERR_SENTENCIA_NO_VALIDA},
        {"1;", ERR_SENTENCIA_NO_VALIDA},
        {"z = 1;", ERR_SIMBOLO_NO_DEFINIDO},
        {"z(1);", ERR_SIMBOLO_NO_DEFINIDO},
        {"x(1);", ERR_NO_ES_FUNCION},
        {"x = Contar + 1;", ERR_NO_ES_VARIABLE},
        {"Wait(1);", ERR_PARAMETROS_NO_VALIDOS},
        {"Wait();", ERR_NUMERO_PARAMETROS},
        {"DisposeHandle(h);", ERR_PARAMETROS_NO_VALIDOS},
        {"DisposeHandle(&1);", ERR_NO_ES_VARIABLE_PUNTERO},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(PrimerError(EnTrigger(caso.texto)), caso.error) << caso.texto;
    }
}

TEST_F(CompiladorTest, ArgumentsCoverTheDeclaredParametersAndAtMostTwenty) {
    const std::string f = "Fun { float f(float a); }\n";
    // Starts with one argument and the loop adds twenty more, giving 21, one above the limit. The
    // closing parenthesis is in the case that uses it.
    std::string veintiuno = "f(1";
    for (int i = 1; i < 21; i++) veintiuno += ", 1";
    // The function declares one float. Arguments beyond it are accepted whatever their type, as
    // "a" and NULL show, but leaving out the declared one is an error.
    const Caso casos[] = {
        {f + kMainYEnd + "Trigger \"T\" [Activo] (f(1, 2, 3) > 0) Do { }", kCompila},
        {f + kMainYEnd + "Trigger \"T\" [Activo] (f() > 0) Do { }", ERR_NUMERO_PARAMETROS},
        {f + kMainYEnd + "Trigger \"T\" [Activo] (" + veintiuno + ") > 0) Do { }",
         ERR_NUMERO_PARAMETROS},
        {f + kMainYEnd + "Trigger \"T\" [Activo] (f(1, \"a\", NULL) > 0) Do { }", kCompila},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(PrimerError(caso.texto), caso.error) << caso.texto;
    }
}

// Statements that would stand still for ever or swallow the rest of the file end in an error on
// their own line instead.
TEST_F(CompiladorTest, ALoneCommaOrEqualsOrAnOpenParenthesisFailsOnItsLine) {
    struct CasoLinea {
        const char* cuerpo;
        int error;
    };
    const CasoLinea casos[] = {
        {",", ERR_SENTENCIA_NO_VALIDA},
        {"=", ERR_SENTENCIA_NO_VALIDA},
        {"x = (1 + 2;", ERR_FALTA_PARENTESIS_DERECHO},
        {"Print((1);", ERR_FALTA_PARENTESIS_DERECHO},
        {"if ((x) { }", ERR_SIMBOLO_NO_VALIDO},
    };
    for (const CasoLinea& caso : casos) {
        // Another trigger follows the faulty one, so an expression that ran on past its own line
        // would have more text to swallow and would report a later line.
        const std::string texto = EnTrigger(caso.cuerpo) + "Trigger \"U\" [Activo] (TRUE) Do { }\n";
        EXPECT_EQ(PrimerError(texto), caso.error) << caso.cuerpo;
        ASSERT_GT(DarNumErroresScript(), 0);
        // Searches from the end because a body such as a lone comma or equals sign can also occur
        // in the declarations before it, while the trigger added after it contains neither.
        const std::string antes = texto.substr(0, texto.rfind(caso.cuerpo));
        const int linea = int(std::count(antes.begin(), antes.end(), '\n')) + 1;
        EXPECT_EQ(DarErrorScript(0).linea, linea) << caso.cuerpo;
    }
}

TEST_F(CompiladorTest, NestingBeyondTheLimitsIsAnInvalidStatement) {
    // The outer Contar plus one Anotar for each level of the limit leaves one call more open than
    // allowed. The closing parentheses are built alongside so that depth is the fault and not the
    // balance.
    std::string llamadas = "x = Contar(";
    std::string cierre = ")";
    for (int i = 0; i < kMaxLlamadasAnidadasScript; i++) {
        llamadas += "Anotar(";
        cierre += ")";
    }
    std::string largo = "x = 1";
    // Each round adds two tokens to the first 1. With an even limit of, say, 64, that is 32 rounds
    // and 65 tokens after the equals sign, one too many.
    for (int i = 0; i < kMaxTokensExpresionScript / 2; i++) largo += " + 1";
    std::string bloques;
    // The <= opens one block more than the limit. The blocks are never closed, but the error
    // expected is the one for depth, so it has to come before any missing brace.
    for (int i = 0; i <= kMaxBloquesAbiertosScript; i++) bloques += "if (b) { ";
    const Caso casos[] = {
        {llamadas + cierre + ";", ERR_SENTENCIA_NO_VALIDA},
        {largo + ";", ERR_SENTENCIA_NO_VALIDA},
        {bloques, ERR_SENTENCIA_NO_VALIDA},
    };
    for (const Caso& caso : casos) {
        // The texts are long by design; the first 40 characters are enough to tell the cases
        // apart.
        EXPECT_EQ(PrimerError(EnTrigger(caso.texto)), caso.error) << caso.texto.substr(0, 40);
    }
}

TEST_F(CompiladorTest, AnErrorRendersAsLocationLineCodeTextAndToken) {
    EXPECT_EQ(PrimerError("\nTrigger \"T\" [Activo) (TRUE) Do { }"), ERR_FALTA_CORCHETE_CERRADO);
    const std::string esperada =
        std::string(DarRaizDatos()) + "\\t.scr(2) : error 13: falta ] en )";
    EXPECT_EQ(FormatearErrorScript(DarErrorScript(0)), esperada);
    // Drops whatever was recorded before, so the comparison covers just what ImprimirErroresScript
    // prints.
    salida.lineas.clear();
    EXPECT_EQ(ImprimirErroresScript(), 1);
    EXPECT_EQ(salida.lineas, std::vector<std::string>{esperada});

    // Called for its effect on the queue: an empty text leaves the missing Main at 0 and the
    // missing End at 1. Such an error belongs to no particular line, so it renders without file,
    // line or token.
    PrimerError("");
    EXPECT_EQ(FormatearErrorScript(DarErrorScript(1)), "Error 40: no end trigger");
}

// Compiling from the data tree, over a throwaway data root.
class CompiladorFicheroTest : public CompiladorTest {
protected:
    void SetUp() override {
        CompiladorTest::SetUp();
        // Saved before the root is replaced, so that TearDown can put it back for the tests that
        // follow.
        raizAnterior = DarRaizDatos();
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        raiz = ::testing::TempDir() + "script_compilador_" + std::to_string(getpid());
        // Creates the root and its Def folder in one call; Def is where the included headers of
        // these tests are written.
        std::filesystem::create_directories(raiz + "/Def");
        PonerRaizDatos(raiz.c_str());
    }
    // Undoes SetUp in reverse: the old root is back before the folder is deleted, so the data root
    // does not name a folder that is gone.
    void TearDown() override {
        PonerRaizDatos(raizAnterior.c_str());
        std::filesystem::remove_all(raiz);
        CompiladorTest::TearDown();
    }
    // The stream is a temporary that closes at the end of the statement, so the whole text is on
    // disk before the compiler reads it. Binary mode keeps the newlines as written.
    void Escribir(const std::string& nombre, const std::string& texto) {
        std::ofstream(raiz + "/" + nombre, std::ios::binary) << texto;
    }

    std::string raiz;
    std::string raizAnterior;
};

TEST_F(CompiladorFicheroTest, AScriptFileCompilesWithTheDeclarationsItIncludes) {
    Escribir("Def/Funciones.h", kFunciones);
    // The include gives the bare name, although the header was written under Def.
    Escribir("Mision.scr", std::string("#include \"Funciones.h\"\n") + kMainYEnd +
                               "Trigger \"T\" [Activo] (TRUE) Do { Print(1); }\n");
    std::unique_ptr<CProgramaScript> programa;
    ASSERT_EQ(CompilarScript("Mision.scr", &programa), 0);
    EXPECT_EQ(programa->DarNombreFichero(), "Mision.scr");
    // Main and End from kMainYEnd, plus T.
    EXPECT_EQ(programa->DarNumTriggers(), 3);
}

TEST_F(CompiladorFicheroTest, AMissingOrOutsideFileFailsWithoutQueuedErrors) {
    std::unique_ptr<CProgramaScript> programa;
    // A file that does not exist, a path that climbs out of the root, an absolute path and an
    // empty name. They return the same 1 as a script with errors, so the empty queue is what tells
    // a file that could not be read from one that did not compile.
    for (const char* nombre : {"Falta.scr", "..\\Fuera.scr", "/etc/hostname", ""}) {
        LimpiarErroresScript();
        EXPECT_EQ(CompilarScript(nombre, &programa), 1) << nombre;
        EXPECT_EQ(programa, nullptr);
        EXPECT_EQ(DarNumErroresScript(), 0);
    }
}

TEST_F(CompiladorFicheroTest, ErrorsInAnIncludedFileNameThatFile) {
    Escribir("Def/Malo.h", "Fun {\n void f(); }");
    Escribir("Mision.scr", "#include \"Malo.h\"\n");
    std::unique_ptr<CProgramaScript> programa;
    EXPECT_EQ(CompilarScript("Mision.scr", &programa), 1);
    // One error and no more: the script also lacks Main and End, but those are not reported once
    // the header has failed.
    ASSERT_EQ(DarNumErroresScript(), 1);
    EXPECT_EQ(FormatearErrorScript(DarErrorScript(0)),
              std::string(DarRaizDatos()) +
                  "\\Def\\Malo.h(2) : error 1: falta parantesis derecho en )");
}

}  // namespace
