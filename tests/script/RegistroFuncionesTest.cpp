// The game environment's registration table, its shared argument readers, and its own
// operations: handles ended strategies last, zone marks cleared after a pass, handle searches and
// troops handed to tactics.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/EstrategiaScript.h"
#include "ai/groups/Batallon.h"
#include "ai/tactics/TacticaCazaYCaptura.h"
#include "script/ArgumentosScript.h"
#include "script/EntornoScriptJuego.h"
#include "script/Handle.h"
#include "script/HandleMundo.h"
#include "script/TablaFuncionesScript.h"
#include "tests/script/EntornoScriptPrueba.h"
#include "tests/script/MundoScriptPrueba.h"
#include "tests/world/PruebaMisionMuestra.h"
#include "troops/Unidad.h"
#include "world/ListaZonas.h"

namespace {

// Gives null for a name outside the table, so callers assert on the row before they read its
// function.
const TFilaFuncionScript* FilaDe(const char* nombre) {
    const TFilaFuncionScript* filas = DarTablaFuncionesScript();
    for (int i = 0; i < kNumFuncionesJuego; ++i) {
        if (std::strcmp(filas[i].nombre, nombre) == 0) {
            return &filas[i];
        }
    }
    return nullptr;
}

TEST(TablaFuncionesScriptTest, HoldsEveryNameOnceWithTheWrittenFamiliesBound) {
    std::set<std::string> nombres;
    const TFilaFuncionScript* filas = DarTablaFuncionesScript();
    for (int i = 0; i < kNumFuncionesJuego; ++i) {
        // The insertion reports false for a name already present, so the message names the
        // repeated row itself.
        EXPECT_TRUE(nombres.insert(filas[i].nombre).second) << filas[i].nombre;
    }
    // The count is written out instead of taken from the constant, so adding or dropping a row has
    // to be confirmed here. The two names after it pin both ends of the order.
    EXPECT_EQ(nombres.size(), 244u);
    EXPECT_STREQ(filas[0].nombre, "DisposeHandle");
    EXPECT_STREQ(filas[kNumFuncionesJuego - 1].nombre, "HayObjetivosPendientes");
    for (const char* bound : {"CrearTimer", "DarUnidadesMuertas", "QuitarSubtitulo",
                              "DarPHCiv", "AgregarObjetivoMision"}) {
        // Asserted first because the next line reads through the row.
        ASSERT_NE(FilaDe(bound), nullptr) << bound;
        EXPECT_NE(FilaDe(bound)->nativa, nullptr) << bound;
    }
}

TEST(ArgumentosScriptTest, ReadersCheckCountAndTypeAndClampCounts) {
    // One value per case: a string, a float with a fraction, a bool, a null handle, NaN and a
    // float below the int range. Index 6 is the first one past the end.
    CValorScript valores[6];
    valores[0].PonerTexto("Romanos");
    valores[1].PonerFloat(2.9f);
    valores[2].PonerBool(true);
    valores[3].PonerHandle(nullptr);
    valores[4].PonerFloat(std::nanf(""));
    valores[5].PonerFloat(-1e10f);
    const CArgumentosScript args(valores, 6);
    EXPECT_STREQ(args.Texto(0), "Romanos");
    EXPECT_EQ(args.Texto(1), nullptr) << "a float is no string";
    EXPECT_EQ(args.Texto(6), nullptr) << "past the count";
    // Conversion to a count cuts the fraction, so 2.9 gives 2. The fallback -7 is for a value of
    // the wrong type; NaN is still a float and gives 0, and -1e10 is held at INT_MIN.
    EXPECT_EQ(args.EnteroO(1, -7), 2);
    EXPECT_EQ(args.EnteroO(4, -7), 0) << "NaN";
    EXPECT_EQ(args.EnteroO(5, -7), INT_MIN);
    EXPECT_EQ(args.EnteroO(0, -7), -7) << "a string is no count";
    EXPECT_TRUE(args.BoolO(2, false));
    EXPECT_FALSE(args.BoolO(1, false)) << "a float is no bool";
    EXPECT_EQ(args.Handle(3, kHandleCiv), nullptr);
    // The sum stays at the limit where plain int addition would overflow.
    EXPECT_EQ(SumarSaturado(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(SumarSaturado(INT_MIN, -1), INT_MIN);

    CHandleSemaforo semaforo;
    semaforo.Init(0);
    CValorScript handle;
    handle.PonerHandle(&semaforo);
    const CArgumentosScript deHandle(&handle, 1);
    // The reader compares the kind asked for with the handle's own, so the same argument is found
    // as a semaphore and absent as a timer.
    EXPECT_EQ(deHandle.Handle(0, kHandleSemaforo), &semaforo);
    EXPECT_EQ(deHandle.Handle(0, kHandleTimer), nullptr) << "another kind is absent";
    // A count shorter than the values hides the rest.
    EXPECT_EQ(CArgumentosScript(valores, 1).Texto(1), nullptr);

    // Has to exist before the call, since ExigirCuenta both answers false and prints the line
    // compared below.
    prueba::CSalidaGrabada salida;
    EXPECT_FALSE(CArgumentosScript(valores, 1).ExigirCuenta(2));
    EXPECT_EQ(salida.lineas, std::vector<std::string>{"Se esperaban 2 parámetros y hay 1"});
}

// A game environment over the recording world of handles.
class EntornoJuegoHandlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No world is given: the handles work on the recording services set on the next line.
        ASSERT_EQ(entorno.Init(nullptr), 0);
        entorno.PonerMundoScript(&servicios);
    }
    // Makes a handle on strategy i and registers it. The environment deletes it at End, so a test
    // must not.
    CHandleTrgEstrategia* Estrategia(int i) {
        auto* handle = new CHandleTrgEstrategia(&servicios);
        handle->Init(servicios.Estrategia(i));
        entorno.RegistrarHandle(handle);
        return handle;
    }
    CHandleTrgObjetivo* Objetivo(int i) {
        auto* handle = new CHandleTrgObjetivo(&servicios);
        handle->Init(servicios.Objetivo(i), &servicios);
        entorno.RegistrarHandle(handle);
        return handle;
    }

    // Declared before the environment so that it is destroyed after it: the handles the
    // environment keeps hold a pointer to these services.
    prueba::CMundoScriptPrueba servicios;
    CEntornoScriptJuego entorno;
};

// The strategy is registered first and must still go last, because an objective has to be taken
// out of a strategy that still exists. Objective 3 leaves strategy 1, the strategy of the
// civilization that the recording world names as owner of every objective. Then civilization 1 is
// given a null strategy, recorded as -1, and only after that is strategy 1 destroyed.
TEST_F(EntornoJuegoHandlesTest, EndDeletesAnObjectivesHandleBeforeItsStrategysHandle) {
    Estrategia(1);
    Objetivo(3);
    entorno.End();
    EXPECT_EQ(servicios.llamadas,
              (std::vector<std::string>{"QuitarObjetivo 1 3", "PonerEstrategia 1 -1",
                                        "DestruirEstrategia 1"}));
    EXPECT_EQ(entorno.DarHandles().DarNumElementos(), 0);
}

TEST_F(EntornoJuegoHandlesTest, HandlesAreFoundByTheObjectOrStrategyTheyHold) {
    CHandleTrgEstrategia* estrategia = Estrategia(2);
    // A second objective is registered ahead of the one searched for, so a search that merely
    // returned the first handle would fail. Strategy 3 and objective 6 are real objects without a
    // handle, which must give null.
    Objetivo(4);
    CHandleTrgObjetivo* objetivo = Objetivo(5);
    EXPECT_EQ(entorno.BuscarHandleEstrategia(servicios.Estrategia(2)), estrategia);
    EXPECT_EQ(entorno.BuscarHandleEstrategia(servicios.Estrategia(3)), nullptr);
    EXPECT_EQ(entorno.BuscarHandleObjetivo(servicios.Objetivo(5)), objetivo);
    EXPECT_EQ(entorno.BuscarHandleObjetivo(servicios.Objetivo(6)), nullptr);
}

// The environment over the sample mission in play.
class EntornoJuegoMisionTest : public PruebaMisionMuestra {
protected:
    EntornoJuegoMisionTest() : PruebaMisionMuestra("entorno") {}
    void SetUp() override {
        PruebaMisionMuestra::SetUp();
        // The world exists only once the base fixture has loaded the mission.
        ASSERT_EQ(entorno.Init(&mundo), 0);
    }
    void TearDown() override {
        // A test may have given this civilization a strategy that was a local of its body and is
        // gone by now, so the pointer is cleared before the base fixture takes the mission down.
        // The search is tested for null because this also runs after a failed set-up.
        if (CCivilizacion* romanos = mundo.BuscarObjetoPorNombre("Romanos")) {
            romanos->PonerEstrategia(nullptr);
        }
        PruebaMisionMuestra::TearDown();
    }

    CEntornoScriptJuego entorno;
};

TEST_F(EntornoJuegoMisionTest, ZoneMarksAreClearedAfterATriggerPass) {
    TEntradaZona* vado = mundo.DarListaZonas().BuscarPorNombre("vado");
    ASSERT_NE(vado, nullptr);
    // Set by hand to two different nonzero values, so both the keeping before the pass and the
    // clearing after it can be seen.
    vado->entrados = 3;
    vado->salidos = 1;
    entorno.AntesDeTriggers();
    EXPECT_EQ(vado->entrados, 3) << "the pass itself sees them";
    entorno.DespuesDeTriggers();
    EXPECT_EQ(vado->entrados, 0);
    EXPECT_EQ(vado->salidos, 0);
}

TEST_F(EntornoJuegoMisionTest, TroopsGoToATacticFromTheTroopManager) {
    CCivilizacion* romanos = mundo.BuscarObjetoPorNombre("Romanos");
    ASSERT_NE(romanos, nullptr);
    CTropa* centurion = BuscarTropa("Romanos", "Centurion");
    CTropa* explorador = BuscarTropa("Romanos", "Explorador");
    ASSERT_TRUE(centurion && explorador);
    // The strategy needs the world, then its civilization, then its brain. The assertion that
    // follows proves the centurion really starts in the troop manager, without which finding it
    // gone later would mean nothing.
    CEstrategiaScript estrategia;
    ASSERT_EQ(estrategia.Init(&mundo, nullptr), 0);
    romanos->PonerEstrategia(&estrategia);
    estrategia.IniciarCerebro();
    ASSERT_TRUE(estrategia.DarGestorTropas()->EstaAsignada(centurion->DarHandle()));
    // A hunt reads the option as the troop's squad key.
    CTacticaCazaYCaptura tactica;
    // The hunt is built on the strategy's brain, so IniciarCerebro has to come first.
    ASSERT_EQ(tactica.Init(estrategia.DarCerebro()), 0);
    // Each squad's key with the ids of its troops, in order.
    const auto Escuadras = [&tactica] {
        // Built anew at each call from the hunt's present state, so the same helper serves before
        // and after the second transfer.
        std::vector<std::pair<int32_t, std::vector<int32_t>>> escuadras;
        for (const CTacticaCazaYCaptura::TEscuadra& escuadra : tactica.DarEscuadras()) {
            std::vector<int32_t> ids;
            for (const auto* nodo = escuadra.batallon->DarMiembros().DarCabeza(); nodo;
                 nodo = nodo->siguiente) {
                ids.push_back(nodo->elemento->idTropa);
            }
            escuadras.emplace_back(escuadra.clave, ids);
        }
        return escuadras;
    };
    using TEscuadras = std::vector<std::pair<int32_t, std::vector<int32_t>>>;

    // The hunt's squads hold the troop, not the hunt itself: it answers that it has none.
    EXPECT_FALSE(entorno.PasarTropaATactica(centurion->DarHandle(), &tactica, 3));
    // Although the answer was false, the transfer took place: the troop has left the manager and
    // stands in the squad with key 3.
    EXPECT_FALSE(estrategia.DarGestorTropas()->EstaAsignada(centurion->DarHandle()));
    EXPECT_EQ(Escuadras(), (TEscuadras{{3, {centurion->DarHandle()}}}));

    // A soldier's or a missing id does nothing; the rest join in one call, in order.
    const int32_t soldado = centurion->DarUnidades().DarCabeza()->elemento->DarHandle();
    EXPECT_FALSE(entorno.PasarTropaATactica(soldado, &tactica, 3));
    // One id that no object has, one troop and one soldier: only the troop may join, and the bad
    // ids around it must not stop the pass.
    const std::vector<int32_t> ids = {0x7FFF0, explorador->DarHandle(), soldado};
    // Addresses are compared: the call hands back the very list it was given, not a copy.
    EXPECT_EQ(&entorno.PasarTropasATactica(ids, &tactica, 5), &ids);
    EXPECT_EQ(Escuadras(), (TEscuadras{{3, {centurion->DarHandle()}},
                                       {5, {explorador->DarHandle()}}}));
    // Ended while the strategy, its brain and the troops of the squads still exist.
    tactica.End();
}

}  // namespace
