// Structure placement: the map's edge, entrances, footprint cells, what blocks building, bridges
// and their access points, the placement cursor's test and the tower beside a garrison.
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "defs/DefUnidad.h"
#include "map/FormaColocacion.h"
#include "map/EstructurasMapa.h"
#include "map/GestorCaminos.h"
#include "map/Obstaculo.h"
#include "structures/Andamio.h"
#include "tests/map/EstructurasPrueba.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Asks the logical map where things may be built, on a 20 x 20 field whose cells all start with
// kLibre, buildable and flat, in both words. Tests spoil single cells, add scaffolds or obstacles,
// and check that the answer changes for that reason alone. Footprints come from Cuadrado, while
// the fixture's CEstructurasConRodeo, handed to the map in SetUp, supplies the blocking radius,
// entrance, annex and builder count of structures already standing. Placement, blocking, bridge
// access and the tower ring are each asked through their own map call.
constexpr uint32_t kLibre = FLAG_CONSTRUIBLE | FLAG_PLANO;

// A troop that may go anywhere and remembers where it was asked about.
class CTropaDispuesta : public CTropa {
public:
    // Agrees to any point, so a refusal in a test can only come from the map's own checks. It
    // keeps the point and the wall id it was asked with.
    bool PuedeIrA(const TVector2D& punto, int, int idMuralla) const override {
        preguntado = punto;
        muralla = idMuralla;
        return true;
    }
    // Mutable because PuedeIrA is const and still has to record its arguments.
    mutable TVector2D preguntado;
    // Starts at -2, a value the test does not expect, so reading -1 later proves that the troop
    // was really asked.
    mutable int muralla = -2;
};

// Structures with a blocking radius of 2, their entrance one cell south and their annex eight
// cells west.
class CEstructurasConRodeo : public CEstructurasMapa {
public:
    // Keeps the base class's form and changes only the blocking radius and the use of the
    // entrance.
    TFormaColocacion DarForma(const CEstructura* estructura) const override {
        TFormaColocacion forma = CEstructurasMapa::DarForma(estructura);
        forma.anchoRodeo = 2.0f;
        forma.usaEntrada = true;
        return forma;
    }
    // The soldiers each test says a scaffold's builders have.
    int DarNumeroConstructores(const CEstructura* andamio) const override {
        // A scaffold without an entry counts as having no builders. The lookup uses find because
        // the method is const and operator[] would insert.
        const auto it = constructores.find(andamio);
        return it == constructores.end() ? 0 : it->second;
    }
    // South is towards smaller z: a scaffold at (10, 13) has its entrance at (10, 12).
    TVector2D DarPuntoEntrada(const CEstructura* estructura) const override {
        TVector2D p = estructura->DarPosicion2D();
        return CrearVector2D(p.x, p.z - 1.0f);
    }
    // Eight cells is far enough to keep the annex clear of the places tested: a structure at
    // (12.5, 10.5) has it at (4.5, 10.5).
    TVector2D DarPuntoAnexo(const CEstructura* estructura) const override {
        TVector2D p = estructura->DarPosicion2D();
        return CrearVector2D(p.x - 8.0f, p.z);
    }

    // Filled by the fixture's Andamio and changed directly by tests that want builders to arrive.
    // The keys are only compared, never followed.
    std::map<const CEstructura*, int> constructores;
};

// A square footprint of half side h; with an entrance along +z when asked.
TFormaColocacion Cuadrado(float h, bool entrada) {
    // The corners go round the square in order, from (-h, h) by (-h, -h) and (h, -h) to (h, h), so
    // neighbours in the array share a side.
    TFormaColocacion forma;
    const float esquinas[4][2] = {{-h, h}, {-h, -h}, {h, -h}, {h, h}};
    for (int i = 0; i < 4; i++) {
        forma.esquinas[i][0] = esquinas[i][0];
        forma.esquinas[i][1] = esquinas[i][1];
    }
    forma.usaEntrada = entrada;
    // The entrance lies 3 units from the centre whatever h is, so it can leave the map while the
    // footprint is still inside.
    forma.entrada[1] = entrada ? 3.0f : 0.0f;
    return forma;
}

class ColocacionTest : public ::testing::Test {
protected:
    // The map needs its size before any cell can be set, and each test then starts from the same
    // wholly buildable ground.
    void SetUp() override {
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(Mapa().Init(&mundo, 20, 20), 0);
        Mapa().PonerEstructurasMapa(&estructuras);
        for (int z = 0; z < 20; z++) {
            for (int x = 0; x < 20; x++) {
                Poner(x, z, kLibre, kLibre);
            }
        }
    }

    CMapaLogico& Mapa() { return mundo.DarMapa(); }
    // Takes x first, as the tests write their points, and swaps the order for PonerCasilla, which
    // wants the row first.
    void Poner(int x, int z, uint32_t palabra0, uint32_t palabra1) {
        Mapa().PonerCasilla(z, x, TCasillaLogica{{palabra0, palabra1}});
    }
    // The scaffold starts with no life, so it does not block as a living structure; only its
    // builders or a life given later can make it count. It goes into both the structure and the
    // scaffold list, but into no sector.
    CAndamio* Andamio(TVector2D donde, int constructores, bool puente) {
        CAndamio* andamio = CrearAndamioEn(&mundo, donde, puente);
        andamio->PonerVida(0);
        estructuras.constructores[andamio] = constructores;
        EXPECT_EQ(Mapa().DarEstructuras().Insertar(andamio, -1), 0);
        EXPECT_EQ(Mapa().DarAndamios().Insertar(andamio, -1), 0);
        return andamio;
    }

    CDefinicionesAndamioPrueba definicionesAndamio;
    CMundo mundo;
    CEstructurasConRodeo estructuras;
};

TEST_F(ColocacionTest, TheMapsLastColumnIsInsideAndItsWidthIsNot) {
    EXPECT_TRUE(
        Mapa().PuedeColocarEstructura(nullptr, nullptr, CrearVector2D(19.5f, 3), 0, true));
    EXPECT_FALSE(
        Mapa().PuedeColocarEstructura(nullptr, nullptr, CrearVector2D(20.0f, 3), 0, true));
    // A plain cast to int would turn -0.1 into row 0 and accept it, so the sign has to be
    // respected.
    EXPECT_FALSE(
        Mapa().PuedeColocarEstructura(nullptr, nullptr, CrearVector2D(3, -0.1f), 0, true));
}

TEST_F(ColocacionTest, AnEntranceOffTheMapRefusesAFootprintThatFits) {
    TFormaColocacion conEntrada = Cuadrado(1.0f, true);
    TFormaColocacion sinEntrada = Cuadrado(1.0f, false);
    // The footprint ends at 18.5 + 1 = 19.5, inside the map, but the entrance falls at 18.5 + 3 =
    // 21.5. Half a turn moves it to 15.5.
    TVector2D borde = CrearVector2D(10.5f, 18.5f);
    EXPECT_FALSE(Mapa().PuedeColocarEstructura(&conEntrada, nullptr, borde, 0.0f, true));
    EXPECT_TRUE(Mapa().PuedeColocarEstructura(&sinEntrada, nullptr, borde, 0.0f, true));
    // Turned half round, the entrance points into the map.
    EXPECT_TRUE(Mapa().PuedeColocarEstructura(&conEntrada, nullptr, borde, 3.1415927f, true));
}

TEST_F(ColocacionTest, FootprintCellsByTheirWords) {
    struct Caso {
        const char* nombre;
        uint32_t palabra0;
        uint32_t palabra1;
        // The answers with the last argument of PuedeColocarEstructura false and true. Only the
        // steep cell tells them apart.
        bool normal;
        bool estricto;
    };
    // Both words count: word 0 brings the buildable and structure flags, word 1 the terrain type
    // and the slope. Each bad case changes just one of them and leaves the other at kLibre.
    const Caso casos[] = {
        {"buildable", kLibre, kLibre, true, true},
        {"word 1 at the map's end", kLibre, PonerTipoTerreno(kLibre, FIN_ESCENARIO), false, false},
        {"word 1 on a wall", kLibre, PonerTipoTerreno(kLibre, MURALLA), false, false},
        {"word 1 steep", kLibre, kLibre | FLAG_PENDIENTE2, true, false},
        {"not buildable", FLAG_PLANO, kLibre, false, false},
        {"a structure", kLibre | FLAG_ESTRUCTURA, kLibre, false, false},
    };
    TFormaColocacion forma = Cuadrado(1.0f, false);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Each case overwrites the same cell, so nothing has to be restored between them.
        Poner(12, 10, caso.palabra0, caso.palabra1);  // in the margin ring of the footprint
        EXPECT_EQ(
            Mapa().PuedeColocarEstructura(&forma, nullptr, CrearVector2D(10, 10), 0, false),
            caso.normal);
        EXPECT_EQ(
            Mapa().PuedeColocarEstructura(&forma, nullptr, CrearVector2D(10, 10), 0, true),
            caso.estricto);
    }
}

TEST_F(ColocacionTest, DeadStructuresAndIdleSitesDoNotBlock) {
    CAndamio* dueno = new CAndamio;
    dueno->Init(&mundo);
    // With no life the owner counts as dead, and its obstacle must not block even though it is
    // still in the table and the sector.
    dueno->PonerVida(0);
    ASSERT_EQ(Mapa().DarEstructuras().Insertar(dueno, -1), 0);
    CObstaculo* obstaculo = new CObstaculo;
    obstaculo->id = 5;
    obstaculo->centro = CrearVector2D(5.0f, 5.0f);
    obstaculo->radio = 1.0f;
    // The obstacle knows its owner only by handle, so the owner's life is looked up anew at each
    // question. That is why changing the life alone turns the answer round below.
    obstaculo->duenyo = dueno->DarHandle();
    ASSERT_EQ(mundo.DarTablaObstaculos().Insertar(5, obstaculo), 0);
    Mapa().AnyadirObstaculoASector(obstaculo);
    // The point is about 0.71 from the centre, well within the radius of 1, so only the dead owner
    // explains the answer.
    EXPECT_FALSE(Mapa().EstaBloqueadoParaConstruir(CrearVector2D(5.5f, 5.5f)));
    dueno->PonerVida(10);
    EXPECT_TRUE(Mapa().EstaBloqueadoParaConstruir(CrearVector2D(5.5f, 5.5f)));
    // Two units from the centre, outside the radius, so even a living owner does not block here.
    EXPECT_FALSE(Mapa().EstaBloqueadoParaConstruir(CrearVector2D(7.0f, 5.0f)));

    CAndamio* andamio = Andamio(CrearVector2D(15, 15), 0, false);
    EXPECT_FALSE(Mapa().EstaBloqueadoParaConstruir(CrearVector2D(16, 15)));
    // The scaffold's life is still 0: builders alone make it block, out to the blocking radius of
    // 2. Thus (16, 15), 1 away, is blocked and (18, 15), 3 away, is not.
    estructuras.constructores[andamio] = 3;
    EXPECT_TRUE(Mapa().EstaBloqueadoParaConstruir(CrearVector2D(16, 15)));
    EXPECT_FALSE(Mapa().EstaBloqueadoParaConstruir(CrearVector2D(18, 15)));
    // The obstacle leaves the table and the sector before it is deleted, so neither keeps a
    // dangling pointer; the sector call also still reads its centre.
    mundo.DarTablaObstaculos().Quitar(5);
    Mapa().QuitarObstaculoDeSector(5, obstaculo->centro);
    delete obstaculo;
}

TEST_F(ColocacionTest, AStructureKeepsAwayFromOtherEntrances) {
    Andamio(CrearVector2D(10, 13), 0, false)->PonerVida(10);
    // Andamio enters the scaffold only in the map's lists, so its sector has to be told
    // separately.
    Mapa().AnyadirEstructuraASector(Mapa().DarAndamios()[0]);
    CLista<TVector2D> entradas;
    Mapa().BuscarEntradasCerca(CrearVector2D(10, 10), &entradas, 5.0f);
    ASSERT_EQ(entradas.DarNumElementos(), 1);
    EXPECT_EQ(entradas.DarCabeza()->elemento.z, 12.0f);
    TFormaColocacion forma = Cuadrado(0.5f, false);
    // The other entrance is at (10, 12), 2 away from the point. A blocking radius of 2.5 would
    // cover it and is refused; 1.5 leaves it clear.
    forma.anchoRodeo = 2.5f;
    EXPECT_FALSE(
        Mapa().PuedeColocarEstructura(&forma, nullptr, CrearVector2D(10, 10), 0, true));
    forma.anchoRodeo = 1.5f;
    EXPECT_TRUE(Mapa().PuedeColocarEstructura(&forma, nullptr, CrearVector2D(10, 10), 0, true));
}

TEST_F(ColocacionTest, ABridgeNeedsItsBanksAndASiteBuildingItWithinThree) {
    TFormaColocacion puente = Cuadrado(2.0f, false);
    puente.esPuente = true;
    TVector2D sitio = CrearVector2D(10.5f, 10.5f);
    // The ground is good everywhere, so the missing bridge site is the only reason to refuse.
    EXPECT_FALSE(Mapa().PuedeColocarEstructura(&puente, nullptr, sitio, 0.0f, true));
    Andamio(CrearVector2D(13.6f, 10.5f), 0, true);  // a bridge site 3.1 away: too far
    EXPECT_FALSE(Mapa().PuedeColocarEstructura(&puente, nullptr, sitio, 0.0f, true));
    // Near enough at 2 units, but a site for something other than a bridge does not count.
    Andamio(CrearVector2D(12.5f, 10.5f), 0, false);
    EXPECT_FALSE(Mapa().PuedeColocarEstructura(&puente, nullptr, sitio, 0.0f, true));
    // A bridge site about 1.41 away, the first to meet both conditions. The earlier sites remain
    // and do no harm.
    Andamio(CrearVector2D(11.5f, 11.5f), 0, true);
    EXPECT_TRUE(Mapa().PuedeColocarEstructura(&puente, nullptr, sitio, 0.0f, true));
    // A bank on shore terrain refuses it.
    Poner(12, 12, PonerTipoTerreno(kLibre, ORILLA), kLibre);
    // The banks are checked as well as the site: cell (12, 12) holds the footprint's corner at
    // (12.5, 12.5), and the bridge site is still in place.
    EXPECT_FALSE(Mapa().PuedeColocarEstructura(&puente, nullptr, sitio, 0.0f, true));
}

TEST_F(ColocacionTest, TheCursorShowsDeepWaterForBridgesAndBuildableGroundOtherwise) {
    // The two cells are opposites: deep water without any building flag, and buildable meadow.
    // Each is asked about with and without a bridge, so both rules are seen to accept and to
    // refuse.
    Poner(3, 3, PonerTipoTerreno(0, AGUA_PROFUNDA), 0);
    Poner(4, 3, PonerTipoTerreno(kLibre, PRADERA), kLibre);
    TFormaColocacion puente;
    puente.esPuente = true;
    EXPECT_TRUE(Mapa().EsPuntoConstruible(CrearVector2D(3.5f, 3.5f), &puente));
    EXPECT_FALSE(Mapa().EsPuntoConstruible(CrearVector2D(4.5f, 3.5f), &puente));
    EXPECT_TRUE(Mapa().EsPuntoConstruible(CrearVector2D(4.5f, 3.5f), nullptr));
    EXPECT_FALSE(Mapa().EsPuntoConstruible(CrearVector2D(3.5f, 3.5f), nullptr));
    EXPECT_FALSE(Mapa().EsPuntoConstruible(CrearVector2D(20.5f, 3.5f), nullptr));
}

TEST_F(ColocacionTest, ABridgesAccessIsItsNearerReachableEnd) {
    CTropaDispuesta* tropa = new CTropaDispuesta;
    tropa->Init(&mundo);
    // Well to the west and slightly above the bridge's middle line, so that one end is clearly
    // nearer whichever way the bridge is turned.
    tropa->PonerPosicion3D(CrearVector3(2.5f, 0.0f, 10.5f));
    CGestorCaminos gestor;
    ASSERT_EQ(gestor.Init(&Mapa()), 0);
    CPlanificadorRegiones* planificador = gestor.BuscarPlanificador(0x1080C1, 0x904, 0);
    TFormaColocacion puente;
    puente.esPuente = true;
    puente.ejeAjusteX = 2.0f;
    struct Caso {
        float angulo;
        TVector2D esperado;
    };
    // The ends lie 3 from the centre along the nearest quarter turn, so 3.1 and 0.0 give the same
    // pair. At 1.57 they are (10, 7) and (10, 13), about 8.3 and 7.9 from the troop, so the second
    // wins.
    const Caso casos[] = {{3.1f, CrearVector2D(7.0f, 10.0f)}, {0.0f, CrearVector2D(7.0f, 10.0f)},
                          {1.57f, CrearVector2D(10.0f, 13.0f)}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.angulo);
        TVector2D acceso;
        EXPECT_TRUE(Mapa().DarPuntoAcceso(CrearVector2D(10, 10), caso.angulo, &acceso,
                                          tropa->DarHandle(), &puente, planificador));
        EXPECT_EQ(acceso.x, caso.esperado.x);
        EXPECT_EQ(acceso.z, caso.esperado.z);
        EXPECT_EQ(tropa->muralla, -1);
    }
    // Cell (13, 10) is the far end at angle 0. With deep water there the bridge has no access
    // point at all, although the near end is unchanged and the troop agrees to any point.
    Poner(13, 10, PonerTipoTerreno(0, AGUA_PROFUNDA), 0);
    TVector2D acceso;
    EXPECT_FALSE(Mapa().DarPuntoAcceso(CrearVector2D(10, 10), 0.0f, &acceso,
                                       tropa->DarHandle(), &puente, planificador));
    // Anything else: the point itself; no troop: no answer.
    EXPECT_TRUE(Mapa().DarPuntoAcceso(CrearVector2D(10, 10), 0.0f, &acceso,
                                      tropa->DarHandle(), nullptr, nullptr));
    EXPECT_EQ(acceso.x, 10.0f);
    EXPECT_FALSE(Mapa().DarPuntoAcceso(CrearVector2D(10, 10), 0.0f, &acceso, 4711, nullptr,
                                       nullptr));
    // The troop was never entered in a list of the map, so the test itself has to end and delete
    // it.
    tropa->End();
    delete tropa;
}

// A defence tower and a garrison, both of half side 1.
class ColocacionTorreTest : public ColocacionTest {
protected:
    // The base set-up comes first because it builds the map. The two flags then mark which form is
    // the tower and which the garrison; a form without them is not held to the ring rule.
    void SetUp() override {
        ColocacionTest::SetUp();
        torre.esTorreDefensa = true;
        guarnicion.esGuarnicion = true;
    }

    TFormaColocacion torre = Cuadrado(1.0f, false);
    TFormaColocacion guarnicion = Cuadrado(1.0f, false);
};

TEST_F(ColocacionTorreTest, ATowerFitsWhenOneSideOfItsRingIsFreeGround) {
    // Its entrance cell (12, 9) lies on the ring's right side; its annex far to the west.
    CAndamio* estructura = Andamio(CrearVector2D(12.5f, 10.5f), 0, false);
    TVector2D punto = CrearVector2D(10.5f, 10.5f);
    const uint32_t bosque = PonerTipoTerreno(kLibre, BOSQUE_LIGERO);
    Poner(12, 9, kLibre, bosque);  // the doorway cell is no ground to build on
    // Ring: x and z from 8 to 12; the top side is walked first.
    EXPECT_TRUE(
        Mapa().PuedeColocarTorreGuarnicion(punto, 0.0f, &torre, estructura, &guarnicion));
    // With the top side broken, the walk reaches the entrance cell on the right side; any other
    // bad cell there would only give up that side for the good bottom one.
    Poner(9, 12, kLibre, bosque);
    // The remaining sides no longer help: touching the doorway cell ends the search with a
    // refusal.
    EXPECT_FALSE(
        Mapa().PuedeColocarTorreGuarnicion(punto, 0.0f, &torre, estructura, &guarnicion));
    // A bad midpoint refuses it at once.
    Poner(9, 12, kLibre, kLibre);
    // Cell (10, 8) is the middle of the bottom side. The top side is whole again, and the tower is
    // still refused.
    Poner(10, 8, kLibre, bosque);
    EXPECT_FALSE(
        Mapa().PuedeColocarTorreGuarnicion(punto, 0.0f, &torre, estructura, &guarnicion));
    Poner(10, 8, kLibre, kLibre);
    // Other kinds are not this test's business.
    TFormaColocacion otra = Cuadrado(1.0f, false);
    EXPECT_TRUE(
        Mapa().PuedeColocarTorreGuarnicion(punto, 0.0f, &otra, estructura, &guarnicion));
    EXPECT_TRUE(Mapa().PuedeColocarTorreGuarnicion(punto, 0.0f, &torre, estructura, "NADA"));
}

TEST_F(ColocacionTorreTest, ATowerRingReachingOffTheMapDoesNotFit) {
    // Placed far off so that its entrance, at (3.5, 2.5), lies on none of the rings tried below.
    CAndamio* estructura = Andamio(CrearVector2D(3.5f, 3.5f), 0, false);
    struct Caso {
        TVector2D punto;
        // For 15.5 the ring covers columns 13 to 17 and fits. For 18.5 it covers 16 to 20, one
        // past the last column, and the same happens with the rows.
        bool cabe;
    };
    // The ring runs two cells around the point; at 18.5 its far side is the map's width.
    const Caso casos[] = {{CrearVector2D(15.5f, 10.5f), true},
                          {CrearVector2D(18.5f, 10.5f), false},
                          {CrearVector2D(10.5f, 18.5f), false}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.punto.x << "," << caso.punto.z);
        EXPECT_EQ(Mapa().PuedeColocarTorreGuarnicion(caso.punto, 0.0f, &torre, estructura,
                                                     &guarnicion),
                  caso.cabe);
    }
}

TEST_F(ColocacionTest, ALadderTakesTheUnitsMasksAtItsCell) {
    TDefUnidad escala;
    escala.base = InternarNombre("ESCALA");
    escala.radioRodeoX = 1.0f;
    // The unit's own masks decide instead of a footprint form: its forbidden flags are met in word
    // 1 and its forbidden terrain in word 0, as the two refusals below show.
    escala.flagsNoPasables = FLAG_PENDIENTE3;
    escala.mascaraTerreno = 1u << ARENA;
    TVector2D punto = CrearVector2D(10.5f, 10.5f);
    EXPECT_TRUE(Mapa().PuedeColocarEstructura(nullptr, &escala, punto, 0.0f, true));
    Poner(10, 10, kLibre, kLibre | FLAG_PENDIENTE3);
    // Asked the lenient way, with the last argument false, so the refusal comes from the unit's
    // mask and not from the stricter slope rule.
    EXPECT_FALSE(Mapa().PuedeColocarEstructura(nullptr, &escala, punto, 0.0f, false));
    Poner(10, 10, PonerTipoTerreno(kLibre, ARENA), kLibre);
    EXPECT_FALSE(Mapa().PuedeColocarEstructura(nullptr, &escala, punto, 0.0f, false));
    // The ladder's margin ring reaches one cell beyond its half depth of 0.5.
    Poner(10, 10, kLibre, kLibre);
    // From 10.5 the half depth reaches 11.0 and the ring one cell more, to 12.0, which is row 12.
    // FLAG_PLANO alone leaves that cell flat but not buildable.
    Poner(10, 12, FLAG_PLANO, kLibre);
    EXPECT_FALSE(Mapa().PuedeColocarEstructura(nullptr, &escala, punto, 0.0f, false));
}

}  // namespace
