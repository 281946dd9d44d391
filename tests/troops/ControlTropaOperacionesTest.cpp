// The controller's operations: the move and its refusals, turning a machine troop, keeping pace
// with slower companions, and when it takes orders at all.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "combat/ComportamientoTropa.h"
#include "combat/actions/Accion.h"
#include "combat/actions/FabricaAcciones.h"
#include "defs/DefArma.h"
#include "defs/DefHabilidad.h"
#include "defs/GrupoArmas.h"
#include "defs/LecturaDefiniciones.h"
#include "map/Fortaleza.h"
#include "map/TramoRuta.h"
#include "movement/MovimientoTropa.h"
#include "movement/MovimientoVolador.h"
#include "movement/Proyectil.h"
#include "structures/OcupacionTorreAsalto.h"
#include "tests/defs/DefinicionesPrueba.h"
#include "tests/movement/MurallaPrueba.h"
#include "tests/troops/FormacionTropaPrueba.h"
#include "troops/CerebroTropa.h"
#include "world/NombresInternos.h"

namespace {

// Calls the controller's operations on troops put into a chosen situation, then reads the outcome
// from the controller's state, the troop's movement or its brain. Most tests are tables whose rows
// give the situation and the expected result, with a new troop for each row so that nothing
// carries over. The formation filas and the unit type soldado come from the base fixture; a test
// that needs other values changes them before it makes its troops.
class ControlTropaOperacionesTest : public FormacionTropaPrueba {
protected:
    void SetUp() override {
        FormacionTropaPrueba::SetUp();
        filas.flags |= FLAG_MOVIBLE;
    }
};

TEST_F(ControlTropaOperacionesTest, AMoveIsRefusedHeldOrTakenAsTheTroopAllows) {
    TDefUnidad* volador = CDefinicionesTropaPrueba::Unidad("AGUILA", "AVE", -1, "CUADRO");
    volador->flags |= FLAG_VOLADORA;
    volador->formacionEstandar = &filas;
    CDefFormacion rigida;
    // This formation is not given FLAG_MOVIBLE, while filas gets it in SetUp; that is the
    // difference the first row relies on.
    Columnas(&rigida, 3.0f);
    struct Caso {
        std::string que;
        // Makes the troop as well as preparing it, because the rows need different formations and
        // unit types.
        std::function<CTropa*()> preparar;
        bool resultado;
        int32_t estado;
        int32_t subestado;
    };
    // A true result does not mean that the troop walks: one holding a target accepts the order and
    // stays in ESTADO_QUIETO. Flyers and troops on foot both reach ESTADO_MOVER but differ in
    // substate, SUBESTADO_MOVER against SUBESTADO_QUIETO.
    const Caso casos[] = {
        {"a formation that cannot move", [&] { return Tropa(6, &rigida); }, false, ESTADO_QUIETO,
         SUBESTADO_QUIETO},
        {"a troop holding a target",
         [&] {
             CTropa* tropa = Tropa(6, &filas);
             // The target has to be set before OrdenMover is called, as it is what holds the move
             // back.
             tropa->PonerObjetivo(Tropa(3, &filas, 4.0f, 4.0f));
             return tropa;
         },
         true, ESTADO_QUIETO, SUBESTADO_QUIETO},
        {"a flying troop", [&] { return TropaDeTipo("AGUILA", 3, &filas); }, true, ESTADO_MOVER,
         SUBESTADO_MOVER},
        {"a troop on foot", [&] { return Tropa(6, &filas); }, true, ESTADO_MOVER,
         SUBESTADO_QUIETO},
    };
    for (const Caso& caso : casos) {
        CTropa* tropa = caso.preparar();
        CControlTropa& control = tropa->DarControl();
        EXPECT_EQ(control.OrdenMover(CrearVector2D(4.0f, 14.0f), -1, false, 0, 1), caso.resultado)
            << caso.que;
        EXPECT_EQ(control.DarEstado(), caso.estado) << caso.que;
        EXPECT_EQ(control.DarSubestado(), caso.subestado) << caso.que;
    }
}

TEST_F(ControlTropaOperacionesTest, AMachineTroopTurnsASmallAngleAtOnceAndALargerOneThroughItsMovement) {
    struct Caso {
        float giro;
        bool inmediato;
    };
    // The two angles lie on either side of the limit for turning at once: 0.04 is applied directly
    // and 0.06 goes through the movement.
    for (const Caso caso : {Caso{0.04f, true}, Caso{0.06f, false}}) {
        CTropa* tropa = Tropa(6, &filas);
        // Naming one of its own units as the machine is enough to make this a machine troop.
        tropa->PonerIdMaquina(tropa->DarUnidad(0)->DarHandle());
        CMovimientoTropa* movimiento = tropa->DarMovimiento();
        ASSERT_NE(movimiento->DarFlags() & FLAG_MOVIMIENTO_ORIENTAR_RUTA, 0u);
        // Making the troop may already have formed it, so the check below is on the increase and
        // not on a fixed count.
        const int32_t formadas = tropa->DarControl().DarNumFormar();
        EXPECT_TRUE(tropa->DarControl().Girar(caso.giro));
        if (caso.inmediato) {
            // A small turn changes the troop's angle within the call, so the units are formed
            // again to match it and the movement stays stopped.
            EXPECT_FLOAT_EQ(tropa->DarAngulo(), caso.giro);
            EXPECT_EQ(tropa->DarControl().DarNumFormar(), formadas + 1) << "re-formed";
            EXPECT_EQ(movimiento->DarEstado(), MOVIMIENTO_PARADO);
        } else {
            // With a larger turn the angle is still 0 after the call; the movement holds 0.06 as
            // its goal and the controller waits in ESTADO_GIRAR.
            EXPECT_FLOAT_EQ(tropa->DarAngulo(), 0.0f);
            EXPECT_EQ(movimiento->DarEstado(), MOVIMIENTO_GIRANDO);
            EXPECT_FLOAT_EQ(movimiento->DarOrientacionObjetivo(), caso.giro);
            EXPECT_EQ(tropa->DarControl().DarEstado(), ESTADO_GIRAR);
        }
    }
}

TEST_F(ControlTropaOperacionesTest, ATroopSlowsForItsSlowestCompanionLaggingCloseBehind) {
    filas.velocidad = 0.6f;  // half of it is 0.3
    struct Caso {
        std::string que;
        TVector2D propia;      // this troop, heading along +x to one cell ahead
        TVector2D companyero;  // its companion, heading along +x
        TVector2D destinoCompanyero;
        float velocidad;
        // Whether a forced speed of 0.4 is in place before the call, so that the row can show it
        // being removed.
        bool fijaAntes;
        bool fija;
        // The fixed speed afterwards; 0 goes with a cleared flag.
        float esperada;
    };
    const TVector2D propia = CrearVector2D(18.0f, 10.0f);
    const TVector2D detras = CrearVector2D(8.0f, 10.0f);
    // The first three rows put the troops 10 cells apart (18 - 8) and their destinations 7 apart
    // (19 - 12), so the companion counts as lagging. Then 0.5 - 0.03 gives 0.47, 0.32 - 0.03 =
    // 0.29 is raised to 0.3, and 0.25 is already under 0.3 and is left alone. In the fourth row
    // the gap is the root of 15² + 15², about 21.2. In the last the destinations are 18 apart (19
    // - 1), more than the 10 between the troops.
    const Caso casos[] = {
        {"close behind: slows by 0.03", propia, detras, {12.0f, 10.0f}, 0.5f, false, true, 0.47f},
        {"never below half the formation's speed", propia, detras, {12.0f, 10.0f}, 0.32f, false,
         true, 0.3f},
        {"already at half: unchanged", propia, detras, {12.0f, 10.0f}, 0.25f, false, false, 0.0f},
        {"21 cells behind: the fixed speed goes", {18.0f, 18.0f}, {3.0f, 3.0f}, {4.0f, 3.0f}, 0.5f,
         true, false, 0.0f},
        {"destinations farther apart than the troops", propia, detras, {1.0f, 10.0f}, 0.5f, true,
         false, 0.0f},
    };
    for (const Caso& caso : casos) {
        CTropa* tropa = Tropa(3, &filas, caso.propia.x, caso.propia.z);
        CTropa* lento = Tropa(3, &filas, caso.companyero.x, caso.companyero.z);
        CMovimientoTropa* movimiento = tropa->DarMovimiento();
        // Both troops need a move in progress, since their destinations are compared as well as
        // their positions.
        ASSERT_TRUE(movimiento->IrA(caso.propia.Sumar(CrearVector2D(1.0f, 0.0f)), -1, false, true));
        ASSERT_TRUE(lento->DarMovimiento()->IrA(caso.destinoCompanyero, -1, false, true));
        tropa->DarControl().AnyadirAcompanyante(lento);
        movimiento->PonerVelocidad(caso.velocidad);
        // 0.2 is below the speed in each row, so the companion is the slower troop throughout.
        lento->DarMovimiento()->PonerVelocidad(0.2f);
        if (caso.fijaAntes) {
            movimiento->ForzarVelocidad(true, 0.4f);
        }
        tropa->DarControl().MantenerPasoAcompanyantes();
        // Flag and value are checked separately: removing a fixed speed must clear the flag and
        // also bring the value back to 0.
        EXPECT_EQ((movimiento->DarFlags() & FLAG_MOVIMIENTO_VELOCIDAD_FIJA) != 0, caso.fija)
            << caso.que;
        EXPECT_FLOAT_EQ(movimiento->DarVelocidadFija(), caso.esperada) << caso.que;
    }
}

TEST_F(ControlTropaOperacionesTest, OnlyAMarchingTroopOnFootHasItsSpeedForced) {
    for (const bool voladora : {false, true}) {
        SCOPED_TRACE(voladora ? "flying" : "on foot");
        // Replaces all the flags of the type, so the second pass differs from the first by
        // FLAG_VOLADORA.
        soldado->flags = voladora ? FLAG_VOLADORA : 0u;
        CTropa* tropa = Tropa(3, &filas);
        // Both troops are marked as marching, which leaves flying as the one reason for the
        // refusal.
        tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_EN_FORMACION);
        tropa->DarControl().ForzarVelocidad(true, 0.4f);
        const CMovimientoTropa* movimiento = tropa->DarMovimiento();
        EXPECT_EQ((movimiento->DarFlags() & FLAG_MOVIMIENTO_VELOCIDAD_FIJA) != 0, !voladora);
        EXPECT_FLOAT_EQ(movimiento->DarVelocidadFija(), voladora ? 0.0f : 0.4f);
    }
}

TEST_F(ControlTropaOperacionesTest, OrdersAreRefusedWhileSomethingHoldsTheTroop) {
    struct Caso {
        std::string que;
        // Puts a ready troop into the situation; unlike the move table above, it does not create
        // the troop.
        std::function<void(CTropa*)> preparar;
        bool acepta;
    };
    const Caso casos[] = {
        {"nothing", [](CTropa*) {}, true},
        {"locked in melee",
         [](CTropa* t) {
             CComportamientoTropa* c = t->DarComportamiento();
             // Adds the flag to those already set, so that being locked in melee is the one thing
             // that changes.
             c->PonerFlags(c->DarFlags() | FLAG_COMPORTAMIENTO_TRABADA);
         },
         false},
        {"changing type",
         [](CTropa* t) {
             TOrdenTropa orden = CControlTropa::Registro(OT_TRANSFORMAR_CENTURION, {}, -1);
             // The order itself is accepted; it is the change it starts that makes the troop
             // refuse later ones.
             EXPECT_TRUE(t->DarControl().EjecutarOrdenTropa(orden));
         },
         false},
        {"a projectile in it", [](CTropa* t) { t->PonerProyectil(new CProyectil); }, false},
        {"an action that may not be interrupted",
         [](CTropa* t) {
             CAccion* accion = CrearAccion(ACCION_BASE);
             EXPECT_EQ(accion->IniciarEnTropa(t), 0);
             // Cleared after the start, so whatever flags the start leaves are gone. The row below
             // starts the same kind of action, keeps its flags and still accepts orders, so leave
             // to interrupt depends on a flag and not on having an action.
             accion->PonerFlags(0);
             t->DarControl().PonerAccion(accion);
         },
         false},
        {"an action that may be",
         [](CTropa* t) {
             CAccion* accion = CrearAccion(ACCION_BASE);
             EXPECT_EQ(accion->IniciarEnTropa(t), 0);
             t->DarControl().PonerAccion(accion);
         },
         true},
    };
    for (const Caso& caso : casos) {
        CTropa* tropa = Tropa(3, &filas);
        // The melee row uses this pointer without a check of its own.
        ASSERT_NE(tropa->DarComportamiento(), nullptr);
        caso.preparar(tropa);
        EXPECT_EQ(tropa->DarControl().AceptaOrdenes(), caso.acepta) << caso.que;
    }
}

// A carrier docks only at a wall section that has an id: the docking record's prologue, which
// lifts the brain's ban on engaging, shows whether it was tried.
TEST_F(ControlTropaOperacionesTest, ACarrierDocksOnlyAtAWallSectionWithAnId) {
    auto* fortaleza = new CFortaleza;
    fortaleza->Init(&mundo.DarMapa(), 0, CrearVector2D(0, 0), CrearVector2D(20, 20));
    ASSERT_EQ(mundo.DarMapa().DarFortalezas().Insertar(fortaleza, -1), 0);
    // The sections cover x 14 to 17, with z 2 to 5 for the one with id -1 and z 14 to 17 for the
    // one with id 3. The points (15.5, 3.5) and (15.5, 15.5) therefore fall inside the first and
    // the second.
    prueba::SeccionMuralla(fortaleza, &mundo.DarMapa(), -1, 14, 2, 17, 5);
    prueba::SeccionMuralla(fortaleza, &mundo.DarMapa(), 3, 14, 14, 17, 17);
    struct Caso {
        std::string que;
        TVector2D punto;
        bool intentada;
    };
    const Caso casos[] = {
        {"a section whose id is -1", {15.5f, 3.5f}, false},
        {"a section with an id", {15.5f, 15.5f}, true},
    };
    for (const Caso& caso : casos) {
        CTropa* tropa = Tropa(3, &filas);
        // The assault tower occupation makes an ordinary troop a carrier for this test.
        tropa->PonerOcupacion(new COcupacionTorreAsalto);
        // The ban has to be in place beforehand, otherwise a docking that lifts it would leave no
        // trace.
        tropa->DarCerebro()->PonerSinEnfrentamiento(true);
        // A tried docking starts the docking action instead of a move.
        EXPECT_EQ(tropa->DarControl().OrdenMover(caso.punto, -1, false, 0, 1), caso.intentada)
            << caso.que;
        // Neither row walks: the section without an id gets its move refused, and the other gets
        // the docking action in place of a move.
        EXPECT_EQ(tropa->DarControl().DarEstado(), ESTADO_QUIETO) << caso.que;
        EXPECT_EQ(tropa->DarControl().DarTipoAccion(), caso.intentada ? kAccionAcoplarMuralla : -1)
            << caso.que;
        EXPECT_EQ((tropa->DarCerebro()->DarFlags() & CEREBRO_SIN_ENFRENTAMIENTO) == 0,
                  caso.intentada)
            << caso.que;
    }
}

TEST_F(ControlTropaOperacionesTest, AConvoyFollowerTakesTheLeadersRouteAndDropsItsHeldPoint) {
    CTropa* tropa = Tropa(3, &filas);
    CControlTropa& control = tropa->DarControl();
    CCerebroTropa* cerebro = tropa->DarCerebro();
    // A held point is set first so that its removal by the accepted route can be seen.
    cerebro->MantenerPunto(tropa->DarPosicion2D(), -1);
    ASSERT_NE(cerebro->DarFlags() & CEREBRO_MANTENER_PUNTO, 0u);
    // A missing route is refused and leaves the troop standing, so the state checked further down
    // comes from the second call.
    EXPECT_FALSE(control.OrdenMoverCamino(nullptr, TGirosLider{}, true, 1.0f));
    EXPECT_EQ(control.DarEstado(), ESTADO_QUIETO);

    CListaTramos ruta;
    TTramoRuta tramo;
    tramo.nTipo = TRAMO_RECTO;
    // The route starts where the troop stands and has a single straight stretch, which is why the
    // movement must end up with exactly one.
    tramo.vInicio = tropa->DarPosicion2D();
    tramo.vFin = CrearVector2D(4.0f, 10.0f);
    ASSERT_TRUE(ruta.Anyadir(&tramo));
    EXPECT_TRUE(control.OrdenMoverCamino(&ruta, TGirosLider{}, false, 0.0f));
    EXPECT_EQ(control.DarEstado(), ESTADO_MOVER);
    EXPECT_EQ(cerebro->DarFlags() & CEREBRO_MANTENER_PUNTO, 0u);
    EXPECT_EQ(tropa->DarMovimiento()->DarTramos().DarNumElementos(), 1);
    EXPECT_EQ(tropa->DarMovimiento()->DarEstado(), MOVIMIENTO_AVANZANDO);
}

TEST_F(ControlTropaOperacionesTest, AnInterruptedFlyingTroopSendsOneOfItsFlyersSpirallingOut) {
    TDefUnidad* aguila = CDefinicionesTropaPrueba::Unidad("AGUILA", "AVE", -1, "CUADRO");
    aguila->flags |= FLAG_VOLADORA;
    aguila->formacionEstandar = &filas;
    for (const bool vuela : {true, false}) {
        // Asking for 0 units gives an empty troop, so the unit added below is the one that can be
        // picked to fly out.
        CTropa* tropa = vuela ? TropaDeTipo("AGUILA", 0, &filas) : Tropa(0, &filas);
        auto* unidad = new CUnidad;
        ASSERT_EQ(unidad->Init(vuela ? "AGUILA" : "SOLDADO", CrearVector3(10.0f, 0.0f, 10.0f),
                               0.0f, &mundo),
                  0);
        unidad->PonerVida(10);
        ASSERT_TRUE(tropa->AnyadirUnidad(unidad));
        tropa->DarControl().InterrumpirYVolar(4);
        // The walking troop is the counter-check: the same call must not bring its unit into this
        // state.
        EXPECT_EQ(unidad->DarMovimientoBase()->DarEstado() == 3, vuela) << vuela;
        if (vuela) {
            // The spiral is still at step 0, as no update has run since the interruption. It is
            // asked of the flyer alone, because the other unit was made from a type on foot.
            EXPECT_EQ(unidad->DarMovimientoVolador()->DarPasoEspiral(), 0);
        }
    }
}

TEST_F(ControlTropaOperacionesTest, TheAbilitysWeaponIsTheTroopTypesWeaponOfThatState) {
    TDefArma* arma = nullptr;
    // The helper hands back the weapon through arma; if it fails, the test stops here and does not
    // go on to compare against a null pointer.
    ASSERT_NO_FATAL_FAILURE(prueba::AnyadirGrupoArmas("SOLDADO", "SOLDADO", "FRENESI", &arma));
    TDefHabilidad frenesi;
    frenesi.nombre = InternarNombre("FRENESI");
    TDefHabilidad fisico;
    // No weapon group is added for this state, so the lookup has an ability but finds no weapon
    // and gives null, the same answer as with no ability at all.
    fisico.nombre = InternarNombre("FISICO");
    CTropa* tropa = Tropa(3, &filas);
    CControlTropa& control = tropa->DarControl();
    EXPECT_EQ(control.DarArmaHabilidad(), nullptr) << "no ability";
    control.PonerHabilidadEnCurso(&fisico);
    EXPECT_EQ(control.DarArmaHabilidad(), nullptr) << "no weapon of that state";
    control.PonerHabilidadEnCurso(&frenesi);
    EXPECT_EQ(control.DarArmaHabilidad(), arma);
    // The definitions are locals of this test and the controller keeps a pointer to one, so it is
    // cleared before they go out of scope.
    control.PonerHabilidadEnCurso(nullptr);
}

}  // namespace
