// The built-ins for computer players' objectives, over the sample mission in play and through
// the registration table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/objectives/ObjetivoAtacarPunto.h"
#include "ai/objectives/ObjetivoAtacarZona2.h"
#include "ai/objectives/ObjetivoCazaYCaptura.h"
#include "ai/objectives/ObjetivoHuidaLista.h"
#include "ai/objectives/ObjetivoMostrarRuta.h"
#include "ai/objectives/ObjetivoRefuerzo.h"
#include "ai/tactics/TacticaAtacarPunto.h"
#include "ai/tactics/TacticaLanzarAtaque.h"
#include "ai/tactics/TacticaMostrarRuta.h"
#include "map/MapaLogico.h"
#include "script/ArgumentosScript.h"
#include "tests/ai/ObjetivoPrueba.h"
#include "tests/script/FuncionesIAPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"

namespace {

using Lineas = std::vector<std::string>;

// An objective that never lets its troops go.
class CObjetivoTenaz : public CObjetivoPrueba {
public:
    CObjetivoTenaz() : CObjetivoPrueba(OBJETIVO_CONQUISTA_PUEBLO2) {}
    // Refuses for whatever troop is asked about and leaves the float unwritten, so a call that
    // asks first must leave the troop here.
    bool PuedeCederTropa(int32_t, float*) override { return false; }
};

// Starts each test with a running script strategy on the Barbaros side and drives the built-ins by
// name, as a script would. An objective is usually created, given troops and then added to the
// strategy; the tests read the result from the objects behind the handles and compare the
// diagnostics, which Diagnosticos() hands over and clears.
class ObjetivosIATest : public FuncionesIAPrueba {
protected:
    ObjetivosIATest() : FuncionesIAPrueba("objetivosia") {}

    void SetUp() override {
        FuncionesIAPrueba::SetUp();
        // Has to follow the base set-up: creating the strategy already calls through the
        // environment and looks the side up in the loaded mission.
        estrategia = NuevaEstrategia();
    }
    CHandle* Crear(std::vector<CValorScript> argumentos) {
        return LlamarHandle("CrearObjetivo", std::move(argumentos));
    }
    // An objective whose kind reads no values.
    CHandle* CrearSimple() { return Crear({Handle(estrategia), Texto("GestionLibres")}); }
    bool DarTropa(CHandle* objetivo, const char* tropa) {
        return LlamarBool("AnyadirTropaAObjetivo", {Handle(objetivo), Texto(tropa)});
    }
    // The name must be that of a troop in the sample mission, because Tropa() gives null for
    // anything else and the result is used at once. DarTropa takes unknown names, since there the
    // built-in does the lookup.
    int32_t Id(const char* tropa) { return Tropa(tropa)->DarHandle(); }

    CHandle* estrategia = nullptr;
};

TEST_F(ObjetivosIATest, ACreatedObjectiveWaitsRegisteredUntilItIsAdded) {
    // The kind is matched without regard to case, and the two numbers after it become the x and z
    // of the point to attack.
    CHandle* handle = Crear({Handle(estrategia), Texto("atacarPUNTO"), Real(20.0f), Real(30.0f)});
    ASSERT_NE(handle, nullptr);
    auto* objetivo = dynamic_cast<CObjetivoAtacarPunto*>(Objetivo(handle));
    ASSERT_NE(objetivo, nullptr);
    ASSERT_NE(objetivo->DarAtaque(), nullptr);
    EXPECT_EQ(objetivo->DarAtaque()->DarPunto().x, 20.0f);
    EXPECT_EQ(objetivo->DarAtaque()->DarPunto().z, 30.0f);
    EXPECT_TRUE(objetivo->DarCreadoPorScript());
    // Creation enters the objective in the brain, where its id finds it, but not in the strategy's
    // list. AnyadirObjetivo fills that list and moves the tactic from waiting for troops to
    // running.
    EXPECT_EQ(Estrategia(estrategia)->DarCerebro()->BuscarObjetivo(objetivo->DarId()), objetivo);
    EXPECT_TRUE(Estrategia(estrategia)->DarObjetivos().empty());
    EXPECT_EQ(objetivo->DarAtaque()->DarSubEstado(), E_SUB_BASE_ESPERANDO_TROPAS) << "not started";

    EXPECT_TRUE(LlamarBool("AnyadirObjetivo", {Handle(estrategia), Handle(handle)}));
    EXPECT_EQ(objetivo->DarAtaque()->DarSubEstado(), E_SUB_BASE_RUN);
    EXPECT_EQ(Estrategia(estrategia)->DarObjetivos(), (std::vector<CObjetivo*>{objetivo}));
    // With the two handles swapped the call answers false and writes nothing, as the empty
    // diagnostics after it confirm.
    EXPECT_FALSE(LlamarBool("AnyadirObjetivo", {Handle(handle), Handle(estrategia)}));
    EXPECT_TRUE(Diagnosticos().empty());

    // Three ways to fail, each with its own message in call order: no kind given, a civilization's
    // handle in place of a strategy's, and a kind that does not exist.
    EXPECT_EQ(Crear({Handle(estrategia)}), nullptr);
    EXPECT_EQ(Crear({Handle(HandleCiv("Barbaros")), Texto("Refuerzo")}), nullptr);
    EXPECT_EQ(Crear({Handle(estrategia), Texto("Conquista")}), nullptr);
    EXPECT_EQ(Diagnosticos(), (Lineas{"Hacen falta al menos el handle del objetivo y el nuevo tipo",
                                      "El primer parámetro no es una estrategia",
                                      "Objetivo [Conquista] desconocido!!"}));
}

TEST_F(ObjetivosIATest, ForbiddingAKindEntersItsCodeOnce) {
    struct Caso {
        const char* tipo;
        bool prohibir;
        bool respuesta;
        // The whole list expected after the case, not just what the case changes.
        std::vector<int32_t> prohibidos;
    };
    std::vector<int32_t> todos;
    // Built in ascending order because vectors compare element by element: forbidding all the
    // kinds has to leave the codes from 0 to kNumTiposObjetivo - 1 in that order.
    for (int32_t codigo = 0; codigo < kNumTiposObjetivo; codigo++) {
        todos.push_back(codigo);
    }
    // The cases build on each other, so their order matters. Code 22 enters once and a second ban
    // in other letter case leaves {22}; lifting a ban that was not there still answers true;
    // lifting 22 empties the list. Only the unknown kind answers false, and it changes nothing.
    const Caso casos[] = {
        {"atacarpunto", true, true, {22}},
        {"AtacarPunto", true, true, {22}},
        {"Exploracion", false, true, {22}},
        {"AtacarPunto", false, true, {}},
        {"Conquista", true, false, {}},
        {"_Todos", true, true, todos},
        {"_Todos", false, true, {}},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(LlamarBool("ProhibirObjetivo",
                             {Handle(estrategia), Texto(caso.tipo), Logico(caso.prohibir)}),
                  caso.respuesta)
            << caso.tipo;
        EXPECT_EQ(Estrategia(estrategia)->DarTiposProhibidos(), caso.prohibidos) << caso.tipo;
    }
}

TEST_F(ObjetivosIATest, AScriptsReinforcementGoesToItsPointElseToWhereItsTargetIs) {
    CHandle* reforzado = CrearSimple();
    CHandle* conPunto =
        Crear({Handle(estrategia), Texto("Refuerzo"), Handle(reforzado), Real(12.0f), Real(7.0f)});
    CHandle* sinPunto = Crear({Handle(estrategia), Texto("Refuerzo"), Handle(reforzado)});
    ASSERT_TRUE(conPunto && sinPunto);
    TVector2D posicion{};
    // Without a point of its own, the reinforcement must take the position its target reports, so
    // that position is read here as the expected value for the second case.
    Objetivo(reforzado)->GetPosicion(&posicion);
    struct TCaso {
        CHandle* refuerzo;
        float x, z;
    };
    for (const TCaso& caso :
         {TCaso{conPunto, 12.0f, 7.0f}, TCaso{sinPunto, posicion.x, posicion.z}}) {
        // Stops the test on another kind, because the static_cast below relies on this one.
        ASSERT_EQ(Objetivo(caso.refuerzo)->GetTipo(), OBJETIVO_REFUERZO);
        const auto* refuerzo = static_cast<const CObjetivoRefuerzo*>(Objetivo(caso.refuerzo));
        EXPECT_EQ(refuerzo->DarIdObjetivoReforzado(), Objetivo(reforzado)->DarId());
        EXPECT_FALSE(refuerzo->DarDestino().cualquierDistancia);
        EXPECT_EQ(refuerzo->DarDestino().x, caso.x);
        EXPECT_EQ(refuerzo->DarDestino().z, caso.z);
        EXPECT_EQ(refuerzo->DarDestino().zona, -1);
        EXPECT_EQ(refuerzo->DarRoles(), 0);
        EXPECT_TRUE(refuerzo->DarCreadoPorScript());
    }
    // The reinforced objective keeps the ids of its reinforcements in the order they were created,
    // with or without a point.
    EXPECT_EQ(Objetivo(reforzado)->DarRefuerzos(),
              (std::vector<int32_t>{Objetivo(conPunto)->DarId(), Objetivo(sinPunto)->DarId()}));
}

TEST_F(ObjetivosIATest, TroopsMoveDirectlyButCheckingLeavesARefusingObjectivesTroop) {
    CHandle* primero = CrearSimple();
    // A reinforcement is not settled: past its hold it lets its troops go.
    CHandle* segundo = Crear({Handle(estrategia), Texto("Refuerzo"), Handle(primero)});
    ASSERT_NE(segundo, nullptr);
    // With the hold at zero, the civilization-wide call further down may take Vigias back from
    // this objective; otherwise that check would depend on how long the hold lasts.
    Objetivo(segundo)->PonerEsperaRetencion(0);
    EXPECT_TRUE(DarTropa(primero, "Vigias"));
    EXPECT_TRUE(DarTropa(segundo, "Vigias")) << "taken from the first without asking";
    EXPECT_FALSE(Objetivo(primero)->TieneTropa(Id("Vigias")));
    EXPECT_TRUE(Objetivo(segundo)->TieneTropa(Id("Vigias")));
    EXPECT_FALSE(DarTropa(segundo, "NoHay"));
    EXPECT_FALSE(DarTropa(segundo, "Centurion")) << "an enemy's troop";

    CCerebroIA& cerebro = *Estrategia(estrategia)->DarCerebro();
    auto* tenaz = new CObjetivoTenaz;
    ASSERT_EQ(tenaz->Init(&cerebro), 0);
    cerebro.AnyadirObjetivo(tenaz);
    // The troop manager's record and the objective's own list are filled by separate calls. Both
    // are set and checked, so the troop really belongs to the refusing objective before the side's
    // troops are called in.
    cerebro.DarGestorTropas()->AsignarTropa(Id("GuardiaPuerta"), tenaz, true);
    ASSERT_EQ(cerebro.DarGestorTropas()->DarObjetivoDeTropa(Id("GuardiaPuerta")), tenaz);
    ASSERT_TRUE(tenaz->AnyadirTropa(Id("GuardiaPuerta"), nullptr));

    // Unlike the single-troop call, this one respects a refusal: Vigias comes over from the
    // reinforcement and JefeCastro joins too, while GuardiaPuerta stays where it is. The call
    // still answers true although one troop was left behind.
    EXPECT_TRUE(LlamarBool("AnyadirTropasCivilizacionAObjetivo",
                           {Handle(primero), Texto("Barbaros")}));
    EXPECT_TRUE(tenaz->TieneTropa(Id("GuardiaPuerta")));
    EXPECT_FALSE(Objetivo(primero)->TieneTropa(Id("GuardiaPuerta")));
    EXPECT_TRUE(Objetivo(primero)->TieneTropa(Id("Vigias")));
    EXPECT_TRUE(Objetivo(primero)->TieneTropa(Id("JefeCastro")));
    EXPECT_TRUE(Diagnosticos().empty());

    EXPECT_FALSE(LlamarBool("AnyadirTropasCivilizacionAObjetivo", {Handle(primero)}));
    EXPECT_FALSE(LlamarBool("AnyadirTropasCivilizacionAObjetivo",
                            {Handle(estrategia), Texto("Barbaros")}));
    EXPECT_FALSE(LlamarBool("AnyadirTropasCivilizacionAObjetivo",
                            {Handle(primero), Texto("Vandalos")}));
    EXPECT_EQ(Diagnosticos(), (Lineas{"Hacen falta dos parametros",
                                      "El primer parametro no es un objetivo",
                                      "La civilizacion Vandalos no existe"}));
}

TEST_F(ObjetivosIATest, AGroupJoinsAsOneBatchWithItsRole) {
    CHandle* caza = Crear({Handle(estrategia), Texto("CazaYCaptura")});
    // The role arrives as a script number and loses its fraction: 2.7 becomes 2, not 3, as the
    // check of valores[0] shows for both troops of the group.
    EXPECT_TRUE(LlamarBool("AnyadirGrupoAObjetivo",
                           {Handle(caza), Texto("Defensores"), Real(2.7f)}));
    const auto* objetivo = dynamic_cast<const CObjetivoCazaYCaptura*>(Objetivo(caza));
    ASSERT_NE(objetivo, nullptr);
    ASSERT_EQ(objetivo->DarTropas().size(), 2u);
    for (int32_t idTropa : objetivo->DarTropas()) {
        // The role names the hunt's squad the troop joined.
        const std::unique_ptr<TRolTropa> rol = objetivo->DarRolTropa(idTropa);
        ASSERT_NE(rol, nullptr);
        EXPECT_EQ(rol->valores[0], 2);
    }
    EXPECT_FALSE(LlamarBool("AnyadirGrupoAObjetivo", {Handle(caza), Texto("NadieAqui")}));
    EXPECT_FALSE(LlamarBool("AnyadirGrupoAObjetivo", {Handle(caza)}));
}

TEST_F(ObjetivosIATest, AReplacedObjectiveKeepsTheScriptsHandleAndItsTroops) {
    CHandle* handle = CrearSimple();
    // The objective is in the strategy and holds a troop before it is replaced, so the replacement
    // has to take over both its place in the list and its troops.
    LlamarBool("AnyadirObjetivo", {Handle(estrategia), Handle(handle)});
    DarTropa(handle, "Vigias");
    // Kept now because the handle will lead to the new objective after the change, and the old id
    // is then the only way to ask the brain about the old one.
    const int32_t viejo = Objetivo(handle)->DarId();

    EXPECT_EQ(Llamar("CambiarObjetivo", {Handle(handle), Texto("AtacarPunto"), Real(10.0f),
                                         Real(12.0f)})
                  .DarTipo(),
              SCRIPT_VOID);
    auto* nuevo = dynamic_cast<CObjetivoAtacarPunto*>(Objetivo(handle));
    ASSERT_NE(nuevo, nullptr);
    EXPECT_NE(nuevo->DarId(), viejo);
    EXPECT_EQ(Estrategia(estrategia)->DarCerebro()->BuscarObjetivo(viejo), nullptr);
    EXPECT_EQ(nuevo->GetTipo(), OBJETIVO_ATACAR_PUNTO);
    EXPECT_TRUE(nuevo->TieneTropa(Id("Vigias")));
    EXPECT_TRUE(nuevo->DarAtaque()->ContieneTropa(Id("Vigias"))) << "the troops are its tactic's";
    EXPECT_EQ(nuevo->DarAtaque()->DarSubEstado(), E_SUB_BASE_RUN) << "started";
    // The new objective stands alone in the list: it took the old one's place rather than being
    // added beside it.
    EXPECT_EQ(Estrategia(estrategia)->DarObjetivos(), (std::vector<CObjetivo*>{nuevo}));

    Llamar("SetParamObjetivo", {Handle(handle), Texto("SiempreOfensivo"), Logico(true)});
    EXPECT_TRUE(nuevo->DarAtaque()->EsSiempreOfensivo());
    EXPECT_FALSE(LlamarBool("ObjetivoGetParamBOOL", {Handle(handle), Texto("HaTerminado")}));
    EXPECT_TRUE(Diagnosticos().empty());

    Llamar("CambiarObjetivo", {Handle(handle)});
    Llamar("CambiarObjetivo", {Handle(estrategia), Texto("Refuerzo")});
    // Taking the objective out of the strategy leaves the script holding a handle with no
    // objective behind it. The next two calls use that handle, and each built-in reports the loss
    // in its own words.
    Estrategia(estrategia)->QuitarObjetivo(nuevo);
    Llamar("CambiarObjetivo", {Handle(handle), Texto("Refuerzo")});
    Llamar("SetParamObjetivo", {Handle(handle), Texto("Listo"), Logico(true)});
    // A strategy's handle with no parameter name or value: the message is about the handle's kind,
    // so that is checked before the lack of arguments can matter.
    Llamar("SetParamObjetivo", {Handle(estrategia)});
    EXPECT_EQ(Diagnosticos(),
              (Lineas{"Hacen falta al menos el handle del objetivo y el nuevo tipo",
                      "El primer parametro no es un handle de un objetivo",
                      "El objetivo no existe o le pasa algo muy feo", "El objetivo ha sido destruido",
                      "El parametro 0 no es un handle de tipo Objetivo"}));
}

TEST_F(ObjetivosIATest, ParametersAnswerThePowerTheStrategyAndTheCpuFlag) {
    CHandle* handle = CrearSimple();
    DarTropa(handle, "Vigias");
    DarTropa(handle, "GuardiaPuerta");
    // The objective's power is the sum over its troops. Both were added above, so the expected
    // value needs both terms.
    const float potencia = float(PotenciaTropa(Tropa("Vigias")) + PotenciaTropa(Tropa("GuardiaPuerta")));
    // A sum of zero could match an answer that counted no troops at all.
    ASSERT_GT(potencia, 0.0f);
    EXPECT_EQ(LlamarFloat("ObjetivoGetParamFLOAT", {Handle(handle), Texto("Potencia")}), potencia);
    // Both an unknown parameter and a handle that is not an objective's answer -1, which the
    // positive sum above cannot be mistaken for.
    EXPECT_EQ(LlamarFloat("ObjetivoGetParamFLOAT", {Handle(handle), Texto("Moral")}), -1.0f);
    EXPECT_EQ(LlamarFloat("ObjetivoGetParamFLOAT", {Handle(estrategia), Texto("Potencia")}), -1.0f);

    // Compares pointers: the script gets back the very handle it created for the strategy, not a
    // new one for the same strategy.
    EXPECT_EQ(LlamarHandle("ObjetivoGetParamHANDLE", {Handle(handle), Texto("MiEstrategia")}),
              estrategia);
    EXPECT_EQ(LlamarHandle("ObjetivoGetParamHANDLE", {Handle(handle), Texto("Otro")}), nullptr);

    // Left out, the flag counts as false.
    Llamar("DarObjetivo2CPU", {Handle(handle)});
    EXPECT_FALSE(Objetivo(handle)->DarParaCPU());
    Llamar("DarObjetivo2CPU", {Handle(handle), Logico(true)});
    EXPECT_TRUE(Objetivo(handle)->DarParaCPU());
}

TEST_F(ObjetivosIATest, AScriptsPointAndRouteObjectivesRunTheirTacticsInTheGame) {
    // The lookouts attack the Roman centurion's place; the defenders show the Romans the ford.
    const TVector2D blanco = Tropa("Centurion")->DarPosicion2D();
    CHandle* ataque =
        Crear({Handle(estrategia), Texto("AtacarPunto"), Real(blanco.x), Real(blanco.z)});
    CHandle* guia = Crear({Handle(estrategia), Texto("MostrarRuta"), Texto("RondaVado"),
                           Texto("Romanos")});
    ASSERT_NE(ataque, nullptr);
    ASSERT_NE(guia, nullptr);
    // The troops go in before the objectives are added, so each tactic already has its group when
    // AnyadirObjetivo starts it.
    EXPECT_TRUE(DarTropa(ataque, "Vigias"));
    EXPECT_TRUE(LlamarBool("AnyadirGrupoAObjetivo", {Handle(guia), Texto("Defensores")}));
    Llamar("SetParamObjetivo", {Handle(guia), Texto("PuedeHuir"), Logico(false)});
    EXPECT_TRUE(LlamarBool("AnyadirObjetivo", {Handle(estrategia), Handle(ataque)}));
    EXPECT_TRUE(LlamarBool("AnyadirObjetivo", {Handle(estrategia), Handle(guia)}));

    auto* puntoObjetivo = dynamic_cast<CObjetivoAtacarPunto*>(Objetivo(ataque));
    auto* rutaObjetivo = dynamic_cast<CObjetivoMostrarRuta*>(Objetivo(guia));
    ASSERT_NE(puntoObjetivo, nullptr);
    ASSERT_NE(rutaObjetivo, nullptr);
    const CTropa* tropa = TropaPorIdScript(&mundo, Id("Vigias"));
    ASSERT_NE(tropa, nullptr);
    // Squared distance, which is enough for comparing. The 0.8 below therefore applies to the
    // square: from 10 away, 100 has to fall under 80, which means coming closer than about 8.9.
    const auto distancia = [&] {
        const TVector2D p = tropa->DarPosicion2D();
        return (p.x - blanco.x) * (p.x - blanco.x) + (p.z - blanco.z) * (p.z - blanco.z);
    };
    EXPECT_TRUE(Diagnosticos().empty());
    const float inicial = distancia();
    // The lookouts' walk takes 168 to 201 ticks over the game generator's states 1 to 24; twice
    // that only stops a walk that never comes.
    constexpr int kTicksMarcha = 400;
    // Ends as soon as the group is near enough or the ticks run out; the check after the loop
    // tells which of the two happened. The same updates also move the guide along.
    for (int tick = 0; tick < kTicksMarcha && distancia() > inicial * 0.8f; tick++) {
        mundo.Actualizar();
    }
    EXPECT_LT(distancia(), inicial * 0.8f) << "the point attack walks its group there";
    EXPECT_NE(rutaObjetivo->DarGuia()->DarEstadoGuia(), CTacticaMostrarRuta::ST_INICIO_PENDIENTE)
        << "the guide has taken its steps";
    EXPECT_EQ(puntoObjetivo->GetEstado(), E_BASE_RUN);
    EXPECT_EQ(rutaObjetivo->GetEstado(), E_BASE_RUN);
}

TEST_F(ObjetivosIATest, FlightWithoutAnAlliedRefugeHeadsForThePoint) {
    CHandle* handle = CrearSimple();
    DarTropa(handle, "Vigias");
    DarTropa(handle, "JefeCastro");
    const float ancho = float(mundo.DarMapa().DarAncho());
    // The map's width is the first x outside it. On a map 64 wide, 64 is refused and 63, the width
    // less one used below, is accepted.
    EXPECT_EQ(LlamarHandle("HuirAPuebloAliadoMasCercano", {Handle(handle), Real(ancho), Real(5.0f)}),
              nullptr);
    EXPECT_EQ(LlamarHandle("HuirAPuebloAliadoMasCercano", {Handle(handle), Real(5.0f)}), nullptr);

    CHandle* huida =
        LlamarHandle("HuirAPuebloAliadoMasCercano", {Handle(handle), Real(ancho - 1.0f), Real(5.0f)});
    ASSERT_NE(huida, nullptr);
    const auto* objetivo = dynamic_cast<const CObjetivoHuidaLista*>(Objetivo(huida));
    ASSERT_NE(objetivo, nullptr);
    EXPECT_EQ(objetivo->GetTipo(), OBJETIVO_HUIDA_LISTA);
    EXPECT_EQ(objetivo->DarPuntoHuida().x, ancho - 1.0f);
    EXPECT_EQ(objetivo->DarPuntoHuida().z, 5.0f);
    // Both troops have moved, in the order they were given, which also shows that the two refused
    // calls above left them with the first objective.
    EXPECT_EQ(objetivo->DarTropas(), (std::vector<int32_t>{Id("Vigias"), Id("JefeCastro")}));
    EXPECT_TRUE(Objetivo(handle)->DarTropas().empty());
    // JefeCastro was added second, so the leader is not simply the first troop of the list.
    EXPECT_EQ(objetivo->DarCenturion(), Id("JefeCastro"));
    EXPECT_TRUE(objetivo->DarCreadoPorScript());
    // Started: the leader heads the flight, the other troop follows.
    const CTacticaHuidaLista* tactica = objetivo->DarTactica();
    ASSERT_NE(tactica, nullptr);
    EXPECT_EQ(tactica->DarLider(), Id("JefeCastro"));
    EXPECT_EQ(tactica->DarEstado(), E_BASE_RUN);
    // Two troops less the leader leave one follower.
    EXPECT_EQ(tactica->DarSeguidores().DarNumElementos(), 1);
    EXPECT_TRUE(Diagnosticos().empty());
}

}  // namespace

namespace {

TEST_F(ObjetivosIATest, AnAllOutAttackReplacesTheObjectivesByAttacksOfTroopClusters) {
    CHandle* viejo = CrearSimple();
    LlamarBool("AnyadirObjetivo", {Handle(estrategia), Handle(viejo)});
    // Made directly in the brain, so no script handle leads to it. The attack must clear away
    // objectives of both sorts, but only the other one has a handle to lose.
    CObjetivo* sinHandle =
        CrearObjetivoIniciado(OBJETIVO_ATACAR_PUNTO, Estrategia(estrategia)->DarCerebro());
    Estrategia(estrategia)->AnyadirObjetivo(sinHandle, true);
    // Counted once the set-up is done. Ending at exactly one less also shows that the new attack
    // objectives register no handles of their own.
    const int32_t numHandles = entorno.DarHandles().DarNumElementos();

    CEstrategia* atacante = Estrategia(estrategia);
    // At least one Roman troop must still be unseen, or finding them all in memory afterwards
    // would prove nothing about the attack.
    ASSERT_LT(atacante->DarMemoria()->DarTropasVistas().size(),
              size_t(romanos->DarTropas().DarNumElementos()));
    Llamar("TodosAlAtaque", {Texto("Barbaros")});
    for (const auto* nodo = romanos->DarTropas().DarCabeza(); nodo; nodo = nodo->siguiente) {
        EXPECT_NE(atacante->DarMemoria()->DarTropaVista(nodo->elemento->DarHandle()), nullptr)
            << "every enemy is known, seen or not";
    }
    EXPECT_EQ(entorno.DarHandles().DarNumElementos(), numHandles - 1)
        << "the old objective's handle went with it";
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(atacante->DarObjetivos().empty());
    size_t tropas = 0;
    for (const CObjetivo* objetivo : atacante->DarObjetivos()) {
        EXPECT_EQ(objetivo->GetTipo(), OBJETIVO_ATACAR_ZONA2);
        // The tactic goes for the remembered enemies, with the troops, and was started.
        const CTacticaLanzarAtaque* tactica =
            static_cast<const CObjetivoAtacarZona2*>(objetivo)->DarTactica();
        ASSERT_NE(tactica, nullptr);
        EXPECT_EQ(tactica->DarVariante(), VARIANTE_LANZAR_PUNTO);
        EXPECT_EQ(size_t(tactica->DarGrupo().NumTropas()), objetivo->DarTropas().size());
        EXPECT_NE(tactica->DarFase(), E_LANZAR_SIN_ORDEN);
        EXPECT_EQ(atacante->DarCerebro()->BuscarObjetivo(objetivo->DarId()), objetivo);
        tropas += objetivo->DarTropas().size();
    }
    // The clusters together hold as many troops as the side has: with five troops, clusters of two
    // and three would match, and a troop left out would show as a lower sum.
    EXPECT_EQ(tropas, size_t(barbaros->DarTropas().DarNumElementos()));
    EXPECT_TRUE(Diagnosticos().empty());
}

TEST_F(ObjetivosIATest, AnAllOutAttackLeavesAScriptSideRunningTactics) {
    CHandle* tactica = LlamarHandle("CrearTactica", {Handle(estrategia), Texto("TacticaProtegerse")});
    ASSERT_NE(tactica, nullptr);
    LlamarBool("AnyadirTactica", {Handle(estrategia), Handle(tactica)});
    CHandle* objetivo = CrearSimple();
    LlamarBool("AnyadirObjetivo", {Handle(estrategia), Handle(objetivo)});
    // The attack fills the memory with the enemy's troops, so an unchanged count shows that it did
    // not even get that far.
    const size_t recordadas = Estrategia(estrategia)->DarMemoria()->DarTropasVistas().size();
    Llamar("TodosAlAtaque", {Texto("Barbaros")});
    EXPECT_EQ(Estrategia(estrategia)->DarMemoria()->DarTropasVistas().size(), recordadas);
    // The objective added by the script is still the only one, neither removed nor joined by
    // attacks.
    EXPECT_EQ(Estrategia(estrategia)->DarObjetivos(),
              (std::vector<CObjetivo*>{Objetivo(objetivo)}));
}

}  // namespace
