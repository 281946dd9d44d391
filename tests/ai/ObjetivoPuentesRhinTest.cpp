// The bridges objective: its place and parameters, the balance of forces that switches its
// tactic between the bridge attack, slipping away and the berserk charge, the reinforcement
// windows and the troops they send, the finish on its own bridge, the creation by name and the
// save record.
#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/objectives/ObjetivoPuentesRhin.h"
#include "ai/objectives/ObjetivoRefuerzo.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/MemoriaIA.h"
#include "ai/strategies/RegistroGrupos.h"
#include "ai/tactics/TacticaAtacarPorPuente.h"
#include "ai/tactics/TacticaBerserk.h"
#include "ai/tactics/TacticaEscabullirse.h"
#include "structures/Puente.h"
#include "tests/ai/MundoPueblosPrueba.h"
#include "tests/ai/ObjetivosTacticaPrueba.h"
#include "tests/ai/ValoresScriptPrueba.h"

namespace {

// Runs the bridges objective update by update and checks the tactic it holds, the reinforcements
// it hands to the strategy and what survives a save. A case places troops, starts the fight with
// Puentes, assigns troops with Dar, writes the enemy into the brain's memory with Recordar and
// then advances. Actualizar calls only the objective's Update, so positions and powers stay as
// set; Pasos is for the cases that need the troops to act. World, memory and strategy are shared
// by everything in one fixture, so a case that repeats its whole setup in a loop calls Reiniciar
// between rounds.
class ObjetivoPuentesRhinTest : public ObjetivosTacticaPrueba {
protected:
    static constexpr TVector2D kSitio{16.0f, 16.0f};

    // A started fight for the bridge site at kSitio, marked by a structure standing there.
    CObjetivoPuentesRhin* Puentes() {
        // One site serves the whole case: a second call makes another objective for the same
        // structure instead of stacking a second one on the spot.
        if (!sitio) {
            sitio = prueba::AnyadirPueblo(&mundo, kSitio);
            // As the mission's structures are, so that searches by place find it.
            mundo.DarMapa().AnyadirEstructuraASector(sitio);
        }
        auto* puentes = Registrar(new CObjetivoPuentesRhin);
        // EXPECT and not ASSERT, because a fatal assertion returns void and cannot stand in a
        // method that returns a pointer. After a failure here the case goes on with an objective
        // that was not set up.
        EXPECT_EQ(puentes->Init(cerebro, kSitio), 0);
        puentes->Comenzar();
        return puentes;
    }
    // A wooden bridge standing at the point, named.
    CPuente* Puente(const TVector2D& punto, const char* nombre) {
        auto* puente = new CPuente;
        EXPECT_EQ(puente->Init(CrearVector3(punto.x, 0.0f, punto.z), 0.0f, "PUENTE_MADERA",
                               nombre, &mundo, true),
                  0);
        // The map answers with a positive number when it takes the bridge.
        EXPECT_GT(mundo.DarMapa().AnyadirPuente(puente), 0);
        // A script names its bridge, so the world must know the name before CrearObjetivoPorNombre
        // is called with it.
        mundo.RegistrarNombreEnte(puente, nombre);
        // The bridge is set as seen with its full life in the view of each player, because these
        // cases do not run the world to let anyone discover it.
        for (int jugador = 0; jugador < kNumVistasEstructura; jugador++) {
            puente->PonerVista(jugador, kEstructuraVista, puente->DarVidaMaxima());
        }
        return puente;
    }
    // The fixture built again from the start for the next case.
    void Reiniciar() {
        // The order matters: the old world goes before the new one is built, and the fixture's own
        // final TearDown then finds a complete setup again. Pointers to troops, objectives or the
        // brain taken before this call must not be used after it.
        TearDown();
        SetUp();
        // The structure belonged to the world just torn down; left set, the next Puentes would
        // skip making a site and work with a stale pointer.
        sitio = nullptr;
    }
    int Parametro(CObjetivo* objetivo, std::initializer_list<prueba::TArgumentoScript> valores) {
        // Kept in a local so that the data handed to SetParam stays alive during the call.
        const std::vector<CValorScript> script = prueba::ValoresScript(valores);
        // Cleared first, so that an accepted parameter leaves an empty text and no message from an
        // earlier call can be mistaken for this one's.
        mensaje[0] = '\0';
        return objetivo->SetParam(script.data(), static_cast<int>(script.size()), mensaje,
                                  sizeof mensaje);
    }
    // The memory remembers the enemy troop at the point with that power.
    TInfoTropaVista& Recordar(const TVector2D& punto, int32_t potencia) {
        // The returned reference points into this vector, so it is good only until the next record
        // is added. Cases that change the power later go through back() instead.
        std::vector<TInfoTropaVista>& vistas = cerebro->DarMemoria()->DarTropasVistas();
        TInfoTropaVista info;
        // A real troop is made at the point to fill the record, so the world gains an enemy too.
        // Its place and power are then overwritten, which lets a case choose a power that the
        // troop itself does not have.
        RellenarInfoTropaVista(&info, Germana(punto.x, punto.z));
        info.posicion = punto;
        info.potencia = potencia;
        vistas.push_back(info);
        return vistas.back();
    }
    // Objective steps without the world: the troops stand where the case put them.
    static void Actualizar(CObjetivo* objetivo, int n) {
        for (int i = 0; i < n; i++) {
            objetivo->Update();
        }
    }
    // The reinforcement objectives the strategy was handed, in order.
    std::vector<const CObjetivoRefuerzo*> Refuerzos() const {
        std::vector<const CObjetivoRefuerzo*> refuerzos;
        for (const CObjetivo* objetivo : cerebro->DarEstrategia()->DarObjetivos()) {
            // The type is checked before the cast because the strategy's list can hold objectives
            // of other kinds. The order of the list is kept, so front() is the oldest request
            // still listed.
            if (objetivo->GetTipo() == OBJETIVO_REFUERZO) {
                refuerzos.push_back(static_cast<const CObjetivoRefuerzo*>(objetivo));
            }
        }
        return refuerzos;
    }
    void EnGrupo(const CTropa* tropa, const char* grupo) {
        // A fatal failure leaves only this helper; the calling case still runs on.
        ASSERT_TRUE(
            mundo.DarDatosIA()->DarRegistroGrupos().AnyadirTropa(tropa->DarHandle(), grupo));
    }
    static int32_t Tipo(const CObjetivoPuentesRhin* puentes) {
        // With no tactic the answer is -1, so a comparison with an expected type fails plainly
        // instead of reading through a null pointer.
        return puentes->DarTactica() ? puentes->DarTactica()->GetTipo() : -1;
    }

    // Made by the first Puentes call and null until then and after Reiniciar.
    CPueblo* sitio = nullptr;
    char mensaje[128] = {};
};

TEST_F(ObjetivoPuentesRhinTest, TheBridgeIsTheStructureAtThePlaceAndTheAttackStartsThere) {
    auto* sinNada = Registrar(new CObjetivoPuentesRhin);
    // No structure stands at this place, so Init answers 1 and must leave neither an active
    // objective nor a tactic behind.
    EXPECT_EQ(sinNada->Init(cerebro, CrearVector2D(50.0f, 8.0f)), 1);
    EXPECT_FALSE(sinNada->EstaActivo()) << "nothing kept";
    EXPECT_EQ(sinNada->DarTactica(), nullptr);

    Romana(10.0f, 10.0f);
    CObjetivoPuentesRhin* puentes = Puentes();
    EXPECT_EQ(puentes->DarPuntoPuente().x, kSitio.x);
    EXPECT_EQ(puentes->DarPuntoPuente().z, kSitio.z);
    ASSERT_EQ(Tipo(puentes), TACTICA_ATACAR_POR_PUENTE);
    const auto* ataque = static_cast<const CTacticaAtacarPorPuente*>(puentes->DarTactica());
    EXPECT_EQ(ataque->DarPuntoPuente().x, kSitio.x);
    EXPECT_EQ(ataque->DarFase(), FASE_PUENTE_MARCHA) << "started";
    // The point the objective reports is the attack's access point, not the bridge itself.
    EXPECT_EQ(puentes->DarPuntoTactica().x, ataque->DarPuntoAcceso().x);
    EXPECT_EQ(puentes->DarPuntoTactica().z, ataque->DarPuntoAcceso().z);
    EXPECT_TRUE(puentes->EstaAsentado());
    EXPECT_EQ(puentes->PotenciaDeseada(), 0);
    // The list starts with one entry, so finding it empty shows that the objective clears what it
    // is given and not merely that it adds nothing.
    std::vector<TTropaLibreListada> libres(1);
    puentes->ListarTropasLibres(&libres);
    EXPECT_TRUE(libres.empty());
}

TEST_F(ObjetivoPuentesRhinTest, ParametersKeepTheirDefaultsUntilSetAndTakeSecondsAsSteps) {
    // The two advantages, the window's power, the pauses, the windows and their length.
    const auto ajustes = [](const CObjetivoPuentesRhin* p) {
        // The order of this tuple is the order of the expected values below; several members share
        // the type int, so a swap would still compile.
        return std::make_tuple(p->DarVentajaPedirRefuerzos(), p->DarVentajaEnemigaHuir(),
                               p->DarMaxPotRefuerzo(), p->DarMinPeriodoRefuerzos(),
                               p->DarMaxPeriodoRefuerzos(), p->DarVecesPedirRefuerzos(),
                               p->DarDuracionVez());
    };
    CObjetivoPuentesRhin* puentes = Puentes();
    EXPECT_EQ(ajustes(puentes), std::make_tuple(1.5f, 2.0f, 100000, 900, 900, 100, 300));
    EXPECT_EQ(puentes->DarPotenciaRestante(), 100000);
    EXPECT_EQ(puentes->DarGrupoPrioritario(), nullptr);

    // The rows are applied in order to one objective, so each refused value meets a good one set
    // earlier: "mucho" must leave the 500 in place, and the number 3 must leave the group "Ala".
    const struct TCaso {
        std::initializer_list<prueba::TArgumentoScript> valores;
        int resultado;
        const char* mensaje;
    } casos[] = {
        {{"MinPeriodoRefuerzos", 10.9f}, 0, ""},
        {{"MaxPeriodoRefuerzos", 20.0f}, 0, ""},
        {{"DuracionVez", 2.5f}, 0, ""},
        {{"MaxPotRefuerzo", 500.7f}, 0, ""},
        {{"VecesPedirRefuerzos", 3.0f}, 0, ""},
        {{"VentajaQuieroPedirRefuerzos", 0.5f}, 0, ""},
        {{"VentajaEnemigaHuir", 1.25f}, 0, ""},
        {{"GrupoPrioritario", "Ala"}, 0, ""},
        {{"MaxPotRefuerzo", "mucho"}, 1, "Parametros Incorrectos"},
        {{"DuracionVez"}, 1, "Parametros Incorrectos"},
        {{"GrupoPrioritario", 3.0f}, 1, "Parametros Incorrectos"},
        {{"VentajaEnemigaHuir", true}, 1, "Parametros Incorrectos"},
        {{"duracionvez", 9.0f}, 0, ""},  // not one of its names: the base ignores it
        {{"PuedePedirRefuerzos", 1.0f}, 1, "Error en los parametros"},
        {{"PuedePedirRefuerzos", false}, 0, ""},
    };
    for (const TCaso& caso : casos) {
        // Each row must begin with the parameter's name as text, since it labels the failures.
        const std::string nombre = std::get<const char*>(*caso.valores.begin());
        EXPECT_EQ(Parametro(puentes, caso.valores), caso.resultado) << nombre;
        EXPECT_STREQ(mensaje, caso.mensaje) << nombre;
    }
    // Seconds lose their fraction before becoming steps, at 15 steps a second: 10.9 gives 10 x 15
    // = 150, where 10.9 x 15 would give 163, and 2.5 gives 2 x 15 = 30. The power 500.7 is cut to
    // 500, while the two advantages keep their fractions.
    EXPECT_EQ(ajustes(puentes), std::make_tuple(0.5f, 1.25f, 500, 150, 300, 3, 30));
    EXPECT_STREQ(puentes->DarGrupoPrioritario(), "Ala");
    EXPECT_FALSE(puentes->DarPuedePedirRefuerzos());
}

TEST_F(ObjetivoPuentesRhinTest, TheEnemyAboveTwiceTheOwnPowerMakesTheAttackSlipAwayAndBack) {
    const CTropa* propia = Romana(12.0f, 12.0f);
    CObjetivoPuentesRhin* puentes = Puentes();
    // Reinforcements are switched off so that only the tactic reacts. At twice the own power, 1.5
    // x the enemy is already above it and a window would open.
    ASSERT_EQ(Parametro(puentes, {"PuedePedirRefuerzos", false}), 0);
    Dar(puentes, propia);
    const int32_t potencia = PotenciaTropa(propia);
    ASSERT_GT(potencia, 0);
    // Out of the square around the bridge the enemy does not count.
    Recordar(CrearVector2D(kSitio.x + 20.0f, kSitio.z), 100 * potencia);
    Recordar(CrearVector2D(20.0f, 20.0f), 0);
    const struct TCaso {
        int32_t enemiga;
        int32_t tactica;
    } casos[] = {
        {2 * potencia, TACTICA_ATACAR_POR_PUENTE},  // exactly twice: the attack holds
        {2 * potencia + 1, TACTICA_ESCABULLIRSE},
        {2 * potencia + 1, TACTICA_ESCABULLIRSE},  // nobody engaged: no berserk
        {2 * potencia, TACTICA_ATACAR_POR_PUENTE},
    };
    // Each row is one update on the same objective, so it starts from the tactic the row before
    // left. With an own power of 100, an enemy of 200 keeps the attack, 201 makes it slip away, a
    // second 201 changes nothing and 200 brings the attack back. The comparison is strict.
    for (const TCaso& caso : casos) {
        // The memory's vector may have moved since: the record is the last one.
        cerebro->DarMemoria()->DarTropasVistas().back().potencia = caso.enemiga;
        Actualizar(puentes, 1);
        EXPECT_EQ(puentes->DarPotenciaPropia(), potencia);
        EXPECT_EQ(puentes->DarPotenciaEnemiga(), caso.enemiga);
        EXPECT_EQ(Tipo(puentes), caso.tactica) << caso.enemiga;
        EXPECT_TRUE(Lleva(puentes->DarTactica(), propia)) << "the troops go along";
    }
}

TEST_F(ObjetivoPuentesRhinTest, AnEngagedSkirmishChargesAndAQuietChargeSlipsAwayAgain) {
    // In the map's corner the troop soon stands on its best cell against the enemy.
    const CTropa* propia = Romana(4.0f, 4.0f, 4);
    CTropa* enemiga = Germana(9.0f, 9.0f, 4);
    CObjetivoPuentesRhin* puentes = Puentes();
    ASSERT_EQ(Parametro(puentes, {"PuedePedirRefuerzos", false}), 0);
    // With a factor of 0 the threshold is 0 whatever the own power, so the remembered enemy of
    // power 1 is enough to make the troops slip away.
    ASSERT_EQ(Parametro(puentes, {"VentajaEnemigaHuir", 0.0f}), 0);
    Dar(puentes, propia);
    Recordar(CrearVector2D(20.0f, 20.0f), 1);
    Pasos(puentes, 1);
    ASSERT_EQ(Tipo(puentes), TACTICA_ESCABULLIRSE);
    bool berserk = false;
    // Steps are taken one at a time to catch the update that switches, and to check that no other
    // tactic appears on the way. The bound of 2000 only ends the loop if the charge never comes.
    for (int i = 0; i < 2000 && !berserk; i++) {
        Pasos(puentes, 1);
        berserk = Tipo(puentes) == TACTICA_BERSERK;
        ASSERT_TRUE(berserk || Tipo(puentes) == TACTICA_ESCABULLIRSE) << i;
    }
    ASSERT_TRUE(berserk);
    EXPECT_TRUE(Lleva(puentes->DarTactica(), propia));
    // Nobody left to fight: after more than 30 quiet updates the charge is over.
    enemiga->PonerPosicion(CrearVector3(60.0f, 0.0f, 60.0f), true, -1, false);
    int cargas = 0;
    // Counts the updates the charge lasts once the enemy is gone. It falls back to slipping away
    // and not to the bridge attack, because an enemy power above 0 still outweighs a threshold of
    // 0.
    for (int i = 0; i < 400 && Tipo(puentes) == TACTICA_BERSERK; i++) {
        Pasos(puentes, 1);
        cargas++;
    }
    EXPECT_EQ(Tipo(puentes), TACTICA_ESCABULLIRSE);
    // The charge must outlast kOciosasBerserk quiet updates, so it takes at least one more to end
    // it.
    EXPECT_GE(cargas, kOciosasBerserk + 1);
}

TEST_F(ObjetivoPuentesRhinTest, WithTheDefaultsReinforcementsComeInWindowsOf300StepsEvery900) {
    const CTropa* propia = Romana(12.0f, 12.0f);
    CObjetivoPuentesRhin* puentes = Puentes();
    Dar(puentes, propia);
    const int32_t potencia = PotenciaTropa(propia);
    // 1.5 x the enemy not above the own power asks for nothing.
    const int32_t igualada = 2 * potencia / 3;
    // The division rounds down, so 1.5 x this power never passes the own one. With an own power of
    // 100 it is 66, and 1.5 x 66 = 99 asks for nothing; the later 68 gives 102, which is above 100
    // and opens a window.
    Recordar(CrearVector2D(20.0f, 20.0f), igualada);
    Actualizar(puentes, 1);
    EXPECT_EQ(puentes->DarTicksVentana(), 0);
    EXPECT_TRUE(Refuerzos().empty());

    // Now at least one whole power more is wanted.
    cerebro->DarMemoria()->DarTropasVistas().back().potencia = igualada + 2;
    // Without a priority group every request still makes a reinforcement, which aborts.
    const struct TCaso {
        // Updates run before the row is checked; they add up from row to row, since the objective
        // is not rebuilt.
        int pasos;
        int32_t ventana;
        int32_t veces;
        size_t refuerzos;
    } casos[] = {
        {1, 300, 99, 1},    // the first window opens at once
        {299, 1, 99, 300},  // a request at each of its 300 steps
        {1, 0, 99, 300},
        {599, 0, 99, 300},  // 900 steps after the first, the second opens
        {1, 300, 98, 301},
    };
    // The opening update already makes a request and leaves the count at 300. The next 299 updates
    // bring it to 1 with 300 requests made, and one more closes it without a request. After 299 +
    // 1 + 599 = 899 updates the pause still holds; update 900 opens the second window and makes
    // request 301.
    for (const TCaso& caso : casos) {
        Actualizar(puentes, caso.pasos);
        EXPECT_EQ(puentes->DarTicksVentana(), caso.ventana) << caso.refuerzos;
        EXPECT_EQ(puentes->DarVecesPedirRefuerzos(), caso.veces) << caso.refuerzos;
        EXPECT_EQ(Refuerzos().size(), caso.refuerzos);
    }
    // The aborted requests sent no troops, so the power that may still be sent is whole.
    EXPECT_EQ(puentes->DarPotenciaRestante(), 100000) << "a fresh window";
    EXPECT_EQ(Refuerzos().front()->DarIdObjetivoReforzado(), puentes->DarId());
    EXPECT_EQ(Refuerzos().front()->GetEstado(), E_BASE_ABORTADO);
}

TEST_F(ObjetivoPuentesRhinTest, AnAttackWithNobodyToBuildTheBridgeAsksForReinforcementsItself) {
    // No enemy: only the attack's own request can open a window.
    for (const bool constructora : {false, true}) {
        // In the first round the objective has no troops at all, so nobody can build. With no
        // enemy the balance of forces asks for nothing in either round, which leaves the attack's
        // request as the one difference.
        CObjetivoPuentesRhin* puentes = Puentes();
        if (constructora) {
            Dar(puentes, Romana(12.0f, 12.0f));  // heavy infantry can turn light to build
        }
        Actualizar(puentes, 1);
        EXPECT_EQ(puentes->DarTicksVentana(), constructora ? 0 : 300) << constructora;
        EXPECT_EQ(Refuerzos().size(), constructora ? 0u : 1u) << constructora;
        // Without a new fixture the reinforcement of the first round would still be in the
        // strategy's list and the second count could not be 0.
        Reiniciar();
    }
}

TEST_F(ObjetivoPuentesRhinTest, TheLastWindowIsTheLastAndAPauseIsTheMinimumUnlessBelowTheMaximum) {
    CObjetivoPuentesRhin* puentes = Puentes();
    // A troop away from the bridge, which could build it: the attack asks for nobody itself.
    Dar(puentes, Romana(50.0f, 50.0f));
    // The parameters go in before the first update, because that update opens a window and fixes
    // both its length and the pause to the next. One second gives a window of 15 steps, and the
    // minimum of two seconds a pause of 30.
    ASSERT_EQ(Parametro(puentes, {"VecesPedirRefuerzos", 2.0f}), 0);
    ASSERT_EQ(Parametro(puentes, {"DuracionVez", 1.0f}), 0);
    ASSERT_EQ(Parametro(puentes, {"MinPeriodoRefuerzos", 2.0f}), 0);
    ASSERT_EQ(Parametro(puentes, {"MaxPeriodoRefuerzos", 1.0f}), 0);
    Recordar(CrearVector2D(20.0f, 20.0f), 50);
    Actualizar(puentes, 1);
    EXPECT_EQ(puentes->DarTicksSiguienteVentana(), 30) << "the minimum, the maximum below it";
    EXPECT_EQ(puentes->DarTicksVentana(), 15);
    // 15 requests in the first window, then the second opens 30 steps after the first.
    Actualizar(puentes, 30);
    EXPECT_EQ(puentes->DarVecesPedirRefuerzos(), 0);
    // The first window made its 15 requests, one of them at the opening update, and the second has
    // just made its first: 15 + 1 = 16.
    EXPECT_EQ(Refuerzos().size(), 16u);
    Actualizar(puentes, 100);
    // The second window has 14 requests left after its opening one, so the total stops at 16 + 14
    // = 30.
    EXPECT_EQ(Refuerzos().size(), 30u);
    Actualizar(puentes, 100);
    EXPECT_EQ(Refuerzos().size(), 30u) << "no window left";
    EXPECT_EQ(puentes->DarVecesPedirRefuerzos(), 0);

    auto* otro = Puentes();
    // The minimum keeps its default of 900 steps and the maximum becomes 70 x 15 = 1050. The pause
    // is now drawn from 900 up to but not including 1050, so the case checks the range and not a
    // value.
    ASSERT_EQ(Parametro(otro, {"MaxPeriodoRefuerzos", 70.0f}), 0);
    Actualizar(otro, 1);
    EXPECT_GE(otro->DarTicksSiguienteVentana(), 900);
    EXPECT_LT(otro->DarTicksSiguienteVentana(), 1050) << "drawn below the maximum";
}

TEST_F(ObjetivoPuentesRhinTest, CandidatesWorthLessThanTheAmountGoTogetherElseNearestClusterFirst) {
    struct TCaso {
        const char* nombre;
        // MaxPotRefuerzo in troops' worth.
        int32_t maxTropas;
        // Indices into cerca, lejos of each reinforcement, in order.
        std::vector<std::vector<size_t>> enviadas;
    };
    const TCaso casos[] = {
        {"everything is worth less: all together", 1000, {{0, 1}}},
        {"one troop's worth: the nearest cluster", 1, {{0}}},
    };
    // Each round builds the same troops again and changes only the cap on the power to send.
    for (const TCaso& caso : casos) {
        const CTropa* propia = Romana(16.0f, 10.0f);
        const CTropa* candidatas[] = {Romana(20.0f, 20.0f), Romana(50.0f, 50.0f)};
        const CTropa* enCamino = Romana(52.0f, 10.0f);
        // The objective's own troop and the one already busy are in the group as well. Membership
        // alone must not make them candidates, or they would turn up in the lists checked below.
        for (const CTropa* tropa : {propia, candidatas[0], candidatas[1], enCamino}) {
            EnGrupo(tropa, "Refuerzos");
        }
        // One troop's power stands for both candidates, which are made alike; the sums below rely
        // on that.
        const int32_t potencia = PotenciaTropa(candidatas[0]);
        // Stands in for an earlier reinforcement that already holds the troop on its way.
        auto* ocupado = Origen<CObjetivoConRoles>(OBJETIVO_REFUERZO);
        Dar(ocupado, enCamino);
        CObjetivoPuentesRhin* puentes = Puentes();
        Dar(puentes, propia);
        ASSERT_EQ(Parametro(puentes, {"GrupoPrioritario", "Refuerzos"}), 0);
        // With an own power of p and an enemy of 100p the balance wants about 1.5 x 100p - p =
        // 149p. A cap of 1000p leaves that far above the 2p of the two candidates, so both go at
        // once. A cap of 1p is not above their worth, so the cluster near the bridge goes alone.
        const int32_t maximo = caso.maxTropas * potencia;
        ASSERT_EQ(Parametro(puentes, {"MaxPotRefuerzo", float(maximo)}), 0);
        Recordar(CrearVector2D(24.0f, 12.0f), 100 * potencia);
        Actualizar(puentes, 1);
        const std::vector<const CObjetivoRefuerzo*> refuerzos = Refuerzos();
        // Fatal, because the loop below indexes the reinforcements by the expected count.
        ASSERT_EQ(refuerzos.size(), caso.enviadas.size()) << caso.nombre;
        int32_t enviada = 0;
        for (size_t i = 0; i < caso.enviadas.size(); i++) {
            std::vector<int32_t> esperadas;
            for (size_t indice : caso.enviadas[i]) {
                const int32_t id = candidatas[indice]->DarHandle();
                esperadas.push_back(id);
                enviada += potencia;
                // The troop must have changed hands in the manager too, and not just be listed by
                // the reinforcement.
                EXPECT_EQ(Gestor().DarObjetivoDeTropa(id), refuerzos[i]) << caso.nombre;
            }
            EXPECT_EQ(refuerzos[i]->DarTropas(), esperadas) << caso.nombre;
            EXPECT_EQ(refuerzos[i]->GetEstado(), E_BASE_RUN) << caso.nombre;
        }
        EXPECT_TRUE(puentes->TieneTropa(propia->DarHandle())) << "its own troop stays";
        EXPECT_EQ(Gestor().DarObjetivoDeTropa(enCamino->DarHandle()), ocupado) << caso.nombre;
        // What was sent is taken from the window's cap: 1000p - 2p = 998p in the first round, and
        // p - p = 0 in the second.
        EXPECT_EQ(puentes->DarPotenciaRestante(), maximo - enviada) << caso.nombre;
        Reiniciar();
    }
}

TEST_F(ObjetivoPuentesRhinTest, MadeByTypeItFightsForTheMapsFirstBridge) {
    // Tried before any bridge exists, since the place is taken from the map's bridges and there is
    // none to take.
    EXPECT_EQ(CrearObjetivoIniciado(OBJETIVO_PUENTES_RHIN, cerebro), nullptr) << "no bridge";
    Puente(CrearVector2D(40.0f, 8.0f), "Vado");
    Puente(kSitio, "Paso");
    // The caller owns what this call returns, so the case holds it itself and does not pass it to
    // Registrar.
    std::unique_ptr<CObjetivo> hecho(CrearObjetivoIniciado(OBJETIVO_PUENTES_RHIN, cerebro));
    ASSERT_NE(hecho, nullptr);
    const auto* puentes = static_cast<const CObjetivoPuentesRhin*>(hecho.get());
    // The first bridge added wins, although the second stands at the usual site.
    EXPECT_EQ(puentes->DarPuntoPuente().x, 40.0f);
    EXPECT_EQ(puentes->DarPuntoPuente().z, 8.0f);
}

TEST_F(ObjetivoPuentesRhinTest, StandingOnItsOwnBridgeFinishesItAtTheNextUpdate) {
    Puente(kSitio, "Paso");
    const CTropa* propia = Romana(12.0f, 12.0f);
    // The first value picks the kind of objective and the second names the bridge that gives its
    // place.
    const std::vector<CValorScript> valores = prueba::ValoresScript({"PuentesRhin", "Paso"});
    CObjetivo* hecho =
        CrearObjetivoPorNombre(&mundo, roma->DarEstrategia(), valores.data(),
                               static_cast<int>(valores.size()), mensaje, sizeof mensaje);
    ASSERT_NE(hecho, nullptr) << mensaje;
    auto* puentes = static_cast<CObjetivoPuentesRhin*>(Registrar(hecho));
    EXPECT_EQ(puentes->GetTipo(), OBJETIVO_PUENTES_RHIN);
    EXPECT_TRUE(puentes->DarCreadoPorScript());
    EXPECT_EQ(puentes->DarPuntoPuente().x, kSitio.x);
    // Creation by name leaves the start to the caller, unlike Puentes, which does it itself.
    puentes->Comenzar();
    Dar(puentes, propia);
    Actualizar(puentes, 1);
    // The end takes two updates: the first notices the standing bridge and marks the objective as
    // ending, while HaTerminado still says no; the second moves it to its final state.
    EXPECT_TRUE(puentes->EstaTerminado());
    EXPECT_FALSE(puentes->HaTerminado());
    Actualizar(puentes, 1);
    EXPECT_EQ(puentes->GetEstado(), E_BASE_FINALIZADO);
}

TEST_F(ObjetivoPuentesRhinTest, AFightWithAWindowOpenSavesAndLoadsToTheSameBytes) {
    const CTropa* propia = Romana(12.0f, 12.0f);
    CObjetivoPuentesRhin* puentes = Puentes();
    Dar(puentes, propia);
    ASSERT_EQ(Parametro(puentes, {"GrupoPrioritario", "Refuerzos"}), 0);
    // The maximum above the minimum makes the next pause a drawn number, so a loaded objective can
    // match it only by reading it from the record.
    ASSERT_EQ(Parametro(puentes, {"MaxPeriodoRefuerzos", 70.0f}), 0);
    // An enemy of 100 times the own power does two things at once: it makes the troops slip away
    // and it opens a window, so the record is taken with both under way.
    Recordar(CrearVector2D(20.0f, 20.0f), 100 * PotenciaTropa(propia));
    Pasos(puentes, 3);
    ASSERT_EQ(Tipo(puentes), TACTICA_ESCABULLIRSE);
    ASSERT_GT(puentes->DarTicksVentana(), 0);
    std::unique_ptr<CObjetivo> leido = IdaYVuelta(puentes);
    const auto* cargado = static_cast<const CObjetivoPuentesRhin*>(leido.get());
    EXPECT_STREQ(cargado->DarGrupoPrioritario(), "Refuerzos");
    EXPECT_EQ(cargado->DarTicksSiguienteVentana(), puentes->DarTicksSiguienteVentana());
    EXPECT_TRUE(Lleva(cargado->DarTactica(), propia));
}

TEST_F(ObjetivoPuentesRhinTest, ACutRecordOrAnUnknownTacticTypeLoadsNothing) {
    CObjetivoPuentesRhin* puentes = Puentes();
    // A troop and a group name are set so that the record holds more than defaults, and cuts can
    // fall inside the tactic and the text.
    Dar(puentes, Romana(12.0f, 12.0f));
    ASSERT_EQ(Parametro(puentes, {"GrupoPrioritario", "Refuerzos"}), 0);
    Pasos(puentes, 2);
    const prueba::TBytesArchivo bytes = Guardar(puentes);
    // Cuts at 1, 8, 15 and so on sample the record without loading it at each length. The complete
    // record is never among them, so each of these loads has to fail.
    for (size_t corte = 1; corte < bytes.size(); corte += 7) {
        // A new object for each cut, so that nothing left by one failed load can show up in the
        // next.
        CObjetivoPuentesRhin leido;
        const prueba::TBytesArchivo cortado(bytes.begin(),
                                            bytes.begin() + static_cast<std::ptrdiff_t>(corte));
        EXPECT_NE(Cargar(&leido, cortado), 0) << corte;
        EXPECT_EQ(leido.DarTactica(), nullptr) << corte;
        EXPECT_EQ(leido.DarGrupoPrioritario(), nullptr) << corte;
    }
    // The tactic's presence byte and type follow the base record.
    const prueba::TBytesArchivo tipo = {1, TACTICA_ATACAR_POR_PUENTE, 0, 0, 0};
    // The place is searched for instead of being a fixed offset, so the case does not depend on
    // the length of the base record. The bytes are the presence mark 1 and the type as four bytes,
    // lowest first.
    auto posicion = std::search(bytes.begin(), bytes.end(), tipo.begin(), tipo.end());
    ASSERT_NE(posicion, bytes.end());
    prueba::TBytesArchivo desconocido = bytes;
    // One past the match skips the presence mark and reaches the lowest byte of the type, so the
    // record still announces a tactic but of type 99. Its length does not change, which leaves the
    // type as the reason for the refusal.
    desconocido[size_t(posicion - bytes.begin()) + 1] = 99;
    CObjetivoPuentesRhin leido;
    EXPECT_EQ(Cargar(&leido, desconocido), 1);
    EXPECT_EQ(leido.DarTactica(), nullptr);
}

}  // namespace
