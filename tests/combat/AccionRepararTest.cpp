// The repair action: when it is done, where a soldier must stand to work, how many soldiers a
// troop sends and how often, the end of a repair under close attack, a troop pushed off its
// point, and the save of the countdown.
#include "combat/actions/AccionReparar.h"

#include <memory>

#include <gtest/gtest.h>

#include "base/Texto.h"
#include "combat/ControlUnidad.h"
#include "combat/actions/FabricaAcciones.h"
#include "defs/DefEstructura.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "movement/MovimientoUnidad.h"
#include "structures/Estructura.h"
#include "tests/combat/MundoComportamientos.h"
#include "troops/ControlTropa.h"
#include "world/NombresInternos.h"

namespace {

// Damage in the tests is taken from this figure: kVidaCasa / 2 leaves the structure at 50 of 100,
// and a row with 10 of damage leaves it at 90.
constexpr int32_t kVidaCasa = 100;
constexpr int32_t kLimiteTrabajadores = 3;

TVector2D P(float x, float z) { return CrearVector2D(x, z); }

// "CASA": a structure of 100 hit points at (20, 10) that 3 soldiers may repair at once, which
// Roma's player sees.
class AccionRepararTest : public MundoComportamientos {
protected:
    // The definition goes into the list before the structure's Init, because Init receives only
    // the text "CASA" and not the definition itself. The ASSERTs stop the set-up at the first step
    // that fails.
    void SetUp() override {
        MundoComportamientos::SetUp();
        auto* definicion = CrearDefinicion<TDefEstructura>();
        ASSERT_EQ(definicion->PonerValoresPorDefecto(), 0);
        CopiarTextoCortado(definicion->nombre, sizeof definicion->nombre, "CASA");
        definicion->tipo = InternarNombre("ATACABLE");
        definicion->vida = kVidaCasa;
        definicion->maxReparar = kLimiteTrabajadores;
        DarListaDefEstructuras()->Anyadir(definicion);
        casa = new CEstructura;
        ASSERT_EQ(casa->Init(CrearVector3(20.0f, 0.0f, 10.0f), 0.0f, "CASA", "Casa", &mundo, true),
                  0);
        ASSERT_GT(mundo.DarMapa().AnyadirEstructuraPropia(casa), 0);
        casa->PonerVista(roma->DarJugador(), kEstructuraVisibleAhora | kEstructuraVista,
                         kVidaCasa);
        // This bow makes arqueros a ranged formation. Both are fixture members, so the pointers
        // stay good for as long as a test's troop uses them.
        arco.tipo = TIPO_DISTANCIA;
        arqueros.armaDistancia = &arco;
    }
    void TearDown() override {
        // Without this line the actions would die with the fixture's members, after the base
        // TearDown had already taken the world down. They have to go while their troops and
        // soldiers still exist.
        acciones.clear();
        MundoComportamientos::TearDown();
    }

    // A started action of the troop or soldier on the target, owned by the test.
    CAccionReparar* Reparar(CEnte* hacedor, const CEnte* objetivo) {
        // The raw pointer given back survives later calls: when the vector grows it moves the
        // unique_ptrs, not the actions they hold. The start is checked with EXPECT because ASSERT
        // cannot be used in a function that returns a value.
        acciones.push_back(std::make_unique<CAccionReparar>());
        EXPECT_EQ(acciones.back()->Iniciar(hacedor, objetivo), 0);
        return acciones.back().get();
    }
    // Where the structure sends the asker to repair it.
    TVector2D PuntoReparacion(const CEnte* quien) const {
        // DarPosicion also writes an id, which is dropped here. The answer is asked for on behalf
        // of one entity, so callers pass the very troop or soldier they are about to place.
        TVector2D punto;
        int id = -1;
        casa->DarPosicion(quien, &punto, &id);
        return punto;
    }
    // A troop standing at the structure's repair point.
    CTropa* TropaEnCasa() {
        // The troop has to exist before it can ask for its point, so it is created elsewhere first
        // and then moved there.
        CTropa* tropa = Tropa(roma, 10.0f);
        tropa->Colocar(PuntoReparacion(tropa), true);
        return tropa;
    }
    // Counts by walking the troop's linked list of soldiers. Holding an action over an entity is
    // what makes a soldier count, so in these tests that means those sent to the structure.
    static int Reparadores(CTropa* tropa) {
        int n = 0;
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            n += nodo->elemento->TieneAccionSobreEntidad() ? 1 : 0;
        }
        return n;
    }
    // Requires the action to be still unfinished after each of the n updates. A failed ASSERT
    // leaves only this helper, so the calling test carries on with its next line.
    static void Pasos(CAccionReparar* accion, int n) {
        for (int i = 0; i < n; i++) {
            ASSERT_FALSE(accion->Actualizar()) << "tick " << i;
        }
    }

    CEstructura* casa = nullptr;  // owned by the map
    TDefArma arco;
    CDefFormacion arqueros;
    std::vector<std::unique_ptr<CAccionReparar>> acciones;
};

TEST_F(AccionRepararTest, TheFactoryMakesItAndAStartNeedsATargetAndATroopOrSoldier) {
    std::unique_ptr<CAccion> hecha(CrearAccion(ACCION_REPARAR));
    ASSERT_NE(hecha, nullptr);
    EXPECT_EQ(hecha->DarTipo(), ACCION_REPARAR);
    // The same object takes two refused starts and then a good one, which shows that a refusal,
    // answered with 1, does not spoil a later start.
    CAccionReparar accion;
    CTropa* tropa = Tropa(roma, 10.0f);
    EXPECT_EQ(accion.Iniciar(tropa, nullptr), 1);
    EXPECT_EQ(accion.Iniciar(casa, casa), 1) << "a structure repairs nothing";
    EXPECT_EQ(accion.Iniciar(tropa, casa), 0);
    EXPECT_EQ(accion.DarObjetivo(), casa->DarHandle());
    EXPECT_EQ(accion.DarPaso(), 0);
}

TEST_F(AccionRepararTest, ItGoesOnWhileTheStructureIsDamagedOrBurningAndEndsWhenItIsWhole) {
    struct Caso {
        const char* nombre;
        int32_t danyo;
        int32_t fuego;
        bool acaba;
    };
    const Caso casos[] = {
        {"whole and not burning", 0, 0, true},
        {"damaged", 10, 0, false},
        {"whole but burning", 0, 400, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // All rows share one structure, so life and fire are both set afresh. Putting out exactly
        // the fire it has removes what an earlier row may have left. In the last row life is 100
        // and fire 400: the repair goes on, and once those 400 are taken off the next update ends
        // it.
        casa->PonerVida(kVidaCasa - caso.danyo);
        casa->ApagarFuego(casa->DarFuego());
        casa->SumarFuego(caso.fuego);
        CTropa* tropa = TropaEnCasa();
        CAccionReparar* accion = Reparar(tropa, casa);
        EXPECT_EQ(accion->Actualizar(), caso.acaba);
        if (caso.fuego > 0) {
            casa->ApagarFuego(caso.fuego);
            EXPECT_TRUE(accion->Actualizar()) << "its fire is out";
        }
        // The action goes before its troop, so that it never outlives the troop it was started on.
        acciones.clear();
        mundo.DestruirTropa(tropa);
    }
}

TEST_F(AccionRepararTest, ASoldierWorksExactlyOnAStructuresPointAndWithinOneOfAMachine) {
    casa->PonerVida(kVidaCasa / 2);
    // The target here is the troop, while distances are measured from its machine, the soldier
    // named by PonerIdMaquina. That soldier's life is halved so that there is something to repair.
    CTropa* maquinaria = Tropa(roma, 5.0f);
    CUnidad* maquina = Soldado(maquinaria, 0);
    maquinaria->PonerIdMaquina(maquina->DarHandle());
    maquina->PonerVida(maquina->DarVida() / 2);
    struct Caso {
        const char* nombre;
        bool aMaquina;
        float separacion;
        bool trabaja;
    };
    // The rows close in on each limit from both sides: 0.01 is already too far from a structure's
    // point, while a machine accepts 0.9 and refuses 1.1.
    const Caso casos[] = {
        {"on the structure's point", false, 0.0f, true},
        {"just off the structure's point", false, 0.01f, false},
        {"0.9 from the machine", true, 0.9f, true},
        {"1.1 from the machine", true, 1.1f, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        CTropa* tropa = Tropa(roma, 10.0f);
        CUnidad* soldado = Soldado(tropa, 0);
        const TVector2D punto =
            caso.aMaquina ? maquina->DarPosicion2D() : PuntoReparacion(soldado);
        // Only x is shifted, so the separation is the whole distance to the point.
        soldado->Colocar(punto.x + caso.separacion, punto.z);
        const CEnte* objetivo = caso.aMaquina ? static_cast<CEnte*>(maquinaria) : casa;
        CAccionReparar* accion = Reparar(soldado, objetivo);
        EXPECT_FALSE(accion->Actualizar());
        // Step 1 means at work, and the soldier's control then names the target's handle. Out of
        // reach, the step stays 0 and the work target stays -1, yet the action is not finished.
        EXPECT_EQ(accion->DarPaso(), caso.trabaja ? 1 : 0);
        EXPECT_EQ(soldado->DarControl()->DarObjetivoTrabajo(),
                  caso.trabaja ? objetivo->DarHandle() : -1);
        acciones.clear();
        mundo.DestruirTropa(tropa);
    }
}

TEST_F(AccionRepararTest, ASoldierArrivingWhenTooManyWorkGoesBackToItsPlace) {
    casa->PonerVida(kVidaCasa / 2);
    // Sets 4 at work against a limit of 3, so the soldier is one too many although it stands
    // exactly on its point.
    casa->PonerNumTrabajadores(kLimiteTrabajadores + 1);
    CTropa* tropa = Tropa(roma, 10.0f);
    CUnidad* soldado = Soldado(tropa, 1);
    const TVector2D punto = PuntoReparacion(soldado);
    soldado->Colocar(punto.x, punto.z);
    CAccionReparar* accion = Reparar(soldado, casa);
    EXPECT_TRUE(accion->Actualizar());
    // The place is worked out from the soldier's own row and column. Only the destination is
    // compared, since the walk itself is not run.
    const TVector2D lugar =
        tropa->DarPosicionFormacion(soldado->DarFila(), soldado->DarColumna(), false);
    EXPECT_FLOAT_EQ(soldado->DarMovimiento()->DarDestino()->x, lugar.x);
    EXPECT_FLOAT_EQ(soldado->DarMovimiento()->DarDestino()->z, lugar.z);
}

TEST_F(AccionRepararTest, TheTroopSendsOneMoreSoldierAtEachCheckUpToTheLimit) {
    casa->PonerVida(kVidaCasa / 2);
    // With 2 at work and a limit of 3 the first check has room. One update brings the troop to
    // step 1, the second makes the check, the next kEsperaReparar updates send nobody, and the one
    // after that checks again.
    casa->PonerNumTrabajadores(2);
    CTropa* tropa = TropaEnCasa();
    CAccionReparar* accion = Reparar(tropa, casa);
    Pasos(accion, 1);
    ASSERT_EQ(accion->DarPaso(), 1) << "at the structure";
    Pasos(accion, 1);
    EXPECT_EQ(Reparadores(tropa), 1) << "the first check: 2 at work, room for 1";
    Pasos(accion, kEsperaReparar);
    EXPECT_EQ(Reparadores(tropa), 1);
    Pasos(accion, 1);
    EXPECT_EQ(Reparadores(tropa), 2) << "the next check sends one more";
}

TEST_F(AccionRepararTest, ACloseCombatAttackerEndsTheRepairAndARangedOneDoesNot) {
    casa->PonerVida(kVidaCasa / 2);
    // Each round builds its own troop and attacker. Only the ranged round swaps the attacker's
    // formation for arqueros; the plain troop counts as a close combat one.
    for (const bool cuerpoACuerpo : {false, true}) {
        SCOPED_TRACE(cuerpoACuerpo ? "close combat" : "ranged");
        CTropa* tropa = TropaEnCasa();
        CTropa* atacante = Tropa(galia, 25.0f);
        if (!cuerpoACuerpo) {
            atacante->PonerDefFormacion(&arqueros);
        }
        CAccionReparar* accion = Reparar(tropa, casa);
        // This update takes place before the attacker is known, so the result checked below comes
        // from the attack and not from the start.
        Pasos(accion, 1);
        tropa->DarComportamiento()->AnyadirAtacante(atacante);
        EXPECT_EQ(accion->Actualizar(), cuerpoACuerpo);
        acciones.clear();
        mundo.DestruirTropa(atacante);
        mundo.DestruirTropa(tropa);
    }
}

TEST_F(AccionRepararTest, ATroopPushedOffItsPointRecallsItsSoldiersAndWalksBack) {
    casa->PonerVida(kVidaCasa / 2);
    CTropa* tropa = TropaEnCasa();
    CAccionReparar* accion = Reparar(tropa, casa);
    // Two updates are needed: one to reach step 1 and one to send the first soldier.
    Pasos(accion, 2);
    ASSERT_GT(Reparadores(tropa), 0);
    // The troop is put 3 units off in x. The loss is noticed at the latest by the next check,
    // hence kEsperaReparar + 1 updates. The action does not end there: it falls back to step 0 and
    // orders the troop to walk.
    tropa->Colocar(PuntoReparacion(tropa).Sumar(P(-3.0f, 0.0f)), true);
    Pasos(accion, kEsperaReparar + 1);
    EXPECT_EQ(Reparadores(tropa), 0);
    EXPECT_EQ(accion->DarPaso(), 0);
    EXPECT_EQ(tropa->DarControl().DarEstado(), ESTADO_MOVER);
}

TEST_F(AccionRepararTest, ASaveAtWorkKeepsTheCountdown) {
    casa->PonerVida(kVidaCasa / 2);
    CTropa* tropa = TropaEnCasa();
    CAccionReparar* accion = Reparar(tropa, casa);
    // The first update arrives, the second checks and starts the countdown, and three more run
    // part of it, so the saved value is one caught midway.
    Pasos(accion, 5);
    ASSERT_EQ(accion->DarPaso(), 1);
    const int32_t espera = accion->DarEspera();
    ASSERT_GT(espera, 0);
    CContextoSerializacion contexto;
    // The save names the troop and the target by handle, and the world is what turns a handle back
    // into an object. That is why the loaded action can give the same troop pointer.
    contexto.PonerMundo(&mundo);
    // Never started, so what it holds after the load comes from the saved bytes.
    CAccionReparar cargada;
    ASSERT_GT(Pasar(accion, &cargada, &contexto), 0);
    EXPECT_EQ(cargada.DarEspera(), espera);
    EXPECT_EQ(cargada.DarPaso(), 1);
    EXPECT_EQ(cargada.DarObjetivo(), casa->DarHandle());
    EXPECT_EQ(cargada.DarTropa(), tropa);
}

}  // namespace
