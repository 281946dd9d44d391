// The soldier's order controller: orders into actions or direct moves, the automatic orders of
// idle soldiers, meadow ambushes, drawing the weapon and the repair work on structures and
// machines.
#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "combat/actions/AccionesUnidad.h"
#include "combat/actions/FabricaAcciones.h"
#include "tests/combat/MundoCombate.h"

namespace {

using prueba::MundoCombate;
using prueba::TSoldado;

// Gives single soldiers orders or work targets in a built test world, steps their controller by
// hand and checks what it did. A case sets up terrain, formation or definitions first, then
// creates the soldier, sets its flags and orders it, because the outcome depends on that state at
// the moment of the order or step. Results are read from the controller's action and state, from
// the soldier and its targets, and from the calls that the movement and body objects record. Time
// passes only through calls to Actualizar, and a walk ends when the test calls Detener on the
// movement.
class ControlUnidadTest : public MundoCombate {
protected:
    static TOrdenTropa Orden(int32_t codigo, int32_t tipoAccion) {
        TOrdenTropa orden;
        orden.codigo = codigo;
        orden.tipoAccion = tipoAccion;
        return orden;
    }
    // Steps the controller until its action has gone; the number of steps, or -1 after 100.
    static int PasosHastaAcabar(const TSoldado& s) {
        // Steps first and looks afterwards, so the result is at least 1, even for a controller
        // that held no action to begin with. The bound of 100 turns an action that never ends into
        // -1 instead of a hang.
        for (int paso = 1; paso <= 100; paso++) {
            s.Control()->Actualizar();
            if (!s.Control()->DarAccion()) {
                return paso;
            }
        }
        return -1;
    }
    // Returns -1 when there is no action, so the tables below can state "no action" as an ordinary
    // expected value.
    static int32_t TipoAccion(const TSoldado& s) {
        const CAccion* accion = s.Control()->DarAccion();
        return accion ? accion->DarTipo() : -1;
    }
};

TEST_F(ControlUnidadTest, OrdersBecomeActionsOrDirectMovesAsTheirKindSays) {
    struct Caso {
        const char* nombre;
        // Each check is a void callable because ASSERT macros return from the enclosing function:
        // a failed one leaves only its own case, and the loop goes on to the next.
        std::function<void(TSoldado&)> comprobar;
    } casos[] = {
        {"a turn while turning reuses the action with the new heading",
         [](TSoldado& s) {
             ASSERT_EQ(s.unidad->OrdenGirar(0.5f), 0);
             const CAccion* primera = s.Control()->DarAccion();
             ASSERT_NE(primera, nullptr);
             ASSERT_EQ(s.unidad->OrdenGirar(1.25f), 0);
             // Comparing the pointers proves that the second order kept the same action object; an
             // equal type alone would also pass if a new action had replaced it.
             EXPECT_EQ(s.Control()->DarAccion(), primera);
             EXPECT_EQ(s.movimiento->giros.back(), 1.25f);
             EXPECT_EQ(s.Control()->DarEstado(), ESTADO_CONTROL_GIRAR);
         }},
        {"a move without a move action moves directly and settles when quiet",
         [](TSoldado& s) {
             // The x of 25 lies beyond the limit of 20 checked below, so the recorded destination
             // shows whether the controller clamped it. The 7 has to reach the movement unchanged.
             ASSERT_EQ(s.unidad->OrdenMover(CrearVector2D(25.0f, 3.0f), 7), 0);
             EXPECT_EQ(s.Control()->DarAccion(), nullptr);
             EXPECT_EQ(s.Control()->DarEstado(), ESTADO_CONTROL_MOVER);
             ASSERT_EQ(s.movimiento->destinos.size(), 1u);
             // Clamped into the map.
             EXPECT_LT(s.movimiento->destinos[0].x, 20.0f);
             EXPECT_EQ(s.movimiento->murallas[0], 7);
             EXPECT_TRUE(s.movimiento->EstaCorriendo());
             // This step runs while the soldier is still moving and must leave the state alone;
             // only the step after Detener may settle it to quiet.
             s.Control()->Actualizar();
             EXPECT_EQ(s.Control()->DarEstado(), ESTADO_CONTROL_MOVER);
             s.movimiento->Detener();
             s.Control()->Actualizar();
             EXPECT_EQ(s.Control()->DarEstado(), ESTADO_CONTROL_QUIETO);
         }},
        {"a repair of a missing entity leaves no action",
         [](TSoldado& s) {
             ASSERT_EQ(s.unidad->OrdenGirar(0.5f), 0);
             // The order returns 0 although entity 9999 does not exist. The turn given just before
             // shows that the failed repair also clears the action in progress.
             ASSERT_EQ(s.unidad->OrdenReparar(9999), 0);
             EXPECT_EQ(s.Control()->DarAccion(), nullptr);
             EXPECT_FALSE(s.unidad->EstaReparando());
         }},
        {"a placing order puts the soldier at the point",
         [](TSoldado& s) {
             TOrdenTropa orden = Orden(OU_COLOCAR, 0);
             orden.x = 7.5f;
             orden.z = 2.25f;
             // The position is checked without a single Actualizar, so the placement has to happen
             // inside EjecutarOrden itself.
             EXPECT_TRUE(s.Control()->EjecutarOrden(orden));
             EXPECT_EQ(s.unidad->DarPosicion2D().x, 7.5f);
             EXPECT_EQ(s.unidad->DarPosicion2D().z, 2.25f);
             EXPECT_EQ(s.Control()->DarAccion(), nullptr);
         }},
        {"a wait of one second ends on its 16th step and plays its animation",
         [](TSoldado& s) {
             TOrdenTropa orden = Orden(OU_ESPERAR, ACCION_ESPERAR_UNIDAD);
             orden.extra = 1.0f;
             // The name must be in the order before it is executed, since the animation is
             // requested on taking the order and is counted before the first step.
             std::strcpy(orden.nombre, "SALUDO");
             s.Control()->EjecutarOrden(orden);
             EXPECT_EQ(s.cuerpo->Contar("Reproducir SALUDO"), 1);
             // The 16 includes the step on which the action disappears, just as the wait of no
             // time in the next case counts 1 and not 0.
             EXPECT_EQ(PasosHastaAcabar(s), 16);
         }},
        {"a wait of no time ends on its first step",
         [](TSoldado& s) {
             s.Control()->EjecutarOrden(Orden(OU_ESPERAR, ACCION_ESPERAR_UNIDAD));
             EXPECT_TRUE(s.cuerpo->peticiones.empty());
             EXPECT_EQ(PasosHastaAcabar(s), 1);
         }},
        {"a stop order only stops",
         [](TSoldado& s) {
             ASSERT_EQ(s.unidad->OrdenGirar(0.5f), 0);
             s.Control()->EjecutarOrden(Orden(OU_PARAR, 0));
             EXPECT_EQ(s.Control()->DarAccion(), nullptr);
             EXPECT_EQ(s.movimiento->DarEstado(), 0);
             EXPECT_EQ(s.Control()->DarEstado(), ESTADO_CONTROL_QUIETO);
         }},
        {"a soldier without hit points takes no order",
         [](TSoldado& s) {
             s.unidad->PonerVida(0);
             // The order methods return 0 even when the soldier ignores them, so the return value
             // cannot reveal a refusal. The checks below look for effects instead: no turn, no
             // destination, not even a stop, and x still at 4.
             ASSERT_EQ(s.unidad->OrdenGirar(0.5f), 0);
             ASSERT_EQ(s.unidad->OrdenMover(CrearVector2D(3.0f, 3.0f), -1), 0);
             ASSERT_EQ(s.unidad->OrdenPostura(1), 0);
             TOrdenTropa colocar = Orden(OU_COLOCAR, 0);
             colocar.x = 1.0f;
             s.Control()->EjecutarOrden(colocar);
             EXPECT_EQ(s.Control()->DarAccion(), nullptr);
             EXPECT_TRUE(s.movimiento->giros.empty());
             EXPECT_TRUE(s.movimiento->destinos.empty());
             EXPECT_EQ(s.movimiento->paradas, 0);
             EXPECT_EQ(s.unidad->DarPosicion2D().x, 4.0f);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new soldier for each case keeps actions and recorded calls from leaking into the next
        // one.
        TSoldado s = Soldado("LEGIONARIO", 4.0f, 4.0f);
        c.comprobar(s);
    }
}

TEST_F(ControlUnidadTest, AFinishedWalkChoosesAnAutomaticOrderOnlyExactlyOnItsPlace) {
    PonerFormacion(FLAG_PLANTADA);
    tropa->PonerPosicion3D(CrearVector3(0.0f, 0.0f, 0.0f));
    struct Caso {
        float x;
        bool elige;
    } casos[] = {{0.000001f, false}, {0.0f, true}};
    // The two positions differ by a millionth of a cell, so any tolerance in the comparison with
    // the place would make the first case choose an order too.
    for (const Caso& c : casos) {
        TSoldado s = Soldado("LEGIONARIO", c.x, 0.0f);
        s.unidad->PonerPuesto(0, 0);
        // The soldier is sent to where it already stands, so the walk ends without changing its x.
        // The single step below must both end the walk and, at exactly 0, plant the soldier.
        ASSERT_EQ(s.unidad->OrdenIrA(s.unidad->DarPosicion2D(), 0.0f, -1), 0);
        s.movimiento->Detener();
        s.Control()->Actualizar();
        EXPECT_EQ(TipoAccion(s), c.elige ? ACCION_PLANTAR_UNIDAD : -1) << c.x;
    }
}

// Each crew soldier that ends its action leaves the troop's busy count, which stops at 0: a
// count the machine reset while its crew still worked must not read as a ready crew for good.
TEST_F(ControlUnidadTest, TheCrewBusyCountFallsWithEachEndedActionButNeverBelowZero) {
    struct Caso {
        int32_t antes;
        int32_t despues;
    } casos[] = {{2, 1}, {0, 0}};
    for (const Caso& c : casos) {
        TSoldado s = Soldado("LEGIONARIO", 5.0f, 5.0f);
        // The flag marks this soldier as one of those counted as busy. Ending the action has to
        // clear it as well as lower the count, or the same soldier could be subtracted twice.
        s.PonerFlag(FLAG_UNIDAD_CON_ACCION, true);
        tropa->PonerUnidadesConAccion(c.antes);
        ASSERT_EQ(s.unidad->OrdenIrA(CrearVector2D(6.0f, 5.0f), 0.0f, -1), 0);
        // Stopping the movement makes the walk count as finished on the next step. It has to
        // follow the order, which is what sets the soldier walking.
        s.movimiento->Detener();
        EXPECT_EQ(PasosHastaAcabar(s), 1);
        EXPECT_EQ(s.unidad->DarFlags() & FLAG_UNIDAD_CON_ACCION, 0u);
        EXPECT_EQ(tropa->DarUnidadesConAccion(), c.despues) << c.antes;
    }
}

TEST_F(ControlUnidadTest, IdleSoldiersTakeTheStanceOrWeaponTheirFormationAsks) {
    struct Caso {
        const char* nombre;
        uint32_t formacion;
        // The row matters in a planted formation: row 0 kneels while row 1 stays up and loads,
        // unless the scattered flag is also set, in which case row 1 kneels too.
        int16_t fila;
        // These are the soldier's state before the choice, which yields one action at a time: in a
        // loading formation a planted soldier only gets up, and loads once it is standing.
        bool plantada, cargada, preparaArmaLista;
        int32_t accion;
        const char* peticion;
    } casos[] = {
        {"planted formation, front row", FLAG_PLANTADA, 0, false, false, false,
         ACCION_PLANTAR_UNIDAD, "Agacharse"},
        {"planted formation, front row already planted", FLAG_PLANTADA, 0, true, false, false, -1,
         "PonerReposo"},
        {"planted formation, second row loads", FLAG_PLANTADA, 1, false, false, false,
         ACCION_ARMA_UNIDAD, "Cargar"},
        {"planted formation, second row loaded", FLAG_PLANTADA, 1, false, true, false, -1, ""},
        {"scattered planted formation, second row plants",
         FLAG_PLANTADA | FLAG_DISTRIBUCION_DESORDENADA, 1, false, false, false,
         ACCION_PLANTAR_UNIDAD, "Agacharse"},
        {"loading formation leaves the stance", FLAG_CARGAR, 0, true, false, false,
         ACCION_PLANTAR_UNIDAD, "Levantarse"},
        {"loading formation loads", FLAG_CARGAR, 0, false, false, false, ACCION_ARMA_UNIDAD,
         "Cargar"},
        {"plain formation unloads", 0, 0, false, true, false, ACCION_ARMA_UNIDAD, "Descargar"},
        {"plain formation rises", 0, 0, true, false, false, ACCION_PLANTAR_UNIDAD, "Levantarse"},
        {"plain formation at rest", 0, 0, false, false, false, -1, "PonerReposo"},
        {"a drawn weapon that must be prepared gets nothing", FLAG_PLANTADA, 0, false, false, true,
         -1, ""},
    };
    BuscarDefUnidad("LEGIONARIO")->flags = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        PonerFormacion(c.formacion);
        // The definition is shared by name and outlives the case's soldier, so the flag is written
        // both ways every time; otherwise a case would inherit the value left by the one before
        // it.
        BuscarDefUnidad("LEGIONARIO")->flags = c.preparaArmaLista ? FLAG_PREPARA_ARMA : 0u;
        TSoldado s = Soldado("LEGIONARIO", 4.0f, 4.0f);
        s.unidad->PonerPuesto(c.fila, 0);
        s.PonerFlag(FLAG_UNIDAD_AGACHADA, c.plantada);
        s.PonerFlag(FLAG_UNIDAD_ARMA_LISTA, c.preparaArmaLista);
        s.PonerCargada(c.cargada);
        // Calls the choice directly instead of through Actualizar, so nothing else that a step
        // does can add requests to the record.
        s.Control()->ElegirOrdenAutomatica();
        EXPECT_EQ(TipoAccion(s), c.accion);
        // Only the first request is compared, and an empty text stands for none at all.
        const std::string peticion = s.cuerpo->peticiones.empty() ? "" : s.cuerpo->peticiones[0];
        EXPECT_EQ(peticion, c.peticion);
    }
}

TEST_F(ControlUnidadTest, IdleSoldiersOnAMeadowLieInAmbushAndPlantedOnesAreOnlyHidden) {
    // Only cell (4, 4) is set to meadow here, and the soldiers below stand at its centre, (4.5,
    // 4.5).
    PonerTerreno(4, 4, PRADERA);
    struct Caso {
        const char* nombre;
        uint32_t formacion;
        bool plantada;
        int32_t accion;
        bool oculta;
    } casos[] = {
        {"standing soldier", 0, false, ACCION_EMBOSCAR_UNIDAD, false},
        {"planted soldier", 0, true, -1, true},
        {"formation that forbids it", FLAG_NO_EMBOSCADA_PRADERA, false, -1, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        PonerFormacion(c.formacion);
        TSoldado s = Soldado("LEGIONARIO", 4.5f, 4.5f);
        s.PonerFlag(FLAG_UNIDAD_AGACHADA, c.plantada);
        s.Control()->Actualizar();
        EXPECT_EQ(TipoAccion(s), c.accion);
        // After one step the standing soldier has its ambush action and has asked its body to
        // hide, but is not hidden yet. The planted one is hidden at once, with no action and no
        // such request.
        EXPECT_EQ((s.unidad->DarFlags() & FLAG_UNIDAD_OCULTA) != 0, c.oculta);
        EXPECT_EQ(s.cuerpo->Contar("Ocultarse"), c.accion == ACCION_EMBOSCAR_UNIDAD ? 1 : 0);
    }
}

TEST_F(ControlUnidadTest, ASoldierThatPreparesItsWeaponDrawsItToMoveAndSheathesItAtRest) {
    BuscarDefUnidad("LEGIONARIO")->flags = FLAG_PREPARA_ARMA;
    TSoldado s = Soldado("LEGIONARIO", 4.0f, 4.0f);
    ASSERT_EQ(s.unidad->OrdenMover(CrearVector2D(8.0f, 8.0f), -1), 0);
    s.Control()->Actualizar();
    EXPECT_EQ(s.cuerpo->Contar("Desenfundar"), 1);
    // The test sets the drawn flag itself. With it set, a further step on the move must neither
    // draw again nor sheathe, so the count stays at 1.
    s.PonerFlag(FLAG_UNIDAD_ARMA_LISTA, true);
    s.Control()->Actualizar();
    EXPECT_EQ(s.cuerpo->Contar("Desenfundar"), 1);
    EXPECT_EQ(s.cuerpo->Contar("Enfundar"), 0);
    // Sheathing depends on the soldier being at rest: the same drawn weapon stayed out one step
    // earlier, while it was still moving.
    s.movimiento->Detener();
    s.Control()->Actualizar();
    EXPECT_EQ(s.cuerpo->Contar("Enfundar"), 1);
}

// Adds a structure definition with known repair values, so that the work tests can predict the
// exact change of one step.
class TrabajoTest : public ControlUnidadTest {
protected:
    void SetUp() override {
        ControlUnidadTest::SetUp();
        definicion = CrearDefinicion<TDefEstructura>();
        definicion->factorReparacion = 50.0f;
        definicion->vida = 100;
        DarListaDefEstructuras()->Anyadir(definicion);
    }
    // Life 10 of the definition's 100 puts the structure between destroyed and whole, the range in
    // which work goes on. The recorded view carries the same 10, and callers that change the life
    // later leave that view as it is.
    CEstructura* Danyada(float x, float z) {
        CEstructura* estructura = Estructura(x, z, definicion);
        estructura->PonerVida(10);
        estructura->PonerMascaraVisibilidad(1);
        estructura->PonerVista(0, kEstructuraVista | kEstructuraVisibleAhora, 10);
        return estructura;
    }
    TDefEstructura* definicion = nullptr;
};

TEST_F(TrabajoTest, AStructureIsRepairedOrPutOutByTheWorkersRhythm) {
    struct Caso {
        const char* nombre;
        // One step takes 301 off the fire, 900 to 599, or adds 1 to the life, 10 to 11, but never
        // both. A fire of 1 stops at 0 rather than going negative, and the life still stays at 10
        // on that step.
        int32_t fuego, vida, fuegoDespues, vidaDespues;
        bool sigue;
    } casos[] = {
        {"damaged", 0, 10, 0, 11, true},
        {"burning", 900, 10, 599, 10, true},
        {"nearly put out", 1, 10, 0, 10, true},
        {"whole", 0, 100, 0, 100, false},
        {"destroyed", 0, 0, 0, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TSoldado s = Soldado("LEGIONARIO", 4.0f, 4.0f);
        CEstructura* estructura = Danyada(6.0f, 4.0f);
        estructura->PonerVida(c.vida);
        estructura->SumarFuego(c.fuego);
        s.Control()->PonerObjetivoTrabajo(estructura->DarHandle());
        // The worker is counted as soon as the target is set, even on a whole or destroyed
        // structure. The first step then finds nothing to do there, drops the target and gives the
        // count back.
        EXPECT_EQ(estructura->DarNumTrabajadores(), 1);
        s.Control()->Actualizar();
        EXPECT_EQ(estructura->DarFuego(), c.fuegoDespues);
        EXPECT_EQ(estructura->DarVida(), c.vidaDespues);
        EXPECT_EQ(s.Control()->DarObjetivoTrabajo(), c.sigue ? estructura->DarHandle() : -1);
        EXPECT_EQ(estructura->DarNumTrabajadores(), c.sigue ? 1 : 0);
    }
}

TEST_F(TrabajoTest, ANewTargetMovesTheWorkerCountAndFacesIt) {
    TSoldado s = Soldado("LEGIONARIO", 4.0f, 4.0f);
    CEstructura* primera = Danyada(6.0f, 4.0f);
    CEstructura* segunda = Danyada(4.0f, 6.0f);
    s.Control()->PonerObjetivoTrabajo(primera->DarHandle());
    EXPECT_EQ(s.unidad->DarAngulo(), 0.0f);
    s.Control()->PonerObjetivoTrabajo(segunda->DarHandle());
    EXPECT_EQ(primera->DarNumTrabajadores(), 0);
    EXPECT_EQ(segunda->DarNumTrabajadores(), 1);
    // From (4, 4) the first structure lies along x, which is angle 0, and the second along z,
    // which is a quarter turn, about 1.5708.
    EXPECT_FLOAT_EQ(s.unidad->DarAngulo(), 1.5707964f);
    EXPECT_EQ(s.cuerpo->Contar("Construir"), 2);
    // Changing target releases the old one first, which asks for rest once; the first assignment
    // had nothing to release.
    EXPECT_EQ(s.cuerpo->Contar("PonerReposo"), 1);
}

TEST_F(TrabajoTest, ReleasingWithoutATargetTouchesNothing) {
    TSoldado s = Soldado("LEGIONARIO", 4.0f, 4.0f);
    CEstructura* estructura = Danyada(6.0f, 4.0f);
    // A count of 2 that this soldier did not contribute to would show a wrong subtraction, whereas
    // a count of 0 could hide one if it were clamped.
    estructura->PonerNumTrabajadores(2);
    s.Control()->PonerObjetivoTrabajo(-1);
    EXPECT_EQ(estructura->DarNumTrabajadores(), 2);
    EXPECT_TRUE(s.cuerpo->peticiones.empty());
}

TEST_F(TrabajoTest, AMachineIsRepairedThroughItsBehaviour) {
    BuscarDefUnidad("ARIETE")->factorReparacion = 50.0f;
    CTropa* ariete = Tropa(8.0f, 8.0f);
    TSoldado maquina = Soldado("ARIETE", 8.0f, 8.0f, ariete);
    // The work target is the troop's handle, not the machine's own, so the troop must already know
    // its machine for the repair to reach it.
    ASSERT_EQ(ariete->DarIdMaquina(), maquina.unidad->DarHandle());
    TSoldado s = Soldado("LEGIONARIO", 4.0f, 4.0f);
    maquina.unidad->PonerVida(100);
    maquina.unidad->DarComportamiento()->PonerFuego(1200);
    s.Control()->PonerObjetivoTrabajo(ariete->DarHandle());
    EXPECT_EQ(maquina.unidad->DarNumReparadores(), 1);
    s.Control()->Actualizar();
    // The fire is kept by the machine's behaviour and the life by its unit. One step takes 201 off
    // the fire, 1200 to 999, where a structure lost 301.
    EXPECT_EQ(maquina.unidad->DarComportamiento()->DarFuego(), 999);
    // Fire comes before repair here too, so it has to be cleared before a step can raise the life
    // from 100 to 101.
    maquina.unidad->DarComportamiento()->PonerFuego(0);
    s.Control()->Actualizar();
    EXPECT_EQ(maquina.unidad->DarVida(), 101);
    // With the life at 500 the next step finds nothing left to mend, so it drops the target and
    // the repairer count returns to 0.
    maquina.unidad->PonerVida(500);
    s.Control()->Actualizar();
    EXPECT_EQ(s.Control()->DarObjetivoTrabajo(), -1);
    EXPECT_EQ(maquina.unidad->DarNumReparadores(), 0);
}

TEST_F(ControlUnidadTest, TheControllerSavesItsWorkTargetAndTakesTheSoldierOnLoad) {
    TSoldado s = Soldado("LEGIONARIO", 4.0f, 4.0f);
    CEstructura* estructura = Estructura(6.0f, 4.0f, nullptr);
    // The turn is ordered before the work target is set, so the saved controller holds both an
    // action and a target, and loading must restore the two together.
    ASSERT_EQ(s.unidad->OrdenGirar(0.5f), 0);
    s.Control()->PonerObjetivoTrabajo(estructura->DarHandle());
    ASSERT_EQ(Pasar(s.Control(), true), 0);
    // Kept as a copy because the second save below is compared with it.
    const prueba::TBytesArchivo guardado = Bytes();

    CControlUnidad leido;
    // The soldier is handed in by the caller, and the loaded controller must point to that same
    // object.
    ASSERT_EQ(Pasar(&leido, false, s.unidad), 0);
    EXPECT_EQ(leido.DarUnidad(), s.unidad);
    EXPECT_EQ(leido.DarObjetivoTrabajo(), estructura->DarHandle());
    EXPECT_EQ(leido.DarEstado(), ESTADO_CONTROL_GIRAR);
    ASSERT_NE(leido.DarAccion(), nullptr);
    EXPECT_EQ(leido.DarAccion()->DarTipo(), ACCION_GIRAR_UNIDAD);
    ASSERT_EQ(Pasar(&leido, true), 0);
    // Saving the loaded controller again must give identical bytes, which also covers saved fields
    // that the getters above do not show.
    EXPECT_EQ(Bytes(), guardado);
}

}  // namespace
