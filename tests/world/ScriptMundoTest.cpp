// The world runs its mission's script: it compiles the file into the script bound to a game
// environment over itself, starts it with play, runs a pass per step, runs its End trigger when it
// unloads, and carries it through saved games; the script's handles find the world's
// civilizations.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Archivo.h"
#include "base/SistemaFicheros.h"
#include "script/EntornoScriptJuego.h"
#include "script/ErroresScript.h"
#include "script/MundoScriptJuego.h"
#include "script/ProgramaScript.h"
#include "script/ScriptMision.h"
#include "tests/CarpetasPrueba.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/script/EntornoScriptPrueba.h"
#include "tests/world/MundoPrueba.h"
#include "world/ContextoSerializacion.h"

namespace {

using Lineas = std::vector<std::string>;

// A timer of one second from Main; its first test is in the pass of tick 0, so it fires in the
// first pass whose clock is past 1000 ms: tick 17, which reads the clock of tick 16 (1056 ms).
const char kMision[] =
    "#include \"Funciones.h\"\n"
    "Var { handle t; }\n"
    "Trigger \"Main\" [Activo] (TRUE) Do { t = CrearTimer(1000); Print(\"main\"); }\n"
    "Trigger \"End\" [Activo] (TRUE) Do { Print(\"end\"); }\n"
    "Trigger \"W\" [Activo] (TRUE) Do { Wait(t); Print(\"timer\"); DestruirTrigger(\"W\"); }\n";
// Those figures make a tick 66 ms: 15 ticks give 990, not yet past 1000, and 16 give 1056.
constexpr int32_t kTickTimer = 17;

// Each test gets a data root of its own, holding the mission script and the header it includes,
// and reads what scripts print from salida. Every world made in a test prints there, so the order
// of the lines also tells which world ran what.
class ScriptMundoTest : public MundoPrueba {
protected:
    void SetUp() override {
        MundoPrueba::SetUp();
        raizAnterior = DarRaizDatos();
        // The process id keeps test processes running at the same time out of each other's folder.
        raiz = ::testing::TempDir() + "script_mundo_" + std::to_string(getpid());
        std::filesystem::create_directories(raiz + "/Def");
        std::filesystem::copy_file(std::string(VARNHOLT_DATA) + "/Def/Funciones.h",
                                   raiz + "/Def/Funciones.h",
                                   std::filesystem::copy_options::overwrite_existing);
        Escribir("Mision.scr", kMision);
        // Set once the files are in place, since the world looks up its scripts under the data
        // root.
        PonerRaizDatos(raiz.c_str());
    }
    void TearDown() override {
        // The world goes first, while its data root still stands; then the former root returns,
        // and only then is the folder deleted.
        MundoPrueba::TearDown();
        PonerRaizDatos(raizAnterior.c_str());
        std::filesystem::remove_all(raiz);
        // Script errors are held outside the fixture, so without this they would carry over into
        // the next test.
        LimpiarErroresScript();
    }
    void Escribir(const std::string& nombre, const std::string& texto) {
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete when the caller loads it.
        std::ofstream(raiz + "/" + nombre, std::ios::binary) << texto;
    }
    // Steps the world until the script writes a line; the tick whose step wrote it.
    int32_t StepsHastaLinea(CMundo* unMundo) {
        const size_t antes = salida.lineas.size();
        // The limit of 100 ticks ends the loop when a script stays silent. The result is then 99,
        // which fails the comparison with kTickTimer.
        while (salida.lineas.size() == antes && unMundo->DarTicks() < 100) {
            unMundo->Actualizar();
        }
        // The counter has already moved past the step that wrote the line: it reads 18 after tick
        // 17.
        return unMundo->DarTicks() - 1;
    }
    // Writes or reads the script's record through the same serializing call, with a new context
    // for each pass; anything but 0 is a failure.
    int Pasar(CMundo* unMundo, bool escribir, const std::string& ruta) {
        CContextoSerializacion contexto;
        contexto.PonerMundo(unMundo);
        return prueba::Pasar(ruta, escribir, [&](CArchivo* archivo) {
            return unMundo->SerializarScript(archivo, &contexto);
        });
    }
    std::string Ruta(const char* nombre) const { return raiz + "/" + nombre; }

    prueba::CSalidaGrabada salida;
    std::string raiz;
    std::string raizAnterior;
};

TEST_F(ScriptMundoTest, TheWorldRunsItsScriptFromPlayToUnload) {
    ASSERT_EQ(mundo.CargarScript("Mision.scr"), 0);
    ASSERT_EQ(mundo.EstadoScript(), 1);
    auto* entorno =
        dynamic_cast<CEntornoScriptJuego*>(mundo.DarScript()->DarPrograma()->DarEntorno());
    ASSERT_NE(entorno, nullptr);
    EXPECT_EQ(entorno->DarMundo(), &mundo);
    // Loading compiles the script but runs no trigger.
    EXPECT_TRUE(salida.lineas.empty());

    ASSERT_EQ(mundo.Iniciar(), 0);
    // Iniciar runs the first tick, and Main prints in it. Print puts strings in quotes and follows
    // them with a space.
    EXPECT_EQ(salida.lineas, (Lineas{"\"main\" "}));
    EXPECT_EQ(StepsHastaLinea(&mundo), kTickTimer);
    EXPECT_EQ(salida.lineas, (Lineas{"\"main\" ", "\"timer\" "}));

    // The End trigger has to run before the script is dropped, so its line is there although
    // DarScript is already null.
    mundo.Descargar();
    EXPECT_EQ(mundo.DarScript(), nullptr);
    EXPECT_EQ(salida.lineas, (Lineas{"\"main\" ", "\"timer\" ", "\"end\" "}));
}

TEST_F(ScriptMundoTest, AScriptThatDoesNotCompileFailsTheLoadAndWritesItsErrors) {
    Escribir("Malo.scr", "#include \"Funciones.h\"\nTrigger \"Main\" [Activo] (TRUE) Do { }\n");
    EXPECT_EQ(mundo.CargarScript("Malo.scr"), 1);
    EXPECT_EQ(mundo.EstadoScript(), 0);
    ASSERT_FALSE(salida.lineas.empty());
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(salida.lineas[0].rfind("Error 40: ", 0), 0u) << salida.lineas[0];

    salida.lineas.clear();
    // A missing file gives the same result as one that does not compile, and leaves no script
    // running.
    EXPECT_EQ(mundo.CargarScript("Falta.scr"), 1);
    EXPECT_EQ(mundo.EstadoScript(), 0);
}

TEST_F(ScriptMundoTest, ALoadedWorldGoesOnWithItsScriptAndSavesItTheSame) {
    ASSERT_EQ(mundo.CargarScript("Mision.scr"), 0);
    ASSERT_EQ(mundo.Iniciar(), 0);
    // With the tick from Iniciar this makes five, well before tick 17, so the save catches the
    // timer still pending.
    for (int i = 0; i < 4; i++) {
        mundo.Actualizar();
    }
    ASSERT_EQ(Pasar(&mundo, true, Ruta("a.sav")), 0);

    // A world loaded from the save stands at the same tick.
    CMundo otro;
    ASSERT_EQ(otro.Reiniciar(true), 0);
    // The script's timer is measured against the world's clock, so the new world must reach the
    // same tick before the record is read. It has no script yet, and these steps print nothing.
    while (otro.DarTicks() < mundo.DarTicks()) {
        otro.ActualizarEscenarioYScript();
    }
    ASSERT_EQ(Pasar(&otro, false, Ruta("a.sav")), 0);
    ASSERT_EQ(otro.EstadoScript(), 1);
    auto* entorno =
        dynamic_cast<CEntornoScriptJuego*>(otro.DarScript()->DarPrograma()->DarEntorno());
    ASSERT_NE(entorno, nullptr);
    // The environment must be bound to the world that loads it, not to the one that saved it.
    EXPECT_EQ(entorno->DarMundo(), &otro);
    ASSERT_EQ(Pasar(&otro, true, Ruta("b.sav")), 0);
    // Equal bytes show that the load lost and changed nothing that the save writes.
    EXPECT_EQ(prueba::Leer(Ruta("b.sav")), prueba::Leer(Ruta("a.sav")));

    EXPECT_EQ(StepsHastaLinea(&mundo), kTickTimer);
    EXPECT_EQ(StepsHastaLinea(&otro), kTickTimer);
    otro.Descargar();
    // The loaded world does not print "main" again, because that trigger's work was saved as done.
    // There is one "end", since only otro has been unloaded by now.
    EXPECT_EQ(salida.lineas, (Lineas{"\"main\" ", "\"timer\" ", "\"timer\" ", "\"end\" "}));
}

TEST_F(ScriptMundoTest, SavedScriptRecordsThatDoNotHoldTogetherFailToLoad) {
    struct Caso {
        const char* nombre;
        prueba::TBytesArchivo bytes;
        int resultado;
        int estadoScript;
    };
    // The first byte tells whether a program follows, the second whether its environment does. A
    // lone 0 is a valid record without a script; an empty file fails because even that byte is
    // missing.
    const Caso casos[] = {
        {"no program", {0}, 0, 0},
        {"a program without its environment", {1, 0}, 1, 0},
        {"an environment cut short", {1, 1, 0, 0}, 1, 0},
        {"nothing at all", {}, 1, 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        prueba::Escribir(Ruta("caso.sav"), caso.bytes);
        CMundo otro;
        ASSERT_EQ(otro.Reiniciar(true), 0);
        // Only success or failure is compared, not the exact code.
        EXPECT_EQ(Pasar(&otro, false, Ruta("caso.sav")) != 0, caso.resultado != 0);
        EXPECT_EQ(otro.EstadoScript(), caso.estadoScript);
        // Only a saved program brings a script object back.
        EXPECT_EQ(otro.DarScript() != nullptr, !caso.bytes.empty() && caso.bytes[0] == 1);
    }
}

TEST_F(ScriptMundoTest, AWorldWithoutAProgramSavesOneEmptyPresenceByte) {
    ASSERT_EQ(Pasar(&mundo, true, Ruta("vacio.sav")), 0);
    EXPECT_EQ(prueba::Leer(Ruta("vacio.sav")), prueba::TBytesArchivo{0});
}

TEST_F(ScriptMundoTest, ScriptHandlesFindTheWorldsCivilizationsByIdAndMissionName) {
    CCivilizacion* roma = NuevaCivilizacion(0, "Roma", true);
    CCivilizacion* cartago = NuevaCivilizacion(1, "Cartago");
    CMundoScriptJuego servicios;
    servicios.PonerMundo(&mundo);
    struct Caso {
        const char* nombre;
        int32_t id;
        CCivilizacion* esperada;
    };
    // Each row pairs a name with an id that must give the same answer. Names match by exact case,
    // so "roma" finds nothing, as does id 2, which no civilization has.
    const Caso casos[] = {
        {"Roma", 0, roma},
        {"Cartago", 1, cartago},
        {"roma", 2, nullptr},
        {"", -1, nullptr},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EXPECT_EQ(servicios.BuscarCivilizacionPorNombre(caso.nombre), caso.esperada);
        EXPECT_EQ(servicios.BuscarCivilizacionPorId(caso.id), caso.esperada);
        if (caso.esperada) {
            // The way back from civilization to id must agree with the search.
            EXPECT_EQ(servicios.DarIdCivilizacion(caso.esperada), caso.id);
        }
    }
    EXPECT_EQ(servicios.BuscarCivilizacionPorNombre(nullptr), nullptr);
    EXPECT_EQ(servicios.DarIdCivilizacion(nullptr), -1);
    EXPECT_EQ(servicios.BuscarZonaPorId(0), nullptr);

    // Without a world the searches answer null, even for a name and an id that were found before.
    servicios.PonerMundo(nullptr);
    EXPECT_EQ(servicios.BuscarCivilizacionPorNombre("Roma"), nullptr);
    EXPECT_EQ(servicios.BuscarCivilizacionPorId(0), nullptr);
}

}  // namespace
