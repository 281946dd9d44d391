// The troop's order controller: its queue, its tick through the march and the regrouping after a
// fight, and the names of its states.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/ControlUnidad.h"
#include "combat/actions/Accion.h"
#include "combat/actions/FabricaAcciones.h"
#include "map/PlanificadorGrupos.h"
#include "movement/MovimientoTropa.h"
#include "structures/Estructura.h"
#include "tests/map/MapaAscii.h"
#include "tests/troops/FormacionTropaPrueba.h"
#include "tests/world/ModoJuegoPrueba.h"
#include "tests/world/ServiciosPrueba.h"
#include "troops/CerebroTropa.h"
#include "world/EmisorSonidos.h"
#include "world/IVigilanciaOrdenes.h"

namespace {

// An interface that notes the script watches it is told of.
class CInterfazVigilada : public CInterfazPrueba {
public:
    // One call adds one entry to claves and one to nombres, but numero entries to ids. The lists
    // therefore line up index by index when each watch names a single entity, which is what the
    // comparison of ids in the order test expects.
    void NotificarOrden(int32_t codigo, const TEnteVigilado* entes, int32_t numero,
                        const char* nombre) override {
        claves.push_back(codigo);
        for (int32_t i = 0; i < numero; i++) {
            ids.push_back(entes[i].id);
        }
        // A std::string cannot be built from a null pointer, so a watch told without a name is
        // noted as an empty string and the lists keep their equal lengths.
        nombres.push_back(nombre ? nombre : "");
    }
    std::vector<int32_t> claves;
    std::vector<int32_t> ids;
    std::vector<std::string> nombres;
};

using CModoVigilado = CModoJuegoCon<CInterfazVigilada>;

// An emitter that counts the cues the controller plays.
class CEmisorContado : public CEmisorSonidos {
public:
    void Parar() override { paradas++; }
    void EmpezarMarcha() override { marchas++; }
    int paradas = 0;
    int marchas = 0;
};

// The base's formation gets FLAG_MOVIBLE on top of the flags it has, and the helpers below put
// soldiers, ground and emitter into a known state without waiting for a real march.
class ControlTropaTest : public FormacionTropaPrueba {
protected:
    void SetUp() override {
        FormacionTropaPrueba::SetUp();
        filas.flags |= FLAG_MOVIBLE;
    }
    static TOrdenTropa Orden(int32_t codigo, float x, float z) {
        return CControlTropa::Registro(codigo, CrearVector2D(x, z), -1);
    }
    // Every soldier stands far from its place.
    static void Alejar(CTropa* tropa) {
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            nodo->elemento->Colocar(2.0f, 2.0f);
        }
    }
    // Every soldier stands on its place, facing the troop's heading.
    static void PonerEnPuestos(CTropa* tropa) {
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            CUnidad* u = nodo->elemento;
            // The places are worked out from the troop's position and heading at the moment of the
            // call. A troop that moves or turns afterwards leaves its soldiers off their places
            // again, so tests call this just before the tick that should find them there.
            const TVector2D p = tropa->DarPosicionFormacion(u->DarFila(), u->DarColumna(), false);
            u->Colocar(p.x, p.z);
            u->PonerAngulo(tropa->DarAngulo());
        }
    }
    // The troop's emitter replaced by a counting one.
    static CEmisorContado* Contar(CTropa* tropa) {
        // The test keeps the pointer to read the counts and never deletes it. Both counters start
        // at zero here, so cues played before the swap are not in them.
        auto* emisor = new CEmisorContado;
        tropa->PonerEmisor(emisor);
        return emisor;
    }
    // The ground of the cell is of the kind.
    void PonerTerreno(int x, int z, char tipo) {
        const uint32_t palabra = PalabraDeCaracter(tipo);
        // The map takes the row first, z and then x, while this helper takes x first. Both words
        // of the cell get the same value.
        mundo.DarMapa().PonerCasilla(z, x, TCasillaLogica{{palabra, palabra}});
    }
    // The rows whose soldiers were sent to their places.
    static std::set<int32_t> FilasMandadas(const CTropa* tropa) {
        // A row is in the set as soon as one of its soldiers has left the quiet state; the set
        // folds the other soldiers of that row into the same entry.
        std::set<int32_t> mandadas;
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (nodo->elemento->DarControl()->DarEstado() != ESTADO_CONTROL_QUIETO) {
                mandadas.insert(nodo->elemento->DarFila());
            }
        }
        return mandadas;
    }
};

// Follows the queue through three situations: held by an action, released, and held again by the
// march itself. A move takes the waypoints right behind it along in the same tick, but the
// following move has to wait until the troop has arrived.
TEST_F(ControlTropaTest, AQueuedMoveRunsWithTheWaypointsAfterItAndTheNextWaitsForTheTroop) {
    CTropa* tropa = Tropa(6, &filas);
    CControlTropa& control = tropa->DarControl();
    // An action in progress keeps the moves from running at once.
    control.PonerAccion(CrearAccion(ACCION_BASE));
    control.EncolarOrden(Orden(OT_MOVER, 4.0f, 10.0f));
    for (float z : {12.0f, 14.0f, 16.0f}) {
        control.EncolarOrden(Orden(OT_PUNTO_RUTA, 4.0f, z));
    }
    control.EncolarOrden(Orden(OT_MOVER, 16.0f, 4.0f));
    // One move, three waypoints and a second move: 1 + 3 + 1 = 5.
    ASSERT_EQ(control.DarNumOrdenesEnCola(), 5);
    control.Actualizar();
    EXPECT_EQ(control.DarNumOrdenesEnCola(), 5) << "the action holds the queue";

    control.BorrarAccion();
    control.Actualizar();
    // A single tick takes the first move and its three waypoints, 5 - 4 = 1, and what remains at
    // the head is the move to x = 16.
    ASSERT_EQ(control.DarNumOrdenesEnCola(), 1);
    EXPECT_EQ(control.DarPrimeraOrden()->x, 16.0f);
    EXPECT_EQ(control.DarEstado(), ESTADO_MOVER);
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    // The waypoints are not lost when they leave the queue: they have become stops of the route.
    for (float z : {12.0f, 14.0f, 16.0f}) {
        EXPECT_TRUE(movimiento->HayParadaEn(CrearVector2D(4.0f, z))) << z;
    }
    control.Actualizar();
    EXPECT_EQ(control.DarNumOrdenesEnCola(), 1) << "the troop is on its way";

    (void)control.Parar();
    // With the route stopped and the soldiers on their places the troop counts as arrived, so the
    // next tick may take the last move. Without this step the queue would stay at 1, as the tick
    // before showed.
    PonerEnPuestos(tropa);
    control.Actualizar();
    EXPECT_EQ(control.DarNumOrdenesEnCola(), 0);
    EXPECT_EQ(movimiento->DarDestino()->x, 16.0f);
}

// A move the troop refuses must be neither dropped nor half applied: the order stays at the head
// and the state stays quiet until the block is lifted.
TEST_F(ControlTropaTest, AQueuedMoveTheTroopCannotMakeStaysFirstUntilItCan) {
    CTropa* tropa = Tropa(6, &filas);
    CControlTropa& control = tropa->DarControl();
    // The action is there just while the order is being queued. Without it the idle troop would
    // run the move at once and there would be nothing in the queue to hold back.
    control.PonerAccion(CrearAccion(ACCION_BASE));
    control.EncolarOrden(Orden(OT_MOVER, 4.0f, 10.0f));
    control.BorrarAccion();
    tropa->PonerBloqueos(BLOQUEO_MOVIMIENTO);
    // Several ticks, because an order lost on a second or third attempt would go unseen with one.
    for (int tick = 0; tick < 3; tick++) {
        control.Actualizar();
        ASSERT_EQ(control.DarNumOrdenesEnCola(), 1) << tick;
        EXPECT_EQ(control.DarEstado(), ESTADO_QUIETO);
    }
    tropa->PonerBloqueos(0);
    control.Actualizar();
    EXPECT_EQ(control.DarNumOrdenesEnCola(), 0);
    EXPECT_EQ(control.DarEstado(), ESTADO_MOVER);
}

TEST_F(ControlTropaTest, APatrolDropsQueuedOrdersAndTakesItsPointsAtOnce) {
    CTropa* tropa = Tropa(6, &filas);
    CControlTropa& control = tropa->DarControl();
    CCerebroTropa* cerebro = tropa->DarCerebro();
    // The patrol has to be running before the orders come in, since it is what changes how
    // EncolarOrden treats them: an attack is discarded and a patrol point goes straight to the
    // brain.
    cerebro->IniciarPatrulla(CrearVector2D(4.0f, 4.0f), -1);
    control.EncolarOrden(Orden(OT_ATACAR, 0.0f, 0.0f));
    EXPECT_EQ(control.DarNumOrdenesEnCola(), 0) << "dropped";
    // Read after the dropped attack, so the one extra destination below can come from the patrol
    // point alone.
    const int32_t destinos = cerebro->DarNumDestinos();
    control.EncolarOrden(Orden(OT_PATRULLAR, 6.0f, 4.0f));
    EXPECT_EQ(control.DarNumOrdenesEnCola(), 0);
    EXPECT_EQ(cerebro->DarNumDestinos(), destinos + 1) << "applied at once";
    EXPECT_EQ(control.DarEstado(), ESTADO_MOVER) << "an idle troop walks to the point";
}

TEST_F(ControlTropaTest, APlayersOrderTellsTheScriptWatchesOfItsKey) {
    // One order and the watch keys it should raise, in the order they are raised. In the move
    // rows, 0x10 goes with VIGILAR_MOVER in place of VIGILAR_MOVER_ACTITUD, 0x01 adds
    // VIGILAR_CORRER and 0x20 goes with VIGILAR_MOVER_ORIENTAR. A notificar of 0 silences the
    // order, and so does a bandera of 1 on the transformation.
    struct Caso {
        std::string que;
        int32_t codigo;
        uint32_t opciones;
        uint8_t bandera;
        uint8_t notificar;
        std::vector<int32_t> claves;
    };
    const Caso casos[] = {
        {"a move", OT_MOVER, 0, 0, 1, {VIGILAR_MOVER_ACTITUD}},
        {"a click move, running", OT_MOVER, 0x11, 0, 1, {VIGILAR_MOVER, VIGILAR_CORRER}},
        {"a move then a heading", OT_MOVER, 0x20, 0, 1,
         {VIGILAR_MOVER_ACTITUD, VIGILAR_MOVER_ORIENTAR}},
        {"a queued click move ending on a heading", OT_MOVER_ORIENTADO, 0x30, 0, 1,
         {VIGILAR_MOVER, VIGILAR_MOVER_ORIENTAR}},
        {"a turn", OT_ORIENTAR, 0, 0, 1, {VIGILAR_ORIENTAR}},
        {"a transformation", OT_TRANSFORMAR_LIGERA, 0, 0, 1, {VIGILAR_LIGERA}},
        {"its cancelling", OT_TRANSFORMAR_LIGERA, 0, 1, 1, {}},
        {"an ability", OT_HABILIDAD, 0, 0, 1, {VIGILAR_HABILIDAD}},
        {"an attack", OT_ATACAR, 0, 0, 1, {VIGILAR_ATACAR}},
        {"an order the program gave itself", OT_ORIENTAR, 0, 0, 0, {}},
        {"a code without a watch", OT_MOVER_LIBREMENTE, 0, 0, 1, {}},
    };
    CModoVigilado modo;
    // The world is given the address of a local object, so it has to be taken back at the end of
    // the test. The checks in the loop are EXPECT, which do not return early, so a failing case
    // still reaches that line.
    mundo.PonerModoJuego(&modo);
    for (const Caso& caso : casos) {
        CTropa* tropa = Tropa(6, &filas);
        TOrdenTropa orden = Orden(caso.codigo, 4.0f, 14.0f);
        orden.opciones = caso.opciones;
        orden.bandera = caso.bandera;
        orden.notificar = caso.notificar;
        // The name is filled in for every case, but it is compared just for the ability, whose
        // watch has to carry it.
        std::snprintf(orden.nombre, sizeof(orden.nombre), "FRENESI");
        // The recorder is shared by all the cases; emptying it here keeps the keys of one order
        // out of the comparison of the next.
        modo.interfaz.claves.clear();
        modo.interfaz.ids.clear();
        modo.interfaz.nombres.clear();
        EXPECT_TRUE(tropa->DarControl().EjecutarOrdenTropa(orden)) << caso.que;
        EXPECT_EQ(modo.interfaz.claves, caso.claves) << caso.que;
        // One handle is expected for each key. The running click move raises two keys, so the
        // troop's handle must appear twice; a silent order expects an empty list.
        EXPECT_EQ(modo.interfaz.ids, std::vector<int32_t>(caso.claves.size(), tropa->DarHandle()))
            << caso.que;
        if (caso.codigo == OT_HABILIDAD) {
            EXPECT_EQ(modo.interfaz.nombres, std::vector<std::string>{"FRENESI"});
        }
    }
    mundo.PonerModoJuego(nullptr);
}

TEST_F(ControlTropaTest, StatesAndSubStatesHaveTheirNames) {
    // One number read both as a state and as a substate. The ranges differ: 3 is still a substate
    // but no longer a state, and values past the end or below zero must give the fallback text
    // instead of reading outside a table.
    struct Caso {
        int32_t valor;
        const char* estado;
        const char* subestado;
    };
    const Caso casos[] = {
        {0, "ESTADO_QUIETO", "SUBESTADO_QUIETO"},
        {1, "ESTADO_GIRAR", "SUBESTADO_MOVER"},
        {2, "ESTADO_MOVER", "SUBESTADO_CAMBIAR_FORMACION"},
        {3, "DESCONOCIDO", "SUBESTADO_GIRAR"},
        {4, "DESCONOCIDO", "DESCONOCIDO"},
        {5, "DESCONOCIDO", "DESCONOCIDO"},
        {-1, "DESCONOCIDO", "DESCONOCIDO"},
    };
    for (const Caso& caso : casos) {
        EXPECT_STREQ(CControlTropa::NombreEstado(caso.valor), caso.estado) << caso.valor;
        EXPECT_STREQ(CControlTropa::NombreSubestado(caso.valor), caso.subestado) << caso.valor;
    }
}

// A troop deleted in the step it took a move, or a few steps on, takes its route with it: the
// leak check at the end of the run finds none of its sections.
TEST_F(ControlTropaTest, ATroopDeletedInTheStepOfItsMoveTakesItsRouteWithIt) {
    // With 0 the troop dies before any tick has touched its new route, with 1 and 3 after the
    // controller has worked on it.
    for (const int pasos : {0, 1, 3}) {
        SCOPED_TRACE(pasos);
        CTropa* tropa = Tropa(6, &filas);
        // The troop just made is the last of the fixture's list. It leaves the list because the
        // test deletes it itself; otherwise the fixture would be left holding a dead pointer.
        tropas.pop_back();
        ASSERT_TRUE(tropa->DarControl().OrdenMover(CrearVector2D(4.0f, 4.0f), -1, false, 0, 1));
        for (int paso = 0; paso < pasos; paso++) tropa->DarControl().Actualizar();
        delete tropa;
    }
}

// Drives the controller tick by tick with the movement's state set by hand, so the moment at which
// each row sets off depends on the elapsed ticks and not on a path.
TEST_F(ControlTropaTest, AMarchStartsOneMoreRowEveryTwoAndAHalfTicksAndArrivesIdle) {
    Columnas(&filas, 1.0f);
    CTropa* tropa = Tropa(6, &filas);
    ASSERT_EQ(tropa->DarNumFilas(), 6);
    // Away from their places the soldiers have somewhere to go, which is what makes a started row
    // visible to FilasMandadas.
    Alejar(tropa);
    CControlTropa& control = tropa->DarControl();
    CMovimientoTropa* movimiento = tropa->DarMovimiento();
    control.PonerEstado(ESTADO_MOVER);
    // This tick brings the controller into the moving substate; the elapsed ticks are counted from
    // the following one.
    control.Actualizar();
    ASSERT_EQ(control.DarSubestado(), SUBESTADO_MOVER);
    movimiento->PonerEstado(MOVIMIENTO_AVANZANDO);
    // Elapsed ticks since the march started at which each further row first moves.
    const int32_t inicio[] = {3, 5, 8, 10, 13, 15};
    // From here on filas is the number of rows under way and hides the fixture's formation of the
    // same name, which was last needed to create the troop.
    int32_t filas = 0;
    // The loop runs past 15 to see that the full set of six rows stays as it is. At 8 elapsed
    // ticks, for example, rows 0, 1 and 2 are expected and no others.
    for (int32_t transcurridos = 1; transcurridos <= 20; transcurridos++) {
        control.Actualizar();
        while (filas < 6 && inicio[filas] <= transcurridos) {
            filas++;
        }
        std::set<int32_t> esperadas;
        for (int32_t f = 0; f < filas; f++) {
            esperadas.insert(f);
        }
        EXPECT_EQ(FilasMandadas(tropa), esperadas) << "elapsed " << transcurridos;
    }
    EXPECT_EQ(control.DarEstado(), ESTADO_MOVER);
    // Arrival needs both halves: the movement at a stop and the soldiers on their places. The tick
    // then returns state and substate to quiet and loads the idle countdown in full.
    movimiento->PonerEstado(MOVIMIENTO_PARADO);
    PonerEnPuestos(tropa);
    control.Actualizar();
    EXPECT_EQ(control.DarEstado(), ESTADO_QUIETO);
    EXPECT_EQ(control.DarSubestado(), SUBESTADO_QUIETO);
    EXPECT_EQ(control.DarEsperaInactiva(), kEsperaInactiva);
}

TEST_F(ControlTropaTest, TheFifthIdleTickAfterAFightReformsTheTroopOnAFreePoint) {
    CTropa* tropa = Tropa(6, &filas);
    CControlTropa& control = tropa->DarControl();
    // A troop out of formation with a running countdown is the situation after a fight. Four ticks
    // must take it from 5 down to 1 and change nothing else; the fifth reaches 0 and forms the
    // troop.
    tropa->PonerFlags(tropa->DarFlags() & ~FLAG_TROPA_EN_FORMACION);
    control.PonerEsperaReagrupar(5);
    const int32_t formadas = control.DarNumFormar();
    for (int tick = 1; tick < 5; tick++) {
        control.Actualizar();
        EXPECT_EQ(control.DarEsperaReagrupar(), 5 - tick);
        EXPECT_EQ(tropa->DarFlags() & FLAG_TROPA_EN_FORMACION, 0u) << tick;
    }
    EXPECT_EQ(control.DarNumFormar(), formadas);
    // Asked just before the deciding tick, while the troop still stands where the controller will
    // find it. That lets the coordinates of the order be compared exactly.
    const TVector2D libre = mundo.DarPlanificadorGrupos().DarPuntoLibreCercano(tropa);
    control.Actualizar();
    EXPECT_EQ(control.DarEsperaReagrupar(), 0);
    EXPECT_NE(tropa->DarFlags() & FLAG_TROPA_EN_FORMACION, 0u);
    EXPECT_EQ(control.DarNumFormar(), formadas + 1);
    EXPECT_EQ(control.DarEstado(), ESTADO_MOVER);
    EXPECT_EQ(control.DarUltimaOrden().codigo, OT_MOVER);
    EXPECT_EQ(control.DarUltimaOrden().x, libre.x);
    EXPECT_EQ(control.DarUltimaOrden().z, libre.z);
}

TEST_F(ControlTropaTest, AnIdleTroopGoingIntoAStructureWalksToItsEntryPoint) {
    CEstructura estructura;
    ASSERT_EQ(estructura.Init(&mundo), 0);
    estructura.PonerPosicion3D(CrearVector3(15.0f, 0.0f, 16.0f));
    // No entry point is set, so the expected target is the structure's own position, x = 15 and z
    // = 16.
    estructura.PonerPuntoEntrada(nullptr);
    CTropa* tropa = Tropa(6, &filas);
    tropa->PonerCivilizacion(Civilizacion(1, false));
    CControlTropa& control = tropa->DarControl();
    tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_ENTRANDO);
    tropa->PonerIdEstructuraEntrada(-1);
    control.Actualizar();
    EXPECT_EQ(control.DarEstado(), ESTADO_QUIETO) << "no structure: no move";
    EXPECT_EQ(tropa->DarFlags() & FLAG_TROPA_ENTRANDO, 0u) << "and the approach ends";

    // The failed approach above cleared the flag, so it has to be set again before the second try.
    tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_ENTRANDO);
    tropa->PonerIdEstructuraEntrada(estructura.DarHandle());
    control.Actualizar();
    EXPECT_EQ(control.DarEstado(), ESTADO_MOVER);
    EXPECT_EQ(control.DarUltimaOrden().codigo, OT_MOVER);
    EXPECT_EQ(control.DarUltimaOrden().x, 15.0f);
    EXPECT_EQ(control.DarUltimaOrden().z, 16.0f);
    EXPECT_EQ(tropa->DarMovimiento()->DarDestino()->x, 15.0f);
}

TEST_F(ControlTropaTest, AnIdleHunterInAClosedForestHidesOnceItsCountdownRanOutAndAMoveBringsItOut) {
    CDefinicionesTropaPrueba::Unidad("TRAMPERO", "CAZADOR", -1, "CUADRO")->formacionEstandar =
        &filas;
    // One cell of forest, at 10, 10. A troop at 10.5 stands inside it, and one at 12.5 stands two
    // cells further on in the open.
    PonerTerreno(10, 10, 'F');
    CCivilizacion* ajena = Civilizacion(1, false);
    // The three cases change one condition at a time: hunter and forest together hide the troop,
    // while either one alone does not.
    struct Caso {
        std::string que;
        const char* tipo;
        float x;
        bool oculta;
    };
    const Caso casos[] = {
        {"a hunter in the forest", "TRAMPERO", 10.5f, true},
        {"a hunter in the open", "TRAMPERO", 12.5f, false},
        {"another troop in the forest", "SOLDADO", 10.5f, false},
    };
    for (const Caso& caso : casos) {
        CTropa* tropa = TropaDeTipo(caso.tipo, 3, &filas, caso.x, 10.5f);
        tropa->PonerCivilizacion(ajena);
        PonerEnPuestos(tropa);
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            // The soldiers are shown first, so that a missing MARCA_VISTA_MOSTRADA afterwards can
            // be put down to the hiding.
            nodo->elemento->PonerVisible(true);
        }
        CControlTropa& control = tropa->DarControl();
        // These ticks use up the idle countdown without hiding anybody; it is the tick after them
        // that hides the troop.
        for (int tick = 0; tick < kEsperaInactiva; tick++) {
            control.Actualizar();
        }
        EXPECT_EQ(tropa->DarFlags() & FLAG_TROPA_OCULTA_BOSQUE, 0u) << caso.que << ": waits";
        control.Actualizar();
        EXPECT_EQ((tropa->DarFlags() & FLAG_TROPA_OCULTA_BOSQUE) != 0, caso.oculta) << caso.que;
        EXPECT_EQ((tropa->DarUnidad(0)->DarMarcasVista() & MARCA_VISTA_MOSTRADA) == 0,
                  caso.oculta)
            << caso.que << ": its soldiers vanish";
        if (caso.oculta) {
            // No tick follows the order: accepting the move must itself clear the flag and show
            // the soldiers again.
            EXPECT_TRUE(control.OrdenMover(CrearVector2D(4.0f, 4.0f), -1, false, 0, 1));
            EXPECT_EQ(tropa->DarFlags() & FLAG_TROPA_OCULTA_BOSQUE, 0u) << "out of hiding";
            EXPECT_NE(tropa->DarUnidad(0)->DarMarcasVista() & MARCA_VISTA_MOSTRADA, 0u);
        }
        tropa->PonerCivilizacion(nullptr);
    }
}

TEST_F(ControlTropaTest, AnIdleTroopMarkedWhileIdleReformsOnlyWhenItsSoldiersLeftTheirPlaces) {
    // Re-forming takes two things besides the mark: FLAG_TROPA_EN_FORMACION and soldiers off their
    // places. FLAG_TROPA_RECOLOCAR does not alter the outcome in either direction.
    struct Caso {
        std::string que;
        uint32_t flags;  // besides FLAG_TROPA_RECOLOCAR_QUIETA
        bool alejar;
        bool forma;
    };
    const Caso casos[] = {
        {"soldiers away", FLAG_TROPA_EN_FORMACION, true, true},
        {"soldiers away, also re-seated", FLAG_TROPA_EN_FORMACION | FLAG_TROPA_RECOLOCAR, true,
         true},
        {"soldiers on their places", FLAG_TROPA_EN_FORMACION | FLAG_TROPA_RECOLOCAR, false, false},
        {"not marching, also re-seated", FLAG_TROPA_RECOLOCAR, true, false},
    };
    for (const Caso& caso : casos) {
        CTropa* tropa = Tropa(6, &filas);
        // Both flags are stripped first, so a case has exactly those it lists and none that the
        // troop was created with.
        const uint32_t sin = tropa->DarFlags() & ~(FLAG_TROPA_EN_FORMACION | FLAG_TROPA_RECOLOCAR);
        tropa->PonerFlags(sin | caso.flags | FLAG_TROPA_RECOLOCAR_QUIETA);
        if (caso.alejar) {
            Alejar(tropa);
        } else {
            PonerEnPuestos(tropa);
        }
        CControlTropa& control = tropa->DarControl();
        const int32_t formadas = control.DarNumFormar();
        control.Actualizar();
        EXPECT_EQ(control.DarNumFormar(), formadas + (caso.forma ? 1 : 0)) << caso.que;
        // The mark is used up by re-forming. A troop that did not form keeps it after the tick.
        EXPECT_EQ((tropa->DarFlags() & FLAG_TROPA_RECOLOCAR_QUIETA) == 0, caso.forma) << caso.que;
        EXPECT_EQ(control.DarSubestado(),
                  caso.forma ? SUBESTADO_CAMBIAR_FORMACION : SUBESTADO_QUIETO)
            << caso.que;
    }
}

// The cues are the emitter's halt once the troop stands formed, and its march when a disordered
// formation breaks up to form.
TEST_F(ControlTropaTest, FormingUpSoundsTheHaltOnceFormedAndADisorderedFormationMarches) {
    CDefFormacion desordenada;
    Columnas(&desordenada, 3.0f);
    // Assigned, not added, so FLAG_MOVIBLE has to be named again here for this formation.
    desordenada.flags = FLAG_MOVIBLE | FLAG_DISTRIBUCION_DESORDENADA;
    struct Caso {
        std::string que;
        CDefFormacion* formacion;
        int32_t estado;
        int marchas;  // cues of Formar
        int paradas;  // cues once formed
    };
    const Caso casos[] = {
        {"moving, no route left", &filas, ESTADO_MOVER, 0, 1},
        {"turning, the heading reached", &filas, ESTADO_GIRAR, 0, 1},
        {"disordered, moving, no route left", &desordenada, ESTADO_MOVER, 1, 1},
    };
    for (const Caso& caso : casos) {
        CTropa* tropa = Tropa(6, caso.formacion);
        CControlTropa& control = tropa->DarControl();
        // The state is set by hand and no route is given, so Formar finds nothing left to walk and
        // goes straight to changing formation. The counting emitter comes after it, which keeps
        // cues of the setup out of the counts.
        control.PonerEstado(caso.estado);
        CEmisorContado* emisor = Contar(tropa);
        control.Formar(false);
        ASSERT_EQ(control.DarSubestado(), SUBESTADO_CAMBIAR_FORMACION) << caso.que;
        EXPECT_EQ(emisor->marchas, caso.marchas) << caso.que;
        // The march cue is checked before this point and the halt after it, because the halt
        // sounds when a tick finds the soldiers formed.
        PonerEnPuestos(tropa);
        control.Actualizar();
        EXPECT_EQ(control.DarSubestado(), SUBESTADO_QUIETO) << caso.que;
        EXPECT_EQ(emisor->paradas, caso.paradas) << caso.que;
    }
}

}  // namespace
