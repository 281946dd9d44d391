// A walking soldier's way round blocked cells, boxes and other soldiers.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "map/Obstaculo.h"
#include "movement/MovimientoUnidad.h"
#include "tests/movement/MovimientoUnidadPrueba.h"
#include "world/TablaIds.h"

namespace {

class MovimientoUnidadEvitarTest : public CMovimientoUnidadPrueba {
protected:
    void SetUp() override {
        CMovimientoUnidadPrueba::SetUp();
        tropa = Tropa(3.0f, 3.0f);
    }
    // A scenery obstacle in the world's table and the troop's nearby list.
    CObstaculo* Obstaculo(int32_t tipoObstaculo, const TVector2D& centro, float mitad) {
        auto* obstaculo = new CObstaculo;
        obstaculo->tipo = tipoObstaculo;
        obstaculo->centro = centro;
        obstaculo->mitadX = obstaculo->mitadZ = mitad;
        obstaculo->radio = tipoObstaculo == OBSTACULO_CAJA ? mitad * 1.4143f : mitad;
        obstaculo->id = mundo.DarTablaObstaculos().DarSiguienteId();
        EXPECT_EQ(mundo.DarTablaObstaculos().Insertar(obstaculo->id, obstaculo), 0);
        EXPECT_GE(mundo.AnyadirObstaculo(obstaculo), 0);
        return obstaculo;
    }
    void VerObstaculosDesde(const TVector2D& punto) {
        tropa->PonerPosicion3D(CrearVector3(punto.x, 0.0f, punto.z));
        tropa->ActualizarObstaculosCercanos();
    }

    CTropa* tropa = nullptr;
};

TEST_F(MovimientoUnidadEvitarTest, BlockedCellsAreWalkedRoundUnlessTheSoldierGoesStraight) {
    LevantarMuro();
    for (bool recto : {false, true}) {
        SCOPED_TRACE(recto ? "flag 0x8" : "on foot");
        CUnidad* unidad = SoldadoEn(tropa, 10.5f, 5.5f, 0.5f);
        if (recto) {
            unidad->PonerFlags(unidad->DarFlags() | FLAG_UNIDAD_PUESTO_TIPADO);
        }
        CMovimientoUnidad* movimiento = unidad->DarMovimiento();
        CLista<TVector2D> puntos;
        puntos.Anyadir(CrearVector2D(14.5f, 5.5f));
        puntos.Anyadir(CrearVector2D(14.5f, 8.5f));
        movimiento->SeguirPuntos(puntos);
        Tick(unidad, 3);
        const bool desviado = movimiento->DarPuntoObjetivo().x != 14.5f;
        EXPECT_EQ(desviado, !recto) << "the target is the cell path's next point";
        EXPECT_EQ(movimiento->DarDestino()->z, 8.5f) << "the rest of the route stays";
        EXPECT_LT(Andar(unidad, 400), 400);
        EXPECT_EQ(unidad->DarPosicion2D().x, 14.5f);
        EXPECT_EQ(unidad->DarPosicion2D().z, 8.5f);
        EXPECT_EQ(movimiento->DarFlags() & FLAG_MOVIMIENTO_DESVIADO, 0u) << "idle clears it";
    }
}

TEST_F(MovimientoUnidadEvitarTest, WithNoWayRoundAStandingGatesCellTheSoldierStopsOutsideIt) {
    // Its target lies inside the gate's cell, as the gate's centre does: no cell path reaches
    // it, and the soldier stops short instead of stepping into the standing gate.
    const uint32_t puerta = FLAG_NOPASABLE | FLAG_ESTRUCTURA | FLAG_PUERTA;
    mundo.DarMapa().PonerCasilla(20, 18, TCasillaLogica{{puerta, puerta}});
    ASSERT_EQ(mundo.PrepararCaminos(), 0);
    CUnidad* unidad = SoldadoEn(tropa, 15.5f, 20.5f, 0.3f);
    ASSERT_TRUE(unidad->DarMovimiento()->MoverA(CrearVector2D(18.5f, 20.5f), -1));
    EXPECT_LT(Andar(unidad, 100), 100) << "it never stopped";
    EXPECT_LT(unidad->DarPosicion2D().x, 18.0f) << "it stands in the gate";
    EXPECT_GT(unidad->DarPosicion2D().x, 17.0f) << "it stopped short of the gate's edge";
}

TEST_F(MovimientoUnidadEvitarTest, AStepOffTheMapIsNoBlockedCell) {
    CUnidad* unidad = SoldadoEn(tropa, 31.8f, 5.5f, 0.3f);
    ASSERT_TRUE(unidad->DarMovimiento()->MoverA(CrearVector2D(32.5f, 5.5f), -1));
    EXPECT_LT(Andar(unidad, 10), 10);
    EXPECT_EQ(unidad->DarPosicion2D().x, 32.5f);
}

TEST_F(MovimientoUnidadEvitarTest, SlidingRoundAnotherSoldierKeepsTheTroopsSpeed) {
    Obstaculo(OBSTACULO_CIRCULO, CrearVector2D(15.0f, 10.0f), 1.0f);
    VerObstaculosDesde(CrearVector2D(14.0f, 10.0f));
    CUnidad* unidad = SoldadoEn(tropa, 12.0f, 10.1f, 0.3f);
    CMovimientoUnidad* movimiento = unidad->DarMovimiento();
    ASSERT_TRUE(movimiento->MoverA(CrearVector2D(18.0f, 10.1f), -1));
    bool deslizo = false;
    for (int i = 0; i < 60 && movimiento->DarEstado() != MOVIMIENTO_PARADO; i++) {
        const TVector2D antes = unidad->DarPosicion2D();
        Tick(unidad);
        const float paso = unidad->DarPosicion2D().Diferencia(antes).Modulo();
        if (movimiento->DarFlags() & FLAG_MOVIMIENTO_DESVIADO) {
            deslizo = true;
            EXPECT_LE(paso, tropa->DarVelocidad() + 1e-5f);
        }
    }
    EXPECT_TRUE(deslizo);
}

TEST_F(MovimientoUnidadEvitarTest, ABoxPressedFromItsFarSideSlidesOnlyForAnIdleTroop) {
    for (int32_t estado : {ESTADO_MOVER, ESTADO_QUIETO}) {
        SCOPED_TRACE(estado);
        Obstaculo(OBSTACULO_CAJA, CrearVector2D(15.0f, 10.0f + 5.0f * estado), 1.0f);
        VerObstaculosDesde(CrearVector2D(12.0f, 10.0f + 5.0f * estado));
        tropa->DarControl().PonerEstado(estado);
        // Inside the box by its far edge, with its target further out.
        CUnidad* unidad = SoldadoEn(tropa, 15.8f, 10.0f + 5.0f * estado, 0.1f);
        ASSERT_TRUE(unidad->DarMovimiento()->MoverA(
            CrearVector2D(19.0f, 10.0f + 5.0f * estado), -1));
        Tick(unidad);
        const float lateral = std::fabs(unidad->DarPosicion2D().z - (10.0f + 5.0f * estado));
        EXPECT_EQ(lateral > 0.01f, estado == ESTADO_QUIETO);
    }
}

TEST_F(MovimientoUnidadEvitarTest, ASlidPointStaysOnTheMap) {
    Obstaculo(OBSTACULO_CIRCULO, CrearVector2D(1.0f, 0.3f), 0.8f);
    VerObstaculosDesde(CrearVector2D(3.0f, 3.0f));
    CUnidad* unidad = SoldadoEn(tropa, 0.2f, 0.05f, 0.3f);
    ASSERT_TRUE(unidad->DarMovimiento()->MoverA(CrearVector2D(3.0f, 0.05f), -1));
    for (int i = 0; i < 10; i++) {
        Tick(unidad);
        EXPECT_TRUE(mundo.DarMapa().ContienePunto(unidad->DarPosicion2D()))
            << unidad->DarPosicion2D().x << ", " << unidad->DarPosicion2D().z;
    }
}

}  // namespace

namespace {

// A fort's corner of impassable wall cells, as the sample fort's south-west corner stands: a row
// along z = 8 from x = 12 east and a column along x = 12 from z = 8 north.
class EsquinaMurallaTest : public MovimientoUnidadEvitarTest {
protected:
    void SetUp() override {
        MovimientoUnidadEvitarTest::SetUp();
        const uint32_t muralla = (uint32_t(MURALLA) << kBitTerreno) | FLAG_MURALLA_IMPASABLE;
        for (int i = 12; i <= 20; i++) {
            mundo.DarMapa().PonerCasilla(8, i, TCasillaLogica{{muralla, muralla}});
            mundo.DarMapa().PonerCasilla(i - 4, 12, TCasillaLogica{{muralla, muralla}});
        }
        ASSERT_EQ(mundo.PrepararCaminos(), 0);
    }
    bool EnMuralla(const TVector2D& p) {
        const uint32_t palabra =
            mundo.DarMapa().DarPalabra(static_cast<int>(p.x), static_cast<int>(p.z), false);
        return (palabra & FLAG_MURALLA_IMPASABLE) != 0;
    }
};

// A running soldier along the wall's foot, whose goal lies round the corner beyond the wall's
// end, walks round the corner outside the wall: the cell path's first leg crosses the corner cell
// diagonally, and the step along it stood the soldier inside the wall, where it stayed for good.
TEST_F(EsquinaMurallaTest, ASoldierRoundingAWallsCornerNeverStepsIntoTheWall) {
    struct TCaso {
        float x, z;
        bool otro;
    } casos[] = {{14.2f, 7.99f, false}, {13.1f, 7.98f, false}, {15.0f, 7.5f, false},
                 {14.2f, 7.9f, true},   {13.1f, 7.9f, true},   {13.6f, 7.8f, true}};
    for (const TCaso& c : casos) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.z));
        CUnidad* unidad = SoldadoEn(tropa, c.x, c.z, 0.27f);
        CMovimientoUnidad* movimiento = unidad->DarMovimiento();
        ASSERT_TRUE(movimiento->MoverA(CrearVector2D(10.5f, 10.5f), -1));
        if (c.otro) {
            // Another soldier just ahead on the wall's foot: the slide round him turns uphill.
            Obstaculo(OBSTACULO_CIRCULO, CrearVector2D(c.x - 0.6f, c.z - 0.25f), 0.35f);
            VerObstaculosDesde(CrearVector2D(c.x, c.z));
        }
        for (int i = 0; i < 100 && movimiento->DarEstado() != MOVIMIENTO_PARADO; i++) {
            Tick(unidad);
            ASSERT_FALSE(EnMuralla(unidad->DarPosicion2D()))
                << "at " << unidad->DarPosicion2D().x << ", " << unidad->DarPosicion2D().z;
        }
        EXPECT_LT(unidad->DarPosicion2D().Diferencia(CrearVector2D(10.5f, 10.5f)).Modulo(), 0.01f)
            << "it stopped at " << unidad->DarPosicion2D().x << ", " << unidad->DarPosicion2D().z;
    }
}

}  // namespace
