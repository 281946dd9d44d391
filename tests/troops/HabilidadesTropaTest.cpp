// The troop's abilities: value blocks on the mana bases, usability, effect entries from
// activation to their end, mana regained over time, and the ability orders of the controller.
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "base/Texto.h"
#include "combat/actions/AccionAbandonarMapa.h"
#include "combat/actions/AccionConstruir.h"
#include "combat/actions/FabricaAcciones.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "movement/presentation/EmisorSonidosTropa.h"
#include "defs/DefHabilidad.h"
#include "defs/DefRaza.h"
#include "defs/Definiciones.h"
#include "map/Fortaleza.h"
#include "tests/combat/AccionHabilidadPrueba.h"
#include "tests/movement/MurallaPrueba.h"
#include "tests/troops/FormacionTropaPrueba.h"
#include "tests/world/ServiciosPrueba.h"
#include "troops/RestriccionesCivilizacion.h"
#include "world/NombresInternos.h"

namespace {

// The order codes of using an ability and using it on a wall, as restrictions name them.
constexpr int32_t kOrdenEjecutarHabilidad = 49;
// Kept apart from 49 because the two are restricted separately: a civilization barred from 50 can
// still use the same ability away from walls.
constexpr int32_t kOrdenEjecutarHabilidadMuralla = 50;

// Fixture for the ability tests. It builds on HabilidadPrueba, whose helpers define abilities,
// make troops and switch abilities to free, and it fixes the soldiers' mana so that the expected
// numbers can be worked out by hand.
class HabilidadesTropaTest : public HabilidadPrueba {
protected:
    void SetUp() override {
        HabilidadPrueba::SetUp();
        // The mana figures below rest on this value: a troop of 10 has a maximum of 10 x 1000 =
        // 10000, one of 3 has 3000. It is set after the base SetUp, which has to have made the
        // soldier definition first.
        soldado->manaMaximo = 1000;
    }
};

// --- value blocks ---

TEST_F(HabilidadesTropaTest, ValueBlocksTakeTheBaseOfTheirOriginAndTruncate) {
    TDefHabilidad* minima = Habilidad("FRENESI", 0);
    // The minimum is a share of one soldier's mana, 50 % of 1000 = 500. The usability check at the
    // end of the test multiplies it by the 10 soldiers.
    minima->minimoMana = Valor(false, 50.0f, ORIGEN_MAXIMO_MANA_UNIDAD);
    // The formation holds more than the 10 soldiers made, so the troop's maximum (10000) and the
    // whole troop's maximum (12000) differ and the two origins can't be confused.
    filas.maximoUnidades = 12;
    CTropa* tropa = Tropa(10, &filas);
    struct Caso {
        const char* que;
        TValorHabilidad valor;
        bool porUnidades;
        int32_t esperado;
    };
    // The number after the percentage is the origin. Origin 3 is one soldier: 50 % of 1000 = 500,
    // and x 10 soldiers = 5000. Origin 1 is the present troop: 33 % of 10000 = 3300. Origin 2 is
    // the full formation: 33 % of 12000 = 3960. Origin 0 has no base, so a percentage gives 0. An
    // absolute value ignores both origin and soldier count and loses its fraction, 7.9 to 7.
    const Caso casos[] = {
        {"50 % of a soldier's mana, times the soldiers", Valor(false, 50.0f, 3), true, 5000},
        {"50 % of a soldier's mana", Valor(false, 50.0f, 3), false, 500},
        {"absolute 7.9", Valor(true, 7.9f, 3), true, 7},
        {"33 % of the troop's maximum", Valor(false, 33.0f, 1), false, 3300},
        {"33 % of the whole troop's maximum", Valor(false, 33.0f, 2), false, 3960},
        {"no origin", Valor(false, 33.0f, 0), false, 0},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(tropa->CalcularValor(caso.valor, caso.porUnidades), caso.esperado) << caso.que;
    }
    // Calcular takes the base straight from the caller. 33 % of 10 is 3.3, which is cut to 3.
    EXPECT_EQ(Valor(false, 33.0f, 3).Calcular(100.0f), 33);
    EXPECT_EQ(Valor(false, 33.0f, 3).Calcular(10.0f), 3);
    // DarManaMinimo answers per soldier (500), while PuedeUsarHabilidad compares the troop's mana
    // with 500 x 10 = 5000. That is why 4999 is refused and exactly 5000 is enough.
    EXPECT_EQ(tropa->DarManaMinimo(minima), 500);
    tropa->PonerMana(4999);
    EXPECT_FALSE(tropa->PuedeUsarHabilidad(minima, -1));
    tropa->PonerMana(5000);
    EXPECT_TRUE(tropa->PuedeUsarHabilidad(minima, -1));
}

TEST_F(HabilidadesTropaTest, TheManaBasesFollowTheCenturionAndTheMachinesCrew) {
    TDefUnidad* centurion = CDefinicionesTropaPrueba::Unidad("CENTURION", "CENTURION",
                                                             ESPECIAL_CENTURION, "CUADRO");
    // Different from both 1000 and any multiple of it that the three plain soldiers could give
    // with him, so a result of 3000 has to be looked at with the soldier count in mind.
    centurion->manaMaximo = 3000;
    filas.maximoUnidades = 12;
    CTropa* llana = Tropa(4, &filas);
    // 4 soldiers x 1000 now, 12 places x 1000 for the full formation, and 1000 for each soldier.
    EXPECT_EQ(llana->DarManaMaximo(), 4000);
    EXPECT_EQ(llana->DarManaMaximoCompleto(), 12000) << "the formation's 12 soldiers";
    EXPECT_EQ(llana->DarManaPorUnidad(), 1000);

    CTropa* mandada = Tropa(3, &filas);
    // The centurion joins as a fourth unit after the troop is made, so the bases have to be worked
    // out from the troop's present members.
    auto* jefe = new CUnidad;
    ASSERT_EQ(jefe->Init("CENTURION", CrearVector3(10.0f, 0.0f, 10.0f), 0.0f, &mundo), 0);
    ASSERT_TRUE(mandada->AnyadirUnidad(jefe));
    // With a centurion in the troop the soldiers stop counting: the sum would be 3 x 1000 + 3000 =
    // 6000, and the full formation more still, yet the three bases give his 3000.
    for (int32_t valor : {mandada->DarManaMaximo(), mandada->DarManaMaximoCompleto(),
                          mandada->DarManaPorUnidad()}) {
        EXPECT_EQ(valor, 3000) << "the centurion's own";
    }
}

// --- usability ---

TEST_F(HabilidadesTropaTest, FreeAbilitiesSkipTheManaButNotTheTypesListOrTheRestriction) {
    TDefHabilidad* cara = Habilidad("FRENESI", 0);
    // An absolute minimum of 900 is far above the 10 mana given below, so the first refusal can
    // come from mana alone.
    cara->minimoMana = Valor(true, 900.0f, 0);
    // The last argument keeps the ability off the soldier type's list. It has no minimum mana, so
    // a refusal can't be blamed on the cost.
    TDefHabilidad* ajena = Habilidad("FISICO", 0, false);
    CCivilizacion* civilizacion = mundo.CrearCivilizacion("Roma", nullptr, 0, "HUMANA");
    ASSERT_NE(civilizacion, nullptr);
    CTropa* tropa = Tropa(2, &filas);
    tropa->PonerCivilizacion(civilizacion);
    tropa->PonerMana(10);
    EXPECT_FALSE(tropa->PuedeUsarHabilidad(cara, -1));
    // From here the mana no longer counts, and the same ability with the same 10 mana is accepted.
    // The refusals that follow therefore come from the list and the restriction.
    Gratis(true);
    EXPECT_TRUE(tropa->PuedeUsarHabilidad(cara, -1));
    EXPECT_FALSE(tropa->PuedeUsarHabilidad(ajena, -1)) << "not its type's";
    ASSERT_NE(civilizacion->DarRestricciones(), nullptr);
    // Added last, because it closes the use of abilities for the civilization and would hide the
    // results checked above.
    ASSERT_EQ(civilizacion->DarRestricciones()->Introducir(kOrdenEjecutarHabilidad, nullptr,
                                                             nullptr, nullptr),
              0);
    EXPECT_FALSE(tropa->PuedeUsarHabilidad(cara, -1)) << "restricted";
}

TEST_F(HabilidadesTropaTest, ATargetAbilityOnAStructureNeedsAMachine) {
    TDefHabilidad* pilum = Habilidad("PILUM", 0);
    // The condition asks for a troop as target; the handle passed below belongs to a soldier,
    // which doesn't meet it.
    pilum->condiciones = FLAG_CONDICION_TARGET_TROPA;
    CTropa* sin = Tropa(2, &filas);
    CTropa* con = Tropa(2, &filas);
    // Any valid handle will do as the machine's id here, so the troop's own soldier lends his. The
    // two troops are otherwise made alike, and the difference in the answers comes from this id.
    con->PonerIdMaquina(con->DarUnidad(0)->DarHandle());
    // A soldier is no troop target.
    const int32_t objetivo = sin->DarUnidad(1)->DarHandle();
    EXPECT_FALSE(sin->PuedeUsarHabilidad(pilum, objetivo));
    EXPECT_TRUE(con->PuedeUsarHabilidad(pilum, objetivo));
}

TEST_F(HabilidadesTropaTest, AWallAbilityNeedsAWallSectionAtThePointAndItsRestrictionRefusesIt) {
    // Only this ability carries the wall condition. PILUM is defined without it and tried on the
    // same wall point, so its refusal can't come from the place.
    Habilidad("FRANCISCAS", 0)->condiciones = FLAG_CONDICION_TARGET_MURALLA;
    Habilidad("PILUM", 0);
    CCivilizacion* civilizacion = mundo.CrearCivilizacion("Roma", nullptr, 0, "HUMANA");
    ASSERT_NE(civilizacion, nullptr);
    CTropa* tropa = Tropa(2, &filas);
    tropa->PonerCivilizacion(civilizacion);
    CMapaLogico& mapa = mundo.DarMapa();
    auto* fortaleza = new CFortaleza;
    // The fortress spans x 12 to 18 and z 6 to 14, and the wall section inside it x 14 to 16 and z
    // 8 to 12. The point (15, 10) lies in the section, while (5, 5) is outside the fortress
    // altogether.
    fortaleza->Init(&mapa, 0, CrearVector2D(12.0f, 6.0f), CrearVector2D(18.0f, 14.0f));
    ASSERT_EQ(mapa.DarFortalezas().Insertar(fortaleza, -1), 0);
    prueba::SeccionMuralla(fortaleza, &mapa, 3, 14.0f, 8.0f, 16.0f, 12.0f);
    const TVector2D muro = CrearVector2D(15.0f, 10.0f);
    EXPECT_TRUE(tropa->PuedeUsarHabilidadMuralla("FRANCISCAS", muro));
    EXPECT_FALSE(tropa->PuedeUsarHabilidadMuralla("FRANCISCAS", CrearVector2D(5.0f, 5.0f)))
        << "no wall there";
    EXPECT_FALSE(tropa->PuedeUsarHabilidadMuralla("PILUM", muro)) << "not a wall ability";
    // The wall order is restricted, not the general one, so the last two checks must disagree
    // about the same ability.
    ASSERT_EQ(civilizacion->DarRestricciones()->Introducir(kOrdenEjecutarHabilidadMuralla, nullptr,
                                                             nullptr, nullptr),
              0);
    EXPECT_FALSE(tropa->PuedeUsarHabilidadMuralla("FRANCISCAS", muro)) << "restricted";
    EXPECT_TRUE(tropa->PuedeUsarHabilidad(BuscarDefHabilidad(InternarNombre("FRANCISCAS")), -1))
        << "the restriction binds only the wall";
}

// --- effects ---

TEST_F(HabilidadesTropaTest, APermanentEffectNeverEndsEvenWithoutMana) {
    TDefHabilidad* permanente = Habilidad("REZAR", FLAG_PERMANECER_ON);
    // A duration of one tick is outlasted by the five updates below, so an effect without the
    // permanent flag would have run out of time as well as of mana.
    permanente->tiempoDuracion = 1;
    CTropa* tropa = Tropa(2, &filas);
    tropa->ActivarHabilidad(permanente, nullptr);
    tropa->PonerMana(0);
    for (int i = 0; i < 5; i++) {
        tropa->ActualizarEfectos();
    }
    EXPECT_TRUE(tropa->TieneEfecto("REZAR"));
    bool vision = false;
    // The decision is also asked for directly, so that the answer doesn't depend on the update
    // loop leaving the entry alone for some other reason.
    EXPECT_FALSE(tropa->DebeTerminarEfecto(nullptr, permanente, &vision));
}

TEST_F(HabilidadesTropaTest, OnlyAnEffectThatKeepsTheSoldiersInForbidsLettingThemGo) {
    TDefHabilidad* frenesi = Habilidad("FRENESI", FLAG_MODIFICADOR);
    // The flag on this second effect is what blocks the release. FRENESI is active throughout the
    // test and by itself changes nothing, so the answer turns with RED being added and removed.
    TDefHabilidad* atadas = Habilidad("RED", FLAG_NO_SOLTAR_UNIDADES_COMBATE);
    CTropa* tropa = Tropa(2, &filas);
    tropa->ActivarHabilidad(frenesi, nullptr);
    EXPECT_TRUE(tropa->PuedeSoltarUnidades());
    tropa->ActivarHabilidad(atadas, nullptr);
    EXPECT_FALSE(tropa->PuedeSoltarUnidades());
    tropa->QuitarEfecto(atadas);
    EXPECT_TRUE(tropa->PuedeSoltarUnidades());
}

TEST_F(HabilidadesTropaTest, EndingTheMiddleEntryMovesTheLastThereAndTheLoopLooksAgain) {
    // The permanent flag keeps this entry through the update at the end, where the other two run
    // out.
    TDefHabilidad* a = Habilidad("FRENESI", FLAG_PERMANECER_ON);
    TDefHabilidad* b = Habilidad("REZAR", 0);
    TDefHabilidad* c = Habilidad("RED", 0);
    // One bit for each ability, so the active mask shows which are on: 0x1 + 0x2 + 0x4 = 0x7.
    a->flagsActivacion = 0x1;
    b->flagsActivacion = 0x2;
    c->flagsActivacion = 0x4;
    CTropa* tropa = Tropa(2, &filas);
    tropa->PonerMana(100);
    for (const TDefHabilidad* h : {a, b, c}) {
        tropa->ActivarHabilidad(h, nullptr);
    }
    EXPECT_EQ(tropa->DarHabilidadesActivas()[0], 0x7u);
    // Entry 1 is the middle one. The last entry is moved into its place instead of shifting the
    // list, so indexes held across a removal may name another effect. The mask loses 0x2 and
    // becomes 0x5.
    tropa->TerminarEfecto(1);
    ASSERT_EQ(tropa->DarNumEfectos(), 2);
    EXPECT_EQ(tropa->DarEfecto(1)->habilidad, c);
    EXPECT_EQ(tropa->DarHabilidadesActivas()[0], 0x5u);

    // Added again, this ability now goes to the end, giving the order a, c, b with the two that
    // will expire side by side.
    tropa->ActivarHabilidad(b, nullptr);
    b->tiempoDuracion = c->tiempoDuracion = 1;
    // Both entries are put at the end of their duration so that one update has to remove them
    // together. Removing entry 1 moves entry 2 into its place; a loop that stepped on at once
    // would miss it and leave two effects.
    const_cast<TEfectoTropa*>(tropa->DarEfecto(1))->ticks = 1;
    const_cast<TEfectoTropa*>(tropa->DarEfecto(2))->ticks = 1;
    tropa->ActualizarEfectos();
    ASSERT_EQ(tropa->DarNumEfectos(), 1) << "the moved entry ended in the same pass";
    EXPECT_EQ(tropa->DarEfecto(0)->habilidad, a);
}

TEST_F(HabilidadesTropaTest, ACenturionsBoostEndsWithItsSoldierItsAuraOrItsLevel) {
    TDefHabilidad* mejora = Habilidad("MEJORIA_CENTURION_NIVEL_1", FLAG_MEJORIA_CENTURION);
    mejora->nivelNecesario = 1;
    auto* raza = CDefinicionesTropaPrueba::Raza("Romanos", nullptr);
    // The thresholds make levels 0, 1 and 2. With 150 points the centurion is at level 1, which
    // the boost needs, and with 250 he is at level 2.
    for (int32_t umbral : {0, 100, 200}) {
        auto* nivel = CrearDefinicion<TNivelCenturion>();
        nivel->experiencia = umbral;
        ASSERT_EQ(raza->nivelesCenturion.Insertar(nivel, -1), 0);
    }
    CCivilizacion* civilizacion = mundo.CrearCivilizacion("Roma", nullptr, 0, "HUMANA");
    civilizacion->PonerRaza(raza);
    CTropa* suya = Tropa(1, &filas);
    CTropa* tropa = Tropa(2, &filas);
    suya->PonerCivilizacion(civilizacion);
    CUnidad* jefe = suya->DarUnidad(0);
    // The boosted troop keeps the handle of the centurion's unit, which belongs to another troop.
    // Through it the check reaches his aura and his experience.
    tropa->PonerIdUnidadVinculada(jefe->DarHandle());
    // With no mana left, the first case can only pass if the boost's end doesn't depend on mana.
    tropa->PonerMana(0);
    struct Caso {
        const char* que;
        int32_t experiencia;
        bool enAura;
        bool termina;
    };
    // Each ending case breaks one condition and keeps the other: 150 points but no aura, then in
    // the aura but with 250 points.
    const Caso casos[] = {
        {"bound, in the aura, at its level (whatever the mana)", 150, true, false},
        {"left the aura", 150, false, true},
        {"another level", 250, true, true},
    };
    for (const Caso& caso : casos) {
        jefe->PonerExperiencia(caso.experiencia);
        // The aura is emptied for each case, or the troop added in the first would still be in it
        // when the second tests having left.
        jefe->DarTropasEnAura().Vaciar();
        if (caso.enAura) {
            ASSERT_TRUE(jefe->DarTropasEnAura().Anyadir(tropa->DarHandle()));
        }
        bool vision = false;
        EXPECT_EQ(tropa->DebeTerminarEfecto(nullptr, mejora, &vision), caso.termina) << caso.que;
    }
    // -1 means no linked unit. The boost then has to end without looking up an aura or a level.
    tropa->PonerIdUnidadVinculada(-1);
    bool vision = false;
    EXPECT_TRUE(tropa->DebeTerminarEfecto(nullptr, mejora, &vision)) << "its soldier is gone";
}

// The level a centurion's points reach names its ability: in the race its troop type names, or
// the civilization's own race and experience without a soldier.
TEST_F(HabilidadesTropaTest, TheCenturionTypeIsTheHighestLevelReachedInTheRightRace) {
    auto* romanos = CDefinicionesTropaPrueba::Raza("Romanos", nullptr);
    auto* galos = CDefinicionesTropaPrueba::Raza("Galos", nullptr);
    // The two races have different thresholds and names, so the name returned shows which race was
    // searched.
    for (auto [raza, umbral, nombre] : {std::tuple{romanos, 0, "NIVEL_R0"},
                                        std::tuple{romanos, 100, "NIVEL_R1"},
                                        std::tuple{galos, 50, "NIVEL_G1"}}) {
        auto* nivel = CrearDefinicion<TNivelCenturion>();
        nivel->experiencia = umbral;
        CopiarTextoCortado(nivel->habilidad, sizeof(nivel->habilidad), nombre);
        ASSERT_EQ(raza->nivelesCenturion.Insertar(nivel, -1), 0);
    }
    CCivilizacion* civilizacion = mundo.CrearCivilizacion("Galia", nullptr, 0, "HUMANA");
    civilizacion->PonerRaza(galos);
    CUnidad* jefe = Tropa(1, &filas)->DarUnidad(0);
    struct Caso {
        const char* que;
        const char* razaTipo;
        const CUnidad* soldado;
        int32_t experiencia;  // the soldier's, else the civilization's
        const char* esperado;
    };
    // For the Romans 150 passes 0 and 100, giving NIVEL_R1; 0 reaches the first threshold exactly;
    // -1 reaches none. Without a soldier the Gauls' single threshold of 50 decides: 60 reaches it,
    // 10 doesn't. An undefined race gives null and doesn't fall back to the civilization's.
    const Caso casos[] = {
        {"the troop type's race, between two levels", "Romanos", jefe, 150, "NIVEL_R1"},
        {"the troop type's race, on the first threshold", "Romanos", jefe, 0, "NIVEL_R0"},
        {"below every level", "Romanos", jefe, -1, nullptr},
        {"a race nobody defined", "Nubios", jefe, 150, nullptr},
        {"no soldier: the civilization's race and experience", "Romanos", nullptr, 60,
         "NIVEL_G1"},
        {"no soldier, below the civilization's only level", "Romanos", nullptr, 10, nullptr},
    };
    for (const Caso& caso : casos) {
        // This soldado is the fixture's soldier definition, not the field of the case. The race is
        // changed in the definition, so it applies to the unit made before the loop.
        CopiarTextoCortado(soldado->raza, sizeof(soldado->raza), caso.razaTipo);
        // The unit and the civilization get the same points, so the race alone tells the two ways
        // apart: 60 points would give NIVEL_R0 among the Romans, but NIVEL_G1 is expected.
        jefe->PonerExperiencia(caso.experiencia);
        civilizacion->PonerExperiencia(caso.experiencia);
        // EXPECT_EQ compares two char pointers by address, so the expected name has to be interned
        // to match the one returned.
        const char* esperado = caso.esperado ? InternarNombre(caso.esperado) : nullptr;
        EXPECT_EQ(civilizacion->TipoCenturion(caso.soldado), esperado) << caso.que;
    }
}

// --- mana over time ---

TEST_F(HabilidadesTropaTest, RegainedManaHasAFloorOfOneIsCappedAndPaysTheFormation) {
    soldado->manaCrecimiento = 5;
    filas.maximoUnidades = 20;
    CTropa* tropa = Tropa(3, &filas);
    tropa->CambiarFormacion(&filas);
    EXPECT_EQ(tropa->DarRecuperacionMana(), 1) << "trunc(3 / 20 x 5) = 0, raised to 1";
    // With a maximum of 0 the division uses 1 instead: 3 / 1 x 5 = 15. It stays 0 for the cases
    // below, so each of them regains 15.
    filas.maximoUnidades = 0;
    EXPECT_EQ(tropa->DarRecuperacionMana(), 15) << "no maximum counts as one soldier";
    struct Caso {
        int32_t mana;
        int32_t consume;
        int32_t esperado;
    };
    // 100 + 15 = 115. 2995 + 15 is capped at 3 x 1000 = 3000. With a cost of 10 the cap comes
    // first, 3000 - 10 = 2990; paying before the cap would give 3000. Last, 5 + 15 - 30 is below
    // zero and stops at 0.
    const Caso casos[] = {{100, 0, 115}, {2995, 0, 3000}, {2995, 10, 2990}, {5, 30, 0}};
    for (const Caso& caso : casos) {
        filas.manaConsume = caso.consume;
        tropa->PonerMana(caso.mana);
        tropa->RecuperarMana();
        EXPECT_EQ(tropa->DarMana(), caso.esperado) << caso.mana << " " << caso.consume;
    }
}

// --- ability orders ---

TEST(TipoAccionHabilidadTest, EachAbilityNameGivesItsActionType) {
    struct Caso {
        const char* nombre;
        uint32_t flags;
        int32_t tipo;
    };
    // PILUM appears twice: with the launchable flag it still gives 35, so the name goes before the
    // flag. FRENESI, a modifier with no action of its own, gives -1.
    const Caso casos[] = {
        {"PILUM", 0, 35},          {"RED", 0, 36},
        {"FRANCISCAS", 0, 37},     {"BOLEADORAS", 0, 38},
        {"REZAR", 0, 39},          {"REZAR_PROJIMO", 0, 40},
        {"REZAR_ROBAR", 0, 41},    {"CEGAR_TROPA", 0, 42},
        {"CEGAR_ZONA", 0, 43},     {"CRIATURAS_BOSQUE", 0, 44},
        {"ALMAS", 0, 45},          {"CARGA_EMPALADORA", 0, 46},
        {"ESPEJISMO_MANEJABLE", 0, 47}, {"CURACION_RAPIDA", 0, 30},
        {"KIT_CURACION_EXTRA", 0, 31}, {"DISPARO_FUEGO", FLAG_LANZABLE, 26},
        {"FRENESI", FLAG_MODIFICADOR, -1}, {"PILUM", FLAG_LANZABLE, 35},
    };
    for (const Caso& caso : casos) {
        TDefHabilidad habilidad;
        // The name is interned as in loaded definitions, since names from InternarNombre can be
        // compared by address.
        habilidad.nombre = InternarNombre(caso.nombre);
        habilidad.flagsTipo = caso.flags;
        EXPECT_EQ(TipoAccionHabilidad(&habilidad), caso.tipo) << caso.nombre;
    }
    EXPECT_EQ(TipoAccionHabilidad(nullptr), -1);
}

TEST_F(HabilidadesTropaTest, AModifierOffTheTableIsOnlySwitchedOn) {
    TDefHabilidad* frenesi = Habilidad("FRENESI", FLAG_MODIFICADOR);
    frenesi->flagsActivacion = FLAG_HABILIDAD_FRENESI;
    CTropa* tropa = Tropa(2, &filas);
    // The answer 1 means the order was carried out, although no action was created: the ability is
    // switched on at once and the controller stays without an action.
    EXPECT_EQ(tropa->DarControl().EjecutarHabilidadPorNombre("FRENESI", -1, {}), 1);
    EXPECT_EQ(tropa->DarControl().DarAccion(), nullptr);
    EXPECT_TRUE(tropa->TieneHabilidadActiva("FRENESI"));
    EXPECT_EQ(tropa->DarControl().EjecutarHabilidadPorNombre("FRENESI", -1, {}), 1)
        << "already active";
    EXPECT_EQ(tropa->DarNumEfectos(), 1);
    // An unknown name answers 0 and leaves the one effect as it was. The repeated order before it
    // answered 1 without adding a second entry.
    EXPECT_EQ(tropa->DarControl().EjecutarHabilidadPorNombre("NO_EXISTE", -1, {}), 0);
    EXPECT_EQ(tropa->DarNumEfectos(), 1);
}

TEST_F(HabilidadesTropaTest, FireAndGrapeshotAnswerForEachOther) {
    TDefHabilidad* fuego = Habilidad("DISPARO_FUEGO", FLAG_MODIFICADOR);
    TDefHabilidad* metralla = Habilidad("DISPARO_METRALLA", FLAG_MODIFICADOR);
    fuego->flagsActivacion = FLAG_HABILIDAD_DISPARO_FUEGO;
    metralla->flagsActivacion = FLAG_HABILIDAD_DISPARO_METRALLA;
    CTropa* tropa = Tropa(2, &filas);
    EXPECT_FALSE(tropa->DarControl().TieneHabilidadActiva("DISPARO_FUEGO"));
    // Just grapeshot is switched on. The controller then reports fire as active too, while the
    // troop's own check still goes by the exact ability, so the two functions can't be swapped.
    tropa->ActivarHabilidad(metralla, nullptr);
    EXPECT_TRUE(tropa->DarControl().TieneHabilidadActiva("DISPARO_FUEGO"));
    EXPECT_FALSE(tropa->TieneHabilidadActiva("DISPARO_FUEGO"));
}

TEST_F(HabilidadesTropaTest, BuildingTwiceSetsTheBoostThenAnswersIt) {
    Habilidad("CONSTRUCCION", 0);
    CTropa* tropa = Tropa(2, &filas);
    // The pointer is kept to read the boost from the action and to show at the end that neither
    // order replaced it.
    auto* construir = new CAccionConstruir;
    tropa->DarControl().PonerAccion(construir);
    ASSERT_EQ(tropa->DarControl().DarTipoAccion(), kAccionConstruir);
    // The first order answers 0 even though it sets the boost, so here 0 doesn't mean that nothing
    // happened. The second finds the boost set and answers 1.
    EXPECT_EQ(tropa->DarControl().EjecutarHabilidadPorNombre("CONSTRUCCION", -1, {}), 0);
    EXPECT_TRUE(construir->DarConstruccionRapida());
    EXPECT_EQ(tropa->DarControl().EjecutarHabilidadPorNombre("CONSTRUCCION", -1, {}), 1);
    EXPECT_EQ(tropa->DarControl().DarAccion(), construir);
}

// A troop's sound emitter that counts its release cues.
class CEmisorSoltar : public CEmisorSonidosTropa {
public:
    int32_t DarTipo() const override { return 0; }
    void SoltarFamiliar() override { soltados++; }
    int soltados = 0;
};

TEST_F(HabilidadesTropaTest, AReleasedFamiliarFollowsTheTargetWithItsCueAndTheAbilityGoesOn) {
    TDefHabilidad* soltar = Habilidad("SOLTAR_FAMILIAR_LOBO", FLAG_FAMILIAR_HABILIDAD);
    soltar->flagsActivacion = FLAG_HABILIDAD_SOLTAR_FAMILIAR;
    CTropa* explorador = Tropa(1, &filas);
    CTropa* lobo = Tropa(1, &filas, 12.0f, 10.0f);
    const CTropa* presa = Tropa(2, &filas, 15.0f, 10.0f);
    // The emitter goes on the wolf's troop, not the explorer's, so the count shows that the cue is
    // sounded by the familiar released.
    auto* emisor = new CEmisorSoltar;
    lobo->PonerEmisor(emisor);
    // The record ties the wolf's unit to the explorer's, and it is how the order given to the
    // explorer reaches the wolf's controller.
    ASSERT_TRUE(explorador->DarUnidad(0)->PonerRegistroFamiliar(lobo->DarUnidad(0)->DarHandle(),
                                                                FAMILIAR_LOBO));
    // The target is the prey troop's handle. One order has effects on both sides: the wolf gets
    // the following action, and the explorer keeps the ability active.
    EXPECT_EQ(explorador->DarControl().EjecutarHabilidad(soltar, presa->DarHandle(), {}), 1);
    EXPECT_EQ(emisor->soltados, 1);
    EXPECT_EQ(lobo->DarControl().DarTipoAccion(), ACCION_FAMILIAR_SEGUIR);
    EXPECT_TRUE(explorador->TieneHabilidadActiva("SOLTAR_FAMILIAR_LOBO"));
}

// --- small effects ---

TEST_F(HabilidadesTropaTest, RapidFireDoublesTheLivingShootersTickLengthWhileItLasts) {
    TDefHabilidad* rapido = Habilidad("DISPARO_RAPIDO", FLAG_MODIFICADOR);
    rapido->flagsActivacion = FLAG_HABILIDAD_DISPARO_RAPIDO;
    CTropa* tropa = Tropa(3, &filas);
    // The third soldier is dead before the ability starts, so his tick length must stay at 66 in
    // the checks that follow.
    tropa->DarUnidad(2)->PonerVida(0);
    // Reads the three lengths afresh at each call, so the same helper serves before, during and
    // after the effect.
    auto duraciones = [&] {
        std::vector<int32_t> d;
        for (int i = 0; i < 3; i++) {
            d.push_back(tropa->DarUnidad(i)->DarCuerpo()->DarDuracionTick());
        }
        return d;
    };
    const std::vector<int32_t> base = {66, 66, 66};
    // Asking for the effect without the ability active must change nothing.
    tropa->AplicarDisparoRapido(true);
    EXPECT_EQ(duraciones(), base) << "only while the ability is active";
    tropa->ActivarHabilidad(rapido, nullptr);
    tropa->AplicarDisparoRapido(true);
    // 66 x 2 = 132 for the two living soldiers.
    EXPECT_EQ(duraciones(), (std::vector<int32_t>{132, 132, 66})) << "the dead keep theirs";
    tropa->AplicarDisparoRapido(false);
    EXPECT_EQ(duraciones(), base);
    tropa->AplicarDisparoRapido(true);
    // The effect is on when the ability is removed, and no call with false follows, so the removal
    // itself has to put 66 back.
    tropa->QuitarHabilidadPorNombre("DISPARO_RAPIDO");
    EXPECT_EQ(duraciones(), base) << "its end restores the base";
}

TEST_F(HabilidadesTropaTest, LeavingRunsOnceToTheGivenPointOrJustInsideTheNearestEdge) {
    struct TCaso {
        const char* nombre;
        bool conPunto;
        TVector2D esperado;
    };
    // From (10, 3) the edge z = 0 is 3 away and x = 0 is 10 away, so the troop keeps its x and
    // goes to z = 0.1, just inside the map. A given point is taken as it is.
    const TCaso casos[] = {
        {"to the nearest edge", false, CrearVector2D(10.0f, 0.1f)},
        {"to the given point", true, CrearVector2D(2.0f, 18.0f)},
    };
    for (const TCaso& c : casos) {
        CTropa* tropa = Tropa(2, &filas, 10.0f, 3.0f);
        const TVector2D punto = CrearVector2D(2.0f, 18.0f);
        // Null asks the troop to choose the nearest edge itself.
        tropa->IniciarRegresoBosque(c.conPunto ? &punto : nullptr);
        ASSERT_TRUE(tropa->DarControl().EstaYendoAPunto()) << c.nombre;
        // The cast isn't checked at run time. It relies on the order above having set this kind of
        // action, which the assertion before it supports.
        const auto* accion = static_cast<const CAccionAbandonarMapa*>(tropa->DarControl().DarAccion());
        EXPECT_FLOAT_EQ(accion->DarPunto().x, c.esperado.x) << c.nombre;
        EXPECT_FLOAT_EQ(accion->DarPunto().z, c.esperado.z) << c.nombre;
        const TVector2D otro = CrearVector2D(5.0f, 5.0f);
        // A second order with another point must be ignored while the first is under way; the same
        // action pointer shows that it was not replaced.
        tropa->IniciarRegresoBosque(&otro);
        EXPECT_EQ(tropa->DarControl().DarAccion(), accion) << c.nombre << ": only once";
    }
}

}  // namespace
