// The content tour's run: over the sample mission, a troop of line infantry of each people
// ordered to move with the running option runs in its standard formation and pays its run with
// its mana; a troop in a formation that does not run (the tortoise) walks to the same order.
#include <gtest/gtest.h>

#include "tests/world/PruebaMisionMuestra.h"
#include "troops/ControlTropa.h"
#include "troops/OrdenTropa.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// Ticks a troop takes to gather its mana and run, several times over: the bound only stops a
// troop that never does.
constexpr int kTicksMaximos = 3000;
// The column the troops run along.
constexpr float kCarril = 4.0f;

class RecorridoCorrer : public PruebaMisionMuestra {
protected:
    RecorridoCorrer() : PruebaMisionMuestra("recorrido_correr", true) {}

    // A new troop of the civilization on the open ground west of the river, far from the enemy
    // ordered against it, so that it has a long way to run. Its lane keeps clear of the Roman
    // camp, whose troops take a Gallic troop passing within reach as their target.
    CTropa* Nueva(const char* civilizacion, const char* tipo, const char* formacion, float z) {
        return mundo.CrearTropa(mundo.BuscarObjetoPorNombre(civilizacion), 0.0f,
                                CrearVector3(kCarril, 0.0f, z), 10, tipo, formacion, false);
    }
    // Orders the troop, as the player's running move does, along the open ground to the north.
    static void Correr(CTropa* tropa) {
        TOrdenTropa orden = CControlTropa::Registro(OT_MOVER, CrearVector2D(kCarril, 40.0f), 0);
        orden.opciones = OPCION_CORRER;
        tropa->DarControl().EncolarOrden(orden);
    }
};

TEST_F(RecorridoCorrer, LineInfantryOrderedToRunRunsOnItsMana) {
    struct TCaso {
        const char* civilizacion;
        const char* tipo;
        const char* formacion;
    } casos[] = {
        {"Romanos", "LEGIONARIO", "LEGIONARIO_DEFAULT"},
        {"Barbaros", "GUERRERO_GALO", "GUERRERO_GALO_DEFAULT"},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        CTropa* tropa = Nueva(caso.civilizacion, caso.tipo, caso.formacion, 4.0f);
        ASSERT_NE(tropa, nullptr);
        // A new troop gathers its mana first.
        ASSERT_TRUE(AvanzarHasta(kTicksMaximos,
                                 [&] { return tropa->DarMana() >= tropa->DarManaMaximo(); }));
        const int32_t manaLleno = tropa->DarMana();
        Correr(tropa);
        ASSERT_TRUE(AvanzarHasta(kTicksMaximos, [&] { return tropa->EstaCorriendo(); }))
            << "it never ran";
        EXPECT_TRUE(AvanzarHasta(kTicksMaximos, [&] { return tropa->DarMana() < manaLleno; }))
            << "the run cost no mana";
        mundo.DestruirTropa(tropa);
    }
}

TEST_F(RecorridoCorrer, TheTortoiseWalksToARunningOrder) {
    CTropa* tropa = Nueva("Romanos", "LEGIONARIO", "LEGIONARIO_TORTUGA", 4.0f);
    ASSERT_NE(tropa, nullptr);
    ASSERT_TRUE(
        AvanzarHasta(kTicksMaximos, [&] { return tropa->DarMana() >= tropa->DarManaMaximo(); }));
    Correr(tropa);
    const TVector2D inicio = tropa->DarPosicion2D();
    // Until it has walked some cells: a running troop would have shown it by then.
    ASSERT_TRUE(AvanzarHasta(kTicksMaximos, [&] {
        EXPECT_FALSE(tropa->EstaCorriendo());
        return tropa->DarPosicion2D().Diferencia(inicio).Modulo() > 3.0f;
    }));
}

}  // namespace
