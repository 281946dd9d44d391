// The behaviour root: its list of attackers by id and its saved block.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "combat/ComportamientoProyectil.h"
#include "combat/FabricaComportamientos.h"
#include "tests/combat/MundoComportamientos.h"

namespace {

// Works on a bare CComportamiento, the root object itself, with three troops as possible
// attackers. SetUp initialises raiz, the tests change its attacker list and target, and Ids reads
// the list back by walking DarAtacante up to its -1. The save test uses two roots of its own, and
// the last test checks the factory without the fixture.
class ComportamientoTest : public MundoComportamientos {
protected:
    void SetUp() override {
        MundoComportamientos::SetUp();
        for (int i = 0; i < 3; ++i) {
            entes[i] = Tropa(galia, 5.0f + 5.0f * static_cast<float>(i));
        }
        ASSERT_EQ(raiz.Init(), 0);
    }
    // The ids of the list, in order.
    std::vector<int32_t> Ids(CComportamiento* comportamiento) {
        std::vector<int32_t> ids;
        // Relies on -1 as the end mark, so the walk needs no count and can be checked against
        // DarNumAtacantes.
        for (int32_t i = 0; comportamiento->DarAtacante(i) != -1; ++i) {
            ids.push_back(comportamiento->DarAtacante(i));
        }
        return ids;
    }

    CTropa* entes[3] = {};
    // Built with the projectile's number but without that class's behaviour, so only the root's
    // code runs.
    CComportamiento raiz{kComportamientoProyectil};
};

TEST_F(ComportamientoTest, TheAttackerListKeepsEachIdOnceInOrderAndAnswersMinusOnePastItsEnd) {
    const int32_t a = entes[0]->DarHandle();
    const int32_t b = entes[1]->DarHandle();
    struct TCaso {
        const char* paso;
        std::function<void()> hacer;
        std::vector<int32_t> ids;
    };
    // The steps build on one another: each acts on the list the one before left, so their order
    // matters.
    const TCaso casos[] = {
        {"empty", [] {}, {}},
        {"one", [&] { raiz.AnyadirAtacante(entes[0]); }, {a}},
        {"two", [&] { raiz.AnyadirAtacante(entes[1]); }, {a, b}},
        {"a listed id again", [&] { raiz.AnyadirAtacante(entes[0]); }, {a, b}},
        {"an absent id removed", [&] { EXPECT_FALSE(raiz.QuitarAtacante(9999)); }, {a, b}},
        {"the first removed", [&] { EXPECT_TRUE(raiz.QuitarAtacante(a)); }, {b}},
        {"null empties", [&] { raiz.AnyadirAtacante(nullptr); }, {}},
    };
    for (const TCaso& caso : casos) {
        caso.hacer();
        EXPECT_EQ(Ids(&raiz), caso.ids) << caso.paso;
        EXPECT_EQ(raiz.DarNumAtacantes(), static_cast<int32_t>(caso.ids.size())) << caso.paso;
        // The index equal to the count is the first one past the end; the next line tries the
        // other side, below 0.
        EXPECT_EQ(raiz.DarAtacante(raiz.DarNumAtacantes()), -1) << caso.paso;
        EXPECT_EQ(raiz.DarAtacante(-1), -1) << caso.paso;
    }
}

TEST_F(ComportamientoTest, EndRunsOnceAndInitStartsAgainFromNothing) {
    raiz.AnyadirAtacante(entes[0]);
    // Set before End so that the checks after Init show that the old target is gone too.
    raiz.PonerObjetivo(entes[1]->DarHandle());
    raiz.End();
    raiz.End();
    EXPECT_FALSE(raiz.EstaInicializado());
    EXPECT_EQ(raiz.DarNumAtacantes(), 0);
    ASSERT_EQ(raiz.Init(), 0);
    EXPECT_FALSE(raiz.TieneObjetivo());
    EXPECT_EQ(raiz.DarIdObjetivo(), -1);
    EXPECT_EQ(raiz.DarTicks(), 0);
}

TEST_F(ComportamientoTest, ASavedRootReadsBackItsAttackersInOrderWithItsTicks) {
    CComportamiento guardado{kComportamientoProyectil};
    ASSERT_EQ(guardado.Init(), 0);
    // Ids 7, 3 and 9 in that order, of the troops and soldiers the fixture made.
    for (int32_t id : {7, 3, 9}) {
        const CEnte* ente = mundo.DarTablaEntes().BuscarHandle(id);
        ASSERT_NE(ente, nullptr) << id;
        guardado.AnyadirAtacante(ente);
    }
    guardado.PonerObjetivo(3);
    for (int i = 0; i < 40; ++i) {
        guardado.Actualizar();
    }
    CComportamiento leido{kComportamientoProyectil};
    CContextoSerializacion contexto;
    // A fixed 17 bytes and 4 for each id: 17 + 12 = 29.
    EXPECT_EQ(Pasar(&guardado, &leido, &contexto), 17 + 3 * 4);
    EXPECT_EQ(Ids(&leido), (std::vector<int32_t>{7, 3, 9}));
    EXPECT_EQ(leido.DarTicks(), 40);
    EXPECT_EQ(leido.DarIdObjetivo(), 3);
    EXPECT_TRUE(leido.TieneObjetivo());
    // leido never had Init called; the load alone makes it initialised.
    EXPECT_TRUE(leido.EstaInicializado());
}

TEST(FabricaComportamientosTest, TheProjectileNumberMakesTheProjectilesBehaviour) {
    std::unique_ptr<CComportamiento> comportamiento(CrearComportamiento(kComportamientoProyectil));
    // A null from the factory fails here too, as the cast of null is null.
    EXPECT_NE(dynamic_cast<CComportamientoProyectil*>(comportamiento.get()), nullptr);
}

}  // namespace
