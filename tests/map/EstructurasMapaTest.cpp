// Structures on the logic map: the owned and typed lists with their removal rule, and the
// lookups and terrain probes over them.
#include <cmath>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Obstaculo.h"
#include "structures/Andamio.h"
#include "structures/Barracon.h"
#include "structures/Pueblo.h"
#include "structures/Puente.h"
#include "structures/Puerta.h"
#include "structures/TorreDefensa.h"
#include "tests/map/EstructurasPrueba.h"
#include "tests/map/MapaAscii.h"
#include "tests/map/PuntoPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// A troop of a civilization.
class CTropaCivil : public CTropa {
public:
    // Returns whatever civilization the test assigned, null until then, so a test can place two
    // troops on different sides without building any more of the game.
    CCivilizacion* DarCivilizacion() const override { return civilizacion; }
    CCivilizacion* civilizacion = nullptr;
};

// A structure whose outline the test draws; its cells follow the outline.
class CEstructuraConContorno : public CEstructura {
public:
    // Takes the corners in the order they run round the shape. Insertar gives 0 for each of the
    // several corners, so 0 is a success code here and not the position of the new element.
    void PonerContorno(std::initializer_list<TVector2D> puntos) {
        CVectorDinamico<TVector3>& contorno = DarContornoPropio();
        for (const TVector2D& p : puntos) {
            ASSERT_EQ(contorno.Insertar(CrearVector3(p.x, 0.0f, p.z), -1), 0);
        }
        // The cells are derived from the outline, so this has to come after the last corner;
        // DarEstructuraEnPunto needs the cells as well as the outline.
        RecalcularCasillas();
    }
};

// Copies the pointers, not the structures. The result is a snapshot that later additions and
// removals do not touch, and comparing two of them checks both which structures are listed and
// their order.
std::vector<CEstructura*> Copia(CVectorDinamico<CEstructura*>& lista) {
    return std::vector<CEstructura*>(lista.DarElementos(),
                                     lista.DarElementos() + lista.DarNumElementos());
}

// A 20 x 20 map of plain ground; each test draws what it needs or uses it as it is.
class EstructurasMapaTest : public ::testing::Test {
protected:
    // The world is reset before the map is set up on it. Both calls answer 0 on success, and the
    // ASSERTs stop a test from running on a half-built map.
    void SetUp() override {
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mapa.Init(&mundo, 20, 20), 0);
    }

    // The pointer belongs to the test until it is added to the map, which then owns it. A
    // structure taken out again with one of the Quitar calls is back in the test's hands and must
    // be deleted there.
    template <class T>
    T* Crear(TVector2D punto) {
        return CrearEstructuraEn<T>(&mundo, punto);
    }
    // Adding returns the number of structures the map owns, so a successful call gives at least 1.
    // The check is an EXPECT because gtest's ASSERT macros return without a value and cannot be
    // used in a function that returns one.
    CAndamio* Andamio(TVector2D punto) {
        CAndamio* andamio = Crear<CAndamio>(punto);
        EXPECT_GT(mapa.AnyadirAndamio(andamio), 0);
        return andamio;
    }
    CPueblo* Pueblo(TVector2D centro, const char* nombre) {
        CPueblo* pueblo = Crear<CPueblo>(centro);
        pueblo->PonerNombre(nombre);
        EXPECT_GT(mapa.AnyadirPueblo(pueblo), 0);
        return pueblo;
    }
    // PonerCasilla takes the row first, while DarCasilla takes x first; swapping them would paint
    // the mirrored cell. Both words of the cell are replaced, so flags set earlier are lost: paint
    // first, then add flags with |=.
    void Pintar(int x, int y, char c) {
        uint32_t palabra = PalabraDeCaracter(c);
        mapa.PonerCasilla(y, x, TCasillaLogica{{palabra, palabra}});
    }

    // Members are destroyed in reverse order of declaration, so standing before mundo is what
    // keeps this definition alive while the world and its structures go.
    TDefEstructura definicion;  // outlives the structures the map owns
    CMundo mundo;
    // Bound to the map inside mundo, so it must be declared after it.
    CMapaLogico& mapa = mundo.DarMapa();
};

// The returned count covers all kinds together: the village is the first of its kind but the
// second structure owned, so its call answers 2.
TEST_F(EstructurasMapaTest, AddingReturnsTheOwnedCountAndFillsBothLists) {
    CPuente* puente = Crear<CPuente>(P(3, 3));
    CPueblo* pueblo = Crear<CPueblo>(P(5, 5));
    CEstructura* atacable = Crear<CEstructura>(P(7, 7));
    EXPECT_EQ(mapa.AnyadirPuente(puente), 1);
    EXPECT_EQ(mapa.AnyadirPueblo(pueblo), 2);
    // A structure without a kind goes into the owned list alone; the bridge and village lists
    // checked below still hold one element each.
    EXPECT_EQ(mapa.AnyadirEstructuraPropia(atacable), 3);
    EXPECT_EQ(Copia(mapa.DarPuentes()), std::vector<CEstructura*>{puente});
    EXPECT_EQ(Copia(mapa.DarPueblos()), std::vector<CEstructura*>{pueblo});
    EXPECT_EQ(Copia(mapa.DarEstructuras()), (std::vector<CEstructura*>{puente, pueblo, atacable}));
}

TEST_F(EstructurasMapaTest, EachKindEntersAndLeavesOnlyItsOwnList) {
    CPuente* puente = Crear<CPuente>(P(1, 1));
    CPueblo* pueblo = Crear<CPueblo>(P(2, 2));
    CTorreDefensa* torre = Crear<CTorreDefensa>(P(3, 3));
    CAndamio* andamio = Crear<CAndamio>(P(4, 4));
    CBarracon* barracon = Crear<CBarracon>(P(5, 5));
    EXPECT_EQ(mapa.AnyadirPuente(puente), 1);
    EXPECT_EQ(mapa.AnyadirPueblo(pueblo), 2);
    EXPECT_EQ(mapa.AnyadirTorreDefensa(torre), 3);
    EXPECT_EQ(mapa.AnyadirAndamio(andamio), 4);
    EXPECT_EQ(mapa.AnyadirBarracon(barracon), 5);
    EXPECT_EQ(Copia(mapa.DarPuentes()), std::vector<CEstructura*>{puente});
    EXPECT_EQ(Copia(mapa.DarPueblos()), std::vector<CEstructura*>{pueblo});
    EXPECT_EQ(Copia(mapa.DarTorresDefensa()), std::vector<CEstructura*>{torre});
    EXPECT_EQ(Copia(mapa.DarAndamios()), std::vector<CEstructura*>{andamio});
    EXPECT_EQ(Copia(mapa.DarBarracones()), std::vector<CEstructura*>{barracon});

    // Each removal has to shorten two lists, the one of its kind and the owned one, and leave the
    // remaining owned structures in the order they were added.
    mapa.QuitarTorreDefensa(torre);
    mapa.QuitarBarracon(barracon);
    EXPECT_EQ(mapa.DarTorresDefensa().DarNumElementos(), 0);
    EXPECT_EQ(mapa.DarBarracones().DarNumElementos(), 0);
    EXPECT_EQ(Copia(mapa.DarEstructuras()),
              (std::vector<CEstructura*>{puente, pueblo, andamio}));
    mapa.QuitarPueblo(pueblo);
    EXPECT_EQ(mapa.DarPueblos().DarNumElementos(), 0);
    EXPECT_EQ(Copia(mapa.DarEstructuras()), (std::vector<CEstructura*>{puente, andamio}));
    // These three were removed, so the test deletes them. The bridge and the scaffold are still
    // listed and stay with the map.
    delete torre;
    delete barracon;
    delete pueblo;
}

TEST_F(EstructurasMapaTest, GatesAndRoofsNeedAFortressOfThatIndex) {
    CPuerta* puerta = Crear<CPuerta>(P(3, 3));
    // With no fortress at index 0 the call answers -1 and the owned list stays empty, so the gate
    // still belongs to the test and can be added again below.
    EXPECT_EQ(mapa.AnyadirPuerta(0, puerta), -1);
    EXPECT_EQ(mapa.DarEstructuras().DarNumElementos(), 0);
    CFortaleza* fortaleza = new CFortaleza;
    fortaleza->Init(&mapa, 0, P(1, 1), P(9, 9));
    ASSERT_EQ(mapa.DarFortalezas().Insertar(fortaleza, -1), 0);
    // QuitarPuerta receives no fortress index, so the gate is given its fortress before it is
    // added; the removal below must take it out of that fortress's list too.
    puerta->PonerFortaleza(fortaleza);
    EXPECT_EQ(mapa.AnyadirPuerta(0, puerta), 1);
    ASSERT_EQ(fortaleza->puertas.DarNumElementos(), 1);

    mapa.QuitarPuerta(puerta);
    EXPECT_EQ(fortaleza->puertas.DarNumElementos(), 0);
    EXPECT_EQ(mapa.DarEstructuras().DarNumElementos(), 0);
    delete puerta;
}

TEST_F(EstructurasMapaTest, RemovingABridgeRestoresTheListsAndLeavesItsSector) {
    CPuente* primero = Crear<CPuente>(P(2, 2));
    ASSERT_GT(mapa.AnyadirPuente(primero), 0);
    ASSERT_GT(mapa.AnyadirEstructuraPropia(Crear<CEstructura>(P(4, 4))), 0);
    // Both snapshots are taken before the second bridge exists. Removing that bridge must bring
    // back exactly these contents, with the first bridge and the plain structure untouched.
    const std::vector<CEstructura*> puentesAntes = Copia(mapa.DarPuentes());
    const std::vector<CEstructura*> propiasAntes = Copia(mapa.DarEstructuras());

    CPuente* puente = Crear<CPuente>(P(15.5f, 12.5f));
    ASSERT_GT(mapa.AnyadirPuente(puente), 0);
    // The bridge at (15.5, 12.5) falls in sector (1, 1) and the obstacle at (5.5, 15.5) in sector
    // (0, 1). A removal that cleaned up just the bridge's own sector would leave the obstacle
    // behind.
    mapa.AnyadirEstructuraASector(puente);
    ASSERT_EQ(mapa.DarSector(1, 1)->estructuras.DarNumElementos(), 1);
    // Its obstacle stands in another sector than the bridge itself.
    CObstaculo obstaculo;
    obstaculo.id = 7;
    obstaculo.centro = P(5.5f, 15.5f);
    // The bridge knows its obstacle by id alone, so the obstacle must be in the world's table
    // under 7 before QuitarPuente can find it and take it out of its sector.
    ASSERT_EQ(mundo.DarTablaObstaculos().Insertar(7, &obstaculo), 0);
    mapa.AnyadirObstaculoASector(&obstaculo);
    puente->PonerIdObstaculo(7);

    mapa.QuitarPuente(puente);
    EXPECT_EQ(Copia(mapa.DarPuentes()), puentesAntes);
    EXPECT_EQ(Copia(mapa.DarEstructuras()), propiasAntes);
    EXPECT_EQ(mapa.DarSector(1, 1)->estructuras.DarNumElementos(), 0);
    EXPECT_EQ(mapa.DarSector(0, 1)->obstaculos.DarNumElementos(), 0);
    // Once the obstacle has been found and withdrawn, the id goes back to -1, so the bridge no
    // longer refers to it.
    EXPECT_EQ(puente->DarIdObstaculo(), -1);
    delete puente;
    // The obstacle lives on this test's stack, not in the world's index.
    mundo.DarTablaObstaculos().Quitar(7);
}

// The counterpart of the bridge test: nothing is registered under 12, so there is no obstacle to
// withdraw and the id is left as it was. The structure itself still leaves the owned list.
TEST_F(EstructurasMapaTest, AnObstacleIdTheWorldDoesNotKnowIsKept) {
    CEstructura* estructura = Crear<CEstructura>(P(4, 4));
    ASSERT_GT(mapa.AnyadirEstructuraPropia(estructura), 0);
    estructura->PonerIdObstaculo(12);
    mapa.RetirarEstructura(estructura);
    EXPECT_EQ(estructura->DarIdObstaculo(), 12);
    EXPECT_EQ(mapa.DarEstructuras().DarNumElementos(), 0);
    delete estructura;
}

TEST_F(EstructurasMapaTest, RemovingTakesTheFirstOccurrenceAndKeepsTheOrder) {
    CAndamio* a = Andamio(P(1, 1));
    CAndamio* b = Andamio(P(2, 2));
    CAndamio* c = Andamio(P(3, 3));
    mapa.QuitarAndamio(b);
    EXPECT_EQ(Copia(mapa.DarAndamios()), (std::vector<CEstructura*>{a, c}));
    EXPECT_EQ(Copia(mapa.DarEstructuras()), (std::vector<CEstructura*>{a, c}));
    // A structure that is not listed changes nothing.
    mapa.QuitarAndamio(b);
    EXPECT_EQ(Copia(mapa.DarAndamios()), (std::vector<CEstructura*>{a, c}));
    // Deleted last, because the second removal above still receives this pointer.
    delete b;
}

TEST_F(EstructurasMapaTest, BridgeAtAPointNeedsItsCellsAndItsDeck) {
    CPuente* puente = Crear<CPuente>(P(6, 6));
    // Corner (5, 5), 3 wide and 2 deep: the deck covers x from 5 up to but excluding 8, and z from
    // 5 up to but excluding 7. So (5.0, 5.0) and (7.9, 6.9) are on it, while x = 8.0 and x = 4.9
    // are off.
    puente->PonerRectangulo(5, 5, 3, 2);
    ASSERT_GT(mapa.AnyadirPuente(puente), 0);
    EXPECT_EQ(mapa.DarPuenteEnPunto(P(5.0f, 5.0f)), puente);
    EXPECT_EQ(mapa.DarPuenteEnPunto(P(7.9f, 6.9f)), puente);
    EXPECT_EQ(mapa.DarPuenteEnPunto(P(8.0f, 6.0f)), nullptr);
    EXPECT_EQ(mapa.DarPuenteEnPunto(P(4.9f, 6.0f)), nullptr);
}

TEST_F(EstructurasMapaTest, GroundHeightIsTheDeckOnABridgeCellElseTheTerrain) {
    CAlturasTerreno& terreno = mundo.DarAlturasTerreno();
    ASSERT_EQ(terreno.Init(20, 20), 0);
    for (int x = 0; x < 20; x++) {
        for (int z = 0; z < 20; z++) {
            terreno.PonerAlturaCasilla(x, z, 1.0f);
        }
    }
    // One low cell among cells of height 1. The point (2.5, 2.9) must read exactly 0.25, which
    // shows that the height is taken from the cell and not blended with its neighbours.
    terreno.PonerAlturaCasilla(2, 2, 0.25f);
    CPuente* puente = Crear<CPuente>(P(6, 6));
    puente->PonerRectangulo(5, 5, 3, 2);
    puente->PonerAlturaTablero(4.0f);
    ASSERT_GT(mapa.AnyadirPuente(puente), 0);
    // Any one of these flags is enough to make a cell look for a bridge, so each of the three deck
    // cells in row 5 gets a different one. The deck height replaces the terrain height: 4, not 4 +
    // 1.
    const uint32_t flags[] = {FLAG_PUENTE, FLAG_ESTRUCTURA, FLAG_ESTRUCTURA_PLANA};
    for (int i = 0; i < 3; i++) {
        mapa.DarCasilla(5 + i, 5).palabra[0] |= flags[i];
    }
    mapa.DarCasilla(9, 9).palabra[0] |= FLAG_ESTRUCTURA;
    struct Caso {
        TVector2D punto;
        float altura;
    } casos[] = {
        {P(5.5f, 5.5f), 4.0f},  {P(6.5f, 5.5f), 4.0f},  {P(7.5f, 5.5f), 4.0f},
        {P(5.5f, 6.5f), 1.0f},   // on the deck, but no structure flag on the cell
        {P(9.5f, 9.5f), 1.0f},   // a structure cell without a bridge
        {P(2.5f, 2.9f), 0.25f},  {P(-3.0f, 4.0f), 0.0f}, {P(25.0f, 4.0f), 0.0f},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(mapa.DarAlturaSuelo(caso.punto), caso.altura)
            << caso.punto.x << ", " << caso.punto.z;
    }
    // With the terrain gone, a point that relied on it falls back to 0. The point chosen is under
    // the deck but has no structure flag, so the bridge does not answer for it.
    terreno.End();
    EXPECT_EQ(mapa.DarAlturaSuelo(P(5.5f, 6.5f)), 0.0f);
}

TEST_F(EstructurasMapaTest, GateAtAPointNeedsAGateCellAndItsShape) {
    CFortaleza* fortaleza = new CFortaleza;
    fortaleza->Init(&mapa, 0, P(0, 0), P(19, 19));
    ASSERT_EQ(mapa.DarFortalezas().Insertar(fortaleza, -1), 0);
    // Two gates over the same cells: the first listed wins where both hold the point; the
    // second, turned a quarter, reaches further along z.
    definicion.anchoRodeoX = 2.0f;
    definicion.anchoRodeoY = 0.5f;
    CPuerta* primera = Crear<CPuerta>(P(5.0f, 5.0f));
    primera->PonerDefinicion(&definicion);
    CPuerta* segunda = Crear<CPuerta>(P(5.0f, 5.0f));
    segunda->PonerDefinicion(&definicion);
    segunda->PonerAngulo(1.5707964f);
    for (CPuerta* puerta : {primera, segunda}) {
        puerta->PonerFortaleza(fortaleza);
        ASSERT_GT(mapa.AnyadirPuerta(0, puerta), 0);
    }
    // Sixteen gate cells, wider than either shape, so that (3.2, 3.2) lies on a gate cell and is
    // still refused: its offset of -1.8 on both axes is outside both gates.
    for (int x = 3; x <= 6; x++) {
        for (int y = 3; y <= 6; y++) {
            Pintar(x, y, '.');
            mapa.DarCasilla(x, y).palabra[0] |= FLAG_PUERTA;
        }
    }
    Pintar(5, 3, '.');  // inside both shapes' reach, but no gate cell
    struct Caso {
        TVector2D punto;
        CPuerta* puerta;
    } casos[] = {
        {P(5.2f, 5.2f), primera}, {P(6.5f, 5.2f), primera}, {P(5.2f, 6.5f), segunda},
        {P(5.2f, 3.5f), nullptr}, {P(3.2f, 3.2f), nullptr}, {P(-0.5f, 5.0f), nullptr},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(mapa.DarPuertaEnPunto(caso.punto), caso.puerta)
            << caso.punto.x << ", " << caso.punto.z;
    }
}

TEST_F(EstructurasMapaTest, ScaffoldAtAPositionMustMatchWithinAMillionth) {
    CAndamio* andamio = Andamio(P(4.25f, 7.5f));
    EXPECT_EQ(mapa.BuscarAndamioEnPosicion(P(4.25f, 7.5f)), andamio);
    // Floats near 4.25 are about 5e-7 apart, so adding 1e-5 does give a different number, ten
    // times the tolerance.
    EXPECT_EQ(mapa.BuscarAndamioEnPosicion(P(4.25f + 1e-5f, 7.5f)), nullptr);
    EXPECT_EQ(mapa.BuscarAndamioEnPosicion(P(4.25f, 7.49f)), nullptr);
}

// The same tolerance as for scaffolds, but the search covers every kind the map owns: a scaffold
// and a village are both found through one call.
TEST_F(EstructurasMapaTest, AnyStructureAtAPositionMustMatchWithinAMillionth) {
    CAndamio* andamio = Andamio(P(4.25f, 7.5f));
    CPueblo* pueblo = Pueblo(P(9.5f, 2.0f), "VILLA");
    EXPECT_EQ(mapa.BuscarEstructuraEnPosicion(P(4.25f, 7.5f)), andamio);
    EXPECT_EQ(mapa.BuscarEstructuraEnPosicion(P(9.5f, 2.0f)), pueblo);
    EXPECT_EQ(mapa.BuscarEstructuraEnPosicion(P(9.5f, 2.0f + 1e-5f)), nullptr);
    EXPECT_EQ(mapa.BuscarEstructuraEnPosicion(P(0.0f, 0.0f)), nullptr);
}

TEST_F(EstructurasMapaTest, StructureAtAPointNeedsItsCellsAndItsOutline) {
    // A triangle: its cells span the box from (4, 4) to (8, 8), its outline only half of it.
    auto* triangulo = Crear<CEstructuraConContorno>(P(5, 5));
    // The slanted side runs from (8, 4) to (4, 8), where x + z = 12. So (4.5, 7.0), with a sum of
    // 11.5, is inside, and (7.5, 7.5), with 15, is outside although its cell belongs to the
    // structure.
    triangulo->PonerContorno({P(4, 4), P(8, 4), P(4, 8)});
    ASSERT_GT(mapa.AnyadirEstructuraPropia(triangulo), 0);
    auto* encima = Crear<CEstructuraConContorno>(P(5, 5));
    encima->PonerContorno({P(4, 4), P(6, 4), P(6, 6), P(4, 6)});
    ASSERT_GT(mapa.AnyadirEstructuraPropia(encima), 0);
    const struct Caso {
        TVector2D punto;
        CEstructura* estructura;
    } casos[] = {
        {P(5.0f, 5.0f), triangulo},  // both hold it: the first listed
        {P(4.5f, 7.0f), triangulo},
        {P(7.5f, 7.5f), nullptr},  // in the cells, outside the outline
        {P(2.0f, 2.0f), nullptr},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(mapa.DarEstructuraEnPunto(caso.punto), caso.estructura)
            << caso.punto.x << ", " << caso.punto.z;
    }
}

TEST_F(EstructurasMapaTest, NearScaffoldIgnoresDistanceZeroAndNine) {
    // Squared distances from (10, 10) are 0, 9, 6.25 and 6.25 in list order. Both limits are
    // excluded, which leaves the last two, and the tie goes to the one listed earlier.
    Andamio(P(10, 10));     // on the point
    Andamio(P(13, 10));     // squared distance 9
    CAndamio* cerca = Andamio(P(10, 12.5f));
    Andamio(P(7.5f, 10));   // the same distance, later in the list
    EXPECT_EQ(mapa.DarAndamioCercano(P(10, 10)), cerca);
    EXPECT_EQ(mapa.DarAndamioCercano(P(3, 3)), nullptr);
}

TEST_F(EstructurasMapaTest, ScaffoldForATroopSkipsOthersBuildings) {
    CCivilizacion propia;
    CCivilizacion ajena;
    CTropaCivil* tropa = new CTropaCivil;
    ASSERT_EQ(tropa->Init(&mundo), 0);
    tropa->civilizacion = &propia;
    tropa->PonerPosicion3D(CrearVector3(10, 0, 10));

    CTropaCivil* tropaAjena = new CTropaCivil;
    ASSERT_EQ(tropaAjena->Init(&mundo), 0);
    tropaAjena->civilizacion = &ajena;

    // The nearest scaffold, at squared distance 1, has a builder from another civilization and is
    // passed over for the one at squared distance 9.
    CAndamio* ajeno = Andamio(P(11, 10));
    ajeno->AnyadirConstructor(tropaAjena);
    CAndamio* propio = Andamio(P(13, 10));
    propio->AnyadirConstructor(tropa);
    Andamio(P(10, 25.1f));  // too far: squared distance 228
    EXPECT_EQ(mapa.DarAndamioParaTropa(tropa->DarHandle()), propio);

    // Without any builder the scaffold belongs to nobody yet, so it is still offered to the troop.
    propio->QuitarTropa(tropa->DarHandle());
    EXPECT_EQ(mapa.DarAndamioParaTropa(tropa->DarHandle()), propio);
    EXPECT_EQ(mapa.DarAndamioParaTropa(-1), nullptr);
    delete tropa;
    delete tropaAjena;
}

TEST_F(EstructurasMapaTest, VillagesByNameRadiusAndDistance) {
    CPueblo* norte = Pueblo(P(10, 4), "Norte");
    CPueblo* sur = Pueblo(P(10, 16), "Sur");
    EXPECT_EQ(mapa.BuscarPuebloPorNombre("Sur"), sur);
    EXPECT_EQ(mapa.BuscarPuebloPorNombre("sur"), nullptr);
    EXPECT_EQ(mapa.BuscarPuebloPorNombre(nullptr), nullptr);

    // The limit is a squared distance and is itself excluded: 6 * 6 = 36 fails against 36 and
    // passes against 36.5. Both villages then qualify, and the handle returned is that of the
    // earlier one.
    EXPECT_EQ(mapa.DarPuebloEnRadio(P(10, 10), 36.0f), -1);  // both exactly 6 away
    EXPECT_EQ(mapa.DarPuebloEnRadio(P(10, 10), 36.5f), norte->DarHandle());
    EXPECT_TRUE(mapa.HayPuebloEnRadio(P(10, 15), 2.0f));
    EXPECT_FALSE(mapa.HayPuebloEnRadio(P(0, 10), 2.0f));

    EXPECT_EQ(mapa.DarPuebloMasCercano(P(10, 10)), norte);  // a tie keeps the earlier
    EXPECT_EQ(mapa.DarPuebloMasCercano(P(10, 11)), sur);
}

TEST_F(EstructurasMapaTest, NoVillageIsNearestOnAnEmptyMap) {
    EXPECT_EQ(mapa.DarPuebloMasCercano(P(10, 10)), nullptr);
}

// Water to the east or west gives a quarter turn, water to the north alone or none gives 0. When
// water lies on both axes the answer is false, yet the quarter turn is still written.
TEST_F(EstructurasMapaTest, WaterOrientation) {
    struct Caso {
        const char* nombre;
        std::vector<TVector2D> agua;
        bool respuesta;
        float angulo;
    };
    const Caso casos[] = {
        {"east only", {P(14, 10)}, true, 1.5707964f},
        {"west only", {P(6, 10)}, true, 1.5707964f},
        {"east and north", {P(14, 10), P(10, 6)}, false, 1.5707964f},
        {"east and south", {P(14, 10), P(10, 14)}, false, 1.5707964f},
        {"north only", {P(10, 6)}, true, 0.0f},
        {"none", {}, true, 0.0f},
    };
    for (const Caso& caso : casos) {
        // Setting the map up again clears the water painted by the previous case.
        ASSERT_EQ(mapa.Init(&mundo, 20, 20), 0);
        for (const TVector2D& celda : caso.agua) {
            Pintar(static_cast<int>(celda.x), static_cast<int>(celda.z), '~');
        }
        // Starts at a value no case expects, so the 0 of the dry cases proves that the angle was
        // written. The angle is optional: a null pointer gives the same answer.
        float angulo = -1.0f;
        EXPECT_EQ(mapa.DarOrientacionAgua(P(10.5f, 10.5f), &angulo), caso.respuesta)
            << caso.nombre;
        EXPECT_FLOAT_EQ(angulo, caso.angulo) << caso.nombre;
        EXPECT_EQ(mapa.DarOrientacionAgua(P(10.5f, 10.5f), nullptr), caso.respuesta);
    }
}

TEST_F(EstructurasMapaTest, DeepWaterAcrossARiverAndItsMiddle) {
    // A river over columns 5 to 8.
    for (int y = 0; y < 20; y++) {
        for (int x = 5; x <= 8; x++) {
            Pintar(x, y, '~');
        }
    }
    // At angle 0 the walk runs along x and counts the point's own cell with the water on both
    // sides: columns 5 to 8, so 4. From dry ground it counts 0, even with the river further along
    // the same line.
    EXPECT_EQ(mapa.ContarAguaProfunda(P(6.2f, 3.0f), 0.0f), 4);
    EXPECT_EQ(mapa.ContarAguaProfunda(P(2.0f, 3.0f), 0.0f), 0);
    TVector2D centro;
    int ancho = -1;
    EXPECT_EQ(mapa.DarCentroAgua(&centro, P(6.2f, 3.0f), 0.0f, &ancho), &centro);
    EXPECT_EQ(ancho, 4);
    // Four cells starting at column 5 span x from 5 to 9, so the middle is 7, wherever in the
    // river the walk began.
    EXPECT_NEAR(centro.x, 7.0f, 1e-5f);
    EXPECT_NEAR(centro.z, 3.0f, 1e-5f);
}

TEST_F(EstructurasMapaTest, WaterWalksEndAtTheMapEdge) {
    for (int y = 0; y < 20; y++) {
        Pintar(0, y, '~');
        Pintar(1, y, '~');
    }
    // The water touches the west border, so no land cell ends the walk on that side; it must stop
    // at the map's edge after columns 1 and 0.
    EXPECT_EQ(mapa.ContarAguaProfunda(P(1.5f, 4.0f), 0.0f), 2);
}

TEST_F(EstructurasMapaTest, ForestNearby) {
    Pintar(12, 10, 'f');
    mapa.DarCasilla(12, 10).palabra[0] |= FLAG_PLANO;
    TVector2D hallado = P(-1, -1);
    // One ring examines only the point's own cell.
    EXPECT_FALSE(mapa.BuscarBosqueCerca(P(10.5f, 10.5f), 1, &hallado));
    EXPECT_EQ(hallado.x, -1.0f);
    // Ring k covers columns px - k to px + k - 1: column 12 first with k = 3.
    EXPECT_FALSE(mapa.BuscarBosqueCerca(P(10.5f, 10.5f), 3, &hallado));
    // The argument is a number of rings counted from ring 0, so 4 is the smallest that includes
    // ring 3. The result is the corner of the cell, (12, 10), not its centre; a failed search
    // leaves the output as it was.
    EXPECT_TRUE(mapa.BuscarBosqueCerca(P(10.5f, 10.5f), 4, &hallado));
    EXPECT_EQ(hallado.x, 12.0f);
    EXPECT_EQ(hallado.z, 10.0f);
    // Its own forest cell answers at once, flat or not.
    EXPECT_TRUE(mapa.BuscarBosqueCerca(P(12.7f, 10.2f), 1, &hallado));
    // A starting point off the map finds nothing, however many rings are allowed.
    EXPECT_FALSE(mapa.BuscarBosqueCerca(P(-0.5f, 10.2f), 5, &hallado));
}

TEST_F(EstructurasMapaTest, ForestMustBeFlatAndPassable) {
    Pintar(12, 10, 'F');
    TVector2D hallado;
    // Four rings do reach column 12, as in the test above, so distance is not what refuses the
    // cell: first it lacks the flat flag, then it is flat but impassable.
    EXPECT_FALSE(mapa.BuscarBosqueCerca(P(10.5f, 10.5f), 4, &hallado));
    mapa.DarCasilla(12, 10).palabra[0] |= FLAG_PLANO | FLAG_NOPASABLE;
    EXPECT_FALSE(mapa.BuscarBosqueCerca(P(10.5f, 10.5f), 4, &hallado));
}

// Uses its own world, since the fixture's map is just 20 by 20. The point moves along one axis to
// the nearest side and keeps its other coordinate: (50, 95) is 5 from the far z side and goes to
// (50, 99.9). Border points sit 0.1 inside the map.
TEST(PuntoBordeTest, NearestBorderOfA100By100Map) {
    CMundo mundo;
    ASSERT_EQ(mundo.Reiniciar(), 0);
    CMapaLogico& mapa = mundo.DarMapa();
    ASSERT_EQ(mapa.Init(&mundo, 100, 100), 0);
    struct Caso {
        TVector2D punto;
        TVector2D borde;
    };
    const Caso casos[] = {
        {P(10, 50), P(0.1f, 50)},  {P(50, 10), P(50, 0.1f)},  {P(90, 50), P(99.9f, 50)},
        {P(50, 95), P(50, 99.9f)}, {P(20, 20), P(20, 0.1f)},  // a tie goes to z
    };
    for (const Caso& caso : casos) {
        TVector2D borde;
        EXPECT_EQ(mapa.DarPuntoBorde(&borde, caso.punto), &borde);
        EXPECT_FLOAT_EQ(borde.x, caso.borde.x) << caso.punto.x << ", " << caso.punto.z;
        EXPECT_FLOAT_EQ(borde.z, caso.borde.z) << caso.punto.x << ", " << caso.punto.z;
    }
}

}  // namespace
