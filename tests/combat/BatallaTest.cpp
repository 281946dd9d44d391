// Two troops of sixteen ordered against each other through the whole world step: they close in,
// lock into melee, soldiers fall on both sides and the fight goes on until one troop is gone. The
// types, weapons and formations are read from a fixture data root, as the game reads its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/ComportamientoTropa.h"
#include "orders/Aleatorio.h"
#include "tests/defs/AyudaDefiniciones.h"
#include "tests/world/DefinicionesFijadas.h"
#include "tests/world/ServiciosPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

constexpr int kSoldados = 16;
// Far more ticks than sixteen a side need: the bound only stops a battle that never ends.
constexpr int kMaxTicks = 2000;

class BatallaTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstalarEscritorio(&escritorio);
        ASSERT_TRUE(definiciones.Listas());
        PonerSemillaAleatorio(777);
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, 40, 40), 0);
        mundo.PonerModoJuego(&modo);
    }
    void TearDown() override {
        mundo.Descargar();
        InstalarEscritorio(nullptr);
    }

    // Sixteen soldiers of the type in a square around (x, 20), seen by everybody.
    CTropa* Tropa(CCivilizacion* civilizacion, const char* tipo, float x) {
        CTropa* tropa = mundo.CrearTropa(civilizacion, 0.0f, CrearVector3(x, 0.0f, 20.0f),
                                         kSoldados, tipo, tipo, false);
        EXPECT_NE(tropa, nullptr);
        if (!tropa) {
            return nullptr;
        }
        tropa->PonerMascaraVisibilidad(0xFFFF);
        for (auto* n = tropa->DarUnidades().DarCabeza(); n; n = n->siguiente) {
            n->elemento->PonerMascaraVisibilidad(0xFFFF);
        }
        return tropa;
    }
    CCivilizacion* Civilizacion(const char* nombre, int32_t jugador) {
        CCivilizacion* civilizacion = mundo.CrearCivilizacion(nombre, "Batalla", jugador, "HUMANA");
        EXPECT_NE(civilizacion, nullptr);
        if (civilizacion) {
            civilizacion->PonerJugador(jugador);
        }
        return civilizacion;
    }

    static int32_t Vivos(const CTropa* tropa) {
        int32_t vivos = 0;
        for (auto* n = tropa->DarUnidades().DarCabeza(); n; n = n->siguiente) {
            vivos += n->elemento->DarVida() > 0 ? 1 : 0;
        }
        return vivos;
    }
    bool Existe(int32_t id) { return mundo.DarTablaEntes().BuscarHandle(id) != nullptr; }

    std::vector<std::string> mensajes;
    CEscritorioMensajes escritorio{&mensajes};
    CDefinicionesFijadas definiciones{"batalla"};
    CModoJuegoPrueba modo;
    CMundo mundo;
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
