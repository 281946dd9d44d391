// Two troops of sixteen ordered against each other through the whole world step: they close in,
// lock into melee, soldiers fall on both sides and the fight goes on until one troop is gone. The
// types, weapons and formations are read from a fixture data root, as the game reads its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/ComportamientoTropa.h"
#include "tests/combat/BatallaPrueba.h"
#include "tests/world/DefinicionesFijadas.h"

namespace {

constexpr int kSoldados = 16;
// Far more ticks than sixteen a side need: the bound only stops a battle that never ends.
constexpr int kMaxTicks = 2000;

class BatallaTest : public BatallaPrueba {
protected:
    BatallaTest() : BatallaPrueba(777) {}
    void SetUp() override {
        ASSERT_TRUE(definiciones.Listas());
        BatallaPrueba::SetUp();
    }

    // Sixteen soldiers of the type in a square around (x, 20).
    CTropa* Tropa(CCivilizacion* civilizacion, const char* tipo, float x) {
        return BatallaPrueba::Tropa(civilizacion, tipo, tipo, x, kSoldados, false);
    }
    CCivilizacion* Civilizacion(const char* nombre, int32_t jugador) {
        return BatallaPrueba::Civilizacion(nombre, "Batalla", jugador);
    }

    static int32_t Vivos(const CTropa* tropa) {
        int32_t vivos = 0;
        for (auto* n = tropa->DarUnidades().DarCabeza(); n; n = n->siguiente) {
            vivos += n->elemento->DarVida() > 0 ? 1 : 0;
        }
        return vivos;
    }

    CDefinicionesFijadas definiciones{"batalla"};
};

// The squares stand four apart, their edges touching without overlapping, so both must close in
// before they lock; A's sword deals twice B's damage, so B's troop is the one to go.
TEST_F(BatallaTest, TwoTroopsOfSixteenOrderedAgainstEachOtherFightUntilOneIsGone) {
    CCivilizacion* roma = Civilizacion("Roma", 0);
    CCivilizacion* galia = Civilizacion("Galia", 1);
    ASSERT_NE(galia, nullptr);
    CTropa* a = Tropa(roma, "BATALLA_A", 18.0f);
    CTropa* b = Tropa(galia, "BATALLA_B", 22.0f);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(a->DarUnidades().DarNumElementos(), kSoldados);
    ASSERT_EQ(mundo.PrepararCaminos(), 0);
    const int32_t idA = a->DarHandle();
    const int32_t idB = b->DarHandle();
    a->DarComportamiento()->Atacar(idB, false);
    b->DarComportamiento()->Atacar(idA, false);
    bool trabadas = false;
    int32_t vivosA = kSoldados;
    int tick = 0;
    for (; tick < kMaxTicks && Existe(idA) && Existe(idB); ++tick) {
        trabadas = trabadas ||
                   ((a->DarComportamiento()->DarFlags() & b->DarComportamiento()->DarFlags() &
                     FLAG_COMPORTAMIENTO_TRABADA) != 0);
        vivosA = Vivos(a);
        mundo.Actualizar();
    }
    ASSERT_LT(tick, kMaxTicks) << "one side is gone";
    EXPECT_TRUE(trabadas) << "both troops held the melee lock at once";
    ASSERT_TRUE(Existe(idA)) << "the stronger sword wins";
    EXPECT_FALSE(Existe(idB));
    EXPECT_LT(vivosA, kSoldados) << "the winner lost soldiers too";
    EXPECT_EQ(roma->DarUnidadesMatadas(), kSoldados);
    EXPECT_EQ(roma->DarExperiencia(), 10 * kSoldados);
    mundo.Actualizar();
    EXPECT_FALSE(a->DarComportamiento()->TieneObjetivo());
    EXPECT_TRUE(mensajes.empty()) << mensajes.front();
}

}  // namespace
