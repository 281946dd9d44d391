// The net: refused and ended by a target on a wall, thrown once the troop faces the target, held
// for ten ticks and then let fly and paid for; its saved form with the net it holds.
#include <cstring>

#include <gtest/gtest.h>

#include "combat/actions/AccionRed.h"
#include "defs/DefProyectil.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "movement/MovimientoTropa.h"
#include "movement/Proyectil.h"
#include "tests/combat/AccionHabilidadPrueba.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

class AccionHabilidadRedTest : public AccionHabilidadPrueba {
protected:
    void SetUp() override {
        AccionHabilidadPrueba::SetUp();
        Habilidad("RED")->gastoManaPuntualTropa = Valor(true, 40.0f, 0);
        auto* malla = CrearDefinicion<TDefProyectil>();
        std::strcpy(malla->nombre, "malla");
        malla->vidaInicial = 5;
        DarListaDefProyectiles()->Anyadir(malla);
        arma = Arma("RED", 2.0f, 12.0f);
        std::strcpy(arma->municion, "malla");
        tropa->PonerMana(500);
    }
    // The troop faces the target, as its turn would leave it.
    void Encarar() {
        tropa->PonerAngulo(0.0f);
        tropa->DarControl().PonerEstado(ESTADO_QUIETO);
    }

    // Four ticks from the start: sent off, in range, facing the target, the net thrown.
    void Lanzar(CAccionRed* accion) {
        EXPECT_FALSE(accion->Actualizar());
        EXPECT_FALSE(accion->Actualizar());
        Encarar();
        EXPECT_FALSE(accion->Actualizar());
        EXPECT_FALSE(accion->Actualizar());
    }

    TDefArma* arma = nullptr;
};

TEST_F(AccionHabilidadRedTest, TheNetIsThrownFacingTheTargetAndLetFlyTenTicksLater) {
    CAccionRed accion;
    ASSERT_EQ(accion.Iniciar(tropa, enemiga), 0);
    EXPECT_EQ(accion.DarTipoGuardado(), ACCION_RED);
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_EQ(accion.DarPaso(), 1) << "sent towards the target";
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_EQ(accion.DarPaso(), 2) << "10.0 away is in range: it stops and turns";
    Encarar();
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_EQ(accion.DarPaso(), 3);
    EXPECT_FALSE(accion.Actualizar());
    ASSERT_EQ(accion.DarPaso(), 4);
    ASSERT_NE(accion.DarProyectil(), nullptr);
    EXPECT_EQ(accion.DarProyectil()->DarVida(), 50) << "5 for each of ten soldiers";
    EXPECT_EQ(ConLanzamiento(tropa), 10);
    EXPECT_EQ(tropa->DarUnidadesApartadas().DarNumElementos(), 10);
    for (int tick = 1; tick < kEsperaRed; tick++) {
        EXPECT_FALSE(accion.Actualizar()) << tick;
        EXPECT_NE(accion.DarProyectil(), nullptr) << tick;
    }
    EXPECT_FALSE(accion.Actualizar()) << "the soldiers still hold their throws";
    EXPECT_EQ(accion.DarProyectil(), nullptr) << "let fly on the tenth tick";
    EXPECT_EQ(tropa->DarMana(), 460);
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        nodo->elemento->DarComportamiento()->PonerHabilidad(nullptr);
    }
    EXPECT_TRUE(accion.Actualizar());
    EXPECT_EQ(tropa->DarUnidadesApartadas().DarNumElementos(), 0);
}

TEST_F(AccionHabilidadRedTest, ANetHeldIsSavedWithTheActionAndLeavesTheWorldAtItsEnd) {
    CAccionRed accion;
    ASSERT_EQ(accion.Iniciar(tropa, enemiga), 0);
    Lanzar(&accion);
    ASSERT_NE(accion.DarProyectil(), nullptr);
    EXPECT_TRUE(mundo.HayProyectilEntre(tropa, enemiga));
    ASSERT_EQ(Pasar(&accion, true), 0);
    const prueba::TBytesArchivo guardado = Bytes();
    accion.End();
    EXPECT_FALSE(mundo.HayProyectilEntre(tropa, enemiga));
    EXPECT_EQ(tropa->DarUnidadesApartadas().DarNumElementos(), 0);
    // The net it held loads back with it, filed in the world again.
    CAccionRed leida;
    ASSERT_EQ(Pasar(&leida, false), 0);
    ASSERT_NE(leida.DarProyectil(), nullptr);
    EXPECT_EQ(leida.DarProyectil()->DarVida(), 50);
    ASSERT_EQ(Pasar(&leida, true), 0);
    EXPECT_EQ(Bytes(), guardado);
}

TEST_F(AccionHabilidadRedTest, ASavedNetThatFailsToLoadIsFreedAndFailsTheLoad) {
    CAccionRed accion;
    ASSERT_EQ(accion.Iniciar(tropa, enemiga), 0);
    ASSERT_EQ(Pasar(&accion, true), 0);
    const size_t sinRed = Bytes().size();
    Lanzar(&accion);
    ASSERT_NE(accion.DarProyectil(), nullptr);
    const int32_t idRed = accion.DarProyectil()->DarId();
    ASSERT_EQ(Pasar(&accion, true), 0);
    const prueba::TBytesArchivo guardado = Bytes();
    ASSERT_GT(guardado.size(), sinRed);
    accion.End();
    ASSERT_EQ(mundo.DarIndiceProyectiles().Buscar(idRed), nullptr);
    struct Caso {
        const char* que;
        size_t largo;  // the bytes kept of the save
        bool redLibre;  // the net itself failed, and is gone at once
    };
    const Caso casos[] = {
        {"cut off inside the net", (sinRed + guardado.size()) / 2, true},
        {"cut off after the net", guardado.size() - 6, false},
    };
    for (const Caso& caso : casos) {
        prueba::Escribir(ruta, prueba::TBytesArchivo(guardado.begin(), guardado.begin() + caso.largo));
        {
            CAccionRed leida;
            EXPECT_EQ(Pasar(&leida, false), 1) << caso.que;
            EXPECT_EQ(leida.DarProyectil() == nullptr, caso.redLibre) << caso.que;
        }
        EXPECT_EQ(mundo.DarIndiceProyectiles().Buscar(idRed), nullptr)
            << caso.que << ": the failed action leaves no net filed in the world";
    }
}

TEST_F(AccionHabilidadRedTest, ATargetOnAWallIsRefusedAndEndsTheNetAtAnyStep) {
    CMuralla muralla;
    ASSERT_NE(enemiga->DarMovimiento(), nullptr);
    enemiga->DarMovimiento()->PonerMuralla(&muralla);
    CAccionRed refusada;
    EXPECT_EQ(refusada.Iniciar(tropa, enemiga), 1);
    for (int32_t paso : {0, 1}) {
        enemiga->DarMovimiento()->PonerMuralla(nullptr);
        CAccionRed accion;
        ASSERT_EQ(accion.Iniciar(tropa, enemiga), 0);
        for (int32_t i = 0; i < paso; i++) {
            EXPECT_FALSE(accion.Actualizar());
        }
        enemiga->DarMovimiento()->PonerMuralla(&muralla);
        EXPECT_TRUE(accion.Actualizar()) << "at step " << paso;
    }
    enemiga->DarMovimiento()->PonerMuralla(nullptr);
}

TEST_F(AccionHabilidadRedTest, ATargetTooNearOrWithoutANetWeaponIsRefused) {
    enemiga->PonerPosicion3D(CrearVector3(6.0f, 0.0f, 10.0f));
    CAccionRed cerca;
    EXPECT_EQ(cerca.Iniciar(tropa, enemiga), 1) << "1.0 away, within the minimum of 2.0";
    enemiga->PonerPosicion3D(CrearVector3(15.0f, 0.0f, 10.0f));
    arma->estado[0] = 'X';
    CAccionRed sinArma;
    EXPECT_EQ(sinArma.Iniciar(tropa, enemiga), 1);
}

}  // namespace
