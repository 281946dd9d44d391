// Fortress access and wall reach: distances through gates, assault accesses and ways down, who can
// get in, the nearest gate, the stretch of wall within reach, and fortress-ground cells.
#include "map/AccesoFortaleza.h"

#include <gtest/gtest.h>

#include "map/AccesoMuralla.h"
#include "map/EngancheTorre.h"
#include "map/Escala.h"
#include "map/Fortaleza.h"
#include "map/MapaAscii.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "structures/Puerta.h"
#include "tests/map/EstructurasPrueba.h"
#include "tests/map/PuntoPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"

namespace {

// The troop as the queries read it: the troop entity plus what its movement object and unit type
// would answer.
class CTropaPrueba : public ITropaAcceso {
public:
    // The map plane is x and z, so the height is 0. Player 0 is the default and is also the player
    // whose remembered view of gates and hooks the tests set.
    explicit CTropaPrueba(TVector2D posicion, int32_t jugador = 0) {
        civilizacion.PonerJugador(jugador);
        tropa.PonerCivilizacion(&civilizacion);
        tropa.PonerPosicion3D(CrearVector3(posicion.x, 0.0f, posicion.z));
    }
    // Points into this object, so a test may change the public troop between queries, as
    // WhoCanGetIn does with the machine id.
    const CTropa* DarTropa() const override { return &tropa; }
    uint32_t DarMascaraCasilla() const override { return mascaraCasilla; }
    uint32_t DarMascaraTerreno() const override { return mascaraTerreno; }
    bool EsCategoriaCarga1() const override { return carga1; }
    bool TieneFormacionMuralla() const override { return formacionMuralla; }

    // Declared before the troop, which keeps a pointer to it: members are destroyed in reverse
    // order, so the side outlives the troop.
    CCivilizacion civilizacion;
    CTropa tropa;
    uint32_t mascaraCasilla = 0;
    // A set bit is a kind of ground the troop cannot enter: 1u << MURALLA shuts it out of a gate
    // in the wall. 0 forbids nothing.
    uint32_t mascaraTerreno = 0;
    bool carga1 = false;
    bool formacionMuralla = false;
};

// A target that answers its position and the wall section it stands on.
class CObjetivoPrueba : public CEnte {
public:
    // A section of -1 means that the target stands on no wall; 31 puts it on the fixture's top
    // wall.
    CObjetivoPrueba(TVector2D posicion, int32_t muralla) : punto(posicion), idMuralla(muralla) {}
    int DarCodigoClase() const override { return 0; }
    // The asking entity is ignored, and both outputs are written, so neither may be null.
    void DarPosicion(const CEnte*, TVector2D* salida, int* id) const override {
        *salida = punto;
        *id = idMuralla;
    }

    TVector2D punto;
    int32_t idMuralla;
};

// One fortress on a 20 x 14 map: walls on rows 5 and 12 and columns 4 and 15, ground inside. Its
// top wall is section 31, walked from (4.5, 5.5) to (15.5, 5.5); a way down lands at (6.5, 8.5);
// a gate stands in the top wall at (9.5, 5.5).
class AccesoFortalezaTest : public ::testing::Test {
protected:
    // Builds the parts from the outside in: the map, the fortress over it, the wall section in the
    // fortress, then the walkway and the way down on that section. Each string is one row of z and
    // each character one column of x.
    void SetUp() override {
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(CargarMapaAscii(&mapa, &mundo,
                                  {"....................", "....................",
                                   "....................", "....................",
                                   "....................", "....mmmmmmmmmmmm....",
                                   "....mIIIIIIIIIIm....", "....mIIIIIIIIIIm....",
                                   "....mIIIIIIIIIIm....", "....mIIIIIIIIIIm....",
                                   "....mIIIIIIIIIIm....", "....mIIIIIIIIIIm....",
                                   "....mmmmmmmmmmmm....", "...................."}),
                  0);
        fortaleza = new CFortaleza;
        // The second corner is one past the last wall cells: columns 4 to 15 and rows 5 to 12 give
        // (4, 5) and (16, 13).
        fortaleza->Init(&mapa, 0, P(4, 5), P(16, 13));
        ASSERT_EQ(mapa.DarFortalezas().Insertar(fortaleza, -1), 0);
        muralla = AnyadirMuralla(31, MURALLA_NORMAL);
        AnyadirPaseo(muralla, P(4.5f, 5.5f), P(15.5f, 5.5f), 11.0f);
        // The same access object is reached from two lists, the wall's accesses and the fortress's
        // ways down.
        TAccesoMuralla* salida = AccesoEnMuralla(P(6.5f, 8.5f));
        ASSERT_EQ(fortaleza->AnyadirSalida(salida), 0);
    }

    // The id is what a target names to say which section it stands on, so each section a test adds
    // takes a number other than 31.
    CMuralla* AnyadirMuralla(int32_t id, int32_t tipo) {
        auto* nueva = new CMuralla;
        nueva->id = id;
        nueva->tipo = tipo;
        EXPECT_EQ(fortaleza->AnyadirMuralla(nueva), 0);
        return nueva;
    }
    // The length is given by hand and is not worked out from the ends. A test can therefore make a
    // walk count as 1 long while its ends lie 11 apart.
    static void AnyadirPaseo(CMuralla* seccion, TVector2D a, TVector2D b, float largo) {
        auto* segmento = new CSegmentoMuralla;
        segmento->PonerExtremos(a, b);
        segmento->valores[0] = largo;
        EXPECT_EQ(seccion->AnyadirSegmento(segmento), 0);
    }
    // puntoB is where the access lands on the ground, the point that distances run through. A
    // handle of -1 means that no structure stands behind it.
    TAccesoMuralla* AccesoEnMuralla(TVector2D landing, int32_t handle = -1) {
        auto* acceso = new TAccesoMuralla;
        acceso->muralla = muralla;
        acceso->handle = handle;
        acceso->puntoB = landing;
        EXPECT_EQ(muralla->AnyadirAcceso(acceso), 0);
        return acceso;
    }
    // The map answers a positive number when it takes the gate, unlike the fortress's own
    // insertions, which answer 0.
    CPuerta* AnyadirPuerta(TVector2D punto) {
        CPuerta* puerta = CrearEstructuraEn<CPuerta>(&mundo, punto);
        EXPECT_GT(mapa.AnyadirPuerta(0, puerta), 0);
        return puerta;
    }
    // The ladder carries an access of its own, which is not added to the wall's list; the queries
    // reach it through the fortress's ladders.
    void AnyadirEscala(TVector2D landing) {
        auto* escala = new CEscala;
        escala->fortaleza = fortaleza;
        escala->acceso = new TAccesoMuralla;
        escala->acceso->tipo = ACCESO_ESCALA;
        escala->acceso->puntoB = landing;
        EXPECT_EQ(fortaleza->AnyadirEscala(escala), 0);
    }
    // Built like a ladder, but marked as a siege tower's access and kept in the fortress's list of
    // towers.
    void AnyadirTorre(TVector2D landing) {
        auto* torre = new TEngancheTorre;
        torre->fortaleza = fortaleza;
        torre->acceso = new TAccesoMuralla;
        torre->acceso->tipo = ACCESO_TORRE_ASEDIO;
        torre->acceso->puntoB = landing;
        EXPECT_EQ(fortaleza->AnyadirEnganche(torre), 0);
    }
    // A wall hook with its access, remembered by player 0 with those hit points.
    void AnyadirGancho(TVector2D landing, int32_t vidaVista) {
        // The hook goes into the map's list and its access into the wall's. The handle joins the
        // two, so that what player 0 remembers of the structure can decide whether the access
        // counts.
        CEstructura* gancho = CrearEstructuraEn<CEstructura>(&mundo, landing);
        gancho->PonerVista(0, kEstructuraVista, vidaVista);
        EXPECT_GT(mapa.AnyadirEnganche(gancho, 0), 0);
        AccesoEnMuralla(landing, gancho->DarHandle());
    }

    CMundo mundo;
    // A reference into the world, so the world has to be declared above it.
    CMapaLogico& mapa = mundo.DarMapa();
    CFortaleza* fortaleza = nullptr;
    CMuralla* muralla = nullptr;
};

// The limit is strict: a width of exactly 2 is not large and 2.5 is. A machine makes the troop
// large at any width, here 1, and a null troop is not large.
TEST(EsTropaGrandeTest, AMachineOrAFormationWiderThanTwoCellsMakesATroopLarge) {
    struct Caso {
        int32_t maquina;
        float ancho;
        bool grande;
    };
    const Caso casos[] = {{-1, 1.0f, false}, {-1, 2.0f, false}, {-1, 2.5f, true}, {7, 1.0f, true}};
    for (const Caso& caso : casos) {
        CTropa tropa;
        tropa.PonerIdMaquina(caso.maquina);
        tropa.PonerFormacion(caso.ancho, 1.0f);
        EXPECT_EQ(EsTropaGrande(&tropa), caso.grande) << caso.maquina << " " << caso.ancho;
    }
    EXPECT_FALSE(EsTropaGrande(nullptr));
}

// From (9.5, 1.5) the gate is 4 away, 16 squared, and the ladder one cell off on each axis, 1 + 1
// = 2. An own gate serves without being seen, an enemy's only once seen, and the ladder counts
// only with a wall formation. With no access left, the distance and the point are 0.
TEST_F(AccesoFortalezaTest, TheBestAccessDependsOnSideSightAndWallFormation) {
    CPuerta* puerta = AnyadirPuerta(P(9.5f, 5.5f));
    AnyadirEscala(P(10.5f, 2.5f));
    struct Caso {
        const char* nombre;
        int32_t duenyo;
        bool puertaVista;
        bool formacionMuralla;
        uint32_t mascaraTerreno;
        bool encontrado;
        TVector2D acceso;
        float distancia2;
    };
    const Caso casos[] = {
        {"own gate", 0, false, false, 0, true, P(9.5f, 5.5f), 16.0f},
        {"own, nearer ladder", 0, false, true, 0, true, P(10.5f, 2.5f), 2.0f},
        {"enemy gate unseen", 1, false, false, 0, false, P(0, 0), 0.0f},
        {"enemy unseen, ladder", 1, false, true, 0, true, P(10.5f, 2.5f), 2.0f},
        {"enemy gate seen", 1, true, false, 0, true, P(9.5f, 5.5f), 16.0f},
        {"gate on ground it cannot enter", 0, false, false, 1u << MURALLA, false, P(0, 0), 0.0f},
    };
    for (const Caso& caso : casos) {
        fortaleza->duenyo = caso.duenyo;
        // The gate and the fortress are shared by the cases, so each one sets the owner and the
        // sight again.
        puerta->PonerVista(0, caso.puertaVista ? kEstructuraVista : 0, 100);
        CTropaPrueba tropa(P(9.5f, 1.5f));
        tropa.formacionMuralla = caso.formacionMuralla;
        tropa.mascaraTerreno = caso.mascaraTerreno;
        // Starts as the opposite of what is expected, so a query that left it unwritten would fail
        // the case.
        bool encontrado = !caso.encontrado;
        TVector2D acceso;
        float d = BuscarAccesoFortaleza(tropa, P(9.5f, 1.5f), fortaleza, &encontrado, &acceso);
        EXPECT_EQ(encontrado, caso.encontrado) << caso.nombre;
        EXPECT_FLOAT_EQ(d, caso.distancia2) << caso.nombre;
        EXPECT_EQ(acceso.x, caso.acceso.x) << caso.nombre;
        EXPECT_EQ(acceso.z, caso.acceso.z) << caso.nombre;
    }
}

// Both lie at 16 squared, so the distance cannot tell which was chosen; the x of the access does,
// 13.5 for the tower against 9.5 for the gate. The found flag may be null.
TEST_F(AccesoFortalezaTest, AnAssaultAccessAsNearAsTheGateWins) {
    fortaleza->duenyo = 0;
    AnyadirPuerta(P(9.5f, 5.5f));
    AnyadirTorre(P(13.5f, 1.5f));  // 4 away, as the gate
    CTropaPrueba tropa(P(9.5f, 1.5f));
    tropa.formacionMuralla = true;
    TVector2D acceso;
    EXPECT_FLOAT_EQ(BuscarAccesoFortaleza(tropa, P(9.5f, 1.5f), fortaleza, nullptr, &acceso),
                    16.0f);
    EXPECT_EQ(acceso.x, 13.5f);
}

// Squared, the candidates are 9 for the standing hook, 0 for the tower and 16 for the ladder. They
// are tried in that order and a best of 0 counts as none yet, so the ladder's 16 replaces the
// tower's 0 and is the answer. The fallen hook would have given 4.
TEST_F(AccesoFortalezaTest, AssaultAccessesComeFromKnownStandingHooksTowersAndLadders) {
    AnyadirGancho(P(9.5f, 3.5f), 0);    // remembered down: not counted
    AnyadirGancho(P(12.5f, 1.5f), 50);  // 3 away
    AnyadirTorre(P(9.5f, 1.5f));        // at the point itself: a best of 0 is replaced
    AnyadirEscala(P(5.5f, 1.5f));       // 4 away
    float d = 0.0f;
    TVector2D acceso;
    ASSERT_TRUE(AccesoAsaltoMasCercano(fortaleza, P(9.5f, 1.5f), TClaseMovimiento{}, 0, &d,
                                       &acceso));
    EXPECT_EQ(d, 16.0f);
    EXPECT_EQ(acceso.x, 5.5f);
    // Without the tower the hook is nearest.
    delete fortaleza->torres[0];
    // The tower is freed by hand first; End then clears the list, which still holds its pointer.
    // The hook's 9 now stands, as the ladder's 16 does not beat it.
    fortaleza->torres.End();
    ASSERT_TRUE(AccesoAsaltoMasCercano(fortaleza, P(9.5f, 1.5f), TClaseMovimiento{}, 0, &d,
                                       &acceso));
    EXPECT_EQ(d, 9.0f);
    EXPECT_EQ(acceso.x, 12.5f);
}

// The two legs are added before squaring: 4 to the gate and 3 beyond give 7 and so 49, not 16 + 9
// = 25. By the way down at (6.5, 8.5) they are 3 and 5, which give 64, where a straight line would
// give 16 + 36 = 52. Going up needs a wall formation and coming down does not.
TEST_F(AccesoFortalezaTest, DistancesRunThroughTheAccessAndAreSquared) {
    fortaleza->duenyo = 0;
    AnyadirPuerta(P(9.5f, 5.5f));
    struct Caso {
        const char* nombre;
        TVector2D troop;
        TVector2D target;
        int32_t idMuralla;
        bool formacionMuralla;
        bool encontrado;
        float distancia2;
    };
    const Caso casos[] = {
        {"into the fortress: 4 to the gate, 3 on", P(9.5f, 1.5f), P(9.5f, 8.5f), -1, false, true,
         49.0f},
        {"out of the fortress", P(9.5f, 8.5f), P(9.5f, 1.5f), -1, false, true, 49.0f},
        {"both on the ground inside: straight", P(6.5f, 11.5f), P(10.5f, 8.5f), -1, false, true,
         25.0f},
        {"both on the walls: straight", P(10.5f, 5.5f), P(6.5f, 5.5f), 31, false, true, 16.0f},
        {"up onto the wall by the way down", P(6.5f, 11.5f), P(10.5f, 5.5f), 31, true, true,
         64.0f},
        {"up onto the wall without a wall formation", P(6.5f, 11.5f), P(10.5f, 5.5f), 31, false,
         false, 0.0f},
        {"down from the wall by the way down", P(10.5f, 5.5f), P(6.5f, 11.5f), -1, false, true,
         64.0f},
    };
    for (const Caso& caso : casos) {
        CTropaPrueba tropa(caso.troop);
        tropa.formacionMuralla = caso.formacionMuralla;
        CObjetivoPrueba objetivo(caso.target, caso.idMuralla);
        // Set to the wrong answer beforehand, so that the query has to write it in both outcomes.
        bool encontrado = !caso.encontrado;
        EXPECT_FLOAT_EQ(DistanciaAccesoFortaleza(tropa, &objetivo, &mapa, &encontrado, nullptr),
                        caso.distancia2)
            << caso.nombre;
        EXPECT_EQ(encontrado, caso.encontrado) << caso.nombre;
    }
}

// With both ends outside, no access is needed: the answer is 0 and the flag is not touched. A
// caller therefore has to set the flag before the call and cannot take 0 alone as a failure.
TEST_F(AccesoFortalezaTest, OutsideEveryFortressTheDistanceIsZeroAndFoundStaysAsItWas) {
    CTropaPrueba tropa(P(1.5f, 1.5f));
    CObjetivoPrueba objetivo(P(18.5f, 1.5f), -1);
    bool encontrado = true;
    EXPECT_EQ(DistanciaAccesoFortaleza(tropa, &objetivo, &mapa, &encontrado, nullptr), 0.0f);
    EXPECT_TRUE(encontrado);
    // A start point given replaces the troop's position.
    const TVector2D inicio = P(9.5f, 8.5f);
    AnyadirPuerta(P(9.5f, 5.5f));
    fortaleza->duenyo = 0;
    CObjetivoPrueba fuera(P(9.5f, 1.5f), -1);
    // The troop still stands outside at (1.5, 1.5), so the 49 can only come from the given start:
    // 3 to the gate and 4 beyond it.
    EXPECT_FLOAT_EQ(DistanciaAccesoFortaleza(tropa, &fuera, &mapa, &encontrado, &inicio), 49.0f);
}

// A ladder lets in a troop even without a wall formation, which BuscarAccesoFortaleza would ask
// for, but not a machine or load category 1. A gate remembered with 0 hit points is an open way,
// even for a machine.
TEST_F(AccesoFortalezaTest, WhoCanGetIn) {
    CPuerta* puerta = AnyadirPuerta(P(9.5f, 5.5f));
    struct Caso {
        const char* nombre;
        bool escala;
        int32_t maquina;
        bool carga1;
        int32_t vidaPuertaVista;
        bool entra;
    };
    const Caso casos[] = {
        {"over a ladder", true, -1, false, 100, true},
        {"no way in", false, -1, false, 100, false},
        {"a machine cannot climb", true, 7, false, 100, false},
        {"load category 1 cannot climb", true, -1, true, 100, false},
        {"a machine through a gate known down", true, 7, false, 0, true},
    };
    for (const Caso& caso : casos) {
        if (caso.escala) {
            AnyadirEscala(P(10.5f, 2.5f));
        }
        // What counts is the hit points the troop's player remembers, so the case changes the view
        // of the gate and not the gate itself.
        puerta->PonerVista(0, kEstructuraVista, caso.vidaPuertaVista);
        CTropaPrueba tropa(P(9.5f, 1.5f));
        tropa.tropa.PonerIdMaquina(caso.maquina);
        tropa.carga1 = caso.carga1;
        EXPECT_EQ(PuedeEntrarFortaleza(fortaleza, tropa), caso.entra) << caso.nombre;
        // The next case starts without ladders.
        for (int i = 0; i < fortaleza->escalas.DarNumElementos(); i++) {
            delete fortaleza->escalas[i];
        }
        // The ladders are deleted one by one before End clears the list, while their pointers can
        // still be read from it.
        fortaleza->escalas.End();
    }
}

// The gates at x = 7.5 and 11.5 are both 2 across and 4 down from the troop, so the one added
// first wins. After the move to z = 13.5 the gate added last is 1 away and wins by distance. A
// fortress without gates gives null.
TEST_F(AccesoFortalezaTest, TheNearestGateIsTheFirstOnTies) {
    CTropaPrueba tropa(P(9.5f, 1.5f));
    EXPECT_EQ(PuertaMasCercana(fortaleza, tropa.DarTropa()), nullptr);
    CPuerta* izquierda = AnyadirPuerta(P(7.5f, 5.5f));
    AnyadirPuerta(P(11.5f, 5.5f));
    EXPECT_EQ(PuertaMasCercana(fortaleza, tropa.DarTropa()), izquierda);
    CPuerta* cerca = AnyadirPuerta(P(9.5f, 12.5f));
    tropa.tropa.PonerPosicion3D(CrearVector3(9.5f, 0.0f, 13.5f));
    EXPECT_EQ(PuertaMasCercana(fortaleza, tropa.DarTropa()), cerca);
}

// The radius is given squared. From (10, 8.5) with 25, the wall is 3 away, so the circle cuts it 4
// to each side, from x = 6 to 14, with the middle at 10. With one end outside, the stretch runs
// from the crossing to the other end: from 13.5 to 15.5, middle 14.5. At 6 away, a radius of 5
// does not reach.
TEST_F(AccesoFortalezaTest, WallStretchesWithinReach) {
    // Section 31 walks along z = 5.5 from x = 4.5 to 15.5.
    struct Caso {
        const char* nombre;
        TVector2D centro;
        float radio2;
        bool hay;
        TVector2D medio;
    };
    const Caso casos[] = {
        {"both ends inside: the whole walk", P(10, 5.5f), 100.0f, true, P(10.0f, 5.5f)},
        {"both ends outside: between the crossings", P(10, 8.5f), 25.0f, true, P(10.0f, 5.5f)},
        {"end A outside", P(15.5f, 5.5f), 4.0f, true, P(14.5f, 5.5f)},
        {"end B outside", P(4.5f, 5.5f), 4.0f, true, P(5.5f, 5.5f)},
        {"out of reach", P(10, 11.5f), 25.0f, false, P(0, 0)},
    };
    for (const Caso& caso : casos) {
        TVector2D medio;
        // The point (10, 20) chooses between the middles of several sections; with a single
        // walkway it changes nothing here.
        EXPECT_EQ(HayTramoMurallaEnRadio(caso.centro, caso.radio2, fortaleza, P(10, 20), &medio),
                  caso.hay)
            << caso.nombre;
        EXPECT_FLOAT_EQ(medio.x, caso.medio.x) << caso.nombre;
        EXPECT_FLOAT_EQ(medio.z, caso.medio.z) << caso.nombre;
    }
}

TEST_F(AccesoFortalezaTest, OnlyPlainWalksLongerThanOneCountAndTheNearestMiddleIsGiven) {
    // Three-segment joints, gate sections, corners and walkways of another kind are never given.
    CMuralla* union3 = AnyadirMuralla(40, MURALLA_NORMAL);
    for (int i = 0; i < 3; i++) {
        AnyadirPaseo(union3, P(4.5f, 11.5f), P(15.5f, 11.5f), 11.0f);
    }
    AnyadirPaseo(AnyadirMuralla(41, MURALLA_PUERTA), P(4.5f, 11.5f), P(15.5f, 11.5f), 11.0f);
    // The ends are 11 apart, but the stored length is exactly 1, and a walk must be longer than
    // that to count.
    AnyadirPaseo(AnyadirMuralla(42, MURALLA_NORMAL), P(4.5f, 11.5f), P(15.5f, 11.5f), 1.0f);
    CMuralla* otroTipo = AnyadirMuralla(43, MURALLA_NORMAL);
    AnyadirPaseo(otroTipo, P(4.5f, 11.5f), P(15.5f, 11.5f), 11.0f);
    otroTipo->segmentos[0]->tipo = 1;
    AnyadirMuralla(44, MURALLA_NORMAL);  // no walkway
    TVector2D medio;
    ASSERT_TRUE(HayTramoMurallaEnRadio(P(10, 8.5f), 400.0f, fortaleza, P(10, 20), &medio));
    EXPECT_EQ(medio.z, 5.5f);

    // A plain walk on the bottom wall is nearer to the reference point.
    AnyadirPaseo(AnyadirMuralla(45, MURALLA_NORMAL), P(4.5f, 12.5f), P(15.5f, 12.5f), 11.0f);
    ASSERT_TRUE(HayTramoMurallaEnRadio(P(10, 8.5f), 400.0f, fortaleza, P(10, 20), &medio));
    EXPECT_EQ(medio.z, 12.5f);
    // The middle is optional: with null the query just tells whether there is a stretch.
    EXPECT_TRUE(HayTramoMurallaEnRadio(P(10, 8.5f), 400.0f, fortaleza, P(10, 20), nullptr));
}

// The circle cuts the x axis at 3 and 7, so a segment from 0 to 10 gives 0.3 and 0.7. Crossings
// before the start are dropped, as is one exactly at the end: from 0 to 7 leaves 3/7 and not 1. A
// segment without length has no crossings.
TEST(CortarSegmentoCirculoTest, CrossingsAreFractionsOfTheSegmentLargerFirst) {
    struct Caso {
        const char* nombre;
        TVector2D inicio;
        TVector2D direccion;
        int n;
        float cortes[2];
    };
    // Circle of radius 2 around (5, 0).
    const Caso casos[] = {
        {"through", P(0, 0), P(10, 0), 2, {0.7f, 0.3f}},
        {"from inside", P(5, 0), P(10, 0), 1, {0.2f, 0.0f}},
        {"ending on the far side", P(0, 0), P(7, 0), 1, {3.0f / 7.0f, 0.0f}},
        {"missing", P(0, 5), P(10, 0), 0, {0.0f, 0.0f}},
        {"no length", P(5, 0), P(0, 0), 0, {0.0f, 0.0f}},
        {"short of the circle", P(0, 0), P(2, 0), 0, {0.0f, 0.0f}},
    };
    for (const Caso& caso : casos) {
        float cortes[2] = {0.0f, 0.0f};
        ASSERT_EQ(CortarSegmentoCirculo(caso.inicio, caso.direccion, P(5, 0), 4.0f, cortes),
                  caso.n)
            << caso.nombre;
        // Compares just the crossings that were counted; the rest of the array means nothing.
        for (int i = 0; i < caso.n; i++) {
            EXPECT_FLOAT_EQ(cortes[i], caso.cortes[i]) << caso.nombre << " " << i;
        }
    }
}

// PonerCasilla takes the row before the column, so cells (0, 0) to (0, 2) are the points with x
// from 0.5 to 2.5. Either mark in word 0 is enough, and the ground inside the walls has one from
// the map, unlike the wall and the field outside. Points beyond the map give false: on 20 x 14
// cells, x = 20 and z = 14 are already off it.
TEST_F(AccesoFortalezaTest, MarkedCellsAreFortressGroundOnTheMap) {
    mapa.PonerCasilla(0, 0, TCasillaLogica{{0x4000, 0}});
    mapa.PonerCasilla(0, 1, TCasillaLogica{{FLAG_MURALLA_IMPASABLE, 0}});
    mapa.PonerCasilla(0, 2, TCasillaLogica{{0, 0x1C000}});  // word 1 does not count
    struct Caso {
        TVector2D punto;
        bool marcada;
    };
    const Caso casos[] = {
        {P(0.5f, 0.5f), true},   {P(1.5f, 0.5f), true},   {P(2.5f, 0.5f), false},
        {P(9.5f, 8.5f), true},   {P(9.5f, 5.5f), false},  {P(9.5f, 1.5f), false},
        {P(-0.5f, 0.5f), false}, {P(20.0f, 0.5f), false}, {P(0.5f, 14.0f), false},
    };
    for (const Caso& caso : casos) {
        CObjetivoPrueba objeto(caso.punto, -1);
        ASSERT_EQ(objeto.Init(&mundo), 0);
        // The position is set in the entity too, so the base's position and the one that
        // DarPosicion answers agree.
        objeto.PonerPosicion3D(CrearVector3(caso.punto.x, 0.0f, caso.punto.z));
        EXPECT_EQ(EstaEnCeldaMarcada(&objeto), caso.marcada) << caso.punto.x << " " << caso.punto.z;
        // The object leaves the world before it is destroyed at the end of the turn.
        objeto.End();
    }
    // This point is marked on the map, but without Init the object has no world to look it up in,
    // so the answer is false, as for null.
    CObjetivoPrueba sinMundo(P(9.5f, 8.5f), -1);
    EXPECT_FALSE(EstaEnCeldaMarcada(&sinMundo));
    EXPECT_FALSE(EstaEnCeldaMarcada(nullptr));
}

}  // namespace
