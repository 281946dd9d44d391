// The route group actions on the sample world: stepping a route in 25-cell steps, planning and
// its failures, advancing in formation, the falcon countdown, the flight switch, troops in the
// way (and the defensive group's second chance that asks for them), detours, and the save
// records with their load faults.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/groups/AccionMoverPorRuta.h"
#include "ai/groups/MovimientoGrupo.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/base/ArchivoPrueba.h"
#include "troops/Ruta.h"
#include "troops/CerebroTropa.h"
#include "world/NombresInternos.h"
#include "world/ContextoSerializacion.h"

namespace {

// Copies the linked list into a vector, front to back, so the tests can index points and count
// them. The result is a snapshot: a later change to the list does not reach it, which the detour
// test relies on to compare the route before and after.
std::vector<TVector2D> Puntos(const CLista<TVector2D>& lista) {
    std::vector<TVector2D> puntos;
    for (const auto* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
        puntos.push_back(nodo->elemento);
    }
    return puntos;
}

// Empties the list before filling it, so one list can serve several scenarios in the same test
// without points left over from the one before.
void Llenar(CLista<TVector2D>* lista, const std::vector<TVector2D>& puntos) {
    lista->Vaciar();
    for (const TVector2D& punto : puntos) {
        (void)lista->Anyadir(punto);
    }
}

// Fixture for the route actions. Its save and load helpers all write to the same temporary file,
// so a record that is needed later has to be kept as the returned bytes; the next save or load
// overwrites the file.
class AccionRutaTest : public BatallonPrueba {
protected:
    // The group's route action, or null when it has another.
    static CAccionBatallonMoverPorRuta* Ruta(CBatallon* grupo) {
        // The type is checked before the cast because static_cast does no check of its own: used
        // on an action of another class it would give a pointer whose use is undefined. The four
        // types listed are the ones that share the route action as their base.
        const int32_t tipo = grupo->DarTipoAccion();
        return tipo == ACCION_BATALLON_REPARTIR || tipo == ACCION_BATALLON_RECORRER_RUTA ||
                       tipo == ACCION_BATALLON_MOVER_POR_RUTA ||
                       tipo == ACCION_BATALLON_MOVER_CON_DESVIO
                   ? static_cast<CAccionBatallonMoverPorRuta*>(grupo->DarAccion())
                   : nullptr;
    }
    // A one-legionary group on a type-6 move whose route class is known, for stepping lists.
    CAccionBatallonMoverPorRuta* Pasos() {
        // The route is planned by a direct call, without IniciarAccion, so the troop gets no order
        // from a start. The stepping tests then pass their own point lists to AvanzarRuta, and the
        // short way from x 5 to x 10 plays no part in their expected numbers.
        CBatallon* grupo = Grupo({Romana(5.0f, 30.0f, 4)});
        grupo->MoverPorRuta(CrearVector2D(10.0f, 30.0f), E_ACTITUD_OFENSIVA);
        CAccionBatallonMoverPorRuta* accion = Ruta(grupo);
        accion->PlanificarRuta();
        return accion;
    }
    void Bloquear(int x, int z, uint32_t flag = FLAG_NOPASABLE) {
        // The map takes the row first, so z comes before x here although Bloquear takes x before
        // z. The same flag goes into both entries of the cell.
        mundo.DarMapa().PonerCasilla(z, x, TCasillaLogica{{flag, flag}});
    }
    // A closed square ring of cells with the flag around the cell.
    void Encerrar(int cx, int cz, int radio, uint32_t flag = FLAG_NOPASABLE) {
        // With the centre at 50, 50 and radius 3 this closes the border of the square from 47 to
        // 53 and leaves the 5 by 5 cells inside it untouched. The centre itself is therefore still
        // a free cell: what the tests break is the way to it. The corners are written twice, to
        // the same value.
        for (int d = -radio; d <= radio; d++) {
            Bloquear(cx + d, cz - radio, flag);
            Bloquear(cx + d, cz + radio, flag);
            Bloquear(cx - radio, cz + d, flag);
            Bloquear(cx + radio, cz + d, flag);
        }
    }

    prueba::TBytesArchivo Guardar(CBatallon* grupo) { return GuardarGrupo(grupo, ruta); }
    int Cargar(CBatallon* grupo, const prueba::TBytesArchivo& bytes) {
        return CargarGrupo(grupo, ruta, bytes);
    }
    // The action's own record, and a load of it into a fresh action of its type.
    prueba::TBytesArchivo GuardarAccion(CAccionBatallon* accion) {
        CContextoSerializacion contexto;
        EXPECT_EQ(prueba::Pasar(ruta, true,
                                [&](CArchivo* a) { return accion->Serialize(a, &contexto); }),
                  0);
        return prueba::Leer(ruta);
    }
    // Writes the bytes to the shared file and reads them into a newly created action, returning
    // the load's result: 0 for an intact record, 1 for the damaged ones tested below. The null
    // check is an EXPECT because a fatal gtest assertion cannot be used in a function that returns
    // a value.
    int CargarAccion(int32_t tipo, CBatallon* grupo, const prueba::TBytesArchivo& bytes) {
        prueba::Escribir(ruta, bytes);
        // Loading gets the world, the civilisation and the group in its context, whereas
        // GuardarAccion writes with an empty one. A field that needs the context while being
        // written would have to change that helper too.
        CContextoSerializacion contexto;
        contexto.PonerMundo(&mundo);
        contexto.PonerCivilizacion(roma);
        contexto.PonerBatallon(grupo);
        CAccionBatallon* accion = CrearAccionBatallonPorTipo(tipo);
        EXPECT_NE(accion, nullptr);
        const int resultado = prueba::Pasar(
            ruta, false, [&](CArchivo* a) { return accion->Serialize(a, &contexto); });
        // The action is destroyed whatever the result was, so a refused load, which may have
        // filled only some of its fields, has to leave an action that can still be destroyed.
        CAccionBatallon::Destruir(accion);
        return resultado;
    }

    std::string ruta = prueba::RutaTemporal("accion_ruta", "registro");
};

TEST_F(AccionRutaTest, SteppingConsumesTheRouteTwentyFiveCellsAtATime) {
    CAccionBatallonMoverPorRuta* accion = Pasos();
    CLista<TVector2D> lista;
    Llenar(&lista, {CrearVector2D(10, 10), CrearVector2D(20, 10), CrearVector2D(30, 10),
                    CrearVector2D(40, 10)});
    CLista<TVector2D> pasados;
    TVector2D punto;
    // The length is counted from the list's head: 10 to 20 and 20 to 30 use 20 cells, and the
    // remaining 5 cut the last segment at 35. The cut point becomes the new head, so the list is
    // now 35, 40 and the next step is measured from there.
    ASSERT_TRUE(accion->AvanzarRuta(&punto, &lista, &pasados));
    EXPECT_FLOAT_EQ(punto.x, 35.0f);
    EXPECT_FLOAT_EQ(punto.z, 10.0f);
    ASSERT_EQ(Puntos(lista).size(), 2u);
    EXPECT_FLOAT_EQ(Puntos(lista)[0].x, 35.0f);
    EXPECT_FLOAT_EQ(Puntos(lista)[1].x, 40.0f);
    // The passed points, then the step point.
    ASSERT_EQ(Puntos(pasados).size(), 3u);
    EXPECT_FLOAT_EQ(Puntos(pasados)[0].x, 20.0f);
    EXPECT_FLOAT_EQ(Puntos(pasados)[2].x, 35.0f);

    // Only 5 cells are left between 35 and 40, less than a full step, so the step ends on the last
    // point. That point stays in the list alone. The null argument shows that collecting the
    // passed points is optional.
    ASSERT_TRUE(accion->AvanzarRuta(&punto, &lista, nullptr));
    EXPECT_FLOAT_EQ(punto.x, 40.0f);
    ASSERT_EQ(lista.DarNumElementos(), 1);
    // A list of one point has no segment to walk: the call returns false and also removes that
    // point. The call after it covers the empty list, which has to give false again instead of
    // reading a missing head.
    EXPECT_FALSE(accion->AvanzarRuta(&punto, &lista, nullptr));
    EXPECT_EQ(lista.DarNumElementos(), 0);
    EXPECT_FALSE(accion->AvanzarRuta(&punto, &lista, nullptr));

    // A segment longer than any integer, as a damaged save may hold, is cut as the others are.
    Llenar(&lista, {CrearVector2D(10, 10), CrearVector2D(3.0e9f, 10)});
    ASSERT_TRUE(accion->AvanzarRuta(&punto, &lista, nullptr));
    EXPECT_NEAR(punto.x, 35.0f, 1.0f);
}

TEST_F(AccionRutaTest, SegmentsShorterThanACellCountNothingSoTheWholeRouteIsOneStep) {
    CAccionBatallonMoverPorRuta* accion = Pasos();
    CLista<TVector2D> lista;
    std::vector<TVector2D> puntos;
    // Thirty segments of 0.9 make 27 cells, from x 10 to x 37. If the fractions were summed, the
    // step would be cut at x 35; the expected result is the last point at 37, so a segment under
    // one cell must add zero to the count.
    for (int i = 0; i <= 30; i++) {
        puntos.push_back(CrearVector2D(10.0f + 0.9f * static_cast<float>(i), 20.0f));
    }
    Llenar(&lista, puntos);
    TVector2D punto;
    ASSERT_TRUE(accion->AvanzarRuta(&punto, &lista, nullptr));
    EXPECT_FLOAT_EQ(punto.x, puntos.back().x);
    EXPECT_EQ(lista.DarNumElementos(), 1);
}

TEST_F(AccionRutaTest, AStepPointOnABlockedCellMovesToTheNearestAccessibleCell) {
    CAccionBatallonMoverPorRuta* accion = Pasos();
    Bloquear(35, 20);
    CLista<TVector2D> lista;
    Llenar(&lista, {CrearVector2D(10.5f, 20.5f), CrearVector2D(50.5f, 20.5f)});
    TVector2D punto;
    // The plain step would be 10.5 + 25 = 35.5, which lies in the blocked cell 35, 20. The checks
    // accept a neighbouring cell, at most 1.5 away on each axis, and refuse the blocked one.
    ASSERT_TRUE(accion->AvanzarRuta(&punto, &lista, nullptr));
    EXPECT_FALSE(static_cast<int>(punto.x) == 35 && static_cast<int>(punto.z) == 20);
    EXPECT_NEAR(punto.x, 35.5f, 1.5f);
    EXPECT_NEAR(punto.z, 20.5f, 1.5f);
    // The moved point has to be stored as the list's head too, not only returned. Otherwise the
    // next step would be measured from a cell the group cannot enter.
    EXPECT_FLOAT_EQ(Puntos(lista)[0].x, punto.x);
}

TEST_F(AccionRutaTest, AWaypointNoPathReachesMakesTheRouteInvalidAndTheActionDone) {
    CBatallon* grupo = Grupo({Romana(10.0f, 10.0f, 4)});
    Encerrar(50, 50, 3);
    grupo->MoverPorRuta(CrearVector2D(20.0f, 10.0f), E_ACTITUD_OFENSIVA);
    CAccionBatallonMoverPorRuta* accion = Ruta(grupo);
    CLista<TVector2D> puntos;
    Llenar(&puntos, {CrearVector2D(20.5f, 10.5f), CrearVector2D(50.5f, 50.5f)});
    // This replaces the way to 20, 10 given by the order. The first waypoint is open and the
    // second lies inside the ring, so the start is still reported reachable and the failure only
    // appears when IniciarAccion plans the whole route.
    accion->PonerRuta(puntos);
    EXPECT_TRUE(accion->InicioAlcanzable());
    grupo->IniciarAccion();
    EXPECT_FALSE(accion->RutaValida());
    EXPECT_TRUE(grupo->HaTerminadoAccion());
    // An invalid route reports full progress together with being done, so code that waits on
    // either of the two does not wait for a group that will never set off.
    EXPECT_FLOAT_EQ(grupo->DarProgresoAccion(), 1.0f);
}

TEST_F(AccionRutaTest, NoTroopReachingTheFirstWaypointExhaustsTheRouteAndALaterRouteIsWhole) {
    CTropa* a = Romana(10.0f, 10.0f, 4);
    CTropa* b = Romana(14.0f, 10.0f, 4);
    CBatallon* grupo = Grupo({a, b});
    Encerrar(50, 50, 3);
    grupo->MoverPorRuta(CrearVector2D(50.5f, 50.5f), E_ACTITUD_OFENSIVA);
    CAccionBatallonMoverPorRuta* accion = Ruta(grupo);
    // The answer is already available before IniciarAccion: whether the first waypoint can be
    // reached does not wait for the route to be planned.
    EXPECT_FALSE(accion->InicioAlcanzable());
    EXPECT_FLOAT_EQ(accion->DarInicioRuta().x, 50.5f);
    grupo->IniciarAccion();
    // Nobody reaches it alone either: no order, the route spent on its waypoint.
    EXPECT_TRUE(accion->RutaAgotada());
    // The working route is left with the waypoint itself and not empty. One point has no segment,
    // so there is no further step to hand out and the route counts as exhausted.
    ASSERT_EQ(Puntos(accion->DarRutaTrabajo()).size(), 1u);
    EXPECT_TRUE(EstaTropaQuieta(a));
    EXPECT_TRUE(EstaTropaQuieta(b));
    EXPECT_TRUE(AvanzarHasta([&] { return grupo->HaTerminadoAccion(); }, 50));

    // A detour to a reachable point is judged afresh and planned whole.
    grupo->Desviar(CrearVector2D(40.5f, 10.5f));
    // The pointer is the one taken before the detour, so the same action has to drop what it
    // concluded about the unreachable waypoint. A reachability or exhausted flag kept from the
    // first route would end the detour before anyone moved.
    EXPECT_TRUE(accion->InicioAlcanzable());
    EXPECT_FALSE(accion->RutaAgotada());
    EXPECT_GT(accion->DarRutaTrabajo().DarNumElementos(), 1);
}

TEST_F(AccionRutaTest, NoTroopReachingTheFirstWaypointOnTheRouteButEachAloneSendsTheGroupThere) {
    CTropa* a = Romana(10.0f, 10.0f, 4);
    CTropa* b = Romana(14.0f, 10.0f, 4);
    CBatallon* grupo = Grupo({a, b});
    // Impassable wall cells close the route's class (it adds their flag) but not a troop's own
    // path class. Soldiers still steer around them, so the orders are checked, not the arrival.
    Encerrar(50, 50, 3, FLAG_MURALLA_IMPASABLE);
    const TVector2D primero = CrearVector2D(50.5f, 50.5f);
    grupo->MoverPorRuta(primero, E_ACTITUD_OFENSIVA);
    CAccionBatallonMoverPorRuta* accion = Ruta(grupo);
    EXPECT_FALSE(accion->InicioAlcanzable());
    grupo->IniciarAccion();
    // The route ends up as it does when nobody can reach the waypoint at all: exhausted, with one
    // point left. What tells the two cases apart is that here both troops have received an order,
    // so the exhausted flag alone does not mean that the group stands still.
    EXPECT_TRUE(accion->RutaAgotada());
    ASSERT_EQ(Puntos(accion->DarRutaTrabajo()).size(), 1u);
    EXPECT_FALSE(EstaTropaQuieta(a));
    EXPECT_FALSE(EstaTropaQuieta(b));
    // Both sent there: each troop's place is at the waypoint.
    for (CTropa* tropa : {a, b}) {
        const TMiembroBatallon* miembro = grupo->DarMiembro(tropa->DarHandle());
        ASSERT_NE(miembro, nullptr);
        EXPECT_LT(miembro->plaza.Diferencia(primero).Modulo(), 2.0f);
    }
}

TEST_F(AccionRutaTest, AGroupInPlaceGetsTheNextStepAndEndsAtTheRoutesEnd) {
    CTropa* a = Romana(5.0f, 30.0f, 4);
    CTropa* b = Romana(5.0f, 34.0f, 4);
    CBatallon* grupo = Grupo({a, b});
    grupo->MoverConDesvio(CrearVector2D(60.0f, 32.0f), E_ACTITUD_OFENSIVA);
    CAccionBatallonMoverPorRuta* accion = Ruta(grupo);
    grupo->IniciarAccion();
    EXPECT_EQ(accion->DarFase(), CAccionBatallonMoverPorRuta::FASE_AVANZANDO);
    // Going on to the first step is no detour for a troop beside the route's head, so the group
    // gathers there first.
    const float primero = accion->DarObjetivo().x;
    // The route starts at the troops, at x 5, so the objectives to expect are 5 + 25 = 30, then
    // 55, then the end at 60, because only 5 cells remain after the second step. The tolerance
    // leaves room for a step point moved to a nearby cell.
    EXPECT_NEAR(primero, 30.0f, 1.5f);
    // Gathered, the group is sent 25 on, then to the route's end.
    ASSERT_TRUE(AvanzarHasta([&] { return accion->DarObjetivo().x > primero + 1.0f; }, 1500));
    EXPECT_NEAR(accion->DarObjetivo().x, 55.0f, 1.5f);
    ASSERT_TRUE(AvanzarHasta([&] { return accion->DarObjetivo().x > 56.0f; }, 1500));
    EXPECT_NEAR(accion->DarObjetivo().x, 60.0f, 0.5f);
    // Being sent to the last point does not exhaust the route yet. The flag is still false while
    // the group walks from 55 to 60 and is true once the action is done.
    EXPECT_FALSE(accion->RutaAgotada());
    ASSERT_TRUE(AvanzarHasta([&] { return grupo->HaTerminadoAccion(); }, 3000));
    EXPECT_TRUE(accion->RutaAgotada());
    EXPECT_NEAR(a->DarPosicion2D().x, 60.0f, 6.0f);
}

TEST_F(AccionRutaTest, AnIdleTroopThatDriftedFromItsPlaceIsSentBack) {
    CTropa* a = Romana(20.0f, 30.0f, 4);
    CBatallon* grupo = Grupo({a});
    grupo->MoverPorRuta(CrearVector2D(40.0f, 30.0f), E_ACTITUD_OFENSIVA);
    CAccionBatallonMoverPorRuta* accion = Ruta(grupo);
    grupo->IniciarAccion();
    ASSERT_TRUE(AvanzarHasta([&] { return grupo->HaTerminadoAccion(); }, 2000));
    ASSERT_TRUE(EstaTropaQuieta(a));
    // This is the group's own record of the troop, so writing its place changes what the next
    // group step compares. The cases move the place away from the troop instead of moving the
    // troop, which keeps it idle until the step decides.
    TMiembroBatallon* miembro = grupo->DarMiembro(a->DarHandle());
    struct TCaso {
        const char* nombre;
        float desvio;
        bool destino;
        bool enviada;
    };
    // The troop sent back is no longer idle, so that case comes last.
    const TCaso casos[] = {
        {"0.05 away", 0.05f, true, false},
        {"0.2 away without its destination flag", 0.2f, false, false},
        {"0.2 away with it", 0.2f, true, true},
    };
    for (const TCaso& caso : casos) {
        ASSERT_TRUE(EstaTropaQuieta(a)) << caso.nombre;
        a->DarCerebro()->PonerCaminoNuevo(caso.destino);
        miembro->plaza = a->DarPosicion2D().Sumar(CrearVector2D(caso.desvio, 0.0f));
        // The action has already finished once by now, yet it is still in the advancing phase, and
        // that phase's step is what sends a drifted troop back. Both the distance and the flag are
        // needed: 0.2 without the flag leaves the troop where it is.
        ASSERT_EQ(accion->DarFase(), CAccionBatallonMoverPorRuta::FASE_AVANZANDO);
        grupo->Update();
        EXPECT_EQ(!EstaTropaQuieta(a), caso.enviada) << caso.nombre;
    }
}

TEST_F(AccionRutaTest, ASplittingGroupTravelsTogetherThenEveryTroopGoesToItsOwnDestination) {
    CTropa* a = Romana(10.0f, 20.0f, 4);
    CTropa* b = Romana(10.0f, 24.0f, 4);
    CBatallon* grupo = Grupo({a, b});
    const TVector2D destinoA = CrearVector2D(40.0f, 18.0f);
    const TVector2D destinoB = CrearVector2D(44.0f, 34.0f);
    // The personal destinations are given before Repartir, which takes only the attitude and so
    // has to find them already assigned to the members.
    grupo->AsignarDestinoPersonal(a->DarHandle(), destinoA, 0, 0.0f);
    grupo->AsignarDestinoPersonal(b->DarHandle(), destinoB, 0, 0.0f);
    grupo->Repartir(E_ACTITUD_DEFENSIVA);
    auto* accion = static_cast<CAccionBatallonRepartir*>(Ruta(grupo));
    ASSERT_NE(accion, nullptr);
    EXPECT_FALSE(grupo->AceptaTropas());
    grupo->IniciarAccion();
    ASSERT_NE(grupo->DarDestinoAccion(), nullptr);
    // While the group still travels together, the action's destination is the personal one of the
    // first troop, at x 40. The other troop's own place, 44, 34, is checked only after the split.
    EXPECT_FLOAT_EQ(grupo->DarDestinoAccion()->x, destinoA.x);
    ASSERT_TRUE(AvanzarHasta([&] { return accion->EstaRepartida(); }, 2000));
    EXPECT_EQ(accion->DarFase(), CAccionBatallonMoverPorRuta::FASE_REPARTIDA);
    ASSERT_TRUE(AvanzarHasta([&] { return grupo->HaTerminadoAccion(); }, 2000));
    EXPECT_LT(a->DarPosicion2D().Diferencia(destinoA).Modulo(), 2.0f);
    EXPECT_LT(b->DarPosicion2D().Diferencia(destinoB).Modulo(), 2.0f);
}

TEST_F(AccionRutaTest, AMissionRouteIsFollowedFromItsStartWaypoint) {
    CLista<TVector2D> nodos;
    Llenar(&nodos, {CrearVector2D(50, 50), CrearVector2D(12, 40), CrearVector2D(40, 40)});
    std::unique_ptr<CRuta> mision(CRuta::CrearDePuntos(nodos, RUTA_NORMAL));
    ASSERT_NE(mision, nullptr);
    CTropa* a = Romana(10.0f, 20.0f, 4);
    CBatallon* grupo = Grupo({a});
    // The start waypoint is an index from zero: 1 skips 50, 50 and begins at 12, 40, which is why
    // the action's destination below has x 12. The test keeps ownership of the mission route and
    // keeps it alive until the group has finished.
    grupo->RecorrerRuta(mision.get(), E_ACTITUD_OFENSIVA, 1, 10, true);
    EXPECT_EQ(grupo->DarTipoAccion(), ACCION_BATALLON_RECORRER_RUTA);
    grupo->IniciarAccion();
    ASSERT_NE(grupo->DarDestinoAccion(), nullptr);
    EXPECT_FLOAT_EQ(grupo->DarDestinoAccion()->x, 12.0f);
    ASSERT_NE(grupo->DarRutaAccion(), nullptr);
    EXPECT_GT(grupo->DarRutaAccion()->DarNumElementos(), 1);
    EXPECT_FALSE(grupo->HaTerminadoAccion());
    ASSERT_TRUE(AvanzarHasta([&] { return grupo->HaTerminadoAccion(); }, 3000));
    EXPECT_LT(a->DarPosicion2D().Diferencia(CrearVector2D(40, 40)).Modulo(), 4.0f);
    // Other types have no route to give.
    grupo->Esperar(true);
    EXPECT_EQ(grupo->DarRutaAccion(), nullptr);
    EXPECT_EQ(grupo->DarDestinoAccion(), nullptr);
}

TEST_F(AccionRutaTest, TheFalconCheckRunsFirstAfterFifteenStepsThenEveryThirty) {
    CBatallon* grupo = Grupo({Romana(10.0f, 30.0f, 4)});
    grupo->MoverPorRuta(CrearVector2D(50.0f, 30.0f), E_ACTITUD_OFENSIVA);
    CAccionBatallonMoverPorRuta* accion = Ruta(grupo);
    grupo->IniciarAccion();
    EXPECT_EQ(accion->DarCuentaHalcon(), 15);
    // The countdown goes down by one each tick. A reading of 1 means that the next group step
    // makes the check and sets it to 30 again; the recall test uses this to stop exactly one step
    // before a check.
    Avanzar(14);
    EXPECT_EQ(accion->DarCuentaHalcon(), 1);
    Avanzar(1);
    EXPECT_EQ(accion->DarCuentaHalcon(), 30);
}

TEST_F(AccionRutaTest, AnIdleTroopWithFullManaSendsItsFalconAlongTheRoute) {
    // The route starts at the legionaries; the explorer already stands at its first step, so it
    // waits there idle while they come.
    CTropa* explorador = Tropa(roma, "EXPLORADOR_ROMANO", 29.0f, 32.0f, 1);
    CBatallon* grupo = Grupo({Romana(4.0f, 32.0f, 4), explorador});
    explorador->LlenarMana();
    const TDefHabilidad* halcon = BuscarDefHabilidad(InternarNombre("SOLTAR_FAMILIAR_HALCON"));
    ASSERT_TRUE(explorador->PuedeUsarHabilidad(halcon, -1));
    grupo->MoverPorRuta(CrearVector2D(60.0f, 32.0f), E_ACTITUD_OFENSIVA);
    grupo->IniciarAccion();
    // The legionary at x 4 is where the route starts, so the first step lies at 4 + 25 = 29, where
    // the explorer already stands. Were the step elsewhere, the explorer would be walking and not
    // idle, and the wait below would prove nothing about the falcon.
    ASSERT_NEAR(Ruta(grupo)->DarObjetivo().x, 29.0f, 1.0f);
    ASSERT_TRUE(AvanzarHasta([&] { return explorador->TieneHabilidadActivaDef(halcon); }, 200));
    EXPECT_NE(explorador->DarFamiliar(), nullptr);
}

TEST_F(AccionRutaTest, AnIdleTroopLowOnManaRecallsItsFalconWithinTen) {
    // The set-up that sends the falcon: the explorer waits idle at the first step.
    CTropa* explorador = Tropa(roma, "EXPLORADOR_ROMANO", 29.0f, 32.0f, 1);
    CBatallon* grupo = Grupo({Romana(4.0f, 32.0f, 4), explorador});
    explorador->LlenarMana();
    const TDefHabilidad* halcon = BuscarDefHabilidad(InternarNombre("SOLTAR_FAMILIAR_HALCON"));
    grupo->MoverPorRuta(CrearVector2D(60.0f, 32.0f), E_ACTITUD_OFENSIVA);
    CAccionBatallonMoverPorRuta* accion = Ruta(grupo);
    grupo->IniciarAccion();
    ASSERT_TRUE(AvanzarHasta([&] { return explorador->TieneHabilidadActivaDef(halcon); }, 200));
    CUnidad* familiar = explorador->DarFamiliar();
    ASSERT_NE(familiar, nullptr);
    ASSERT_NE(familiar->DarTropa(), nullptr);
    // Integer division, as the limit is tested at its edge: exactly this amount does not count as
    // low, one less does. The distances 10.5 and 9.5 do the same for the limit of ten, each case
    // changing one condition from the one that recalls.
    const int32_t tercio = explorador->DarManaMaximo() / 3;
    struct TCaso {
        const char* nombre;
        float distancia;
        int32_t mana;
        bool recogido;
    };
    // The recalled falcon is busy from then on, so that case comes last.
    const TCaso casos[] = {
        {"a third of its mana, the falcon 5 away", 5.0f, tercio, false},
        {"below a third, the falcon 10.5 away", 10.5f, tercio - 1, false},
        {"below a third, the falcon 9.5 away", 9.5f, tercio - 1, true},
    };
    for (const TCaso& caso : casos) {
        ASSERT_TRUE(EstaTropaQuieta(explorador)) << caso.nombre;
        ASSERT_FALSE(familiar->DarTropa()->DarControl().EsAccionFamiliar()) << caso.nombre;
        // Up to the tick whose group step makes the check.
        Avanzar(accion->DarCuentaHalcon() - 1);
        // From here only the group is stepped. The falcon's position and the mana are set right
        // before that single update, so no world tick can move the bird or change the mana between
        // the set-up and the check.
        ASSERT_EQ(accion->DarCuentaHalcon(), 1) << caso.nombre;
        const TVector2D en = explorador->DarPosicion2D();
        familiar->Colocar(en.x + caso.distancia, en.z);
        explorador->PonerMana(caso.mana);
        grupo->Update();
        // The countdown back at 30 proves that the check did run in this update. Without it, a
        // falcon left alone in the first two cases could just mean that the check was not due.
        EXPECT_EQ(accion->DarCuentaHalcon(), 30) << caso.nombre;
        EXPECT_EQ(familiar->DarTropa()->DarControl().EsAccionFamiliar(), caso.recogido)
            << caso.nombre;
    }
}

TEST_F(AccionRutaTest, TheUnappealableAttitudeWalksEveryTroopAloneAndAnotherOneRegathers) {
    CTropa* a = Romana(4.0f, 30.0f, 4);
    CBatallon* grupo = Grupo({a, Romana(4.0f, 34.0f, 4)});
    grupo->MoverPorRuta(CrearVector2D(60.0f, 32.0f), E_ACTITUD_DEFENSIVA);
    CAccionBatallonMoverPorRuta* accion = Ruta(grupo);
    grupo->IniciarAccion();
    ASSERT_EQ(grupo->PonerActitud(E_ACTITUD_INAPELABLE), 0);
    EXPECT_EQ(accion->DarFase(), CAccionBatallonMoverPorRuta::FASE_HUIDA);
    // Steps in flight are longer than those in formation: the first is at 4 + 50 = 54 and not at
    // 29. Steps are added as they are needed, so there is one now and two at the end, the second
    // covering the last 6 cells to 60.
    ASSERT_EQ(accion->DarPasosHuida().DarNumElementos(), 1);
    const TVector2D paso0 = accion->DarPasosHuida().DarCabeza()->elemento.punto;
    EXPECT_NEAR(paso0.x, 54.0f, 1.5f);
    for (const auto* nodo = grupo->DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        // Every member starts at index 0 of the shared list of flight steps and then advances its
        // own index, which is what lets a fast troop go on without waiting for the others.
        EXPECT_EQ(nodo->elemento->pasoRuta, 0);
        EXPECT_FLOAT_EQ(nodo->elemento->plaza.x, paso0.x);
    }
    // Each troop goes on alone to the last step, then to its final place.
    ASSERT_TRUE(AvanzarHasta([&] { return grupo->HaTerminadoAccion(); }, 3000));
    EXPECT_EQ(accion->DarPasosHuida().DarNumElementos(), 2);
    EXPECT_TRUE(accion->RutaAgotada());
    EXPECT_NEAR(a->DarPosicion2D().x, 60.0f, 6.0f);
    // Once the route is spent, another attitude leaves the group in flight.
    ASSERT_EQ(grupo->PonerActitud(E_ACTITUD_DEFENSIVA), 0);
    // The attitude change itself is accepted, with result 0, but there is no route left to gather
    // on, so the phase does not follow it. Code that reads the phase cannot infer it from the
    // attitude alone.
    EXPECT_EQ(accion->DarFase(), CAccionBatallonMoverPorRuta::FASE_HUIDA);

    // Before that, the group gathers again where its troops stand.
    CBatallon* otro = Grupo({Romana(4.0f, 50.0f, 4), Romana(4.0f, 54.0f, 4)});
    otro->MoverPorRuta(CrearVector2D(60.0f, 52.0f), E_ACTITUD_DEFENSIVA);
    CAccionBatallonMoverPorRuta* segunda = Ruta(otro);
    otro->IniciarAccion();
    ASSERT_EQ(otro->PonerActitud(E_ACTITUD_INAPELABLE), 0);
    Avanzar(5);
    ASSERT_EQ(otro->PonerActitud(E_ACTITUD_OFENSIVA), 0);
    EXPECT_EQ(segunda->DarFase(), CAccionBatallonMoverPorRuta::FASE_AVANZANDO);
    EXPECT_EQ(otro->DarActitud(), E_ACTITUD_OFENSIVA);
    // After five ticks the troops are still near x 4, and a route planned again from there would
    // give 4 + 25 = 29. The objective is the route's end instead: regathering goes on with what
    // the flight has left of the route.
    EXPECT_NEAR(segunda->DarObjetivo().x, 60.0f, 1.5f);
}

TEST_F(AccionRutaTest, ATroopAheadInTheCorridorIsInTheWayOneToTheSideIsNot) {
    CTropa* miembro = Romana(20.0f, 32.0f, 4);
    CBatallon* grupo = Grupo({miembro});
    grupo->MoverPorRuta(CrearVector2D(60.0f, 32.0f), E_ACTITUD_DEFENSIVA);
    // The cases depend on this angle: at 0 the troop faces growing x, so x 30 is ahead of it, x 12
    // behind, and z 42 to the side. The action is not started, so the troop keeps its place and
    // angle through all of them.
    ASSERT_FLOAT_EQ(miembro->DarAngulo(), 0.0f);
    struct TCaso {
        const char* nombre;
        TVector2D punto;
        bool enCamino;
    };
    const TCaso casos[] = {
        {"10 ahead", CrearVector2D(30.0f, 32.0f), true},
        {"10 to the side", CrearVector2D(20.0f, 42.0f), false},
        {"behind", CrearVector2D(12.0f, 32.0f), false},
        {"beyond the corridor's end", CrearVector2D(50.0f, 32.0f), false},
    };
    for (const TCaso& caso : casos) {
        CTropa* otra = Germana(caso.punto.x, caso.punto.z, 4);
        CLista<int32_t> ids;
        (void)ids.Anyadir(otra->DarHandle());
        EXPECT_EQ(grupo->HayTropasEnCamino(&ids), caso.enCamino) << caso.nombre;
        // Each enemy is removed before the next one is placed, so an answer can come only from the
        // troop of its own case.
        mundo.DestruirTropa(otra);
    }
    // A type-5 move never looks.
    CTropa* delante = Germana(30.0f, 32.0f, 4);
    CLista<int32_t> ids;
    (void)ids.Anyadir(delante->DarHandle());
    // The enemy stands where the first case found one in the way, and the list of handles is the
    // same. Only the kind of move has changed, so the false below comes from the action's type and
    // not from the geometry.
    grupo->MoverAPunto(CrearVector2D(60.0f, 32.0f), -1.0f, E_ACTITUD_DEFENSIVA);
    EXPECT_FALSE(grupo->HayTropasEnCamino(&ids));
}

TEST_F(AccionRutaTest, ADefensiveGroupOnARouteEngagesOnlyAnEnemyInItsWay) {
    struct TCaso {
        const char* nombre;
        bool porRuta;
        TVector2D enemigo;
        bool enzarzado;
    };
    const TCaso casos[] = {
        {"route, enemy 10 ahead", true, CrearVector2D(30.0f, 32.0f), true},
        {"route, enemy 10 to the side", true, CrearVector2D(20.0f, 42.0f), false},
        {"direct move, enemy 10 ahead", false, CrearVector2D(30.0f, 32.0f), false},
    };
    for (const TCaso& caso : casos) {
        CBatallon* grupo = Grupo({Romana(20.0f, 32.0f, 4)});
        ASSERT_EQ(grupo->DarMovimientoGrupo()->CambiarModoCombate(false), 0);
        CTropa* enemiga = Germana(caso.enemigo.x, caso.enemigo.z, 4);
        if (caso.porRuta) {
            // The goal is only 1 cell from the troop, so the enemy, not the length of the way,
            // decides the result. The direct move below has the same goal and the enemy in the
            // same place as the first case, which leaves the type of move as the only difference.
            grupo->MoverPorRuta(CrearVector2D(21.0f, 32.0f), E_ACTITUD_DEFENSIVA);
        } else {
            grupo->MoverAPunto(CrearVector2D(21.0f, 32.0f), -1.0f, E_ACTITUD_DEFENSIVA);
        }
        grupo->IniciarAccion();
        // The evaluation at the 16th tick, its pass at the next; only the group steps, so the
        // enemy attacks nobody.
        for (int i = 0; i < 17; i++) {
            grupo->Update();
        }
        EXPECT_EQ(grupo->DarMovimientoGrupo()->EstaCombatiendo(), caso.enzarzado) << caso.nombre;
        grupo->End();
        mundo.DestruirTropa(enemiga);
    }
}

TEST_F(AccionRutaTest, ADetourSuspendsTheMainRouteWhichResumesAtTheBestLookAheadPoint) {
    CTropa* a = Romana(10.0f, 30.0f, 4);
    CBatallon* grupo = Grupo({a});
    grupo->MoverConDesvio(CrearVector2D(58.0f, 30.0f), E_ACTITUD_OFENSIVA);
    auto* accion = static_cast<CAccionBatallonMoverConDesvio*>(Ruta(grupo));
    grupo->IniciarAccion();
    // Taken before the detour because the working route goes on being consumed afterwards. The
    // later comparison is at most equal, not equal, since rejoining farther along drops the points
    // before the meeting place.
    const std::vector<TVector2D> antes = Puntos(accion->DarRutaTrabajo());
    grupo->Desviar(CrearVector2D(20.0f, 50.0f));
    ASSERT_TRUE(accion->HayDesvio());
    EXPECT_FALSE(grupo->HaTerminadoAccion());
    ASSERT_TRUE(AvanzarHasta([&] { return !accion->HayDesvio(); }, 1500));
    // The main route was left as it was, and the group rejoins it where it is best placed.
    EXPECT_LE(Puntos(accion->DarRutaTrabajo()).size(), antes.size());
    EXPECT_GT(accion->DarObjetivo().x, 10.0f);
    // The detour point is at z 50 and the main route runs along z 30, so this coordinate shows
    // which of the two the group is following once the detour has ended.
    EXPECT_NEAR(accion->DarObjetivo().z, 30.0f, 3.0f);
    EXPECT_TRUE(AvanzarHasta([&] { return grupo->HaTerminadoAccion(); }, 4000));
}

TEST_F(AccionRutaTest, EveryRouteTypeSavesMidWayAndLoadsIntoTheSameRecord) {
    CLista<TVector2D> puntos;
    Llenar(&puntos, {CrearVector2D(10, 40), CrearVector2D(30, 40), CrearVector2D(50, 40)});
    std::unique_ptr<CRuta> mision(CRuta::CrearDePuntos(puntos, RUTA_NORMAL));
    ASSERT_NE(mision, nullptr);
    const TVector2D meta = CrearVector2D(50.0f, 20.0f);
    struct TCaso {
        const char* nombre;
        std::function<void(CBatallon*)> crear;
        int pasos;
    };
    const TCaso casos[] = {
        {"type 6 advancing",
         [&](CBatallon* g) { g->MoverPorRuta(meta, E_ACTITUD_OFENSIVA); }, 30},
        {"type 6 in flight",
         [&](CBatallon* g) {
             g->MoverPorRuta(meta, E_ACTITUD_OFENSIVA);
             g->IniciarAccion();
             (void)g->PonerActitud(E_ACTITUD_INAPELABLE);
         },
         20},
        {"type 7 right after a detour starts",
         [&](CBatallon* g) {
             g->MoverConDesvio(meta, E_ACTITUD_OFENSIVA);
             g->IniciarAccion();
             g->Desviar(CrearVector2D(20.0f, 40.0f));
         },
         0},
        {"type 1",
         [&](CBatallon* g) {
             // Every member gets a personal destination before the split is ordered, as in the
             // splitting test, so the saved record belongs to a group that really has somewhere to
             // go.
             for (const auto* n = g->DarMiembros().DarCabeza(); n; n = n->siguiente) {
                 g->AsignarDestinoPersonal(n->elemento->idTropa, CrearVector2D(40, 12), 0, 0);
             }
             g->Repartir(E_ACTITUD_DEFENSIVA);
         },
         30},
        {"type 2",
         [&](CBatallon* g) { g->RecorrerRuta(mision.get(), E_ACTITUD_OFENSIVA, 1, 10, true); },
         30},
    };
    for (const TCaso& caso : casos) {
        CBatallon* grupo = Grupo({Romana(10.0f, 20.0f, 4), Romana(10.0f, 24.0f, 4)});
        caso.crear(grupo);
        // The flight and detour cases have started the action themselves, because they need a
        // running route before they change it. Only an action still waiting with its route set is
        // started here; a second start would disturb the state those cases have prepared.
        if (Ruta(grupo)->DarFase() == CAccionBatallonMoverPorRuta::FASE_RUTA_PUESTA) {
            grupo->IniciarAccion();
        }
        Avanzar(caso.pasos);
        const prueba::TBytesArchivo guardado = Guardar(grupo);
        CBatallon leido;
        ASSERT_EQ(Cargar(&leido, guardado), 0) << caso.nombre;
        EXPECT_EQ(leido.DarTipoAccion(), grupo->DarTipoAccion()) << caso.nombre;
        // Saving the loaded group again and comparing the bytes covers every field of the record
        // at once: a field that is read into the wrong place, dropped or reset by the load shows
        // up as a difference. A new field is covered as soon as it is written.
        EXPECT_EQ(Guardar(&leido), guardado) << caso.nombre;
        if (leido.DarTipoAccion() == ACCION_BATALLON_MOVER_CON_DESVIO) {
            const auto* copia = static_cast<CAccionBatallonMoverConDesvio*>(leido.DarAccion());
            EXPECT_TRUE(copia->HayDesvio());
        }
        leido.End();
        grupo->End();
    }
}

TEST_F(AccionRutaTest, CountsBeyondTheBytesLeftOrACutRecordFailTheLoad) {
    CBatallon* grupo = Grupo({Romana(10.0f, 20.0f, 4), Romana(10.0f, 24.0f, 4)});
    grupo->MoverPorRuta(CrearVector2D(50.0f, 20.0f), E_ACTITUD_OFENSIVA);
    grupo->IniciarAccion();
    (void)grupo->PonerActitud(E_ACTITUD_INAPELABLE);
    CAccionBatallonMoverPorRuta* accion = Ruta(grupo);
    // The offsets below count back from the record's end and assume exactly one flight step of 12
    // bytes. With two steps they would all point 12 bytes too far on.
    ASSERT_EQ(accion->DarPasosHuida().DarNumElementos(), 1);
    const prueba::TBytesArchivo guardado = GuardarAccion(accion);
    ASSERT_EQ(CargarAccion(ACCION_BATALLON_MOVER_POR_RUTA, grupo, guardado), 0);
    // From the record's end: the falcon countdown, large flag, two masks and the next step index
    // (17 bytes), one flight step (12) and its count; before them the look-ahead and three bytes,
    // the empty waypoint list's count and the working route.
    const size_t fin = guardado.size();
    // The 17 bytes are 4 for the countdown, 1 for the flag, 8 for the two masks and 4 for the
    // index. A field added to the end of the record changes this sum, and every offset derived
    // from it.
    const size_t cuentaPasos = fin - 17 - 12 - 4;
    const size_t cuentaPuntos = cuentaPasos - 7 - 4;
    const size_t numRuta = static_cast<size_t>(accion->DarRutaTrabajo().DarNumElementos());
    // Each route point takes 8 bytes, two floats, and the count of 4 bytes comes before them. A
    // route of 5 points, for instance, puts its count 44 bytes before the waypoint count.
    const size_t cuentaRuta = cuentaPuntos - 8 * numRuta - 4;
    struct TCaso {
        const char* nombre;
        size_t posicion;
        uint32_t valor;
    };
    const TCaso casos[] = {
        {"working route", cuentaRuta, 100000},
        {"waypoints", cuentaPuntos, 100000},
        {"flight steps", cuentaPasos, 100000},
        {"negative flight steps", cuentaPasos, 0xFFFFFFFFu},
    };
    // Reads two of the counts back before anything is damaged. If the record's layout changes, the
    // test stops here instead of overwriting some other field and passing or failing for the wrong
    // reason.
    uint32_t leido = 0;
    std::memcpy(&leido, &guardado[cuentaRuta], 4);
    ASSERT_EQ(leido, numRuta);
    std::memcpy(&leido, &guardado[cuentaPasos], 4);
    ASSERT_EQ(leido, 1u);
    for (const TCaso& caso : casos) {
        // Each case damages a new copy of the intact record, which was loaded with result 0 above,
        // so the refusal can come only from the one count that was changed. The value 0xFFFFFFFF
        // reads as -1 in a signed count and would pass a check against the upper limit alone.
        prueba::TBytesArchivo bytes = guardado;
        std::memcpy(&bytes[caso.posicion], &caso.valor, 4);
        EXPECT_EQ(CargarAccion(ACCION_BATALLON_MOVER_POR_RUTA, grupo, bytes), 1) << caso.nombre;
    }
    // The three cuts fall inside the route's count, after 2 of its 4 bytes; inside the flight
    // step, 2 bytes past its count; and one byte before the end. They cover a cut count, a cut
    // element and a cut last field.
    for (size_t largo : {cuentaRuta + 2, cuentaPasos + 6, fin - 1}) {
        EXPECT_EQ(CargarAccion(ACCION_BATALLON_MOVER_POR_RUTA, grupo,
                               prueba::TBytesArchivo(guardado.begin(), guardado.begin() + largo)),
                  1)
            << largo;
    }

    // The splitting group's point list closes its record.
    grupo->Repartir(E_ACTITUD_DEFENSIVA);
    // Repartir has given the group another action, so it is fetched from the group again; the
    // earlier pointer is not used from here on.
    prueba::TBytesArchivo reparto = GuardarAccion(grupo->DarAccion());
    ASSERT_EQ(CargarAccion(ACCION_BATALLON_REPARTIR, grupo, reparto), 0);
    const uint32_t muchos = 100000;
    // The list is empty at this point, so its count is the last 4 bytes of the record. With points
    // in it, the same write would hit the last point and not the count.
    std::memcpy(&reparto[reparto.size() - 4], &muchos, 4);
    EXPECT_EQ(CargarAccion(ACCION_BATALLON_REPARTIR, grupo, reparto), 1);
    // A running detour's record cut short.
    grupo->MoverConDesvio(CrearVector2D(50.0f, 20.0f), E_ACTITUD_OFENSIVA);
    grupo->IniciarAccion();
    grupo->Desviar(CrearVector2D(20.0f, 40.0f));
    const prueba::TBytesArchivo desvio = GuardarAccion(grupo->DarAccion());
    ASSERT_EQ(CargarAccion(ACCION_BATALLON_MOVER_CON_DESVIO, grupo, desvio), 0);
    EXPECT_EQ(CargarAccion(ACCION_BATALLON_MOVER_CON_DESVIO, grupo,
                           prueba::TBytesArchivo(desvio.begin(), desvio.end() - 10)),
              1);
}

}  // namespace
