// The skirmish on the sample world: full passes every 15 steps, the end after 76 quiet steps, a
// troop on its best cell engaged without an order, a moving troop re-ordered only when its way
// ends far from its best cell, the engaged percentage and the save record between passes.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/groups/AccionEscaramuza.h"
#include "movement/MovimientoTropa.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/base/ArchivoPrueba.h"
#include "world/ContextoSerializacion.h"

namespace {

class AccionEscaramuzaTest : public BatallonPrueba {
protected:
    CAccionBatallonEscaramuza* Escaramuza(CBatallon* grupo) {
        grupo->Escaramuza();
        EXPECT_EQ(grupo->DarTipoAccion(), ACCION_BATALLON_ESCARAMUZA);
        grupo->IniciarAccion();
        return static_cast<CAccionBatallonEscaramuza*>(grupo->DarAccion());
    }
    // The best cell the action looks for: against the enemies the troop sees.
    TVector2D MejorCasilla(const CTropa* tropa) {
        std::vector<CTropa*> vistos;
        BuscarEnemigosEnVisionTropa(tropa->DarHandle(), &mundo, roma, &vistos);
        CLista<CTropa*> enemigos;
        for (CTropa* enemigo : vistos) {
            enemigos.Anyadir(enemigo);
        }
        EXPECT_GT(enemigos.DarNumElementos(), 0);
        TVector2D casilla = tropa->DarPosicion2D();
        (void)BuscarMejorCasillaAlcanzable(tropa, 20, enemigos, &casilla);
        return casilla;
    }
    static TVector2D Destino(const CTropa* tropa) { return *tropa->DarMovimiento()->DarDestino(); }
    static float Distancia2(const TVector2D& a, const TVector2D& b) {
        return a.Diferencia(b).ModuloCuadrado();
    }
};

TEST_F(AccionEscaramuzaTest, AGroupThatNeverSeesAnEnemyIsDoneAfter76Steps) {
    CBatallon* grupo = Grupo({Romana(10.0f, 10.0f, 4)});
    CAccionBatallonEscaramuza* accion = Escaramuza(grupo);
    EXPECT_EQ(grupo->DarActitud(), E_ACTITUD_INAPELABLE);
    for (int i = 1; i < 76; i++) {
        grupo->Update();
        ASSERT_FALSE(grupo->HaTerminadoAccion()) << i;
    }
    grupo->Update();
    EXPECT_TRUE(grupo->HaTerminadoAccion());
    EXPECT_EQ(accion->DarTicks(), 0) << "no base step";
}

TEST_F(AccionEscaramuzaTest, FullPassesComeOnTheFirstStepAndEvery15StepsAfter) {
    CTropa* tropa = Romana(20.0f, 20.0f, 4);
    Germana(20.0f, 30.0f, 4);
    CBatallon* grupo = Grupo({tropa});
    const TVector2D lejos = CrearVector2D(60.0f, 60.0f);
    CAccionBatallonEscaramuza* accion = Escaramuza(grupo);
    // A troop on its way elsewhere is taken only by a full pass.
    for (int paso = 1; paso <= 16; paso++) {
        ASSERT_TRUE(tropa->Mover(lejos, 0, -1));
        const TVector2D mejor = MejorCasilla(tropa);
        grupo->Update();
        const bool completa = paso == 1 || paso == 16;
        EXPECT_EQ(Distancia2(Destino(tropa), mejor) < 0.01f, completa) << paso;
        EXPECT_EQ(accion->DarCuentaAtras(), completa ? 15 : 16 - paso) << paso;
        // Between passes the moving troop is not looked at, so no enemy is seen.
        EXPECT_EQ(accion->HayEnemigoVisto(), completa) << paso;
    }
}

TEST_F(AccionEscaramuzaTest, AMovingTroopIsReorderedOnlyWhenItsWayEndsFarFromItsBestCell) {
    CTropa* tropa = Romana(20.0f, 20.0f, 4);
    Germana(20.0f, 30.0f, 4);
    CBatallon* grupo = Grupo({tropa});
    Escaramuza(grupo);
    const TVector2D mejor = MejorCasilla(tropa);
    struct TCaso {
        float desvio;
        bool reordenada;
    };
    for (const TCaso& caso : {TCaso{2.5f, false}, TCaso{3.5f, true}}) {
        const TVector2D destino = CrearVector2D(mejor.x + caso.desvio, mejor.z);
        ASSERT_TRUE(tropa->Mover(destino, 0, -1));
        grupo->Escaramuza();
        grupo->IniciarAccion();
        grupo->Update();
        EXPECT_EQ(Distancia2(Destino(tropa), destino) < 0.01f, !caso.reordenada) << caso.desvio;
        EXPECT_EQ(Distancia2(Destino(tropa), mejor) < 0.01f, caso.reordenada) << caso.desvio;
    }
}

TEST_F(AccionEscaramuzaTest, ATroopOnItsBestCellIsEngagedWithoutAnOrderAndCountsInThePercentage) {
    // In the map's corner the troop soon stands where nothing lies farther from the enemy.
    CTropa* cerca = Romana(4.0f, 4.0f, 4);
    Germana(9.0f, 9.0f, 4);
    CBatallon* grupo = Grupo({cerca, Romana(56.0f, 4.0f, 4), Romana(60.0f, 4.0f, 4)});
    CAccionBatallonEscaramuza* accion = Escaramuza(grupo);
    EXPECT_EQ(accion->DarPorcentajeEnganchadas(), 0) << "nothing counted yet";
    // Once the troop stands on its best cell, the next pass finds it engaged.
    ASSERT_TRUE(AvanzarHasta([&] { return accion->DarPorcentajeEnganchadas() > 0; }, 2000));
    EXPECT_EQ(accion->DarPorcentajeEnganchadas(), 33) << "1 of 3, in integers";
    EXPECT_TRUE(EstaTropaQuieta(cerca)) << "no order";
    EXPECT_LT(Distancia2(cerca->DarPosicion2D(), MejorCasilla(cerca)), 1.0f);
}

TEST_F(AccionEscaramuzaTest, ASkirmishBetweenPassesSavesAndLoadsBackByteForByte) {
    CBatallon* grupo = Grupo({Romana(20.0f, 20.0f, 4)});
    Germana(20.0f, 30.0f, 4);
    CAccionBatallonEscaramuza* accion = Escaramuza(grupo);
    for (int i = 0; i < 4; i++) {
        grupo->Update();
    }
    ASSERT_EQ(accion->DarCuentaAtras(), 12);
    const std::string ruta = prueba::RutaTemporal("escaramuza", "registro");
    CContextoSerializacion contexto;
    contexto.PonerMundo(&mundo);
    contexto.PonerBatallon(grupo);
    contexto.PonerCivilizacion(roma);
    auto pasar = [&](CAccionBatallon* a, bool escribir) {
        return prueba::Pasar(ruta, escribir,
                             [&](CArchivo* archivo) { return a->Serialize(archivo, &contexto); });
    };
    ASSERT_EQ(pasar(accion, true), 0);
    const prueba::TBytesArchivo guardado = prueba::Leer(ruta);
    ASSERT_EQ(guardado.size(), 13u + 17u);
    CAccionBatallonEscaramuza leida;
    ASSERT_EQ(pasar(&leida, false), 0);
    EXPECT_EQ(leida.DarCuentaAtras(), 12);
    ASSERT_EQ(pasar(&leida, true), 0);
    EXPECT_EQ(prueba::Leer(ruta), guardado);
    // A countdown that would never bring the next pass is refused.
    for (int32_t cuenta : {0, 16, -3}) {
        prueba::TBytesArchivo bytes = guardado;
        std::memcpy(&bytes[13], &cuenta, 4);
        prueba::Escribir(ruta, bytes);
        CAccionBatallonEscaramuza mala;
        EXPECT_EQ(pasar(&mala, false), 1) << cuenta;
    }
}

}  // namespace
