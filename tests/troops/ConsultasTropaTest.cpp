// The troop's queries and small operations: who sees a hidden troop, when it is busy, its
// aggression radius, whether it is off the map, how it follows its soldiers on or off a wall,
// the script's reveal to the local player and its screen rectangle.
#include <vector>

#include <gtest/gtest.h>

#include "movement/Direccion.h"

#include "defs/DefArma.h"
#include "world/NombresInternos.h"
#include "map/Fortaleza.h"
#include "map/IRenderContext.h"
#include "map/Muralla.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "movement/presentation/DepuracionTropa.h"
#include "combat/ComportamientoTropa.h"
#include "movement/MovimientoTropa.h"
#include "troops/CerebroTropa.h"
#include "movement/MovimientoUnidad.h"
#include "tests/troops/FormacionTropaPrueba.h"
#include "troops/Civilizacion.h"
#include "world/MapaVisibilidad.h"

namespace {

// Adds nothing to the formation fixture, from which the tests take the formation filas, the
// soldier type soldado and helpers such as Tropa and Civilizacion. It gives this suite its own
// name and is the base of the wall and reveal fixtures below.
class ConsultasTropaTest : public FormacionTropaPrueba {};

// Two conditions must both hold: the player's bit is set in the troop's mask, and the troop is
// either not hidden or hidden from somebody else. Rows three and four differ just in the player:
// both have the bit and a hidden troop, but player 1 owns it and player 3 does not.
TEST_F(ConsultasTropaTest, AHiddenTroopIsSeenOnlyByItsOwnerAndAlliesWithTheMaskBit) {
    struct Caso {
        bool oculta;
        bool bitMascara;
        int jugador;  // the troop's owner is player 1
        bool visible;
    };
    const Caso casos[] = {
        {false, true, 3, true},  {false, false, 1, false}, {true, true, 1, true},
        {true, true, 3, false},  {true, false, 1, false},
    };
    CCivilizacion* duenya = Civilizacion(1, false);
    CTropa* tropa = Tropa(2, &filas);
    tropa->PonerCivilizacion(duenya);
    for (const Caso& c : casos) {
        // Just the hidden bit is taken out and put back, so the troop's other flags stay as they
        // were when it was made.
        const uint32_t sin = tropa->DarFlags() & ~FLAG_TROPA_OCULTA_BOSQUE;
        tropa->PonerFlags(c.oculta ? sin | FLAG_TROPA_OCULTA_BOSQUE : sin);
        // Player n has bit n, so player 3 is the value 8.
        tropa->PonerMascaraVisibilidad(c.bitMascara ? uint16_t(1u << c.jugador) : 0);
        EXPECT_EQ(tropa->EsVisiblePara(c.jugador), c.visible)
            << c.oculta << " " << c.bitMascara << " " << c.jugador;
    }
    // The troop lets go of its side here, so it holds no pointer to it when the fixture takes both
    // down.
    tropa->PonerCivilizacion(nullptr);
}

// A list counts the walks open on it. Starting the same iterator on another troop must lower the
// count of the first list as well as raise that of the second, or the first would look as if it
// were still being walked.
TEST_F(ConsultasTropaTest, AnOutsideWalkOverTheSoldiersCountsOnTheListAndLetsTheOldOneGo) {
    CTropa* tropa = Tropa(3, &filas);
    CTropa* otra = Tropa(2, &filas, 20.0f, 20.0f);
    std::vector<const CUnidad*> vistas;
    {
        // The inner block bounds the iterator's life: the check after it needs the iterator to be
        // gone, and the count has to be back at zero by then.
        CIteradorLista<CUnidad*> iterador;
        otra->IniciarRecorridoUnidades(&iterador);
        EXPECT_EQ(otra->DarUnidades().DarRecorridos(), 1);
        tropa->IniciarRecorridoUnidades(&iterador);
        EXPECT_EQ(otra->DarUnidades().DarRecorridos(), 0) << "the previous walk is let go";
        EXPECT_EQ(tropa->DarUnidades().DarRecorridos(), 1);
        for (; !iterador.Terminado(); iterador.Siguiente()) {
            vistas.push_back(iterador.DarElemento());
        }
    }
    EXPECT_EQ(tropa->DarUnidades().DarRecorridos(), 0);
    EXPECT_EQ(vistas, (std::vector<const CUnidad*>{tropa->DarUnidad(0), tropa->DarUnidad(1),
                                                   tropa->DarUnidad(2)}));
}

TEST_F(ConsultasTropaTest, OptionBitsAreSetAndClearedOneByOneAndTheRunBitSwitchesRunning) {
    // The formation must allow running for the run option to have its effect.
    filas.flags |= FLAG_CORRER;
    CTropa* tropa = Tropa(3, &filas);
    tropa->PonerOpciones(OPCION_OFENSIVA);
    // New options are added to those already set, so OPCION_OFENSIVA is still there afterwards. Of
    // these bits only OPCION_CORRER also changes a flag of the troop, and it does so in both
    // directions.
    tropa->PonerOpciones(OPCION_CORRER | OPCION_SIN_ENFRENTAMIENTO);
    EXPECT_EQ(tropa->DarOpciones(), uint32_t(OPCION_OFENSIVA | OPCION_CORRER |
                                             OPCION_SIN_ENFRENTAMIENTO));
    EXPECT_NE(tropa->DarFlags() & FLAG_TROPA_CORRIENDO, 0u);
    tropa->QuitarOpciones(OPCION_SIN_ENFRENTAMIENTO);
    EXPECT_NE(tropa->DarFlags() & FLAG_TROPA_CORRIENDO, 0u) << "other bits leave the pace alone";
    tropa->QuitarOpciones(OPCION_CORRER);
    EXPECT_EQ(tropa->DarOpciones(), uint32_t(OPCION_OFENSIVA));
    EXPECT_EQ(tropa->DarFlags() & FLAG_TROPA_CORRIENDO, 0u);
}

TEST_F(ConsultasTropaTest, OnlySoldiersBoundToAStructureMakeTheTroopBusy) {
    CTropa* tropa = Tropa(3, &filas);
    tropa->DarMovimiento()->PonerEstado(MOVIMIENTO_AVANZANDO);
    EXPECT_FALSE(tropa->EstaOcupada()) << "moving is not being busy";
    // No structure is made for the number 77: binding stores the id, and any id other than -1 is
    // enough to make the troop busy. Passing -1 releases it again.
    tropa->AsignarEstructura(77);
    EXPECT_TRUE(tropa->EstaOcupada());
    EXPECT_EQ(tropa->DarEstructuraAsignada(), 77);
    tropa->AsignarEstructura(-1);
    EXPECT_FALSE(tropa->EstaOcupada());
    EXPECT_EQ(tropa->DarEstructuraAsignada(), -1);
}

// What has to be cleared is spread over three objects: companions in the controller, the no
// engagement flag in the brain and the protected troop in the behaviour. The test sets all of them
// first, so that a part LimpiarOrden forgot would show.
TEST_F(ConsultasTropaTest, ClearingTheOrderDropsCompanionsEngagementHoldAndProtection) {
    CTropa* tropa = Tropa(2, &filas);
    CTropa* companera = Tropa(2, &filas, 5.0f, 5.0f);
    tropa->DarControl().AnyadirAcompanyante(companera);
    ASSERT_NE(tropa->DarCerebro(), nullptr);
    tropa->DarCerebro()->PonerSinEnfrentamiento(true);
    ASSERT_NE(tropa->DarComportamiento(), nullptr);
    tropa->DarComportamiento()->Proteger(companera->DarHandle());
    tropa->LimpiarOrden(false);
    EXPECT_EQ(tropa->DarControl().DarAcompanyantes().DarNumElementos(), 0);
    EXPECT_EQ(tropa->DarCerebro()->DarFlags() & CEREBRO_SIN_ENFRENTAMIENTO, 0u);
    EXPECT_EQ(tropa->DarComportamiento()->DarIdTropaProtegida(), -1);
}

// Both sides are compared as squares: the type already stores its radius squared, and the weapon's
// range is squared before the comparison. A range of 4 gives 16, less than 125, so the type's
// value stays; a range of 20 gives 400 and wins.
TEST_F(ConsultasTropaTest, TheAggressionRadiusIsTheLargerOfTheTypesAndTheWeaponsRange) {
    struct Caso {
        float alcance;  // 0: no weapon
        float esperado;
    };
    soldado->radio2Agresion = 125.0f;
    const Caso casos[] = {{0.0f, 125.0f}, {4.0f, 125.0f}, {20.0f, 400.0f}};
    TDefArma arma;
    for (const Caso& c : casos) {
        arma.rangoMax = c.alcance;
        // The weapon is put in place before the troop is made and given its formation, so each row
        // needs a fresh troop.
        filas.armaDistancia = c.alcance > 0.0f ? &arma : nullptr;
        CTropa* tropa = Tropa(2, &filas);
        tropa->PonerDefFormacion(&filas);
        EXPECT_FLOAT_EQ(tropa->DarRadio2Agresion(), c.esperado) << c.alcance;
    }
    // The weapon is a local variable, while the formation belongs to the fixture and lives on, so
    // the pointer is taken back before the test ends.
    filas.armaDistancia = nullptr;
}

// The map reaches to 20 here, and 20 itself is still inside. A troop with no soldiers is judged by
// its reference point alone; with soldiers, a single one inside is enough to keep the troop on the
// map.
TEST_F(ConsultasTropaTest, ATroopIsOffTheMapWhenItsPointAndEverySoldierAre) {
    struct Caso {
        const char* nombre;
        float x;  // the reference point; the soldiers stand at 10
        int32_t soldados;
        bool fuera;
    };
    const Caso casos[] = {
        {"empty, inside", 20.0f, 0, false},  // the bound belongs to the map
        {"empty, outside", 21.0f, 0, true},
        {"outside with a soldier inside", 21.0f, 2, false},
    };
    for (const Caso& c : casos) {
        CTropa* tropa = Tropa(c.soldados, &filas);
        // This moves the reference point and leaves the soldiers where they were, which is what
        // makes the third row possible.
        tropa->PonerPosicion3D(CrearVector3(c.x, 0.0f, 10.0f));
        EXPECT_EQ(tropa->EstaFueraDelMapa(), c.fuera) << c.nombre;
    }
    // The case below zero, with both the soldier and the point outside; they are moved one by one
    // because neither takes the other along.
    CTropa* lejos = Tropa(1, &filas);
    lejos->DarUnidad(0)->PonerPosicion3D(CrearVector3(-1.0f, 0.0f, 5.0f));
    lejos->PonerPosicion3D(CrearVector3(-1.0f, 0.0f, 5.0f));
    EXPECT_TRUE(lejos->EstaFueraDelMapa());
}

// Placed at a point, a slot that would fall on a blocked cell moves to its corrected place while
// the others keep theirs.
TEST_F(ConsultasTropaTest, PlacingTheTroopMovesEverySlotToItsCorrectedPlace) {
    CTropa* tropa = Tropa(6, &filas);
    const TVector2D punto = CrearVector2D(5.5f, 5.5f);
    // The places the slots would have on open ground, taken before any cell is blocked. They are
    // stored row by row, and the loop further down counts in the same order.
    std::vector<TVector2D> libres;
    for (int32_t f = 0; f < tropa->DarNumFilas(); f++) {
        for (int32_t c = 0; c < tropa->DarFila(f)->DarNumPosiciones(); c++) {
            libres.push_back(punto.Sumar(tropa->DarPosicionRelativa(f, c)));
        }
    }
    const TVector2D bloqueado = libres.front();
    // The map takes the row first, so z comes before x. Both entries of the cell are made
    // impassable.
    mundo.DarMapa().PonerCasilla(static_cast<int>(bloqueado.z), static_cast<int>(bloqueado.x),
                                 TCasillaLogica{{FLAG_NOPASABLE, FLAG_NOPASABLE}});
    tropa->ColocarUnidadesValidas(punto);
    EXPECT_EQ(tropa->DarPosicion2D().x, punto.x);
    EXPECT_EQ(tropa->DarPosicion2D().z, punto.z);
    size_t i = 0;
    for (int32_t f = 0; f < tropa->DarNumFilas(); f++) {
        for (int32_t c = 0; c < tropa->DarFila(f)->DarNumPosiciones(); c++, i++) {
            const TVector2D puesto = tropa->DarPosicionFormacion(f, c, false);
            // Only the first slot had its cell blocked, so it alone may differ from its free
            // place. A correction that shifted the whole troop would fail at the other slots.
            const bool movido = i == 0;
            EXPECT_EQ(MismoPunto(puesto, libres[i], 1e-4f), !movido) << f << " " << c;
            // The place a slot was given must agree with what the query for a valid place answers,
            // so the two share one result.
            const TVector2D valido = tropa->DarPosicionValidaFormacion(f, c);
            EXPECT_TRUE(MismoPunto(puesto, valido, 1e-4f)) << f << " " << c;
        }
    }
    // Being moved is not enough, since a small shift could stay in the same cell. The coordinates
    // are therefore cut to whole cells and compared as cells.
    const TVector2D primero = tropa->DarPosicionFormacion(0, 0, false);
    EXPECT_FALSE(static_cast<int>(primero.x) == static_cast<int>(bloqueado.x) &&
                 static_cast<int>(primero.z) == static_cast<int>(bloqueado.z))
        << "off the blocked cell";
}

// The kind comes from the type's base name, the aggression from its flags and part of the answer
// from the formation's weapon. An unarmed troop is no fighter, yet a weapon does not make a scout
// one, while an armed hunter does count.
TEST_F(ConsultasTropaTest, TypeQueriesFollowTheTroopTypesBaseFlagsAndWeapon) {
    struct Caso {
        const char* nombre;
        const char* base;
        uint32_t flags;
        bool armada;
        bool cazadora, exploradora, combatiente, agresiva;
        float radioAccion;
    };
    const Caso casos[] = {
        {"plain armed", "INFANTERIA_LIGERA", 0, true, false, false, true, false, 0.0f},
        {"unarmed", "INFANTERIA_LIGERA", 0, false, false, false, false, false, 0.0f},
        {"hunter", "CAZADOR", FLAG_SIEMPRE_AGRESIVO, true, true, false, true, true, 0.0f},
        // A scout's area is its sight less one, drawn a little inside.
        {"scout", "EXPLORADOR", FLAG_EXPLORADOR, true, false, true, false, false, 6.0f * 0.85f},
    };
    TDefArma arma;
    // With a sight of 7 the scout's radius is (7 - 1) * 0.85 = 5.1; the other kinds have an action
    // radius of 0.
    soldado->radioVision = 7;
    for (const Caso& c : casos) {
        soldado->base = InternarNombre(c.base);
        soldado->flags = c.flags;
        filas.armaCuerpoCuerpo = c.armada ? &arma : nullptr;
        CTropa* tropa = Tropa(2, &filas);
        tropa->PonerDefFormacion(&filas);
        EXPECT_EQ(tropa->EsCazadora(), c.cazadora) << c.nombre;
        EXPECT_EQ(tropa->EsExploradora(), c.exploradora) << c.nombre;
        EXPECT_EQ(tropa->EsCombatiente(), c.combatiente) << c.nombre;
        EXPECT_EQ(tropa->EsSiempreAgresivo(), c.agresiva) << c.nombre;
        EXPECT_FLOAT_EQ(tropa->DarRadioAccion(), c.radioAccion) << c.nombre;
    }
    // The fixture's formation must not keep the address of the local weapon, and the flags of the
    // last row are taken off the shared type.
    filas.armaCuerpoCuerpo = nullptr;
    soldado->flags = 0;
}

// The troop stands at (10, 10) and lists obstacles by id, so it sees an obstacle's later changes
// in the world without being told. The steps build on one another: the obstacle is first beside
// the troop, then over it, then its own machine's, and at last removed.
TEST_F(ConsultasTropaTest, TheNearestListedObstacleAndWhetherItHoldsTheTroop) {
    CTropa* tropa = Tropa(3, &filas);
    EXPECT_EQ(tropa->DarObstaculoCercano(), nullptr);
    EXPECT_FALSE(tropa->FormacionFueraDeSitio()) << "nothing listed";
    CObstaculo* lejano = Obstaculo(CrearVector2D(15.0f, 10.0f), 1.0f);
    CObstaculo* cercano = Obstaculo(CrearVector2D(12.0f, 10.0f), 1.0f);
    // The farther one is listed first, so the answer has to come from the distance and not from
    // the order of the list.
    for (const CObstaculo* o : {lejano, cercano}) {
        ASSERT_TRUE(tropa->DarObstaculosCercanos().Anyadir(o->id));
    }
    EXPECT_EQ(tropa->DarObstaculoCercano(), cercano);
    EXPECT_FALSE(tropa->EstaEnObstaculoAjeno()) << "the point lies outside it";
    // The centre moves to half a unit from the troop's point, which now lies inside an obstacle of
    // size 1; before, it was 2 units away.
    cercano->centro = CrearVector2D(10.5f, 10.0f);
    EXPECT_TRUE(tropa->EstaEnObstaculoAjeno());
    EXPECT_TRUE(tropa->FormacionFueraDeSitio()) << "slots inside the obstacle move off it";

    // A troop without a machine has no obstacle to pass on, so the list keeps its length.
    CTropa* sinMaquina = Tropa(1, &filas);
    const int32_t antes = tropa->DarObstaculosCercanos().DarNumElementos();
    tropa->AnyadirObstaculoMaquina(sinMaquina);
    EXPECT_EQ(tropa->DarObstaculosCercanos().DarNumElementos(), antes);

    // The troop's own machine's obstacle is not a foreign one.
    CUnidad* maquina = tropa->DarUnidad(2);
    // Nothing moves here: the same obstacle stops being foreign just because one of the troop's
    // soldiers, now its machine, owns it.
    tropa->PonerIdMaquina(maquina->DarHandle());
    maquina->PonerIdObstaculo(cercano->id);
    EXPECT_FALSE(tropa->EstaEnObstaculoAjeno());
    // Another troop hears of the machine's obstacle once; the obstacle then leaves the world.
    CTropa* vecina = Tropa(1, &filas, 3.0f, 3.0f);
    // Emptied so that the count starts from zero, whatever the new troop may have listed by
    // itself.
    vecina->DarObstaculosCercanos().Vaciar();
    vecina->AnyadirObstaculoMaquina(tropa);
    vecina->AnyadirObstaculoMaquina(tropa);
    ASSERT_EQ(vecina->DarObstaculosCercanos().DarNumElementos(), 1);
    // The id is copied while the obstacle still exists, because cercano must not be read once the
    // obstacle has left the world.
    const int32_t id = cercano->id;
    EXPECT_EQ(vecina->DarObstaculosCercanos().DarCabeza()->elemento, id);
    tropa->QuitarObstaculoMaquina();
    EXPECT_EQ(mundo.BuscarObstaculo(id), nullptr);
    // The machine forgets the id of the obstacle that is gone, so that nothing looks for it later.
    maquina->PonerIdObstaculo(-1);
}

// The search has to pass over the asking troop, which is wounded too, the sound troop 4 away and
// the wounded troop of the other side 1 away. That leaves 6 and 7 away: a radius of 8 finds the
// nearer, 6.01 still finds it, and 6 finds nothing.
TEST_F(ConsultasTropaTest, TheNearestWoundedTroopOfItsSideWithinTheRadius) {
    CCivilizacion* propia = Civilizacion(1, false);
    CCivilizacion* ajena = Civilizacion(2, false);
    auto DeLado = [this](CCivilizacion* civilizacion, float x, bool herida) {
        CTropa* tropa = Tropa(2, &filas, x, 10.0f);
        ASSERT_TRUE(civilizacion->AnyadirTropa(tropa));
        // The helper had put the troop last in the fixture's list. It is taken out again because
        // its side now frees it, and two owners would delete it twice.
        tropas.pop_back();  // the civilization owns it now
        if (herida) {
            // One hurt soldier of the two is enough for the troop to count as wounded.
            tropa->DarUnidad(0)->PonerVida(3);
        }
    };
    DeLado(propia, 10.0f, true);  // the asking troop, wounded itself
    DeLado(propia, 14.0f, false);
    DeLado(propia, 16.0f, true);
    DeLado(ajena, 11.0f, true);
    DeLado(propia, 3.0f, true);
    // The asking troop is the head of its side's list, so it must be the first one added above.
    CTropa* yo = propia->DarTropas().DarCabeza()->elemento;
    struct Caso {
        float radio;
        float x;  // of the troop found; 0 none
    };
    // Strictly within: the one at 16 is 6 away, the one at 3 is 7.
    for (const Caso c : {Caso{8.0f, 16.0f}, Caso{6.01f, 16.0f}, Caso{6.0f, 0.0f}}) {
        const CTropa* hallada = yo->BuscarTropaHeridaCercana(c.radio);
        // Every troop stands at its own x, which is enough to tell which one was found.
        EXPECT_EQ(hallada ? hallada->DarPosicion2D().x : 0.0f, c.x) << c.radio;
    }
    EXPECT_FALSE(yo->HayFortalezaAmiga());
    auto* fortaleza = new CFortaleza;
    // A fortress is friendly when its owner's number is that of the troop's side, 1 here. The same
    // fortress then changes hands, and the answer has to follow.
    fortaleza->duenyo = 2;
    ASSERT_EQ(mundo.DarMapa().DarFortalezas().Insertar(fortaleza, -1), 0);
    EXPECT_FALSE(yo->HayFortalezaAmiga()) << "another side's";
    fortaleza->duenyo = 1;
    EXPECT_TRUE(yo->HayFortalezaAmiga());
}

// What the icons show: the health of the soldier that stands for the troop, else of the average
// soldier, and the soldiers it has of a whole troop.
TEST_F(ConsultasTropaTest, StrengthAndHealthFractionsFollowTheSoldierThatStandsForTheTroop) {
    soldado->vida = 20;
    // A whole troop of this type has 8 soldiers, so the 4 present make one half.
    soldado->maxUnidadesTropa = 8;
    CTropa* tropa = Tropa(4, &filas);  // each soldier at 10 of 20
    EXPECT_FLOAT_EQ(tropa->DarFraccionVida(), 0.5f);
    EXPECT_EQ(tropa->DarUnidadesCompletas(), 8);
    EXPECT_FLOAT_EQ(tropa->DarFraccionUnidades(), 0.5f);

    CUnidad* maquina = tropa->DarUnidad(1);
    maquina->PonerVida(5);
    // A machine stands for its troop: the health shown is its own, 5 of 20, and not the average of
    // the soldiers. It also counts as a whole troop by itself, so the full number drops from 8 to
    // 1.
    tropa->PonerIdMaquina(maquina->DarHandle());
    EXPECT_FLOAT_EQ(tropa->DarFraccionVida(), 0.25f) << "the machine's own";
    EXPECT_EQ(tropa->DarUnidadesCompletas(), 1);
    tropa->PonerIdMaquina(-1);

    // With a maximum of 0 there is nothing to divide by, and the fraction is 0 and not an
    // undefined number.
    soldado->vida = 0;
    EXPECT_EQ(tropa->DarFraccionVida(), 0.0f) << "no maximum";
    soldado->vida = 20;
    // The explorer flag alone does not make the full number 1; the troop must also have a single
    // soldier.
    soldado->flags |= FLAG_EXPLORADOR;
    EXPECT_EQ(tropa->DarUnidadesCompletas(), 8) << "an explorer troop of several";
    EXPECT_EQ(Tropa(1, &filas)->DarUnidadesCompletas(), 1) << "a lone explorer";
    // An empty troop has no average to take, so this case needs its own answer as well.
    EXPECT_EQ(Tropa(0, &filas)->DarFraccionVida(), 0.0f) << "no soldiers";
}

// Adds one gate section, a square from 8 to 12 in x and z, whose centre is (10, 10). It is not put
// into a fortress: the soldiers are pointed at it directly.
class MurallaConsultasTest : public ConsultasTropaTest {
protected:
    void SetUp() override {
        ConsultasTropaTest::SetUp();
        muralla.id = 4;
        muralla.tipo = MURALLA_PUERTA;
        const TVector3 esquinas[] = {CrearVector3(8, 0, 8), CrearVector3(12, 0, 8),
                                     CrearVector3(12, 0, 12), CrearVector3(8, 0, 12)};
        for (int i = 0; i < 4; i++) {
            muralla.esquinas[i] = esquinas[i];
        }
    }
    // The soldier stands on the section or on the ground.
    void EnMuralla(CUnidad* unidad, bool en) {
        // A null section means that the soldier stands on the ground.
        unidad->DarMovimientoBase()->PonerMuralla(en ? &muralla : nullptr);
    }
    CMuralla muralla;
};

// The troop changes place only when its soldiers agree, all on the section or all on the ground. A
// soldier has to be in the pending queue before each call, which stands for the news that it went
// up or down.
TEST_F(MurallaConsultasTest, TheTroopFollowsItsSoldiersOntoAGateAndOffTheWall) {
    CTropa* tropa = Tropa(4, &filas, 6.0f, 6.0f);
    // Split between the gate and the ground: nothing changes, and the queue is emptied.
    EnMuralla(tropa->DarUnidad(0), true);
    tropa->AnyadirIdPendiente(tropa->DarUnidad(0)->DarHandle());
    // Queued twice on purpose: a repeated id must do no harm.
    tropa->AnyadirIdPendiente(tropa->DarUnidad(0)->DarHandle());
    tropa->SeguirUnidadesMuralla();
    EXPECT_FALSE(tropa->EstaEnMuralla());
    EXPECT_FLOAT_EQ(tropa->DarPosicion2D().x, 6.0f);
    // All on the gate: the troop stands at its centre, on it.
    for (int32_t i = 0; i < 4; i++) {
        EnMuralla(tropa->DarUnidad(i), true);
    }
    // One pending soldier is enough; the decision still looks at where all four stand.
    tropa->AnyadirIdPendiente(tropa->DarUnidad(0)->DarHandle());
    tropa->SeguirUnidadesMuralla();
    ASSERT_TRUE(tropa->EstaEnMuralla());
    EXPECT_FLOAT_EQ(tropa->DarPosicion2D().x, 10.0f);
    EXPECT_FLOAT_EQ(tropa->DarPosicion2D().z, 10.0f);
    // On a gate the point is not compared, just the section's id: (0, 0) lies far off and is
    // accepted with id 4, while the gate's own centre is refused with id 5.
    EXPECT_TRUE(tropa->EstaEnPosicionMuralla(CrearVector2D(0, 0), 4)) << "anywhere on the gate";
    EXPECT_FALSE(tropa->EstaEnPosicionMuralla(CrearVector2D(10, 10), 5));
    // All back on the ground: the troop leaves the wall for its soldiers' centre.
    for (int32_t i = 0; i < 4; i++) {
        EnMuralla(tropa->DarUnidad(i), false);
        // All four stand on the same spot, so their centre is that spot, (3, 5).
        tropa->DarUnidad(i)->PonerPosicion3D(CrearVector3(3.0f, 0.0f, 5.0f));
    }
    tropa->AnyadirIdPendiente(tropa->DarUnidad(0)->DarHandle());
    tropa->SeguirUnidadesMuralla();
    EXPECT_FALSE(tropa->EstaEnMuralla());
    EXPECT_FLOAT_EQ(tropa->DarPosicion2D().x, 3.0f);
    EXPECT_FLOAT_EQ(tropa->DarPosicion2D().z, 5.0f);
    // Makes sure that no soldier still points at the section, a member of this fixture, when the
    // test ends.
    for (int32_t i = 0; i < 4; i++) {
        EnMuralla(tropa->DarUnidad(i), false);
    }
}

class RevelarTropaTest : public ConsultasTropaTest {
protected:
    void SetUp() override {
        ConsultasTropaTest::SetUp();
        // The true marks the local player's side. Both sides exist before the visibility maps are
        // made, and the local map can be fetched only after that.
        local = Civilizacion(1, true);
        enemiga = Civilizacion(2, false);
        mundo.CrearMapasVisibilidad(true, 2);
        mapa = local->DarMapaVisibilidad();
        ASSERT_NE(mapa, nullptr);
    }
    CCivilizacion* local = nullptr;
    CCivilizacion* enemiga = nullptr;
    CMapaVisibilidad* mapa = nullptr;
};

// A cell holds a seen now bit together with the number of its viewers. A reveal adds one viewer to
// each cell the troop sees and a hide takes it away, and FLAG_TROPA_REVELADA records which of the
// two comes next, so repeating either one changes nothing.
TEST_F(RevelarTropaTest, AScriptRevealCountsTheTroopsCellsOnceAndAHideLeavesThemFading) {
    CTropa* tropa = Tropa(1, &filas);
    tropa->PonerCivilizacion(enemiga);
    // Cells (3, 4) unseen, (5, 4) seen by two, and one outside the map.
    ASSERT_EQ(tropa->DarCeldasVision().Insertar((3 << 16) | 4, -1), 0);
    ASSERT_EQ(tropa->DarCeldasVision().Insertar((5 << 16) | 4, -1), 0);
    ASSERT_EQ(tropa->DarCeldasVision().Insertar((40 << 16) | 4, -1), 0);
    // Two viewers are there already: the reveal makes them three, and the hide must go back to two
    // without ending the cell's view.
    mapa->PonerCelda(5, 4, kCeldaVistaAhora | 2);

    tropa->MarcarVisibleLocal(false);
    EXPECT_EQ(mapa->DarCelda(3, 4), 0) << "hiding a troop not revealed does nothing";
    tropa->MarcarVisibleLocal(true);
    tropa->MarcarVisibleLocal(true);
    EXPECT_EQ(mapa->DarCelda(3, 4), kCeldaVistaAhora | 1) << "revealed once";
    EXPECT_EQ(mapa->DarCelda(5, 4), kCeldaVistaAhora | 3);
    tropa->MarcarVisibleLocal(false);
    // The value is now 4 with the seen now bit gone, so the cell does not fall straight back to 0,
    // the value of an unseen one.
    EXPECT_EQ(mapa->DarCelda(3, 4), 4) << "the last viewer gone, the cell fades";
    EXPECT_EQ(mapa->DarCelda(5, 4), kCeldaVistaAhora | 2);
    EXPECT_EQ(tropa->DarFlags() & FLAG_TROPA_REVELADA, 0u);

    // A troop of the local side itself is never revealed by a script.
    tropa->PonerCivilizacion(local);
    tropa->MarcarVisibleLocal(true);
    EXPECT_EQ(mapa->DarCelda(3, 4), 4);
    tropa->PonerCivilizacion(nullptr);
}

// A view that projects (x, y, z) onto the screen point (x * 10, 100 - y * 10) while x >= 0.
class ContextoProyeccion : public IRenderContext {
public:
    void DibujarLinea3D(const TVector3&, const TVector3&, uint32_t) override {}
    void DibujarCirculo3D(const TVector3&, float, const TCuaternion&, uint32_t) override {}
    void DibujarPoligono3D(int, const TVector3*, uint32_t) override {}
    bool DarRayoPantalla(float, float, TVector3*, TVector3*) const override { return false; }
    bool ProyectarPunto(const TVector3& punto, TPuntoPantalla* pantalla) const override {
        // The point is written even when the answer is false, so a caller has to look at the
        // result before it uses the coordinates. Screen y grows downwards: a height of 1 gives 90
        // and the ground gives 100.
        pantalla->x = punto.x * 10.0f;
        pantalla->y = 100.0f - punto.y * 10.0f;
        return punto.x >= 0.0f;
    }
    uint32_t ProyectarPuntoClip(const TVector3& punto, TPuntoPantalla* pantalla) const override {
        // Both ways of projecting agree on what is in view; here 0 means not clipped, the opposite
        // sense of the bool.
        return ProyectarPunto(punto, pantalla) ? 0u : kClipIzquierda;
    }
};

TEST_F(ConsultasTropaTest, TheScreenRectangleCoversTheShownSoldiersElseMarksTheTroop) {
    soldado->ancho = 0.5f;
    soldado->alto = 2.0f;
    ContextoProyeccion contexto;
    CTropa* tropa = Tropa(2, &filas);
    CUnidad* a = tropa->DarUnidad(0);
    CUnidad* b = tropa->DarUnidad(1);
    a->PonerPosicion3D(CrearVector3(4.0f, 0.0f, 0.0f));
    b->PonerPosicion3D(CrearVector3(8.0f, 1.0f, 0.0f));
    for (CUnidad* u : {a, b}) {
        // Both soldiers start out not shown, so that the first part sees a troop with nobody to
        // cover.
        u->PonerMarcasVista(u->DarMarcasVista() & ~MARCA_VISTA_MOSTRADA);
        // The box on the screen is worked out from the body, which must first take over the
        // position just set.
        u->DarCuerpo()->SincronizarPosicion();
    }
    // Values other than zero, so that a rectangle left unwritten would be noticed.
    int32_t rectangulo[4] = {-1, -1, -1, -1};
    // The troop is drawn where its body stands after a tick.
    auto Dibujada = [tropa](float x) {
        tropa->PonerPosicion3D(CrearVector3(x, 0.0f, 5.0f));
        tropa->DarCuerpoDepuracion()->Actualizar();
        tropa->DarCuerpoDepuracion()->Actualizar();
    };

    // Nobody shown: a zero-size rectangle at the troop, or zeros where it does not project.
    Dibujada(5.0f);
    tropa->DarRectanguloPantalla(rectangulo, &contexto);
    EXPECT_EQ(rectangulo[0], 50);
    EXPECT_EQ(rectangulo[1], 100);
    EXPECT_EQ(rectangulo[2], 0);
    EXPECT_EQ(rectangulo[3], 0);
    Dibujada(-5.0f);
    tropa->DarRectanguloPantalla(rectangulo, &contexto);
    // Joined with or, the four numbers give 0 only if each of them is 0. The values 50 and 100 of
    // the call before must have been overwritten.
    EXPECT_EQ(rectangulo[0] | rectangulo[1] | rectangulo[2] | rectangulo[3], 0);

    // Both shown: a's box is x 37..42 (raised to 10 wide), y 80..100; b's x 77..82, y 70..90.
    for (CUnidad* u : {a, b}) {
        u->PonerMarcasVista(u->DarMarcasVista() | MARCA_VISTA_MOSTRADA);
    }
    int32_t caja[4] = {};
    // A box is left, top, width and height. Two units of height at ten pixels each give 20; the
    // half unit of width gives 5, which is raised to 10.
    ASSERT_TRUE(a->DarCajaPantalla(&contexto, caja));
    EXPECT_EQ(caja[2], 10) << "a box is at least 10 wide";
    EXPECT_EQ(caja[3], 20);
    tropa->DarRectanguloPantalla(rectangulo, &contexto);
    // The rectangle spans both boxes: left from a, 37, and right from b, 77 + 10 = 87, so 50 wide;
    // top from b, 70, and bottom from a, 100, so 30 high.
    EXPECT_EQ(rectangulo[0], 37);
    EXPECT_EQ(rectangulo[1], 70);
    EXPECT_EQ(rectangulo[2], 87 - 37);
    EXPECT_EQ(rectangulo[3], 100 - 70);
}

// A soldier carries one periodic damage at a time. The count goes by the kind it has now, so new
// damage of another kind takes the soldier out of the count just as a cure does.
TEST_F(ConsultasTropaTest, ThePoisonedSoldiersAreThoseWhosePeriodicDamageIsPoison) {
    CTropa* tropa = Tropa(3, &filas);
    EXPECT_EQ(tropa->DarNumEnvenenadas(), 0);
    tropa->DarUnidad(0)->PonerVeneno(TRegistroVeneno{0, 30, 0.1f});
    // A second dose renews the same soldier's poison and does not make it count twice.
    tropa->DarUnidad(0)->PonerVeneno(TRegistroVeneno{0, 60, 0.1f});
    tropa->DarUnidad(1)->PonerVeneno(TRegistroVeneno{0, 30, 0.1f});
    tropa->DarUnidad(2)->PonerDanyoPeriodico(TDanyoPeriodico{DANYO_PERIODICO_FUEGO, 30, 0.1f});
    EXPECT_EQ(tropa->DarNumEnvenenadas(), 2) << "poisoned twice counts once; fire is no poison";
    // Fire replaces the poison on this soldier, while the next line cures the other by naming the
    // kind to remove, so the two leave the count in different ways.
    tropa->DarUnidad(1)->PonerDanyoPeriodico(TDanyoPeriodico{DANYO_PERIODICO_FUEGO, 30, 0.1f});
    tropa->DarUnidad(0)->QuitarDanyoPeriodico(DANYO_PERIODICO_VENENO);
    EXPECT_EQ(tropa->DarNumEnvenenadas(), 0) << "cured, and burning instead";
}

}  // namespace
