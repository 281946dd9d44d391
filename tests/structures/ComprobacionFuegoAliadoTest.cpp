// The friendly-fire check: who stands in the danger zone of an area weapon or of a charge, how
// allies and others are weighed, and its save.
#include <gtest/gtest.h>

#include "structures/ComprobacionFuegoAliado.h"
#include "tests/combat/MundoComportamientos.h"

namespace {

// The values index the array in Lado, so both must keep the same order.
enum TLado { kRoma, kGalia, kEtruria };

struct TLugar {
    TLado lado;
    float x;
    float z;
};

// A troop of Roma at (5, 15) weighs attacking one of Galia at (20, 15), 15 units away along x.
// Armar sets the weapon, EvaluarCon adds the bystanders of a case, and the check answers whether
// the attack is acceptable.
class ComprobacionFuegoAliadoTest : public MundoComportamientos {
protected:
    void SetUp() override {
        MundoComportamientos::SetUp();
        propia = TropaEn(roma, 5.0f, 15.0f);
        objetivo = TropaEn(galia, 20.0f, 15.0f);
        ASSERT_NE(propia, nullptr);
        ASSERT_NE(objetivo, nullptr);
        ASSERT_EQ(comprobacion.Init(propia, kLimiteAliadosFuego), 0);
    }
    // Four soldiers of the civilization at (x, z), in a formation two cells wide.
    CTropa* TropaEn(CCivilizacion* civilizacion, float x, float z) {
        CTropa* tropa = mundo.CrearTropa(civilizacion, 0.0f, CrearVector3(x, 0.0f, z), 4,
                                         "SOLDADO", "CUADRO", false);
        if (tropa) {
            tropa->PonerDefFormacion(&armada);
            // Four soldiers two cells wide stand two by two, close around the troop's point.
            tropa->PonerFormacion(2.0f, 2.0f);
        }
        return tropa;
    }
    CCivilizacion* Lado(TLado lado) const {
        CCivilizacion* const lados[] = {roma, galia, etruria};
        return lados[lado];
    }
    // Changes the weapon's definition and then refreshes the check, which works from the mode and
    // value it took at its last Actualizar.
    void Armar(int32_t tipoDanyo, float radio, float embestida) {
        espada.tipoDanyo = tipoDanyo;
        espada.radioArea = radio;
        espada.distanciaEmbestida = embestida;
        comprobacion.Actualizar();
    }
    // The troops of the case stand on the map only while it is evaluated.
    bool EvaluarCon(std::initializer_list<TLugar> lugares) {
        std::vector<CTropa*> tropas;
        for (const TLugar& lugar : lugares) {
            tropas.push_back(TropaEn(Lado(lugar.lado), lugar.x, lugar.z));
            // Not fatal, since the function returns a bool.
            EXPECT_NE(tropas.back(), nullptr);
        }
        // Kept before the troops are destroyed, as it depends on them being on the map.
        const bool resultado = comprobacion.Evaluar(objetivo);
        // Without this the bystanders of one case would be counted in the next.
        for (CTropa* tropa : tropas) {
            mundo.DestruirTropa(tropa);
        }
        return resultado;
    }

    CTropa* propia = nullptr;
    CTropa* objetivo = nullptr;
    // Starts without a troop; SetUp gives it one through Init.
    CComprobacionFuegoAliado comprobacion{nullptr};
};

// Troops count as four soldiers each, and the target's own four are on the enemy side. One ally
// makes 4 against 4, and equal sums are refused; one more Galia troop makes 4 against 8, which
// passes. In the last case 8 allied stand against 16 and it is still refused, so the number of
// allies has a limit of its own besides the comparison.
TEST_F(ComprobacionFuegoAliadoTest, AnAreaWeaponWeighsAlliedAgainstOtherSoldiersInItsCircle) {
    Armar(DANYO_AREA, 4.0f, 0.0f);
    EXPECT_EQ(comprobacion.DarModo(), DANYO_AREA);
    EXPECT_EQ(comprobacion.DarValor(), 4.0f);
    struct TCaso {
        const char* caso;
        std::initializer_list<TLugar> lugares;
        bool aceptable;
    };
    const TCaso casos[] = {
        {"nobody near the target", {}, true},
        {"an ally of another civilization, equal sums", {{kEtruria, 21.0f, 15.0f}}, false},
        {"an ally just outside the circle", {{kEtruria, 24.0f, 15.0f}}, true},
        {"an ally and two enemies", {{kEtruria, 22.0f, 15.0f}, {kGalia, 18.0f, 15.0f}}, true},
        {"eight allies outweighed still refuse",
         {{kRoma, 21.0f, 16.0f},
          {kEtruria, 19.0f, 14.0f},
          {kGalia, 18.0f, 15.0f},
          {kGalia, 22.0f, 15.0f},
          {kGalia, 20.0f, 17.0f}},
         false},
    };
    for (const TCaso& caso : casos) {
        EXPECT_EQ(EvaluarCon(caso.lugares), caso.aceptable) << caso.caso;
    }
}

TEST_F(ComprobacionFuegoAliadoTest, TheCheckingTroopInsideItsOwnCircleCountsAsAllied) {
    // The checking troop is 15 from the target, so a radius of 20 takes it in, where the 4 of the
    // previous test left it out.
    Armar(DANYO_AREA, 20.0f, 0.0f);
    EXPECT_FALSE(comprobacion.Evaluar(objetivo)) << "4 allied against 4";
    EXPECT_TRUE(EvaluarCon({{kGalia, 25.0f, 15.0f}})) << "4 allied against 8";
}

// The band runs from the troop towards the target along z 15. An ally 0.5 to the side is in it and
// one 2.5 to the side is not. It reaches a little past the target, so x 21.5 still counts, but not
// behind the troop, at x 3. The ally at x 12 is 7 ahead and counts although the charge distance is
// 6.
TEST_F(ComprobacionFuegoAliadoTest, AChargeCountsTheTargetAndTroopsInItsBandAhead) {
    Armar(DANYO_MOVIMIENTO, 0.0f, 6.0f);
    EXPECT_EQ(comprobacion.DarValor(), 6.0f) << "the charge distance is kept";
    struct TCaso {
        const char* caso;
        std::initializer_list<TLugar> lugares;
        bool aceptable;
    };
    const TCaso casos[] = {
        {"only the target on the way", {}, true},
        {"an ally on the way", {{kEtruria, 12.0f, 15.5f}}, false},
        {"an ally beside the band", {{kEtruria, 12.0f, 17.5f}}, true},
        {"an ally just past the target", {{kEtruria, 21.5f, 15.0f}}, false},
        {"an ally behind the troop", {{kEtruria, 3.0f, 15.0f}}, true},
    };
    for (const TCaso& caso : casos) {
        EXPECT_EQ(EvaluarCon(caso.lugares), caso.aceptable) << caso.caso;
    }
}

TEST_F(ComprobacionFuegoAliadoTest, AChargeAtATargetOnItsOwnPointIsRefused) {
    Armar(DANYO_MOVIMIENTO, 0.0f, 6.0f);
    // On the very point of the checking troop, so there is no direction from one to the other to
    // lay a band along.
    CTropa* encima = TropaEn(galia, 5.0f, 15.0f);
    ASSERT_NE(encima, nullptr);
    EXPECT_FALSE(comprobacion.Evaluar(encima));
}

TEST_F(ComprobacionFuegoAliadoTest, BeforeTheFirstRefreshAndForATargetOnlyWeaponEveryAttackGoes) {
    // Eight allied soldiers one unit from the target, against its four: an area weapon with this
    // radius would be refused, so a pass shows that nothing is weighed.
    const std::initializer_list<TLugar> aliados = {{kRoma, 20.0f, 16.0f}, {kRoma, 20.0f, 14.0f}};
    // Until the first Actualizar the mode is -1, which stands for no kind of damage.
    EXPECT_EQ(comprobacion.DarModo(), -1);
    EXPECT_TRUE(EvaluarCon(aliados));
    // The radius of 10 is there to be ignored; the value stays at the 0 it had.
    Armar(DANYO_FINAL, 10.0f, 0.0f);
    EXPECT_EQ(comprobacion.DarValor(), 0.0f) << "a target-only weapon keeps the value";
    EXPECT_TRUE(EvaluarCon(aliados));
}

TEST_F(ComprobacionFuegoAliadoTest, SaveAndLoadKeepLimitModeAndValueUnderTheLoadingTroop) {
    // Initialized again with a limit chosen for this test, so the 5 read back can only come from
    // the save.
    ASSERT_EQ(comprobacion.Init(propia, 5), 0);
    Armar(DANYO_AREA, 3.5f, 0.0f);
    CComprobacionFuegoAliado leida{nullptr};
    // Switched off beforehand, so that being active at the end is the work of the load.
    leida.PonerActiva(false);
    CContextoSerializacion contexto;
    contexto.PonerMundo(&mundo);
    // Not the troop that was saved: the check must take its troop from the context.
    contexto.PonerTropa(objetivo);
    // Limit, mode and value at four bytes each make the 12; the troop is not among them.
    EXPECT_EQ(Pasar(&comprobacion, &leida, &contexto), 12);
    EXPECT_EQ(leida.DarLimite(), 5);
    EXPECT_EQ(leida.DarModo(), DANYO_AREA);
    EXPECT_EQ(leida.DarValor(), 3.5f);
    EXPECT_EQ(leida.DarTropa(), objetivo);
    EXPECT_TRUE(leida.EstaActiva());
    // A null first argument is reported as an error by returning 1.
    EXPECT_EQ(leida.Serializar(nullptr, &contexto), 1);
}

}  // namespace
