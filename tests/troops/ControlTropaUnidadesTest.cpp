// The controller's orders on the troop itself: the transformations and their effect, splitting a
// troop, adding soldiers and re-placing them.
#include <gtest/gtest.h>

#include "defs/DefRaza.h"
#include "defs/Definiciones.h"
#include "tests/combat/MundoComportamientos.h"
#include "troops/CerebroTropa.h"
#include "troops/ControlTropa.h"
#include "troops/PropiedadIA.h"

namespace {

// Roma's heavy infantry ("PESADO"), whose race degrades it to "LIGERA".
class ControlTropaUnidadesTest : public MundoComportamientos {
protected:
    void SetUp() override {
        MundoComportamientos::SetUp();
        pesado = CDefinicionesTropaPrueba::Unidad("PESADO", "INFANTERIA_PESADA", -1, "CUADRO");
        pesado->minDivision = 1;
        ligera = CDefinicionesTropaPrueba::Unidad("LIGERA", "INFANTERIA_LIGERA", -1, "CUADRO");
        raza = BuscarDefRaza("Romanos");
        ASSERT_NE(raza, nullptr);
        raza->unidadDegradacion = ligera;
    }
    CTropa* Pesada(int32_t n) {
        CTropa* tropa = mundo.CrearTropa(roma, 0.0f, CrearVector3(10.0f, 0.0f, 10.0f), n,
                                         "PESADO", "CUADRO", false);
        EXPECT_NE(tropa, nullptr);
        return tropa;
    }
    void Pasar(CControlTropa& control, int32_t ticks) {
        for (int32_t i = 0; i < ticks; i++) {
            control.Actualizar();
        }
    }

    TDefUnidad* pesado = nullptr;
    TDefUnidad* ligera = nullptr;
    TDefRaza* raza = nullptr;
};

TEST(IndiceEfectoTransformacionTest, OneEffectStepPerThirtySoldiersCappedAtTheLast) {
    struct Caso {
        int32_t efectos, unidades, indice;
    };
    const Caso casos[] = {{3, 30, 2}, {3, 10, 0}, {3, 11, 1}, {3, 100, 2}, {1, 0, 0}, {0, 30, -1}};
    for (const Caso& caso : casos) {
        EXPECT_EQ(IndiceEfectoTransformacion(caso.efectos, caso.unidades), caso.indice)
            << caso.efectos << " effects, " << caso.unidades << " soldiers";
    }
}

TEST_F(ControlTropaUnidadesTest, AfterItsCountdownATroopBecomesTheRacesLightInfantry) {
    raza->numEfectosTransformacion = 3;
    CTropa* tropa = Pesada(12);
    CControlTropa& control = tropa->DarControl();
    ASSERT_TRUE(control.Transformar(1, false));
    EXPECT_EQ(control.DarEsperaTransformacion(), kEsperaTransformacion);
    EXPECT_EQ(control.DarEfectoTransformacion(), 1) << "(3 x 12 - 1) / 30";
    EXPECT_FALSE(control.Transformar(1, false)) << "not twice";
    Pasar(control, kEsperaTransformacion);
    EXPECT_EQ(control.DarModoTransformacion(), 0);
    EXPECT_EQ(control.DarEfectoTransformacion(), -1);
    EXPECT_EQ(tropa->DarDefUnidad(), ligera);
}

TEST_F(ControlTropaUnidadesTest, ARaceWithoutEffectsPlaysNone) {
    CTropa* tropa = Pesada(4);
    ASSERT_TRUE(tropa->DarControl().Transformar(1, false));
    EXPECT_EQ(tropa->DarControl().DarEfectoTransformacion(), -1);
}

TEST_F(ControlTropaUnidadesTest, ACancelledTransformationChangesNeitherTypeNorCenturionCount) {
    CTropa* tropa = Pesada(6);
    CControlTropa& control = tropa->DarControl();
    const int32_t centuriones = roma->DarNumCenturiones();
    ASSERT_TRUE(control.Transformar(2, false));
    EXPECT_EQ(roma->DarNumCenturiones(), centuriones + 1) << "counted from the start";
    EXPECT_TRUE(control.Transformar(2, true));
    EXPECT_EQ(roma->DarNumCenturiones(), centuriones);
    EXPECT_EQ(control.DarEsperaTransformacion(), 0);

    ASSERT_TRUE(control.Transformar(1, false));
    EXPECT_TRUE(control.Transformar(1, true));
    Pasar(control, kEsperaTransformacion);
    EXPECT_EQ(tropa->DarDefUnidad(), pesado);
}

TEST_F(ControlTropaUnidadesTest, ACenturionTransformationGivesOneSoldierToANewTroop) {
    CTropa* tropa = Pesada(6);
    CControlTropa& control = tropa->DarControl();
    const int32_t tropas = roma->DarTropas().DarNumElementos();
    ASSERT_TRUE(control.Transformar(2, false));
    Pasar(control, kEsperaTransformacion);
    EXPECT_EQ(roma->DarTropas().DarNumElementos(), tropas + 1);
    EXPECT_EQ(tropa->DarUnidades().DarNumElementos(), 5);
    EXPECT_EQ(roma->DarTropas().DarCola()->elemento->DarUnidades().DarNumElementos(), 1);
}

TEST_F(ControlTropaUnidadesTest, BreakingATroopSendsHalfItsSoldiersTwoCellsAway) {
    CTropa* tropa = Pesada(7);
    tropa->PonerMana(70);
    (void)tropa->DarCerebro()->PonerActitudOfensiva();
    ASSERT_TRUE(tropa->AnyadirPropiedadIA(CrearPropiedadIA("AI_MAX_MOVIMIENTO 5")));
    const int32_t tropas = roma->DarTropas().DarNumElementos();
    TOrdenTropa orden = CControlTropa::Registro(OT_ROMPER_TROPA, tropa->DarPosicion2D(), -1);
    ASSERT_TRUE(tropa->DarControl().EjecutarOrdenTropa(orden));
    ASSERT_EQ(roma->DarTropas().DarNumElementos(), tropas + 1);
    CTropa* nueva = roma->DarTropas().DarCola()->elemento;
    EXPECT_EQ(nueva->DarNumUnidadesFormacion(), 3);
    EXPECT_EQ(tropa->DarNumUnidadesFormacion(), 4);
    EXPECT_EQ(nueva->DarMana(), 30) << "the moved soldiers' share";
    EXPECT_NE(nueva->DarCerebro()->DarFlags() & CEREBRO_OFENSIVO, 0u);
    EXPECT_TRUE(nueva->TienePropiedadIA(PROPIEDAD_AI_MAX_MOVIMIENTO));
    const TOrdenTropa& enviada = nueva->DarControl().DarUltimaOrden();
    EXPECT_EQ(enviada.codigo, OT_MOVER);
    EXPECT_FLOAT_EQ(enviada.x, tropa->DarPosicion2D().x + 2.0f);
    EXPECT_FLOAT_EQ(enviada.z, tropa->DarPosicion2D().z + 2.0f);
    EXPECT_EQ(enviada.tipoAccion, kAccionMover);
}

TEST_F(ControlTropaUnidadesTest, ARefusedSplitMakesNoTroop) {
    pesado->minDivision = 10;
    CTropa* tropa = Pesada(7);
    const int32_t tropas = roma->DarTropas().DarNumElementos();
    EXPECT_EQ(tropa->Dividir(3, true, true, true, false), nullptr);
    EXPECT_EQ(roma->DarTropas().DarNumElementos(), tropas);
    EXPECT_EQ(tropa->DarNumUnidadesFormacion(), 7);
}

TEST_F(ControlTropaUnidadesTest, AddedSoldiersJoinAtTheTroopsPlace) {
    CTropa* tropa = Pesada(4);
    TOrdenTropa orden = CControlTropa::Registro(OT_ANYADIR_UNIDADES, {}, 3);
    ASSERT_TRUE(tropa->DarControl().EjecutarOrdenTropa(orden));
    EXPECT_EQ(tropa->DarUnidades().DarNumElementos(), 7);
}

TEST_F(ControlTropaUnidadesTest, ReplacingPutsEverySoldierOnItsPlaceAtOnce) {
    CTropa* tropa = Pesada(4);
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        nodo->elemento->Colocar(2.0f, 2.0f);
    }
    ASSERT_TRUE(tropa->DarControl().Recolocar());
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CUnidad* unidad = nodo->elemento;
        const TVector2D puesto =
            tropa->DarPosicionFormacion(unidad->DarFila(), unidad->DarColumna(), false);
        EXPECT_NEAR(unidad->DarPosicion2D().x, puesto.x, 1e-4f);
        EXPECT_NEAR(unidad->DarPosicion2D().z, puesto.z, 1e-4f);
    }
}

}  // namespace
