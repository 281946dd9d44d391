// The read-only troop queries of the computer players' toolkit, on troops of the behaviour world
// driven into the states each case needs.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "ai/analysis/ConsultasTropa.h"
#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "map/Fortaleza.h"
#include "map/Muralla.h"
#include "map/Obstaculo.h"
#include "structures/Estructura.h"
#include "structures/Ocupacion.h"
#include "movement/FilaFormacion.h"
#include "movement/MovimientoTropa.h"
#include "tests/ai/TropasIAPrueba.h"
#include "troops/CerebroTropa.h"
#include "troops/ControlTropa.h"
#include "troops/Unidad.h"

namespace {

// Builds small troops in the fixture's world, pushes them by hand into a chosen state and compares
// what the free query functions answer. Where several inputs matter, a local Caso table lists them
// with the expected answer, and the loop rewrites shared definitions such as soldado or espada
// before each query. The queries read those definitions when called, so a change shows at once in
// troops that already exist. The changes also carry over from one case to the next. Where a troop
// or definition has been pointed at a short-lived object, several tests undo that link before the
// object goes away.
class ConsultasTropaTest : public TropasIAPrueba {};

// The troop's soldiers' hit points brought to the total.
void PonerVidaTotal(CTropa* tropa, int32_t vida) { tropa->SumarVida(vida - tropa->DarVida()); }

// The expected power is the type's power times the troop's total hit points, divided by the hit
// points of one soldier of the type: 100 x 95 / 10 = 950. With a machine the hit points drop out
// and the type's power is the answer, so 3 hit points still give 100. A type with 0 hit points
// gives 0 instead of a division by zero.
TEST_F(ConsultasTropaTest, PowerWeighsEachSoldiersWorthOfHitPointsAndAMachineItsTypesPower) {
    struct Caso {
        int32_t potencia;
        int32_t vidaTipo;
        int32_t vida;
        bool maquina;
        int32_t esperada;
    };
    // In the fourth row 30000 x 100000 is 3000000000, above the 32-bit limit of 2147483647, so the
    // product needs a wider type even though the result, 300000000, fits. In the last row the
    // quotient is 200000000000 and comes back as that limit.
    const Caso casos[] = {
        {100, 10, 95, false, 950},
        {100, 10, 3, true, 100},
        {100, 0, 95, false, 0},
        // The product does not fit 32 bits; the quotient does.
        {30000, 10, 100000, false, 300000000},
        // Nor does the quotient: it is clamped.
        {2000000000, 1, 100, false, 2147483647},
    };
    CTropa* tropa = NuevaTropa(roma, 10.0f, 10.0f);
    ASSERT_NE(tropa, nullptr);
    EXPECT_EQ(PotenciaTropa(tropa), 400) << "four soldiers of the fixture";
    for (const Caso& caso : casos) {
        soldado->potenciaTropa = caso.potencia;
        soldado->vida = caso.vidaTipo;
        PonerVidaTotal(tropa, caso.vida);
        // An id other than -1 is enough for the power query to treat the troop as having a
        // machine, so the troop's own handle serves and no machine unit has to be built.
        tropa->PonerIdMaquina(caso.maquina ? tropa->DarHandle() : -1);
        EXPECT_EQ(PotenciaTropa(tropa), caso.esperada) << caso.potencia << " " << caso.vida;
        // The variant taking a pointer to the troop pointer must give the same result, since both
        // are checked against one expected value.
        EXPECT_EQ(PotenciaTropaRef(&tropa), caso.esperada);
    }
    tropa->PonerIdMaquina(-1);
}

// The waypoint is put only in the brain's list and no movement is started. Quiet and free must
// therefore look at that list as well as at the movement, and the destination must come from it
// too.
TEST_F(ConsultasTropaTest, APendingWaypointKeepsAStoppedTroopBusyAndIsItsDestination) {
    CTropa* tropa = NuevaTropa(roma, 10.0f, 10.0f);
    ASSERT_NE(tropa, nullptr);
    ASSERT_TRUE(EstaTropaQuieta(tropa));
    EXPECT_TRUE(EstaTropaLibre(tropa));
    EXPECT_EQ(DarDestinoTropa(tropa).x, 10.0f);

    (void)tropa->DarCerebro()->AnyadirDestino(CrearVector2D(20.0f, 12.0f), -1);
    EXPECT_FALSE(EstaTropaQuieta(tropa));
    EXPECT_FALSE(EstaTropaLibre(tropa));
    const TVector2D destino = DarDestinoTropa(tropa);
    EXPECT_EQ(destino.x, 20.0f);
    EXPECT_EQ(destino.z, 12.0f);
    EXPECT_EQ(NumPuntosCerebroTropa(tropa), 1);
    CLista<TVector2D> puntos;
    CopiarPuntosCerebroTropa(tropa, &puntos);
    ASSERT_EQ(puntos.DarNumElementos(), 1);
    EXPECT_EQ(puntos.DarCabeza()->elemento.z, 12.0f);
    // The limit is compared with the squared distance. From (10, 10) to (20, 12) that is 10 x 10 +
    // 2 x 2 = 104, so 100 is too little and 104.1 is enough. Passing a plain distance here would
    // make the test far too strict.
    EXPECT_FALSE(EstaTropaCercaDestino(tropa, 100.0f));
    EXPECT_TRUE(EstaTropaCercaDestino(tropa, 104.1f));
}

// The movement's destination reads (0, 0) while none has been set. A query that returned it as it
// stands would send a moving troop to the map's corner, so the troop's own position is expected
// instead.
TEST_F(ConsultasTropaTest, AMovingTroopWithoutADestinationIsBoundForWhereItStands) {
    CTropa* tropa = NuevaTropa(roma, 10.0f, 10.0f);
    ASSERT_TRUE(tropa && tropa->DarMovimiento());
    ASSERT_EQ(tropa->DarMovimiento()->DarDestino()->x, 0.0f);
    ASSERT_EQ(tropa->DarMovimiento()->DarDestino()->z, 0.0f);
    // Only the state is changed, which makes the troop count as moving while its destination stays
    // unset.
    tropa->DarMovimiento()->PonerEstado(MOVIMIENTO_GIRANDO);
    const TVector2D destino = DarDestinoTropa(tropa);
    EXPECT_EQ(destino.x, tropa->DarPosicion2D().x);
    EXPECT_EQ(destino.z, tropa->DarPosicion2D().z);
}

// The way runs from (10, 10) to (20, 10), that is (10, 0). The troop at (15, 15) lies at (5, 5)
// from the walker, and the dot product is 50, so it is approached. The one at (5, 11) lies at (-5,
// 1), which gives -50, so it is not.
TEST_F(ConsultasTropaTest, ATroopApproachesWhatLiesWithinARightAngleOfItsWay) {
    CTropa* tropa = NuevaTropa(roma, 10.0f, 10.0f);
    CTropa* delante = NuevaTropa(galia, 15.0f, 15.0f);
    CTropa* detras = NuevaTropa(galia, 5.0f, 11.0f);
    ASSERT_TRUE(tropa && delante && detras);
    EXPECT_FALSE(TropaSeAcercaA(delante, tropa)) << "a quiet troop approaches nothing";

    ASSERT_TRUE(tropa->IrA(CrearVector2D(20.0f, 10.0f), -1));
    ASSERT_GE(tropa->DarMovimiento()->ContarTramosPendientes(), 1);
    // A pending route point has to match closely: 0.1 off along z is already another point.
    EXPECT_TRUE(EsPuntoDeRutaPendiente(tropa, CrearVector2D(20.0f, 10.0f)));
    EXPECT_FALSE(EsPuntoDeRutaPendiente(tropa, CrearVector2D(20.0f, 10.1f)));
    EXPECT_TRUE(TropaSeAcercaA(delante, tropa));
    EXPECT_FALSE(TropaSeAcercaA(detras, tropa));

    // A destination 0.2 away is no way to walk.
    (void)tropa->DarCerebro()->AnyadirDestino(CrearVector2D(10.2f, 10.0f), -1);
    // The other troop is still on the forward side of this short way, 0.2 x 5 = 1 being positive,
    // so the refusal comes from the length of the way and not from the angle.
    EXPECT_FALSE(TropaSeAcercaA(delante, tropa));
}

// The troop's slots a step apart from the corner, a row along x for each z (down from the far
// side when invertida, so the corners turn the other way round), and its box and corners from
// them: a box {x, z, 1, 1} for the four-soldier square with a step of 1 or less.
void PonerPuestos(CTropa* tropa, float x, float z, bool invertida, float paso = 1.0f) {
    const int32_t filas = tropa->DarNumFilas();
    for (int32_t f = 0; f < filas; ++f) {
        CFilaFormacion* fila = tropa->DarFila(f);
        for (int32_t i = 0; i < fila->DarNumPosiciones(); ++i) {
            // With two rows, invertida puts row 0 at depth 1 and row 1 at depth 0. The same square
            // is covered, but its corners follow in the opposite order.
            const float fondo = float(invertida ? filas - 1 - f : f);
            fila->DarPosiciones()[i] = CrearVector2D(x + paso * float(i), z + paso * fondo);
        }
    }
    // Box and corners are derived from the slots, so they have to be refreshed after the last slot
    // is written. Without this the overlap queries would still work on the former square.
    tropa->ActualizarEsquinas();
}

// Both corner orders are tried because an overlap test built on the edges could depend on which
// way round they run. Troop a covers x 10 to 11, b starts at 11 and c at 10.5, so a and b share
// only an edge while a and c share a quarter of their area.
TEST_F(ConsultasTropaTest, TroopsOverlapOnlyWhenTheirBoxesDo) {
    CTropa* a = NuevaTropa(roma, 10.0f, 10.0f);
    CTropa* b = NuevaTropa(galia, 11.0f, 10.0f);
    CTropa* c = NuevaTropa(galia, 10.5f, 10.5f);
    ASSERT_TRUE(a && b && c);
    ASSERT_EQ(a->DarNumFilas(), 2);
    for (const bool invertida : {false, true}) {
        PonerPuestos(a, 10.0f, 10.0f, invertida);
        PonerPuestos(b, 11.0f, 10.0f, invertida);
        PonerPuestos(c, 10.5f, 10.5f, invertida);
        float caja[4];
        a->DarCajaLimite(caja);
        // Checks that the slots gave the intended box one cell wide, on which the expectations
        // below rest.
        ASSERT_EQ(caja[2], 1.0f);
        EXPECT_TRUE(PuntoEnCajaTropa(a, CrearVector2D(10.0f, 10.0f)));
        // The box takes in its lower edge but not its upper one: the corner (10, 10) is inside,
        // and x = 11 is already outside.
        EXPECT_FALSE(PuntoEnCajaTropa(a, CrearVector2D(11.0f, 10.5f)));

        EXPECT_FALSE(SeSolapanTropas(a, b)) << "the boxes only touch";
        EXPECT_TRUE(SeSolapanTropas(a, c)) << invertida;
        EXPECT_TRUE(SeSolapanTropas(c, a)) << invertida;
    }

    // Squares of 0.2 whose whole-cell boxes overlap while the squares, widened by 0.3, stay
    // apart: troops that both walk a route count as overlapping all the same.
    PonerPuestos(a, 10.0f, 10.0f, false, 0.2f);
    // The slots of a end at 10.2 and those of b begin at 10.9. Grown by 0.3 each, they reach 10.5
    // and 10.6, still 0.1 apart. In whole cells, however, b starts in cell 10, where a stands.
    PonerPuestos(b, 10.9f, 10.9f, false, 0.2f);
    EXPECT_FALSE(SeSolapanTropas(a, b));
    CMuralla paseo;
    a->DarMovimiento()->PonerMuralla(&paseo);
    EXPECT_FALSE(SeSolapanTropas(a, b)) << "only one has a route";
    b->DarMovimiento()->PonerMuralla(&paseo);
    EXPECT_TRUE(SeSolapanTropas(a, b));
    // The wall is a local of this test, so both movements let go of it before it is destroyed.
    a->DarMovimiento()->PonerMuralla(nullptr);
    b->DarMovimiento()->PonerMuralla(nullptr);
}

// Three ways of recognising a type are told apart: a centurion id held by the troop itself,
// membership of a named group reached through the brain, and the type text of the unit definition.
// Only the group way needs a brain, so the other two must also answer when it is null.
TEST_F(ConsultasTropaTest, TypeTestsAskTheBrainsGroupsAndHeavyInfantryItsExactName) {
    // The definition's name says heavy infantry while its type text says light. The query must go
    // by the type text, so it answers no until that text is replaced further down.
    CDefinicionesTropaPrueba::Unidad("infanteria_pesada", "INFANTERIA_LIGERA", -1, "CUADRO");
    CTropa* soldados = NuevaTropa(roma, 10.0f, 10.0f);
    CTropa* centuria = NuevaTropa(roma, 20.0f, 10.0f, 1, "CENTURIA");
    CTropa* pesada = NuevaTropa(roma, 10.0f, 20.0f, 4, "infanteria_pesada");
    ASSERT_TRUE(soldados && centuria && pesada);
    ASSERT_NE(centuria->DarIdCenturion(), -1);

    EXPECT_TRUE(EsTropaCenturion(centuria, &cerebro)) << "its type is in no group";
    EXPECT_TRUE(EsTropaCenturion(centuria, nullptr));
    EXPECT_FALSE(EsTropaInfanteriaPesada(pesada, &cerebro));
    // The text is rewritten in place while the troop already exists, which shows that the query
    // reads the definition at the time of the call.
    std::snprintf(BuscarDefUnidad("infanteria_pesada")->tipo, kLongitudTextoDefinicion,
                  "INFANTERIA_PESADA");
    EXPECT_TRUE(EsTropaInfanteriaPesada(pesada, nullptr));

    using Prueba = bool (*)(const CTropa*, const CCerebroIA*);
    struct Caso {
        Prueba prueba;
        const char* grupo;
    };
    const Caso casos[] = {
        {EsTropaCenturion, "CENTURION"},       {EsTropaMedico, "MEDICO"},
        {EsTropaArqueros, "ARQUEROS"},         {EsTropaCaballeria, "CABALLERIA"},
        {EsTropaLigera, "LIGERAS"},            {EsTropaMeleeNoBosque, "MELEE_NOBOSQUE"},
        {EsTropaPiquero, "PIQUERO"},           {EsTropaExplorador, "EXPLORADOR"},
    };
    // The soldier type joins one group per round and is checked just before and just after, so
    // each yes is due to that group alone. With a null brain there are no groups to ask, and the
    // answer is no even for a member.
    for (const Caso& caso : casos) {
        EXPECT_FALSE(caso.prueba(soldados, &cerebro)) << caso.grupo;
        // A fatal assertion inside a helper leaves only that helper. The macro makes the test stop
        // as well, so that the next checks do not run on a half-made group.
        ASSERT_NO_FATAL_FAILURE(PonerEnGrupo(caso.grupo, "SOLDADO"));
        EXPECT_TRUE(caso.prueba(soldados, &cerebro)) << caso.grupo;
        EXPECT_FALSE(caso.prueba(soldados, nullptr)) << caso.grupo;
    }

    CLista<CTropa*> lista;
    ASSERT_NE(lista.Anyadir(pesada), nullptr);
    EXPECT_FALSE(HayCenturionEnLista(&lista, &cerebro));
    EXPECT_FALSE(HayTropaDeGrupoEnLista(&lista, &tiposTropa, "PIQUERO"));
    // By now the soldier type is in all the groups of the table, so adding this one troop turns
    // both list answers to yes. The heavy infantry alone was in none.
    ASSERT_NE(lista.Anyadir(soldados), nullptr);
    EXPECT_TRUE(HayCenturionEnLista(&lista, &cerebro));
    EXPECT_TRUE(HayTropaDeGrupoEnLista(&lista, &tiposTropa, "PIQUERO"));
}

// The shot is followed from the shooter's launch height to the target across the wall column, and
// its height there is compared with the wall's. A straight shot at 3.5 is stopped by a wall of 4
// and one at 4.5 passes. An arc can lift a shot launched at 0 over the same wall if it is high
// enough.
TEST_F(ConsultasTropaTest, AShotIsBlockedAtTheFirstWallCellItDoesNotClear) {
    // A shooter at (5.5, 10.5), its target ten cells along x, a column of wall cells at x 10.
    CTropa* tirador = NuevaTropa(roma, 5.5f, 10.5f);
    CTropa* blanco = NuevaTropa(galia, 15.5f, 10.5f);
    ASSERT_TRUE(tirador && blanco);
    CMapaLogico& mapa = mundo.DarMapa();
    for (int z = 0; z < mapa.DarAlto(); ++z) {
        // The terrain kind is packed into the cell's first word from bit 27 up. The check after
        // the loop reads it back through the map, at equal indices so that the order of row and
        // column does not matter.
        mapa.PonerCasilla(z, 10, TCasillaLogica{{uint32_t(MURALLA) << 27, 0}});
    }
    ASSERT_EQ(mapa.DarTerreno(10, 10), MURALLA);
    EXPECT_FALSE(MurallaBloqueaDisparo(tirador, blanco, &mapa)) << "the map has no wall section";

    // A section 4 high over the column, or only far away from it (the column then counts 3).
    struct Caso {
        bool sobreLaColumna;
        float alturaLanzamiento;
        float arco;  // *ALTURA_PROYECTIL
        bool bloqueado;
    };
    // The last two rows place the section at x 25, away from the column, so its height of 4 does
    // not apply. Against the default of 3, a shot at 2.5 is blocked and one at 3.5 is not.
    const Caso casos[] = {
        {true, 0.0f, 0.0f, true},   {true, 3.5f, 0.0f, true},   {true, 4.5f, 0.0f, false},
        {true, 0.0f, 0.2f, true},   {true, 0.0f, 1.0f, false},  {false, 2.5f, 0.0f, true},
        {false, 3.5f, 0.0f, false},
    };
    for (const Caso& caso : casos) {
        CFortaleza* fortaleza = Fortaleza(0, 0, 1, 1);
        auto* seccion = new CMuralla;
        seccion->alturaPaseo = 4.0f;
        const float x = caso.sobreLaColumna ? 10.0f : 25.0f;
        seccion->esquinas[0] = CrearVector3(x, 0.0f, 0.0f);
        // Two opposite corners give the section's extent: one cell wide along x and from 0 to 30
        // along z, which takes in the shot's line at z 10.5.
        seccion->esquinas[2] = CrearVector3(x + 1.0f, 0.0f, 30.0f);
        ASSERT_EQ(fortaleza->AnyadirMuralla(seccion), 0);
        soldado->posicionProyectil[1] = caso.alturaLanzamiento;
        soldado->alturaProyectil = caso.arco;
        // The target is raised to the launch height, so a shot without an arc runs level and meets
        // the column at exactly the height given in the case.
        blanco->PonerPosicion3D(CrearVector3(15.5f, caso.alturaLanzamiento, 10.5f));
        EXPECT_EQ(MurallaBloqueaDisparo(tirador, blanco, &mapa), caso.bloqueado)
            << caso.sobreLaColumna << " " << caso.alturaLanzamiento << " " << caso.arco;
        // The map's list of fortresses is ended before the fortress is deleted. Otherwise the map
        // would keep a pointer to a dead object, and the next case would still find this wall
        // section.
        mapa.DarFortalezas().End();
        delete fortaleza;
    }
}

// The reach is the weapon's range plus the troop's height over the target, with 0 as its floor.
// With a range of 10, two up gives 12 and 11.9 is in; two down gives 8, so 8.5 is out and 7.9 in.
// Twelve down would give -2; held at 0, it still lets a troop hit a target at no distance.
TEST_F(ConsultasTropaTest, TheHeightOverTheTargetLengthensTheReachButNeverBelowNothing) {
    espada.rangoMax = 10.0f;
    CTropa* tropa = NuevaTropa(roma, 5.0f, 5.0f);
    CTropa* blanco = NuevaTropa(galia, 5.0f, 5.0f);
    ASSERT_TRUE(tropa && blanco);
    ASSERT_EQ(DarRangoMaxTropa(tropa), 10.0f);
    struct Caso {
        float altura;     // the troop's over the target's
        float distancia;  // along x
        bool enRango;
    };
    const Caso casos[] = {
        {2.0f, 11.9f, true}, {-2.0f, 8.5f, false}, {-2.0f, 7.9f, true},
        {-12.0f, 0.0f, true}, {-12.0f, 0.5f, false},
    };
    for (const Caso& caso : casos) {
        tropa->PonerPosicion3D(CrearVector3(5.0f, caso.altura, 5.0f));
        blanco->PonerPosicion3D(CrearVector3(5.0f + caso.distancia, 0.0f, 5.0f));
        // Both outputs start as the opposite of what is expected, so a query that left them
        // unwritten would fail.
        bool enRango = !caso.enRango;
        bool plantada = !caso.enRango;
        const float d2 = EstaEnRangoTropaConAltura(tropa, blanco, &enRango, &plantada);
        // The value returned is the squared distance on the ground. The height changes the reach
        // but does not enter this number.
        EXPECT_NEAR(d2, caso.distancia * caso.distancia, 1e-3f);
        EXPECT_EQ(enRango, caso.enRango) << caso.altura << " " << caso.distancia;
        EXPECT_EQ(plantada, caso.enRango) << "without a planted formation, the same answer";
    }
    blanco->PonerPosicion3D(CrearVector3(15.0f, 0.0f, 5.0f));
    tropa->PonerPosicion3D(CrearVector3(5.0f, 30.0f, 5.0f));
    bool enRango = false;
    // The distance is exactly the range of 10, so the limit itself counts as in range.
    EXPECT_FLOAT_EQ(EstaEnRangoTropa(tropa, blanco, &enRango), 100.0f);
    EXPECT_TRUE(enRango) << "the plain test does not look at heights";

    // A planted formation's bow measures the second answer.
    TDefArma arco;
    arco.rangoMax = 20.0f;
    CDefFormacion plantada;
    plantada.flags = FLAG_PLANTADA;
    plantada.armaDistancia = &arco;
    // The planted formation is hung on the soldier type, not on the troop, so the troop need not
    // have adopted it: the second answer tells what it could reach if it did.
    CLista<CDefFormacion*>::TNodo* nodo = soldado->formaciones.Anyadir(&plantada);
    ASSERT_NE(nodo, nullptr);
    tropa->PonerPosicion3D(CrearVector3(5.0f, -2.0f, 5.0f));
    blanco->PonerPosicion3D(CrearVector3(20.0f, 0.0f, 5.0f));
    bool enRangoPlantada = false;
    (void)EstaEnRangoTropaConAltura(tropa, blanco, &enRango, &enRangoPlantada);
    // The target is 15 away and 2 higher. The sword reaches 10 - 2 = 8 and falls short, while the
    // planted formation's bow reaches 20 - 2 = 18.
    EXPECT_FALSE(enRango);
    EXPECT_TRUE(enRangoPlantada);
    // The type keeps a pointer to a formation that is local to this test, so the node is taken out
    // before the formation is destroyed.
    soldado->formaciones.QuitarNodo(nodo);
}

// A structure that takes the occupancy it is handed, as a tower does its own.
class CTorrePrueba : public CEstructura {
public:
    using CEstructura::PonerOcupacion;
};

// The order in which the troops enter the occupancy decides their relation to the tower: the
// first, the second, or one of the others. The flags choose which relations the caller accepts,
// and the tower is returned only if the troop's own is among them.
TEST_F(ConsultasTropaTest, ATroopIsTiedToTheTowerItTargetsByItsPlaceAmongTheOccupants) {
    CTropa* primera = NuevaTropa(roma, 10.0f, 10.0f);
    CTropa* segunda = NuevaTropa(roma, 12.0f, 10.0f);
    CTropa* tercera = NuevaTropa(roma, 14.0f, 10.0f);
    ASSERT_TRUE(primera && segunda && tercera);
    // Accepting any relation does not help a troop that has no target structure.
    EXPECT_EQ(DarEstructuraDeTropa(primera, &mundo, RELACION_ESTRUCTURA_CUALQUIERA), nullptr);

    auto* torre = new CTorrePrueba;
    ASSERT_EQ(torre->Init(&mundo), 0);
    auto* ocupacion = new COcupacion;
    // The tower gets its occupancy before the occupancy is initialised with the tower, so that
    // each can reach the other by the time the troops enter.
    torre->PonerOcupacion(ocupacion);
    ASSERT_EQ(ocupacion->InitEstructura(torre), 0);
    for (CTropa* tropa : {primera, segunda, tercera}) {
        ocupacion->MeterTropa(tropa, false);
        // Being inside is not the whole tie: the troop also names the tower as its target, and its
        // target occupancy is found through that handle.
        tropa->PonerIdEstructuraObjetivo(torre->DarHandle());
    }
    ASSERT_EQ(primera->DarOcupacionObjetivo(), ocupacion);

    struct Caso {
        const CTropa* tropa;
        uint32_t flags;
        bool atada;
    };
    // With no flags nothing is accepted, not even the first occupant. The second troop is refused
    // by first and other together, so other begins with the third.
    const Caso casos[] = {
        {primera, 0, false},
        {primera, RELACION_ESTRUCTURA_PRIMERA, true},
        {primera, RELACION_ESTRUCTURA_SEGUNDA, false},
        {segunda, RELACION_ESTRUCTURA_SEGUNDA, true},
        {segunda, RELACION_ESTRUCTURA_PRIMERA | RELACION_ESTRUCTURA_OTRA, false},
        {tercera, RELACION_ESTRUCTURA_OTRA, true},
        {tercera, RELACION_ESTRUCTURA_ASIGNADA, false},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(DarEstructuraDeTropa(caso.tropa, &mundo, caso.flags),
                  caso.atada ? static_cast<CEstructura*>(torre) : nullptr)
            << caso.tropa->DarHandle() << " " << caso.flags;
    }
    EXPECT_TRUE(TieneContenedorObjetivo(primera));
    EXPECT_EQ(DarEstructuraContenedor(primera), static_cast<CEstructura*>(torre));
    EXPECT_TRUE(TieneEstructuraContenedor(primera));
    EXPECT_FALSE(ConsultarOcupacionTropa(primera)) << "only an assault tower answers";
    EXPECT_FALSE(VaEnTorreAsaltoTropa(primera));

    // The occupants leave and forget their target before the tower is deleted, so neither side is
    // left referring to something destroyed.
    for (CTropa* tropa : {primera, segunda, tercera}) {
        bool tortuga = false;
        ocupacion->SacarTropa(tropa->DarHandle(), &tortuga);
        tropa->PonerIdEstructuraObjetivo(-1);
    }
    delete torre;
}

// Two separate records are filled: who is attacking the troop and who has hit it. Both hold
// handles, so a destroyed troop stays listed, and queries about live attackers have to look each
// handle up in the world.
TEST_F(ConsultasTropaTest, AttackersCountOnlyWhileTheyLive) {
    CTropa* tropa = NuevaTropa(roma, 10.0f, 10.0f);
    CTropa* vivo = NuevaTropa(galia, 14.0f, 10.0f);
    CTropa* caido = NuevaTropa(galia, 6.0f, 10.0f);
    ASSERT_TRUE(tropa && vivo && caido);
    // The handle is saved first because the troop's pointer may not be used once the world has
    // destroyed it.
    const int32_t idCaido = caido->DarHandle();
    CComportamientoTropa* comportamiento = tropa->DarComportamiento();
    ASSERT_NE(comportamiento, nullptr);
    comportamiento->AnyadirAtacante(caido);
    comportamiento->AnotarAgresor(idCaido);
    mundo.DestruirTropa(caido);
    ASSERT_EQ(BuscarTropaViva(&mundo, idCaido), nullptr);

    // A dead handle in the lists.
    EXPECT_EQ(NumEnemigosContactoTropa(tropa), 1);
    EXPECT_EQ(DarEnemigoContactoTropa(tropa, 0), idCaido);
    EXPECT_EQ(DarEnemigoContactoTropa(tropa, 1), -1);
    EXPECT_FALSE(TieneAtacanteVivoTropa(tropa, &mundo));
    EXPECT_FALSE(EsTropaAtacada(tropa, &mundo));
    EXPECT_FALSE(HayAtacanteActivoTropa(tropa, false));
    EXPECT_EQ(NumAtacantesDistanciaTropa(tropa, false), 0);

    comportamiento->AnyadirAtacante(vivo);
    EXPECT_TRUE(TieneAtacanteVivoTropa(tropa, &mundo));
    EXPECT_FALSE(EsTropaAtacada(tropa, &mundo)) << "attacking it is not having hit it";
    comportamiento->AnotarAgresor(vivo->DarHandle());
    EXPECT_TRUE(EsTropaAtacada(tropa, &mundo));
    EXPECT_FALSE(HayAtacanteActivoTropa(tropa, false)) << "the live attacker does not strike";
    EXPECT_EQ(NumAtacantesDistanciaTropa(tropa, false), 0) << "it fights at close quarters";
}

// Contact asks for an attacker that is both alive and without a ranged weapon. The first case
// offers one of each kind that fails: a destroyed swordsman and live archers. With the second
// argument true the attacker must also be striking.
TEST_F(ConsultasTropaTest, MeleeContactIsALiveAttackerWithoutARangedWeapon) {
    TDefArma arco;
    arco.tipo = TIPO_DISTANCIA;
    arco.rangoMax = 12.0f;
    CDefFormacion tiradores;
    tiradores.armaDistancia = &arco;
    CTropa* tropa = NuevaTropa(roma, 10.0f, 10.0f);
    CTropa* espadas = NuevaTropa(galia, 11.0f, 10.0f);
    CTropa* arqueros = NuevaTropa(galia, 20.0f, 10.0f);
    CTropa* caidos = NuevaTropa(galia, 9.0f, 10.0f);
    ASSERT_TRUE(tropa && espadas && arqueros && caidos);
    arqueros->PonerDefFormacion(&tiradores);
    CComportamientoTropa* comportamiento = tropa->DarComportamiento();
    comportamiento->AnyadirAtacante(caidos);
    mundo.DestruirTropa(caidos);
    comportamiento->AnyadirAtacante(arqueros);
    struct Caso {
        const char* nombre;
        bool conEspadas;
        bool espadasGolpean;
        bool sinAtacar;
        bool conGolpe;
    };
    const Caso casos[] = {
        {"a dead melee attacker and a live ranged one", false, false, false, false},
        {"a live melee attacker that does not strike", true, false, true, false},
        {"one that strikes", true, true, true, true},
    };
    for (const Caso& caso : casos) {
        // The cases build on one another. The list starts with the destroyed troop and the
        // archers, the swordsmen join in the second case, and the limit of three keeps the third
        // case from adding them again.
        if (caso.conEspadas && comportamiento->DarNumAtacantes() < 3) {
            comportamiento->AnyadirAtacante(espadas);
        }
        CComportamientoTropa* suyo = espadas->DarComportamiento();
        // Only the attacking bit is set or cleared; the attacker's other flags stay as they were.
        suyo->PonerFlags(caso.espadasGolpean ? suyo->DarFlags() | FLAG_COMPORTAMIENTO_ATACANDO
                                             : suyo->DarFlags() & ~FLAG_COMPORTAMIENTO_ATACANDO);
        EXPECT_EQ(ContactoCuerpoACuerpo(tropa), caso.sinAtacar) << caso.nombre;
        EXPECT_EQ(ContactoCuerpoACuerpo(tropa, true), caso.conGolpe) << caso.nombre;
    }
    EXPECT_FALSE(ContactoCuerpoACuerpo(nullptr));
}

// Callers may pass on a failed lookup without checking it, so each query must answer a null
// argument with false, 0, -1 or null. Outputs are filled beforehand with other values, to show
// that they are reset and not just left alone.
TEST_F(ConsultasTropaTest, NullTroopsWorldsAndListsGiveNeutralAnswers) {
    CTropa* tropa = NuevaTropa(roma, 10.0f, 10.0f);
    ASSERT_NE(tropa, nullptr);
    EXPECT_EQ(BuscarTropaViva(nullptr, tropa->DarHandle()), nullptr);
    EXPECT_EQ(BuscarTropaViva(&mundo, HandleMuerto()), nullptr);
    EXPECT_EQ(BuscarTropaViva(&mundo, -1), nullptr);

    EXPECT_FALSE(EstaTropaQuieta(nullptr));
    EXPECT_FALSE(EstaTropaLibre(nullptr));
    EXPECT_FALSE(TieneObjetivoTropa(nullptr));
    EXPECT_EQ(DarAccionTropa(nullptr), nullptr);
    EXPECT_FALSE(RutaPlanificadaTropa(nullptr));
    EXPECT_FALSE(EstaTropaCombatiendo(nullptr));
    EXPECT_FALSE(EstaTropaEnAtaque(nullptr));
    EXPECT_FALSE(EstaTropaComprometida(nullptr));
    EXPECT_EQ(DarObjetivoAtaqueTropa(nullptr), -1);
    // A null troop's attack target reads -1, the same value as is asked about here. Comparing the
    // two would give true, so the null case has to be decided first.
    EXPECT_FALSE(AtacaATropa(nullptr, -1));
    EXPECT_FALSE(TieneObjetivoVivoTropa(nullptr, &mundo));
    EXPECT_EQ(NumEnemigosContactoTropa(nullptr), 0);
    EXPECT_EQ(DarEnemigoContactoTropa(nullptr, 0), -1);
    EXPECT_FALSE(TieneAtacanteVivoTropa(nullptr, &mundo));
    EXPECT_FALSE(EsTropaAtacada(nullptr, &mundo));
    EXPECT_FALSE(HayAtacanteEnCombateEstructura(nullptr, &mundo));
    EXPECT_FALSE(HayAtacanteActivoTropa(nullptr, true));
    EXPECT_EQ(NumAtacantesDistanciaTropa(nullptr, false), 0);

    TClaseMovimiento clase;
    clase.mascaraCasilla = 7;
    EXPECT_FALSE(DarClaseMovimientoTropa(nullptr, &clase));
    EXPECT_EQ(clase.mascaraCasilla, 0u);
    EXPECT_FALSE(DarClaseMovimientoTropa(tropa, nullptr));
    EXPECT_EQ(DarMascaraCasillaTropa(nullptr), 0u);
    EXPECT_EQ(DarMascaraTerrenoTropa(nullptr), 0u);
    EXPECT_FALSE(EsTropaGrande(nullptr));
    EXPECT_FALSE(PuedeEntrarBosqueCerrado(nullptr));
    EXPECT_FALSE(PuedeEntrarOrilla(nullptr));
    EXPECT_EQ(DarRadioTropa(nullptr), 0.0f);
    EXPECT_FALSE(SeSolapanTropas(nullptr, tropa));
    EXPECT_FALSE(SeSolapanTropas(tropa, nullptr));
    EXPECT_FALSE(PuntoEnCajaTropa(nullptr, tropa->DarPosicion2D()));
    EXPECT_EQ(DarDestinoTropa(nullptr).x, 0.0f);
    EXPECT_FALSE(DarUltimoPuntoCerebro(nullptr, nullptr));
    EXPECT_EQ(NumPuntosCerebroTropa(nullptr), 0);
    CLista<TVector2D> puntos;
    CopiarPuntosCerebroTropa(nullptr, &puntos);
    CopiarPuntosCerebroTropa(tropa, nullptr);
    EXPECT_EQ(puntos.DarNumElementos(), 0);
    EXPECT_FALSE(EsPuntoDeRutaPendiente(nullptr, tropa->DarPosicion2D()));
    // The huge limit rules out distance as the reason for the refusal: only the missing troop can
    // cause it.
    EXPECT_FALSE(EstaTropaCercaDestino(nullptr, 1e9f));
    EXPECT_FALSE(TropaSeAcercaA(nullptr, tropa));
    EXPECT_FALSE(TropaSeAcercaA(tropa, nullptr));

    EXPECT_EQ(PotenciaTropa(nullptr), 0);
    EXPECT_EQ(PotenciaTropaRef(nullptr), 0);
    EXPECT_EQ(DarPotenciaTipoTropa(nullptr), 0);
    EXPECT_FALSE(TieneArmaTropa(nullptr));
    EXPECT_FALSE(EsTropaDeDistancia(nullptr));
    EXPECT_FALSE(TieneMaquinaTropa(nullptr));
    EXPECT_FALSE(EsMaquinaDeMovimiento(nullptr));
    EXPECT_FALSE(EsMaquinaDeArea(nullptr));
    EXPECT_EQ(DarRangoMaxTropa(nullptr), 0.0f);
    bool enRango = true;
    bool enRangoPlantada = true;
    EXPECT_EQ(EstaEnRangoTropa(nullptr, tropa, &enRango), 0.0f);
    EXPECT_FALSE(enRango);
    // Set again because the previous call has just cleared it.
    enRango = true;
    EXPECT_EQ(EstaEnRangoTropaConAltura(tropa, nullptr, &enRango, &enRangoPlantada), 0.0f);
    EXPECT_FALSE(enRango || enRangoPlantada);
    EXPECT_EQ(DanyoEstimadoTropa(nullptr, tropa), 0.0f);
    EXPECT_EQ(DanyoEstimadoTropa(tropa, nullptr), 0.0f);
    EXPECT_FALSE(MurallaBloqueaDisparo(nullptr, tropa, &mundo.DarMapa()));
    EXPECT_FALSE(MurallaBloqueaDisparo(tropa, nullptr, &mundo.DarMapa()));
    EXPECT_FALSE(MurallaBloqueaDisparo(tropa, tropa, nullptr));
    EXPECT_EQ(DarVelocidadTropa(nullptr), 0.0f);

    using Prueba = bool (*)(const CTropa*, const CCerebroIA*);
    for (Prueba prueba : {EsTropaCenturion, EsTropaMedico, EsTropaArqueros, EsTropaCaballeria,
                          EsTropaInfanteriaPesada, EsTropaLigera, EsTropaMeleeNoBosque,
                          EsTropaPiquero, EsTropaExplorador}) {
        EXPECT_FALSE(prueba(nullptr, &cerebro));
    }
    EXPECT_FALSE(HayCenturionEnLista(nullptr, &cerebro));
    CLista<CTropa*> lista;
    ASSERT_NE(lista.Anyadir(tropa), nullptr);
    EXPECT_FALSE(HayTropaDeGrupoEnLista(nullptr, &tiposTropa, "PIQUERO"));
    EXPECT_FALSE(HayTropaDeGrupoEnLista(&lista, nullptr, "PIQUERO"));
    EXPECT_FALSE(HayTropaDeGrupoEnLista(&lista, &tiposTropa, nullptr));

    EXPECT_EQ(DarEstructuraDeTropa(nullptr, &mundo, RELACION_ESTRUCTURA_CUALQUIERA), nullptr);
    EXPECT_EQ(DarEstructuraDeTropa(tropa, nullptr, RELACION_ESTRUCTURA_CUALQUIERA), nullptr);
    EXPECT_FALSE(TieneContenedorObjetivo(nullptr));
    EXPECT_FALSE(TieneEstructuraContenedor(nullptr));
    EXPECT_EQ(DarEstructuraContenedor(nullptr), nullptr);
    EXPECT_FALSE(ConsultarOcupacionTropa(nullptr));
    EXPECT_FALSE(EstaEnAccionDeEntrada(nullptr));
    EXPECT_FALSE(VaEnTorreAsaltoTropa(nullptr));
}

// The radius is the largest coordinate that the slots or the machine's box reach along the troop's
// own axes. It is not the distance to the farthest corner. Having a machine also switches the
// movement class from variant 0 to 1.
TEST_F(ConsultasTropaTest, AMachinesBoxWidensTheTroopInItsOwnFrameAndMakesItBig) {
    CTropa* vacia = NuevaTropa(roma, 20.0f, 20.0f, 0);
    ASSERT_NE(vacia, nullptr);
    // With nothing to measure, the answer is the largest float, so such a troop does not pass for
    // a tiny one that fits anywhere.
    EXPECT_EQ(DarRadioTropa(vacia), 3.4028235e38f) << "neither slots nor machine";

    CTropa* tropa = NuevaTropa(roma, 10.0f, 10.0f);
    ASSERT_NE(tropa, nullptr);
    EXPECT_LT(DarRadioTropa(tropa), 0.1f) << "the square's slots lie close together";
    TClaseMovimiento clase;
    ASSERT_TRUE(DarClaseMovimientoTropa(tropa, &clase));
    EXPECT_EQ(clase.mascaraCasilla, DarMascaraCasillaTropa(tropa));
    EXPECT_EQ(clase.mascaraTerreno, DarMascaraTerrenoTropa(tropa));
    EXPECT_EQ(clase.variante, 0);

    // A 2 x 1 box three cells along z from the troop.
    auto maquina = std::make_unique<CUnidad>();
    ASSERT_EQ(maquina->Init("SOLDADO", CrearVector3(10.0f, 0.0f, 13.0f), 0.0f, &mundo), 0);
    auto* obstaculo = new CObstaculo;
    obstaculo->id = mundo.DarTablaObstaculos().DarSiguienteId();
    obstaculo->tipo = OBSTACULO_CAJA;
    obstaculo->centro = CrearVector2D(10.0f, 13.0f);
    obstaculo->mitadX = 1.0f;
    obstaculo->mitadZ = 0.5f;
    ASSERT_EQ(mundo.DarTablaObstaculos().Insertar(obstaculo->id, obstaculo), 0);
    // The box reaches the troop by two links, from troop to machine by handle and from machine to
    // obstacle by id. Both must be in place before the radius is asked for.
    maquina->PonerIdObstaculo(obstaculo->id);
    tropa->PonerIdMaquina(maquina->DarHandle());

    // The box spans z 12.5 to 13.5, so its far side is 3.5 from the troop at z 10. The far corner,
    // 1 to the side, would be about 3.64 away, which is not what is measured.
    EXPECT_NEAR(DarRadioTropa(tropa), 3.5f, 1e-4f);
    tropa->PonerAngulo(0.7853982f);
    // After an eighth of a turn the corner at (1, 3.5) reaches (1 + 3.5) x 0.7071 = 3.18 along one
    // of the troop's axes.
    EXPECT_NEAR(DarRadioTropa(tropa), 4.5f * 0.7071068f, 1e-4f) << "seen from the troop";
    ASSERT_TRUE(DarClaseMovimientoTropa(tropa, &clase));
    EXPECT_EQ(clase.variante, 1);
    EXPECT_TRUE(TieneMaquinaTropa(tropa));
    // The machine belongs to this test and dies with it, so the troop gives up its handle first.
    tropa->PonerIdMaquina(-1);
}

// Having a target and fighting are different states. The order to attack gives the troop a target
// and ends its being free, but the fighting queries stay false until one of its soldiers has an
// enemy soldier as its own target.
TEST_F(ConsultasTropaTest, ATroopFightsWhileOneOfItsSoldiersStrikesAnEnemy) {
    CTropa* romanos = NuevaTropa(roma, 10.0f, 10.0f);
    CTropa* galos = NuevaTropa(galia, 11.0f, 10.0f);
    ASSERT_TRUE(romanos && galos);
    const int32_t idRomanos = romanos->DarHandle();
    EXPECT_FALSE(EstaTropaCombatiendo(galos));
    EXPECT_TRUE(EstaTropaLibre(galos));

    galos->DarComportamiento()->Atacar(idRomanos, true);
    EXPECT_TRUE(TieneObjetivoTropa(galos));
    EXPECT_FALSE(EstaTropaLibre(galos));
    EXPECT_EQ(DarObjetivoAtaqueTropa(galos), idRomanos);
    EXPECT_FALSE(TieneObjetivoVivoTropa(galos, &mundo)) << "no soldier strikes yet";
    EXPECT_FALSE(AtacaATropa(galos, idRomanos));

    // A single soldier is given its target directly, without running the simulation, and that
    // alone turns the fighting queries to true.
    galos->DarUnidad(0)->DarComportamiento()->PonerObjetivo(romanos->DarUnidad(0)->DarHandle());
    EXPECT_TRUE(EstaTropaCombatiendo(galos));
    EXPECT_TRUE(AtacaATropa(galos, idRomanos));
    EXPECT_FALSE(AtacaATropa(galos, galos->DarHandle()));
    EXPECT_TRUE(TieneObjetivoVivoTropa(galos, &mundo));
    EXPECT_FALSE(TieneObjetivoVivoTropa(galos, nullptr));
}

// A troop whose defence values per damage kind the test gives.
class CTropaDefensa : public CTropa {
public:
    void DarExtension(TExtensionEnte* extension) const override { *extension = defensa; }
    TExtensionEnte defensa;
};

// Each kind of damage is multiplied by the defence value in the same place, and the sum, scaled by
// 0.01, is taken as a share of one soldier's hit points. The third kind, fire, is skipped: its
// 1000 x 3 would raise the result from 0.37 to 3.37, so counting it could not go unnoticed.
TEST_F(ConsultasTropaTest, AnEstimatedHitWeighsTheWeaponAgainstTheDefenceFireLeftOut) {
    espada.danyo = TDanyo{10, 20, 1000, 30, 40};
    CTropa* tropa = NuevaTropa(roma, 10.0f, 10.0f);
    ASSERT_TRUE(tropa && tropa->DarArma());
    CTropaDefensa blanco;
    ASSERT_EQ(blanco.Init(0.0f, "SOLDADO", CrearVector3(12.0f, 0.0f, 10.0f), &mundo.DarMapa(),
                          &mundo),
              0);
    blanco.defensa = TExtensionEnte{{1, 2, 3, 4, 5}};
    // (10 x 1 + 20 x 2 + 30 x 4 + 40 x 5) x 0.01 over the soldier's 10 hit points.
    EXPECT_NEAR(DanyoEstimadoTropa(tropa, &blanco), 0.37f, 1e-6f);
    soldado->vida = 0;
    EXPECT_EQ(DanyoEstimadoTropa(tropa, &blanco), 0.0f) << "a type without life takes no share";
}

// Ranged depends on the weapon's type alone, with or without a machine. The two machine kinds need
// both a machine and the matching kind of damage, so an area weapon carried by plain soldiers does
// not make an area machine.
TEST_F(ConsultasTropaTest, TheCurrentWeaponTellsRangedTroopsAndTheMachinesKinds) {
    CTropa* tropa = NuevaTropa(roma, 10.0f, 10.0f);
    // The troop must hold the fixture's own weapon object, or the changes made to it in the loop
    // would not reach the queries.
    ASSERT_TRUE(tropa && tropa->DarArma() == &espada);
    struct Caso {
        int32_t tipo;
        int32_t tipoDanyo;
        bool maquina;
        bool distancia;
        bool movimiento;
        bool area;
    };
    const Caso casos[] = {
        {TIPO_CC, DANYO_FINAL, false, false, false, false},
        {TIPO_DISTANCIA, DANYO_AREA, false, true, false, false},
        {TIPO_DISTANCIA, DANYO_AREA, true, true, false, true},
        {TIPO_CC, DANYO_MOVIMIENTO, true, false, true, false},
        {TIPO_CC, DANYO_FINAL, true, false, false, false},
    };
    for (const Caso& caso : casos) {
        espada.tipo = caso.tipo;
        espada.tipoDanyo = caso.tipoDanyo;
        tropa->PonerIdMaquina(caso.maquina ? tropa->DarHandle() : -1);
        EXPECT_TRUE(TieneArmaTropa(tropa));
        EXPECT_EQ(TieneMaquinaTropa(tropa), caso.maquina);
        EXPECT_EQ(EsTropaDeDistancia(tropa), caso.distancia);
        EXPECT_EQ(EsMaquinaDeMovimiento(tropa), caso.movimiento);
        EXPECT_EQ(EsMaquinaDeArea(tropa), caso.area);
    }
    tropa->PonerIdMaquina(-1);
    soldado->potenciaTropa = 70;
    EXPECT_EQ(DarPotenciaTipoTropa(tropa), 70);
    armada.velocidad = 2.0f;
    // The speed expected is that of the type's standard formation, so this formation has to be set
    // before the query.
    soldado->formacionEstandar = &armada;
    EXPECT_EQ(DarVelocidadTropa(tropa), 2.0f);
}

}  // namespace
