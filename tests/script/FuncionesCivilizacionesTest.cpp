// The civilization and alliance built-ins: alliances made and broken by name, sides made neutral,
// troops seen by a side or standing near one of its troops recruited, and unknown names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orders/Diplomacia.h"
#include "script/FuncionesCivilizaciones.h"
#include "script/HandleMundo.h"
#include "tests/script/FuncionesMundoPrueba.h"

namespace {

// Romanos (0), Galos (1) and Hunos (2), each its own player, with the alliance matrix made.
class FuncionesCivilizacionesTest : public FuncionesMundoPrueba {
public:
    // The order matters. The diplomacy state exists before the base fixture builds its world, and
    // IniciarAlianzas comes last because it takes no arguments and has to work from the sides,
    // players and index count already in place.
    void SetUp() override {
        IniciarDiplomacia();
        FuncionesMundoPrueba::SetUp();
        hunos = NuevaCivilizacionIniciada(2, "Hunos");
        for (CCivilizacion* civilizacion : {romanos, galos, hunos}) {
            AnyadirJugadorDeCivilizacion(civilizacion);
        }
        // The fixture numbered the sides itself, in creation order.
        DarDiplomacia().numIndices = 3;
        // A failed assertion in SetUp makes gtest skip the test body, so no test runs without the
        // alliance matrix.
        ASSERT_EQ(IniciarAlianzas(), 0);
    }
    // Undoes SetUp in reverse: the world goes first, while the diplomacy state it was built over
    // still exists.
    void TearDown() override {
        FuncionesMundoPrueba::TearDown();
        TerminarDiplomacia();
    }
    // Asks through the script built-in instead of reading the matrix, so each check also covers
    // the lookup of both names. An unknown name therefore gives false, just as a pair without an
    // alliance does.
    bool Aliadas(const char* a, const char* b) {
        return LlamarBool(civilizaciones_script::EstanAliadas, {Texto(a), Texto(b)});
    }
    // A troop of the side at the point, seen by the sides of the mask.
    CTropa* Tropa(CCivilizacion* civilizacion, float x, float z, uint16_t vistaPor) {
        // In the mask, bit 0 stands for Romanos: 0x1 is a troop Romanos see, 0x2 one they don't
        // see, and 0 one seen by nobody.
        CTropa* tropa = NuevaTropa(civilizacion, CrearVector2D(x, z));
        tropa->PonerMascaraVisibilidad(vistaPor);
        return tropa;
    }

    // Filled in SetUp with index 2, after the two sides that the base fixture provides.
    CCivilizacion* hunos = nullptr;
};

TEST_F(FuncionesCivilizacionesTest, AlliancesByName) {
    // Galos start out neutral so that the next call can be seen to clear the flag as well as make
    // the alliance.
    galos->PonerNeutral(true);
    Llamar(civilizaciones_script::CrearAlianzaPorNombre, {Texto("Romanos"), Texto("Galos")});
    EXPECT_FALSE(galos->EsNeutral());
    EXPECT_TRUE(Aliadas("Romanos", "Galos"));
    EXPECT_FALSE(Aliadas("Romanos", "Hunos"));

    // With these two calls the three sides are allied pair by pair. Breaking Romanos from Galos
    // then takes the first-named side out of its alliance with Hunos too, while Galos and Hunos
    // stay allied.
    Llamar(civilizaciones_script::CrearAlianzaPorNombre, {Texto("Romanos"), Texto("Hunos")});
    Llamar(civilizaciones_script::CrearAlianzaPorNombre, {Texto("Galos"), Texto("Hunos")});
    Llamar(civilizaciones_script::RomperAlianzaPorNombre, {Texto("Romanos"), Texto("Galos")});
    EXPECT_FALSE(Aliadas("Romanos", "Galos"));
    EXPECT_FALSE(Aliadas("Romanos", "Hunos"));
    EXPECT_TRUE(Aliadas("Galos", "Hunos"));
    EXPECT_TRUE(Diagnosticos().empty());

    // A handle, a missing argument or an unknown name answers FALSE, silently.
    const CValorScript civ = Llamar(civilizaciones_script::DarCivilizacion, {Texto("Galos")});
    EXPECT_FALSE(LlamarBool(civilizaciones_script::EstanAliadas, {civ, Texto("Hunos")}));
    EXPECT_FALSE(LlamarBool(civilizaciones_script::EstanAliadas, {Texto("Galos")}));
    EXPECT_FALSE(Aliadas("Galos", "Vandalos"));
    EXPECT_TRUE(Diagnosticos().empty());

    // Galos exists, so just the missing side is reported. The two built-ins word the message
    // differently, one without and one with the accent in "civilización", and the comparison is
    // exact, so the texts can't be merged without changing this test.
    Llamar(civilizaciones_script::CrearAlianzaPorNombre, {Texto("Vandalos"), Texto("Galos")});
    Llamar(civilizaciones_script::CivilizacionSetMantenerPosicion,
           {Texto("Vandalos"), Logico(true)});
    EXPECT_EQ(Diagnosticos(), (std::vector<std::string>{"La civilizacion Vandalos no existe",
                                                        "La civilización Vandalos no existe"}));
}

TEST_F(FuncionesCivilizacionesTest, NeutralAndHandles) {
    Llamar(civilizaciones_script::NeutralizarCivilizacion, {Texto("Hunos"), Logico(true)});
    EXPECT_TRUE(hunos->EsNeutral());
    // A float is not taken as a logical value. If 0 were converted to FALSE, this call would end
    // the neutrality set above; instead it changes nothing.
    Llamar(civilizaciones_script::NeutralizarCivilizacion, {Texto("Hunos"), Real(0)});
    EXPECT_TRUE(hunos->EsNeutral());
    const CValorScript civ = Llamar(civilizaciones_script::DarCivilizacion, {Texto("Hunos")});
    // The type is asserted before the cast below, since static_cast does no check of its own.
    ASSERT_EQ(civ.DarTipo(), SCRIPT_HANDLE);
    EXPECT_EQ(static_cast<CHandleTrgCiv*>(civ.DarHandle())->DarCivilizacion(), hunos);
    // An unknown name gives a null handle. That differs from CrearCivilizacion with missing
    // arguments, which returns a handle that is not null but holds no civilization.
    EXPECT_EQ(Llamar(civilizaciones_script::DarCivilizacion, {Texto("Nadie")}).DarHandle(),
              nullptr);
}

TEST_F(FuncionesCivilizacionesTest, ACivilizationMadeInPlayJoinsTheAlliances) {
    const CValorScript civ =
        Llamar(civilizaciones_script::CrearCivilizacion,
               {Texto("Vandalos"), Texto("NINGUNA"), Real(3.7f), Texto("NEUTRAL")});
    ASSERT_EQ(civ.DarTipo(), SCRIPT_HANDLE);
    CCivilizacion* vandalos = static_cast<CHandleTrgCiv*>(civ.DarHandle())->DarCivilizacion();
    ASSERT_NE(vandalos, nullptr);
    // The index is the next one after 0, 1 and 2. The colour comes from the 3.7 argument, cut to
    // 3; rounding would have given 4.
    EXPECT_EQ(vandalos->DarIndice(), 3);
    EXPECT_EQ(vandalos->DarIndiceColor(), 3);
    EXPECT_TRUE(vandalos->EsNeutral());
    // The alliance matrix was made for three sides, so these questions about index 3 show that it
    // also answers for a side added later: allied with itself and with nobody else yet.
    EXPECT_TRUE(Aliadas("Vandalos", "Vandalos"));
    EXPECT_FALSE(Aliadas("Vandalos", "Romanos"));
    // The alliance is made with Vandalos named first and checked below with Romanos first, so it
    // has to hold in both directions. As with Galos in the first test, it also ends the
    // neutrality.
    Llamar(civilizaciones_script::CrearAlianzaPorNombre, {Texto("Vandalos"), Texto("Romanos")});
    EXPECT_FALSE(vandalos->EsNeutral());
    EXPECT_TRUE(Aliadas("Romanos", "Vandalos"));
    EXPECT_FALSE(Aliadas("Galos", "Vandalos"));
    // A creation without its arguments gives a handle that holds no civilization.
    const CValorScript vacia = Llamar(civilizaciones_script::CrearCivilizacion, {Texto("Godos")});
    ASSERT_NE(vacia.DarHandle(), nullptr);
    EXPECT_EQ(static_cast<CHandleTrgCiv*>(vacia.DarHandle())->DarCivilizacion(), nullptr);
    EXPECT_TRUE(Diagnosticos().empty());
}

TEST_F(FuncionesCivilizacionesTest, TroopLimitsTakeOnlyAFloatAndClampIt) {
    // The fraction is dropped, not rounded: 12.9 becomes 12.
    Llamar(civilizaciones_script::MaxTropasCiv, {Texto("Hunos"), Real(12.9f)});
    EXPECT_EQ(hunos->DarMaxTropas(), 12);
    // Text is not converted to a number and an unknown side is ignored without a message, so the
    // limit stays at 12 after both calls.
    Llamar(civilizaciones_script::MaxTropasCiv, {Texto("Hunos"), Texto("20")});
    Llamar(civilizaciones_script::MaxTropasCiv, {Texto("Vandalos"), Real(20)});
    EXPECT_EQ(hunos->DarMaxTropas(), 12);
    // 1e10 doesn't fit in 32 bits, and converting it directly would be undefined behaviour, so the
    // limit stops at the largest int32_t.
    Llamar(civilizaciones_script::MaxTropasCiv, {Texto("Hunos"), Real(1e10f)});
    EXPECT_EQ(hunos->DarMaxTropas(), 2147483647);
    EXPECT_TRUE(Diagnosticos().empty());
}

TEST_F(FuncionesCivilizacionesTest, SeenTroopsAndRecruiting) {
    Tropa(romanos, 0, 0, 0);
    CTropa* lejana = Tropa(galos, 500, 500, 0x1);
    // With the near flag TRUE being seen is not enough: the troop stands about 707 units from the
    // Roman one at the origin. Without the flag the same troop counts.
    EXPECT_FALSE(LlamarBool(civilizaciones_script::VisibleTropaDeOtraCiv,
                            {Texto("Romanos"), Texto("Galos"), Logico(true)}));
    // A float in place of the near flag counts as FALSE.
    EXPECT_TRUE(LlamarBool(civilizaciones_script::VisibleTropaDeOtraCiv,
                           {Texto("Romanos"), Texto("Galos"), Real(1)}));
    // Hunos have no troops in this test, so there is nothing to see.
    EXPECT_FALSE(LlamarBool(civilizaciones_script::VisibleTropaDeOtraCiv,
                            {Texto("Romanos"), Texto("Hunos")}));

    // Recruiting by sight ignores distance, so the far troop changes side. It must also leave the
    // troop list of Galos, or two sides would hold it.
    EXPECT_TRUE(LlamarBool(civilizaciones_script::ReclutarTropasVisibles,
                           {Texto("Romanos"), Texto("Galos")}));
    EXPECT_EQ(lejana->DarCivilizacion(), romanos);
    EXPECT_EQ(galos->DarTropas().DarNumElementos(), 0);
    EXPECT_TRUE(Diagnosticos().empty());
}

TEST_F(FuncionesCivilizacionesTest, RecruitingWithRadiusZeroTakesOnlyATroopOnTheSpot) {
    CTropa* jefe = Tropa(romanos, 10, 10, 0);
    // The built-in finds its troop by name, so the name has to be registered before the call.
    mundo.RegistrarNombreEnte(jefe, "Jefe");
    // Three candidates separate the conditions: one on the spot and seen, one seen but half a unit
    // away, and one on the spot that Romanos can't see. Radius 0 still accepts distance 0, so the
    // limit is inclusive.
    CTropa* encima = Tropa(hunos, 10, 10, 0x1);
    CTropa* cerca = Tropa(hunos, 10.5f, 10, 0x1);
    CTropa* oculta = Tropa(hunos, 10, 10, 0x2);
    EXPECT_TRUE(LlamarBool(civilizaciones_script::ReclutarTropasCerca,
                           {Texto("Jefe"), Texto("Hunos"), Real(0)}));
    EXPECT_EQ(encima->DarCivilizacion(), romanos);
    EXPECT_EQ(cerca->DarCivilizacion(), hunos);
    EXPECT_EQ(oculta->DarCivilizacion(), hunos);
    // A radius of 100 rules out distance as the reason for these two refusals: Galos have no
    // troops, and no troop is called Nadie.
    EXPECT_FALSE(LlamarBool(civilizaciones_script::ReclutarTropasCerca,
                            {Texto("Jefe"), Texto("Galos"), Real(100)}));
    EXPECT_FALSE(LlamarBool(civilizaciones_script::ReclutarTropasCerca,
                            {Texto("Nadie"), Texto("Hunos"), Real(100)}));
    EXPECT_TRUE(Diagnosticos().empty());
}

}  // namespace
