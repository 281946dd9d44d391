// The blinding zone laid by a praying troop: where and when it appears, what it costs, whom it
// blinds, and its saved form.
#include <memory>

#include <gtest/gtest.h>

#include "combat/actions/AccionCegarZona.h"
#include "defs/DefHabilidad.h"
#include "defs/Definiciones.h"
#include "tests/combat/AccionHabilidadPrueba.h"
#include "tests/troops/VisionPrueba.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "world/NombresInternos.h"

namespace {

// Fixture for the blinding action. The second argument to Civilizacion is 0 for roma and aliada
// and 1 for galia, and the blinding test relies on this to tell allies from enemies.
class AccionCegarZonaTest : public VisionPrueba {
protected:
    void SetUp() override {
        VisionPrueba::SetUp();
        roma = Civilizacion(0, 0, true);
        galia = Civilizacion(1, 1);
        aliada = Civilizacion(2, 0);
        CrearMapas();
        soldado->manaMaximo = 100;
        cegar = CrearDefinicion<TDefHabilidad>();
        cegar->nombre = InternarNombre("CEGAR_ZONA");
        // With the troop at x 5.5, a point at x 7.5 is 2 away and in range, while one at x 10.5 is
        // 5 away and out of it.
        cegar->rangoMaximo = 3.0f;
        // The fraction is deliberate: the zone must come out with radius 4, so rounding to the
        // nearest cell, which gives 5, would fail the test.
        cegar->rangoEfecto = 4.7f;
        cegar->tiempoActivacion = 2;
        cegar->tiempoBloqueoVisionTarget = 9;
        cegar->gastoManaPuntualTropa.absoluto = true;
        cegar->gastoManaPuntualTropa.valor = 30.0f;
        // Iniciar is given no ability, so the definition has to be registered before a test starts
        // the action.
        ASSERT_EQ(RegistrarDefHabilidad(cegar), 0);
        tropa = Tropa(roma, 5.5f, 10.5f);
        tropa->PonerMana(100);
    }
    void TearDown() override {
        std::remove(ruta.c_str());
        VisionPrueba::TearDown();
    }
    // Updates until the action says it has finished; the updates it took, at most limite.
    static int HastaTerminar(CAccion* accion, int limite = 20) {
        // The count starts at 1, so a caller can check for a result above 0; -1 means the limit
        // ran out first.
        for (int i = 1; i <= limite; i++) {
            if (accion->Actualizar()) {
                return i;
            }
        }
        return -1;
    }
    int Pasar(CAccionCegarZona* accion, bool escribir) {
        return prueba::PasarEnMundo(ruta, &mundo, accion, escribir);
    }

    CCivilizacion* roma = nullptr;
    CCivilizacion* galia = nullptr;
    CCivilizacion* aliada = nullptr;
    TDefHabilidad* cegar = nullptr;
    CTropa* tropa = nullptr;
    std::string ruta = prueba::RutaTemporal("cegarzona", "accion.sav");
};

TEST_F(AccionCegarZonaTest, APointOutOfRangeGetsItsZoneFromWhereTheTroopStandsAfterThePrayer) {
    const TVector2D punto = CrearVector2D(10.5f, 10.5f);
    CAccionCegarZona accion;
    ASSERT_EQ(accion.Iniciar(tropa, punto), 0);
    EXPECT_EQ(accion.DarPaso(), 0);
    EXPECT_EQ(accion.DarCuentaActivacion(), 2);
    EXPECT_EQ(tropa->DarControl().DarHabilidadEnCurso(), cegar);

    // Five updates make up the whole run: the first reaches step 1, the second step 2 with the
    // mana paid, the next two use up the activation count of 2, and the fifth lays the zone and
    // finishes.
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_EQ(accion.DarPaso(), 1) << "out of range the troop prays where it stands";
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_EQ(accion.DarPaso(), 2);
    EXPECT_EQ(tropa->DarMana(), 70) << "the one-off cost";
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_EQ(accion.DarPaso(), 3) << "the activation wait is over";
    // The zone must not exist before the finishing update, even though the mana was spent three
    // updates earlier.
    EXPECT_EQ(mundo.DarZonasCegadoras().DarNumElementos(), 0);
    EXPECT_TRUE(accion.Actualizar());

    ASSERT_EQ(mundo.DarZonasCegadoras().DarNumElementos(), 1);
    const TZonaVision* zona = mundo.DarZonasCegadoras()[0];
    EXPECT_EQ(zona->radio, 4) << "whole cells of the effect range";
    EXPECT_EQ(zona->tiempo, 9) << "the vision blocking time";
    EXPECT_EQ(zona->duenyo, roma->DarIndice());
    EXPECT_FLOAT_EQ(zona->posicion.x, 10.5f);
    EXPECT_FLOAT_EQ(zona->posicion.z, 10.5f);
    EXPECT_FLOAT_EQ(tropa->DarPosicion2D().x, 5.5f);
    EXPECT_EQ(tropa->DarMana(), 70);
    // Finishing does not release the ability by itself here; the test calls End and then expects
    // the controller to have none in progress.
    accion.End();
    EXPECT_EQ(tropa->DarControl().DarHabilidadEnCurso(), nullptr);
}

TEST_F(AccionCegarZonaTest, TheTroopStopsOnlyWhenThePointIsInRange) {
    struct Caso {
        const char* que;
        float x;
        bool parada;
    };
    const Caso casos[] = {
        {"in range", 7.5f, true},
        {"out of range", 10.5f, false},
    };
    for (const Caso& caso : casos) {
        // The troop is shared by both cases and the first leaves it quiet, so it is set moving
        // again each time; otherwise the second case would start out already stopped.
        tropa->DarControl().PonerEstado(ESTADO_MOVER);  // on its way somewhere
        CAccionCegarZona accion;
        ASSERT_EQ(accion.Iniciar(tropa, CrearVector2D(caso.x, 10.5f)), 0) << caso.que;
        EXPECT_FALSE(accion.Actualizar());
        EXPECT_EQ(tropa->DarControl().DarEstado() == ESTADO_QUIETO, caso.parada) << caso.que;
    }
}

TEST_F(AccionCegarZonaTest, EnemiesInsideAreBlindedAtOnceAndOwnAndAlliedTroopsAreNot) {
    CTropa* enemiga = Tropa(galia, 10.5f, 10.5f);
    CTropa* deAliada = Tropa(aliada, 11.5f, 10.5f);
    // Vision is worked out before the zone appears, so that each troop has cells to lose and the
    // counts afterwards mean something.
    for (CTropa* t : {tropa, enemiga, deAliada}) {
        t->ActualizarVision();
    }
    ASSERT_GT(enemiga->DarCeldasVision().DarNumElementos(), 100);
    // No activation wait is needed here, as the timing is covered by the first test.
    cegar->tiempoActivacion = 0;
    // This goes through the ability factory, with a point and no target, and the test owns the
    // action it returns.
    std::unique_ptr<CAccion> accion(
        CrearAccionHabilidad(tropa, cegar, nullptr, CrearVector2D(10.5f, 10.5f)));
    ASSERT_NE(accion, nullptr);
    EXPECT_EQ(accion->DarTipo(), ACCION_CEGAR_ZONA);
    ASSERT_GT(HastaTerminar(accion.get()), 0);
    EXPECT_EQ(enemiga->DarCeldasVision().DarNumElementos(), 1) << "blinded at once";
    EXPECT_EQ(enemiga->DarRadioVision(), 2);
    // The allied troop stands 1 from the centre, well inside the radius of 4, so it is its side
    // and not its distance that spares it.
    EXPECT_GT(deAliada->DarCeldasVision().DarNumElementos(), 100);
    EXPECT_EQ(tropa->DarRadioVision(), 6);
}

TEST_F(AccionCegarZonaTest, ASavedZoneActionLoadsAndSavesTheSameBytes) {
    CAccionCegarZona accion;
    // These coordinates are not cell centres, so a load or save that snapped the point to its cell
    // would be caught.
    ASSERT_EQ(accion.Iniciar(tropa, CrearVector2D(12.25f, 9.75f)), 0);
    EXPECT_FALSE(accion.Actualizar());
    // Two updates stop the action in step 2 with its activation count still at 2, which gives the
    // save a state other than the starting one.
    EXPECT_FALSE(accion.Actualizar());
    ASSERT_EQ(Pasar(&accion, true), 0);
    const prueba::TBytesArchivo guardado = prueba::Leer(ruta);
    CAccionCegarZona leida;
    ASSERT_EQ(Pasar(&leida, false), 0);
    EXPECT_EQ(leida.DarPaso(), 2);
    EXPECT_EQ(leida.DarCuentaActivacion(), 2);
    EXPECT_FLOAT_EQ(leida.DarPunto().x, 12.25f);
    EXPECT_FLOAT_EQ(leida.DarPunto().z, 9.75f);
    EXPECT_EQ(leida.DarHabilidad(), cegar);
    ASSERT_EQ(Pasar(&leida, true), 0);
    // Comparing whole files also covers fields that have no check of their own above.
    EXPECT_EQ(prueba::Leer(ruta), guardado);
}

}  // namespace
