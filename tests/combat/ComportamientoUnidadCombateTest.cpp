// The soldier behaviour's fight: its reach, the approach, the choice of an opponent, the blows it
// lands and the shots it prepares and releases.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "defs/DefHabilidad.h"
#include "defs/DefProyectil.h"
#include "defs/Definiciones.h"
#include "movement/Proyectil.h"
#include "tests/combat/MundoCombate.h"
#include "tests/combat/MundoComportamientos.h"
#include "tests/combat/PraderaPrueba.h"
#include "world/NombresInternos.h"

namespace {

// A shooter in the middle of a shot: the weapon is loaded and the release has already begun.
constexpr uint32_t kDisparo = FLAG_COMPORTAMIENTO_ARMA_CARGADA | FLAG_COMPORTAMIENTO_DISPARANDO;

// A weapon's rhythm as the reader holds it: ticks between strokes and its inverse.
void PonerRitmo(TDefArma* arma, float segundos) {
    // The period must be written before its inverse is taken from it, and the seconds must be
    // above zero. The same rhythm is held twice, so changing one field alone would leave a weapon
    // that contradicts itself.
    arma->periodo = segundos * kTicksPorSegundoRitmo;
    arma->ritmo = 1.0f / arma->periodo;
}

// One Roman soldier at (10, 10) and one Gaul 0.8 away, inside the sword's reach of 1. The fixtures
// for blows and shots build on this pair and change only the weapon, the formation or the
// distance.
class CombateUnidadTest : public MundoComportamientos {
protected:
    void SetUp() override {
        MundoComportamientos::SetUp();
        // Runs once the world exists but before the first troop is made, so a derived fixture can
        // register definitions and extend the soldier's while nobody has been created from them
        // yet.
        AntesDeLasTropas();
        propia = Tropa(roma, 10.0f);
        enemiga = Tropa(galia, 14.0f);
        ASSERT_NE(propia, nullptr);
        ASSERT_NE(enemiga, nullptr);
        guerrero = Soldado(propia);
        rival = Soldado(enemiga);
        comportamiento = guerrero->DarComportamiento();
        for (CTropa* tropa : {propia, enemiga}) {
            for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
                // Every soldier is made visible through a full mask and given 1000 life, so that
                // sight and death play a part only where a test sets them itself.
                nodo->elemento->PonerMascaraVisibilidad(0xFFFF);
                nodo->elemento->PonerVida(1000);
            }
        }
        guerrero->Colocar(10.0f, 10.0f);
        rival->Colocar(10.8f, 10.0f);
        espada.rangoMax = 1.0f;
        PonerRitmo(&espada, 1.0f);
    }

    // Definitions the troops are made with.
    virtual void AntesDeLasTropas() {}
    // The soldier's body and movement become recording fakes.
    prueba::CCuerpoPrueba* CuerpoFalso(CUnidad* unidad) {
        auto* cuerpo = new prueba::CCuerpoPrueba;
        unidad->PonerCuerpo(cuerpo);
        return cuerpo;
    }
    prueba::CMovimientoPrueba* MovimientoFalso(CUnidad* unidad) {
        auto* movimiento = new prueba::CMovimientoPrueba;
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot
        // be used in a function that returns one.
        EXPECT_EQ(movimiento->Init(unidad), 0);
        unidad->PonerMovimiento(movimiento);
        return movimiento;
    }
    // Replaces the whole flag word, so 0 clears everything that an earlier step left set.
    void PonerFlagsComportamiento(uint32_t nuevos) { comportamiento->PonerFlags(nuevos); }

    CTropa* propia = nullptr;
    CTropa* enemiga = nullptr;
    CUnidad* guerrero = nullptr;
    CUnidad* rival = nullptr;
    CComportamientoUnidad* comportamiento = nullptr;
};

// --- reach ---

TEST_F(CombateUnidadTest, ReachFollowsRangeHeightAndNeverSquaresANegativeReach) {
    struct TCaso {
        const char* caso;
        int32_t tipo;
        float altura;  // of the target over the soldier
        float distancia;
        bool alcanza;
    };
    // The height of the target is taken off a ranged weapon's reach: 10 - 2 = 8 for one 2 higher,
    // 10 + 2 = 12 for one 2 lower. For one 12 higher the reach is -2, whose square of 4 would
    // wrongly admit a distance of 1. At exactly 10 higher nothing is left, and even distance 0 is
    // out of reach.
    const TCaso casos[] = {
        {"ranged, 2 below its target, at 8", TIPO_DISTANCIA, 2.0f, 8.0f, true},
        {"ranged, 2 below its target, past 8", TIPO_DISTANCIA, 2.0f, 8.1f, false},
        {"ranged, 2 above its target, at 12", TIPO_DISTANCIA, -2.0f, 12.0f, true},
        {"ranged, 2 above its target, past 12", TIPO_DISTANCIA, -2.0f, 12.1f, false},
        {"ranged, a target 12 higher at 1", TIPO_DISTANCIA, 12.0f, 1.0f, false},
        {"ranged, a target exactly 10 higher at 0", TIPO_DISTANCIA, 10.0f, 0.0f, false},
        {"close, height does not count", TIPO_CC, 5.0f, 10.0f, true},
    };
    for (const TCaso& caso : casos) {
        TDefArma arma;
        arma.tipo = caso.tipo;
        arma.rangoMax = 10.0f;
        const TVector3 punto = CrearVector3(10.0f + caso.distancia, caso.altura, 10.0f);
        // The caller passes the distance already squared; the point supplies the height.
        EXPECT_EQ(comportamiento->EnAlcance(caso.distancia * caso.distancia, arma, punto, nullptr),
                  caso.alcanza)
            << caso.caso;
    }
}

TEST_F(CombateUnidadTest, APlantedSoldierDoesNotCloseInOnATargetOffItsPlace) {
    armada.flags |= FLAG_PLANTADA;
    propia->PonerDefFormacion(&armada);
    auto* movimiento = MovimientoFalso(guerrero);
    // The soldier is put exactly on its own place in the formation, so its distance to the target
    // and the place's distance to the target are the same number in both checks.
    const TVector2D puesto =
        propia->DarPosicionFormacion(guerrero->DarFila(), guerrero->DarColumna(), false);
    guerrero->Colocar(puesto.x, puesto.z);
    TDefArma arma;
    propia->ElegirArma(&arma, -1);

    rival->Colocar(puesto.x + 0.9f, puesto.z);
    // The reach is 1 here: a target 0.9 from the place can be struck without leaving it, one at
    // 1.5 cannot.
    EXPECT_TRUE(comportamiento->ObjetivoAlcanzable(rival, arma)) << "0.9 from its place";
    rival->Colocar(puesto.x + 1.5f, puesto.z);
    EXPECT_FALSE(comportamiento->ObjetivoAlcanzable(rival, arma)) << "1.5 from its place";

    // The target has to be set first, otherwise the -1 at the end would prove nothing.
    comportamiento->PonerObjetivo(rival->DarHandle());
    comportamiento->AproximarAUnidad(rival, arma);
    // A planted soldier must not be given any walk at all, not even a short one that would be
    // cancelled later.
    EXPECT_TRUE(movimiento->destinos.empty());
    EXPECT_EQ(comportamiento->DarIdObjetivo(), -1) << "it lets the target go";
}

TEST_F(CombateUnidadTest, ASoldierOutOfReachWalksToItsTargetAndInReachFacesIt) {
    auto* movimiento = MovimientoFalso(guerrero);
    guerrero->DarControl()->TerminarAccion(false);
    TDefArma arma;
    propia->ElegirArma(&arma, -1);
    comportamiento->PonerObjetivo(rival->DarHandle());

    // 2 away with a reach of 1: one walk is ordered, straight to the target's place. The recording
    // movement does not carry the soldier there, so it still stands at (10, 10) for the second
    // half.
    rival->Colocar(12.0f, 10.0f);
    comportamiento->AproximarAUnidad(rival, arma);
    EXPECT_EQ(comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_AL_ALCANCE_UNIDAD, 0u);
    // The size is asserted before the first destination is read, since indexing an empty vector is
    // undefined.
    ASSERT_EQ(movimiento->destinos.size(), 1u);
    EXPECT_FLOAT_EQ(movimiento->destinos[0].x, 12.0f);

    // Now 0.9 away, purely along z, which is inside the reach and makes the expected angle a
    // quarter turn: the angle is measured from the x axis towards z.
    rival->Colocar(10.0f, 10.9f);
    comportamiento->AproximarAUnidad(rival, arma);
    EXPECT_NE(comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_AL_ALCANCE_UNIDAD, 0u);
    EXPECT_NEAR(guerrero->DarAngulo(), 3.14159265f / 2.0f, 1e-5f) << "it faces the target";
    // State 0 is a movement at rest, and 1 is one that is walking.
    EXPECT_EQ(movimiento->DarEstado(), 0) << "its walk ended";
}

TEST_F(CombateUnidadTest, ASoldierGoesRoundATestudoWithOneDrawToTheTargetsPlace) {
    // The testudo belongs to the target's formation, not the soldier's: it is enemiga that
    // receives it.
    armada.tortuga = true;
    enemiga->PonerDefFormacion(&armada);
    guerrero->DarControl()->TerminarAccion(false);
    TDefArma arma;
    propia->ElegirArma(&arma, -1);
    rival->Colocar(13.0f, 10.0f);
    comportamiento->PonerObjetivo(rival->DarHandle());
    // The seed is read just before the approach, so the comparison afterwards covers that call
    // alone and allows it exactly one draw.
    const uint32_t semilla = DarSemillaAleatorio();
    comportamiento->AproximarAUnidad(rival, arma);
    EXPECT_EQ(DarSemillaAleatorio(), SiguienteSemillaAleatorio(semilla));
    // The soldier's real movement is used here, not the recording one, because the route itself
    // matters: however it goes round, its final destination must be the target's own place at 13.
    const CMovimientoUnidad* movimiento = guerrero->DarMovimiento();
    ASSERT_NE(movimiento, nullptr);
    EXPECT_EQ(movimiento->DarEstado(), 1);
    EXPECT_FLOAT_EQ(movimiento->DarDestino()->x, 13.0f) << "the walk ends at the target";
}

// --- target choice ---

TEST_F(CombateUnidadTest, AFullSoldierHasNoRoomForAFourthFighterButStillForAFreeShooter) {
    // Each attacker weighs 1 and the soldier admits 3, so three fighters fill it and a fourth
    // would make 4.
    soldado->maxPesoAtacantes = 3;
    soldado->pesoPropioAtacante = 1;
    TDefUnidad* arquero =
        CDefinicionesTropaPrueba::Unidad("ARQUERO", "INFANTERIA_LIGERA", -1, "CUADRO");
    // The flag on the unit's definition is what makes its soldiers count as shooters; the archers
    // are not given a target in this test.
    arquero->flags |= FLAG_ATACA_DISTANCIA;
    CTropa* arqueros = Tropa(roma, 6.0f, "ARQUERO");
    ASSERT_NE(arqueros, nullptr);
    CComportamientoUnidad* atacado = rival->DarComportamiento();
    for (int n = 0; n < 3; n++) {
        // Taking a target is what lists the attacker with it, so these three calls fill the
        // rival's list.
        Soldado(propia, n)->DarComportamiento()->PonerObjetivo(rival->DarHandle());
    }
    ASSERT_EQ(atacado->DarNumAtacantes(), 3);
    EXPECT_FALSE(atacado->HayHuecoParaAtacar(Soldado(propia, 3)));
    // The same full list that refuses the fourth swordsman lets a shooter in. The troop overload
    // answers alike: yes for the archers, no for the swordsmen.
    EXPECT_TRUE(atacado->HayHuecoParaAtacar(Soldado(arqueros, 0)));
    EXPECT_TRUE(atacado->HayHuecoParaAtacar(arqueros)) << "a troop that shoots";
    EXPECT_FALSE(atacado->HayHuecoParaAtacar(propia));
}

TEST_F(CombateUnidadTest, TheTargetsTroopListsEachSoldierAttackingItsSoldiersUntilItStops) {
    CComportamientoTropa* suya = enemiga->DarComportamiento();
    CComportamientoUnidad* otro = Soldado(propia, 1)->DarComportamiento();
    comportamiento->PonerObjetivo(rival->DarHandle());
    otro->PonerObjetivo(Soldado(enemiga, 2)->DarHandle());
    // Two soldiers of one troop attacking two different soldiers make a single contact, with both
    // of them inside it; contacts are kept per attacking troop.
    ASSERT_EQ(suya->DarContactos().DarNumElementos(), 1);
    // This pointer is used across the changes below and stays good only while the contact exists.
    // The last stop removes the contact, so it must not be read after that.
    const TContactoTropa* contacto = suya->DarContactos()[0];
    EXPECT_EQ(contacto->idTropa, propia->DarHandle());
    EXPECT_EQ(contacto->unidades.DarNumElementos(), 2);

    // Only the soldier that stops leaves the contact; the other one keeps it alive.
    comportamiento->DejarDeAtacar();
    ASSERT_EQ(contacto->unidades.DarNumElementos(), 1);
    EXPECT_EQ(contacto->unidades[0], Soldado(propia, 1)->DarHandle());
    otro->PonerObjetivo(Soldado(enemiga, 3)->DarHandle());
    EXPECT_EQ(contacto->unidades.DarNumElementos(), 1) << "a new opponent in the same troop";
    otro->DejarDeAtacar();
    // When the last soldier of a troop stops, its contact goes too, so no empty contacts stay in
    // the list.
    EXPECT_EQ(suya->DarContactos().DarNumElementos(), 0);
}

TEST_F(CombateUnidadTest, TheNearestAttackerIsChosenTheFirstOfEqualsAndTheUnfitLeaveTheList) {
    CUnidad* primero = Soldado(enemiga, 1);
    CUnidad* segundo = Soldado(enemiga, 2);
    CUnidad* muerto = Soldado(enemiga, 3);
    // Two attackers at an equal distance of 1 on opposite sides, and a third at 0.5 that would win
    // if its death were not noticed.
    primero->Colocar(10.0f, 11.0f);
    segundo->Colocar(10.0f, 9.0f);
    muerto->Colocar(10.0f, 10.5f);
    // The targets are set while all three are alive, so the dead one really is on the list, and
    // before the others. Of the two equals, primero is listed first and therefore wins.
    for (CUnidad* atacante : {muerto, primero, segundo}) {
        atacante->DarComportamiento()->PonerObjetivo(guerrero->DarHandle());
    }
    muerto->PonerVida(0);
    EXPECT_EQ(comportamiento->ElegirAtacanteCercano(false), primero);
    EXPECT_EQ(comportamiento->DarNumAtacantes(), 2) << "the dead one left the list";

    primero->PonerMascaraVisibilidad(0);
    // Losing sight of primero makes the choice fall on segundo. The search itself removes those it
    // cannot use, so each call may shorten the list.
    EXPECT_EQ(comportamiento->ElegirAtacanteCercano(false), segundo);
    EXPECT_EQ(comportamiento->DarNumAtacantes(), 1) << "the unseen one left the list";
}

TEST_F(CombateUnidadTest, ASoldierWithoutOpponentTurnsOnItsCloseAttackerAndMarksTheChoice) {
    CUnidad* atacante = Soldado(enemiga, 1);
    // 0.5 away, inside the reach of 1, so the choice and the first strike can both happen within
    // one call.
    atacante->Colocar(10.5f, 10.0f);
    atacante->DarComportamiento()->PonerObjetivo(guerrero->DarHandle());
    MovimientoFalso(guerrero);
    comportamiento->CombatirMovil();
    // rival stands at 0.8 but attacks nobody, so the answer has to come from the list of
    // attackers.
    EXPECT_EQ(comportamiento->DarIdObjetivo(), atacante->DarHandle());
    EXPECT_NE(comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_RESPONDIENDO, 0u);
    EXPECT_NE(comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_GOLPEANDO, 0u) << "in reach: it strikes";
}

// --- blows ---

class GolpesUnidadTest : public CombateUnidadTest {
protected:
    void SetUp() override {
        CombateUnidadTest::SetUp();
        defensa = CrearDefinicion<TDanyoNombrado>();
        std::strcpy(defensa->nombre, "NORMAL");
        ASSERT_NE(soldado->danyosEstado.Anyadir(defensa), nullptr);
        // The formation names its defence, and the soldier's definition holds the record under
        // that name. Both must say NORMAL, or the tests would change a record that no blow
        // consults.
        std::strcpy(defensiva.defensa, "NORMAL");
        defensiva.movilidad = MOVILIDAD_MOVIL;
        defensiva.armaCuerpoCuerpo = &espada;
        enemiga->PonerDefFormacion(&defensiva);
        // The fight needs a target before the first stroke; the tests of blows start with it
        // already set.
        comportamiento->PonerObjetivo(rival->DarHandle());
    }
    // One stroke started and its blow landed; the hit points it took.
    int32_t Golpe(CUnidad* victima) {
        // The stroke is aimed at rival whoever the victim is. The parameter only says whose life
        // is measured, which lets one test show that a blow aimed at a crew soldier lands on its
        // machine.
        const int32_t antes = victima->DarVida();
        comportamiento->IniciarGolpe(rival);
        comportamiento->ResolverGolpe();
        return antes - victima->DarVida();
    }

    TDanyoNombrado* defensa = nullptr;
    CDefFormacion defensiva;
};

TEST_F(GolpesUnidadTest, EachLandedBlowDealsTheWeaponsDamageTimesItsRhythmFactor) {
    struct TCaso {
        const char* caso;
        TDanyo ataque;
        float segundos;
        TDanyo defensa;
        uint32_t flagsSoldado;
        int32_t danyo;
    };
    // A higher defence value lets more through: 30 against 100 takes 2, against 10 only 1. With
    // the maximum damage flag a defence of 10 also gives 2, the same as 100. Even a very weak blow
    // still takes 1.
    const TCaso casos[] = {
        {"melee 30 on 100 at 1.0 s", {30, 0, 0, 0, 0}, 1.0f, {100, 100, 100, 100, 100}, 0, 2},
        {"melee 15 on 100 at 1.0 s", {15, 0, 0, 0, 0}, 1.0f, {100, 100, 100, 100, 100}, 0, 1},
        {"the sample legionary on a Gaulish warrior", {12, 0, 0, 0, 2}, 1.32f,
         {90, 80, 100, 100, 100}, 0, 1},
        {"maximum damage on defence 100", {30, 0, 0, 0, 0}, 1.0f, {100, 100, 100, 100, 100},
         FLAG_MAXIMO_DANYO, 2},
        {"maximum damage on defence 10", {30, 0, 0, 0, 0}, 1.0f, {10, 10, 10, 10, 10},
         FLAG_MAXIMO_DANYO, 2},
        {"melee 30 on defence 10", {30, 0, 0, 0, 0}, 1.0f, {10, 10, 10, 10, 10}, 0, 1},
    };
    for (const TCaso& caso : casos) {
        // Weapon, rhythm, defence and soldier flags are shared objects, so all four are written in
        // every case and nothing carries over from the one before.
        espada.danyo = caso.ataque;
        PonerRitmo(&espada, caso.segundos);
        defensa->danyo = caso.defensa;
        soldado->flags = caso.flagsSoldado;
        EXPECT_EQ(Golpe(rival), caso.danyo) << caso.caso;
        // The stroke has to be closed, and the striking state cleared, before the next case can
        // begin a new one.
        comportamiento->GolpeTerminado();
        comportamiento->PonerGolpeando(false);
    }
}

// A blow on grass meets the meadow's own defence, and its fire counts as 100: the grass takes
// the fire defence value; a meadow without a defence record takes the weapon's damage as is.
TEST_F(GolpesUnidadTest, ABlowOnGrassMeetsTheMeadowsDefenceAndSetsItAlight) {
    struct TCaso {
        const char* caso;
        bool conDefensa;
        TDanyo defensa;
        int32_t danyo;
        int32_t fuego;
    };
    const TCaso casos[] = {
        {"defence 100, fire defence 300", true, {100, 100, 300, 100, 100}, 2, 300},
        {"defence 50, fire defence 120", true, {50, 100, 120, 100, 100}, 1, 120},
        {"no defence record", false, {}, 0, 0},
    };
    // The weapon has no fire of its own, so the fire expected in the first two cases comes from
    // the blow counting as 100: against a fire defence of 300 that gives 300, against 120 it gives
    // 120.
    espada.danyo = TDanyo{30, 0, 0, 0, 0};
    for (const TCaso& caso : casos) {
        // A new meadow for each case, so that the cell starts with its full life again and is not
        // already alight.
        prueba::CPraderaPrueba pradera;
        pradera.Init(&mundo, caso.conDefensa ? &caso.defensa : nullptr);
        CEnteCasilla* casilla = pradera.Casilla();
        ASSERT_NE(casilla, nullptr) << caso.caso;
        comportamiento->GolpearCasilla(casilla);
        // 60 is the cell's starting life. Halving the defence from 100 to 50 halves the damage
        // from 2 to 1.
        EXPECT_EQ(60 - casilla->DarVida(), caso.danyo) << caso.caso;
        EXPECT_EQ(casilla->DarFuego(), caso.fuego) << caso.caso;
        // The cell is alight in all three cases, even the one where its fire value stays at 0, so
        // the flag must not be inferred from that value.
        EXPECT_NE(casilla->DarFlagsEstado() & FLAG_CASILLA_ENCENDIDA, 0) << caso.caso;
    }
}

TEST_F(GolpesUnidadTest, ABlowAtACrewSoldierHurtsItsMachine) {
    CDefinicionesTropaPrueba::Unidad("BALISTA", "BALISTA", ESPECIAL_MAQUINA, "CUADRO");
    auto* maquina = new CUnidad;
    ASSERT_EQ(maquina->Init("BALISTA", CrearVector3(15.0f, 0.0f, 10.0f), 0.0f, &mundo), 0);
    ASSERT_TRUE(enemiga->AnyadirUnidad(maquina));
    // Belonging to the troop is not enough: the troop must also name the unit as its machine for
    // the blows to be passed on to it.
    enemiga->PonerIdMaquina(maquina->DarHandle());
    maquina->PonerVida(500);
    espada.danyo = TDanyo{30, 0, 0, 0, 0};
    defensa->danyo = TDanyo{100, 100, 100, 100, 100};
    // The same 30 against 100 at one second that takes 2 from a soldier takes 2 from the machine.
    EXPECT_EQ(Golpe(maquina), 2);
    EXPECT_EQ(rival->DarVida(), 1000) << "the crew soldier is spared";
}

// An ambush's deadly touch comes from the ability active on the troop: it kills, frees the
// victim's troop from the ambush's hold, and its last use ends the ability.
TEST_F(GolpesUnidadTest, AnActiveDeadlyTouchKillsAndFreesTheSurprisedTroop) {
    auto* sorpresa = CrearDefinicion<TDefHabilidad>();
    sorpresa->nombre = InternarNombre("ATAQUE_SORPRESA");
    sorpresa->flagsTipo = FLAG_CONTACTO_MORTAL;
    sorpresa->flagsActivacion = FLAG_HABILIDAD_ATAQUE_SORPRESA;
    // Registered before it is activated, because the troop is later asked for the ability by its
    // name.
    ASSERT_EQ(RegistrarDefHabilidad(sorpresa), 0);
    propia->ActivarHabilidad(sorpresa, nullptr);
    // A single use is granted, so one kill is also the last one and must end the ability.
    propia->PonerContactosMortales(1);
    // Two holds are set so that the test can tell freeing the movement from clearing everything:
    // the engagement hold must remain.
    enemiga->PonerBloqueos(BLOQUEO_MOVIMIENTO | BLOQUEO_ENFRENTAMIENTO);

    comportamiento->IniciarGolpe(rival);
    // The victim is dead as soon as the stroke starts; a deadly touch does not wait for
    // ResolverGolpe as an ordinary blow does.
    EXPECT_EQ(rival->DarVida(), 0);
    EXPECT_EQ(enemiga->DarBloqueos(), BLOQUEO_ENFRENTAMIENTO) << "only the ambush's hold goes";
    EXPECT_FALSE(propia->TieneHabilidadActiva("ATAQUE_SORPRESA")) << "the ability ended";
}

TEST_F(GolpesUnidadTest, ADeadlyContactKillsOnceAndItsLastUseEndsTheAbility) {
    auto* mortal = CrearDefinicion<TDefHabilidad>();
    mortal->nombre = InternarNombre("TOQUE_MORTAL");
    mortal->flagsTipo = FLAG_CONTACTO_MORTAL;
    ASSERT_EQ(RegistrarDefHabilidad(mortal), 0);
    // Here the ability is the one in progress on the troop's control, not one activated on the
    // troop, and the deadly touch has to work from either source.
    propia->DarControl().PonerHabilidadEnCurso(mortal);
    propia->PonerContactosMortales(1);

    comportamiento->IniciarGolpe(rival);
    EXPECT_EQ(rival->DarVida(), 0);
    EXPECT_EQ(propia->DarMuertesCausadas(), 1);
    EXPECT_EQ(propia->DarContactosMortales(), 0);
    EXPECT_EQ(propia->DarControl().DarHabilidadEnCurso(), nullptr) << "the ability ended";

    CUnidad* otro = Soldado(enemiga, 1);
    comportamiento->GolpeTerminado();
    comportamiento->IniciarGolpe(otro);
    // The stroke is started but not resolved, and ordinary damage lands only on resolving. The
    // full 1000 therefore shows that no deadly touch was left, not that the blow was weak.
    EXPECT_EQ(otro->DarVida(), 1000) << "no second deadly touch";
}

TEST_F(GolpesUnidadTest, ABlowThatKillsEndsTheFightAndAMirageTargetEndsItAtOnce) {
    espada.danyo = TDanyo{30, 0, 0, 0, 0};
    defensa->danyo = TDanyo{100, 100, 100, 100, 100};
    // Exactly what one blow takes with these numbers, so the life reaches 0 without going past it.
    rival->PonerVida(2);
    Golpe(rival);
    EXPECT_EQ(rival->DarVida(), 0);
    EXPECT_EQ(comportamiento->DarIdObjetivo(), -1);

    CUnidad* otro = Soldado(enemiga, 1);
    enemiga->PonerFlags(enemiga->DarFlags() | FLAG_TROPA_ESPEJISMO);
    comportamiento->PonerObjetivo(otro->DarHandle());
    // The mirage's soldier keeps its full life, so this fight ends because of the flag on the
    // troop and not because of a death.
    comportamiento->IniciarGolpe(otro);
    comportamiento->ResolverGolpe();
    EXPECT_EQ(comportamiento->DarIdObjetivo(), -1);
}

// --- shots ---

class DisparosUnidadTest : public CombateUnidadTest {
protected:
    void AntesDeLasTropas() override {
        veneno = CrearDefinicion<TDefHabilidad>();
        veneno->nombre = InternarNombre("VENENO");
        // The ability is registered first, and only then is its name added to the soldier's
        // definition; both must be done before the troops are made.
        ASSERT_EQ(RegistrarDefHabilidad(veneno), 0);
        ASSERT_NE(soldado->habilidades.Insertar(InternarNombre("VENENO"), -1), -1);
        auto* flecha = CrearDefinicion<TDefProyectil>();
        std::strcpy(flecha->nombre, "flecha");
        DarListaDefProyectiles()->Anyadir(flecha);
        arco.tipo = TIPO_DISTANCIA;
        arco.rangoMax = 10.0f;
        // The bow refers to its projectile by name, so it has to match the definition added just
        // above.
        std::strcpy(arco.municion, "flecha");
        PonerRitmo(&arco, 2.0f);
        tiradores.armaDistancia = &arco;
        tiradores.movilidad = MOVILIDAD_MOVIL;
    }
    void SetUp() override {
        CombateUnidadTest::SetUp();
        // The troop is first made with its ordinary formation and then given the shooting one. The
        // rival moves to 6 away, well within the bow's range of 10 but out of the sword's reach.
        propia->PonerDefFormacion(&tiradores);
        rival->Colocar(16.0f, 10.0f);
        cuerpo = CuerpoFalso(guerrero);
    }
    // Shoots at the target with the flags; whether the shot asked to stop.
    bool Disparar(CEnte* objetivo, uint32_t flagsComportamiento) {
        // The flags are replaced before the shot, so each call starts in the state it names,
        // whatever the one before left behind.
        PonerFlagsComportamiento(flagsComportamiento);
        return comportamiento->DispararObjetivo(objetivo);
    }
    // The count is kept by the troop's behaviour, not by the soldier's.
    int32_t EnVuelo() const { return propia->DarComportamiento()->DarProyectilesEnVuelo(); }

    TDefHabilidad* veneno = nullptr;
    TDefArma arco;
    CDefFormacion tiradores;
    prueba::CCuerpoPrueba* cuerpo = nullptr;
};

TEST_F(DisparosUnidadTest, AnUnloadedShooterOnlyLoadsAndOneMidShotDoesNothing) {
    // With no flags set the call only asks the body to load. No projectile exists yet, so nothing
    // can be in flight.
    EXPECT_FALSE(Disparar(rival, 0));
    EXPECT_EQ(cuerpo->Contar("Cargar"), 1);
    EXPECT_EQ(EnVuelo(), 0);
    EXPECT_EQ(comportamiento->DarProyectil(), nullptr);

    // Forgets the loading request of the first half, so that an empty list really means the second
    // call asked for nothing.
    cuerpo->peticiones.clear();
    EXPECT_FALSE(Disparar(rival, kDisparo));
    EXPECT_TRUE(cuerpo->peticiones.empty());
    EXPECT_EQ(EnVuelo(), 0);
    EXPECT_EQ(mundo.DarProyectilesVolando().DarNumElementos(), 0);
}

TEST_F(DisparosUnidadTest, AReleaseSendsTheShotIntoTheWorldAndCountsItInFlight) {
    // Loaded but not yet firing is the one state that releases: the shot passes to the world's
    // list and is counted by the troop.
    EXPECT_FALSE(Disparar(rival, FLAG_COMPORTAMIENTO_ARMA_CARGADA));
    EXPECT_EQ(EnVuelo(), 1);
    EXPECT_EQ(mundo.DarProyectilesVolando().DarNumElementos(), 1);
    EXPECT_EQ(comportamiento->DarProyectil(), nullptr) << "the world owns it";
    EXPECT_NE(comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO, 0u);
    EXPECT_EQ(cuerpo->Contar("Cargar"), 0);
}

TEST_F(DisparosUnidadTest, APoisonedShotNeedsVenenoUsableNowAndNeverGoesToAMachine) {
    struct TCaso {
        const char* caso;
        bool activa;
        int32_t mana;
        bool maquina;
        bool envenenado;
    };
    // The minimum is an absolute 50, so 100 mana allows the poison and 10 does not, even with the
    // ability in progress.
    veneno->minimoMana.absoluto = true;
    veneno->minimoMana.valor = 50.0f;
    const TCaso casos[] = {
        {"active and usable", true, 100, false, true},
        {"not active", false, 100, false, false},
        {"active without its minimum mana", true, 10, false, false},
        {"at a machine", true, 100, true, false},
    };
    CDefinicionesTropaPrueba::Unidad("BALISTA", "BALISTA", ESPECIAL_MAQUINA, "CUADRO");
    auto* maquina = new CUnidad;
    ASSERT_EQ(maquina->Init("BALISTA", CrearVector3(15.0f, 0.0f, 10.0f), 0.0f, &mundo), 0);
    ASSERT_TRUE(enemiga->AnyadirUnidad(maquina));
    for (const TCaso& caso : casos) {
        // Ability and mana are set in every case, so the machine case has everything poison needs
        // and only its target can rule it out.
        propia->DarControl().PonerHabilidadEnCurso(caso.activa ? veneno : nullptr);
        propia->PonerMana(caso.mana);
        comportamiento->PrepararProyectil(caso.maquina ? maquina : rival, nullptr);
        ASSERT_NE(comportamiento->DarProyectil(), nullptr) << caso.caso;
        EXPECT_EQ((comportamiento->DarProyectil()->DarFlags() & PROYECTIL_ENVENENADO) != 0,
                  caso.envenenado)
            << caso.caso;
        comportamiento->DejarDeAtacar();
    }
}

TEST_F(DisparosUnidadTest, AShooterFightsHandToHandWithinItsMinimumRangeAndShootsBeyond) {
    // With a minimum of 2 and a maximum of 10, the rival at 11 is 1 away and too near to shoot,
    // while at 16 it is 6 away and in range.
    arco.rangoMin = 2.0f;
    comportamiento->PonerObjetivo(rival->DarHandle());
    rival->Colocar(11.0f, 10.0f);
    comportamiento->CombatirADistancia(rival);
    EXPECT_NE(comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_EN_COMBATE, 0u);
    EXPECT_NE(comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_DISPARANDO, 0u);
    // Near the target both the combat and the firing flags go on, yet the bow is not loaded: the
    // flag alone does not mean that an arrow is on its way.
    EXPECT_EQ(cuerpo->Contar("Cargar"), 0);

    // Both the flags and the combat state are cleared, or the second half would start in the
    // middle of the hand-to-hand fight.
    PonerFlagsComportamiento(0);
    comportamiento->PonerEnCombate(false);
    rival->Colocar(16.0f, 10.0f);
    comportamiento->CombatirADistancia(rival);
    EXPECT_EQ(cuerpo->Contar("Cargar"), 1) << "it loads to shoot";
    EXPECT_EQ(comportamiento->DarIdObjetivo(), rival->DarHandle());
}

TEST_F(DisparosUnidadTest, AHeldAbilityCostsItsManaPerShotUnlessAbilitiesAreFree) {
    struct TCaso {
        const char* caso;
        int32_t mana;
        uint32_t depuracion;
        int32_t queda;
    };
    // The price is an absolute 30: 100 leaves 70, while 10 leaves 0 and not -20. With the
    // debugging bits for free abilities the 100 stays whole.
    const TCaso casos[] = {
        {"enough mana", 100, 0, 70},
        {"not enough", 10, 0, 0},
        {"free abilities", 100, 0x8 | 0x100000, 100},
    };
    veneno->gastoManaPorDisparo.absoluto = true;
    veneno->gastoManaPorDisparo.valor = 30.0f;
    for (const TCaso& caso : casos) {
        comportamiento->PonerHabilidad(veneno);
        propia->PonerMana(caso.mana);
        modo.depuracion = caso.depuracion;
        comportamiento->GastarManaHabilidad();
        EXPECT_EQ(propia->DarMana(), caso.queda) << caso.caso;
    }
    comportamiento->PonerHabilidad(nullptr);
    comportamiento->GastarManaHabilidad();
    // The mana is still the 100 of the last case, which was not charged, so it also shows that an
    // empty ability is accepted and costs nothing.
    EXPECT_EQ(propia->DarMana(), 100) << "nothing held, nothing paid";
}

TEST_F(DisparosUnidadTest, AThrowIntoACarrierWaitsAHalfToOneAndAHalfRhythms) {
    TDefArma lanzamiento;
    lanzamiento.flags = FLAG_ARMA_CONTENEDOR;
    // A period of 30 bounds the wait: the half is 15 and one and a half is 45, which is not
    // reached, so the counts run from 15 to 44.
    lanzamiento.periodo = 30.0f;
    for (uint32_t semilla : {1u, 77u, 4242u, 99999u}) {
        PonerSemillaAleatorio(semilla);
        PonerFlagsComportamiento(0);
        // A count of 1 is about to run out, so this single call has to load the weapon and choose
        // the next wait.
        comportamiento->PonerCuentaLanzamiento(1);
        comportamiento->AtacarContenedor(rival, lanzamiento);
        EXPECT_NE(comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_ARMA_CARGADA, 0u);
        EXPECT_GE(comportamiento->DarCuentaLanzamiento(), 15);
        EXPECT_LE(comportamiento->DarCuentaLanzamiento(), 44);
        // Several seeds spread the wait over its range, and in each the call may draw only once,
        // so the random sequence stays in step for whatever follows.
        EXPECT_EQ(DarSemillaAleatorio(), SiguienteSemillaAleatorio(semilla)) << "one draw";
    }
}

}  // namespace
