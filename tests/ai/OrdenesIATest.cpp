// The computer players' troop orders, on the troops' own controllers, brains and actions in the
// behaviour world with its paths and group planner ready.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/OrdenesIA.h"
#include "base/Geometria.h"
#include "combat/actions/Accion.h"
#include "combat/actions/FabricaAcciones.h"
#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "map/Muralla.h"
#include "map/PlanificadorGrupos.h"
#include "movement/MovimientoTropa.h"
#include "structures/Estructura.h"
#include "structures/Ocupacion.h"
#include "tests/ai/GuarnicionPrueba.h"
#include "tests/ai/TropasIAPrueba.h"
#include "troops/CerebroTropa.h"
#include "troops/ControlTropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"

namespace {

// An action that tells when it is destroyed.
class CAccionTestigo : public CAccion {
public:
    // The flag belongs to the caller and must outlive the action, whose destructor writes through
    // the pointer.
    explicit CAccionTestigo(bool* destruida) : destruida(destruida) {}
    ~CAccionTestigo() override { *destruida = true; }
    bool* destruida;
};

class OrdenesIATest : public TropasIAPrueba {
protected:
    void SetUp() override {
        TropasIAPrueba::SetUp();
        ASSERT_EQ(mundo.PrepararCaminos(), 0);
    }
    void TearDown() override {
        // The garrisons were set up against the world, so they go before the base fixture is torn
        // down.
        for (CGuarnicionPrueba* guarnicion : guarniciones) {
            delete guarnicion;
        }
        // TearDown can run twice on one fixture: the last test calls it by hand and gtest calls it
        // again. Emptying the list keeps the second run from deleting the same garrisons.
        guarniciones.clear();
        TropasIAPrueba::TearDown();
    }

    // A structure with an occupancy holding the troop as its first occupant.
    CGuarnicionPrueba* Guarnicion(CTropa* tropa) {
        // The fixture owns the structure and deletes it in TearDown. A null troop gives an empty
        // garrison, used as a place to enter.
        auto* guarnicion = new CGuarnicionPrueba;
        guarniciones.push_back(guarnicion);
        EXPECT_EQ(guarnicion->Init(&mundo), 0);
        auto* ocupacion = new COcupacion;
        guarnicion->PonerOcupacion(ocupacion);
        EXPECT_EQ(ocupacion->InitEstructura(guarnicion), 0);
        if (tropa) {
            ocupacion->MeterTropa(tropa, false);
            // The link is set on both sides: the occupancy holds the troop, and the troop names
            // the structure by its handle.
            tropa->PonerIdEstructuraObjetivo(guarnicion->DarHandle());
        }
        return guarnicion;
    }

    static int32_t NumOrdenes(const CTropa* tropa) {
        return tropa->DarControl().DarNumOrdenes();
    }

    // Returns the saved world as bytes, or an empty vector if a troop could not be made.
    std::vector<uint8_t> Escenario();

    std::vector<CGuarnicionPrueba*> guarniciones;
    // The weapon and the formation are handed over by address in Escenario, so they are members
    // and outlive the troops that are stepped with them.
    TDefArma arco;
    CDefFormacion tiradores;
};

TEST_F(OrdenesIATest, AGarrisonedTroopIsLetOutAndItsMoveQueued) {
    CTropa* tropa = NuevaTropa(roma, 10.0f, 10.0f);
    ASSERT_NE(tropa, nullptr);
    CGuarnicionPrueba* guarnicion = Guarnicion(tropa);
    ASSERT_EQ(DarEstructuraDeTropa(tropa, &mundo, RELACION_ESTRUCTURA_CUALQUIERA), guarnicion);
    const int32_t antes = NumOrdenes(tropa);

    // The result is false although the order was accepted: the troop has to leave first, so the
    // move waits in its controller as one more order. A free troop gets true and the action at
    // once, as the next test shows.
    EXPECT_FALSE(OrdenarMoverTropa(tropa, CrearVector2D(20.0f, 12.0f), 1.5f, true));
    EXPECT_EQ(guarnicion->liberadas, std::vector<int32_t>{tropa->DarHandle()});
    EXPECT_EQ(NumOrdenes(tropa), antes + 1);
    // The order carries the point in x and z and the heading, 1.5, in extra; the remaining fields
    // are checked against the values used for a plain move.
    const TOrdenTropa& orden = tropa->DarControl().DarUltimaOrden();
    EXPECT_EQ(orden.codigo, OT_MOVER_ORIENTADO);
    EXPECT_EQ(orden.x, 20.0f);
    EXPECT_EQ(orden.z, 12.0f);
    EXPECT_EQ(orden.extra, 1.5f);
    EXPECT_EQ(orden.parametro, -1.0f);
    EXPECT_EQ(orden.valor, -1);
    EXPECT_EQ(orden.tipoAccion, ACCION_MOVER_TROPA);
    EXPECT_EQ(orden.notificar, 0);
    // Takes the garrison's handle off the troop before TearDown deletes the structure.
    tropa->PonerIdEstructuraObjetivo(-1);
}

TEST_F(OrdenesIATest, AFreeTroopTakesTheMoveActionInPlaceOfItsOwn) {
    CTropa* tropa = NuevaTropa(roma, 10.0f, 10.0f);
    ASSERT_NE(tropa, nullptr);
    bool destruida = false;
    // The controller takes the action over: the test never deletes it and learns of its end only
    // through the flag.
    tropa->DarControl().PonerAccion(new CAccionTestigo(&destruida));

    EXPECT_TRUE(OrdenarMoverTropa(tropa, CrearVector2D(20.0f, 12.0f), 0.5f, true));
    ASSERT_NE(DarAccionTropa(tropa), nullptr);
    EXPECT_EQ(DarAccionTropa(tropa)->DarTipo(), ACCION_MOVER_TROPA);
    // The old action is already gone when the call returns, not at some later tick.
    EXPECT_TRUE(destruida);
    EXPECT_FALSE(OrdenarMoverTropa(nullptr, CrearVector2D(20.0f, 12.0f), 0.5f, true));
}

TEST_F(OrdenesIATest, ATroopIsBroughtToAPointOnlyWhenItIsNeitherThereNorOnItsWay) {
    CTropa* tropa = NuevaTropa(roma, 10.0f, 10.0f);
    ASSERT_NE(tropa, nullptr);
    tropa->PonerAngulo(1.0f);
    const TVector2D aqui = tropa->DarPosicion2D();
    const int32_t antes = NumOrdenes(tropa);
    // True means that the troop needs nothing more or has been ordered, so it also comes back when
    // no order is given. The troop faces 1.0 and is asked for 1.05.
    EXPECT_TRUE(LlevarTropaA({tropa, aqui, 1.05f, true}));
    EXPECT_EQ(NumOrdenes(tropa), antes) << "0.05 rad off: nothing to do";
    EXPECT_EQ(DarAccionTropa(tropa), nullptr);

    // On its way: a destination 0.7 from the point (squared 0.49).
    (void)tropa->DarCerebro()->AnyadirDestino(CrearVector2D(20.7f, 12.0f), -1);
    // One destination in the brain is enough to count as moving; without that the next call would
    // not reach the on-its-way case.
    ASSERT_FALSE(EstaTropaQuieta(tropa));
    EXPECT_TRUE(LlevarTropaA({tropa, CrearVector2D(20.0f, 12.0f), 0.0f, true}));
    EXPECT_EQ(NumOrdenes(tropa), antes);
    // Makes the troop quiet again, so that the next call is decided by where it stands and faces.
    tropa->DarCerebro()->LimpiarObjetivos();

    // The point is the one it stands on, so only the angle can call for the action: 1.2 against
    // 1.0. With the 0.05 case above, this places the tolerance between 0.05 and 0.2 rad.
    EXPECT_TRUE(LlevarTropaA({tropa, aqui, 1.2f, true})) << "0.2 rad off";
    ASSERT_NE(DarAccionTropa(tropa), nullptr);
    EXPECT_EQ(DarAccionTropa(tropa)->DarTipo(), ACCION_MOVER_TROPA);
    EXPECT_FALSE(LlevarTropaA({nullptr, aqui, 1.2f, true}));
}

TEST_F(OrdenesIATest, AQuietTroopMovesOnlyWhenThePointIsFartherThanHalfASquaredCell) {
    struct Caso {
        float dx;
        int32_t idMuralla;
        bool mueve;
    };
    // The limit is 0.5 on the squared distance: 0.7 squared is 0.49 and stays, 0.71 squared is
    // 0.5041 and moves. The third row adds a wall section, which must reach the brain along with
    // the point.
    const Caso casos[] = {{0.7f, -1, false}, {0.71f, -1, true}, {0.71f, 3, true}};
    for (const Caso& caso : casos) {
        CTropa* tropa = NuevaTropa(roma, 10.0f, 10.0f);
        ASSERT_NE(tropa, nullptr);
        const TVector2D punto = CrearVector2D(10.0f + caso.dx, 10.0f);
        EXPECT_EQ(MoverTropaSiHaceFalta(tropa, punto, 0, caso.idMuralla), caso.mueve) << caso.dx;
        EXPECT_EQ(NumPuntosCerebroTropa(tropa), caso.mueve ? 1 : 0);
        if (caso.mueve) {
            EXPECT_EQ(DarDestinoTropa(tropa).x, punto.x);
            EXPECT_EQ(tropa->DarCerebro()->DarMurallaDestino(), caso.idMuralla);
        }
        // Each row starts with a new troop at the same spot, so the last one is removed first.
        mundo.DestruirTropa(tropa);
    }
    // A quiet troop already standing on the section (a gate's, which it holds whole) stays.
    CTropa* tropa = NuevaTropa(roma, 10.0f, 10.0f);
    ASSERT_NE(tropa, nullptr);
    // A local section lent to the troop by address; it is taken off again below, before it goes
    // out of scope.
    CMuralla puerta;
    puerta.tipo = MURALLA_PUERTA;
    puerta.id = 3;
    tropa->DarMovimiento()->PonerMuralla(&puerta);
    ASSERT_TRUE(EstaTropaQuieta(tropa));
    // The point is 2 away, 4 when squared, which would move a troop on the ground. It stays
    // because the section asked for, 3, is the one it stands on; asking for section 4 below does
    // move it.
    EXPECT_FALSE(MoverTropaSiHaceFalta(tropa, CrearVector2D(12.0f, 10.0f), 0, 3));
    EXPECT_TRUE(MoverTropaSiHaceFalta(tropa, CrearVector2D(12.0f, 10.0f), 0, 4));
    tropa->DarMovimiento()->PonerMuralla(nullptr);
    mundo.DestruirTropa(tropa);

    // A troop on its way to the point moves no more, on a section or not.
    tropa = NuevaTropa(roma, 10.0f, 10.0f);
    ASSERT_NE(tropa, nullptr);
    (void)tropa->DarCerebro()->AnyadirDestino(CrearVector2D(20.0f, 10.0f), 3);
    const int32_t antes = NumOrdenes(tropa);
    // The point asked for is 0.5 from the destination it already has, 0.25 when squared, so it
    // counts as the same trip. The call with -1 shows that the section makes no difference here.
    EXPECT_FALSE(MoverTropaSiHaceFalta(tropa, CrearVector2D(20.5f, 10.0f), 0, 3));
    EXPECT_FALSE(MoverTropaSiHaceFalta(tropa, CrearVector2D(20.5f, 10.0f), 0, -1));
    EXPECT_EQ(NumOrdenes(tropa), antes);
    EXPECT_FALSE(MoverTropaSiHaceFalta(nullptr, CrearVector2D(20.5f, 10.0f), 0, -1));
}

TEST_F(OrdenesIATest, AGroupAtItsSlotsIsNeitherMovedNorTurnedWithoutAHeading) {
    CLista<CTropa*> tropas;
    for (float x : {6.0f, 9.0f, 12.0f}) {
        CTropa* tropa = NuevaTropa(roma, x, 10.0f);
        ASSERT_NE(tropa, nullptr);
        (void)tropas.Anyadir(tropa);
    }
    CPlanificadorGrupos& planificador = mundo.DarPlanificadorGrupos();
    const TVector2D destino = CrearVector2D(15.0f, 20.0f);
    // The plan depends on where the troops stand: they are placed at their slots until the
    // plan gives them where they are.
    float angulo = 0.0f;
    bool enPuesto = false;
    // Each round plans from where the troops now stand and then puts them on the slots it got. The
    // loop ends at the first plan whose slots were all within the limit of the troops' places, or
    // gives up after eight rounds.
    for (int vuelta = 0; vuelta < 8 && !enPuesto; ++vuelta) {
        CListaMiembros miembros;
        for (const auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
            (void)miembros.Anyadir(TMiembroGrupo{nodo->elemento->DarHandle(), MIEMBRO_TROPA});
        }
        TOpcionesPlan opciones;
        opciones.flags = OPCION_PLAN_SIN_OCUPACION | OPCION_PLAN_POR_HANDLE |
                         OPCION_PLAN_SIN_EMPAREJAR;
        opciones.anchoFila = opciones.toleranciaAltura = 1.0f;
        CListaPuntosPlan puestos;
        // The planner is given the address of this round's member list, which is local to the loop
        // body, so it has to be set again before each plan.
        planificador.PonerListaLlamador(&miembros);
        angulo = planificador.Planificar(TDestinoPlan{destino.x, destino.z, -1}, &puestos,
                                         &opciones);
        // The walk below steps through slots and troops side by side, first slot to first troop,
        // and tests only the troop for null; fewer slots than troops would run off the end.
        ASSERT_EQ(puestos.DarNumElementos(), 3);
        enPuesto = true;
        const auto* puesto = puestos.DarCabeza();
        for (const auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
            const TVector2D punto = CrearVector2D(puesto->elemento.x, puesto->elemento.z);
            // One troop out of place keeps the flag false for the rest of the round. The placing
            // is a statement of its own, so it happens whatever the flag says.
            enPuesto = enPuesto && DistanciaPlano2(nodo->elemento->DarPosicion2D(), punto) <= 0.5f;
            nodo->elemento->Colocar(punto, true);
            puesto = puesto->siguiente;
        }
    }
    ASSERT_TRUE(enPuesto);
    // Each troop faces 0.2 rad off the group's heading.
    std::vector<int32_t> antes;
    for (const auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // The same 0.2 rad that made LlevarTropaA act on a single troop; here it must bring no
        // order while no heading is given.
        nodo->elemento->PonerAngulo(angulo + 0.2f);
        antes.push_back(NumOrdenes(nodo->elemento));
    }

    // The null last argument means that no heading is asked for.
    MoverGrupoConPlanificador(destino, -1, 0, &tropas, &planificador, nullptr);
    size_t i = 0;
    for (const auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente, ++i) {
        EXPECT_EQ(NumOrdenes(nodo->elemento), antes[i]) << i;
    }

    // With a heading the quiet troops turn to the planner's angle, which is that heading.
    const float rumbo = angulo;
    MoverGrupoConPlanificador(destino, -1, 0, &tropas, &planificador, &rumbo);
    i = 0;
    for (const auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente, ++i) {
        // The counts in antes date from before both calls, so one more means a single order from
        // this call and none from the earlier one.
        EXPECT_EQ(NumOrdenes(nodo->elemento), antes[i] + 1) << i;
        const TOrdenTropa& orden = nodo->elemento->DarControl().DarUltimaOrden();
        EXPECT_EQ(orden.codigo, OT_ORIENTAR) << "no move";
        EXPECT_FLOAT_EQ(orden.extra, rumbo);
    }
}

TEST_F(OrdenesIATest, PositionsAreGivenForTheLiveHandlesInListOrderAndNobodyMoves) {
    CTropa* a = NuevaTropa(roma, 6.0f, 10.0f);
    CTropa* b = NuevaTropa(roma, 12.0f, 10.0f);
    ASSERT_TRUE(a && b);
    // The dead handle sits between two live ones: three go in and two positions come out, so it is
    // skipped and does not end the walk.
    CLista<int32_t> handles;
    (void)handles.Anyadir(a->DarHandle());
    (void)handles.Anyadir(HandleMuerto());
    (void)handles.Anyadir(b->DarHandle());
    const int32_t antesA = NumOrdenes(a);
    const int32_t antesB = NumOrdenes(b);
    CLista<TVector2D> posiciones;
    PlanificarPosicionesHandles(&handles, CrearVector2D(15.0f, 20.0f), &posiciones, &mundo);
    EXPECT_EQ(posiciones.DarNumElementos(), 2);
    // Only positions are worked out: the order counts are unchanged and both troops are still
    // quiet.
    EXPECT_EQ(NumOrdenes(a), antesA);
    EXPECT_EQ(NumOrdenes(b), antesB);
    EXPECT_TRUE(EstaTropaQuieta(a) && EstaTropaQuieta(b));
}

TEST_F(OrdenesIATest, ResettingOrdersWipesTheControllerAndTheBrainAndLetsLinkedTroopsGo) {
    CTropa* tropa = NuevaTropa(roma, 10.0f, 10.0f);
    CTropa* primera = NuevaTropa(roma, 13.0f, 10.0f);
    CTropa* segunda = NuevaTropa(roma, 16.0f, 10.0f);
    ASSERT_TRUE(tropa && primera && segunda);
    for (CTropa* otra : {primera, segunda}) {
        // The link is made in both directions, so the reset has something to undo on the other
        // troops' side as well.
        tropa->DarControl().AnyadirAcompanyante(otra);
        otra->DarControl().AnyadirAcompanyante(tropa);
    }
    CCerebroTropa* cerebro = tropa->DarCerebro();
    // From here the brain and the controller are filled with each thing the reset is checked
    // against: a held point, a destination, a pursued troop and waiting orders.
    cerebro->MantenerPunto(CrearVector2D(10.0f, 10.0f), -1);
    (void)cerebro->AnyadirDestino(CrearVector2D(20.0f, 20.0f), -1);
    cerebro->RecordarPerseguido(segunda->DarHandle(), true, CrearVector2D(16.0f, 10.0f), -1);
    tropa->DarControl().EncolarOrden(CrearOrdenEntrarIA(12345));
    tropa->DarControl().EncolarOrden(CrearOrdenEncararIA(CrearVector2D(1.0f, 1.0f)));
    // Without orders waiting here, the zero after the reset would prove nothing.
    ASSERT_GT(tropa->DarControl().DarNumOrdenesEnCola(), 0);

    ResetearOrdenesTropa(tropa, true);
    EXPECT_EQ(tropa->DarControl().DarNumOrdenesEnCola(), 0);
    EXPECT_EQ(cerebro->DarNumDestinos(), 0);
    EXPECT_EQ(cerebro->DarIdPerseguido(), -1);
    EXPECT_EQ(cerebro->DarFlags() & CEREBRO_MANTENER_PUNTO, 0u);
    EXPECT_EQ(tropa->DarControl().DarAcompanyantes().DarNumElementos(), 0);
    // Only the first troop is reset, yet the others must drop their links to it too.
    for (CTropa* otra : {primera, segunda}) {
        EXPECT_EQ(otra->DarControl().DarAcompanyantes().DarNumElementos(), 0);
    }
    ResetearOrdenesTropa(nullptr, true);
}

TEST_F(OrdenesIATest, ATroopEntersAnotherStructureFromTheOneItIsIn) {
    CTropa* tropa = NuevaTropa(roma, 10.0f, 10.0f);
    ASSERT_NE(tropa, nullptr);
    CGuarnicionPrueba* actual = Guarnicion(tropa);
    CGuarnicionPrueba* otra = Guarnicion(nullptr);
    const int32_t antes = NumOrdenes(tropa);

    // Already inside this structure: it is not let out and no order is added.
    OrdenarEntrarTropa(tropa, actual);
    EXPECT_TRUE(actual->liberadas.empty());
    EXPECT_EQ(NumOrdenes(tropa), antes);

    OrdenarEntrarTropa(tropa, otra);
    // The old structure lets it go exactly once, and the order to enter the other is then the
    // newest in its controller.
    EXPECT_EQ(actual->liberadas, std::vector<int32_t>{tropa->DarHandle()});
    EXPECT_EQ(NumOrdenes(tropa), antes + 1);
    const TOrdenTropa& orden = tropa->DarControl().DarUltimaOrden();
    EXPECT_EQ(orden.codigo, OT_ENTRAR_ESTRUCTURA);
    EXPECT_EQ(orden.valor, otra->DarHandle());
    EXPECT_EQ(orden.parametro, -1.0f);
    EXPECT_EQ(orden.tipoAccion, -1);
    tropa->PonerIdEstructuraObjetivo(-1);
}

// A quiet Roman troop with three Gauls around it: archers 6 cells off shooting at it, swordsmen
// 9 off and an unseen troop. The AI looks, names its threat and moves it away; the world then
// steps 50 ticks. Its saved bytes.
std::vector<uint8_t> OrdenesIATest::Escenario() {
    // Wide enough for the archers at 6 and the swordsmen at 9, and for the unseen troop at 4.
    // Distance therefore cannot be what keeps that one out of the results.
    soldado->radioVision = 12;
    CTropa* tropa = NuevaTropa(roma, 10.0f, 10.0f);
    CTropa* arqueros = NuevaTropa(galia, 16.0f, 10.0f);
    CTropa* espadas = NuevaTropa(galia, 19.0f, 10.0f);
    CTropa* oculta = NuevaTropa(galia, 10.0f, 14.0f);
    EXPECT_TRUE(tropa && arqueros && espadas && oculta);
    // gtest's ASSERT macros need a function returning void, so the null case is left by hand. The
    // empty result then fails the size check in the test that compares the runs.
    if (!tropa || !arqueros || !espadas || !oculta) {
        return {};
    }
    arco.tipo = TIPO_DISTANCIA;
    arco.rangoMax = 10.0f;
    tiradores.armaDistancia = &arco;
    tiradores.flags = FLAG_MOVIBLE;
    arqueros->PonerDefFormacion(&tiradores);
    for (CTropa* vista : {arqueros, espadas}) {
        // The mask has one bit per player, and only the Roman player's is set. The third Gaul is
        // passed over here and so must be missing from the list of enemies seen.
        vista->PonerMascaraVisibilidad(1u << roma->DarJugador());
    }
    // The attack is recorded on both sides: the archers' first unit aims at the troop, and the
    // troop notes the contact. The swordsmen get neither, and the archers must be the ones named
    // as the threat.
    arqueros->DarUnidad(0)->DarComportamiento()->PonerObjetivo(tropa->DarUnidad(0)->DarHandle());
    tropa->DarComportamiento()->AnotarContacto(arqueros->DarUnidad(0)->DarHandle(),
                                               arqueros->DarHandle());

    std::vector<CTropa*> vistas;
    BuscarEnemigosEnVisionTropa(tropa->DarHandle(), &mundo, roma, &vistas);
    EXPECT_EQ(vistas, (std::vector<CTropa*>{arqueros, espadas}));
    EXPECT_EQ(DarAmenazaTropa(tropa, &mundo), arqueros);
    // The Gauls in sight stand at x 16 and 19, so going from 10 to 3 leads directly away from
    // them.
    EXPECT_TRUE(OrdenarMoverTropa(tropa, CrearVector2D(3.0f, 10.0f), 3.14159265f, true));
    EXPECT_TRUE(DarAccionTropa(tropa) && DarAccionTropa(tropa)->DarTipo() == ACCION_MOVER_TROPA);
    for (int tick = 0; tick < 50; ++tick) {
        mundo.Actualizar();
    }
    CContextoSerializacion contexto;
    EXPECT_EQ(prueba::Pasar(ruta, true,
                            [&](CArchivo* archivo) { return mundo.Serializar(archivo, &contexto); }),
              0);
    // Read back raw, once the save has returned, so that the comparison covers each byte written.
    std::ifstream fichero(ruta, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(fichero),
                                std::istreambuf_iterator<char>());
}

// One run of the scenario on a fixture of its own, so that both runs start from alike worlds.
class CorridaEscenario : public OrdenesIATest {
public:
    // TestBody is pure virtual in gtest's Test class. This fixture is built by hand rather than by
    // TEST_F, so it needs a body of its own, and Correr calls SetUp and TearDown itself.
    void TestBody() override {}
    std::vector<uint8_t> Correr() {
        SetUp();
        std::vector<uint8_t> bytes = Escenario();
        TearDown();
        return bytes;
    }
};

TEST_F(OrdenesIATest, TwoAlikeWorldsGivenTheSameAIOrdersStepToTheSameBytes) {
    // This fixture's world goes first: the two runs share the process's one diplomacy state.
    TearDown();
    // The temporary fixture dies at the end of the statement, so the first world is gone before
    // the second is built.
    const std::vector<uint8_t> primera = std::make_unique<CorridaEscenario>()->Correr();
    const std::vector<uint8_t> segunda = std::make_unique<CorridaEscenario>()->Correr();
    // Two failed runs would both give empty vectors and compare equal; the size check rules that
    // out.
    ASSERT_GT(primera.size(), 100u);
    EXPECT_EQ(primera, segunda);
}

}  // namespace
