// The healing actions: when a heal is refused, what healing a soldier costs, the cures of the
// extra kit one kind per tick, and the healing count that every ending leaves as it found it.
#include <gtest/gtest.h>

#include "combat/actions/AccionCuracionRapida.h"
#include "combat/actions/AccionHabilidadBase.h"
#include "combat/actions/AccionKitCuracionExtra.h"
#include "tests/combat/AccionHabilidadPrueba.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

class AccionHabilidadCuracionTest : public AccionHabilidadPrueba {
protected:
    void SetUp() override {
        AccionHabilidadPrueba::SetUp();
        // The base SetUp must have run already, since the formation, the side and the ability
        // helper used here come from it.
        aliada = Tropa(3, &filas, 8.0f, 10.0f);
        aliada->PonerCivilizacion(propia);
        rapida = Habilidad("CURACION_RAPIDA");
        kit = Habilidad("KIT_CURACION_EXTRA");
        kit->rangoMaximo = 5.0f;
    }

    CTropa* aliada = nullptr;
    TDefHabilidad* rapida = nullptr;
    TDefHabilidad* kit = nullptr;
};

TEST_F(AccionHabilidadCuracionTest, AHealOfAWholeTroopIsRefusedNearAndEndsOnArrivalFar) {
    // The refusal below is about a lack of wounds, so the troop has to be at full life first.
    ASSERT_TRUE(aliada->TieneVidaMaxima());
    CAccionCuracionRapida cerca;
    EXPECT_EQ(cerca.Iniciar(tropa, aliada, 0), 1) << "3.0 away, nothing to heal";
    EXPECT_FALSE(cerca.EstaInicializada());
    // Out of reach the same heal is accepted, because the state of the target is looked at again
    // only on arrival.
    aliada->PonerPosicion3D(CrearVector3(15.0f, 0.0f, 16.0f));
    CAccionCuracionRapida lejos;
    ASSERT_EQ(lejos.Iniciar(tropa, aliada, 0), 0);
    EXPECT_EQ(lejos.DarTipoGuardado(), ACCION_CURACION_RAPIDA);
    EXPECT_EQ(lejos.DarPaso(), 1);
    EXPECT_FALSE(lejos.Actualizar());
    // From (14, 14) to (15, 16) the distance is the root of 1 + 4, about 2.24, well inside the 6.5
    // that counts as arrived.
    tropa->PonerPosicion3D(CrearVector3(14.0f, 0.0f, 14.0f));
    EXPECT_FALSE(lejos.Actualizar());
    EXPECT_EQ(lejos.DarPaso(), 2) << "arrived within 6.5";
    EXPECT_TRUE(lejos.Actualizar()) << "nothing to heal: it ends";
    ComprobarIdaYVuelta(&lejos);
}

TEST_F(AccionHabilidadCuracionTest, HealingASoldierCostsAShotPerPaymentUpToTheMana) {
    soldado->vida = 30;
    rapida->vidaRecuperada = 10;
    rapida->gastoManaPorDisparo = Valor(true, 4.0f, 0);
    rapida->minimoMana = Valor(true, 100.0f, 0);
    CUnidad* paciente = aliada->DarUnidad(0);
    paciente->PonerVida(5);
    struct Caso {
        const char* que;
        int32_t mana;
        int32_t coste;
        int32_t vida;
        bool fin;
    };
    // The soldier lacks 30 - 5 = 25. At 10 a payment that takes three payments, rounded up, so 3 x
    // 4 = 12 mana, and the life to heal stays 25. With 500 mana 488 remain, above the minimum of
    // 100; with 50 only 38 remain, so the heal is still paid but is the last. With 5 mana the cost
    // of 12 cannot be met: all 5 go, and the life is 5 x 10 = 50.
    const Caso casos[] = {
        {"25 missing, 10 per payment of 4", 500, 12, 25, false},
        {"below the minimum mana after it", 50, 12, 25, true},
        {"mana for part of it: all of it, and the end", 5, 5, 50, true},
    };
    for (const Caso& caso : casos) {
        CAccionCuracionRapida accion;
        ASSERT_EQ(accion.Iniciar(tropa, aliada, 0), 0) << caso.que;
        // CalcularCoste only works out the price and leaves the mana alone, so each case sets its
        // own amount.
        tropa->PonerMana(caso.mana);
        int32_t coste = 0;
        EXPECT_EQ(accion.CalcularCoste(paciente, &coste), caso.fin) << caso.que;
        EXPECT_EQ(coste, caso.coste) << caso.que;
        EXPECT_EQ(accion.DarVidaACurar(), caso.vida) << caso.que;
    }
}

TEST_F(AccionHabilidadCuracionTest, TheMedicPaysAtTheWoundedSoldierAndHealsItAfterTheHealingTime) {
    soldado->vida = 30;
    rapida->vidaRecuperada = 10;
    rapida->gastoManaPorDisparo = Valor(true, 4.0f, 0);
    rapida->tiempoDuracionEfecto = 3;
    // The full life was changed to 30 after the troops had been made. Every soldier is therefore
    // set to 30 by hand, so that the one lowered next is the only one wounded.
    for (auto* nodo = aliada->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        nodo->elemento->PonerVida(30);
    }
    CUnidad* paciente = aliada->DarUnidad(1);
    paciente->PonerVida(5);
    tropa->PonerMana(500);
    CAccionCuracionRapida accion;
    ASSERT_EQ(accion.Iniciar(tropa, aliada, 0), 0);
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_EQ(accion.DarPaso(), 2) << "within 6.5 of the troop";
    tropa->PonerPosicion3D(aliada->DarPosicion3D());
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_EQ(accion.DarPaso(), 3) << "by the troop";
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_EQ(accion.DarIdPaciente(), paciente->DarHandle()) << "the only wounded soldier";
    // Choosing the patient is not enough: the medic has to stand by him before the mana is taken
    // and the healing count goes up.
    tropa->PonerPosicion3D(paciente->DarPosicion3D());
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_EQ(accion.DarPasoPaciente(), 2);
    EXPECT_EQ(tropa->DarMana(), 488) << "three payments of 4 for 25 missing";
    EXPECT_EQ(aliada->DarNumCuraciones(), 1);
    int esperas = 0;
    // The healing time is 3, and the life comes back on the fourth update, when that time has been
    // exceeded and not merely reached. The limit of ten keeps the loop finite should the healing
    // never come.
    while (paciente->DarVida() == 5 && esperas < 10) {
        EXPECT_FALSE(accion.Actualizar());
        esperas++;
    }
    EXPECT_EQ(esperas, 4) << "healed once more than the healing time has passed";
    EXPECT_EQ(paciente->DarVida(), 30);
    EXPECT_EQ(aliada->DarNumCuraciones(), 0);
    EXPECT_TRUE(accion.Actualizar()) << "the troop is whole again";
    // The mana is the same as after the payment, so neither the wait nor the ending charges again.
    EXPECT_EQ(tropa->DarMana(), 488);
}

TEST_F(AccionHabilidadCuracionTest, AHealThatRestoresNothingPerPaymentCostsAndHealsNothing) {
    soldado->vida = 30;
    rapida->vidaRecuperada = 0;
    rapida->gastoManaPorDisparo = Valor(true, 4.0f, 0);
    CUnidad* paciente = aliada->DarUnidad(0);
    paciente->PonerVida(5);
    tropa->PonerMana(500);
    CAccionCuracionRapida accion;
    ASSERT_EQ(accion.Iniciar(tropa, aliada, 0), 0);
    // Starting from -1 shows that the 0 below was written by the call. With 0 life a payment, no
    // number of payments could make up the 25 missing, so the answer is the end at no cost.
    int32_t coste = -1;
    EXPECT_TRUE(accion.CalcularCoste(paciente, &coste)) << "nothing this definition can heal";
    EXPECT_EQ(coste, 0);
    EXPECT_EQ(accion.DarVidaACurar(), 0);
    EXPECT_EQ(tropa->DarMana(), 500);
}

TEST_F(AccionHabilidadCuracionTest, TheKitCuresBlindnessThenPoisonThenParalysisOnePerTick) {
    TDefHabilidad* cegar = Habilidad("CEGAR_TROPA", FLAG_BLOQUEAR_VISION_TARGET);
    TDefHabilidad* red = Habilidad("RED", FLAG_PARALIZA_UNIDADES);
    kit->gastoManaPuntualTropa = Valor(true, 10.0f, 0);
    // The three ailments are spread out: the blindness lies on the whole troop, the poison on the
    // first soldier and the paralysis on the second. Each check below can then tell which one has
    // gone.
    aliada->ActivarHabilidad(cegar, nullptr);
    aliada->DarUnidad(0)->PonerVeneno(TRegistroVeneno{0, 100, 0.1f});
    aliada->DarUnidad(1)->AnyadirEfecto(red, 0);
    ASSERT_TRUE(aliada->TieneVisionBloqueada());
    ASSERT_TRUE(aliada->DarUnidad(1)->EstaParalizada());
    tropa->PonerMana(500);
    CAccionKitCuracionExtra accion;
    ASSERT_EQ(accion.Iniciar(tropa, aliada, 0), 0);
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_EQ(accion.DarPaso(), 2) << "within its range of 5.0";
    // The kit raises the healing count once, on arrival, and holds it through all its cures, where
    // the quick heal raises it for a patient and lowers it when he is healed.
    EXPECT_EQ(aliada->DarNumCuraciones(), 1);
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_FALSE(aliada->TieneVisionBloqueada());
    EXPECT_NE(aliada->DarUnidad(0)->DarRegistroDanyoPeriodico(), nullptr) << "poison next";
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_EQ(aliada->DarUnidad(0)->DarRegistroDanyoPeriodico(), nullptr);
    EXPECT_TRUE(aliada->DarUnidad(1)->EstaParalizada()) << "paralysis next";
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_FALSE(aliada->DarUnidad(1)->EstaParalizada());
    // Three cures at 10 each take 500 down to 470. The arrival and the last update, which finds
    // nothing to cure, cost nothing.
    EXPECT_EQ(tropa->DarMana(), 470) << "each kind paid";
    EXPECT_TRUE(accion.Actualizar()) << "nothing left to cure";
    EXPECT_EQ(aliada->DarNumCuraciones(), 0);
}

TEST_F(AccionHabilidadCuracionTest, AHealingActionEndedEarlyLeavesNoHealingCountRaised) {
    // Without an ailment the kit would be refused at this distance, as the end of this test shows,
    // and there would be no running action to cut short.
    aliada->ActivarHabilidad(Habilidad("CEGAR_TROPA", FLAG_BLOQUEAR_VISION_TARGET), nullptr);
    CAccionKitCuracionExtra accion;
    ASSERT_EQ(accion.Iniciar(tropa, aliada, 0), 0);
    ComprobarIdaYVuelta(&accion);
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_EQ(aliada->DarNumCuraciones(), 1);
    accion.End();
    // The second End must change nothing: lowering the count twice for one raise would leave it at
    // -1.
    accion.End();
    EXPECT_EQ(aliada->DarNumCuraciones(), 0);
    CAccionKitCuracionExtra nada;
    aliada->QuitarTodosLosEfectos();
    EXPECT_EQ(nada.Iniciar(tropa, aliada, 0), 1) << "near, with nothing to cure";
}

}  // namespace
