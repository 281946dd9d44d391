// The troop brain among troops of the battle fixture seen by everybody: the attack alarm that
// reaches the victim and its allies.
#include <gtest/gtest.h>

#include "combat/ComportamientoTropa.h"
#include "tests/combat/BatallaPrueba.h"
#include "tests/world/DefinicionesFijadas.h"
#include "troops/CerebroTropa.h"

namespace {

constexpr float kZ = 20.0f;

class CerebroTropaBatallaTest : public BatallaPrueba {
protected:
    CerebroTropaBatallaTest() : BatallaPrueba(91) {}
    void SetUp() override {
        ASSERT_TRUE(definiciones.Listas());
        BatallaPrueba::SetUp();
        roma = Civilizacion("Roma", "Batalla", 0);
        galia = Civilizacion("Galia", "Batalla", 1);
        ASSERT_NE(galia, nullptr);
        propia = Tropa(roma, 10.0f);
        ASSERT_NE(propia, nullptr);
        ASSERT_NE(propia->DarCerebro(), nullptr);
    }
    // Four soldiers of the side's type around (x, z).
    CTropa* Tropa(CCivilizacion* de, float x, float z = kZ) {
        const char* tipo = de == roma ? "BATALLA_A" : "BATALLA_B";
        CTropa* tropa = BatallaPrueba::Tropa(de, tipo, tipo, x, 4, false);
        if (tropa && z != kZ) {
            tropa->PonerPosicion3D(CrearVector3(x, tropa->DarPosicion3D().y, z));
            mundo.DarMapa().AnyadirTropaASector(tropa->DarHandle(), tropa->DarPosicion2D());
        }
        return tropa;
    }
    static void Avanzar(CCerebroTropa* cerebro, int ticks) {
        for (int i = 0; i < ticks; i++) {
            cerebro->CCerebro::Actualizar();
        }
    }
    static bool Amenazado(CTropa* quien, const CTropa* por) {
        CVectorDinamico<int32_t>& amenazas = quien->DarComportamiento()->DarAmenazas();
        for (int i = 0; i < amenazas.DarNumElementos(); i++) {
            if (amenazas[i] == por->DarHandle()) {
                return true;
            }
        }
        return false;
    }

    CDefinicionesFijadas definiciones{"batalla"};
    CCivilizacion* roma = nullptr;
    CCivilizacion* galia = nullptr;
    CTropa* propia = nullptr;
};

TEST_F(CerebroTropaBatallaTest, AnAttackAlarmsTheVictimAndItsAlliesWithin5AtMostEvery15Ticks) {
    CTropa* atacante = Tropa(galia, 3.0f);
    CTropa* cerca = Tropa(roma, 13.0f);
    CTropa* justo = Tropa(roma, 10.0f, kZ + 5.0f);
    CTropa* lejos = Tropa(roma, 15.1f);
    CTropa* enemiga = Tropa(galia, 11.0f, kZ - 2.0f);
    ASSERT_NE(enemiga, nullptr);
    CCerebroTropa* suyo = atacante->DarCerebro();

    Avanzar(suyo, 14);
    suyo->NotificarAtaque(propia);
    EXPECT_FALSE(Amenazado(propia, atacante)) << "a brain younger than 15 ticks raises none";
    Avanzar(suyo, 1);
    suyo->NotificarAtaque(propia);
    EXPECT_EQ(suyo->DarTickAviso(), 15u);
    EXPECT_TRUE(Amenazado(propia, atacante));
    EXPECT_TRUE(Amenazado(cerca, atacante));
    EXPECT_TRUE(Amenazado(justo, atacante)) << "exactly 5.0 away";
    EXPECT_FALSE(Amenazado(lejos, atacante));
    EXPECT_FALSE(Amenazado(enemiga, atacante)) << "only allies answer";

    cerca->DarComportamiento()->DarAmenazas().End();
    Avanzar(suyo, 14);
    suyo->NotificarAtaque(propia);
    EXPECT_FALSE(Amenazado(cerca, atacante));
    Avanzar(suyo, 1);
    suyo->NotificarAtaque(propia);
    EXPECT_TRUE(Amenazado(cerca, atacante));
}

TEST_F(CerebroTropaBatallaTest, ATroopMarkedDeafToAlarmsAnswersNone) {
    CTropa* atacante = Tropa(galia, 8.0f);
    propia->PonerFlags(propia->DarFlags() | 0x200000);
    propia->DarCerebro()->ReaccionarAtaque(atacante);
    EXPECT_FALSE(Amenazado(propia, atacante));
    propia->DarCerebro()->ReaccionarAtaque(nullptr);
}

}  // namespace
