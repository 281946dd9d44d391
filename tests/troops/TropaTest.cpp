// The troop: creation from its type, its soldier list and special soldiers, mana and hit points,
// the fall-back to the standard formation, the random soldier, and the move, turn and assault
// operations that end in its order controller as order records.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/ComportamientoTropa.h"
#include "combat/ExploracionTropa.h"
#include "defs/DefArma.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "map/Obstaculo.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "movement/presentation/DepuracionTropa.h"
#include "movement/MovimientoTropa.h"
#include "movement/MovimientoUnidad.h"
#include "movement/presentation/PendonTropa.h"
#include "orders/Aleatorio.h"
#include "structures/Estructura.h"
#include "structures/OcupacionTorreAsalto.h"
#include "tests/defs/AyudaDefiniciones.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/PropiedadIA.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Builds troops from type definitions in a 20 by 20 world and checks what the troop, its order
// controller, brain, behaviour and movement report after each change. SetUp prepares the types and
// formations, Tropa makes a troop through Init, Soldado puts soldiers in it, and the tests then
// give orders and read the controller's last record. The definitions are shared and editable, so a
// test sets the values that Init reads before it makes the troop. Troops made by Tropa are deleted
// in TearDown, ahead of the world they point to, while a soldier taken out of its troop is deleted
// by the test that took it out.
class TropaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before anything else, so that a message raised by the rest of the set-up would
        // also land in mensajes, which one test requires to be empty.
        InstalarEscritorio(&escritorio);
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, 20, 20), 0);
        // A minimum of one keeps this formation valid for a lone soldier. The other two need
        // three, so a troop of three falls below their minimum as soon as one soldier leaves.
        estandar.minimoUnidades = 1;
        estandar.flags = FLAG_MOVIBLE | FLAG_CORRER;  // a formation that may run
        cuadro.minimoUnidades = 3;
        cuadro.flags = FLAG_MOVIBLE;
        muro.minimoUnidades = 3;
        // The wall has neither the movable nor the running flag. Tests depend on both sides of
        // this: a troop in it turns instead of marching, and it keeps the formation when it is too
        // small for it.
        muro.flags = FLAG_MURALLA;
        soldado = Definicion("SOLDADO", "INFANTERIA_LIGERA", -1);
        // The 30 here and the centurion's 70 differ so that a mana total shows whose value was
        // used.
        soldado->manaMaximo = 30;
        centurion = Definicion("CENTURION", "CENTURION", ESPECIAL_CENTURION);
        centurion->manaMaximo = 70;
        maquina = Definicion("ARIETE", "ARIETE", ESPECIAL_MAQUINA);
    }
    void TearDown() override {
        // The troops were initialised with pointers to the world and its map, so they go while
        // both are still loaded.
        for (CTropa* tropa : tropas) {
            delete tropa;
        }
        mundo.Descargar();
        // The writer is a member of this fixture and is about to be destroyed, so it must not stay
        // installed for the next test.
        InstalarEscritorio(nullptr);
    }

    // A listed unit type whose standard formation is the fixture's.
    TDefUnidad* Definicion(const char* tipo, const char* base, int32_t especial) {
        TDefUnidad* definicion = CDefinicionesTropaPrueba::Unidad(tipo, base, especial, "CUADRO");
        // Pointing at the fixture's own object lets the tests compare a troop's formation by
        // address.
        definicion->formacionEstandar = &estandar;
        return definicion;
    }
    // A troop of the type at (5, 5) in the world, without soldiers.
    CTropa* Tropa(const char* tipo) {
        auto* tropa = new CTropa;
        // Listed before Init runs, so the troop is deleted in TearDown even when the expectation
        // on Init fails.
        tropas.push_back(tropa);
        EXPECT_EQ(tropa->Init(0.0f, tipo, CrearVector3(5.0f, 0.0f, 5.0f), &mundo.DarMapa(), &mundo),
                  0);
        return tropa;
    }
    // Makes a soldier without going through a type name: the definition and hit points are put in
    // by hand, and before joining, so that the troop finds them when it looks for special soldiers
    // and adds up its hit points. A test that needs a movement or a body has to see to it
    // separately.
    CUnidad* Soldado(CTropa* tropa, const TDefUnidad* definicion, int32_t vida = 10) {
        auto* unidad = new CUnidad;
        EXPECT_EQ(unidad->Init(&mundo), 0);
        unidad->PonerDefUnidad(definicion);
        unidad->PonerVidaInicial(vida);
        EXPECT_TRUE(tropa->AnyadirUnidad(unidad));
        return unidad;
    }

    // Declared before escritorio, which holds its address: members are destroyed in reverse order,
    // so the list outlives its writer.
    std::vector<std::string> mensajes;
    CEscritorioMensajes escritorio{&mensajes};
    // Stands before mundo for the same reason, so the world is destroyed first.
    CDefinicionesTropaPrueba definiciones;
    CMundo mundo;
    CDefFormacion estandar;
    CDefFormacion cuadro;
    CDefFormacion muro;
    TDefUnidad* soldado = nullptr;
    TDefUnidad* centurion = nullptr;
    TDefUnidad* maquina = nullptr;
    // Owning pointers, filled by Tropa and deleted in TearDown.
    std::vector<CTropa*> tropas;
};

TEST_F(TropaTest, InitTakesItsTypeAndStartsAsAnInitialisedTroopOfItsKind) {
    // Both values are set before the troop is made, because its movement takes them over during
    // Init.
    soldado->velocidadGiro = 3.0f;
    soldado->mascaraTerreno = 0x3;
    // Lower case on purpose, while the definition is listed as SOLDADO.
    CTropa* tropa = Tropa("soldado");
    EXPECT_EQ(tropa->DarDefUnidad(), soldado) << "the type is found without regard to case";
    EXPECT_EQ(tropa->DarTipo(), TIPO_TROPA);
    EXPECT_EQ(tropa->DarCodigoClase(), kCodigoClaseTropa);
    EXPECT_EQ(tropa->DarFlags(), kFlagsTropaNueva | FLAG_TROPA_INICIALIZADA);
    EXPECT_EQ(tropa->DarIdMaquina(), -1);
    EXPECT_EQ(tropa->DarIdCenturion(), -1);
    EXPECT_EQ(tropa->DarIdMedico(), -1);
    EXPECT_FALSE(tropa->TieneObjetivo());
    ASSERT_NE(tropa->DarMovimiento(), nullptr);
    // The type's 0x3 is joined with the bits that a troop has whatever its type, so the mask is
    // never just the definition's.
    EXPECT_EQ(tropa->DarMovimiento()->DarMascaraTerrenos(), 0x3u | kMascaraTerrenoTropa);
    // The definition gives the turn per second and the movement holds it per tick: 3.0 over 15
    // ticks is 0.2.
    EXPECT_FLOAT_EQ(tropa->DarMovimiento()->DarVelocidadGiro(), 3.0f / 15.0f);
    // The comparison is with the whole flag word, so a new brain has the defensive bit and no
    // other.
    EXPECT_EQ(tropa->DarCerebro()->DarFlags(), CEREBRO_DEFENSIVO);
    EXPECT_EQ(tropa->DarControl().DarEstado(), ESTADO_QUIETO);
    EXPECT_NE(tropa->DarEmisor(), nullptr);
    EXPECT_TRUE(mensajes.empty());
}

TEST_F(TropaTest, AnUnknownTypeTellsTheUserAndFails) {
    // Made by hand, since the Tropa helper expects Init to succeed. It is not in the fixture's
    // list and so is deleted at the end of the test.
    auto* tropa = new CTropa;
    EXPECT_EQ(tropa->Init(0.0f, "NADIE", CrearVector3(5.0f, 0.0f, 5.0f), &mundo.DarMapa(), &mundo),
              1);
    ASSERT_EQ(mensajes.size(), 1u);
    // The message repeats the type name as it was passed to Init.
    EXPECT_EQ(mensajes[0], "Tipo de tropa NADIE no encontrada");
    delete tropa;
}

// Makes one troop for each row and compares the kinds of behaviour and brain that Init chose. The
// flags count as well as the base: ARQUERO gives behaviour 1, but with FLAG_NO_ATAQUE it gives 15.
// LOBO_SCOUT is the one row with brain 6 instead of 5.
TEST_F(TropaTest, TheAttackBehaviourAndBrainFollowTheTroopBase) {
    struct TCaso {
        const char* base;
        uint32_t flags;
        int32_t comportamiento;
        int32_t cerebro;
    };
    // The ram's class only comes back from a save: a new ram troop fights with the plain one.
    const TCaso casos[] = {
        {"ARQUERO", 0, 1, 5},           {"CABALLERIA_ARQUERA", 0, 1, 5},
        {"HONDERO", 0, 1, 5},           {"INFANTERIA_LIGERA", 0, 10, 5},
        {"GLADIADOR", 0, 10, 5},        {"GALO_ESPADON", 0, 10, 5},
        {"INFANTERIA_PESADA", 0, 11, 5}, {"PIQUERO", 0, 12, 5},
        {"PIQUERO_ELITE", 0, 12, 5},    {"CABALLERIA_PESADA", 0, 8, 5},
        {"CUADRIGA", 0, 8, 5},          {"CENTURION", 0, 5, 5},
        {"CENTURION_A_PIE", 0, 5, 5},   {"CATAPULTA", 0, 3, 5},
        {"BALLESTA_MOVIL", 0, 2, 5},    {"TORRE_ASALTO", 0, 13, 5},
        {"ESCALA", 0, 9, 5},            {"CABALLERIA_PARTHA", 0, 7, 5},
        {"CABALLERIA_GERMANA", 0, 6, 5}, {"CAZADOR", 0, 4, 5},
        {"ARIETE", 0, 14, 5},           {"ARQUERO", FLAG_NO_ATAQUE, 15, 5},
        {"LOBO_SCOUT", 0, 14, 6},
    };
    int n = 0;
    for (const TCaso& caso : casos) {
        // Each row gets a type name of its own, TIPO0, TIPO1 and so on, because ARQUERO appears
        // twice as a base with different flags.
        const std::string nombre = "TIPO" + std::to_string(n++);
        // The flags must be in place before the next line, where Init picks the behaviour from
        // them.
        Definicion(nombre.c_str(), caso.base, -1)->flags = caso.flags;
        CTropa* tropa = Tropa(nombre.c_str());
        ASSERT_NE(tropa->DarComportamiento(), nullptr) << caso.base;
        EXPECT_EQ(tropa->DarComportamiento()->DarTipo(), caso.comportamiento) << caso.base;
        // The behaviour has to point back to the troop that owns it, not just be of the right
        // kind.
        EXPECT_EQ(tropa->DarComportamiento()->DarTropa(), tropa);
        EXPECT_EQ(tropa->DarCerebro()->DarTipo(), caso.cerebro) << caso.base;
    }
}

TEST_F(TropaTest, OnlyAnExplorerTypeHasAnExplorationControllerWithItsWeights) {
    // FLAG_EXPLORADOR is set before the troop is made, since the controller is created along with
    // it.
    Definicion("EXPLORADOR", "EXPLORADOR", -1)->flags = FLAG_EXPLORADOR;
    CTropa* explorador = Tropa("EXPLORADOR");
    const CExploracionTropa* exploracion = explorador->DarExploracion();
    ASSERT_NE(exploracion, nullptr);
    EXPECT_EQ(exploracion->DarTropa(), explorador);
    EXPECT_FLOAT_EQ(exploracion->DarPesoDistancia(), 0.01f);
    EXPECT_FLOAT_EQ(exploracion->DarPesoVecinas(), 2.0f);
    EXPECT_FLOAT_EQ(exploracion->DarPesoEstructuras(), 3.0f);
    // Other types have none at all, so a caller must test the pointer before using it.
    EXPECT_EQ(Tropa("SOLDADO")->DarExploracion(), nullptr);
}

TEST_F(TropaTest, SoldiersJoinAndLeaveWithTheirSpecialIdsAndHitPoints) {
    CTropa* tropa = Tropa("SOLDADO");
    CUnidad* jefe = Soldado(tropa, centurion, 30);
    CUnidad* uno = Soldado(tropa, soldado, 10);
    // A soldier with no hit points still takes a place: it is one of the three counted below.
    Soldado(tropa, soldado, 0);
    EXPECT_EQ(tropa->DarNumUnidadesFormacion(), 3);
    EXPECT_EQ(tropa->DarNumEspeciales(), 1);
    EXPECT_EQ(tropa->DarIdCenturion(), jefe->DarHandle());
    EXPECT_EQ(tropa->DarUnidadEspecial(UNIDAD_CENTURION), jefe);
    EXPECT_EQ(tropa->DarUnidadEspecial(UNIDAD_MEDICO), nullptr);
    // A kind outside the known ones gives null, just like a known kind that the troop lacks.
    EXPECT_EQ(tropa->DarUnidadEspecial(7), nullptr);
    EXPECT_EQ(tropa->DarVida(), 40) << "soldiers without hit points add nothing";
    EXPECT_EQ(uno->DarTropa(), tropa);
    // Removal has to undo all that joining did: the special id, the count of specials, the 30 hit
    // points of the total of 40 and the soldier's link to its troop.
    tropa->QuitarUnidad(jefe);
    EXPECT_EQ(tropa->DarIdCenturion(), -1);
    EXPECT_EQ(tropa->DarNumEspeciales(), 0);
    EXPECT_EQ(tropa->DarVida(), 10);
    EXPECT_EQ(jefe->DarTropa(), nullptr);
    // Once out of the troop the soldier belongs to the caller.
    delete jefe;
}

// An index past the end is clamped to the last soldier, so a loop cannot use null to find the end.
// Null comes back only when the troop is empty.
TEST_F(TropaTest, DarUnidadPastTheEndGivesTheLastAndAnEmptyTroopNone) {
    CTropa* tropa = Tropa("SOLDADO");
    EXPECT_EQ(tropa->DarUnidad(0), nullptr);
    CUnidad* primero = Soldado(tropa, soldado);
    CUnidad* ultimo = Soldado(tropa, soldado);
    EXPECT_EQ(tropa->DarUnidad(0), primero);
    EXPECT_EQ(tropa->DarUnidad(1), ultimo);
    EXPECT_EQ(tropa->DarUnidad(9), ultimo);
}

TEST_F(TropaTest, ManaIsSharedOutWhenASoldierLeaves) {
    CTropa* tropa = Tropa("SOLDADO");
    CUnidad* sale = Soldado(tropa, soldado);
    Soldado(tropa, soldado);
    Soldado(tropa, soldado);
    // 90 for three soldiers is 30 each. The one who leaves takes a third away, so 60 stay with the
    // other two.
    tropa->PonerMana(90);
    tropa->QuitarUnidad(sale);
    EXPECT_EQ(tropa->DarMana(), 60);
    EXPECT_EQ(tropa->LlenarMana(), 60) << "30 a soldier for two soldiers";
    delete sale;
}

// Follows the maximum through its cases: with a centurion it is his own value, for a machine it is
// the crew type's value times the soldiers other than the machine, and for an empty troop it is
// zero.
TEST_F(TropaTest, MaximumManaByCenturionMachineAndCrew) {
    CTropa* conJefe = Tropa("SOLDADO");
    Soldado(conJefe, soldado);
    Soldado(conJefe, centurion);
    // The soldier's 30 is not added to the centurion's 70, which would have made 100.
    EXPECT_EQ(conJefe->DarManaMaximo(), 70) << "the centurion's own";
    // The value per soldier is also the full 70, not 70 shared between two.
    EXPECT_EQ(conJefe->DarManaPorUnidad(), 70);

    CTropa* ariete = Tropa("ARIETE");
    Soldado(ariete, maquina);
    // The crew's type must be set, because a machine's maximum is reckoned with that type and not
    // with the machine's own.
    ariete->PonerTipoTripulacion(soldado);
    EXPECT_EQ(ariete->DarManaMaximo(), 0) << "a machine alone: (1 - 1) times the crew's";
    Soldado(ariete, soldado);
    Soldado(ariete, soldado);
    // Three in the troop less the machine leaves two, at 30 each.
    EXPECT_EQ(ariete->DarManaMaximo(), 60);

    CTropa* vacia = Tropa("SOLDADO");
    EXPECT_EQ(vacia->DarManaMaximo(), 0);
    // With no soldiers there is no maximum to divide by, so an empty troop counts as whole rather
    // than as dead.
    EXPECT_FLOAT_EQ(vacia->DarProporcionVida(), 1.0f) << "nothing to measure";
    EXPECT_TRUE(vacia->TieneVidaMaxima());
}

TEST_F(TropaTest, TheLifeProportionMeasuresTheMachineTheCenturionOrTheTroop) {
    CTropa* tropa = Tropa("SOLDADO");
    Soldado(tropa, soldado, 10);
    Soldado(tropa, soldado, 5);
    // 15 hit points against a maximum of 20.
    EXPECT_FLOAT_EQ(tropa->DarProporcionVida(), 0.75f);
    EXPECT_FALSE(tropa->TieneVidaMaxima());
    CTropa* ariete = Tropa("ARIETE");
    Soldado(ariete, maquina, 5);
    // The crewman has all his hit points. Counted in, he would raise the result to 15 of 20, or
    // 0.75, so the 0.5 below shows that he is left out.
    Soldado(ariete, soldado, 10);
    EXPECT_FLOAT_EQ(ariete->DarProporcionVida(), 0.5f) << "the machine's alone";
}

TEST_F(TropaTest, FallingBelowTheMinimumFallsBackToTheStandardFormationButNotOnAWall) {
    // Pairs the formation a troop holds with the one it should hold after losing one of its three
    // soldiers.
    struct TCaso {
        CDefFormacion* formacion;
        const CDefFormacion* esperada;
    };
    // With two soldiers left, cuadro is below its minimum of three and is replaced. The wall is
    // just as short but stays, and estandar needs only one soldier, so nothing changes for it.
    const TCaso casos[] = {{&cuadro, &estandar}, {&muro, &muro}, {&estandar, &estandar}};
    for (const TCaso& caso : casos) {
        CTropa* tropa = Tropa("SOLDADO");
        CUnidad* sale = Soldado(tropa, soldado);
        Soldado(tropa, soldado);
        Soldado(tropa, soldado);
        // Set once all three have joined, so the minimum is met at first and only the removal can
        // break it.
        tropa->PonerDefFormacion(caso.formacion);
        tropa->QuitarUnidad(sale);
        EXPECT_EQ(tropa->DarFormacion(), caso.esperada);
        // The troop is told to form up once, and only if its formation changed. The zero in the
        // other rows also shows that PonerDefFormacion does not raise this count.
        EXPECT_EQ(tropa->DarControl().DarNumFormar(), caso.esperada != caso.formacion ? 1 : 0);
        delete sale;
    }
}

// The weapon comes from the formation, but the defence is only named there: the name is looked up
// among the states of the troop's type, and the entry found is what the troop returns.
TEST_F(TropaTest, TheFormationGivesItsWeaponAndTheTypesDefenceState) {
    CTropa* tropa = Tropa("SOLDADO");
    TDefArma distancia;
    TDefArma cuerpo;
    auto* defensa = CrearDefinicion<TDanyoNombrado>();
    // The same name goes into the formation below, since the match is made by name.
    std::snprintf(defensa->nombre, sizeof(defensa->nombre), "ESCUDOS");
    ASSERT_NE(soldado->danyosEstado.Anyadir(defensa), nullptr);
    CDefFormacion formacion;
    formacion.armaCuerpoCuerpo = &cuerpo;
    std::snprintf(formacion.defensa, sizeof(formacion.defensa), "ESCUDOS");
    tropa->PonerDefFormacion(&formacion);
    EXPECT_EQ(tropa->DarArma(), &cuerpo) << "the close weapon when there is no ranged one";
    EXPECT_EQ(tropa->DarArmasFormacion(), defensa);
    // The close weapon is still set, so the result shows that the ranged one is preferred when a
    // formation has both.
    formacion.armaDistancia = &distancia;
    formacion.defensa[0] = '\0';
    tropa->PonerDefFormacion(&formacion);
    EXPECT_EQ(tropa->DarArma(), &distancia);
    EXPECT_EQ(tropa->DarArmasFormacion(), nullptr);
}

TEST_F(TropaTest, TheRandomSoldierSkipsSpecialsAndGivesUpAfterFiveDraws) {
    CTropa* especiales = Tropa("SOLDADO");
    Soldado(especiales, centurion);
    Soldado(especiales, maquina);
    // A fixed seed makes the draws repeatable and gives the loop below a known start.
    PonerSemillaAleatorio(77);
    uint32_t esperada = 77;
    // Advances a copy of the seed by the permitted number of attempts. If the troop drew once more
    // or once less, the two seeds would differ at the end.
    for (int i = 0; i < kIntentosUnidadAleatoria; i++) {
        esperada = SiguienteSemillaAleatorio(esperada);
    }
    EXPECT_EQ(especiales->DarUnidadAleatoria(), nullptr);
    EXPECT_EQ(DarSemillaAleatorio(), esperada) << "five draws taken";

    CTropa* mixta = Tropa("SOLDADO");
    Soldado(mixta, centurion);
    CUnidad* comun = Soldado(mixta, soldado);
    // One of the two soldiers is special, so a draw may hit him and be repeated. With each of
    // these seeds the ordinary soldier turns up within the attempts allowed.
    for (uint32_t semilla : {1u, 2u, 3u, 99u}) {
        PonerSemillaAleatorio(semilla);
        EXPECT_EQ(mixta->DarUnidadAleatoria(), comun) << semilla;
    }
}

// Follows a single move into the places that keep a part of it: the controller's record has the
// point and the wall id, the brain has the attitude and the wall, and the banner list has one
// entry for the same wall.
TEST_F(TropaTest, AMoveEndsInTheControllersMoveRecordAndABanner) {
    CTropa* tropa = Tropa("SOLDADO");
    Soldado(tropa, soldado);
    // This formation has the movable flag, without which Mover would only turn the troop.
    tropa->PonerDefFormacion(&estandar);
    ASSERT_TRUE(tropa->Mover(CrearVector2D(12.0f, 8.0f), OPCION_OFENSIVA, 4));
    const TOrdenTropa& orden = tropa->DarControl().DarUltimaOrden();
    EXPECT_EQ(orden.codigo, OT_MOVER);
    EXPECT_FLOAT_EQ(orden.x, 12.0f);
    EXPECT_FLOAT_EQ(orden.z, 8.0f);
    EXPECT_EQ(orden.valor, 4);
    EXPECT_EQ(orden.parametro, -1.0f);
    EXPECT_EQ(orden.tipoAccion, kAccionMover);
    // Masked, because only the offensive bit matters here, whatever else the brain has set.
    EXPECT_EQ(tropa->DarCerebro()->DarFlags() & CEREBRO_OFENSIVO, CEREBRO_OFENSIVO);
    EXPECT_EQ(tropa->DarCerebro()->DarMurallaDestino(), 4);
    ASSERT_EQ(tropa->DarPendon()->DarPendones().DarNumElementos(), 1);
    EXPECT_EQ(tropa->DarPendon()->DarPendones().DarCabeza()->elemento.idMuralla, 4);
    EXPECT_NE(tropa->DarFlags() & FLAG_TROPA_EN_FORMACION, 0u);
}

TEST_F(TropaTest, ARigidFormationOnlyTurnsTowardsThePoint) {
    CTropa* tropa = Tropa("SOLDADO");
    Soldado(tropa, soldado);
    tropa->PonerDefFormacion(&muro);
    // False means that the troop does not march, not that nothing happened: a turn order is
    // recorded all the same.
    EXPECT_FALSE(tropa->Mover(CrearVector2D(5.0f, 9.0f), 0, -1));
    const TOrdenTropa& orden = tropa->DarControl().DarUltimaOrden();
    EXPECT_EQ(orden.codigo, OT_ORIENTAR);
    // The troop stands at (5, 5) and the point is (5, 9), straight along z. Angles run from the x
    // axis towards z, so this is a quarter turn, about 1.570796.
    EXPECT_NEAR(orden.extra, 1.570796f, 1e-5f);
}

TEST_F(TropaTest, TheStandardFormationOptionMarchesAndKeepsThePendingFormation) {
    CTropa* tropa = Tropa("SOLDADO");
    Soldado(tropa, soldado);
    // The pending formation is remembered by its identifier and not by pointer, so the wall needs
    // one here.
    std::snprintf(muro.identificador, sizeof(muro.identificador), "MURO");
    tropa->PonerDefFormacion(&muro);
    // The same wall formation refuses to march in the test above. With this option the troop first
    // changes to its type's standard formation, which can move, so the order is accepted.
    EXPECT_TRUE(tropa->Mover(CrearVector2D(9.0f, 9.0f), OPCION_FORMACION_ESTANDAR, -1));
    EXPECT_EQ(tropa->DarFormacion(), &estandar);
    EXPECT_STREQ(tropa->DarFormacionPendiente(), "MURO");
}

TEST_F(TropaTest, ABlockedOrCrewlessTroopDoesNotMoveButKeepsItsDestination) {
    CTropa* bloqueada = Tropa("SOLDADO");
    Soldado(bloqueada, soldado);
    bloqueada->PonerDefFormacion(&estandar);
    bloqueada->PonerBloqueos(BLOQUEO_MOVIMIENTO);
    EXPECT_FALSE(bloqueada->PuedeMoverse());
    // The brain takes the option and the destination even though the march is refused, so the
    // checks below find them set while the controller has no order.
    EXPECT_FALSE(bloqueada->Mover(CrearVector2D(9.0f, 9.0f), OPCION_SIN_ENFRENTAMIENTO, -1));
    EXPECT_EQ(bloqueada->DarControl().DarNumOrdenes(), 0);
    EXPECT_NE(bloqueada->DarCerebro()->DarFlags() & CEREBRO_SIN_ENFRENTAMIENTO, 0u);
    EXPECT_EQ(bloqueada->DarCerebro()->DarNumDestinos(), 1);

    CTropa* ariete = Tropa("ARIETE");
    Soldado(ariete, maquina);
    EXPECT_FALSE(ariete->PuedeMoverse()) << "a machine without crew";
    // One crewman is enough to make the machine mobile.
    Soldado(ariete, soldado);
    EXPECT_TRUE(ariete->PuedeMoverse());
}

TEST_F(TropaTest, RouteTurnAndAssaultOrdersReachTheController) {
    CTropa* tropa = Tropa("SOLDADO");
    Soldado(tropa, soldado);
    tropa->PonerDefFormacion(&estandar);
    // A route point has a record code of its own, not that of a move, but it also adds a
    // destination to the brain.
    EXPECT_TRUE(tropa->IrA(CrearVector2D(3.0f, 4.0f), -1));
    EXPECT_EQ(tropa->DarControl().DarUltimaOrden().codigo, OT_PUNTO_RUTA);
    EXPECT_EQ(tropa->DarCerebro()->DarNumDestinos(), 1);
    // Switched on so that the turn below has something to stop.
    tropa->PonerCorrer(true);
    EXPECT_TRUE(tropa->Orientar(0.5f));
    EXPECT_EQ(tropa->DarControl().DarUltimaOrden().codigo, OT_ORIENTAR);
    EXPECT_FALSE(tropa->EstaCorriendo()) << "turning stops running";
    // The climb's and the docking's actions are not made yet: only their records are read.
    (void)tropa->OrdenSubirMuralla(CrearVector2D(6.0f, 6.0f), 3, false);
    const TOrdenTropa& asalto = tropa->DarControl().DarUltimaOrden();
    EXPECT_EQ(asalto.codigo, OT_SUBIR_MURALLA);
    EXPECT_EQ(asalto.valor, 3);
    EXPECT_EQ(asalto.tipoAccion, kAccionAsaltar);
    // With this object in place the very same assault order becomes a docking, in both the
    // record's code and its action.
    tropa->PonerOcupacion(new COcupacionTorreAsalto);
    (void)tropa->OrdenSubirMuralla(CrearVector2D(6.0f, 6.0f), 3, false);
    EXPECT_EQ(tropa->DarControl().DarUltimaOrden().codigo, OT_ACOPLAR_MURALLA);
    EXPECT_EQ(tropa->DarControl().DarUltimaOrden().tipoAccion, kAccionAcoplarMuralla);
    tropa->PonerOcupacion(nullptr);
}

// Only an assault tower among the carrying types is made with its carrier, and so docks at a
// wall it is ordered to assault where any other troop climbs.
TEST_F(TropaTest, AnAssaultTowerIsMadeWithItsCarrierAndDocksToAssault) {
    TDefUnidad* torre = Definicion("TORRE", "TORRE_ASALTO", -1);
    // Added to the flags the type already has, not put in their place.
    torre->flags |= FLAG_CONTENEDOR;
    TDefUnidad* sinContenedor = Definicion("TORRE_VACIA", "TORRE_ASALTO", -1);
    TDefUnidad* carro = Definicion("CARRO", "ARIETE", -1);
    carro->flags |= FLAG_CONTENEDOR;
    struct Caso {
        const TDefUnidad* tipo;
        bool contenedor;
        int32_t codigo;
    };
    // The carrier needs both the tower base and the container flag. The second row lacks the flag
    // and the third the base, and both end up climbing.
    const Caso casos[] = {{torre, true, OT_ACOPLAR_MURALLA},
                          {sinContenedor, false, OT_SUBIR_MURALLA},
                          {carro, false, OT_SUBIR_MURALLA}};
    for (const Caso& caso : casos) {
        // These troops get no soldiers: the assault record is written even for an empty troop.
        CTropa* tropa = Tropa(caso.tipo->tipo);
        EXPECT_EQ(tropa->DarOcupacion() != nullptr, caso.contenedor) << caso.tipo->tipo;
        (void)tropa->OrdenSubirMuralla(CrearVector2D(6.0f, 6.0f), 3, false);
        EXPECT_EQ(tropa->DarControl().DarUltimaOrden().codigo, caso.codigo) << caso.tipo->tipo;
    }
}

// Gives each order to the same troop and checks the one record it adds. The calls differ in their
// arguments, so each row has a small function that receives the troop, another troop and a
// structure.
TEST_F(TropaTest, StartOrdersReachTheControllerAsTheirRecords) {
    CTropa* tropa = Tropa("SOLDADO");
    tropa->PonerDefFormacion(&estandar);  // only a formation that may run lets option bit 0 run
    CTropa* otra = Tropa("SOLDADO");
    CCivilizacion propia;
    ASSERT_EQ(propia.Init(&mundo), 0);
    tropa->PonerCivilizacion(&propia);
    CEstructura estructura;
    ASSERT_EQ(estructura.Init(&mundo), 0);
    struct TCaso {
        const char* nombre;
        bool (*orden)(CTropa*, CTropa* otra, CEstructura*);
        int32_t codigo;
        float x, z;
        int32_t valor;  // kOtra and kEstructura: those entities' ids
        uint8_t bandera;
        bool corre;
    };
    // The real ids are known only at run time, so the table uses these marks, which are replaced
    // inside the loop. They stay clear of -1, which some rows expect as a real value.
    constexpr int32_t kOtra = -100;
    constexpr int32_t kEstructura = -200;
    const TCaso casos[] = {
        {"patrullar",
         [](CTropa* t, CTropa*, CEstructura*) {
             return t->Patrullar(CrearVector2D(3.0f, 4.0f), 7, OPCION_CORRER);
         },
         OT_PATRULLAR, 3.0f, 4.0f, 7, 0, true},
        {"proteger tropa",
         [](CTropa* t, CTropa* o, CEstructura*) {
             // Only a troop of its own side or an ally's is protected.
             o->PonerCivilizacion(t->DarCivilizacion());
             // The result is kept while the side is taken away again, so the rows that follow,
             // beginning with the attack, meet the other troop without a side.
             const bool dada = t->ProtegerTropa(o, 0);
             o->PonerCivilizacion(nullptr);
             return dada;
         },
         OT_PROTEGER_TROPA, 0.0f, 0.0f, kOtra, 0, false},
        {"atacar", [](CTropa* t, CTropa* o, CEstructura*) { return t->OrdenAtacar(o, 1, 1); },
         OT_ATACAR, 0.0f, 0.0f, kOtra, 1, true},
        {"proteger zona",
         [](CTropa* t, CTropa*, CEstructura*) {
             // The record has room for x and z only: the height of 2 in this point appears nowhere
             // in the expected values.
             return t->ProtegerZona(CrearVector3(8.0f, 2.0f, 9.0f), 0);
         },
         OT_PROTEGER_ZONA, 8.0f, 9.0f, -1, 0, false},
        {"entrar", [](CTropa* t, CTropa*, CEstructura* e) { return t->OrdenEntrar(e, 0); },
         OT_ENTRAR_ESTRUCTURA, 0.0f, 0.0f, kEstructura, 0, false},
        {"mantener", [](CTropa* t, CTropa*, CEstructura*) { return t->MantenerPosicion(); },
         OT_MANTENER_POSICION, 5.0f, 5.0f, -1, 1, false},
    };
    for (const TCaso& caso : casos) {
        // Starts each row in the opposite running state, so the check at the end proves that the
        // order set it and that it was not left over from before.
        tropa->PonerCorrer(!caso.corre);
        const int32_t antes = tropa->DarControl().DarNumOrdenes();
        EXPECT_TRUE(caso.orden(tropa, otra, &estructura)) << caso.nombre;
        // One order must add exactly one record. Otherwise the last record might belong to
        // something else.
        ASSERT_EQ(tropa->DarControl().DarNumOrdenes(), antes + 1) << caso.nombre;
        const TOrdenTropa& orden = tropa->DarControl().DarUltimaOrden();
        const int32_t valor = caso.valor == kOtra         ? otra->DarHandle()
                              : caso.valor == kEstructura ? estructura.DarHandle()
                                                          : caso.valor;
        EXPECT_EQ(orden.codigo, caso.codigo) << caso.nombre;
        EXPECT_FLOAT_EQ(orden.x, caso.x) << caso.nombre;
        EXPECT_FLOAT_EQ(orden.z, caso.z) << caso.nombre;
        EXPECT_EQ(orden.valor, valor) << caso.nombre;
        EXPECT_EQ(orden.bandera, caso.bandera) << caso.nombre;
        EXPECT_EQ(orden.parametro, -1.0f) << caso.nombre;
        // Holding the position takes no options, so there is no running bit to check for it.
        if (caso.codigo != OT_MANTENER_POSICION) {
            EXPECT_EQ(tropa->EstaCorriendo(), caso.corre) << caso.nombre << ": option bit 0";
        }
    }
    // The side is a local that ends with this test, while the troop lives until TearDown and must
    // not keep pointing to it.
    tropa->PonerCivilizacion(nullptr);
}

// A null target is refused by returning false, and no record is written. PuedeEntrar answers the
// same way, so callers need not test the pointer first.
TEST_F(TropaTest, OrdersWithoutTheirTargetGiveNothing) {
    CTropa* tropa = Tropa("SOLDADO");
    EXPECT_FALSE(tropa->ProtegerTropa(nullptr, 0));
    EXPECT_FALSE(tropa->OrdenAtacar(nullptr, 0, 0));
    EXPECT_FALSE(tropa->OrdenEntrar(nullptr, 0));
    EXPECT_FALSE(tropa->PuedeEntrar(nullptr));
    EXPECT_EQ(tropa->DarControl().DarNumOrdenes(), 0);
}

TEST_F(TropaTest, AttitudesSwapOrDropTheirBit) {
    CCerebroTropa* cerebro = Tropa("SOLDADO")->DarCerebro();
    // Each setter returns the flags as they are after the change. The brain starts out defensive,
    // so this first call already swaps one bit for the other.
    EXPECT_EQ(cerebro->PonerActitudOfensiva(true), CEREBRO_OFENSIVO);
    // Dropping the attitude does not bring the defensive one back: the brain is left with neither.
    EXPECT_EQ(cerebro->PonerActitudOfensiva(false), 0u);
    EXPECT_EQ(cerebro->PonerActitudDefensiva(true), CEREBRO_DEFENSIVO);
    EXPECT_EQ(cerebro->PonerActitudOfensiva(true), CEREBRO_OFENSIVO);
    EXPECT_EQ(cerebro->PonerActitudDefensiva(false), CEREBRO_OFENSIVO) << "only its own bit";
}

TEST_F(TropaTest, AGroupIsAGroupPropertyOfThatExactName) {
    CTropa* tropa = Tropa("SOLDADO");
    ASSERT_TRUE(tropa->AnyadirPropiedadIA(CrearPropiedadIA("AI_PROTEGER_GRUPO escolta 2")));
    EXPECT_FALSE(tropa->PerteneceAGrupo("escolta")) << "protecting a group is not being in it";
    ASSERT_TRUE(tropa->AnyadirPropiedadIA(CrearPropiedadIA("GRUPO asalto")));
    // Adds a second group and does not replace the first, so the troop belongs to both.
    EXPECT_TRUE(tropa->PonerGrupo("reserva"));
    for (const char* nombre : {"asalto", "reserva"}) {
        EXPECT_TRUE(tropa->PerteneceAGrupo(nombre)) << nombre;
    }
    // A different case, a mere beginning of the name and an empty name must all fail to match.
    for (const char* nombre : {"Asalto", "asal", ""}) {
        EXPECT_FALSE(tropa->PerteneceAGrupo(nombre)) << nombre;
    }
    EXPECT_FALSE(tropa->PerteneceAGrupo(nullptr));
    // A name that fills the whole property line leaves no room for the rest of it, so it is
    // refused and adds nothing.
    EXPECT_FALSE(tropa->PonerGrupo(std::string(kTamLineaPropiedadIA, 'x').c_str()));
    // The protection, the group asalto and the group reserva.
    EXPECT_EQ(tropa->DarPropiedadesIA().DarNumElementos(), 3);
}

TEST_F(TropaTest, CompanionsAreListedOnceAndDropEachOther) {
    CTropa* a = Tropa("SOLDADO");
    CTropa* b = Tropa("SOLDADO");
    // The other troop stands at (5, 5), so they are 3 apart in x and 4 in z. The list keeps the
    // squared distance, 9 + 16 = 25.
    b->PonerPosicion(CrearVector3(8.0f, 0.0f, 9.0f), false, -1, false);
    a->DarControl().AnyadirAcompanyante(b);
    // The repeated call must not make a second entry.
    a->DarControl().AnyadirAcompanyante(b);
    b->DarControl().AnyadirAcompanyante(a);
    ASSERT_EQ(a->DarControl().DarAcompanyantes().DarNumElementos(), 1);
    EXPECT_FLOAT_EQ(a->DarControl().DarAcompanyantes()[0].distancia2, 25.0f);
    // Clearing one list also takes this troop out of its companion's list, so neither side keeps a
    // link to the other.
    a->DarControl().LimpiarAcompanyantes();
    EXPECT_EQ(a->DarControl().DarAcompanyantes().DarNumElementos(), 0);
    EXPECT_EQ(b->DarControl().DarAcompanyantes().DarNumElementos(), 0);
}

TEST_F(TropaTest, ChangingTypeChangesTheOrdinarySoldiersAndWhatTheTypeGives) {
    TDefUnidad* arquero = Definicion("ARQUERO", "ARQUERO", -1);
    arquero->vida = 7;
    arquero->manaMaximo = 20;
    arquero->mascaraTerreno = 0x4;
    arquero->formacionEstandar = &cuadro;
    CTropa* tropa = Tropa("SOLDADO");
    CUnidad* jefe = Soldado(tropa, centurion, 30);
    CUnidad* uno = Soldado(tropa, soldado, 10);
    tropa->PonerMana(50);
    // Set by hand, to show below that the change of type clears it.
    tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_FORMACION_ESTANDAR);
    // With false only the ordinary soldiers change. The true in the later call reaches the
    // centurion too.
    tropa->CambiarTipo(arquero, false);
    EXPECT_EQ(tropa->DarDefUnidad(), arquero);
    EXPECT_EQ(uno->DarDefUnidad(), arquero);
    EXPECT_EQ(jefe->DarDefUnidad(), centurion) << "specials keep their type";
    // The total is worked out anew: the centurion's 30 plus whatever the changed soldier now has.
    EXPECT_EQ(tropa->DarVida(), 30 + uno->DarVida());
    // The 50 held before comes down to 20, the new type's manaMaximo.
    EXPECT_EQ(tropa->DarMana(), 20);
    EXPECT_EQ(tropa->DarComportamiento()->DarTipo(), 1);
    EXPECT_EQ(tropa->DarFormacion(), &cuadro);
    EXPECT_EQ(tropa->DarMovimiento()->DarMascaraTerrenos(), 0x4u | kMascaraTerrenoTropa);
    EXPECT_EQ(tropa->DarFlags() & FLAG_TROPA_FORMACION_ESTANDAR, 0u);
    tropa->CambiarTipo(soldado, true);
    EXPECT_EQ(jefe->DarDefUnidad(), soldado);
}

// The changed soldiers get new bodies, which take their side's colour again.
TEST_F(TropaTest, ChangedSoldiersRetakeTheirSidesColour) {
    TDefUnidad* arquero = Definicion("ARQUERO", "ARQUERO", -1);
    CCivilizacion civilizacion;
    ASSERT_EQ(civilizacion.Init(&mundo), 0);
    civilizacion.PonerIndiceColor(3);
    CTropa* tropa = Tropa("SOLDADO");
    ASSERT_TRUE(civilizacion.AnyadirTropa(tropa));
    auto* uno = new CUnidad;
    // Created by type name, unlike the soldiers of the Soldado helper, because this test needs one
    // with a body.
    EXPECT_EQ(uno->Init("SOLDADO", CrearVector3(5.0f, 0.0f, 5.0f), 0.0f, &mundo), 0);
    EXPECT_TRUE(tropa->AnyadirUnidad(uno));
    // Checked with expectations that do not end the test, so the troop is always taken out of the
    // local civilisation on the last line.
    const bool conCuerpo = uno->DarCuerpo() != nullptr;
    EXPECT_TRUE(conCuerpo);
    EXPECT_EQ(conCuerpo ? uno->DarCuerpo()->DarColor() : -1, 3);
    tropa->CambiarTipo(arquero, false);
    // The body is asked for again, since the old pointer may no longer be valid. A missing body
    // gives -1, which fails the comparison without dereferencing null.
    EXPECT_EQ(uno->DarCuerpo() ? uno->DarCuerpo()->DarColor() : -1, 3);
    // The troop outlives this local civilisation, so the two are separated first.
    civilizacion.QuitarTropa(tropa);
}

TEST_F(TropaTest, SoldiersOfTheOtherTroopsTypePassToIt) {
    CTropa* mezcla = Tropa("SOLDADO");
    CTropa* jefes = Tropa("CENTURION");
    Soldado(mezcla, soldado);
    // Placed between two ordinary soldiers, so the troop has to remove one from the middle of its
    // list and still keep the others.
    CUnidad* jefe = Soldado(mezcla, centurion);
    Soldado(mezcla, soldado);
    // The type of the receiving troop decides who goes, here the centurion.
    mezcla->CederUnidadesDeTipo(jefes);
    EXPECT_EQ(mezcla->DarNumUnidadesFormacion(), 2);
    EXPECT_EQ(jefes->DarUnidad(0), jefe);
    EXPECT_EQ(jefe->DarTropa(), jefes);
    EXPECT_EQ(mezcla->DarIdCenturion(), -1);
    // The special id moves with the soldier: the old troop loses it and the new one takes it.
    EXPECT_EQ(jefes->DarIdCenturion(), jefe->DarHandle());
}

TEST_F(TropaTest, AMarchingTroopListsItsObstaclesEveryTenCellsOfWay) {
    auto* obstaculo = new CObstaculo;
    obstaculo->id = mundo.DarTablaObstaculos().DarSiguienteId();
    obstaculo->centro = CrearVector2D(5.5f, 5.5f);
    obstaculo->radio = 0.5f;
    // The obstacle is entered in the table under its id and then added to the world, where a troop
    // at (5, 5) has it close by.
    ASSERT_EQ(mundo.DarTablaObstaculos().Insertar(obstaculo->id, obstaculo), 0);
    ASSERT_GT(mundo.AnyadirObstaculo(obstaculo), 0);
    struct TCaso {
        float velocidad;
        int32_t estado;
        int ticksHastaLista;  // 0: never
    };
    // At 0.5 a tick ten cells take 20 ticks, and at 1.0 they take 10. A troop without speed covers
    // no way, and a quiet one does not measure it, so neither ever lists anything.
    const TCaso casos[] = {{0.5f, ESTADO_MOVER, 20}, {1.0f, ESTADO_MOVER, 10},
                           {0.0f, ESTADO_MOVER, 0}, {1.0f, ESTADO_QUIETO, 0}};
    for (const TCaso& caso : casos) {
        CTropa* tropa = Tropa("SOLDADO");
        // Emptied first, so that a filled list can only come from the ticks counted below.
        tropa->DarObstaculosCercanos().Vaciar();
        // The way is measured at the fastest living soldier's pace.
        CUnidad* unidad = Soldado(tropa, soldado);
        // Creates the soldier's movement, which the next line needs.
        ASSERT_EQ(unidad->CrearSubobjetos(), 0);
        unidad->DarMovimiento()->PonerVelocidad(caso.velocidad);
        tropa->DarControl().PonerEstado(caso.estado);
        // Held in its march, the controller keeps it marching whatever its movement does.
        tropa->DarControl().PonerSubestado(SUBESTADO_MOVER);
        tropa->DarControl().Bloquear(true);
        int listado = 0;
        // Thirty ticks go beyond the slowest expected case, so a zero afterwards means that the
        // list was not filled. The loop ends at the first tick that fills it.
        for (int tick = 1; tick <= 30 && listado == 0; tick++) {
            tropa->Actualizar();
            listado = tropa->DarObstaculosCercanos().DarNumElementos() > 0 ? tick : 0;
        }
        EXPECT_EQ(listado, caso.ticksHastaLista) << caso.velocidad << " " << caso.estado;
    }
}

TEST_F(TropaTest, TheStepRunsItsSoldiersAndCountsTicks) {
    CTropa* tropa = Tropa("SOLDADO");
    Soldado(tropa, soldado);
    tropa->Actualizar();
    tropa->Actualizar();
    // Moved before the last step, so the debug body can be seen at the new place after it.
    tropa->PonerPosicion(CrearVector3(7.0f, 0.0f, 6.0f), false, -1, false);
    tropa->Actualizar();
    // A single step of the troop also steps its brain and its movement, so the three counters must
    // agree.
    EXPECT_EQ(tropa->DarTicks(), 3u);
    EXPECT_EQ(tropa->DarCerebro()->DarTicks(), 3);
    EXPECT_EQ(tropa->DarMovimiento()->DarTicks(), 3u);
    EXPECT_FLOAT_EQ(tropa->DarCuerpoDepuracion()->DarPosicion().x, 7.0f)
        << "the debug body follows";
}

}  // namespace
