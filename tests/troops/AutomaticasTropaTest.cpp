// A troop's abilities without orders: hiding in a forest, automatic abilities and the
// regeneration a medic's range gives.
#include <gtest/gtest.h>

#include "combat/actions/Accion.h"
#include "combat/actions/AccionHabilidadBase.h"
#include "defs/DefHabilidad.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "tests/troops/FormacionTropaPrueba.h"
#include "troops/CerebroTropa.h"
#include "troops/OrdenTropa.h"
#include "world/NombresInternos.h"

namespace {

// Each test gives the shared soldier type its abilities first and forms troops second, because
// forming a troop is what marks its automatic abilities. After that a test calls one step of the
// troop directly, or its whole update, and reads back effects, orders or life.
class AutomaticasTropaTest : public FormacionTropaPrueba {
protected:
    // The definition is registered and its name is added to the soldier type, and the returned
    // pointer lets a test fill in range, times or automatic flags afterwards. Failures are
    // reported with EXPECT because ASSERT cannot be used in a function that returns a value.
    TDefHabilidad* Habilidad(const char* nombre, uint32_t flags, uint32_t activacion) {
        auto* habilidad = CrearDefinicion<TDefHabilidad>();
        habilidad->nombre = InternarNombre(nombre);
        habilidad->flagsTipo = flags;
        habilidad->flagsActivacion = activacion;
        EXPECT_EQ(RegistrarDefHabilidad(habilidad), 0);
        EXPECT_EQ(soldado->habilidades.Insertar(habilidad->nombre, -1), 0);
        return habilidad;
    }
    // A troop of two soldiers at the point, owned by the civilization from then on.
    CTropa* TropaDe(CCivilizacion* civilizacion, float x, float z) {
        CTropa* tropa = Tropa(2, &filas, x, z);
        // Tropa leaves the new troop last in the fixture's list. Dropping that entry before the
        // civilization takes the troop keeps it from having two owners.
        tropas.pop_back();
        EXPECT_TRUE(civilizacion->AnyadirTropa(tropa));
        return tropa;
    }
};

TEST_F(AutomaticasTropaTest, OnlyTheFirstOfTwoQualifyingAutomaticAbilitiesIsLaunched) {
    const uint32_t flags = FLAG_MODIFICADOR | FLAG_EJECUCION_AUTOMATICA;
    Habilidad("FRENESI", flags, FLAG_HABILIDAD_FRENESI);
    Habilidad("FISICO", flags, FLAG_HABILIDAD_FISICO);
    CTropa* tropa = Tropa(2, &filas);
    // Both abilities have to be marked here, otherwise the missing FISICO below could come from a
    // lost mark instead of from the launch stopping after FRENESI.
    ASSERT_EQ(tropa->DarHabilidadesMarcadas().DarNumElementos(), 2);
    tropa->UsarHabilidadesAutomaticas();
    EXPECT_TRUE(tropa->TieneHabilidadActiva("FRENESI"));
    EXPECT_FALSE(tropa->TieneHabilidadActiva("FISICO"));
}

TEST_F(AutomaticasTropaTest, ABuildingAbilityIsNeverUsedWhileNotBuilding) {
    TDefHabilidad* obra = Habilidad("CONSTRUCCION", FLAG_MODIFICADOR | FLAG_EJECUCION_AUTOMATICA,
                                    0x1);
    // Set before the troop is formed, so that nothing reads the definition without its building
    // condition.
    obra->flagsAutomatica = FLAG_AUTOMATICA_CONSTRUCCION;
    CTropa* tropa = Tropa(2, &filas);
    EXPECT_FALSE(tropa->CondicionesSinObjetivo(obra));
    tropa->UsarHabilidadesAutomaticas();
    // Counting effects catches a launch by any route, not just one that shows up under the
    // ability's name.
    EXPECT_EQ(tropa->DarNumEfectos(), 0);
}

TEST_F(AutomaticasTropaTest, AbilitiesOffAtStartAreNotInAutomaticUse) {
    TDefHabilidad* apagada = Habilidad("FRENESI", FLAG_EJECUCION_AUTOMATICA, 0x2);
    // The flag has to be in place before Tropa is called, since the marks are taken while the
    // troop is being formed.
    apagada->flagsAutomatica = FLAG_AUTOMATICA_APAGADA_INICIO;
    CTropa* tropa = Tropa(2, &filas);
    EXPECT_FALSE(tropa->EsHabilidadAutomatica(apagada));
    tropa->PonerHabilidadAutomaticaPorNombre("FRENESI", true);
    // The repeated call must find the existing mark. Marks are set by name here and removed by
    // definition below, so both have to reach the same entry.
    tropa->PonerHabilidadAutomaticaPorNombre("FRENESI", true);
    EXPECT_EQ(tropa->DarHabilidadesMarcadas().DarNumElementos(), 1) << "no duplicates";
    tropa->PonerHabilidadAutomatica(apagada, false);
    EXPECT_FALSE(tropa->EsHabilidadAutomatica(apagada));
}

TEST_F(AutomaticasTropaTest, ARegeneratingTroopHealsItsWoundedEveryThirtyOneTicks) {
    TDefHabilidad* rango = Habilidad("RANGO_REGENERACION", 0, FLAG_HABILIDAD_RANGO_REGENERACION);
    // A time of 30 has to run out completely before the heal, which therefore falls on the next
    // tick: 31, then 62.
    rango->tiempoActivacion = 30;
    rango->vidaRecuperada = 4;
    CTropa* tropa = Tropa(2, &filas);
    tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_REGENERANDO);
    CUnidad* herida = tropa->DarUnidad(0);
    // With 4 points a heal, life goes from 3 to 7 at tick 31, and at tick 62 it would reach 11 but
    // stops at 10.
    herida->PonerVida(3);
    int curas = 0;
    int32_t antes = herida->DarVida();
    for (int tick = 1; tick <= 62; tick++) {
        tropa->Actualizar();
        if (herida->DarVida() != antes) {
            EXPECT_EQ(tick % 31, 0) << tick;
            curas++;
            antes = herida->DarVida();
        }
    }
    // The check inside the loop passes when no heal ever comes, so the count is what proves that
    // both happened.
    EXPECT_EQ(curas, 2);
    EXPECT_EQ(herida->DarVida(), 10) << "never above the maximum";
    EXPECT_EQ(tropa->DarUnidad(1)->DarVida(), 10);
}

TEST_F(AutomaticasTropaTest, AHiddenTroopOfAnotherSideStaysHiddenUntilItComesOut) {
    TCasillaLogica bosque;
    // The cell at 10, 10 covers the troop's point (10.5, 10.5), so the troop stands inside the
    // closed forest.
    bosque.palabra[0] = PonerTipoTerreno(0, BOSQUE_CERRADO);
    mundo.DarMapa().PonerCasilla(10, 10, bosque);
    CCivilizacion* local = Civilizacion(0, true);
    CCivilizacion* otra = Civilizacion(1, false);
    ASSERT_NE(mundo.DarCivilizacionLocal(), otra);
    (void)local;
    CTropa* tropa = Tropa(2, &filas, 10.5f, 10.5f);
    // The troop only takes the side here and is not added to the civilization, so it stays in the
    // fixture's list, unlike those from TropaDe.
    tropa->PonerCivilizacion(otra);
    for (int i = 0; i < 2; i++) {
        tropa->DarUnidad(i)->PonerVisible(true);
    }
    // Counts the soldiers whose view marks include the shown one: 0 when the whole troop is
    // hidden, 2 when all of it is seen.
    auto mostradas = [&] {
        int cuenta = 0;
        for (int i = 0; i < 2; i++) {
            cuenta += (tropa->DarUnidad(i)->DarMarcasVista() & MARCA_VISTA_MOSTRADA) != 0;
        }
        return cuenta;
    };
    tropa->PonerOculta(true);
    ASSERT_NE(tropa->DarFlags() & FLAG_TROPA_OCULTA_BOSQUE, 0u);
    EXPECT_EQ(mostradas(), 0);
    // The regular refresh runs on a troop that is already hidden and must not bring its soldiers
    // back into view.
    tropa->ActualizarOcultacion();
    EXPECT_EQ(mostradas(), 0);
    EXPECT_FALSE(tropa->DarUnidad(0)->EsMostrable());
    tropa->PonerOculta(false);
    EXPECT_EQ(mostradas(), 2);
}

TEST_F(AutomaticasTropaTest, TheSurpriseAttackGoesForTheNearestTroopNotAlliedWithinReach) {
    Habilidad("ATAQUE_SORPRESA", 0, FLAG_HABILIDAD_ATAQUE_SORPRESA)->rangoMaximo = 4.0f;
    CCivilizacion* propia = Civilizacion(0, true);
    CCivilizacion* otra = Civilizacion(1, false);
    CTropa* oculta = TropaDe(propia, 10.0f, 10.0f);
    // The flag is set by hand, so this test needs no forest cell.
    oculta->PonerFlags(oculta->DarFlags() | FLAG_TROPA_OCULTA_BOSQUE);

    // This enemy is exactly 4.0 away and the reach is 4.0, so the comparison is strict and no
    // order is given.
    TropaDe(otra, 14.0f, 10.0f);
    oculta->AtaqueSorpresaOculta();
    EXPECT_EQ(oculta->DarControl().DarNumOrdenes(), 0) << "a troop at exactly the reach";

    TropaDe(otra, 10.0f, 13.5f);
    const CTropa* cercana = TropaDe(otra, 7.0f, 10.0f);
    // The other enemies are 3.5 and 3.0 away. This troop of the same side is nearest of all at 1.0
    // and has to be passed over.
    TropaDe(propia, 11.0f, 10.0f);
    oculta->AtaqueSorpresaOculta();
    ASSERT_EQ(oculta->DarControl().DarNumOrdenes(), 1);
    EXPECT_EQ(oculta->DarControl().DarUltimaOrden().codigo, OT_ATACAR);
    EXPECT_EQ(oculta->DarControl().DarUltimaOrden().valor, cercana->DarHandle());

    oculta->PonerFlags(oculta->DarFlags() & ~FLAG_TROPA_OCULTA_BOSQUE);
    oculta->AtaqueSorpresaOculta();
    EXPECT_EQ(oculta->DarControl().DarNumOrdenes(), 1) << "only from hiding";
}

TEST_F(AutomaticasTropaTest, AHealerHoldingAPointNeverStartsAHeal) {
    TDefHabilidad* cura =
        Habilidad("CURACION_RAPIDA", FLAG_EJECUCION_AUTOMATICA, FLAG_HABILIDAD_CURACION_RAPIDA);
    cura->rangoMaximo = 5.0f;
    CCivilizacion* propia = Civilizacion(0, true);
    CTropa* medico = TropaDe(propia, 10.0f, 10.0f);
    CTropa* herida = TropaDe(propia, 12.0f, 10.0f);
    herida->DarUnidad(0)->PonerVida(4);
    // The wounded troop is 2.0 away with a range of 5.0. Proving that the search finds it leaves
    // the held point as the reason for no heal below.
    ASSERT_EQ(medico->BuscarTropaHeridaCercana(cura->rangoMaximo), herida);
    medico->DarCerebro()->MantenerPunto(medico->DarPosicion2D(), -1);
    ASSERT_NE(medico->DarCerebro()->DarFlags() & CEREBRO_MANTENER_PUNTO, 0u);

    // Four ways into a heal are tried in turn: the search, a direct activation, the update of
    // effects and the automatic use. The held point must stop each of them.
    medico->BuscarTropaACurar(cura);
    medico->ActivarHabilidad(cura, nullptr);
    medico->ActualizarEfectos();
    medico->UsarHabilidadesAutomaticas();
    EXPECT_FALSE(medico->DarControl().EstaCurando());
    EXPECT_EQ(medico->DarControl().DarAccion(), nullptr);
}

TEST_F(AutomaticasTropaTest, AHealerThatFindsAWoundedTroopSetsOutAfterTheActivationTime) {
    TDefHabilidad* cura =
        Habilidad("CURACION_RAPIDA", FLAG_EJECUCION_AUTOMATICA, FLAG_HABILIDAD_CURACION_RAPIDA);
    // The wounded troop is 7.0 away, inside this range but too far to be healed without walking.
    cura->rangoMaximo = 9.0f;
    CCivilizacion* propia = Civilizacion(0, true);
    CTropa* herida = TropaDe(propia, 17.0f, 10.0f);
    herida->DarUnidad(0)->PonerVida(4);
    struct Caso {
        int32_t activacion;
        int32_t paso;
    };
    // The step of the healing action: 0 waits, 1 walks to the troop.
    for (const Caso caso : {Caso{45, 0}, Caso{0, 1}}) {
        SCOPED_TRACE(caso.activacion);
        cura->tiempoActivacion = caso.activacion;
        // Each case gets a fresh healer, because the previous one already has an action. The
        // earlier healer is unhurt, so the search still finds only the wounded troop.
        CTropa* medico = TropaDe(propia, 10.0f, 10.0f);
        medico->BuscarTropaACurar(cura);
        const CAccion* accion = medico->DarControl().DarAccion();
        ASSERT_NE(accion, nullptr);
        EXPECT_EQ(accion->DarTipo(), ACCION_CURACION_RAPIDA);
        EXPECT_EQ(accion->DarPaso(), caso.paso);
    }
}

TEST_F(AutomaticasTropaTest, AHealingKitOrderRunsOnlyInARunningFormation) {
    CTropa* medico = Tropa(2, &filas);
    CTropa* herida = Tropa(2, &filas, 12.0f, 10.0f);
    (void)medico->OrdenKitCuracion(herida->DarHandle(), true, 0);
    EXPECT_FALSE(medico->EstaCorriendo()) << "the formation cannot run";
    // The troop already exists when the formation changes, so the order must read the formation's
    // flags at the time it is given.
    filas.flags |= FLAG_CORRER;
    (void)medico->OrdenKitCuracion(herida->DarHandle(), true, 0);
    EXPECT_TRUE(medico->EstaCorriendo());
    (void)medico->OrdenKitCuracion(herida->DarHandle(), false, 0);
    EXPECT_FALSE(medico->EstaCorriendo());
}

}  // namespace
