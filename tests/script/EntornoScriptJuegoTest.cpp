// The game's script environment: it binds the built-ins the sample data's declarations name, lets
// scripts read keys only in a single-player game that is no replay, and saves the base's record
// followed by its loaded-tactic count.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/tactics/Tactica.h"
#include "base/Archivo.h"
#include "base/SistemaFicheros.h"
#include "script/Compilador.h"
#include "script/EntornoScriptJuego.h"
#include "script/ErroresScript.h"
#include "script/Handle.h"
#include "script/PartidaScript.h"
#include "script/ProgramaScript.h"
#include "script/TablaFuncionesScript.h"
#include "tests/CarpetasPrueba.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/script/EntornoScriptPrueba.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

using Lineas = std::vector<std::string>;

// The built-ins the sample data declares for every mission script.
const char* const kFuncionesDeclaradas[] = {
    "Print", "ActivarTrigger", "DesactivarTrigger", "DestruirTrigger", "GetAsyncKeyState",
    "DisposeHandle", "Wait", "WaitBool", "HandleDisparado", "HandleInicializado", "CrearTimer",
    "CrearSemaforo", "CrearHandle",
    "AgregarObjetivoMision", "EliminarObjetivoMision", "IndicarObjetivoCumplido",
    "IndicarObjetivoFracasado", "IndicarObjetivoPendiente", "ObjetivosMisionCambiados",
    "HayObjetivosPendientes",
};

// Installs itself as the scripts' game on construction and takes itself out on destruction, so a
// test decides whether a game exists by how long it keeps one of these alive. Two alive at once
// would not nest: the first to go clears the registration for both.
class CPartidaPrueba : public CPartidaScript {
public:
    explicit CPartidaPrueba(bool valor) : unJugadorSinReproduccion(valor) {
        PonerPartidaScript(this);
    }
    ~CPartidaPrueba() override { PonerPartidaScript(nullptr); }
    bool EsUnJugadorSinReproduccion() const override { return unJugadorSinReproduccion; }

    bool unJugadorSinReproduccion = false;
};

// Scripts compiled against the sample data tree's declarations and run in a game environment
// without a world.
class EntornoScriptJuegoTest : public ::testing::Test {
protected:
    void SetUp() override {
        raizAnterior = DarRaizDatos();
        PonerRaizDatos(VARNHOLT_DATA);
    }
    // Runs before the fixture's members are destroyed, so the program still exists here. The data
    // root and the error list are global, so both are put back; otherwise one test's root and
    // errors would carry over into the next.
    void TearDown() override {
        PonerRaizDatos(raizAnterior.c_str());
        LimpiarErroresScript();
    }
    // Compiles the text after the data tree's declarations, binds a game environment and starts.
    void Empezar(const std::string& texto) {
        const std::string fuente = "#include \"Funciones.h\"\n" + texto;
        ASSERT_EQ(CompilarTextoScript("prueba.scr", fuente.c_str(), &programa), 0)
            << (DarNumErroresScript() ? FormatearErrorScript(DarErrorScript(0)) : "");
        // From VincularEntorno on, the program owns the environment and this member only borrows
        // it, so it must not be deleted here or used after the program is gone.
        entorno = new CEntornoScriptJuego;
        ASSERT_EQ(entorno->Init(nullptr), 0);
        programa->VincularEntorno(entorno);
        // Main runs inside Comenzar, before any trigger pass; the key test below depends on this,
        // since it reads Main's output without running a pass.
        ASSERT_EQ(programa->Comenzar(), 0);
    }
    void Pasadas(int cuenta) {
        for (int i = 0; i < cuenta; i++) {
            // The tick count carries over between calls: Pasadas(3) passes 0, 66 and 132, and a
            // following Pasadas(1) passes 198.
            programa->EjecutarTriggers(66 * ticks++);
        }
    }

    // Declared before the program, hence destroyed after it, so the sink is still installed while
    // the program is torn down.
    prueba::CSalidaGrabada salida;
    std::string raizAnterior;
    std::unique_ptr<CProgramaScript> programa;
    CEntornoScriptJuego* entorno = nullptr;  // the program's
    int32_t ticks = 0;
};

TEST_F(EntornoScriptJuegoTest, TheDataTreesDeclarationsCompileAndEveryOneIsBound) {
    Empezar(prueba::kMainYEnd);
    for (const char* nombre : kFuncionesDeclaradas) {
        const TSimboloScript* simbolo = programa->DarSimbolos()->BuscarSimbolo(nombre);
        ASSERT_NE(simbolo, nullptr) << nombre;
        EXPECT_NE(simbolo->nativa, nullptr) << nombre;
    }
    EXPECT_TRUE(salida.lineas.empty());
}

TEST_F(EntornoScriptJuegoTest, EveryTableNameTheDataTreeDeclaresTakesItsRowsHandler) {
    Empezar(prueba::kMainYEnd);
    const TFilaFuncionScript* filas = DarTablaFuncionesScript();
    int declaradas = 0;
    for (int i = 0; i < kNumFuncionesJuego; ++i) {
        const TSimboloScript* simbolo = programa->DarSimbolos()->BuscarSimbolo(filas[i].nombre);
        if (simbolo) {
            ++declaradas;
            EXPECT_TRUE(simbolo->nativa == filas[i].nativa) << filas[i].nombre;
        }
    }
    // Guards against a loop that matches nothing: with no declared rows the check above would be
    // skipped each time and the test would pass. At least 37 rows must have been compared.
    EXPECT_GE(declaradas, 8 + 22 + 7);
}

// The unbound call still compiles, gives FALSE and does not stop the statement, so the second
// argument is printed too. DarNumeroAleatorio(4, 4) has equal limits, which makes its random
// result predictable: 4.000000.
TEST_F(EntornoScriptJuegoTest, ANameOutsideTheTableGivesFalseAndDoesNothing) {
    Empezar(
        "Fun { bool NoEsNativa(...); }\n"
        "Trigger \"Main\" [Activo] (TRUE) Do { Print(NoEsNativa(1, \"x\"), DarNumeroAleatorio(4, 4)); }\n"
        "Trigger \"End\" [Activo] (TRUE) Do { }\n");
    EXPECT_EQ(programa->DarSimbolos()->BuscarSimbolo("NoEsNativa")->nativa, nullptr);
    Pasadas(1);
    EXPECT_EQ(salida.lineas, (Lineas{"FALSE 4.000000 "}));
}

// Follows one handle through its life: made in Main, waited on by W, then disposed through its
// address, after which t prints as NULL. W destroys itself at the end of its run, as its condition
// is always TRUE and it would otherwise start again in a later pass.
TEST_F(EntornoScriptJuegoTest, AScriptWaitsOnATimerAndPrintsThroughTheGameEnvironment) {
    Empezar(
        "Var { handle t; }\n"
        "Trigger \"Main\" [Activo] (TRUE) Do { t = CrearTimer(100); }\n"
        "Trigger \"End\" [Activo] (TRUE) Do { Print(\"fin\"); }\n"
        "Trigger \"W\" [Activo] (TRUE) Do {\n"
        "  Wait(t); Print(HandleDisparado(t), HandleInicializado(CrearSemaforo()));\n"
        "  DisposeHandle(&t); Print(t); DestruirTrigger(\"W\");\n"
        "}\n");
    // Passes 0 and 1 read clock 0 (the timer starts), 2 reads 66, 3 reads 132 > 100.
    Pasadas(3);
    EXPECT_TRUE(salida.lineas.empty());
    Pasadas(1);
    EXPECT_EQ(salida.lineas, (Lineas{"TRUE TRUE ", "NULL"}));
    programa->End();
    EXPECT_EQ(salida.lineas, (Lineas{"TRUE TRUE ", "NULL", "\"fin\" "}));
}

TEST_F(EntornoScriptJuegoTest, KeysAreReadOnlyInASinglePlayerGameThatIsNoReplay) {
    struct Caso {
        const char* nombre;
        bool hayPartida;
        bool unJugadorSinReproduccion;
        const char* esperado;
    };
    const Caso casos[] = {
        {"headless", false, false, "FALSE "},
        {"multiplayer or replay", true, false, "FALSE "},
        {"single player", true, true, "TRUE "},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        prueba::CTecladoPrueba teclado;
        // The fake keyboard reports A as pressed in all three cases, so a FALSE can only come from
        // the permission check.
        teclado.pulsada = 'A';
        // Left empty in the headless case, so no game is registered at all. Being local to the
        // loop, the game and the keyboard are unregistered before the next case.
        std::unique_ptr<CPartidaPrueba> partida;
        if (caso.hayPartida) {
            partida = std::make_unique<CPartidaPrueba>(caso.unJugadorSinReproduccion);
        }
        salida.lineas.clear();
        Empezar(
            "Trigger \"Main\" [Activo] (TRUE) Do { Print(GetAsyncKeyState(\"A\")); }\n"
            "Trigger \"End\" [Activo] (TRUE) Do { }\n");
        EXPECT_EQ(salida.lineas, (Lineas{caso.esperado}));
        EXPECT_EQ(entorno->PuedeLeerTeclado(), caso.hayPartida && caso.unJugadorSinReproduccion);
        // Ends the program while its keyboard and game are still installed.
        programa.reset();
    }
}

// The saved environment: the base's record, then the loaded-tactic count.
class GuardadoEntornoJuegoTest : public ::testing::Test {
protected:
    void TearDown() override { std::remove(ruta.c_str()); }

    // A timer registered in the environment, as CrearTimer leaves it.
    static void AnyadirTimer(CEntornoScript* entorno, int32_t duracion) {
        // The environment takes over the timer once it is registered; a test that takes one out
        // again has to delete it itself.
        auto* timer = new CHandleTrgTimer;
        ASSERT_EQ(timer->Init(duracion), 0);
        entorno->RegistrarHandle(timer);
    }
    prueba::TBytesArchivo Guardar(CEntornoScript* entorno) {
        CContextoSerializacion contexto;
        // EXPECT is used because gtest's ASSERT macros return without a value, which a function
        // with a result cannot do.
        EXPECT_EQ(prueba::Pasar(ruta, true,
                                [&](CArchivo* archivo) {
                                    return entorno->Serializar(archivo, &contexto);
                                }),
                  0);
        return prueba::Leer(ruta);
    }
    int Cargar(CEntornoScript* entorno, CContextoSerializacion* contexto) {
        // Serializar is the same call for both directions; the false here opens the file for
        // reading. The caller supplies the context because a load takes its world from it.
        return prueba::Pasar(ruta, false, [&](CArchivo* archivo) {
            return entorno->Serializar(archivo, contexto);
        });
    }

    std::string ruta = prueba::RutaTemporal("entorno_juego", "entorno.sav");
};

TEST_F(GuardadoEntornoJuegoTest, TheGameEnvironmentSavesTheBaseRecordAndATacticCountOfZero) {
    CEntornoScript base;
    base.Init();
    AnyadirTimer(&base, 250);
    // The base class's own output serves as the expected record, so the test follows a change to
    // the base format and pins down only what the derived class adds: one 32-bit zero.
    const prueba::TBytesArchivo esperado = Guardar(&base);

    CEntornoScriptJuego juego;
    ASSERT_EQ(juego.Init(nullptr), 0);
    AnyadirTimer(&juego, 250);
    prueba::TBytesArchivo bytes = Guardar(&juego);
    prueba::TBytesArchivo conCuenta = esperado;
    prueba::Anyadir32(&conCuenta, 0);
    EXPECT_EQ(bytes, conCuenta);
}

TEST_F(GuardadoEntornoJuegoTest, ALoadedEnvironmentIsBoundToTheContextsWorldWithItsHandles) {
    CEntornoScriptJuego antes;
    ASSERT_EQ(antes.Init(nullptr), 0);
    AnyadirTimer(&antes, 250);
    AnyadirTimer(&antes, 500);
    const prueba::TBytesArchivo guardado = Guardar(&antes);

    CMundo mundo;
    CContextoSerializacion contexto;
    contexto.PonerMundo(&mundo);
    // No Init here: the load alone must leave the environment bound and initialised.
    CEntornoScriptJuego despues;
    ASSERT_EQ(Cargar(&despues, &contexto), 0);
    EXPECT_TRUE(despues.EstaVinculado());
    EXPECT_TRUE(despues.EstaInicializado());
    EXPECT_EQ(despues.DarMundo(), &mundo);
    EXPECT_EQ(despues.DarNumTacticasCargadas(), 0);
    ASSERT_EQ(despues.DarHandles().DarNumElementos(), 2);
    // Handles are numbered from 0 in the order they were registered, so number 1 is the 500 ms
    // timer.
    const auto* segundo = static_cast<const CHandleTrgTimer*>(despues.BuscarHandle(1));
    ASSERT_NE(segundo, nullptr);
    EXPECT_EQ(segundo->DarDuracion(), 500);
    EXPECT_EQ(Guardar(&despues), guardado);
}

TEST_F(GuardadoEntornoJuegoTest, AHandleReferenceIsItsNumberFoundInTheContextsEnvironment) {
    CEntornoScriptJuego entorno;
    ASSERT_EQ(entorno.Init(nullptr), 0);
    AnyadirTimer(&entorno, 250);
    AnyadirTimer(&entorno, 500);
    CContextoSerializacion contexto;
    contexto.PonerEntornoScript(&entorno);
    auto pasar = [&](bool escribir, CHandle** handle) {
        return prueba::Pasar(ruta, escribir, [&](CArchivo* archivo) {
            int resultado = 0;
            SerializarRefHandle(archivo, &contexto, &resultado, handle);
            return resultado;
        });
    };
    CHandle* segundo = entorno.BuscarHandle(1);
    ASSERT_EQ(pasar(true, &segundo), 0);
    CHandle* leido = nullptr;
    ASSERT_EQ(pasar(false, &leido), 0);
    EXPECT_EQ(leido, segundo);

    CHandle* ninguno = nullptr;
    ASSERT_EQ(pasar(true, &ninguno), 0);
    // leido still points at the second timer from the load before, so a null afterwards shows that
    // the load overwrote it.
    ASSERT_EQ(pasar(false, &leido), 0);
    EXPECT_EQ(leido, nullptr) << "an absent reference loads as none";

    ASSERT_EQ(pasar(true, &segundo), 0);
    entorno.DesregistrarHandle(segundo);
    EXPECT_EQ(pasar(false, &leido), 1) << "a number the environment does not hold";
    EXPECT_EQ(leido, nullptr);
    delete segundo;
    contexto.PonerEntornoScript(nullptr);
    EXPECT_EQ(pasar(false, &leido), 1) << "no environment to look in";
}

TEST_F(GuardadoEntornoJuegoTest, WithoutArchiveOrContextNothingIsSaved) {
    CEntornoScriptJuego entorno;
    CContextoSerializacion contexto;
    EXPECT_EQ(entorno.Serializar(nullptr, &contexto), 1);
    EXPECT_EQ(prueba::Pasar(ruta, true, [&](CArchivo* archivo) {
                  return entorno.Serializar(archivo, nullptr);
              }),
              1);
}

TEST_F(GuardadoEntornoJuegoTest, ACutRecordFailsToLoad) {
    CEntornoScriptJuego antes;
    ASSERT_EQ(antes.Init(nullptr), 0);
    AnyadirTimer(&antes, 250);
    prueba::TBytesArchivo bytes = Guardar(&antes);
    // The record ends with the four-byte tactic count, so removing two bytes leaves the base's
    // part whole and breaks the load at the count.
    bytes.resize(bytes.size() - 2);
    prueba::Escribir(ruta, bytes);
    CContextoSerializacion contexto;
    CEntornoScriptJuego despues;
    EXPECT_NE(Cargar(&despues, &contexto), 0);
    EXPECT_FALSE(despues.EstaVinculado());
}

TEST_F(GuardadoEntornoJuegoTest, LoadedTacticsAreFoundByTagCountedAndSavedUntilTheNextInit) {
    CEntornoScriptJuego entorno;
    ASSERT_EQ(entorno.Init(nullptr), 0);
    // The environment keeps plain pointers and the test stays the owner; were the environment to
    // delete them as well, each tactic would be freed twice.
    std::unique_ptr<CTactica> primera(CrearTacticaPorTipo(TACTICA_RECLUTAR_TROPAS));
    std::unique_ptr<CTactica> segunda(CrearTacticaPorTipo(TACTICA_HUIR));
    ASSERT_TRUE(primera && segunda);
    EXPECT_EQ(entorno.BuscarTacticaCargada(primera->DarEtiqueta()), nullptr);

    entorno.AnyadirTacticaCargada(primera.get());
    entorno.AnyadirTacticaCargada(segunda.get());
    // Both carry the fresh tag: the first one added answers.
    EXPECT_EQ(entorno.BuscarTacticaCargada(primera->DarEtiqueta()), primera.get());
    EXPECT_EQ(entorno.BuscarTacticaCargada(primera->DarEtiqueta() + 7), nullptr);
    EXPECT_EQ(entorno.DarNumTacticasCargadas(), 2);
    const prueba::TBytesArchivo bytes = Guardar(&entorno);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), (std::vector<uint8_t>{2, 0, 0, 0}));

    // A second Init empties the list but leaves the tactics alive, as the next line still reads a
    // tag from the first.
    ASSERT_EQ(entorno.Init(nullptr), 0);
    EXPECT_EQ(entorno.BuscarTacticaCargada(primera->DarEtiqueta()), nullptr);
    EXPECT_EQ(entorno.DarNumTacticasCargadas(), 0);
}

}  // namespace
