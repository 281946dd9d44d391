// A walking soldier: its steps and arrivals, heading, weapon wait, climbs, speed ramp, fall and
// saved form.
#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "base/Geometria.h"
#include "movement/ListaPuntos.h"
#include "movement/MovimientoUnidad.h"
#include "orders/Aleatorio.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/movement/MovimientoUnidadPrueba.h"
#include "world/ContextoSerializacion.h"

namespace {

// Radians a tick for a full circle in fifteen ticks: 6.283184 * 0.06666667 is about 0.4189.
constexpr float kPasoGiroNulo = 2.0f * 3.141592f * 0.06666667f;

class MovimientoUnidadTest : public CMovimientoUnidadPrueba {
protected:
    // The troop stands at (10, 10), but the tests place their soldiers themselves, so a soldier
    // need not be near it.
    void SetUp() override {
        CMovimientoUnidadPrueba::SetUp();
        tropa = Tropa(10.0f, 10.0f);
    }

    CTropa* tropa = nullptr;
};

TEST_F(MovimientoUnidadTest, AStepThatWouldPassItsTargetEndsExactlyOnIt) {
    // None of the distances is a whole number of steps. In the first case 0.95 at 0.3 a tick is
    // three steps and a rest of 0.05; in the second about 3.647 at 0.25 is fourteen steps and a
    // rest near 0.147; the third runs towards lower x and z and leaves under 0.003.
    struct Caso {
        TVector2D destino;
        float velocidad;
    } casos[] = {{{10.95f, 10.0f}, 0.3f}, {{12.0f, 13.05f}, 0.25f}, {{9.1f, 9.93f}, 0.1f}};
    for (const Caso& caso : casos) {
        CUnidad* unidad = SoldadoEn(tropa, 10.0f, 10.0f, caso.velocidad);
        CMovimientoUnidad* movimiento = unidad->DarMovimiento();
        ASSERT_TRUE(movimiento->MoverA(caso.destino, -1));
        const TVector2D inicio = unidad->DarPosicion2D();
        const float total = caso.destino.Diferencia(inicio).Modulo();
        // Fewer ticks than the limit means that the soldier stopped by itself; Andar returns 100
        // when the count runs out first.
        EXPECT_LT(Andar(unidad, 100), 100);
        // Compared exactly: the last step has to put the soldier on the target, not merely near
        // it.
        EXPECT_EQ(unidad->DarPosicion2D().x, caso.destino.x);
        EXPECT_EQ(unidad->DarPosicion2D().z, caso.destino.z);
        // The soldier may not end further from its start than the target was; the small margin is
        // for float rounding.
        EXPECT_LE(unidad->DarPosicion2D().Diferencia(inicio).Modulo(), total + 1e-5f);
        EXPECT_EQ(movimiento->DarEstado(), MOVIMIENTO_PARADO);
    }
}

TEST_F(MovimientoUnidadTest, AWalkToWhereItStandsIsDoneUnlessAnotherWallIsAsked) {
    CUnidad* unidad = SoldadoEn(tropa, 10.0f, 10.0f);
    CMovimientoUnidad* movimiento = unidad->DarMovimiento();
    // A first walk of 0.5 at 0.1 a tick, well within the ten ticks, so that the orders below name
    // the point where the soldier already stands.
    ASSERT_TRUE(movimiento->MoverA(CrearVector2D(10.5f, 10.0f), -1));
    Andar(unidad, 10);
    // Emptied so that a posture asked for by the repeated order would show up.
    cuerpo->peticiones.clear();
    EXPECT_TRUE(movimiento->MoverA(CrearVector2D(10.5f, 10.0f), -1));
    EXPECT_EQ(movimiento->DarEstado(), MOVIMIENTO_PARADO);
    EXPECT_TRUE(cuerpo->peticiones.empty());
    // Another wall id goes through the planner: a climb on open ground cannot be, so the walk
    // is refused and the soldier stays idle.
    EXPECT_FALSE(movimiento->MoverA(CrearVector2D(10.5f, 10.0f), 7));
    EXPECT_EQ(movimiento->DarEstado(), MOVIMIENTO_PARADO);
    // Andar returns 0 when the soldier is stopped before the first tick.
    EXPECT_EQ(Andar(unidad, 5), 0);
}

TEST_F(MovimientoUnidadTest, TheHeadingTurnsByItsStepAndSnapsToItsWay) {
    // The step is the type's rate over fifteen ticks, 1.5 / 15 = 0.1, doubled while the troop
    // runs. In the running case 0.15 is left after the first tick; a step of 0.2 passes the way by
    // 0.05, which is less than 0.15 and so allowed, and the next tick snaps back to 0.35.
    struct Caso {
        const char* que;
        float velocidadGiro;
        float giro;
        bool corre;
        std::vector<float> rumbos;
    } casos[] = {
        {"0.1 at once", 1.5f, 0.1f, false, {0.1f}},
        {"0.35 by 0.1 a tick", 1.5f, 0.35f, false, {0.1f, 0.2f, 0.3f, 0.35f}},
        // A step may pass the way by less than what was left: the next tick takes it home.
        {"twice as fast while the troop runs", 1.5f, 0.35f, true, {0.2f, 0.4f, 0.35f}},
        {"the other way", 1.5f, -0.25f, false, {-0.1f, -0.2f, -0.25f}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        // Both the type's rate and the troop's running are set in each pass, since the type and
        // the troop are shared by all the cases.
        tipo->velocidadGiro = caso.velocidadGiro;
        tropa->PonerCorrer(caso.corre);
        // At 0.01 a tick the four ticks of the longest case move the soldier 0.04 at most, so it
        // cannot arrive while it is still turning.
        CUnidad* unidad = SoldadoEn(tropa, 10.0f, 10.0f, 0.01f);
        // A point 8 away at the wanted angle from heading 0, which points along x. For 0.35 this
        // is about (17.52, 12.74).
        const TVector2D lejos = CrearVector2D(10.0f + 8.0f * std::cos(caso.giro),
                                              10.0f + 8.0f * std::sin(caso.giro));
        ASSERT_TRUE(unidad->DarMovimiento()->MoverA(lejos, -1));
        for (float rumbo : caso.rumbos) {
            Tick(unidad);
            EXPECT_NEAR(unidad->DarAngulo(), rumbo, 1e-5f);
        }
        EXPECT_FALSE(unidad->DarMovimiento()->GiraGradualmente()) << "the way is reached";
    }
}

TEST_F(MovimientoUnidadTest, WithoutATurningRateASoldierTurnsAFullCircleASecond) {
    // A rate of zero in the type does not mean a soldier that cannot turn: the movement falls back
    // to the full-circle step. With 1.5 it takes 1.5 / 15 = 0.1.
    tipo->velocidadGiro = 0.0f;
    EXPECT_FLOAT_EQ(SoldadoEn(tropa, 10.0f, 10.0f)->DarMovimiento()->DarVelocidadGiro(),
                    kPasoGiroNulo);
    tipo->velocidadGiro = 1.5f;
    EXPECT_FLOAT_EQ(SoldadoEn(tropa, 10.0f, 10.0f)->DarMovimiento()->DarVelocidadGiro(),
                    1.5f * 0.06666667f);
}

TEST_F(MovimientoUnidadTest, ASoldierThatDrawsItsWeaponWaitsForIt) {
    // Set on the type before the soldiers are made, so it applies to both of them.
    tipo->flags |= FLAG_PREPARA_ARMA;
    CUnidad* caminante = SoldadoEn(tropa, 10.0f, 10.0f);
    ASSERT_TRUE(caminante->DarMovimiento()->MoverA(CrearVector2D(14.0f, 10.0f), -1));
    // Checked before the second soldier is made, because SoldadoEn points cuerpo at the newest
    // body.
    EXPECT_FALSE(cuerpo->Pidio("PonerAndar")) << "no walk before the weapon is out";
    CUnidad* girador = SoldadoEn(tropa, 12.0f, 12.0f);
    girador->DarMovimiento()->Girar(1.0f);
    Tick(caminante, 3);
    Tick(girador, 3);
    // Three ticks with an order pending change neither place nor heading, while both orders stay
    // in force for later.
    EXPECT_EQ(caminante->DarPosicion2D().x, 10.0f);
    EXPECT_EQ(girador->DarAngulo(), 0.0f);
    for (CUnidad* unidad : {caminante, girador}) {
        // The test sets the ready flag by hand; nothing is ordered again, and one tick is enough
        // for both soldiers to begin.
        unidad->PonerFlags(unidad->DarFlags() | FLAG_UNIDAD_ARMA_LISTA);
    }
    Tick(caminante);
    Tick(girador);
    EXPECT_GT(caminante->DarPosicion2D().x, 10.0f);
    EXPECT_GT(girador->DarAngulo(), 0.0f);
}

TEST_F(MovimientoUnidadTest, WhileClimbingOrdersAreRefusedAndTheClimbEndsAtItsPoint) {
    CUnidad* unidad = SoldadoEn(tropa, 10.0f, 10.0f, 0.5f);
    CMovimientoUnidad* movimiento = unidad->DarMovimiento();
    // The climb is put together by hand, without a planner: a target 1 away, the advancing state,
    // then a climb to height 2 with no wall section (-1).
    movimiento->PonerPuntoObjetivo(CrearVector2D(11.0f, 10.0f));
    movimiento->PonerEstado(MOVIMIENTO_AVANZANDO);
    movimiento->PonerEscalada(true, -1, 2.0f);
    // MoverA answers true here although the order has no effect: state and target below are still
    // those of the climb. A caller cannot tell from the result that the walk was taken up.
    EXPECT_TRUE(movimiento->MoverA(CrearVector2D(15.0f, 15.0f), -1));
    movimiento->Girar(2.0f);
    movimiento->Parar();
    EXPECT_EQ(movimiento->DarEstado(), MOVIMIENTO_AVANZANDO);
    EXPECT_EQ(movimiento->DarPuntoObjetivo().x, 11.0f);
    Tick(unidad);
    // The height has to grow from the first tick, not jump at the end.
    EXPECT_GT(unidad->DarPosicion3D().y, 0.0f) << "it climbs as it goes";
    EXPECT_LT(Andar(unidad, 20), 20);
    // All three coordinates are compared exactly, so the climb's last step must land on its point
    // and height.
    EXPECT_EQ(unidad->DarPosicion3D().x, 11.0f);
    EXPECT_EQ(unidad->DarPosicion3D().y, 2.0f);
    EXPECT_EQ(unidad->DarPosicion3D().z, 10.0f);
    EXPECT_FALSE(movimiento->EstaEscalando());
}

TEST_F(MovimientoUnidadTest, TheRampKeepsWithinTheTroopsSpeeds) {
    // Slowing from 0.2 by 0.03 a tick reaches 0.05 after five ticks; speeding from 0.1 would give
    // 0.22 on the fourth tick and is held at 0.2. The twelve ticks therefore run on well past both
    // limits.
    struct Caso {
        const char* que;
        float velocidad, aceleracion, limite;
    } casos[] = {
        {"slowing stops at half the walking speed", 0.2f, -0.03f, 0.05f},
        {"speeding stops at the running speed", 0.1f, 0.03f, 0.2f},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        CUnidad* unidad = SoldadoEn(tropa, 2.0f, 2.0f, caso.velocidad);
        CMovimientoUnidad* movimiento = unidad->DarMovimiento();
        // The target is 28 away and twelve ticks at no more than 0.2 cover 2.4, so no arrival
        // disturbs the ramp.
        ASSERT_TRUE(movimiento->MoverA(CrearVector2D(30.0f, 2.0f), -1));
        movimiento->PonerAceleracion(caso.aceleracion);
        for (int i = 0; i < 12; i++) {
            Tick(unidad);
            // Each tick is checked against the bound, and the check after the loop makes sure that
            // the bound was really reached.
            if (caso.aceleracion < 0.0f) {
                EXPECT_GE(movimiento->DarVelocidad(), caso.limite);
            } else {
                EXPECT_LE(movimiento->DarVelocidad(), caso.limite);
            }
        }
        EXPECT_FLOAT_EQ(movimiento->DarVelocidad(), caso.limite);
    }
}

TEST_F(MovimientoUnidadTest, ACountdownEndingInASlowdownBrakesOrRests) {
    // At 0.1 a tick a distance of 0.05 is covered in the single tick, while 3.0 is not. On arrival
    // the soldier brakes if its troop marches and has a current section, for then more way may
    // follow; lacking either, it rests.
    struct Caso {
        const char* que;
        float distancia;
        bool marcha;
        bool tramo;
        const char* pose;
    } casos[] = {
        {"before the arrival", 3.0f, true, false, "Frenar"},
        {"on an arrival with no section", 0.05f, true, false, "PonerReposo"},
        {"on an arrival in a marching troop with a section", 0.05f, true, true, "Frenar"},
        {"on an arrival in a troop not marching", 0.05f, false, true, "PonerReposo"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        // A fresh troop for every case, so neither the marching flag nor the section carries over.
        CTropa* suya = Tropa(5.0f, 5.0f);
        const uint32_t flags = suya->DarFlags();
        suya->PonerFlags(caso.marcha ? flags | FLAG_TROPA_EN_FORMACION
                                     : flags & ~FLAG_TROPA_EN_FORMACION);
        if (caso.tramo) {
            CMovimientoTropa* suyo = suya->DarMovimiento();
            suyo->PonerTramoActual(Anyadir(suyo, TRAMO_RECTO, P(5, 5), P(9, 5)));
        }
        CUnidad* unidad = SoldadoEn(suya, 5.0f, 5.0f, 0.1f);
        CMovimientoUnidad* movimiento = unidad->DarMovimiento();
        ASSERT_TRUE(movimiento->MoverA(CrearVector2D(5.0f + caso.distancia, 5.0f), -1));
        // A negative acceleration with a countdown of one: the single tick below ends the count
        // and must choose the pose.
        movimiento->PonerAceleracion(-0.01f);
        movimiento->PonerEspera(1);
        // Only the requests made during that tick are to be judged, not those of the order itself.
        cuerpo->peticiones.clear();
        Tick(unidad);
        EXPECT_TRUE(cuerpo->Pidio(caso.pose));
        EXPECT_FALSE(cuerpo->Pidio("PonerAndar")) << "the pose is the ramp's this tick";
    }
}

TEST_F(MovimientoUnidadTest, AFlungSoldierSlidesOffItsCellThenFallsSpinning) {
    CUnidad* unidad = SoldadoEn(tropa, 10.25f, 20.5f);
    unidad->PonerPosicion3D(CrearVector3(10.25f, 3.0f, 20.5f));
    CMovimientoUnidad* movimiento = unidad->DarMovimiento();
    // The expected drift is drawn first and the seed set back, so the fall has to draw the same
    // number. The seed after that one draw is kept to show later that nothing else was drawn.
    PonerSemillaAleatorio(1234);
    const float deriva = 0.08f + AleatorioReal(0.12f);
    const uint32_t trasUnaTirada = DarSemillaAleatorio();
    PonerSemillaAleatorio(1234);
    movimiento->Despedir(CrearVector2D(1.0f, 0.0f));
    EXPECT_EQ(movimiento->DarEstado(), MOVIMIENTO_ESTADO4);
    // From x = 10.25 the cell's side at x = 11 is 0.75 away, and 0.4 is added beyond it: 1.15.
    // Each tick slides 0.1333333 of that, about 0.1533.
    EXPECT_FLOAT_EQ(movimiento->DarDistanciaCaida(), 1.15f);
    EXPECT_FLOAT_EQ(movimiento->DarPasoCaida(), 1.15f * 0.1333333f);
    // Seven steps cover about 1.073 of the 1.15, so some distance is left and the height must not
    // change yet.
    for (int tick = 1; tick <= 7; tick++) {
        Tick(unidad);
        EXPECT_GT(movimiento->DarDistanciaCaida(), 0.0f) << tick;
        EXPECT_EQ(unidad->DarPosicion3D().y, 3.0f) << tick;
    }
    EXPECT_NEAR(unidad->DarPosicion2D().x, 10.25f + 7 * 0.15333f, 1e-4f);
    // The eighth tick uses up the slide. In the same tick the sideways step becomes the drawn
    // drift and the first drop of 0.3 is made, from 3.0 to 2.7.
    Tick(unidad);
    EXPECT_EQ(movimiento->DarDistanciaCaida(), 0.0f);
    EXPECT_EQ(movimiento->DarPasoCaida(), deriva);
    EXPECT_EQ(DarSemillaAleatorio(), trasUnaTirada) << "one draw a fall";
    EXPECT_FLOAT_EQ(unidad->DarPosicion3D().y, 2.7f);
    const float angulo = unidad->DarAngulo();
    Tick(unidad);
    EXPECT_FLOAT_EQ(unidad->DarPosicion3D().y, 2.4f);
    // While falling the soldier turns by one full turning step a tick.
    EXPECT_FLOAT_EQ(unidad->DarAngulo(), angulo + movimiento->DarVelocidadGiro());
    // From 2.4 at 0.3 a tick the ground is eight ticks away; the fall has to end the movement by
    // itself.
    EXPECT_LT(Andar(unidad, 20), 20);
    EXPECT_EQ(unidad->DarPosicion3D().y, 0.0f) << "it lies on the ground";
    EXPECT_EQ(DarSemillaAleatorio(), trasUnaTirada);
}

TEST_F(MovimientoUnidadTest, AFallWithNoSideToMeetDropsWhereItIs) {
    // From a cell's corner along its side the ray meets no side ahead: the fall is 0.4.
    for (TVector2D direccion : {CrearVector2D(0.0f, 0.0f), CrearVector2D(-1.0f, 0.0f)}) {
        // Placed exactly on a cell's corner. The 0.4 is the same length that the slide above adds
        // beyond the side.
        CUnidad* unidad = SoldadoEn(tropa, 10.0f, 20.0f);
        unidad->DarMovimiento()->Despedir(direccion);
        EXPECT_FLOAT_EQ(unidad->DarMovimiento()->DarDistanciaCaida(), 0.4f);
    }
}

// --- saved form ---

class MovimientoUnidadGuardadoTest : public MovimientoUnidadTest {
protected:
    // The file is removed here and not in the tests, because TearDown also runs after a failed
    // ASSERT.
    void TearDown() override {
        std::remove(Ruta().c_str());
        MovimientoUnidadTest::TearDown();
    }
    static std::string Ruta() { return prueba::RutaTemporal("movimiento_unidad", "m"); }
    // Saves or loads one movement with a context that names the world and the soldier. The result
    // is 0 when the record went through and 1 when a load refused it.
    int Pasar(bool escribir, CMovimientoUnidad* movimiento, CUnidad* unidad) {
        CContextoSerializacion contexto;
        contexto.PonerMundo(&mundo);
        contexto.PonerUnidad(unidad);
        return prueba::Pasar(Ruta(), escribir, [&](CArchivo* archivo) {
            return movimiento->Serializar(archivo, &contexto);
        });
    }
};

TEST_F(MovimientoUnidadGuardadoTest, AWalkAlongPointsSavesAndLoadsAsItWas) {
    CUnidad* unidad = SoldadoEn(tropa, 10.0f, 10.0f);
    CMovimientoUnidad* movimiento = unidad->DarMovimiento();
    CLista<TVector2D> puntos;
    for (float x : {11.0f, 12.0f, 13.0f, 14.0f}) {
        puntos.Anyadir(CrearVector2D(x, 10.5f));
    }
    // The first of the four points becomes the target and leaves the route, which is why three are
    // expected below.
    movimiento->SeguirPuntos(puntos);
    movimiento->PonerAceleracion(-0.01f);
    movimiento->PonerEspera(3);
    // Two ticks move the soldier a little way along the 1.118 to its first point, so the record is
    // taken in mid-walk with a countdown still running.
    Tick(unidad, 2);
    ASSERT_EQ(movimiento->DarPuntosRuta().DarNumElementos(), 3);
    ASSERT_EQ(Pasar(true, movimiento, unidad), 0);
    const prueba::TBytesArchivo guardado = prueba::Leer(Ruta());
    CMovimientoUnidad cargado;
    ASSERT_EQ(Pasar(false, &cargado, unidad), 0);
    // The loaded movement was built without a soldier; it gets one through the load.
    EXPECT_EQ(cargado.DarUnidad(), unidad);
    EXPECT_EQ(cargado.DarPuntosRuta().DarNumElementos(), 3);
    EXPECT_EQ(cargado.DarDestino()->x, 14.0f);
    ASSERT_EQ(Pasar(true, &cargado, unidad), 0);
    EXPECT_EQ(prueba::Leer(Ruta()), guardado);
}

TEST_F(MovimientoUnidadGuardadoTest, ADamagedRecordLoadsWithOneAndKeepsNoHalfList) {
    CUnidad* unidad = SoldadoEn(tropa, 10.0f, 10.0f);
    ASSERT_EQ(Pasar(true, unidad->DarMovimiento(), unidad), 0);
    prueba::TBytesArchivo base = prueba::Leer(Ruta());
    // An idle soldier's record ends with two empty lists. Cutting their 4-byte counts lets every
    // case write its own ending after an intact beginning.
    base.resize(base.size() - 8);  // the two counts, 0 and 0
    // Writes one stop: x and z, a byte telling whether a section id follows, the id if so, and a
    // closing word. That is 13 bytes without a section and 17 with one.
    auto parada = [](prueba::TBytesArchivo* bytes, bool muralla) {
        prueba::Anyadir32(bytes, 0x41300000);  // 11.0
        prueba::Anyadir32(bytes, 0x41200000);  // 10.0
        bytes->push_back(muralla ? 1 : 0);
        if (muralla) {
            prueba::Anyadir32(bytes, 77);  // no such wall section
        }
        prueba::Anyadir32(bytes, 0xFFFFFFFF);
    };
    struct Caso {
        const char* que;
        prueba::TBytesArchivo bytes;
    } casos[] = {{"an oversized stop count", base}, {"an oversized point count", base},
                 {"a wall section the map lacks", base}, {"a cut point list", base}};
    prueba::Anyadir32(&casos[0].bytes, 0x7FFFFFFF);
    prueba::Anyadir32(&casos[1].bytes, 0);
    // No stops, then 268,435,456 points, which at 8 bytes each would need 2 GiB. None follow, so
    // the count has to be refused and not trusted for an allocation.
    prueba::Anyadir32(&casos[1].bytes, 0x10000000);
    // The first stop is sound and the second names section 77, so the load fails when it already
    // has one stop in hand.
    prueba::Anyadir32(&casos[2].bytes, 2);
    parada(&casos[2].bytes, false);
    parada(&casos[2].bytes, true);
    prueba::Anyadir32(&casos[2].bytes, 0);
    prueba::Anyadir32(&casos[3].bytes, 0);
    // Two points are announced but 12 of their 16 bytes written: the second has no z.
    prueba::Anyadir32(&casos[3].bytes, 2);
    prueba::Anyadir32(&casos[3].bytes, 0x41300000);
    prueba::Anyadir32(&casos[3].bytes, 0x41200000);
    prueba::Anyadir32(&casos[3].bytes, 0x41300000);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        prueba::Escribir(Ruta(), caso.bytes);
        CMovimientoUnidad cargado;
        EXPECT_EQ(Pasar(false, &cargado, unidad), 1);
        // Both lists must be empty after a refusal, including what was read before the fault.
        EXPECT_EQ(cargado.DarParadas().DarNumElementos(), 0);
        EXPECT_EQ(cargado.DarPuntosRuta().DarNumElementos(), 0);
    }
}

TEST(ListaPuntosTest, APointListRoundTripsAndABadCountIsRefused) {
    const std::string ruta = prueba::RutaTemporal("lista_puntos", "l");
    CLista<TVector2D> lista;
    lista.Anyadir(CrearVector2D(1.5f, -2.0f));
    lista.Anyadir(CrearVector2D(3.25f, 4.0f));
    ASSERT_EQ(prueba::Pasar(ruta, true, [&](CArchivo* a) { return SerializarListaPuntos(a, &lista); }),
              0);
    // A 4-byte count and two points of two floats: 4 + 16 = 20 bytes.
    EXPECT_EQ(prueba::Leer(ruta).size(), 4u + 2 * 8);
    CLista<TVector2D> leida;
    leida.Anyadir(CrearVector2D(9.0f, 9.0f));  // emptied by the read
    ASSERT_EQ(prueba::Pasar(ruta, false, [&](CArchivo* a) { return SerializarListaPuntos(a, &leida); }),
              0);
    ASSERT_EQ(leida.DarNumElementos(), 2);
    EXPECT_EQ(leida.DarCola()->elemento.x, 3.25f);
    // Three is one point more than the file holds. For the other value the lowest and highest
    // bytes are set to 0xFF and the middle ones stay 0, which gives a huge count, negative if read
    // as signed.
    for (uint32_t cuenta : {3u, 0xFFFFFFFFu}) {
        prueba::TBytesArchivo bytes = prueba::Leer(ruta);
        bytes[0] = static_cast<uint8_t>(cuenta);
        bytes[3] = static_cast<uint8_t>(cuenta >> 24);
        prueba::Escribir(ruta, bytes);
        EXPECT_EQ(prueba::Pasar(ruta, false,
                                [&](CArchivo* a) { return SerializarListaPuntos(a, &leida); }),
                  1);
        // A refused read leaves the list empty; on the first pass it still held the two points
        // read above.
        EXPECT_EQ(leida.DarNumElementos(), 0);
    }
    // A missing file is answered with the error value and not followed.
    EXPECT_EQ(SerializarListaPuntos(nullptr, &lista), 1);
    std::remove(ruta.c_str());
}

}  // namespace
