// Who is an enemy or an ally, and the searches and threats around troops, in the behaviour world:
// Roma and Etruria allied (one player), Galia the enemy of both, and a neutral side; troops
// placed by hand and seen by Roma's player only where a case says so.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/ParejaBandos.h"
#include "ai/tactics/TacticaProtegerse.h"
#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "defs/DefEstructura.h"
#include "defs/Definiciones.h"
#include "map/Fortaleza.h"
#include "structures/Andamio.h"
#include "structures/Estructura.h"
#include "tests/ai/TropasIAPrueba.h"
#include "troops/Unidad.h"
#include "world/NombresInternos.h"
#include "world/Zona.h"

namespace {

// The visibility mask of Roma's player.
constexpr uint16_t kVistaRoma = 1u << 0;

// A structure whose kind the test sets, as a village's loading does.
class CEstructuraPrueba : public CEstructura {
public:
    using CEstructura::PonerTipoEstructura;
    // An owner set by the test wins; with duenyo left null the base class answers, so a structure
    // whose owner is never set behaves like any other in the world.
    CCivilizacion* DarCivilizacion() const override {
        return duenyo ? duenyo : CEstructura::DarCivilizacion();
    }

    // The owner the test gives it; null: the world's neutral side.
    CCivilizacion* duenyo = nullptr;
};

// Adds a neutral side to the troop fixture, plus two builders: Tropa places a troop with or
// without Roma's sight of it, and DefEstructura registers a structure definition that code under
// test can find by its name.
class BusquedasEnemigosTest : public TropasIAPrueba {
protected:
    void SetUp() override {
        // The base fixture goes first, because the neutral side is added to the world that it
        // prepares.
        TropasIAPrueba::SetUp();
        nadie = Civilizacion("Nadie", 3);
        ASSERT_NE(nadie, nullptr);
        // Creating the side is not enough: until this flag is set nothing tells it apart from an
        // ordinary rival.
        nadie->PonerNeutral(true);
    }

    // A troop of the side at (x, z), seen by Roma's player when vista is set.
    CTropa* Tropa(CCivilizacion* civilizacion, float x, float z, bool vista = true) {
        CTropa* tropa = NuevaTropa(civilizacion, x, z);
        if (tropa) {
            // The mask is replaced whole rather than or-ed, so with vista false no player's bit is
            // left, whatever the troop started with.
            tropa->PonerMascaraVisibilidad(vista ? kVistaRoma : 0);
        }
        // A failed creation comes back as null, which is why the tests check their pointers with
        // ASSERT_TRUE before using them.
        return tropa;
    }

    // A structure of the named definition of the type, registered for the test.
    static TDefEstructura* DefEstructura(const char* nombre, const char* tipo) {
        auto* definicion = CrearDefinicion<TDefEstructura>();
        // Defaults go in first so that the name, type and life set below have the last word.
        EXPECT_EQ(definicion->PonerValoresPorDefecto(), 0);
        // The copy is bounded by the size of the field: a longer name would be cut short, and a
        // lookup by the full name would then miss it.
        std::snprintf(definicion->nombre, sizeof definicion->nombre, "%s", nombre);
        definicion->tipo = InternarNombre(tipo);
        definicion->vida = 100;
        // The definition is handed to the shared list and not deleted here; the pointer returned
        // to the test is only for use, not for ownership.
        DarListaDefEstructuras()->Anyadir(definicion);
        return definicion;
    }

    // Set in SetUp and left to the world. Neither Roma nor Galia counts it as an enemy, so it
    // serves as a near bystander in the searches.
    CCivilizacion* nadie = nullptr;
};

// Enmity needs two different sides that are neither allied nor neutral. The table breaks one of
// these conditions at a time, and the null case shows that a missing side is nobody's enemy.
TEST_F(BusquedasEnemigosTest, AlliesAndTheNeutralSideAreNobodysEnemies) {
    struct Caso {
        CCivilizacion* a;
        CCivilizacion* b;
        bool enemigas;
    };
    const Caso casos[] = {
        {roma, etruria, false},
        {roma, galia, true},
        {roma, nadie, false},
        {nadie, galia, false},
        {roma, roma, false},
        {roma, nullptr, false},
    };
    for (const Caso& caso : casos) {
        // The label prints the second side's player, or -1 for the null case, where there is no
        // object to ask.
        EXPECT_EQ(SonCivilizacionesEnemigas(caso.a, caso.b), caso.enemigas)
            << (caso.b ? caso.b->DarJugador() : -1);
    }
}

// Each troop except dentro breaks exactly one condition of the search, so a wrong result points at
// the condition that was lost.
TEST_F(BusquedasEnemigosTest, EnemiesInARadiusAreSeenFreeAndStrictlyInside) {
    const TVector2D centro = CrearVector2D(5.0f, 15.0f);
    // Measured from x = 5 this troop is 14.9 - 5 = 9.9 away, inside the radius of 10. The next one
    // is exactly 10 away and stays out, because the comparison is strict.
    CTropa* dentro = Tropa(galia, 14.9f, 15.0f);
    CTropa* borde = Tropa(galia, 15.0f, 15.0f);
    CTropa* guarnecida = Tropa(galia, 5.0f, 20.0f);
    CTropa* oculta = Tropa(galia, 5.0f, 10.0f, false);
    CTropa* familiar = Tropa(galia, 8.0f, 15.0f);
    CTropa* aliada = Tropa(etruria, 6.0f, 15.0f);
    CTropa* neutral = Tropa(nadie, 4.0f, 15.0f);
    ASSERT_TRUE(dentro && borde && guarnecida && oculta && familiar && aliada && neutral);
    // No structure with this id is created here; holding an id is enough for the troop to count as
    // garrisoned.
    guarnecida->AsignarEstructura(12345);
    // The flag is or-ed into the present ones so that the troop keeps its others. It alone keeps
    // this troop out of the result, since it is visible and only 3 cells from the centre.
    familiar->PonerFlags(familiar->DarFlags() | FLAG_TROPA_SIN_RESALTE);

    std::vector<CTropa*> enemigos;
    BuscarEnemigosEnRadio(centro, 10.0f, &mundo, roma, &enemigos);
    EXPECT_EQ(enemigos, std::vector<CTropa*>{dentro});
    EXPECT_FALSE(EsTropaEnemigaVisible(roma, guarnecida)) << "its soldiers are garrisoned";
    EXPECT_FALSE(EsTropaEnemigaVisible(roma, oculta));
    // The free test asks for less than the visible one: the same hidden troop fails the check
    // above and passes here, because sight plays no part in it.
    EXPECT_TRUE(EsTropaEnemigaLibre(roma, oculta));
    EXPECT_FALSE(EsTropaEnemigaVisible(roma, nullptr));
    EXPECT_FALSE(EsTropaEnemigaLibre(nullptr, oculta));
    // The made-up id is taken off again so that nothing running later, such as the teardown, meets
    // a troop tied to a structure that does not exist.
    guarnecida->AsignarEstructura(-1);
}

TEST_F(BusquedasEnemigosTest, ASecondSearchMovesTheTroopsItFindsAgainToTheEnd) {
    // Sight is read from the unit definition that the fixture's troops share, so it is set there.
    // With 5 cells, propia at x = 10 sees both x, 2 away, and y, 3 away.
    soldado->radioVision = 5;
    CTropa* x = Tropa(galia, 12.0f, 10.0f);
    CTropa* y = Tropa(galia, 13.0f, 10.0f);
    CTropa* propia = Tropa(roma, 10.0f, 10.0f);
    ASSERT_TRUE(x && y && propia);
    std::vector<CTropa*> enemigos;
    BuscarEnemigosEnRadio(CrearVector2D(10.0f, 10.0f), 5.0f, &mundo, roma, &enemigos);
    ASSERT_EQ(enemigos, (std::vector<CTropa*>{x, y}));
    // The list is now x, y, propia. The search by sight takes x and y out and appends them again,
    // giving propia, x, y; if it merely skipped troops already listed, the order would not change.
    enemigos.push_back(propia);

    BuscarEnemigosEnVisionTropa(propia->DarHandle(), &mundo, roma, &enemigos);
    EXPECT_EQ(enemigos, (std::vector<CTropa*>{propia, x, y}));
    BuscarEnemigosEnVisionTropa(HandleMuerto(), &mundo, roma, &enemigos);
    EXPECT_EQ(enemigos.size(), 3u) << "a dead id leaves the list alone";
}

TEST_F(BusquedasEnemigosTest, AlliesAndOwnTroopsCountOnTheEdgeButNeverTheCallersOwn) {
    const TVector2D centro = CrearVector2D(5.0f, 15.0f);
    // Unlike the enemy search, this one includes its edge: 15 - 5 = 10 equals the radius and
    // counts, while lejana at 15.5 - 5 = 10.5 does not.
    CTropa* aliada = Tropa(etruria, 15.0f, 15.0f);
    // Stands 1 cell from the centre, yet the ally search leaves it out because its side is the
    // caller's own.
    CTropa* propia = Tropa(roma, 6.0f, 15.0f);
    CTropa* lejana = Tropa(etruria, 15.5f, 15.0f);
    CTropa* enemiga = Tropa(galia, 7.0f, 15.0f);
    ASSERT_TRUE(aliada && propia && lejana && enemiga);
    std::vector<CTropa*> halladas = {enemiga};
    BuscarAliadosEnRadio(roma, centro, 10.0f, &halladas);
    EXPECT_EQ(halladas, std::vector<CTropa*>{aliada}) << "emptied first; the edge is in";

    // Own troops go by the player: Etruria's are Roma's player's too.
    BuscarTropasPropiasEnRadio(roma, propia, 9.0f, &halladas);
    // Here the centre is propia at x = 6, and it lists itself. Etruria's troop is 15 - 6 = 9 away,
    // exactly on the radius, and lejana at 9.5 is outside.
    EXPECT_EQ(halladas, (std::vector<CTropa*>{propia, aliada})) << "in the sectors' order";
}

TEST_F(BusquedasEnemigosTest, FreeEnemiesInAZoneAreThoseItContainsSeenOrNot) {
    CZonaRectangulo zona;
    zona.PonerEsquinas(CrearVector2D(10.0f, 10.0f), CrearVector2D(20.0f, 20.0f));
    // Hidden from Roma's player and still expected in the result, since the zone search uses the
    // free test and not the visible one.
    CTropa* libre = Tropa(galia, 12.0f, 12.0f, false);
    CTropa* ocupada = Tropa(galia, 14.0f, 14.0f);
    CTropa* otraLibre = Tropa(galia, 18.0f, 18.0f);
    CTropa* fuera = Tropa(galia, 21.0f, 15.0f);
    ASSERT_TRUE(libre && ocupada && otraLibre && fuera);
    ocupada->AsignarEstructura(12345);
    // The list starts with a troop at x = 21, one cell past the rectangle. Its absence from the
    // result shows that old contents are dropped before the zone's troops are added.
    std::vector<CTropa*> enemigos = {fuera};
    BuscarEnemigosLibresEnZona(&zona, roma, &mundo, &enemigos);
    EXPECT_EQ(enemigos, (std::vector<CTropa*>{libre, otraLibre}));
    ocupada->AsignarEstructura(-1);
}

TEST_F(BusquedasEnemigosTest, StructuresOfInterestLeaveOutVillagesAndMostConstructionSites) {
    // The definitions are registered before the scaffolds are made, because CAndamio::Init is
    // given its target by name.
    DefEstructura(kDefinicionAndamio, "ANDAMIO");
    DefEstructura("PASO", "PUENTE");
    DefEstructura("ATALAYA", "TORRE_DEFENSA");
    DefEstructura("FUERTE", "GUARNICION");
    auto* aldea = new CEstructuraPrueba;
    auto* puerta = new CEstructuraPrueba;
    ASSERT_EQ(aldea->Init(&mundo), 0);
    ASSERT_EQ(puerta->Init(&mundo), 0);
    // Both structures are built alike and differ in this kind alone, so the two opposite answers
    // below come from it.
    aldea->PonerTipoEstructura(PUEBLO);
    EXPECT_FALSE(EsEstructuraDeInteres(aldea));
    EXPECT_TRUE(EsEstructuraDeInteres(puerta));
    EXPECT_FALSE(EsEstructuraDeInteres(nullptr));

    struct Caso {
        const char* objetivo;
        bool interes;
    };
    // A construction site is judged by what is being built on it: a bridge or a garrison counts, a
    // defence tower does not.
    const Caso casos[] = {{"PASO", true}, {"ATALAYA", false}, {"FUERTE", true}};
    for (const Caso& caso : casos) {
        auto* andamio = new CAndamio;
        ASSERT_EQ(andamio->Init(CrearVector3(15.0f, 0.0f, 15.0f), 0.0f, caso.objetivo, "obra",
                                &mundo, roma, kObjetivoEstructura),
                  0);
        EXPECT_EQ(EsEstructuraDeInteres(andamio), caso.interes) << caso.objetivo;
        // The test owns the scaffold and removes it before the next round places another at the
        // same spot.
        delete andamio;
    }
    delete aldea;
    delete puerta;
}

TEST_F(BusquedasEnemigosTest, AMedicSeesNoFightingAllyWithoutARegenerationRange) {
    // The shared unit type is put into the medic group; the EsTropaMedico assertion below confirms
    // that the brain sees it that way.
    PonerEnGrupo("MEDICO", "SOLDADO");
    CTropa* medico = Tropa(roma, 10.0f, 10.0f);
    CTropa* herida = Tropa(roma, 10.5f, 10.0f);
    CTropa* galos = Tropa(galia, 11.0f, 10.0f);
    ASSERT_TRUE(medico && herida && galos);
    cerebro.PonerCivilizacion(roma);
    // One soldier with a target is enough for its whole troop to count as attacking, as the next
    // assertion checks, so no fight has to be played out.
    herida->DarUnidad(0)->DarComportamiento()->PonerObjetivo(galos->DarUnidad(0)->DarHandle());
    ASSERT_TRUE(herida->DarComportamiento()->EstaAtacando(-1));
    ASSERT_TRUE(EsTropaMedico(medico, &cerebro));
    // This ability is not defined in the test's world, so the range comes back as -1. The ally
    // fighting only 0.5 cells away is then not reported, although the other conditions are met.
    ASSERT_EQ(BuscarDefHabilidad(InternarNombre("RANGO_REGENERACION")), nullptr);
    EXPECT_EQ(DarRangoRegeneracion(), -1.0f);
    EXPECT_FALSE(HayAliadoCombatiendoCercaMedico(medico, &cerebro));
}

TEST_F(BusquedasEnemigosTest, TheThreatIsTheFirstContactThatShootsOrStandsClose) {
    CTropa* tropa = Tropa(roma, 5.0f, 5.0f);
    CTropa* cuerpo = Tropa(galia, 14.0f, 5.0f);
    CTropa* arqueros = Tropa(galia, 25.0f, 5.0f);
    ASSERT_TRUE(tropa && cuerpo && arqueros);
    TDefArma arco;
    arco.tipo = TIPO_DISTANCIA;
    arco.rangoMax = 30.0f;
    CDefFormacion tiradores;
    // The ranged weapon in its formation is what sets arqueros apart from cuerpo; both are troops
    // of the same side.
    tiradores.armaDistancia = &arco;
    arqueros->PonerDefFormacion(&tiradores);
    CComportamientoTropa* comportamiento = tropa->DarComportamiento();
    // Two enemies are already in the world, but being there is no threat: the lists of contacts
    // and attackers are both empty.
    EXPECT_EQ(DarAmenazaTropa(tropa, &mundo), nullptr);
    comportamiento->AnotarContacto(cuerpo->DarUnidad(0)->DarHandle(), cuerpo->DarHandle());
    comportamiento->AnotarContacto(arqueros->DarUnidad(0)->DarHandle(), arqueros->DarHandle());
    // The contacts are taken in the order noted. cuerpo comes first but is passed over at 14 - 5 =
    // 9 cells, and arqueros is taken from 25 - 5 = 20 cells because it shoots.
    EXPECT_EQ(DarAmenazaTropa(tropa, &mundo), arqueros) << "the melee troop stands 9 away";

    // Attacker list: a ranged attacker counts only while it shoots at the troop.
    comportamiento->QuitarContacto(arqueros->DarUnidad(0)->DarHandle(), arqueros->DarHandle());
    // The contact was removed first; otherwise it would still yield arqueros and hide what the
    // attacker list does. cuerpo stays a contact throughout and is still too far to count.
    comportamiento->AnyadirAtacante(arqueros);
    EXPECT_EQ(DarAmenazaTropa(tropa, &mundo), nullptr);
    arqueros->DarUnidad(0)->DarComportamiento()->PonerObjetivo(tropa->DarUnidad(0)->DarHandle());
    EXPECT_EQ(DarAmenazaTropa(tropa, &mundo), arqueros);
    // The troop gets the fixture's formation back, because tiradores and arco are locals that die
    // at the end of this test while the troop lives on in the world.
    arqueros->PonerDefFormacion(&armada);
}

TEST_F(BusquedasEnemigosTest, HittersAreListedOnceAndThoseOutOfReachOrUnseenApart) {
    CTropa* tropa = Tropa(roma, 5.0f, 5.0f);
    CTropa* cerca = Tropa(galia, 5.5f, 5.0f);
    CTropa* lejos = Tropa(galia, 12.0f, 5.0f);
    CTropa* oculta = Tropa(galia, 5.0f, 5.5f, false);
    ASSERT_TRUE(tropa && cerca && lejos && oculta);
    // Four notes for three troops: cerca is repeated to show that a hitter is reported once.
    for (CTropa* agresor : {cerca, lejos, oculta, cerca}) {
        tropa->DarComportamiento()->AnotarAgresor(agresor->DarHandle());
    }
    // Starting with lejos in the list shows that earlier entries stay at the front and are not
    // doubled. The same troop must still reach fuera, so being known already does not end its
    // check.
    std::vector<int32_t> todos = {lejos->DarHandle()};
    std::vector<int32_t> fuera;
    AnyadirAtacantesFueraDeAlcance(tropa->DarHandle(), &mundo, &todos, &fuera);
    EXPECT_EQ(todos, (std::vector<int32_t>{lejos->DarHandle(), cerca->DarHandle(),
                                           oculta->DarHandle()}));
    // lejos is here because it stands 7 cells off. oculta is just 0.5 away, so it is here only for
    // being unseen; cerca, equally near but seen, is missing.
    EXPECT_EQ(fuera, (std::vector<int32_t>{lejos->DarHandle(), oculta->DarHandle()}));
    std::vector<int32_t> atacantes;
    // The variant without the second list, started from an empty one, gives the same three
    // distinct hitters.
    AnyadirAtacantesTropa(tropa->DarHandle(), &mundo, &atacantes);
    EXPECT_EQ(atacantes.size(), 3u);
}

TEST_F(BusquedasEnemigosTest, AFortressOwnerOutsideTheCivilizationsIsNobodysFriend) {
    CFortaleza* fortaleza = Fortaleza(5, 5, 15, 15);
    ASSERT_NE(fortaleza, nullptr);
    struct Caso {
        int32_t duenyo;
        bool amiga;
    };
    // The owner is an index into the world's civilizations.
    auto indice = [&](const CCivilizacion* civilizacion) {
        // The index is looked up by pointer so that the cases do not depend on the order in which
        // the sides were created.
        CVectorDinamico<CCivilizacion*>& todas = mundo.DarCivilizaciones();
        for (int32_t i = 0; i < todas.DarNumElementos(); ++i) {
            if (todas[i] == civilizacion) {
                return i;
            }
        }
        // A side that is not in the list would give -1, and the cases for Roma and Etruria, which
        // expect true, would then fail.
        return -1;
    };
    // The last three owners lie outside the list: -1, the count itself, which is one past the last
    // index, and 1000. Each has to answer false instead of being used as an index.
    const Caso casos[] = {
        {indice(roma), true},
        {indice(etruria), true},
        {indice(galia), false},
        {-1, false},
        {mundo.DarCivilizaciones().DarNumElementos(), false},
        {1000, false},
    };
    for (const Caso& caso : casos) {
        fortaleza->duenyo = caso.duenyo;
        EXPECT_EQ(EsDeCivilizacionAmiga(roma, fortaleza), caso.amiga) << caso.duenyo;
    }
}

TEST_F(BusquedasEnemigosTest, EntitiesAreAlliedByOwnerPlayerOrAllianceAndAttacksOnAlliesAreTold) {
    CTropa* romanos = Tropa(roma, 10.0f, 10.0f);
    CTropa* etruscos = Tropa(etruria, 12.0f, 10.0f);
    CTropa* galos = Tropa(galia, 14.0f, 10.0f);
    ASSERT_TRUE(romanos && etruscos && galos);
    struct Caso {
        const CEnte* a;
        const CEnte* b;
        bool aliados;
    };
    // Roma and Etruria appear in both orders because the relation must be symmetric, and a null on
    // either side is allied with nobody.
    const Caso casos[] = {
        {romanos, romanos, true}, {romanos, etruscos, true}, {etruscos, romanos, true},
        {romanos, galos, false},  {nullptr, romanos, false}, {romanos, nullptr, false},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(SonEntesAliados(caso.a, caso.b), caso.aliados);
    }

    EXPECT_FALSE(EsObjetivoAtaqueAliado(galos, roma)) << "no target";
    galos->DarComportamiento()->Atacar(etruscos->DarHandle(), true);
    // The question is asked from one side's view. The target is Etruria's, which is an ally to
    // Roma and an enemy to Galia, so the same attack gives true here and false on the next line.
    EXPECT_TRUE(EsObjetivoAtaqueAliado(galos, roma));
    EXPECT_FALSE(EsObjetivoAtaqueAliado(galos, galia));
    EXPECT_FALSE(EsObjetivoAtaqueAliado(galos, nullptr));

    EXPECT_FALSE(EsEstructuraOMaquina(galos));
    // A troop counts as a machine through this id, not through its type. Its own handle serves as
    // the id here, and -1 clears it again.
    galos->PonerIdMaquina(galos->DarHandle());
    EXPECT_TRUE(EsEstructuraOMaquina(galos));
    galos->PonerIdMaquina(-1);
    EXPECT_FALSE(EsEstructuraOMaquina(nullptr));
}

TEST_F(BusquedasEnemigosTest, ObserversAreEnemiesWithinSightWhosePlayerSeesTheTroop) {
    // The definition is shared, so 8 is the sight of the watchers and of the troop alike. Both
    // vigia and otraVigia are 5 cells away and within it; lejana at 19 - 10 = 9 is not.
    soldado->radioVision = 8;
    CTropa* tropa = Tropa(roma, 10.0f, 10.0f);
    CTropa* vigia = Tropa(galia, 15.0f, 10.0f);
    CTropa* otraVigia = Tropa(galia, 10.0f, 15.0f);
    CTropa* lejana = Tropa(galia, 19.0f, 10.0f);
    CTropa* aliada = Tropa(etruria, 12.0f, 10.0f);
    CTropa* neutral = Tropa(nadie, 8.0f, 10.0f);
    ASSERT_TRUE(tropa && vigia && otraVigia && lejana && aliada && neutral);
    // Seen by Galia's and the neutral side's players.
    tropa->PonerMascaraVisibilidad(static_cast<uint16_t>((1u << galia->DarJugador()) |
                                                         (1u << nadie->DarJugador())));
    std::vector<CTropa*> observadores = {tropa};
    BuscarObservadoresEnemigos(tropa, &mundo, &observadores);
    EXPECT_EQ(observadores, (std::vector<CTropa*>{vigia, otraVigia}))
        << "emptied first; the third Gaul stands beyond sight, the neutral side is no enemy";
    // With no player seeing the troop, the same enemies at the same places stop being observers,
    // and the list is left empty rather than holding the earlier result.
    tropa->PonerMascaraVisibilidad(0);
    BuscarObservadoresEnemigos(tropa, &mundo, &observadores);
    EXPECT_TRUE(observadores.empty());
}

TEST_F(BusquedasEnemigosTest, ACenturionSeesAnAllyFightingWithinItsActionRadius) {
    PonerEnGrupo("CENTURION", "SOLDADO");
    // The action radius also comes from the shared definition. The ally starts at 14 - 10 = 4
    // cells from the centurion, inside it.
    soldado->radioAccionCenturion = 5.0f;
    cerebro.PonerCivilizacion(roma);
    CTropa* centurion = Tropa(roma, 10.0f, 10.0f);
    CTropa* aliada = Tropa(etruria, 14.0f, 10.0f);
    CTropa* galos = Tropa(galia, 15.0f, 10.0f);
    ASSERT_TRUE(centurion && aliada && galos);
    EXPECT_EQ(DarRadioAccionCenturion(centurion), 5.0f);
    EXPECT_FALSE(HayAliadoCombatiendoCercaCenturion(centurion, &cerebro)) << "nobody fights";
    // Only now does the ally have a target; standing inside the radius was not enough for the
    // check above.
    aliada->DarUnidad(0)->DarComportamiento()->PonerObjetivo(galos->DarUnidad(0)->DarHandle());
    EXPECT_TRUE(HayAliadoCombatiendoCercaCenturion(centurion, &cerebro));
    // The ally is moved to 15 - 10 = 5 cells, exactly the radius, which no longer counts: the
    // comparison is strict.
    aliada->Colocar(CrearVector2D(15.0f, 10.0f), true);
    EXPECT_FALSE(HayAliadoCombatiendoCercaCenturion(centurion, &cerebro)) << "5 away: outside";
    EXPECT_FALSE(HayAliadoCombatiendoCercaCenturion(galos, &cerebro)) << "not a centurion's";
}

TEST_F(BusquedasEnemigosTest, FortressTargetsAreTheFreeSeenEnemiesInsideThenItsStandingHooks) {
    CFortaleza* fortaleza = Fortaleza(5, 5, 15, 15);
    ASSERT_NE(fortaleza, nullptr);
    CTropa* dentro = Tropa(galia, 8.0f, 8.0f);
    CTropa* oculta = Tropa(galia, 9.0f, 9.0f, false);
    CTropa* ocupada = Tropa(galia, 10.0f, 10.0f);
    CTropa* fuera = Tropa(galia, 20.0f, 20.0f);
    CTropa* aliada = Tropa(etruria, 11.0f, 11.0f);
    ASSERT_TRUE(dentro && oculta && ocupada && fuera && aliada);
    ocupada->AsignarEstructura(12345);
    auto* gancho = new CEstructuraPrueba;
    auto* roto = new CEstructuraPrueba;
    ASSERT_EQ(gancho->Init(&mundo), 0);
    ASSERT_EQ(roto->Init(&mundo), 0);
    gancho->PonerVida(10);
    // A hook without life is not a target, so roto must be missing from the result although it is
    // registered like gancho.
    roto->PonerVida(0);
    ASSERT_EQ(fortaleza->AnyadirGancho(gancho), 0);
    ASSERT_EQ(fortaleza->AnyadirGancho(roto), 0);

    // The list starts with two ids the search will find and one, 77, that it will not. Found ids
    // are taken out and appended again, so gancho, dentro, 77 becomes 77, dentro, gancho, with
    // troops ahead of hooks.
    std::vector<int32_t> objetivos = {gancho->DarHandle(), dentro->DarHandle(), 77};
    BuscarObjetivosFortaleza(roma, fortaleza, &mundo, &objetivos);
    EXPECT_EQ(objetivos, (std::vector<int32_t>{77, dentro->DarHandle(), gancho->DarHandle()}));
    ocupada->AsignarEstructura(-1);
    // The hooks leave the fortress before they are deleted, or it would keep pointers to freed
    // structures. Each removal shrinks the list, so index 0 is valid until the loop ends.
    while (fortaleza->ganchos.DarNumElementos() > 0) {
        (void)fortaleza->ganchos.QuitarEn(0);
    }
    delete gancho;
    delete roto;
}

TEST_F(BusquedasEnemigosTest, ATacticPlaysForItsBrainsCivilization) {
    CTacticaProtegerse tactica;
    EXPECT_EQ(tactica.DarCivilizacion(), nullptr) << "no brain yet";
    CCerebroIA sinCivilizacion;
    // The tactic reads its side through the brain, so a brain without a civilization gives null
    // just as having no brain does.
    ASSERT_EQ(tactica.Init(&sinCivilizacion), 0);
    EXPECT_EQ(tactica.DarCivilizacion(), nullptr);
    cerebro.PonerCivilizacion(galia);
    // The same tactic is initialised a second time and must answer for the new brain, not for the
    // one it held before.
    ASSERT_EQ(tactica.Init(&cerebro), 0);
    EXPECT_EQ(tactica.DarCivilizacion(), galia);
}

}  // namespace

TEST_F(BusquedasEnemigosTest, TheExtraSearchListsSeenEnemyStructuresOfTheAllowedTypes) {
    soldado->radioVision = 8;
    const TDefEstructura* torre = DefEstructura("ATALAYA", "TORRE_DEFENSA");
    const TDefEstructura* fuerte = DefEstructura("FUERTE", "GUARNICION");
    CTropa* tropa = Tropa(roma, 15.0f, 15.0f);
    // Keeps the structures alive for the whole test, because the map's sectors are given their raw
    // pointers.
    std::vector<std::unique_ptr<CEstructuraPrueba>> estructuras;
    auto estructura = [&](const TDefEstructura* definicion, CCivilizacion* duenyo, float x,
                          bool vista) {
        estructuras.push_back(std::make_unique<CEstructuraPrueba>());
        CEstructuraPrueba* nueva = estructuras.back().get();
        EXPECT_EQ(nueva->Init(&mundo), 0);
        nueva->PonerDefinicion(definicion);
        nueva->duenyo = duenyo;
        // The position is set before the structure is added to a sector, since that call is given
        // no place of its own.
        nueva->PonerPosicion3D(CrearVector3(x, 0.0f, 15.0f));
        nueva->PonerVida(100);
        // Roma's player sees it standing now.
        nueva->PonerVista(roma->DarJugador(), kEstructuraVisibleAhora, 100);
        // The unseen case differs from the others in this mask alone; its view state for Roma's
        // player is the same as theirs.
        nueva->PonerMascaraVisibilidad(vista ? kVistaRoma : 0);
        mundo.DarMapa().AnyadirEstructuraASector(nueva);
        return nueva->DarHandle();
    };
    // Both expected structures stand 3 cells from the troop at x = 15, one on each side. Of the
    // others, two are within the sight of 8 and drop out by visibility or alliance, and the last
    // is 24.5 - 15 = 9.5 away.
    const int32_t torreEnemiga = estructura(torre, galia, 18.0f, true);
    const int32_t fuerteEnemigo = estructura(fuerte, galia, 12.0f, true);
    estructura(torre, galia, 20.0f, false);   // unseen
    estructura(torre, etruria, 17.0f, true);  // allied
    estructura(torre, galia, 24.5f, true);    // beyond the troop's sight
    // No target type has been added to the pair yet, and in that state it lets both the tower and
    // the garrison through.
    CParejaBandosGrupo pareja;
    ASSERT_EQ(pareja.Init(), 0);

    std::vector<int32_t> ids;
    BuscarEnemigosExtra(tropa->DarHandle(), &mundo, roma, &ids, &pareja);
    // The order of the search is not under test, so the ids are sorted. The expected list then
    // relies on the tower, created first, having the lower handle.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int32_t>{torreEnemiga, fuerteEnemigo}));

    // Once a type is named the pair restricts the search to it, and the tower drops out.
    pareja.AnyadirTipoObjetivo("GUARNICION");
    ids.clear();
    BuscarEnemigosExtra(tropa->DarHandle(), &mundo, roma, &ids, &pareja);
    EXPECT_EQ(ids, std::vector<int32_t>{fuerteEnemigo});
    BuscarEnemigosExtra(tropa->DarHandle(), &mundo, roma, &ids, nullptr);
    EXPECT_EQ(ids, std::vector<int32_t>{fuerteEnemigo}) << "no pair: nothing added";
}
