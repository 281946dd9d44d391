// The civilization built-ins that hand a side's troops over, weigh a side, tell whether it is
// beaten and send it to the attack, over the sample mission in play and through the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/analysis/DatosIAMision.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/EstrategiaDefensiva.h"
#include "script/EntornoScriptJuego.h"
#include "structures/Estructura.h"
#include "structures/Pueblo.h"
#include "tests/script/EntornoScriptPrueba.h"
#include "tests/script/LlamadaTablaPrueba.h"
#include "tests/script/ValoresScriptPrueba.h"
#include "tests/world/PruebaMisionMuestra.h"
#include "troops/ControlTropa.h"

namespace {

// Calls the civilization built-ins by name through the script table, on a sample mission, and
// checks what they do to the world behind them. SetUp binds the script environment to that world
// and picks two sides for the tests to play against each other: Romanos, and the first
// civilization in the list that is not Romanos. The tests then compare troop lists, membership and
// returned numbers before and after a call. Lines printed by a built-in land in salida, so a test
// can tell a silent refusal from a reported one.
class CambioBandoTest : public PruebaMisionMuestra, protected prueba::CValoresScript {
protected:
    CambioBandoTest() : PruebaMisionMuestra("cambiobando") {}

    // The base SetUp goes first because the environment and the side lookup both need the
    // mission's world.
    void SetUp() override {
        PruebaMisionMuestra::SetUp();
        ASSERT_EQ(entorno.Init(&mundo), 0);
        romanos = mundo.BuscarObjetoPorNombre("Romanos");
        ASSERT_NE(romanos, nullptr);
        CVectorDinamico<CCivilizacion*>& civilizaciones = mundo.DarCivilizaciones();
        // The condition also tests otra, so the loop stops at the first side that is not Romanos.
        // A mission with no second side leaves it null and fails the assertion below.
        for (int i = 0; i < civilizaciones.DarNumElementos() && !otra; i++) {
            if (civilizaciones[i] != romanos) {
                otra = civilizaciones[i];
            }
        }
        ASSERT_NE(otra, nullptr);
    }

    // Leaving the arguments out makes a call with an empty list, which is how the missing-argument
    // cases are written.
    CValorScript Llamar(const char* nombre, std::vector<CValorScript> argumentos = {}) {
        return prueba::LlamarPorTabla(entorno, nombre, std::move(argumentos));
    }
    float Potencia(std::vector<CValorScript> argumentos) {
        return ResultadoFloat(Llamar("DarPotenciaCivilizacion", std::move(argumentos)));
    }
    bool KO(std::vector<CValorScript> argumentos) {
        return ResultadoBool(Llamar("CivilizacionEstaKO", std::move(argumentos)));
    }
    // Adds up the expected power from the troop list itself, without going through the built-in
    // under test. A side with no troops gives 0.
    static int SumaPotencias(CCivilizacion* civilizacion) {
        int suma = 0;
        for (auto* nodo = civilizacion->DarTropas().DarCabeza(); nodo; nodo = nodo->siguiente) {
            suma += PotenciaTropa(nodo->elemento);
        }
        return suma;
    }
    // The first village that has both a visible garrison and hit points left, or null if there is
    // none, so callers check the result before using it.
    CPueblo* PuebloConGuarnicion() {
        CVectorDinamico<CEstructura*>& pueblos = mundo.DarMapa().DarPueblos();
        for (int i = 0; i < pueblos.DarNumElementos(); i++) {
            auto* pueblo = static_cast<CPueblo*>(pueblos[i]);
            if (pueblo->DarGuarnicionVisible(-1) && pueblo->DarVidaVista(-1) > 0) {
                return pueblo;
            }
        }
        return nullptr;
    }

    prueba::CSalidaGrabada salida;
    CEntornoScriptJuego entorno;
    CCivilizacion* romanos = nullptr;
    // GoogleTest builds a new fixture for each test, so this starts null every time; the search
    // loop in SetUp relies on that.
    CCivilizacion* otra = nullptr;
};

TEST_F(CambioBandoTest, AMovedTroopStopsItsOrdersAndJoinsTheOtherSide) {
    CTropa* cohorte = BuscarTropa("Romanos", "PrimeraCohorte");
    ASSERT_NE(cohorte, nullptr);
    CControlTropa& control = cohorte->DarControl();
    // With nothing queued here, the zero count checked after the move could hold even if the move
    // left the orders alone.
    control.EncolarOrden(CControlTropa::Registro(3, cohorte->DarPosicion2D(), 0));
    control.EncolarOrden(CControlTropa::Registro(3, cohorte->DarPosicion2D(), 0));
    // Both counts are taken before the call, because it empties one list into the other. With 4
    // troops on the receiving side and 6 moved, the later check expects 10, so a troop lost or
    // listed twice would show.
    const int antes = otra->DarTropas().DarNumElementos();
    const int movidas = romanos->DarTropas().DarNumElementos();

    Llamar("CambiarBando", {Texto("Romanos"), Texto(otra->DarNombre())});
    EXPECT_EQ(cohorte->DarCivilizacion(), otra);
    EXPECT_EQ(control.DarNumOrdenesEnCola(), 0);
    EXPECT_FALSE(TieneObjetivoVivoTropa(cohorte, &mundo));
    EXPECT_EQ(romanos->DarTropas().DarNumElementos(), 0);
    EXPECT_EQ(otra->DarTropas().DarNumElementos(), antes + movidas);
    EXPECT_TRUE(salida.lineas.empty());

    // An unknown side is tried as the destination and then as the origin. Either way one line is
    // printed and the cohort stays where the first move left it.
    Llamar("CambiarBando", {Texto(otra->DarNombre()), Texto("Vandalos")});
    Llamar("CambiarBando", {Texto("Vandalos"), Texto("Romanos")});
    EXPECT_EQ(cohorte->DarCivilizacion(), otra);
    EXPECT_EQ(salida.lineas, (std::vector<std::string>{"La civilización Vandalos no existe",
                                                        "La civilización Vandalos no existe"}));
}

TEST_F(CambioBandoTest, AGroupsLiveTroopsChangeSide) {
    ASSERT_NE(mundo.DarDatosIA(), nullptr);
    TGrupoTropas* grupo = mundo.DarDatosIA()->BuscarGrupo("Defensores");
    ASSERT_NE(grupo, nullptr);
    // An empty group would make the loop below pass without checking anything, and the head of its
    // list is dereferenced before that.
    ASSERT_GT(grupo->tropas.DarNumElementos(), 0);
    // An id of a troop long gone is passed over.
    ASSERT_TRUE(mundo.DarDatosIA()->DarRegistroGrupos().AnyadirTropa(0x7FFF0, "Defensores"));
    CEnte* primera = mundo.DarTablaEntes().BuscarHandle(grupo->tropas.DarCabeza()->elemento);
    ASSERT_TRUE(primera && primera->DarTipo() == TIPO_TROPA);
    // The destination is whichever side the first member is not on, so the call has at least one
    // real move to make.
    CCivilizacion* destino =
        static_cast<CTropa*>(primera)->DarCivilizacion() == romanos ? otra : romanos;

    Llamar("CambiarBandoPorGrupo", {Texto("Defensores"), Texto(destino->DarNombre())});
    // Members are stored as ids, so each one is looked up again; an id that finds nothing, or
    // something other than a troop, is skipped.
    for (auto* nodo = grupo->tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CEnte* ente = mundo.DarTablaEntes().BuscarHandle(nodo->elemento);
        if (ente && ente->DarTipo() == TIPO_TROPA) {
            EXPECT_EQ(static_cast<CTropa*>(ente)->DarCivilizacion(), destino);
        }
    }
    EXPECT_TRUE(salida.lineas.empty());

    // Each call has one wrong name and one good one, so the printed line shows which of the two
    // was rejected.
    Llamar("CambiarBandoPorGrupo", {Texto("Nadie"), Texto("Romanos")});
    Llamar("CambiarBandoPorGrupo", {Texto("Defensores"), Texto("Vandalos")});
    EXPECT_EQ(salida.lineas, (std::vector<std::string>{"El grupo Nadie no existe",
                                                        "La civilización Vandalos no existe"}));
}

TEST_F(CambioBandoTest, PowerSumsTheTroopsAndIsMinusOneForNoSide) {
    // Rules out an empty side, for which the comparison on the next line would be no more than 0
    // against 0.
    EXPECT_GT(SumaPotencias(romanos), 0);
    EXPECT_EQ(Potencia({Texto("Romanos")}), float(SumaPotencias(romanos)));
    EXPECT_EQ(Potencia({Texto("Vandalos")}), -1.0f);
    EXPECT_EQ(Potencia({}), -1.0f);
    CValorScript real;
    // A number where the name should be gives -1, the same as an unknown side or no argument, and
    // prints nothing.
    real.PonerFloat(1);
    EXPECT_EQ(Potencia({real}), -1.0f);
    Llamar("CambiarBando", {Texto("Romanos"), Texto(otra->DarNombre())});
    // A side that exists but has lost its troops weighs 0, which keeps it distinct from the -1 of
    // a side that does not exist.
    EXPECT_EQ(Potencia({Texto("Romanos")}), 0.0f);
    EXPECT_TRUE(salida.lineas.empty());
}

TEST_F(CambioBandoTest, ASideIsBeatenOnlyWithoutTroopsAndVillagesStanding) {
    EXPECT_FALSE(KO({Texto("Romanos")}));
    // An unknown name and a missing argument also answer false, so false alone does not prove that
    // the side is in play.
    EXPECT_FALSE(KO({Texto("Vandalos")}));
    EXPECT_FALSE(KO({}));

    CPueblo* aldea = PuebloConGuarnicion();
    ASSERT_NE(aldea, nullptr);
    // The side's garrisons go with its troops.
    aldea->DarGuarnicionVisible(-1)->PonerCivilizacion(romanos);
    Llamar("CambiarBando", {Texto("Romanos"), Texto(otra->DarNombre())});
    EXPECT_EQ(aldea->DarCivilizacion(), otra);
    EXPECT_EQ(romanos->DarTropas().DarNumElementos(), 0);
    EXPECT_TRUE(KO({Texto("Romanos")}));

    // The village follows its garrison's side, as the next assertion confirms. Giving the garrison
    // back therefore returns a village to Romanos after their troop list was emptied.
    aldea->DarGuarnicionVisible(-1)->PonerCivilizacion(romanos);
    ASSERT_EQ(aldea->DarCivilizacion(), romanos);
    EXPECT_FALSE(KO({Texto("Romanos")})) << "a village with hit points is held";
    // Hit points are what count: at 0 the village no longer holds the side up and the answer turns
    // to true.
    aldea->PonerVida(0);
    EXPECT_TRUE(KO({Texto("Romanos")}));
    EXPECT_TRUE(salida.lineas.empty());
}

TEST_F(CambioBandoTest, AllOutAttackReachesOnlyASideWithAStrategy) {
    // Romanos must have no strategy for the calls that follow to show that the order is then
    // ignored without a message.
    ASSERT_EQ(romanos->DarEstrategia(), nullptr);
    Llamar("TodosAlAtaque", {Texto("Romanos")});
    Llamar("TodosAlAtaque", {Texto("Vandalos")});
    Llamar("TodosAlAtaque", {});
    CEstrategiaDefensiva estrategia;
    ASSERT_EQ(estrategia.Init(&mundo), 0);
    CEstrategia* anterior = otra->DarEstrategia();
    // The strategy is initialised with the world, attached to its side and only then has its brain
    // started; the memory read below is taken after all three steps.
    otra->PonerEstrategia(&estrategia);
    estrategia.IniciarCerebro();
    const size_t recordadas = estrategia.DarMemoria()->DarTropasVistas().size();
    // The memory must start with fewer troops than Romanos have, or the growth checked at the end
    // could not be seen.
    ASSERT_LT(recordadas, size_t(romanos->DarTropas().DarNumElementos()));
    // An order to the other side must leave this strategy's memory as it was.
    Llamar("TodosAlAtaque", {Texto("Romanos")});
    EXPECT_EQ(estrategia.DarMemoria()->DarTropasVistas().size(), recordadas);
    Llamar("TodosAlAtaque", {Texto(otra->DarNombre())});
    EXPECT_EQ(estrategia.DarMemoria()->DarTropasVistas().size(),
              size_t(romanos->DarTropas().DarNumElementos()))
        << "every enemy is known, seen or not";
    // The side points at a local of this test, so its earlier strategy goes back before that local
    // is destroyed.
    otra->PonerEstrategia(anterior);
    EXPECT_TRUE(salida.lineas.empty());
}

}  // namespace
