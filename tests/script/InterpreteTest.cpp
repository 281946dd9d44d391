// How programs run: expression results, statements and blocks, trigger passes, the engine's
// built-ins and single statements typed at run time.
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "script/ErroresScript.h"
#include "script/Handle.h"
#include "script/ProgramaScript.h"
#include "script/TriggerScript.h"
#include "tests/script/EntornoScriptPrueba.h"

namespace {

using prueba::kMainYEnd;
using Lineas = std::vector<std::string>;

// Compiles small script texts, runs them and compares what they noted or printed with the expected
// lines. Starting a program runs its initialisers and the Main trigger, each pass visits the other
// triggers in table order, and ending it runs End. Tests that need just the notes go through
// Anotado, while those that inspect single passes, errors or printed output call Empezar and drive
// the program themselves. The error list is shared by the whole process, so it is cleared before
// each compilation and after each test.
class InterpreteTest : public ::testing::Test {
protected:
    void TearDown() override { LimpiarErroresScript(); }

    // Compiles and starts the text (with the declarations in front); false when it fails.
    bool Empezar(const std::string& texto) {
        LimpiarErroresScript();
        // A new program replaces the last one, so notes and variables start afresh when a test
        // calls this in a loop.
        programa = prueba::CProgramaPrueba();
        if (!programa.Compilar(texto)) {
            std::string errores;
            for (int i = 0; i < DarNumErroresScript(); i++) {
                errores += FormatearErrorScript(DarErrorScript(i)) + "\n";
            }
            // Records the failure without leaving the test, so the caller has to stop on the false
            // result, through ASSERT_TRUE or by returning early.
            ADD_FAILURE() << texto << errores;
            return false;
        }
        programa.Comenzar();
        return true;
    }
    // What the Anotar calls noted, after starting and the given passes.
    Lineas Anotado(const std::string& texto, int pasadas = 0) {
        // The empty list cannot hide a text that failed to compile, because Empezar has already
        // recorded the failure.
        if (!Empezar(texto)) return {};
        programa.Pasadas(pasadas);
        return programa.entorno->anotaciones;
    }
    TEstadoTrigger* Estado(const char* nombre) {
        CProgramaScript* p = programa.programa.get();
        return p->DarEstadoTrigger(p->BuscarIndiceTrigger(nombre));
    }

    // Declared before the program, so it is built first and destroyed last, and the capture is in
    // place for the program's whole life.
    prueba::CSalidaGrabada salida;
    prueba::CProgramaPrueba programa;
};

// Globals the expression cases read, so that nothing of them can be folded.
const char kGlobales[] =
    "Var { float cero = 0; float uno = 1; float dos = 2; float tres = 3; float diez = 10;"
    " string equis = \"x\"; string ene = \"n=\"; string cadena = \"2.5e1\";"
    " bool si = TRUE; bool no = FALSE; handle nada; }\n";

TEST_F(InterpreteTest, OperatorsGiveTheSameResultFoldedAndAtRunTime) {
    // The first form has only literals and can be folded while compiling; the second reads globals
    // and is worked out at run time. Both must produce the same text, so a change to one evaluator
    // has to be matched in the other.
    struct Caso {
        const char* constante;
        const char* variable;
        const char* texto;
    };
    // Several rows fix unusual rules. A number compared with a string is first turned into text,
    // so 1 equals "1.000000" but 0 does not equal "0". With 0 / 0 on the left, <, <= and == give
    // TRUE and the other three give FALSE, unlike C++ comparisons. Negation treats 0.00005 as zero
    // but not -0.0002, and any non-empty string, even "0", as true. Subtraction groups from the
    // left: 10 - 4 - 3 is 3, not 9.
    const Caso casos[] = {
        {"TRUE || FALSE && FALSE", "si || no && no", "FALSE "},
        {"-2 * 3", "-dos * tres", "-6.000000 "},
        {"10 - 4 - 3", "diez - 4 - tres", "3.000000 "},
        {"1 + 2 * 3", "uno + dos * tres", "7.000000 "},
        {"(1 + 2) * 3", "(uno + dos) * tres", "9.000000 "},
        {"1 / 0", "uno / cero", "inf "},
        {"\"x\" == 1.0", "equis == uno", "FALSE "},
        {"\"1.000000\" == 1", "\"1.000000\" == uno", "TRUE "},
        {"\"0\" == 0", "\"0\" == cero", "FALSE "},
        {"0 / 0 < 1", "cero / cero < uno", "TRUE "},
        {"0 / 0 <= 1", "cero / cero <= uno", "TRUE "},
        {"0 / 0 == 1", "cero / cero == uno", "TRUE "},
        {"0 / 0 > 1", "cero / cero > uno", "FALSE "},
        {"0 / 0 >= 1", "cero / cero >= uno", "FALSE "},
        {"0 / 0 != 1", "cero / cero != uno", "FALSE "},
        {"TRUE + 1.0", "si + uno", "2.000000 "},
        {"\"n=\" + 5.0", "ene + 5.0", "\"n=5.000000\" "},
        {"\"2.5e1\" * 2", "cadena * dos", "50.000000 "},
        {"!0.00005", "!(cero + 0.00005)", "TRUE "},
        {"!(0 - 0.0002)", "!(cero - 0.0002)", "FALSE "},
        {"!\"0\"", "!(equis + \"\")", "FALSE "},
        {"NULL == NULL", "nada == NULL", "TRUE "},
        {"NULL != NULL", "nada != NULL", "FALSE "},
        {"1 < 2 == TRUE", "uno < dos == si", "TRUE "},
        {"1 > 0 && 2 > 1", "uno > cero && dos > uno", "TRUE "},
    };
    for (const Caso& caso : casos) {
        // The notes are made in Main, which runs on starting, so no pass is needed.
        const std::string main = std::string("Trigger \"Main\" [Activo] (TRUE) Do { Anotar(") +
                                 caso.constante + "); Anotar(" + caso.variable + "); }\n";
        const std::string fin = "Trigger \"End\" [Activo] (TRUE) Do { }\n";
        EXPECT_EQ(Anotado(std::string(kGlobales) + main + fin),
                  (Lineas{caso.texto, caso.texto}))
            << caso.constante;
    }
}

TEST_F(InterpreteTest, NumbersBecomeTextInTheCLocaleWhateverTheUsersLocale) {
    // Copied into a string because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    const std::string anterior = std::setlocale(LC_ALL, nullptr);
    // The second locale is tried only if the first is not installed. A failed setlocale changes
    // nothing, so the skip has nothing to restore.
    if (!std::setlocale(LC_ALL, "es_ES.UTF-8") && !std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        GTEST_SKIP() << "no locale with a decimal comma";
    }
    // Covers both directions: numbers written as text, and text read as a number. With a decimal
    // comma in force, a locale-aware reader would stop at the point in "2.5" and give 2 * 2 = 4
    // instead of 5.
    const Lineas anotado = Anotado(std::string(kGlobales) +
                                   "Trigger \"Main\" [Activo] (TRUE) Do {"
                                   " Anotar(ene + 5.0, \"2.5\" * dos, 1.5); }\n"
                                   "Trigger \"End\" [Activo] (TRUE) Do { }\n");
    // The locale belongs to the whole process, so it is put back before the comparison and no
    // later test inherits it.
    std::setlocale(LC_ALL, anterior.c_str());
    EXPECT_EQ(anotado, Lineas{"\"n=5.000000\" 5.000000 1.500000 "});
}

TEST_F(InterpreteTest, PrintWritesTheTextFormOfItsArguments) {
    ASSERT_TRUE(Empezar(std::string("Var { handle t; bool b; }\n") + kMainYEnd +
            "Trigger \"Dormido\" [Inactivo] (TRUE) Do { }\n"
            "Trigger \"P\" [Activo] (TRUE) Do {\n"
            "  Print(NULL, 1.5, \"abc\", TRUE);\n"
            "  Print(\"Dormido\", \"P\", FALSE, \"P \");\n"
            "  t = CrearTimer(100); b = HandleDisparado(t);\n"
            "  Print(t, CrearHandle(\"Bool\"), CrearSemaforo());\n"
            "  Print();\n"
            "  DestruirTrigger(\"P\"); }\n"));
    // Drops whatever was printed while starting, so that only the output of P's pass is compared.
    salida.lineas.clear();
    programa.Pasada();
    // A string that names a trigger prints that trigger's state, while "P " with its space matches
    // none and prints in quotes. NULL and handle states add no space after them, but numbers,
    // strings and booleans do. The timer shows its remaining time because HandleDisparado was
    // called on it first, and the semaphore prints its handle number, 2, as the third handle
    // created.
    EXPECT_EQ(salida.lineas, (Lineas{"NULL1.500000 \"abc\" TRUE ",
                                     "Dormido: INACTIVOP: ACTIVOFALSE \"P \" ",
                                     "MS:100, Faltan: 100 msINACTIVO2 ", ""}));
    // The last Print had no arguments, so the line buffer must be empty rather than still hold the
    // text of the Print before it.
    EXPECT_STREQ(programa.entorno->DarLineaImpresa(), "");
}

TEST_F(InterpreteTest, JoinedStringsAndThePrintLineAreCutAtTheirRoom) {
    // Each assignment makes the string four times as long: 10, 40, 160, 640 and then 2560
    // characters if nothing were cut. That is enough to fill both the string and the print line.
    ASSERT_TRUE(Empezar(std::string("Var { string s = \"0123456789\"; }\n") + kMainYEnd +
            "Trigger \"P\" [Activo] (TRUE) Do {\n"
            "  s = s + s + s + s; s = s + s + s + s; s = s + s + s + s; s = s + s + s + s;\n"
            "  Print(s, s); Anotar(s == s + \"x\", s + \"\" == s); DestruirTrigger(\"P\"); }\n"));
    programa.Pasada();
    ASSERT_EQ(salida.lineas.size(), 1u);
    // One less than the constant, as a zero-terminated line in a buffer of that size would be.
    EXPECT_EQ(salida.lineas[0].size(), size_t(kTamLineaImpresa - 1));
    EXPECT_EQ(salida.lineas[0].substr(0, 11), "\"0123456789");
    // The first TRUE is the proof of the cut: s is already full, so the added "x" is lost and the
    // joined string still equals s.
    EXPECT_EQ(programa.entorno->anotaciones, Lineas{"TRUE TRUE "});
}

TEST_F(InterpreteTest, AssignmentsConvertBetweenFloatStringAndBool) {
    // Text given to a float is parsed, and TRUE becomes 1. A bool takes 0.00005 as FALSE, but "0"
    // as TRUE because the string is not empty. A handle that holds something becomes TRUE, which
    // then reads as 1.000000 or "TRUE". The pointer to a handle has no text form, so its Anotar
    // leaves an empty note.
    const Lineas anotado = Anotado(
        "Var { float x; string s; bool b; handle h; handle* p; }\n"
        "Trigger \"Main\" [Activo] (TRUE) Do {\n"
        "  s = 1.5; x = \"2.5\"; b = 0.00005; Anotar(s, x, b);\n"
        "  s = TRUE; x = TRUE; b = \"0\"; Anotar(s, x, b);\n"
        "  h = CrearSemaforo(); b = h; x = b; s = b; Anotar(x, s);\n"
        "  p = &h; Anotar(p); }\n"
        "Trigger \"End\" [Activo] (TRUE) Do { }\n");
    EXPECT_EQ(anotado, (Lineas{"\"1.500000\" 2.500000 FALSE ", "\"TRUE\" 1.000000 TRUE ",
                               "1.000000 \"TRUE\" ", ""}));
}

TEST_F(InterpreteTest, InitialisersRunInDeclarationOrder) {
    // Each initialiser uses the one before it: x is 1, y becomes 2 and s becomes "v2.000000". Any
    // other order would read a variable that is not set yet.
    EXPECT_EQ(Anotado("Var { float x = 1, y = x + 1; string s = \"v\" + y; }\n"
                      "Trigger \"Main\" [Activo] (TRUE) Do { Anotar(x, y, s); }\n"
                      "Trigger \"End\" [Activo] (TRUE) Do { }\n"),
              Lineas{"1.000000 2.000000 \"v2.000000\" "});
}

// if (p) { if (q) { X } else { Y } } else { Z }
TEST_F(InterpreteTest, AnElseBelongsToTheIfOfItsOwnLevel) {
    struct Caso {
        const char* p;
        const char* q;
        Lineas anotado;
    };
    // With p false the value of q plays no part, so three rows are enough. The last one would note
    // nothing if the outer else were tied to the inner if.
    const Caso casos[] = {
        {"TRUE", "TRUE", {"\"X\" "}},
        {"TRUE", "FALSE", {"\"Y\" "}},
        {"FALSE", "TRUE", {"\"Z\" "}},
    };
    // T destroys itself in its first statement yet still finishes its body, so the chain runs
    // exactly once.
    for (const Caso& caso : casos) {
        EXPECT_EQ(Anotado(std::string("Var { bool p = ") + caso.p + "; bool q = " + caso.q +
                              "; }\n" + kMainYEnd +
                              "Trigger \"T\" [Activo] (TRUE) Do { DestruirTrigger(\"T\");\n"
                              "  if (p) { if (q) { Anotar(\"X\"); } else { Anotar(\"Y\"); } }\n"
                              "  else { Anotar(\"Z\"); } }\n",
                          1),
                  caso.anotado)
            << caso.p << caso.q;
    }
}

// A block of statements for the random programs: notes, and if/else chains over the globals
// c0..c7, some blocks empty.
struct TBloquePrueba {
    struct TSentencia {
        int nota = -1;  // a note, or a chain when -1
        std::vector<int> condiciones;  // -1: a plain else
        // Runs parallel to condiciones: bloques[r] is the body guarded by condiciones[r]. The
        // vector may name the enclosing type before it is complete, which is what lets blocks
        // nest.
        std::vector<TBloquePrueba> bloques;
    };
    std::vector<TSentencia> sentencias;
};

// Builds a block recursively. At depth 0 only notes are made, which ends the recursion. The note
// counter is shared by all levels, so each number occurs once and tells which branch ran. The
// generator is passed by reference and every draw shifts the later ones, so adding or reordering
// draws changes all the programs that follow.
TBloquePrueba Generar(std::mt19937& azar, int profundidad, int* notas) {
    TBloquePrueba bloque;
    const int cuenta = int(azar() % 4);
    for (int i = 0; i < cuenta; i++) {
        TBloquePrueba::TSentencia sentencia;
        // At depth 0 the test stops before drawing; elsewhere one statement in three, on average,
        // is a note.
        if (profundidad == 0 || azar() % 3 == 0) {
            sentencia.nota = (*notas)++;
        } else {
            const int ramas = 1 + int(azar() % 3);
            for (int r = 0; r < ramas; r++) {
                // Only the last of several branches can be a plain else, and then half of the
                // time. A chain with a single branch keeps its condition, so no chain can open
                // with an else.
                const bool final = r > 0 && r == ramas - 1 && azar() % 2 == 0;
                sentencia.condiciones.push_back(final ? -1 : int(azar() % 8));
                sentencia.bloques.push_back(Generar(azar, profundidad - 1, notas));
            }
        }
        bloque.sentencias.push_back(std::move(sentencia));
    }
    return bloque;
}

std::string Escribir(const TBloquePrueba& bloque) {
    std::string texto;
    for (const auto& sentencia : bloque.sentencias) {
        if (sentencia.nota >= 0) {
            texto += "Anotar(" + std::to_string(sentencia.nota) + ");\n";
            continue;
        }
        // Conditions {3, 5, -1} are written as "if (c3) {...} else if (c5) {...} else {...}".
        // Bodies are always in braces, so the pairing never depends on how a dangling else is
        // read.
        for (size_t r = 0; r < sentencia.condiciones.size(); r++) {
            texto += r == 0 ? "if " : "else ";
            if (sentencia.condiciones[r] >= 0) {
                texto += std::string(r == 0 ? "" : "if ") + "(c" +
                         std::to_string(sentencia.condiciones[r]) + ") ";
            }
            texto += "{\n" + Escribir(sentencia.bloques[r]) + "}\n";
        }
    }
    return texto;
}

// What the block must note: the first branch of each chain whose condition holds.
void Esperado(const TBloquePrueba& bloque, const bool* valores, Lineas* notas) {
    for (const auto& sentencia : bloque.sentencias) {
        if (sentencia.nota >= 0) {
            // Matches the form Anotar gives a number, six decimals and a space: note 7 becomes
            // "7.000000 ".
            notas->push_back(std::to_string(sentencia.nota) + ".000000 ");
            continue;
        }
        for (size_t r = 0; r < sentencia.condiciones.size(); r++) {
            const int c = sentencia.condiciones[r];
            // The sign is tested first, since -1 marks a plain else and must not be used as an
            // index.
            if (c < 0 || valores[c]) {
                Esperado(sentencia.bloques[r], valores, notas);
                // Without the break, a later branch that also holds, or the closing else, would be
                // expected too.
                break;
            }
        }
    }
}

TEST_F(InterpreteTest, RandomNestedIfElseProgramsRunTheBranchesTheirSourceShows) {
    // The seed is fixed and the standard defines this generator's sequence, so a failing program
    // comes out the same on each run.
    std::mt19937 azar(20240611);
    for (int programaNumero = 0; programaNumero < 150; programaNumero++) {
        int notas = 0;
        const TBloquePrueba bloque = Generar(azar, 4, &notas);
        bool valores[8];
        std::string globales = "Var {";
        for (int c = 0; c < 8; c++) {
            // The values are drawn after the block, so each program is generated without regard to
            // which branches will run.
            valores[c] = azar() % 2 == 0;
            globales += std::string(" bool c") + std::to_string(c) + " = " +
                        (valores[c] ? "TRUE" : "FALSE") + ";";
        }
        globales += " }\n";
        const std::string fuente = globales + kMainYEnd +
                                   "Trigger \"T\" [Activo] (TRUE) Do { DestruirTrigger(\"T\");\n" +
                                   Escribir(bloque) + "}\n";
        Lineas esperado;
        // Can be worked out from the initial values alone, because the generated statements never
        // assign to c0..c7.
        Esperado(bloque, valores, &esperado);
        // Stops at the first mismatch and prints the whole source, which is needed to see which
        // branch went wrong.
        ASSERT_EQ(Anotado(fuente, 1), esperado) << fuente;
    }
}

TEST_F(InterpreteTest, ConditionsConvertTheirValueToBool) {
    struct Caso {
        const char* condicion;
        bool corre;
    };
    // A condition follows the same rules as assigning to a bool: a number very close to zero and a
    // null handle are false, and a non-empty string is true.
    const Caso casos[] = {
        {"uno", true},  {"cero", false}, {"0.00005", false}, {"equis", true},
        {"\"\"", false}, {"nada", false}, {"si", true},      {"FALSE", false},
    };
    for (const Caso& caso : casos) {
        const Lineas anotado =
            Anotado(std::string(kGlobales) + kMainYEnd + "Trigger \"C\" [Activo] (" +
                        caso.condicion + ") Do { Anotar(1); }\n",
                    1);
        // Only the number of notes counts: one pass gives one note if the condition held and none
        // otherwise.
        EXPECT_EQ(anotado.size(), caso.corre ? 1u : 0u) << caso.condicion;
    }
}

TEST_F(InterpreteTest, TriggersRunInTableOrderAndSeeActivationsMadeEarlierInThePass) {
    // Antes stands before A in the table and Despues after it, so the two activations made by A
    // take effect at different times.
    ASSERT_TRUE(Empezar(std::string(kMainYEnd) +
            "Trigger \"Antes\" [Inactivo] (TRUE) Do { Anotar(1); }\n"
            "Trigger \"A\" [Activo] (TRUE) Do { Anotar(2);"
            " ActivarTrigger(\"Antes\"); ActivarTrigger(\"Despues\"); DesactivarTrigger(\"A\"); }\n"
            "Trigger \"Despues\" [Inactivo] (TRUE) Do { Anotar(3); }\n"));
    // A notes 2, and Despues, still ahead in this pass, notes 3. The turn of Antes had already
    // gone by when it was activated.
    programa.Pasada();
    EXPECT_EQ(programa.entorno->anotaciones, (Lineas{"2.000000 ", "3.000000 "}));
    // Now Antes notes 1 and Despues notes 3 again, while A has switched itself off. The notes add
    // up across passes, so the expected list begins with those of the first.
    programa.Pasada();
    EXPECT_EQ(programa.entorno->anotaciones,
              (Lineas{"2.000000 ", "3.000000 ", "1.000000 ", "3.000000 "}));
}

TEST_F(InterpreteTest, TriggerBuiltInsAnswerWhetherTheNameWasFound) {
    const Lineas anotado = Anotado(
        std::string(kMainYEnd) +
            "Trigger \"T\" [Activo] (TRUE) Do {\n"
            "  Anotar(ActivarTrigger(\"T\"), ActivarTrigger(\"t\"), DesactivarTrigger(\"X\"),"
            " DestruirTrigger(\"\"), DestruirTrigger(\"T\"), DestruirTrigger(\"T\")); }\n",
        2);
    // Names are case-sensitive, so "t" is not found. The second DestruirTrigger still answers TRUE
    // because a destroyed trigger keeps its place in the table. Two passes leave a single note,
    // since T no longer runs in the second.
    EXPECT_EQ(anotado, Lineas{"TRUE FALSE FALSE FALSE TRUE TRUE "});
    EXPECT_EQ(Estado("T")->estado, TRIGGER_DESTRUIDO);
}

TEST_F(InterpreteTest, GlobalInitialisersAlreadyFindTriggersByName) {
    // T starts inactive, so its note appears only if the initialiser really activated it, and the
    // noted value shows that the call reported success.
    const Lineas anotado = Anotado(std::string("Var { bool antes = ActivarTrigger(\"T\"); }\n") +
                                   kMainYEnd +
                                   "Trigger \"T\" [Inactivo] (TRUE) Do {"
                                   " Anotar(antes); DestruirTrigger(\"T\"); }\n",
                                   2);
    EXPECT_EQ(anotado, Lineas{"TRUE "});
}

TEST_F(InterpreteTest, ADeclaredFunctionWithoutBuiltInAnswersFalse) {
    // The answer is FALSE although the function is declared as float, and calling it as a
    // statement does not stop the trigger: the next Anotar still notes 2.
    EXPECT_EQ(Anotado("Fun { float Desconocida(float a); }\n"
                      "Trigger \"Main\" [Activo] (TRUE) Do {"
                      " Anotar(Desconocida(Contar()), Contar()); Desconocida(1); Anotar(2); }\n"
                      "Trigger \"End\" [Activo] (TRUE) Do { }\n"),
              (Lineas{"FALSE 1.000000 ", "2.000000 "}));
}

TEST_F(InterpreteTest, GetAsyncKeyStateAsksTheKeyboardOnlyWhenTheGameAllowsIt) {
    prueba::CTecladoPrueba teclado;
    teclado.pulsada = 'A';
    const std::string texto = std::string(kMainYEnd) +
                              "Trigger \"K\" [Activo] (TRUE) Do { DestruirTrigger(\"K\");"
                              " Anotar(GetAsyncKeyState(\"A\"), GetAsyncKeyState(\"a\")); }\n";
    ASSERT_TRUE(Empezar(texto));
    programa.Pasada();
    EXPECT_EQ(programa.entorno->anotaciones, Lineas{"FALSE FALSE "});
    // Without permission the answer is FALSE before the keyboard is consulted at all, even though
    // the key is down.
    EXPECT_TRUE(teclado.preguntadas.empty());

    ASSERT_TRUE(Empezar(texto));
    // Must be set after Empezar, which builds a new environment, and before the pass that reads
    // it.
    programa.entorno->tecladoPermitido = true;
    programa.Pasada();
    EXPECT_EQ(programa.entorno->anotaciones, Lineas{"TRUE FALSE "});
    // The character codes go through unchanged, 65 for "A" and 97 for "a", which is why only the
    // first matches the pressed key.
    EXPECT_EQ(teclado.preguntadas, (std::vector<int32_t>{65, 97}));
}

TEST_F(InterpreteTest, EndRunsOnceAfterTheLastPassWithTheVariablesAsTheyAre) {
    ASSERT_TRUE(Empezar("Var { float n; }\n"
            "Trigger \"Main\" [Activo] (TRUE) Do { n = 10; }\n"
            "Trigger \"End\" [Activo] (TRUE) Var { float local = 5; } Do { Print(n, local); }\n"
            "Trigger \"T\" [Activo] (TRUE) Do { n = n + 1; }\n"));
    // Main sets n to 10 and each of the three passes adds 1, which gives the 13 that End prints.
    programa.Pasadas(3);
    // End is marked active but must stay out of the ordinary passes.
    EXPECT_TRUE(salida.lineas.empty());
    programa.Terminar();
    // The second call must print nothing, as the single expected line shows.
    programa.Terminar();
    EXPECT_EQ(salida.lineas, Lineas{"13.000000 5.000000 "});
}

TEST_F(InterpreteTest, AStatementTypedAtRunTimeRunsOverTheGlobals) {
    ASSERT_TRUE(Empezar(std::string("Var { float x = 2; handle h; }\n") + kMainYEnd));
    CProgramaScript* p = programa.programa.get();
    // The statement needs no closing semicolon, and its effect lasts: the next one notes 2 * 3 =
    // 6.
    EXPECT_EQ(p->EjecutarSentencia("x = x * 3"), 0);
    EXPECT_EQ(p->EjecutarSentencia("Anotar(x)"), 0);
    EXPECT_EQ(p->EjecutarSentencia("h = CrearSemaforo()"), 0);
    EXPECT_EQ(p->EjecutarSentencia(""), 0);
    // The unknown name y makes the whole statement fail before any of it runs, so no note is left
    // even though h is valid.
    EXPECT_EQ(p->EjecutarSentencia("Anotar(h, y)"), 1);
    EXPECT_EQ(p->EjecutarSentencia("Anotar(h)"), 0);
    EXPECT_EQ(programa.entorno->anotaciones, (Lineas{"6.000000 ", "0 "}));
    // The later successful statement does not clear the recorded error.
    ASSERT_EQ(DarNumErroresScript(), 1);
    EXPECT_EQ(DarErrorScript(0).codigo, ERR_SIMBOLO_NO_DEFINIDO);
}

TEST_F(InterpreteTest, ForgettingAHandleClearsTheFirstGlobalThatHoldsIt) {
    ASSERT_TRUE(Empezar("Var { handle a; handle b; handle c; }\n"
            "Trigger \"Main\" [Activo] (TRUE) Do {"
            " a = CrearSemaforo(); b = CrearTimer(5); c = b; }\n"
            "Trigger \"End\" [Activo] (TRUE) Do { }\n"));
    // Handles are numbered from 0 in order of creation, so 1 is the timer, held by both b and c.
    CHandle* timer = programa.entorno->BuscarHandle(1);
    ASSERT_NE(timer, nullptr);
    programa.programa->OlvidarHandle(timer);
    // Only b has become NULL. The copy in c still reaches the timer, which prints as not
    // initialised because nothing has asked whether it fired.
    EXPECT_EQ(programa.programa->EjecutarSentencia("Anotar(a, b, c)"), 0);
    EXPECT_EQ(programa.entorno->anotaciones, Lineas{"0 NULLMS:5, No inicializado"});
}

}  // namespace
