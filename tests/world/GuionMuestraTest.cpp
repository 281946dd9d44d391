// The sample mission's script: it compiles against the data tree and through the whole mission
// load without a message or a line of script output, and prints its order once, in the first
// pass after its timer has run, and never before.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../tools/EscenarioMuestra.h"
#include "base/SistemaFicheros.h"
#include "script/ErroresScript.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/script/EntornoScriptPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/MundoPrueba.h"

namespace {

namespace fs = std::filesystem;

using Lineas = std::vector<std::string>;

constexpr const char* kMision = "Misiones\\Romanos\\Romanos01.MSS";
constexpr const char* kGuion = "Misiones\\Romanos\\Romanos01.scr";
const Lineas kOrden = {"\"Alea iacta est\" "};

// Main makes a timer of 3000 ms that "Orden" first tests in the pass of tick 0, at clock 0. A
// pass reads the clock of the tick before it, so the first clock past 3000 ms is tick 46's
// (3036 ms), read in the pass of tick 47.
constexpr int32_t kTickOrden = 47;

// Steps the world until its script writes a line, at most 100 ticks: the tick whose step wrote
// it.
int32_t TickDeLaPrimeraLinea(CMundo* mundo, const prueba::CSalidaGrabada& salida) {
    const size_t antes = salida.lineas.size();
    while (salida.lineas.size() == antes && mundo->DarTicks() < 100) {
        mundo->Actualizar();
    }
    return mundo->DarTicks() - 1;
}

std::string RaizActual() {
    const char* raiz = DarRaizDatos();
    return raiz ? raiz : "";
}

// --- the script over the data tree ---

class GuionMuestraTest : public MundoPrueba {
protected:
    void SetUp() override {
        MundoPrueba::SetUp();
        raizAnterior = RaizActual();
        PonerRaizDatos(VARNHOLT_DATA);
    }
    void TearDown() override {
        MundoPrueba::TearDown();
        PonerRaizDatos(raizAnterior.c_str());
        LimpiarErroresScript();
    }

    std::string raizAnterior;
    CEscritorioPrueba escritorio;
    prueba::CSalidaGrabada salida;
};

TEST_F(GuionMuestraTest, CompilesAgainstTheDataTreeWithoutAMessage) {
    ASSERT_EQ(mundo.CargarScript(kGuion), 0);
    EXPECT_EQ(mundo.EstadoScript(), 1);
    EXPECT_TRUE(escritorio.cajas.empty());
    EXPECT_EQ(salida.lineas, Lineas{});
}

TEST_F(GuionMuestraTest, PrintsTheOrderOnceWhenItsTimerHasRun) {
    ASSERT_EQ(mundo.CargarScript(kGuion), 0);
    ASSERT_EQ(mundo.Iniciar(), 0);
    EXPECT_EQ(salida.lineas, Lineas{});
    EXPECT_EQ(TickDeLaPrimeraLinea(&mundo, salida), kTickOrden);
    EXPECT_EQ(salida.lineas, kOrden);

    // The trigger that gave the order is gone, and End writes nothing.
    while (mundo.DarTicks() < kTickOrden + 30) {
        mundo.Actualizar();
    }
    mundo.Descargar();
    EXPECT_EQ(mundo.DarScript(), nullptr);
    EXPECT_EQ(salida.lineas, kOrden);
    EXPECT_TRUE(escritorio.cajas.empty());
}

// --- the script through the mission load ---

// What the mission load reads from the data tree besides the generated scenario.
const char* const kFicherosMision[] = {
    "Misiones/Romanos/Romanos01.MSS",
    "Misiones/Romanos/Romanos01.scr",
    "Def/Funciones.h",
    "Def/DefAgrupamientos.dat",
};

// A data root of the test's own: the generated scenario, and from the data tree the mission with
// its script and what they read besides.
class GuionMisionMuestraTest : public ::testing::Test {
protected:
    void SetUp() override {
        raizAnterior = RaizActual();
        const auto* caso = ::testing::UnitTest::GetInstance()->current_test_info();
        raiz = prueba::RutaTemporal("guion_mision", caso->name());
        fs::create_directories(raiz);
        std::string error;
        ASSERT_TRUE(escenario_muestra::GenerarEscenarioMuestra(raiz, error)) << error;
        for (const char* fichero : kFicherosMision) {
            fs::create_directories((fs::path(raiz) / fichero).parent_path());
            fs::copy_file(fs::path(VARNHOLT_DATA) / fichero, fs::path(raiz) / fichero,
                          fs::copy_options::overwrite_existing);
        }
        PonerRaizDatos(raiz.c_str());
        mundo.PonerConfiguracion(&configuracion);
    }
    void TearDown() override {
        mundo.Cerrar();
        PonerRaizDatos(raizAnterior.c_str());
        LimpiarErroresScript();
        std::error_code codigo;
        fs::remove_all(raiz, codigo);
    }

    std::string raizAnterior;
    std::string raiz;
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
    prueba::CSalidaGrabada salida;
    CConfiguracionPrueba configuracion;
    CModoJuegoPrueba modo;
    CMundo mundo;
};

TEST_F(GuionMisionMuestraTest, TheMissionLoadCompilesItsScriptAndPlayRunsIt) {
    ASSERT_EQ(mundo.CargarMision(kMision, &modo), 0);
    EXPECT_STREQ(mundo.DarFicheroEscenario(ESCENARIO_SCRIPT), kGuion);
    EXPECT_EQ(mundo.EstadoScript(), 1);
    EXPECT_TRUE(escritorio.cajas.empty());
    EXPECT_EQ(salida.lineas, Lineas{});

    ASSERT_EQ(mundo.Iniciar(), 0);
    EXPECT_EQ(TickDeLaPrimeraLinea(&mundo, salida), kTickOrden);
    EXPECT_EQ(salida.lineas, kOrden);
    EXPECT_TRUE(escritorio.cajas.empty());
}

}  // namespace
