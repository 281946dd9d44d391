// The gather-and-advance group actions on the sample world: the gathering on the route with and
// without a vanguard, the distance budget, an unreachable waypoint, a mission route from one of
// its waypoints, and the save record (round trips mid-way, damaged records).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/RegistroRutas.h"
#include "ai/groups/AccionReunirYMover.h"
#include "map/MapaLogico.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/base/ArchivoPrueba.h"
#include "troops/Ruta.h"
#include "world/ContextoSerializacion.h"

namespace {

// Exercises the group actions by building a small group, giving it a route, starting the action
// and ticking the world until a phase or the end is reached. Routes come either from a plain list
// of points (type 11) or from the world's route bank (type 12), and the same accessors read both
// kinds of action. The expected positions are worked out from the straight test route, the group's
// centre and the step length. The save tests turn a running group into bytes, load them into a
// fresh group and compare or damage them. A group must have its route, and its vanguard marks if
// it has them, before it is started.
constexpr int32_t kIdRuta = 7;

class AccionReunirYMoverTest : public BatallonPrueba {
protected:
    // A route of the world's bank through the points, each a walked node.
    CRuta* Ruta(const std::vector<TVector2D>& puntos, int32_t modo = RUTA_NORMAL) {
        CRegistroRutas* registro = mundo.DarRegistroRutas();
        EXPECT_NE(registro, nullptr);
        CRuta* ruta = registro ? registro->NuevaRuta() : nullptr;
        // EXPECT does not leave the function, so a missing registry or route is caught here and
        // handed on as null.
        if (!ruta) {
            return nullptr;
        }
        // Each route built here gets the same id, and a load finds its route by id, so a test
        // should build one route at most.
        ruta->PonerId(kIdRuta);
        ruta->PonerModo(modo);
        int32_t i = 0;
        // The index serves as node number and order, so nodes are numbered from 0: a start point
        // of 2 means the third point of the list.
        for (const TVector2D& punto : puntos) {
            EXPECT_EQ(ruta->AnyadirNodo(TNodoRuta{i, kTipoNodoGoto, i, punto, 0}), 0);
            i++;
        }
        ruta->PonerNumNodos(i);
        // Raises the count of routes read to the whole bank, so that the route just added is
        // counted too.
        registro->PonerNumRutasLeidas(registro->DarNumRutas());
        return ruta;
    }
    // A type 11 on the group over the points, walked toward the tail, started.
    CAccionBatallonReunirYMover* ReunirPorPuntos(CBatallon* grupo,
                                                 const std::vector<TVector2D>& puntos) {
        // Handed over to the group by PonerAccion and not deleted here; the returned pointer is
        // for looking at the action while the group still holds it.
        auto* accion = new CAccionBatallonReunirYMover;
        // A step of 25 cells and -1 for both distances, so no budget cuts the walk short; the
        // budget test passes 5 in their place.
        EXPECT_EQ(accion->Init(grupo, &mundo, roma, nullptr, -1.0f, true, E_ACTITUD_OFENSIVA, 25,
                               false, 0, -1.0f, -1.0f),
                  0);
        CLista<TVector2D> lista;
        for (const TVector2D& punto : puntos) {
            (void)lista.Anyadir(punto);
        }
        // The route goes in before the action is started, because the start already works out the
        // gather point from it.
        accion->PonerRuta(lista, true);
        grupo->PonerAccion(accion);
        grupo->IniciarAccion();
        return accion;
    }
    // Null for a group without action or with one of another family. A route-following action also
    // passes, since the tests use this on groups sent by SeguirRuta.
    static CAccionBatallonReunirYMover* Accion(CBatallon* grupo) {
        return dynamic_cast<CAccionBatallonReunirYMover*>(grupo->DarAccion());
    }
    bool AvanzarHastaFase(CBatallon* grupo, int32_t fase) {
        // The action is looked up again at each check and dereferenced without a null test, so the
        // group has to keep an action of this family while it waits.
        return AvanzarHasta([&] { return Accion(grupo)->DarFase() == fase; }, 2000);
    }
    void Bloquear(int x, int z) {
        // PonerCasilla takes the row first, z before x. The whole cell is replaced, with the flag
        // on both of its words.
        mundo.DarMapa().PonerCasilla(z, x, TCasillaLogica{{FLAG_NOPASABLE, FLAG_NOPASABLE}});
    }
    // The eight cells around the cell blocked: nothing reaches it.
    void Encerrar(int cx, int cz) {
        // For (50, 30) this blocks x 49 to 51 and z 29 to 31 except the centre, which stays
        // walkable but cut off.
        for (int z = cz - 1; z <= cz + 1; z++) {
            for (int x = cx - 1; x <= cx + 1; x++) {
                if (x != cx || z != cz) {
                    Bloquear(x, z);
                }
            }
        }
    }

    // The group's record as a saved game holds it.
    prueba::TBytesArchivo Guardar(CBatallon* grupo) { return GuardarGrupo(grupo, archivo); }
    int Cargar(CBatallon* grupo, const prueba::TBytesArchivo& bytes) {
        return CargarGrupo(grupo, archivo, bytes);
    }
    // Compares the bytes of a second save instead of single fields, so whatever the load loses or
    // alters shows up if it is part of the record. The type is compared apart to give a clearer
    // failure.
    void ExpectIdaYVuelta(CBatallon* grupo) {
        const prueba::TBytesArchivo guardado = Guardar(grupo);
        CBatallon leido;
        ASSERT_EQ(Cargar(&leido, guardado), 0);
        EXPECT_EQ(leido.DarTipoAccion(), grupo->DarTipoAccion());
        EXPECT_EQ(Guardar(&leido), guardado);
        leido.End();
    }

    // Runs along z = 30 for 48 cells, so the nearest route point to a group has the group's own x,
    // and each advance only adds to x.
    const std::vector<TVector2D> recta = {CrearVector2D(8.0f, 30.0f), CrearVector2D(56.0f, 30.0f)};
    std::string archivo = prueba::RutaTemporal("reunir", "registro");
};

void ExpectCerca(const TVector2D& punto, float x, float z) {
    EXPECT_NEAR(punto.x, x, 0.01f);
    EXPECT_NEAR(punto.z, z, 0.01f);
}

TEST_F(AccionReunirYMoverTest, WithoutVanguardTheGroupGathersAtTheNearestRoutePointAndAdvances) {
    // The two troops centre on (20, 18), whose nearest point of the route is (20, 30): the gather
    // point expected below.
    CTropa* a = Romana(18.0f, 18.0f, 4);
    CTropa* b = Romana(22.0f, 18.0f, 4);
    CBatallon* grupo = Grupo({a, b});
    CAccionBatallonReunirYMover* accion = ReunirPorPuntos(grupo, recta);
    EXPECT_EQ(accion->DarFase(), CAccionBatallonReunirYMover::E_REUNION);
    ExpectCerca(accion->DarReunionGrueso(), 20.0f, 30.0f);
    EXPECT_EQ(grupo->NumVanguardia(), 0);
    EXPECT_EQ(grupo->NumGrueso(), 2);
    EXPECT_FALSE(grupo->AceptaTropas());
    EXPECT_LT(grupo->DarProgresoAccion(), 1.0f);
    ASSERT_TRUE(AvanzarHastaFase(grupo, CAccionBatallonReunirYMover::E_DESTINO));
    ASSERT_TRUE(AvanzarHasta([&] { return grupo->HaTerminadoAccion(); }, 3000));
    // One whole step of 25 from the gather point; the last 11 cells are shorter than a step.
    ExpectCerca(accion->DarObjetivo(), 45.0f, 30.0f);
    // Troops stand spread around the objective rather than on it, hence the wide margin of 8
    // cells.
    for (CTropa* tropa : {a, b}) {
        EXPECT_LT(tropa->DarPosicion2D().Diferencia(accion->DarObjetivo()).Modulo(), 8.0f)
            << tropa->DarPosicion2D().x << " " << tropa->DarPosicion2D().z;
    }
    EXPECT_EQ(grupo->DarProgresoAccion(), 1.0f);
}

TEST_F(AccionReunirYMoverTest, TheVanguardGathersItsLeadFurtherOnAndKeepsOneStepAhead) {
    CTropa* a = Romana(18.0f, 18.0f, 4);
    CTropa* b = Romana(22.0f, 18.0f, 4);
    CTropa* fuera = Romana(40.0f, 10.0f, 4);
    CBatallon* grupo = Grupo({a, b});
    CRuta* ruta = Ruta(recta);
    ASSERT_EQ(grupo->SeguirRuta(ruta, E_ACTITUD_OFENSIVA, 0, 25, false, true, -1.0f, -1.0f), 0);
    // Marking the same member twice must count once, and marking a troop from outside must not
    // bring it into the group. The marks precede the start, which places the two parts.
    grupo->MarcarVanguardia(b->DarHandle());
    grupo->MarcarVanguardia(b->DarHandle());
    grupo->MarcarVanguardia(fuera->DarHandle());
    EXPECT_EQ(grupo->NumVanguardia(), 1);
    EXPECT_EQ(grupo->NumGrueso(), 1);
    EXPECT_FALSE(grupo->ContieneTropa(fuera->DarHandle()));
    grupo->IniciarAccion();
    CAccionBatallonReunirYMover* accion = Accion(grupo);
    ExpectCerca(accion->DarReunionGrueso(), 20.0f, 30.0f);
    // The vanguard's lead is 6 cells with a step of 25, so it gathers at 20 + 6 = 26. The budget
    // test sees the same ratio: 1.2 for a step of 5.
    ExpectCerca(accion->DarReunionVanguardia(), 26.0f, 30.0f);
    EXPECT_LT(grupo->DarMiembro(b->DarHandle())->plaza.Diferencia(CrearVector2D(26.0f, 30.0f))
                  .Modulo(),
              3.0f);
    ASSERT_TRUE(AvanzarHastaFase(grupo, CAccionBatallonReunirYMover::E_DESTINO));
    // The main body stays at its gather point, the vanguard goes one step beyond its own.
    ExpectCerca(accion->DarObjetivo(), 20.0f, 30.0f);
    // One step from the vanguard's own gather point: 26 + 25 = 51, while the main body has yet to
    // leave 20.
    ExpectCerca(accion->DarPasoVanguardia(), 51.0f, 30.0f);
    ASSERT_TRUE(AvanzarHasta([&] { return grupo->HaTerminadoAccion(); }, 3000));
    EXPECT_GT(accion->DarPasoVanguardia().x, accion->DarObjetivo().x);
}

TEST_F(AccionReunirYMoverTest, ATroopAheadOfAMemberIsInTheWayOneToTheSideIsNotOnlyForType11) {
    CTropa* miembro = Romana(20.0f, 32.0f, 4);
    CBatallon* grupo = Grupo({miembro});
    ReunirPorPuntos(grupo, recta);
    // The cases below depend on this heading: at angle 0 a troop 10 cells further along x is
    // ahead, and one 10 cells further along z is to the side.
    ASSERT_FLOAT_EQ(miembro->DarAngulo(), 0.0f);
    for (const bool delante : {true, false}) {
        CTropa* otra = delante ? Germana(30.0f, 32.0f, 4) : Germana(20.0f, 42.0f, 4);
        CLista<int32_t> ids;
        (void)ids.Anyadir(otra->DarHandle());
        EXPECT_EQ(grupo->HayTropasEnCamino(&ids), delante);
        // Removed before the next case, so that the troop at the side is tested with nobody left
        // in front.
        mundo.DestruirTropa(otra);
    }
    // A mission route's group does not look.
    ASSERT_EQ(grupo->SeguirRuta(Ruta(recta), E_ACTITUD_DEFENSIVA, 0, 25, false, true, -1.0f,
                                -1.0f),
              0);
    CLista<int32_t> ids;
    (void)ids.Anyadir(Germana(30.0f, 32.0f, 4)->DarHandle());
    // The same spot that counted as in the way under type 11, so the difference comes from the
    // action and not from the position.
    EXPECT_FALSE(grupo->HayTropasEnCamino(&ids));
}

TEST_F(AccionReunirYMoverTest, TheUnappealableAttitudeRunsTheStepsAloneAndAnotherOneRegathers) {
    CBatallon* grupo = Grupo({Romana(18.0f, 18.0f, 4), Romana(22.0f, 18.0f, 4)});
    CAccionBatallonReunirYMover* accion = ReunirPorPuntos(grupo, recta);
    // Not during the gathering.
    EXPECT_EQ(grupo->PonerActitud(E_ACTITUD_INAPELABLE), 0);
    EXPECT_EQ(accion->DarFase(), CAccionBatallonReunirYMover::E_REUNION);
    EXPECT_EQ(grupo->PonerActitud(E_ACTITUD_OFENSIVA), 0);
    ASSERT_TRUE(AvanzarHastaFase(grupo, CAccionBatallonReunirYMover::E_DESTINO));
    // The phase is read with no tick in between: the change of attitude itself builds the steps
    // and switches the phase.
    EXPECT_EQ(grupo->PonerActitud(E_ACTITUD_INAPELABLE), 0);
    ASSERT_EQ(accion->DarFase(), CAccionBatallonReunirYMover::E_HUIDA);
    // Step 0 lies one step of 25 along the route; every troop makes for it.
    ASSERT_EQ(accion->DarPasosHuida().DarNumElementos(), 1);
    const TVector2D paso = accion->DarPasosHuida().DarCabeza()->elemento.punto;
    ExpectCerca(paso, 45.0f, 30.0f);
    for (const auto* nodo = grupo->DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        // Members share step 0 and its exact point as their place, instead of separate places
        // around the objective.
        EXPECT_EQ(nodo->elemento->pasoRuta, 0);
        ExpectCerca(nodo->elemento->plaza, paso.x, paso.z);
    }
    EXPECT_FALSE(accion->RutaAgotada());
    // Leaving the attitude also acts at once: the phase returns to the ordinary advance and the
    // action takes the new attitude.
    EXPECT_EQ(grupo->PonerActitud(E_ACTITUD_OFENSIVA), 0);
    EXPECT_EQ(accion->DarFase(), CAccionBatallonReunirYMover::E_DESTINO);
    EXPECT_EQ(accion->DarActitud(), E_ACTITUD_OFENSIVA);
}

TEST_F(AccionReunirYMoverTest, AStepOfFiveWithABudgetOfFiveAdvancesOneStepThenIsExhausted) {
    CTropa* a = Romana(20.0f, 26.0f, 4);
    CBatallon* grupo = Grupo({a});
    ASSERT_EQ(grupo->SeguirRuta(Ruta(recta), E_ACTITUD_OFENSIVA, 0, 5, true, true, 5.0f, 5.0f), 0);
    grupo->IniciarAccion();
    CAccionBatallonReunirYMover* accion = Accion(grupo);
    EXPECT_EQ(accion->DarLongitudPaso(), 5.0f);
    EXPECT_NEAR(accion->DarVentajaVanguardia(), 1.2f, 1e-6f);
    // Ends by budget long before the route's last point at x = 56: the objective has moved once,
    // from 20 to 20 + 5 = 25, and the distance recorded is then strictly above 5.
    ASSERT_TRUE(AvanzarHasta([&] { return grupo->HaTerminadoAccion(); }, 3000));
    EXPECT_TRUE(accion->RutaAgotada());
    ExpectCerca(accion->DarObjetivo(), 25.0f, 30.0f);
    EXPECT_GT(accion->DarRecorrido(), 5.0f);
}

TEST_F(AccionReunirYMoverTest, AnUnreachableWaypointEndsTheActionAtOnce) {
    Encerrar(50, 30);
    CBatallon* grupo = Grupo({Romana(18.0f, 26.0f, 4)});
    CAccionBatallonReunirYMover* accion =
        ReunirPorPuntos(grupo, {CrearVector2D(8.0f, 30.0f), CrearVector2D(50.5f, 30.5f)});
    // The gathering still completes, since its point lies on the open part of the line. The route
    // is found invalid on entering the advance, and the action is finished without further ticks.
    ASSERT_TRUE(AvanzarHastaFase(grupo, CAccionBatallonReunirYMover::E_DESTINO));
    EXPECT_FALSE(accion->RutaValida());
    EXPECT_TRUE(grupo->HaTerminadoAccion());
    // Full progress here means finished, not arrived: the list of points is empty and the group
    // has not advanced.
    EXPECT_EQ(grupo->DarProgresoAccion(), 1.0f);
    EXPECT_EQ(accion->DarPuntosGrueso().DarNumElementos(), 0);
}

TEST_F(AccionReunirYMoverTest, ACyclicRouteFromWaypointTwoBecomesTheRouteOnAccessibleCells) {
    // Blocked before the route is followed, because waypoint 3 lies in this cell and has to be
    // moved to a walkable one nearby.
    Bloquear(40, 30);
    CRuta* ruta = Ruta({CrearVector2D(8.0f, 8.0f), CrearVector2D(8.0f, 20.0f),
                        CrearVector2D(20.5f, 30.5f), CrearVector2D(40.5f, 30.5f),
                        CrearVector2D(56.0f, 30.0f)},
                       RUTA_CICLICA);
    CBatallon* grupo = Grupo({Romana(20.0f, 28.0f, 4)});
    // Five nodes are numbered 0 to 4, so a start of 5 is refused with 1 and the group is left
    // without an action.
    EXPECT_EQ(grupo->SeguirRuta(ruta, E_ACTITUD_OFENSIVA, 5, 25, false, true, -1.0f, -1.0f), 1);
    EXPECT_EQ(grupo->DarAccion(), nullptr);
    ASSERT_EQ(grupo->SeguirRuta(ruta, E_ACTITUD_OFENSIVA, 2, 25, false, true, -1.0f, -1.0f), 0);
    grupo->IniciarAccion();
    CAccionBatallonReunirYMover* accion = Accion(grupo);
    // Waypoint 2 is where the group gathers; 3 moved off its blocked cell, then 4.
    ExpectCerca(accion->DarReunionGrueso(), 20.5f, 30.5f);
    const CLista<TVector2D>& puntos = accion->DarPuntosGrueso();
    // Waypoints 3 and 4 remain after gathering at 2; being cyclic does not add 0 and 1 to the
    // list.
    ASSERT_EQ(puntos.DarNumElementos(), 2);
    const TVector2D tercero = puntos.DarCabeza()->elemento;
    EXPECT_TRUE(mundo.DarMapa().EsPuntoTransitable(tercero, FLAG_NOPASABLE, 0, false));
    EXPECT_LT(tercero.Diferencia(CrearVector2D(40.5f, 30.5f)).Modulo(), 1.5f);
    ExpectCerca(puntos.DarCola()->elemento, 56.0f, 30.0f);
    // The route comes back from a load by its id.
    CBatallon leido;
    ASSERT_EQ(Cargar(&leido, Guardar(grupo)), 0);
    const auto* cargada = dynamic_cast<const CAccionBatallonSeguirRuta*>(leido.DarAccion());
    ASSERT_NE(cargada, nullptr);
    // The same object and not a copy: the record holds the id and the load looks it up in the
    // world's bank, so the route must still be there.
    EXPECT_EQ(cargada->DarRuta(), ruta);
    EXPECT_EQ(cargada->DarPuntoInicio(), 2);
    leido.End();
}

TEST_F(AccionReunirYMoverTest, SavesMidWayLoadBackIdentical) {
    CBatallon* huida = Grupo({Romana(18.0f, 18.0f, 4), Romana(22.0f, 18.0f, 4)});
    CAccionBatallonReunirYMover* accion = ReunirPorPuntos(huida, recta);
    ASSERT_TRUE(AvanzarHastaFase(huida, CAccionBatallonReunirYMover::E_DESTINO));
    EXPECT_EQ(huida->PonerActitud(E_ACTITUD_INAPELABLE), 0);
    ASSERT_EQ(accion->DarFase(), CAccionBatallonReunirYMover::E_HUIDA);
    // Lets the troops get under way, so the record is taken between steps and not at a fresh
    // start.
    Avanzar(5);
    EXPECT_GT(accion->DarPasosHuida().DarNumElementos(), 0);
    {
        SCOPED_TRACE("type 11 in flight");
        ExpectIdaYVuelta(huida);
    }
    // The second group starts at z = 54, apart from the first one, which is still moving along z =
    // 30.
    CTropa* vanguardia = Romana(30.0f, 54.0f, 4);
    CBatallon* dividido = Grupo({Romana(26.0f, 54.0f, 4), vanguardia});
    ASSERT_EQ(dividido->SeguirRuta(Ruta(recta), E_ACTITUD_OFENSIVA, 0, 25, false, true, -1.0f,
                                   -1.0f),
              0);
    dividido->MarcarVanguardia(vanguardia->DarHandle());
    dividido->IniciarAccion();
    ASSERT_TRUE(AvanzarHastaFase(dividido, CAccionBatallonReunirYMover::E_DESTINO));
    Avanzar(3);
    SCOPED_TRACE("type 12 advancing with a vanguard");
    ExpectIdaYVuelta(dividido);
}

TEST_F(AccionReunirYMoverTest, ALoadRefusesAnUnknownRouteOrAStartOutsideTheRoute) {
    CBatallon* grupo = Grupo({Romana(18.0f, 18.0f, 4)});
    // Start 1 is the last valid node of a two-point route, so the value 2 tried below is the first
    // one past the end.
    ASSERT_EQ(grupo->SeguirRuta(Ruta(recta), E_ACTITUD_OFENSIVA, 1, 25, false, true, -1.0f,
                                -1.0f),
              0);
    grupo->IniciarAccion();
    const prueba::TBytesArchivo guardado = Guardar(grupo);
    // The type's own fields close the action's record: route presence (1), route id (4),
    // direction (1), finished (1), start (4); the movement controller's record follows.
    const prueba::TBytesArchivo propios = {1, kIdRuta, 0, 0, 0, 1, 0, 1, 0, 0, 0};
    // The records in front have no fixed offset here, so the fields are found by their 11 bytes.
    // The route id sits in the pattern as one low byte and three zeros, so it must fit in a byte.
    const auto encontrado =
        std::search(guardado.begin(), guardado.end(), propios.begin(), propios.end());
    ASSERT_NE(encontrado, guardado.end());
    const size_t id = static_cast<size_t>(encontrado - guardado.begin()) + 1;
    // From the id, skip its 4 bytes, the direction and the finished flag: 4 + 1 + 1 = 6.
    const size_t inicio = id + 6;
    struct TCaso {
        const char* nombre;
        size_t posicion;
        int32_t valor;
    };
    for (const TCaso& caso : {TCaso{"unknown route", id, kIdRuta + 1},
                              TCaso{"start past the end", inicio, 2},
                              TCaso{"negative start", inicio, -1}}) {
        // A fresh copy for each case, so exactly one field is wrong and the refusal can be put
        // down to it.
        prueba::TBytesArchivo bytes = guardado;
        std::memcpy(&bytes[caso.posicion], &caso.valor, 4);
        CBatallon leido;
        EXPECT_EQ(Cargar(&leido, bytes), 1) << caso.nombre;
        leido.End();
    }
}

}  // namespace
