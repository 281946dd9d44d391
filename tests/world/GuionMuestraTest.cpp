// The sample mission's script: it compiles against the data tree without a message or a line of
// script output, and prints its order once, in the first pass after its timer has run, and never
// before.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/SistemaFicheros.h"
#include "script/ErroresScript.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/script/EntornoScriptPrueba.h"
#include "tests/world/MundoPrueba.h"

namespace {

using Lineas = std::vector<std::string>;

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

}  // namespace
