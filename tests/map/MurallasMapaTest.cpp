// Walls and fortresses as the logic map answers for them: section and fortress lookups, the
// no-assault tests, standing points on a wall, owners, accesses, docked towers and ladders.
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "defs/DefEstructura.h"
#include "map/AccesoMuralla.h"
#include "map/EngancheTorre.h"
#include "map/Escala.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "structures/OcupacionTorreAsalto.h"
#include "structures/Tejado.h"
#include "tests/map/EstructurasPrueba.h"
#include "tests/map/MapaAscii.h"
#include "tests/map/PuntoPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// Minus a quarter turn. Angle 0 faces along +x, so this one points along -z.
constexpr float kNorte = -1.5707964f;  // facing toward z = 0

// A 12 x 10 map: fortress ground ('I') inside the outline (2, 2)-(10, 8) with its wall cells ('m')
// on the top row, one wall cell outside it and one impassable cell inside it. Section 31 covers
// the box (2, 2)-(10, 4) and faces north.
class MurallasMapaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(CargarMapaAscii(&mapa, &mundo,
                                  {
                                      "............",
                                      "m...........",
                                      "..mmmmmmmm..",
                                      "..IIIIIIII..",
                                      "..IIIIIIII..",
                                      "..IIII#.II..",
                                      "..IIIIIIII..",
                                      "..IIIIIIII..",
                                      "............",
                                      "............",
                                  }),
                  0);
        // Must be set before any ladder is placed, since the ladders' visual objects are destroyed
        // through it.
        mundo.PonerEscenarioVisual(&escenario);
        fortaleza = NuevaFortaleza("Castillo");
        muralla = NuevaMuralla(fortaleza, 31, 2, 2, 10, 4);
        muralla->orientacion = kNorte;
    }

    // The number given to Init is the current length of the list, so it matches the place the
    // fortress gets when it is appended. All of them share the same outline, so a lookup by place
    // can meet several.
    CFortaleza* NuevaFortaleza(const char* nombre) {
        auto* nueva = new CFortaleza;
        nueva->Init(&mapa, mapa.DarFortalezas().DarNumElementos(), P(2, 2), P(10, 8));
        EXPECT_EQ(nueva->PonerNombre(nombre, static_cast<int>(std::strlen(nombre))), 0);
        EXPECT_EQ(mapa.DarFortalezas().Insertar(nueva, -1), 0);
        return nueva;
    }
    // The four corners go round the box in order, at height 2. The fortress owns the section once
    // it is added.
    static CMuralla* NuevaMuralla(CFortaleza* duena, int32_t id, float x0, float z0, float x1,
                                  float z1) {
        auto* nueva = new CMuralla;
        nueva->id = id;
        nueva->esquinas[0] = CrearVector3(x0, 2.0f, z0);
        nueva->esquinas[1] = CrearVector3(x1, 2.0f, z0);
        nueva->esquinas[2] = CrearVector3(x1, 2.0f, z1);
        nueva->esquinas[3] = CrearVector3(x0, 2.0f, z1);
        EXPECT_EQ(duena->AnyadirMuralla(nueva), 0);
        return nueva;
    }
    // Flags are joined into word 0, so the cell's terrain and earlier flags stay.
    void MarcarCelda(int x, int y, uint32_t flags) { mapa.DarCasilla(x, y).palabra[0] |= flags; }
    // A ladder carried by one soldier against section 31 at x.
    void ColocarLlevada(float x) {
        // The list of carriers lives for this call alone. That a list is given at all is what
        // makes the ladder a carried one.
        CLista<int32_t> portadores;
        portadores.Anyadir(1);
        ASSERT_TRUE(mapa.ColocarEscala(0, P(x, 5.0f), 31, kNorte, &portadores));
    }

    CEscenarioPrueba escenario;  // outlives the world, whose ladders destroy their objects
    CMundo mundo;
    CMapaLogico& mapa = mundo.DarMapa();
    CFortaleza* fortaleza = nullptr;  // owned by the map
    CMuralla* muralla = nullptr;      // owned by the fortress
};

TEST_F(MurallasMapaTest, SectionsById) {
    CFortaleza* segunda = NuevaFortaleza("Otra");
    // Gives a second section the id 31, in a later fortress, to show that the order of the
    // fortresses decides.
    CMuralla* repetida = NuevaMuralla(segunda, 31, 0, 0, 1, 1);
    CMuralla* puerta = NuevaMuralla(segunda, 40, 0, 0, 1, 1);
    // The kind of section makes it a gate; the same id lookup serves both kinds.
    puerta->tipo = MURALLA_PUERTA;
    EXPECT_EQ(mapa.DarMurallaPorId(31), muralla);  // the first in fortress order wins
    EXPECT_NE(repetida, muralla);
    EXPECT_EQ(mapa.BuscarMurallaPorId(40), puerta);
    EXPECT_EQ(mapa.DarMurallaPorId(-1), nullptr);
    EXPECT_EQ(mapa.DarMurallaPorId(99), nullptr);
    EXPECT_TRUE(mapa.EsPuertaMuralla(40));
    EXPECT_FALSE(mapa.EsPuertaMuralla(31));
    // An unknown id is answered with false, as a plain section is.
    EXPECT_FALSE(mapa.EsPuertaMuralla(99));
}

TEST_F(MurallasMapaTest, SectionAtAPointNeedsAWallCellAndTheKind) {
    struct Caso {
        TVector2D punto;
        bool puertas;
        bool hallada;
    };
    // A hit needs three things at once: the cell's terrain is wall, the point is inside a
    // section's four corners, and the section is of the kind asked for. Each later row breaks one
    // of them.
    const Caso casos[] = {
        {P(5.5f, 2.5f), false, true},
        {P(5.5f, 2.5f), true, false},   // not a gate section
        {P(5.5f, 3.5f), false, false},  // inside the quadrilateral, on fortress ground
        {P(0.5f, 1.5f), false, false},  // a wall cell of no section
        {P(-1.0f, 2.5f), false, false},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(mapa.DarMurallaEnPunto(caso.punto, caso.puertas) != nullptr, caso.hallada)
            << caso.punto.x << ", " << caso.punto.z << " gates " << caso.puertas;
    }
}

TEST_F(MurallasMapaTest, SectionInACellTriesItsSamplesWithoutTerrain) {
    // Cell (5, 3) is fortress ground, where DarMurallaEnPunto finds nothing. This lookup asks for
    // the corners alone, and the box reaches z = 4.
    EXPECT_EQ(mapa.DarMurallaEnCasilla(TCasilla{5, 3}), muralla);
    // Cell (1, 1) lies wholly outside the box, (5, 6) below it.
    EXPECT_EQ(mapa.DarMurallaEnCasilla(TCasilla{1, 1}), nullptr);
    EXPECT_EQ(mapa.DarMurallaEnCasilla(TCasilla{5, 6}), nullptr);
}

TEST_F(MurallasMapaTest, NearSectionLooksAlongZBeforeX) {
    TVector2D frente;
    // The point is on the box's south edge, and the section is reported one cell north of it, at z
    // = 3 with x unchanged.
    EXPECT_EQ(mapa.DarMurallaCercana(P(5.5f, 4.0f), false, &frente), muralla);
    EXPECT_NEAR(frente.x, 5.5f, 1e-5f);
    EXPECT_NEAR(frente.z, 3.0f, 1e-5f);
    // At z = 7.5 the box is 3.5 cells away, out of reach of the search.
    EXPECT_EQ(mapa.DarMurallaCercana(P(5.5f, 7.5f), false, &frente), nullptr);
    // The box starts at x = 2, two cells to the east, which is also too far.
    EXPECT_EQ(mapa.DarMurallaCercana(P(0.0f, 2.5f), false, &frente), nullptr);
}

TEST_F(MurallasMapaTest, WallBesideAPoint) {
    TVector2D punto = P(5.5f, 4.5f);
    // Starts at 0 so that both answers, 31 and -1, show that the call wrote it.
    int32_t id = 0;
    // The wall cell is found two cells north, and the point itself is moved there, from z = 4.5 to
    // 2.5.
    EXPECT_TRUE(mapa.BuscarMurallaJunto(&punto, &id));
    EXPECT_EQ(id, 31);
    EXPECT_FLOAT_EQ(punto.z, 2.5f);

    // Two cells north lies a wall cell of no section; two cells east, section 31: north wins.
    punto = P(0.5f, 2.5f);
    EXPECT_TRUE(mapa.BuscarMurallaJunto(&punto, &id));
    // The answer is true even though no section holds the wall cell, so a caller must test the id
    // as well.
    EXPECT_EQ(id, -1);
    EXPECT_FLOAT_EQ(punto.z, 2.5f);

    punto = P(6.5f, 5.5f);  // its own cell is impassable
    EXPECT_FALSE(mapa.BuscarMurallaJunto(&punto, &id));
    punto = P(6.5f, 8.5f);
    EXPECT_FALSE(mapa.BuscarMurallaJunto(&punto, &id));
}

TEST_F(MurallasMapaTest, FortressesByPlaceAndName) {
    EXPECT_EQ(mapa.DarFortalezaEnPunto(P(5.5f, 6.5f)), fortaleza);
    EXPECT_EQ(mapa.DarFortalezaEnPunto(P(11.5f, 9.5f)), nullptr);
    // Names are compared without regard to case.
    EXPECT_EQ(mapa.BuscarFortalezaPorNombre("CASTILLO"), fortaleza);
    EXPECT_EQ(mapa.BuscarFortalezaPorNombre("Torre"), nullptr);
    EXPECT_EQ(mapa.BuscarFortalezaPorNombre(nullptr), nullptr);
}

// The owner is given by name, so twins that differ in case alone both change hands, while the
// fortress of another name keeps the -1 of no owner.
TEST_F(MurallasMapaTest, OwnerGoesToEveryFortressOfTheName) {
    CFortaleza* gemela = NuevaFortaleza("castillo");
    CFortaleza* otra = NuevaFortaleza("Otra");
    CCivilizacion civilizacion;
    civilizacion.PonerJugador(3);
    mapa.PonerDuenyoFortaleza("Castillo", &civilizacion);
    EXPECT_EQ(fortaleza->duenyo, 3);
    EXPECT_EQ(gemela->duenyo, 3);
    EXPECT_EQ(otra->duenyo, -1);
}

TEST_F(MurallasMapaTest, RoofAtAPointStandsOnItsGateSection) {
    // The box (4, 5) to (6, 7) holds the first point asked for, (4.5, 5.5), and not the second,
    // (8.5, 5.5).
    CMuralla* puerta = NuevaMuralla(fortaleza, 32, 4, 5, 6, 7);
    puerta->tipo = MURALLA_PUERTA;
    auto* tejado = new CTejado;
    ASSERT_EQ(tejado->Init(&mundo), 0);
    tejado->PonerFortaleza(fortaleza);
    // The roof is found through the corners of this gate section, so it has to be set before
    // asking for the roof by place.
    tejado->PonerMurallaPuerta(puerta);
    ASSERT_GT(mapa.AnyadirTejado(0, tejado), 0);
    EXPECT_EQ(mapa.DarTejadoEnPunto(P(4.5f, 5.5f)), tejado);
    EXPECT_EQ(mapa.DarTejadoEnPunto(P(8.5f, 5.5f)), nullptr);
    // Takes the roof off its fortress's list without destroying it, so the test deletes it
    // afterwards.
    mapa.QuitarTejado(tejado);
    EXPECT_EQ(fortaleza->tejados.DarNumElementos(), 0);
    EXPECT_EQ(mapa.DarTejadoEnPunto(P(4.5f, 5.5f)), nullptr);
    delete tejado;
}

TEST_F(MurallasMapaTest, NoAssaultZones) {
    // The cell itself is judged first, then its neighbours in scan order. The first marked cell
    // decides: a gate answers that assault is allowed, a no-assault cell that it is not. With both
    // flags on one cell the gate wins.
    MarcarCelda(3, 4, FLAG_NO_ASALTABLE | FLAG_PUERTA);
    MarcarCelda(8, 4, FLAG_NO_ASALTABLE);
    MarcarCelda(5, 6, FLAG_PUERTA);
    MarcarCelda(6, 6, FLAG_NO_ASALTABLE);
    struct Caso {
        TVector2D punto;
        bool noAsaltable;
    };
    // For (7.5, 7.5) the neighbours are x 6 to 8 and z 6 to 8: they take in the no-assault cell
    // (6, 6) but not the gate at (5, 6), so the answer is true.
    const Caso casos[] = {
        {P(3.5f, 4.5f), false},  // a gate cell, even with the no-assault flag
        {P(8.5f, 4.5f), true},
        {P(9.5f, 5.5f), true},   // beside the no-assault cell
        {P(5.5f, 7.5f), false},  // the gate cell (5, 6) comes first in the scan
        {P(6.5f, 7.5f), false},  // the gate (5, 6) is met before (6, 6)
        {P(7.5f, 7.5f), true},
        {P(10.5f, 8.5f), false},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(mapa.EsZonaNoAsaltable(caso.punto), caso.noAsaltable)
            << caso.punto.x << ", " << caso.punto.z;
    }
}

TEST(CasillaAsaltableTest, LooksAtTheTwoByTwoBlockEndingAtTheCell) {
    CMundo mundo;
    ASSERT_EQ(mundo.Reiniciar(), 0);
    CMapaLogico& mapa = mundo.DarMapa();
    struct Caso {
        int x;
        int y;
        bool asaltable;
    };
    // For cell (10, 10) the cells that matter are x 9 to 10 and y 9 to 10. A flag on (11, 10) or
    // (8, 8), one step outside, changes nothing.
    const Caso casos[] = {{9, 9, false},  {9, 10, false}, {10, 9, false}, {10, 10, false},
                          {11, 10, true}, {10, 11, true}, {11, 11, true}, {8, 8, true}};
    for (const Caso& caso : casos) {
        // A new Init for each case clears the flag set by the one before.
        ASSERT_EQ(mapa.Init(&mundo, 20, 20), 0);
        mapa.DarCasilla(caso.x, caso.y).palabra[0] |= FLAG_NO_ASALTABLE;
        EXPECT_EQ(mapa.EsCasillaAsaltable(10, 10), caso.asaltable) << caso.x << ", " << caso.y;
        // The point (10.7, 10.2) truncates to cell (10, 10) and must give the same answer.
        EXPECT_EQ(mapa.EsPuntoAsaltable(P(10.7f, 10.2f)), caso.asaltable);
    }
    // On a map 20 wide, x = 20 is off the map, which counts as not open to assault.
    EXPECT_FALSE(mapa.EsCasillaAsaltable(20, 3));
}

TEST_F(MurallasMapaTest, AccessesAndSegmentsJoinTheSectionOfTheirFortress) {
    auto* acceso = new TAccesoMuralla;
    // A refused access stays with the caller, so the same object can be offered three times. Here
    // the fortress exists but has no section 77; in the next call there is no fortress 1.
    EXPECT_FALSE(mapa.AnyadirAccesoASeccion(0, 77, acceso));
    EXPECT_FALSE(mapa.AnyadirAccesoASeccion(1, 31, acceso));
    EXPECT_TRUE(mapa.AnyadirAccesoASeccion(0, 31, acceso));
    EXPECT_TRUE(muralla->TieneAcceso(acceso));

    auto* segmento = new CSegmentoMuralla;
    // The same rule holds for segments: the section takes the object over on success and leaves it
    // alone on failure.
    EXPECT_FALSE(mapa.AnyadirSegmentoASeccion(0, 77, segmento));
    EXPECT_TRUE(mapa.AnyadirSegmentoASeccion(0, 31, segmento));
    EXPECT_EQ(muralla->segmentos.DarNumElementos(), 1);
}

TEST_F(MurallasMapaTest, WallHooksJoinAndLeaveTheFortressThatListsThem) {
    NuevaFortaleza("Otra");
    auto* gancho = new CEstructura;
    ASSERT_EQ(gancho->Init(&mundo), 0);
    // There are two fortresses, numbered 0 and 1, so number 2 is refused with -1.
    EXPECT_EQ(mapa.AnyadirEnganche(gancho, 2), -1);
    EXPECT_EQ(mapa.AnyadirEnganche(gancho, 1), 1);
    ASSERT_EQ(mapa.DarFortalezas()[1]->ganchos.DarNumElementos(), 1);
    // No fortress number is given: the hook is looked for in the fortresses' lists.
    mapa.QuitarEnganche(gancho);
    EXPECT_EQ(mapa.DarFortalezas()[1]->ganchos.DarNumElementos(), 0);
    // A hook is not among the structures the map owns, so removing it leaves its deletion to the
    // caller.
    EXPECT_EQ(mapa.DarEstructuras().DarNumElementos(), 0);
    delete gancho;
}

TEST_F(MurallasMapaTest, DockingATowerOpensAnAccessFromTheWallToTheTroop) {
    CTropa tropa;
    ASSERT_EQ(tropa.Init(&mundo), 0);
    // The troop stands 4 south of the docking point used below, which gives the access its length.
    tropa.PonerPosicion3D(CrearVector3(6.0f, 0.0f, 7.0f));
    // Without a tower, nothing docks.
    mapa.AcoplarTorreAsedio(tropa.DarHandle(), 0);
    auto* torre = new COcupacionTorreAsalto;
    // Docks the tower at (6, 3) on section 31. The raw pointer is kept so the test can dock the
    // same tower again later.
    torre->Acoplar(P(6.0f, 3.0f), 31);
    tropa.PonerOcupacion(torre);
    // There is no fortress 5, so nothing is docked even though the tower is ready.
    mapa.AcoplarTorreAsedio(tropa.DarHandle(), 5);
    EXPECT_EQ(fortaleza->torres.DarNumElementos(), 0);
    mapa.AcoplarTorreAsedio(tropa.DarHandle(), 0);
    ASSERT_EQ(fortaleza->torres.DarNumElementos(), 1);
    const TEngancheTorre* enganche = fortaleza->torres[0];
    EXPECT_EQ(enganche->fortaleza, fortaleza);
    EXPECT_EQ(enganche->handle, tropa.DarHandle());
    const TAccesoMuralla* acceso = enganche->acceso;
    ASSERT_NE(acceso, nullptr);
    EXPECT_TRUE(muralla->TieneAcceso(acceso));
    EXPECT_EQ(acceso->muralla, muralla);
    EXPECT_EQ(acceso->otraMuralla, nullptr);
    EXPECT_EQ(acceso->tipo, ACCESO_TORRE_ASEDIO);
    EXPECT_EQ(acceso->handle, tropa.DarHandle());
    EXPECT_EQ(acceso->extra, -1);
    // Point A is the docking place on the wall and point B the troop's own position.
    EXPECT_FLOAT_EQ(acceso->puntoA.z, 3.0f);
    EXPECT_FLOAT_EQ(acceso->puntoB.z, 7.0f);
    // The direction is the step from A to B made one long: (7 - 3) / 4 = 1. The first entry
    // direction is its opposite.
    EXPECT_FLOAT_EQ(acceso->direccion.z, 1.0f);
    EXPECT_FLOAT_EQ(acceso->entradas[0].z, -1.0f);
    // A section the fortress does not have docks nothing.
    torre->Acoplar(P(6.0f, 3.0f), 99);
    mapa.AcoplarTorreAsedio(tropa.DarHandle(), 0);
    EXPECT_EQ(fortaleza->torres.DarNumElementos(), 1);
    // A tower docked where it stands gives null directions.
    tropa.PonerPosicion3D(CrearVector3(6.0f, 0.0f, 3.0f));
    torre->Acoplar(P(6.0f, 3.0f), 31);
    mapa.AcoplarTorreAsedio(tropa.DarHandle(), 0);
    ASSERT_EQ(fortaleza->torres.DarNumElementos(), 2);
    // A and B coincide here, so there is no length to divide by and both parts must come out as
    // exactly 0.
    EXPECT_EQ(fortaleza->torres[1]->acceso->direccion.x, 0.0f);
    EXPECT_EQ(fortaleza->torres[1]->acceso->direccion.z, 0.0f);
}

TEST_F(MurallasMapaTest, UndockingFreesTheFirstEntryOfTheTroop) {
    // Handle 7 appears twice, with 8 between, to show which entry goes and that the others keep
    // their order.
    for (int32_t handle : {7, 8, 7}) {
        auto* torre = new TEngancheTorre;
        torre->handle = handle;
        torre->acceso = new TAccesoMuralla;
        torre->acceso->muralla = muralla;
        // The section holds the access as well as the tower's entry, so freeing the entry must not
        // free the access.
        ASSERT_EQ(muralla->AnyadirAcceso(torre->acceso), 0);
        ASSERT_EQ(fortaleza->AnyadirEnganche(torre), 0);
    }
    // Read before undocking, because the entry that leads to it is freed by the next call.
    TAccesoMuralla* accesoPrimero = fortaleza->torres[0]->acceso;
    mapa.DesacoplarTorreAsedio(7, 0);
    ASSERT_EQ(fortaleza->torres.DarNumElementos(), 2);
    EXPECT_EQ(fortaleza->torres[0]->handle, 8);
    EXPECT_EQ(fortaleza->torres[1]->handle, 7);
    // The access that docking opened stays with its section.
    EXPECT_TRUE(muralla->TieneAcceso(accesoPrimero));
    // Fortress 5 does not exist, so the second entry of troop 7 stays.
    mapa.DesacoplarTorreAsedio(7, 5);
    EXPECT_EQ(fortaleza->torres.DarNumElementos(), 2);
}

TEST_F(MurallasMapaTest, LadderAgainstAnEarlierFortressesSectionIsFreedSafely) {
    // The section is looked up among all fortresses: a later fortress's ladder can lean on an
    // earlier one's section, which frees its accesses before the ladder goes.
    CFortaleza* otra = NuevaFortaleza("Otra");
    ASSERT_TRUE(mapa.ColocarEscala(1, P(5.5f, 5.0f), 31, kNorte, nullptr));
    ASSERT_EQ(otra->escalas.DarNumElementos(), 1);
    EXPECT_TRUE(muralla->TieneAcceso(otra->escalas[0]->acceso));
    // Fortress 0 goes first and takes section 31 and the access with it. When fortress 1 frees its
    // ladder afterwards, the ladder must not free that access again.
    mapa.End();
    EXPECT_EQ(mapa.DarFortalezas().DarNumElementos(), 0);
}

TEST_F(MurallasMapaTest, PlacedLadderHasItsAccessAndPose) {
    ASSERT_TRUE(mapa.ColocarEscala(0, P(5.5f, 5.0f), 31, kNorte, nullptr));
    ASSERT_EQ(fortaleza->escalas.DarNumElementos(), 1);
    CEscala* escala = fortaleza->escalas[0];
    // No carriers were given, so the ladder is a placed one and its timer stays at 0, which means
    // it does not run out.
    EXPECT_FALSE(escala->llevada);
    EXPECT_EQ(escala->temporizador, 0);
    EXPECT_EQ(escala->fortaleza, fortaleza);
    ASSERT_NE(escala->acceso, nullptr);
    EXPECT_EQ(escala->acceso->muralla, muralla);
    EXPECT_EQ(escala->acceso->tipo, ACCESO_ESCALA);
    EXPECT_TRUE(muralla->TieneAcceso(escala->acceso));
    // Both points lie along the ladder's facing, here toward smaller z: A is 2.9 ahead of its
    // foot, at z = 2.1, and B 2.0 ahead, at z = 3.0. The step from A to B therefore points along
    // +z.
    EXPECT_NEAR(escala->acceso->puntoA.z, 5.0f - 2.9f, 1e-5f);
    EXPECT_NEAR(escala->acceso->puntoB.z, 5.0f - 2.0f, 1e-5f);
    EXPECT_NEAR(escala->acceso->direccion.z, 1.0f, 1e-5f);
    // A fortress number out of range fails, unlike an unknown section id, which still gives a
    // ladder.
    EXPECT_FALSE(mapa.ColocarEscala(3, P(5.5f, 5.0f), 31, kNorte, nullptr));
    // Against no section the ladder keeps its access, and frees it with itself.
    ASSERT_TRUE(mapa.ColocarEscala(0, P(7.5f, 5.0f), 99, kNorte, nullptr));
    EXPECT_EQ(fortaleza->escalas[1]->acceso->muralla, nullptr);
    EXPECT_FALSE(muralla->TieneAcceso(fortaleza->escalas[1]->acceso));
}

TEST_F(MurallasMapaTest, CarriedLadderGoesAtExactlyStep900AndPlacedOneStays) {
    CLista<int32_t> portadores;
    portadores.Anyadir(0x2005);
    portadores.Anyadir(0x2006);
    ASSERT_TRUE(mapa.ColocarEscala(0, P(5.5f, 5.0f), 31, kNorte, nullptr));
    CLista<int32_t>& seguidos = mundo.DarHandlesSeguidos();
    // Handle 0x2005 is put in twice, so the test can tell removing one entry from removing all of
    // them.
    for (int32_t handle : {0x2006, 0x2005, 0x2007, 0x2005}) {
        seguidos.Anyadir(handle);
    }
    ASSERT_TRUE(mapa.ColocarEscala(0, P(7.5f, 5.0f), 31, kNorte, &portadores));
    CEscala* llevada = fortaleza->escalas[1];
    EXPECT_TRUE(llevada->llevada);
    EXPECT_EQ(llevada->temporizador, 900);
    EXPECT_EQ(llevada->portadores.DarNumElementos(), 2);
    // Access and object id are copied now, since the ladder itself is freed at the last step.
    TAccesoMuralla* acceso = llevada->acceso;
    int32_t objeto = llevada->idObjeto;

    // These 899 steps bring the timer from 900 to 1, and the next one removes the ladder.
    for (int paso = 1; paso < 900; paso++) {
        mapa.ActualizarEscalas();
    }
    ASSERT_EQ(fortaleza->escalas.DarNumElementos(), 2);
    mapa.ActualizarEscalas();
    ASSERT_EQ(fortaleza->escalas.DarNumElementos(), 1);
    EXPECT_FALSE(fortaleza->escalas[0]->llevada);
    EXPECT_EQ(escenario.destruidos, std::vector<int32_t>{objeto});
    // The ladder is gone, but the access it opened stays with its section.
    EXPECT_TRUE(muralla->TieneAcceso(acceso));
    // Each carrier leaves the world's tracked handles once.
    std::vector<int32_t> quedan;
    for (auto* nodo = seguidos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        quedan.push_back(nodo->elemento);
    }
    // Removing the first 0x2005 and the single 0x2006 from 2006, 2005, 2007, 2005 leaves 2007,
    // 2005.
    EXPECT_EQ(quedan, (std::vector<int32_t>{0x2007, 0x2005}));
    // Far more than 900 steps, to show that a placed ladder does not count down below its 0
    // either.
    for (int paso = 0; paso < 2000; paso++) {
        mapa.ActualizarEscalas();
    }
    EXPECT_EQ(fortaleza->escalas.DarNumElementos(), 1);
}

TEST_F(MurallasMapaTest, ExpiredLadderIsReplacedByTheLastOneWhichIsExaminedNext) {
    ColocarLlevada(3.5f);
    ColocarLlevada(5.5f);
    // Both ladders run out in the same step. When the first goes, the last one moves into place 0,
    // so the loop must look at that place again before going on. If it went on at once, one ladder
    // would be left.
    fortaleza->escalas[0]->temporizador = 1;
    fortaleza->escalas[1]->temporizador = 1;
    mapa.ActualizarEscalas();
    EXPECT_EQ(fortaleza->escalas.DarNumElementos(), 0);
}

TEST_F(MurallasMapaTest, TheMapStepCountsTheCarriedLaddersDown) {
    ColocarLlevada(3.5f);
    // The map's own step includes the ladder step, so a caller of Actualizar must not call
    // ActualizarEscalas as well, or the timer would lose 2.
    mapa.Actualizar();
    ASSERT_EQ(fortaleza->escalas.DarNumElementos(), 1);
    EXPECT_EQ(fortaleza->escalas[0]->temporizador, 899);
    fortaleza->escalas[0]->temporizador = 1;
    mapa.Actualizar();
    EXPECT_EQ(fortaleza->escalas.DarNumElementos(), 0);
}

TEST_F(MurallasMapaTest, StandingPointOnAWall) {
    TVector2D puesto;
    // Section id -1 means no section: the point is copied as it is, and the address of the output
    // is returned.
    EXPECT_EQ(mapa.DarPuestoEnMuralla(&puesto, P(5.5f, 2.5f), 1.0f, -1, nullptr, nullptr),
              &puesto);
    EXPECT_FLOAT_EQ(puesto.x, 5.5f);
    EXPECT_FLOAT_EQ(puesto.z, 2.5f);

    CListaEntes vacia;
    // With a section but nobody standing on it, the place asked for is free and is kept.
    mapa.DarPuestoEnMuralla(&puesto, P(5.5f, 2.5f), 1.0f, 31, nullptr, &vacia);
    EXPECT_NEAR(puesto.x, 5.5f, 1e-5f);
    EXPECT_NEAR(puesto.z, 2.5f, 1e-5f);
}

TEST_F(MurallasMapaTest, OccupantsPushTheStandingPointAlongTheWall) {
    // An east-facing wall: the point slides along z past the troop standing on it.
    muralla->orientacion = 0.0f;
    CTropa* tropa = new CTropa;
    ASSERT_EQ(tropa->Init(&mundo), 0);
    // The point tried below is 0.5 from this troop along z, closer than the spacing of 1 asked
    // for.
    tropa->PonerPosicion3D(CrearVector3(3.0f, 0.0f, 5.0f));
    CListaEntes ocupantes;
    ocupantes.Anyadir(tropa);

    TVector2D punto = P(3.0f, 5.5f);
    EXPECT_TRUE(mapa.ApartarPuntoDeOcupantes(&punto, 1.0f, 0.0f, &ocupantes, muralla, nullptr));
    EXPECT_NEAR(punto.x, 3.0f, 1e-5f);
    EXPECT_NEAR(punto.z, 5.0f + 1.0f + 0.2f, 1e-5f);
    // The point is now 1.2 from the troop, which is enough, so a second call has nothing to move
    // and says so.
    EXPECT_FALSE(mapa.ApartarPuntoDeOcupantes(&punto, 1.0f, 0.0f, &ocupantes, muralla, nullptr));
    // The troop to skip never moves the point.
    punto = P(3.0f, 5.5f);
    EXPECT_FALSE(mapa.ApartarPuntoDeOcupantes(&punto, 1.0f, 0.0f, &ocupantes, muralla, tropa));
    CListaEntes vacia;
    // An empty list leaves the point where it is, at z = 5.5.
    EXPECT_FALSE(mapa.ApartarPuntoDeOcupantes(&punto, 1.0f, 0.0f, &vacia, muralla, nullptr));
    EXPECT_FLOAT_EQ(punto.z, 5.5f);
    delete tropa;
}

TEST_F(MurallasMapaTest, AStructuresSizeTermIsItsDefinitionsSquaredExtent) {
    // An east-facing wall; the troop to skip lets structures move the point.
    muralla->orientacion = 0.0f;
    // It stands in no list of occupants. What counts is that a troop to skip is given, not which
    // one it is.
    CTropa saltar;
    struct Caso {
        const char* nombre;
        float mitadX, mitadZ, radio;
        float z;  // where the point ends, past the structure at z = 5
    } casos[] = {
        // No half size z: the extent is the radius squared (4), the step past it 0 + 1 + 0.2.
        {"radius only", 0.0f, 0.0f, 2.0f, 6.2f},
        {"one half size", 1.5f, 0.0f, 2.0f, 6.2f},
        // Both half sizes: 1.25 and a step of 0.5 + 1 + 0.2.
        {"both half sizes", 1.0f, 0.5f, 9.0f, 6.7f},
    };
    // The half sizes count when both are set: 1 x 1 + 0.5 x 0.5 = 1.25, and the radius of 9 is
    // ignored. With one of them at 0 the radius decides. The end point is 5 + 0.5 + 1 + 0.2 = 6.7
    // in the first case and 5 + 0 + 1 + 0.2 = 6.2 in the other.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        TDefEstructura definicion;
        definicion.anchoRodeoX = caso.mitadX;
        // This field holds the half size along the map's z axis, in spite of its name.
        definicion.anchoRodeoY = caso.mitadZ;
        definicion.anchoRodeo = caso.radio;
        CEstructura* estructura = CrearEstructuraEn<CEstructura>(&mundo, P(3.0f, 5.0f));
        estructura->PonerDefinicion(&definicion);
        CListaEntes ocupantes;
        ocupantes.Anyadir(estructura);
        // 1.5 away: too close only with the structure's own size counted.
        TVector2D punto = P(3.0f, 6.5f);
        EXPECT_TRUE(
            mapa.ApartarPuntoDeOcupantes(&punto, 1.0f, 0.0f, &ocupantes, muralla, &saltar));
        EXPECT_NEAR(punto.x, 3.0f, 1e-5f);
        EXPECT_NEAR(punto.z, caso.z, 1e-5f);
        // Deleted inside the loop, before the definition it was given goes out of scope.
        delete estructura;
    }
}

}  // namespace

// Firing places: the walkway of section 31 runs along z = 3 from x 2 to 10; a second section of
// another fortress along z = 0 from x 0 to 4 comes later in the map's order.
TEST_F(MurallasMapaTest, FiringPlaceOnAWallIsTheStraightWalkwayPointNearestTheReference) {
    // Adds one piece of walkway to a section, which then owns it. Kind 0 is a straight piece.
    auto segmento = [](CMuralla* seccion, TVector2D a, TVector2D b, int32_t tipo) {
        auto* nuevo = new CSegmentoMuralla;
        nuevo->PonerExtremos(a, b);
        nuevo->tipo = tipo;
        EXPECT_EQ(seccion->AnyadirSegmento(nuevo), 0);
    };
    TVector2D salida;
    EXPECT_FALSE(BuscarPuntoMurallaEnRango(P(6, 9), 100.0f, &mapa, P(6, 6), &salida))
        << "no walkway yet";
    segmento(muralla, P(2, 3), P(10, 3), 0);
    CMuralla* lejana = NuevaMuralla(NuevaFortaleza("Otra"), 32, 0, 0, 4, 1);
    segmento(lejana, P(0, 0), P(4, 0), 0);
    // It would win if it counted: its end (4, 5) is about 2.2 from the reference (6, 6), nearer
    // than (6, 3) at 3, and at squared distance 20 from (6, 9) it is in range.
    segmento(lejana, P(0, 5), P(4, 5), 1);  // a corner piece gives no place
    struct TCaso {
        const char* caso;
        TVector2D punto;
        // Squared, and measured from punto. The choice among the places in range goes by the
        // distance to referencia instead.
        float rango2;
        TVector2D referencia;
        bool hallado;
        TVector2D esperado;
    };
    // From (6, 9) the foot (6, 3) is at squared distance 36, so a limit of 37 accepts it and 36
    // does not. From (12, 3) the foot would lie beyond x = 10, so the end (10, 3) is taken: 4 is
    // below 5. In the third row z = 0 is 0.5 from the reference and z = 3 is 2.5 away.
    const TCaso casos[] = {
        {"the foot of the normal", P(6, 9), 37.0f, P(6, 6), true, P(6, 3)},
        {"the range is strict", P(6, 9), 36.0f, P(6, 6), false, P(0, 0)},
        {"the nearer section wins over the first", P(3, 1), 100.0f, P(3, 0.5f), true, P(3, 0)},
        {"an end when the foot lies beyond it", P(12, 3), 5.0f, P(14, 3), true, P(10, 3)},
        {"none in range", P(30, 30), 4.0f, P(6, 6), false, P(0, 0)},
    };
    for (const TCaso& caso : casos) {
        // Reset for each case, so that a result left over from the one before cannot pass.
        salida = P(-1, -1);
        EXPECT_EQ(BuscarPuntoMurallaEnRango(caso.punto, caso.rango2, &mapa, caso.referencia,
                                            &salida),
                  caso.hallado)
            << caso.caso;
        if (caso.hallado) {
            EXPECT_FLOAT_EQ(salida.x, caso.esperado.x) << caso.caso;
            EXPECT_FLOAT_EQ(salida.z, caso.esperado.z) << caso.caso;
        }
    }
    // The output may be null when the caller needs no more than a yes or no. A null map gives
    // false.
    EXPECT_TRUE(BuscarPuntoMurallaEnRango(P(6, 9), 37.0f, &mapa, P(6, 6), nullptr));
    EXPECT_FALSE(BuscarPuntoMurallaEnRango(P(6, 9), 37.0f, nullptr, P(6, 6), nullptr));
}
