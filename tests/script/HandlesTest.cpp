// Script values and handles: conversions, each kind's firing rule and text, creation by type code
// and by kind name, the handles of game objects against a recording world, and the built-ins for
// handles, waits and timers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "script/EntornoScript.h"
#include "script/ErroresScript.h"
#include "script/Handle.h"
#include "script/HandleMundo.h"
#include "script/ProgramaScript.h"
#include "script/ValorScript.h"
#include "tests/script/EntornoScriptPrueba.h"
#include "tests/script/MundoScriptPrueba.h"
#include "tests/script/ValoresScriptPrueba.h"

namespace {

using prueba::kMainYEnd;
using Lineas = std::vector<std::string>;

// The value and handle tests make their values on the spot.
class ValorScriptTest : public ::testing::Test, protected prueba::CValoresScript {};
// Inherits the makers of values, so handle tests can build arguments with Texto and Real under a
// suite name of their own.
class HandleTest : public ValorScriptTest {};

TEST_F(ValorScriptTest, ValuesConvertByTheirType) {
    CHandleSemaforo semaforo;
    int variable = 0;
    CValorScript puntero;
    puntero.PonerReferencia(SCRIPT_PUNTERO_FLOAT, &variable);
    // The falla fields are the expected return codes, 0 for a conversion that works and 1 for one
    // that is refused.
    struct Caso {
        CValorScript valor;
        int fallaFloat;
        float real;
        int fallaBool;
        bool logico;
        int fallaTexto;
        const char* texto;
    };
    // A number is true from a magnitude of 0.0001 up: 0.00005 is false, while 0.0001 and -0.0002
    // are true. A text is true when it is not empty, so "0" is true although it converts to 0.0.
    // Handles count as 1 or 0 by being null or not, but have no text. Pointers and empty values
    // convert to nothing.
    const Caso casos[] = {
        {Real(1.5f), 0, 1.5f, 0, true, 0, "1.500000"},
        {Real(0.00005f), 0, 0.00005f, 0, false, 0, "0.000050"},
        {Real(-0.0002f), 0, -0.0002f, 0, true, 0, "-0.000200"},
        {Real(0.0001f), 0, 0.0001f, 0, true, 0, "0.000100"},
        {Texto("0"), 0, 0.0f, 0, true, 0, "0"},
        {Texto(""), 0, 0.0f, 0, false, 0, ""},
        {Texto("  2.5abc"), 0, 2.5f, 0, true, 0, "  2.5abc"},
        {Texto("abc"), 0, 0.0f, 0, true, 0, "abc"},
        {Logico(true), 0, 1.0f, 0, true, 0, "TRUE"},
        {Logico(false), 0, 0.0f, 0, false, 0, "FALSE"},
        {Handle(&semaforo), 0, 1.0f, 0, true, 1, ""},
        {Handle(nullptr), 0, 0.0f, 0, false, 1, ""},
        {puntero, 1, 0.0f, 1, false, 1, ""},
        {CValorScript(), 1, 0.0f, 1, false, 1, ""},
    };
    for (const Caso& caso : casos) {
        // Each output starts with a value the case does not expect, so a conversion that works
        // must be seen to write it. A refused one must leave it alone: the float stays at -7 and
        // the bool at its negated start.
        float real = -7.0f;
        bool logico = !caso.logico;
        char texto[kTamCargaValor] = "";
        EXPECT_EQ(caso.valor.ConvertirAFloat(&real), caso.fallaFloat) << caso.texto;
        EXPECT_EQ(real, caso.fallaFloat ? -7.0f : caso.real) << caso.texto;
        EXPECT_EQ(caso.valor.ConvertirABool(&logico), caso.fallaBool) << caso.texto;
        EXPECT_EQ(logico, caso.fallaBool ? !caso.logico : caso.logico) << caso.texto;
        EXPECT_EQ(caso.valor.ConvertirATexto(texto, sizeof texto), caso.fallaTexto);
        EXPECT_STREQ(texto, caso.texto);
    }
    // NaN converts without failing and is false; starting from true shows that the value was
    // written.
    bool nan = true;
    EXPECT_EQ(Real(std::nanf("")).ConvertirABool(&nan), 0);
    EXPECT_FALSE(nan);
}

TEST_F(ValorScriptTest, TextsAreKeptUpToTheirRoom) {
    const std::string largo(3000, 'a');
    CValorScript valor = Texto(largo.c_str());
    EXPECT_EQ(std::string(valor.DarTexto()).size(), size_t(kLongitudMaximaTextoScript));
    // Appending cuts the added text to the room left after "ab", so the total stops at the same
    // limit as a single long text.
    valor.PonerTexto("ab");
    valor.AnyadirTexto(largo.c_str());
    EXPECT_EQ(std::string(valor.DarTexto()).size(), size_t(kLongitudMaximaTextoScript));
    const CValorScript copia = valor;
    EXPECT_STREQ(copia.DarTexto(), valor.DarTexto());
}

// Fractions are dropped towards zero, NaN gives 0 and values out of range stop at the nearest end.
// A plain cast of NaN or 1e20 to an integer would be undefined behaviour.
TEST_F(ValorScriptTest, FloatsTruncateIntoTheRangeOfInt32) {
    EXPECT_EQ(TruncarFloatScript(3.9f), 3);
    EXPECT_EQ(TruncarFloatScript(-3.9f), -3);
    EXPECT_EQ(TruncarFloatScript(std::nanf("")), 0);
    EXPECT_EQ(TruncarFloatScript(1e20f), INT32_MAX);
    EXPECT_EQ(TruncarFloatScript(-1e20f), INT32_MIN);
    EXPECT_EQ(TruncarFloatScript(std::numeric_limits<float>::infinity()), INT32_MAX);
}

TEST_F(HandleTest, EachKindFiresByItsOwnRule) {
    prueba::CMundoScriptPrueba mundo;
    CHandleSemaforo semaforo;
    // A semaphore fires while its count is zero: it starts fired, one Subir holds it back and the
    // matching Bajar frees it.
    semaforo.Init(0);
    EXPECT_TRUE(semaforo.EstaActivado(nullptr));
    semaforo.Subir();
    EXPECT_FALSE(semaforo.EstaActivado(nullptr));
    semaforo.Bajar();
    EXPECT_TRUE(semaforo.EstaActivado(nullptr));

    CHandleBool logico;
    logico.Init();
    EXPECT_FALSE(logico.EstaActivado(nullptr));
    logico.PonerValor(true);
    EXPECT_TRUE(logico.EstaActivado(nullptr));

    CHandleTrgCiv civ(&mundo);
    civ.Init(mundo.Civ(0));
    CHandleTrgZona zona(&mundo);
    zona.Init(mundo.Zona(0));
    CHandleTrgBuffer buffer;
    ASSERT_EQ(buffer.Init(8), 0);
    CHandleTrgObjetivo objetivo;
    objetivo.Init(mundo.Objetivo(3), &mundo);
    // These kinds have nothing to wait for and fire as soon as they are initialised.
    for (CHandle* handle : std::vector<CHandle*>{&civ, &zona, &buffer, &objetivo}) {
        EXPECT_TRUE(handle->EstaActivado(nullptr)) << handle->DarNombre();
    }
}

TEST_F(HandleTest, HandlesAreMadeByTypeCodeForLoading) {
    // The position in this list is the type code, 0 to 8. Saved records hold that code, so
    // renumbering the kinds would make older states load as other handles.
    const char* nombres[] = {"CHandleSemaforo",   "CHandleBool",    "CHandleTrgCiv",
                             "CHandleTrgTactica", "CHandleTrgEstrategia", "CHandleTrgTimer",
                             "CHandleTrgZona",    "CHandleTrgBuffer", "CHandleTrgObjetivo"};
    for (int32_t tipo = 0; tipo < 9; tipo++) {
        std::unique_ptr<CHandle> handle(CHandle::CrearPorTipo(tipo));
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(handle->DarTipo(), tipo);
        EXPECT_STREQ(handle->DarNombre(), nombres[tipo]);
        // Creation by code gives an empty handle; it counts as initialised only once Init or a
        // load has filled it.
        EXPECT_FALSE(handle->EstaInicializado());
    }
    EXPECT_EQ(CHandle::CrearPorTipo(9), nullptr);
    EXPECT_EQ(CHandle::CrearPorTipo(-1), nullptr);
}

TEST_F(HandleTest, HandlesAreMadeByKindNameWithTheirParameters) {
    prueba::CSalidaGrabada salida;
    struct Caso {
        std::vector<CValorScript> argumentos;
        int32_t tipo;
        int32_t tamano;
        const char* diagnostico;
    };
    // The kind's name is matched without regard to case. A buffer's size is truncated and then
    // held between 8 and 512: 3.9 becomes 3 and then 8, 100.9 becomes 100, and NaN becomes 0 and
    // then 8. The size is used only when it is a number and the sole parameter; a text "64" or a
    // third argument gives the default of 128. A type of -1 marks a case that must yield null and
    // a diagnostic.
    const Caso casos[] = {
        {{Texto("buffer"), Real(4.0f)}, HANDLE_BUFFER, 8, nullptr},
        {{Texto("Buffer"), Real(1000.0f)}, HANDLE_BUFFER, 512, nullptr},
        {{Texto("Buffer"), Real(600.0f)}, HANDLE_BUFFER, 512, nullptr},
        {{Texto("BUFFER"), Real(3.9f)}, HANDLE_BUFFER, 8, nullptr},
        {{Texto("Buffer"), Real(100.9f)}, HANDLE_BUFFER, 100, nullptr},
        {{Texto("Buffer"), Real(64.0f), Real(1.0f)}, HANDLE_BUFFER, 128, nullptr},
        {{Texto("Buffer"), Texto("64")}, HANDLE_BUFFER, 128, nullptr},
        {{Texto("Buffer"), Real(std::nanf(""))}, HANDLE_BUFFER, 8, nullptr},
        {{Texto("Buffer")}, HANDLE_BUFFER, 128, nullptr},
        {{Texto("BOOL")}, HANDLE_BOOL, 0, nullptr},
        {{Texto("Cosa")}, -1, 0, "Handle [Cosa] no reconocido!!!!"},
        {{Real(2.0f)}, -1, 0, "Handle [2.000000] no reconocido!!!!"},
        {{}, -1, 0, "CrearHandleScript necesita al menos el nombre del handle"},
    };
    for (const Caso& caso : casos) {
        salida.lineas.clear();
        std::unique_ptr<CHandle> handle(
            CrearHandleScript(caso.argumentos.data(), int(caso.argumentos.size())));
        const std::string nombre = caso.argumentos.empty() ? "" : caso.argumentos[0].DarTexto();
        if (caso.tipo < 0) {
            EXPECT_EQ(handle, nullptr) << nombre;
            EXPECT_EQ(salida.lineas, Lineas{caso.diagnostico}) << nombre;
            continue;
        }
        ASSERT_NE(handle, nullptr) << nombre;
        EXPECT_TRUE(salida.lineas.empty());
        EXPECT_EQ(handle->DarTipo(), caso.tipo) << nombre;
        // The number stays at -1 because no environment has registered the handle.
        EXPECT_EQ(handle->DarNumero(), -1);
        if (caso.tipo == HANDLE_BUFFER) {
            EXPECT_EQ(static_cast<CHandleTrgBuffer*>(handle.get())->DarTamano(), caso.tamano);
        } else {
            EXPECT_FALSE(handle->EstaActivado(nullptr));
        }
    }
}

TEST_F(HandleTest, AnOwnedTacticGoesBackToItsStrategyWhenItsHandleEnds) {
    prueba::CMundoScriptPrueba mundo;
    {
        // The inner scope makes the destructor run before the calls are checked; End is not called
        // by hand here.
        CHandleTrgTactica tactica(&mundo);
        tactica.Init(mundo.Tactica(4));
    }
    EXPECT_EQ(mundo.llamadas, (Lineas{"DevolverTropas 4 2", "DestruirTactica 4"}));
    mundo.llamadas.clear();
    // The 2 is the second number of the DevolverTropas call above. With that side dead there is
    // nobody to take the troops back, but the tactic is still destroyed.
    mundo.muerta = 2;
    {
        CHandleTrgTactica tactica(&mundo);
        tactica.Init(mundo.Tactica(5));
    }
    EXPECT_EQ(mundo.llamadas, Lineas{"DestruirTactica 5"});
}

TEST_F(HandleTest, AnOwnedStrategyLeavesItsLiveCivilizationWhenItsHandleEnds) {
    prueba::CMundoScriptPrueba mundo;
    {
        CHandleTrgEstrategia estrategia(&mundo);
        estrategia.Init(mundo.Estrategia(3));
        // End is called and then the destructor runs as well, yet each call is recorded once, so a
        // handle that has ended gives nothing up twice.
        estrategia.End();
    }
    EXPECT_EQ(mundo.llamadas, (Lineas{"PonerEstrategia 3 -1", "DestruirEstrategia 3"}));
    mundo.llamadas.clear();
    mundo.muerta = 3;
    CHandleTrgEstrategia estrategia(&mundo);
    estrategia.Init(mundo.Estrategia(3));
    estrategia.End();
    EXPECT_EQ(mundo.llamadas, Lineas{"DestruirEstrategia 3"});
}

TEST_F(HandleTest, AnObjectiveHandleFindsItsObjectiveThroughItsCivilizationsName) {
    prueba::CMundoScriptPrueba mundo;
    CHandleTrgObjetivo objetivo;
    objetivo.Init(mundo.Objetivo(5), &mundo);
    EXPECT_EQ(objetivo.DarNombreCivilizacion(), "Civ1");
    EXPECT_EQ(objetivo.DarEstrategia(), mundo.Estrategia(1));
    EXPECT_EQ(objetivo.DarObjetivo(), mundo.Objetivo(5));
    objetivo.PonerObjetivo(mundo.Objetivo(6));
    EXPECT_EQ(objetivo.DarObjetivo(), mundo.Objetivo(6));
    // The same handle found its strategy and objective a moment ago and now gives null for both,
    // so each request looks the civilization up anew. A caller must be ready for null at any time.
    // End then makes no call either.
    mundo.muerta = 1;
    EXPECT_EQ(objetivo.DarEstrategia(), nullptr);
    EXPECT_EQ(objetivo.DarObjetivo(), nullptr);
    objetivo.End();
    EXPECT_TRUE(mundo.llamadas.empty());

    // A handle that has ended can be initialised again. With the civilization alive, the first End
    // removes the objective and the second does nothing.
    objetivo.Init(mundo.Objetivo(2), &mundo);
    mundo.muerta = -1;
    objetivo.End();
    objetivo.End();
    EXPECT_EQ(mundo.llamadas, Lineas{"QuitarObjetivo 1 2"});
}

class FuncionesHandlesTest : public ::testing::Test {
protected:
    void TearDown() override { LimpiarErroresScript(); }

    Lineas Anotado(const std::string& texto, int pasadas) {
        if (!programa.Compilar(texto)) {
            ADD_FAILURE() << texto;
            return {};
        }
        programa.Comenzar();
        programa.Pasadas(pasadas);
        return programa.entorno->anotaciones;
    }

    // Declared before the program, so it is there before the program is built and outlives it.
    prueba::CSalidaGrabada salida;
    prueba::CProgramaPrueba programa;
};

TEST_F(FuncionesHandlesTest, NullIsFiredAndNotInitialised) {
    // T destroys itself in its first statement, yet the rest of its body still runs, so the notes
    // are made once however many passes follow. Waiting on NULL does not block, and WaitBool("x")
    // is true because the text is not empty.
    EXPECT_EQ(Anotado(std::string(kMainYEnd) +
                          "Trigger \"T\" [Activo] (TRUE) Do { DestruirTrigger(\"T\");"
                          " Anotar(Wait(NULL), HandleDisparado(NULL), HandleInicializado(NULL));"
                          " Anotar(WaitBool(TRUE), WaitBool(0), WaitBool(\"x\")); }\n",
                      1),
              (Lineas{"TRUE TRUE FALSE ", "TRUE FALSE TRUE "}));
}

TEST_F(FuncionesHandlesTest, SemaphoresAndBuffersNeverWaitButBoolsAndNewTimersDo) {
    struct Caso {
        const char* crear;
        const char* disparado;
    };
    // Even durations of 0 and -5 have not fired, because a timer that has not started cannot have
    // run out. HandleInicializado is still TRUE for them, so it says nothing about the timer's
    // start.
    const Caso casos[] = {
        {"CrearSemaforo()", "TRUE "},
        {"CrearHandle(\"Buffer\", 16)", "TRUE "},
        {"CrearHandle(\"Bool\")", "FALSE "},
        {"CrearTimer(0)", "FALSE "},
        {"CrearTimer(-5)", "FALSE "},
    };
    for (const Caso& caso : casos) {
        // A fresh program for each case, so that the notes of the one before are not counted
        // again.
        programa = prueba::CProgramaPrueba();
        EXPECT_EQ(Anotado(std::string("Var { handle h; }\n") + kMainYEnd +
                              "Trigger \"T\" [Activo] (TRUE) Do { DestruirTrigger(\"T\"); h = " +
                              caso.crear +
                              "; Anotar(HandleDisparado(h), HandleInicializado(h)); }\n",
                          1),
                  Lineas{std::string(caso.disparado) + "TRUE "})
            << caso.crear;
    }
}

TEST_F(FuncionesHandlesTest, HandlesAreNumberedInTheOrderTheyAreMade) {
    // Arguments are evaluated from left to right. The unknown kind gives NULL and uses up no
    // number, so the last semaphore is 3, after 0, 1 and the timer's 2.
    EXPECT_EQ(Anotado(std::string(kMainYEnd) +
                          "Trigger \"T\" [Activo] (TRUE) Do { DestruirTrigger(\"T\");"
                          " Anotar(CrearSemaforo(), CrearHandle(\"Buffer\"), CrearTimer(1),"
                          " CrearHandle(\"Nada\"), CrearSemaforo()); }\n",
                      1),
              Lineas{"0 1 MS:1, No inicializadoNULL3 "});
    EXPECT_EQ(salida.lineas, Lineas{"Handle [Nada] no reconocido!!!!"});
    // Four handles remain registered although no variable holds them.
    EXPECT_EQ(programa.entorno->DarHandles().DarNumElementos(), 4);
}

TEST_F(FuncionesHandlesTest, EveryCopyOfADisposedHandleReadsNull) {
    // Only a is passed to DisposeHandle, yet b reads NULL too. Disposing of a handle that is
    // already null is accepted and does nothing.
    EXPECT_EQ(Anotado("Var { handle a; handle b; handle vacio; }\n" + std::string(kMainYEnd) +
                          "Trigger \"T\" [Activo] (TRUE) Do { DestruirTrigger(\"T\");\n"
                          "  a = CrearSemaforo(); b = a; DisposeHandle(&a);\n"
                          "  Anotar(a, b, HandleInicializado(b));\n"
                          "  DisposeHandle(&vacio); Anotar(vacio); }\n",
                      1),
              (Lineas{"NULLNULLFALSE ", "NULL"}));
    EXPECT_EQ(programa.entorno->DarHandles().DarNumElementos(), 0);
}

// Values of a handle taken before it is disposed of stay valid until the statement ends.
TEST_F(FuncionesHandlesTest, ADisposedHandleIsFreedWhenItsStatementEnds) {
    // The first a is evaluated before the disposal, the last two after it. Anotar writes its texts
    // once all arguments are ready, so the first still needs the timer's duration at that point;
    // freeing it inside DisposeHandle would leave that value pointing at released memory. The next
    // statement sees only NULL.
    EXPECT_EQ(Anotado("Var { handle a; }\n" + std::string(kMainYEnd) +
                          "Trigger \"T\" [Activo] (TRUE) Do { DestruirTrigger(\"T\");\n"
                          "  a = CrearTimer(5); Anotar(a, DisposeHandle(&a), a, a);\n"
                          "  Anotar(a); }\n",
                      1),
              (Lineas{"MS:5, No inicializadoNULLNULL", "NULL"}));
}

TEST_F(FuncionesHandlesTest, TimersTakeTheirDurationTruncated) {
    // Durations follow TruncarFloatScript: 99.9 gives 99 and -1.5 gives -1. Dividing by zero does
    // not stop the script: 1 / 0 ends at the largest int32 and 0 / 0 at 0. The text "12" is
    // converted to a number first.
    EXPECT_EQ(Anotado(std::string(kMainYEnd) +
                          "Trigger \"T\" [Activo] (TRUE) Do { DestruirTrigger(\"T\");"
                          " Anotar(CrearTimer(99.9), CrearTimer(-1.5), CrearTimer(1 / 0),"
                          " CrearTimer(0 / 0), CrearTimer(\"12\")); }\n",
                      1),
              Lineas{"MS:99, No inicializadoMS:-1, No inicializadoMS:2147483647, No inicializado"
                     "MS:0, No inicializadoMS:12, No inicializado"});
}

}  // namespace
