// The mission's script as the world drives it: loading from the data tree, starting, one pass per
// tick, ending, and its saved record, which compiles the file again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/Archivo.h"
#include "base/Fichero.h"
#include "base/SistemaFicheros.h"
#include "script/ErroresScript.h"
#include "script/ProgramaScript.h"
#include "script/ScriptMision.h"
#include "tests/script/EntornoScriptPrueba.h"
#include "world/ContextoSerializacion.h"

namespace {

using Lineas = std::vector<std::string>;

// Main makes the timer and prints, W waits for that timer, and End prints when the mission closes.
// W destroys itself after printing, so "timer" is expected once however many passes follow.
const char kMision[] =
    "#include \"Funciones.h\"\n"
    "Var { handle t; }\n"
    "Trigger \"Main\" [Activo] (TRUE) Do { t = CrearTimer(100); Print(\"main\"); }\n"
    "Trigger \"End\" [Activo] (TRUE) Do { Print(\"end\"); }\n"
    "Trigger \"W\" [Activo] (TRUE) Do { Wait(t); Print(\"timer\"); DestruirTrigger(\"W\"); }\n";

class ScriptMisionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The data root is shared by the whole process, so the old one is kept for TearDown. The
        // process id in the folder name keeps test runs in parallel out of each other's files.
        raizAnterior = DarRaizDatos();
        raiz = ::testing::TempDir() + "script_mision_" + std::to_string(getpid());
        std::filesystem::create_directories(raiz + "/Def");
        PonerRaizDatos(raiz.c_str());
        Escribir("Def/Funciones.h", prueba::kFunciones);
        Escribir("Mision.scr", kMision);
    }
    void TearDown() override {
        PonerRaizDatos(raizAnterior.c_str());
        std::filesystem::remove_all(raiz);
        // The error count outlives a script, so it is emptied here to keep one test's errors out
        // of the next.
        LimpiarErroresScript();
    }
    void Escribir(const std::string& nombre, const std::string& texto) {
        // The stream is a temporary: the file is written and closed by the end of the statement
        // and can be loaded at once.
        std::ofstream(raiz + "/" + nombre, std::ios::binary) << texto;
    }
    // Loads the file and binds a test environment, as the mission load does.
    void Cargar(CScriptMision* script) {
        ASSERT_EQ(script->Init(), 0);
        ASSERT_EQ(script->Cargar("Mision.scr"), 0);
        auto* entorno = new prueba::CEntornoScriptPrueba;
        entorno->Init();
        script->VincularEntorno(entorno);
    }
    // Saves or loads through one file, the environment's record first and the script's second;
    // both directions must keep that order. When writing, the environment comes from the script's
    // program. When reading, the script has no program yet, so the caller brings the environment.
    int Pasar(CScriptMision* script, bool escribir, CEntornoScript* entorno) {
        CArchivoFichero archivo;
        archivo.Abrir();
        archivo.PonerFichero(AbrirFichero((raiz + "/estado.sav").c_str(),
                                          escribir ? FICHERO_ESCRITURA_BINARIA
                                                   : FICHERO_LECTURA_BINARIA));
        archivo.PonerEscribiendo(escribir);
        CContextoSerializacion contexto;
        int resultado = 0;
        if (escribir) {
            resultado = script->DarPrograma()->DarEntorno()->Serializar(&archivo, &contexto);
        } else {
            resultado = entorno->Serializar(&archivo, &contexto);
        }
        // Skipped if the environment's record failed, but the file is closed in either case.
        if (resultado == 0) resultado = script->Serializar(&archivo, &contexto, entorno);
        archivo.Cerrar();
        return resultado;
    }

    prueba::CSalidaGrabada salida;
    std::string raiz;
    std::string raizAnterior;
};

TEST_F(ScriptMisionTest, AMissionScriptStartsRunsOnePassPerTickAndEnds) {
    CScriptMision script;
    Cargar(&script);
    EXPECT_EQ(script.DarNombreFichero(), "Mision.scr");
    EXPECT_EQ(script.Comenzar(), 0);
    // The passes come at 0, 66, 132, 198 and 264, which goes past the 100 the timer was made with.
    for (int tick = 0; tick < 5; tick++) {
        script.Actualizar(tick * 66);
    }
    // "end" must still be missing here: that trigger belongs to End, not to a pass.
    EXPECT_EQ(salida.lineas, (Lineas{"\"main\" ", "\"timer\" "}));
    script.End();
    EXPECT_EQ(script.DarPrograma(), nullptr);
    EXPECT_EQ(salida.lineas, (Lineas{"\"main\" ", "\"timer\" ", "\"end\" "}));
}

TEST_F(ScriptMisionTest, WithoutAProgramNothingRuns) {
    CScriptMision script;
    ASSERT_EQ(script.Init(), 0);
    EXPECT_EQ(script.Comenzar(), 0);
    script.Actualizar(0);
    script.VincularEntorno(nullptr);
    EXPECT_EQ(script.DarPrograma(), nullptr);

    Escribir("Malo.scr", "Trigger \"Main\" [Activo] (TRUE) Do { }\n");
    EXPECT_EQ(script.Cargar("Malo.scr"), 1);
    // A file that doesn't compile and one that doesn't exist both give 1, yet the count below
    // shows a single error for the two. Init then sets it back to zero.
    EXPECT_EQ(script.Cargar("Falta.scr"), 1);
    EXPECT_EQ(script.DarPrograma(), nullptr);
    EXPECT_EQ(DarNumErroresScript(), 1);
    script.Init();
    EXPECT_EQ(DarNumErroresScript(), 0);
    EXPECT_TRUE(salida.lineas.empty());
}

TEST_F(ScriptMisionTest, ALoadedScriptCompilesItsFileAgainAndGoesOn) {
    CScriptMision antes;
    Cargar(&antes);
    antes.Comenzar();
    // One pass at time 0 prints "main" and leaves the timer pending, which is the state saved.
    // Both scripts print into the same record, so a loaded script that ran Main again would show
    // "main" twice.
    antes.Actualizar(0);
    ASSERT_EQ(Pasar(&antes, true, nullptr), 0);

    CScriptMision despues;
    auto* entorno = new prueba::CEntornoScriptPrueba;
    ASSERT_EQ(Pasar(&despues, false, entorno), 0);
    EXPECT_EQ(despues.DarPrograma()->DarEntorno(), entorno);
    EXPECT_EQ(despues.DarNombreFichero(), "Mision.scr");
    for (int tick = 1; tick < 5; tick++) {
        despues.Actualizar(tick * 66);
    }
    despues.End();
    EXPECT_EQ(salida.lineas, (Lineas{"\"main\" ", "\"timer\" ", "\"end\" "}));
}

TEST_F(ScriptMisionTest, ASaveWhoseScriptNoLongerCompilesFailsAndLeavesTheEnvironmentToItsCaller) {
    CScriptMision antes;
    Cargar(&antes);
    antes.Comenzar();
    ASSERT_EQ(Pasar(&antes, true, nullptr), 0);
    // The file changes between saving and loading: the saved record is sound, but the script it
    // names no longer compiles.
    Escribir("Mision.scr", "Trigger \"Main\" [Activo] (TRUE) Do { }\n");
    CScriptMision despues;
    // A local this time: if the failed load had taken the environment over and deleted it, the
    // test would break.
    prueba::CEntornoScriptPrueba entorno;
    EXPECT_EQ(Pasar(&despues, false, &entorno), 1);
    EXPECT_EQ(despues.DarPrograma(), nullptr);
}

}  // namespace
