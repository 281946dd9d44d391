// Wall assault: the ladder troop's stand point in front of a section, a stand point where no
// assault may go, the raised ladder that becomes a structure while the soldiers pass to a new
// troop, the docking tower's turn to the exact docking heading, and the saves.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/Texto.h"
#include "combat/actions/AccionAcoplarTorre.h"
#include "combat/actions/AccionAsaltarMuralla.h"
#include "combat/actions/AccionPuerta.h"
#include "combat/actions/EscalaMuralla.h"
#include "combat/actions/FabricaAcciones.h"
#include "defs/DefEstructura.h"
#include "defs/Definiciones.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "orders/Aleatorio.h"
#include "structures/OcupacionTorreAsalto.h"
#include "structures/Puerta.h"
#include "tests/combat/MundoComportamientos.h"
#include "troops/ControlTropa.h"
#include "troops/OrdenTropa.h"
#include "troops/ReceptorAccionTropa.h"
#include "troops/ReceptorTropa.h"
#include "world/NombresInternos.h"

namespace {

// A heading of a quarter turn, which the tests treat as facing +z. SetUp gives it to the wall
// section, the first test expects the assault to take it over, and the ladder is turned to it by
// hand, so a forward step changes z and leaves x alone.
constexpr float kMedioPi = 1.57079637f;
// Passed to Iniciar to name the section, and expected back as the second number of the listeners'
// pairs and from DarIdMuralla after a load.
constexpr int32_t kIdSeccion = 7;

// The second number is the ground's z: P(15, 20) is x 15, z 20, a point inside the wall section.
TVector2D P(float x, float z) { return CrearVector2D(x, z); }

using TPares = std::vector<std::pair<int32_t, int32_t>>;

// Records what a troop's listeners hear.
class CReceptoresPrueba : public CReceptorTropa, public CReceptorAccionTropa {
public:
    // Only counted. A test that expects one new troop checks that this stays at 0, so the news
    // came through the single form below and not through this one.
    void TropasDerivadas(int32_t, int32_t, const int32_t*) override { otros++; }
    void TropaDerivada(int32_t id, int32_t nueva) override { derivadas.emplace_back(id, nueva); }
    void TorreAcoplada(int32_t id, int32_t muralla) override {
        acoplamientos.emplace_back(id, muralla);
    }
    void EscalaColocada(int32_t id, int32_t muralla) override { escalas.emplace_back(id, muralla); }

    // In each pair the first id is the troop that reports; the second is the new troop for
    // derivadas and the wall section for the other two. Comparing whole vectors also catches a
    // report sent twice.
    TPares derivadas, acoplamientos, escalas;
    int otros = 0;
};

// Returns the raw bytes, with no newline translation, so that two saves can be compared exactly. A
// file that cannot be opened gives an empty vector.
std::vector<char> Leer(const std::string& ruta) {
    std::ifstream fichero(ruta, std::ios::binary);
    return {std::istreambuf_iterator<char>(fichero), std::istreambuf_iterator<char>()};
}

// A fortress of Galia's player whose one wall section runs along x from 10 to 20 between z 19
// and 21, facing +z (its front is its z = 19 side); ladder troops "ESCALERO" of four soldiers,
// the first one the ladder; an assault tower type "TORRE"; the ladder structure "ESCALA_MURO".
class AccionAsaltoTest : public MundoComportamientos {
protected:
    // Definitions are registered before any troop is made, because the tests create troops and
    // structures by these names. The map cells, the fortress and the section then describe the
    // same wall and have to agree with one another.
    void SetUp() override {
        MundoComportamientos::SetUp();
        // The flag is added to whatever the helper has set, so the type's other flags stay.
        CDefinicionesTropaPrueba::Unidad("ESCALERO", "ESCALA", -1, "CUADRO")->flags |=
            FLAG_PUEDE_ASALTAR;
        TDefUnidad* torre =
            CDefinicionesTropaPrueba::Unidad("TORRE", "TORRE_ASALTO", -1, "CUADRO");
        // The tower is a container with room for 10. The docking tests rely on DarOcupacion giving
        // a non-null result for troops of this type.
        torre->flags |= FLAG_CONTENEDOR;
        torre->capacidadCarga = 10;
        auto* definicion = CrearDefinicion<TDefEstructura>();
        ASSERT_EQ(definicion->PonerValoresPorDefecto(), 0);
        CopiarTextoCortado(definicion->nombre, sizeof definicion->nombre, "ESCALA_MURO");
        definicion->tipo = InternarNombre("ESCALA");
        definicion->vida = 100;
        DarListaDefEstructuras()->Anyadir(definicion);
        // Both ranges leave out their end: rows 19 and 20 by columns 10 to 19 make 20 cells, which
        // cover the ground up to z 21 and x 20. PonerCasilla takes z first, then x.
        for (int z = 19; z < 21; z++) {
            for (int x = 10; x < 20; x++) {
                TCasillaLogica casilla;
                casilla.palabra[0] = PonerTipoTerreno(0, MURALLA);
                mundo.DarMapa().PonerCasilla(z, x, casilla);
            }
        }
        fortaleza = new CFortaleza;
        fortaleza->Init(&mundo.DarMapa(), 0, P(0, 19), P(30, 30));
        fortaleza->duenyo = 1;
        ASSERT_EQ(mundo.DarMapa().DarFortalezas().Insertar(fortaleza, -1), 0);
        // Id, heading and corners are filled in before AnyadirMuralla hands the section to the
        // fortress, so it is complete when it is added.
        seccion = new CMuralla;
        seccion->id = kIdSeccion;
        seccion->orientacion = kMedioPi;
        // The corners go round the same rectangle as the cells painted above: the front edge at z
        // 19 first, then back along z 21. The middle of the front edge is x 15, the x that the
        // tests order the assault to.
        const TVector3 esquinas[4] = {CrearVector3(10, 0, 19), CrearVector3(20, 0, 19),
                                      CrearVector3(20, 0, 21), CrearVector3(10, 0, 21)};
        std::copy(std::begin(esquinas), std::end(esquinas), seccion->esquinas);
        ASSERT_EQ(fortaleza->AnyadirMuralla(seccion), 0);
    }

    // Builds the troop, moves it to the point and names its first soldier as its machine by
    // handle. That soldier is the ladder, which stays behind when the others leave for a new
    // troop.
    CTropa* Escaleros(TVector2D punto) {
        CTropa* tropa = Tropa(roma, punto.x, "ESCALERO");
        tropa->Colocar(punto, true);
        tropa->PonerIdMaquina(Soldado(tropa)->DarHandle());
        return tropa;
    }
    // Stands in for the end of a march or a manoeuvre. No movement runs between the updates in
    // these tests, so the state and substate are set by hand before an action is asked to go on.
    static void Quieta(CTropa* tropa) {
        tropa->DarControl().PonerEstado(ESTADO_QUIETO);
        tropa->DarControl().PonerSubestado(SUBESTADO_QUIETO);
    }
    // Changes only the bits of flag: they are set with OR or cleared with AND of the complement,
    // and the unit's other flags keep their values.
    static void PonerFlag(CUnidad* unidad, uint32_t flag, bool puesto) {
        unidad->PonerFlags(puesto ? unidad->DarFlags() | flag : unidad->DarFlags() & ~flag);
    }
    static int32_t NumTropas(CCivilizacion* civilizacion) {
        return civilizacion->DarTropas().DarNumElementos();
    }
    // Walks the assault up to its last step: at the stand point, the ladders placed and one
    // raised.
    void HastaEscala(CAccionAsaltarMuralla* accion, CTropa* tropa) {
        // ASSERT_ macros return from the function they stand in without a value, so this helper
        // has to return void.
        ASSERT_EQ(accion->Iniciar(tropa, P(15, 20), kIdSeccion), 0);
        EXPECT_FALSE(accion->Actualizar());
        // Placing the troop at the stand point and quieting it replaces the walk. The next update
        // then takes the arrival as done.
        tropa->Colocar(accion->DarPuntoEspera(), true);
        Quieta(tropa);
        EXPECT_FALSE(accion->Actualizar());
        Quieta(tropa);
        EXPECT_FALSE(accion->Actualizar());
        ASSERT_EQ(accion->DarPaso(), PASO_ASALTO_LEVANTAR);
        // Clearing the carry flag on one soldier counts as one ladder raised, which is what lets
        // the next update leave PASO_ASALTO_LEVANTAR.
        PonerFlag(Soldado(tropa), FLAG_UNIDAD_LLEVA_ESCALA, false);
        EXPECT_FALSE(accion->Actualizar());
        ASSERT_EQ(accion->DarPaso(), PASO_ASALTO_ESCALA);
    }
    // How many draws lead from one generator state to the other; -1 beyond 100.
    static int Sorteos(uint32_t desde, uint32_t hasta) {
        // Replays the generator from the first state and compares before each step, so equal
        // states give 0 and a state five steps on gives 5. The bound keeps an unrelated state from
        // looping on.
        for (int n = 0; n <= 100; n++, desde = SiguienteSemillaAleatorio(desde)) {
            if (desde == hasta) {
                return n;
            }
        }
        return -1;
    }

    CFortaleza* fortaleza = nullptr;  // owned by the map
    CMuralla* seccion = nullptr;      // owned by the fortress
};

// Starts one action object four times. The first start succeeds and the other three are refused
// with 1, each for a different reason.
TEST_F(AccionAsaltoTest, TheLadderTroopStandsInFrontOfTheSectionAndANoAssaultZoneRefusesIt) {
    CTropa* tropa = Escaleros(P(15, 8));
    CAccionAsaltarMuralla accion;
    ASSERT_EQ(accion.Iniciar(tropa, P(15, 20), kIdSeccion), 0);
    EXPECT_EQ(accion.DarTipo(), ACCION_ASALTAR_MURALLA);
    EXPECT_FLOAT_EQ(accion.DarOrientacion(), kMedioPi);
    EXPECT_NEAR(accion.DarPuntoEspera().x, 15.0f, 1e-5f);
    // The wait point lies on the front side, kRetrocesoAsalto short of the face at z 19. Its x of
    // 15 is both the ordered x and the middle of the section.
    EXPECT_NEAR(accion.DarPuntoEspera().z, 19.0f - kRetrocesoAsalto, 1e-5f);

    EXPECT_EQ(accion.Iniciar(tropa, P(15, 20), -1), 1) << "no section";
    // z 10 is well short of the section, which covers z 19 to 21, so a valid section id alone is
    // not enough.
    EXPECT_EQ(accion.Iniciar(tropa, P(15, 10), kIdSeccion), 1) << "not on the wall";
    TCasillaLogica prohibida;
    prohibida.palabra[0] = FLAG_NO_ASALTABLE;
    // This cell lies in front of the wall at x 15. The order that follows is the same one that
    // succeeded at the top of the test, so the changed cell is what turns it down.
    mundo.DarMapa().PonerCasilla(15, 15, prohibida);
    EXPECT_EQ(accion.Iniciar(tropa, P(15, 20), kIdSeccion), 1) << "a no-assault zone";
    // A refused start also drops the earlier successful one: the action does not go on with its
    // old target.
    EXPECT_FALSE(accion.EstaInicializada());
}

// Takes the assault through its steps one update at a time. Arrival, quiet and the carry flags are
// supplied by hand, and the results of the final update are then checked on the troop, the
// listeners, the map and the ladder unit.
TEST_F(AccionAsaltoTest, ARaisedLadderBecomesAStructureAndTheSoldiersANewTroop) {
    CTropa* tropa = Escaleros(P(15, 8));
    CUnidad* escala = Soldado(tropa);
    CAccionAsaltarMuralla accion;
    ASSERT_EQ(accion.Iniciar(tropa, P(15, 20), kIdSeccion), 0);
    EXPECT_FALSE(accion.Actualizar());
    ASSERT_EQ(accion.DarPaso(), PASO_ASALTO_LLEGADA);
    tropa->Colocar(accion.DarPuntoEspera(), true);
    Quieta(tropa);
    EXPECT_FALSE(accion.Actualizar());
    ASSERT_EQ(accion.DarPaso(), PASO_ASALTO_COLOCAR);
    EXPECT_TRUE(accion.EstaEnMuralla());
    // Every soldier is marked as carrying, so the raising step has something to wait for. The
    // update after it must then stay at PASO_ASALTO_LEVANTAR.
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        PonerFlag(nodo->elemento, FLAG_UNIDAD_LLEVA_ESCALA, true);
    }
    Quieta(tropa);
    EXPECT_FALSE(accion.Actualizar());
    ASSERT_EQ(accion.DarPaso(), PASO_ASALTO_LEVANTAR);
    EXPECT_FALSE(accion.Actualizar()) << "every ladder still carried";
    // One soldier without a ladder is enough to go on, and it need not be the first: here it is
    // index 2 while the others still carry theirs.
    PonerFlag(Soldado(tropa, 2), FLAG_UNIDAD_LLEVA_ESCALA, false);
    EXPECT_FALSE(accion.Actualizar());
    ASSERT_EQ(accion.DarPaso(), PASO_ASALTO_ESCALA);
    EXPECT_TRUE(accion.EstaColocandoEscala());

    // Puts the ladder at a known place, two short of the wall face, so that the structure's
    // position can be worked out below.
    escala->Colocar(15.0f, 17.0f);
    escala->PonerAngulo(kMedioPi);
    CReceptoresPrueba receptores;
    // Attached only now, so the vectors hold just what the last update reports. The two listener
    // interfaces are registered separately, although one object serves both.
    tropa->PonerReceptor(&receptores);
    tropa->PonerReceptorAccion(&receptores);
    // Both counts and the generator state are taken right before the last update, so the
    // differences afterwards belong to it alone.
    const int32_t tropas = NumTropas(roma);
    const int32_t estructuras = mundo.DarMapa().DarEstructuras().DarNumElementos();
    const uint32_t semilla = DarSemillaAleatorio();
    // True means that the action has finished; the earlier updates returned false.
    EXPECT_TRUE(accion.Actualizar());

    // The soldier draw takes one to five; making the new troop may draw more.
    EXPECT_NE(DarSemillaAleatorio(), semilla);
    ASSERT_EQ(NumTropas(roma), tropas + 1);
    // The new troop is read from the tail of the list, which relies on new troops being added at
    // the end. The count is asserted first so that the tail is known to be a new one.
    CTropa* nueva = roma->DarTropas().DarCola()->elemento;
    // Four soldiers less the ladder leaves three.
    EXPECT_EQ(nueva->DarUnidades().DarNumElementos(), 3);
    EXPECT_STREQ(nueva->DarDefUnidad()->tipo, "ESCALERO");
    EXPECT_EQ(tropa->DarUnidades().DarNumElementos(), 1) << "only the ladder stays";
    EXPECT_EQ(receptores.derivadas, (TPares{{tropa->DarHandle(), nueva->DarHandle()}}));
    EXPECT_EQ(receptores.escalas, (TPares{{tropa->DarHandle(), kIdSeccion}}));
    EXPECT_TRUE(receptores.acoplamientos.empty());
    EXPECT_EQ(receptores.otros, 0);
    // The ladder unit is still in its troop's list but is marked as finished dying, since the
    // structure now stands in its place.
    EXPECT_NE(escala->DarFlags() & FLAG_UNIDAD_MUERTE_TERMINADA, 0u);

    ASSERT_EQ(mundo.DarMapa().DarEstructuras().DarNumElementos(), estructuras + 1);
    // The structure just added is the last element of the map's list.
    CEstructura* estructura =
        mundo.DarMapa().DarEstructuras()[mundo.DarMapa().DarEstructuras().DarNumElementos() - 1];
    ASSERT_EQ(estructura->DarCodigoClase(), kCodigoClaseEscalaMuralla);
    EXPECT_NEAR(estructura->DarPosicion2D().x, 15.0f, 1e-5f);
    // The structure stands kAvanceEscalaMuralla ahead of the ladder. With the ladder at z 17 and a
    // heading along +z, the whole advance goes into z and x stays at 15.
    EXPECT_NEAR(estructura->DarPosicion2D().z, 17.0f + kAvanceEscalaMuralla, 1e-5f);
    EXPECT_FLOAT_EQ(estructura->DarAngulo(), tropa->DarAngulo());
    EXPECT_EQ(estructura->DarCivilizacion(), roma);
}

TEST_F(AccionAsaltoTest, TheSoldierDrawTakesOneToFiveDraws) {
    struct Caso {
        const char* tipo;
        int sorteos;
        bool unidad;
    };
    // The first draw finds an ordinary soldier; a troop of specials draws five times in vain and
    // finds none in its list either.
    const Caso casos[] = {{"ESCALERO", 1, true}, {"CENTURIA", 5, false}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        CTropa* tropa = Tropa(roma, 15.0f, caso.tipo);
        // Read after the troop is made, because making it may draw as well and would spoil the
        // count.
        const uint32_t semilla = DarSemillaAleatorio();
        const CUnidad* unidad = tropa->DarUnidadAleatoria();
        // Counts the draws by replaying the generator from the saved state to the present one. A
        // result of -1, for a state not reached, fails the lower bound below.
        const int sorteos = Sorteos(semilla, DarSemillaAleatorio());
        EXPECT_GE(sorteos, 1);
        EXPECT_LE(sorteos, 5);
        EXPECT_EQ(sorteos, caso.sorteos);
        EXPECT_EQ(unidad != nullptr, caso.unidad);
    }
}

// Only asks whether the points can be reached and gives no order, so one troop serves for all
// three cases.
TEST_F(AccionAsaltoTest, ALadderTroopReachesTheWallsAndWalksTheGroundLikeAnyOther) {
    CTropa* tropa = Escaleros(P(15, 8));
    struct Caso {
        const char* que;
        TVector2D punto;
        bool llega;
    };
    const Caso casos[] = {
        {"a point of the wall section", P(15, 20), true},
        {"open ground", P(15, 12), true},
        {"off the map", P(-5, -5), false},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(tropa->DarControl().PuedeLlegar(caso.punto), caso.llega) << caso.que;
    }
}

TEST_F(AccionAsaltoTest, ALadderAloneStillBecomesAStructureButMakesNoTroop) {
    CTropa* tropa = Escaleros(P(15, 8));
    // Takes soldiers from the tail until one is left, which keeps the first soldier, the ladder.
    // Each one leaves the troop before it is destroyed, so the troop's list does not keep a
    // destroyed unit.
    while (tropa->DarUnidades().DarNumElementos() > 1) {
        CUnidad* unidad = tropa->DarUnidades().DarCola()->elemento;
        tropa->QuitarUnidad(unidad);
        mundo.DestruirUnidad(unidad);
    }
    CAccionAsaltarMuralla accion;
    HastaEscala(&accion, tropa);
    CReceptoresPrueba receptores;
    tropa->PonerReceptor(&receptores);
    tropa->PonerReceptorAccion(&receptores);
    const int32_t tropas = NumTropas(roma);
    const int32_t estructuras = mundo.DarMapa().DarEstructuras().DarNumElementos();
    EXPECT_TRUE(accion.Actualizar());
    // With nobody left besides the ladder there are no soldiers to pass on, so the troop count
    // stays the same while the structure and the EscalaColocada report still come.
    EXPECT_EQ(NumTropas(roma), tropas);
    EXPECT_TRUE(receptores.derivadas.empty()) << "no new troop to tell of";
    EXPECT_EQ(receptores.escalas, (TPares{{tropa->DarHandle(), kIdSeccion}}));
    EXPECT_EQ(mundo.DarMapa().DarEstructuras().DarNumElementos(), estructuras + 1);
}

// Checks that the turning step compares headings exactly: one update sets the heading right and a
// further one, finding it equal, moves on to the advance.
TEST_F(AccionAsaltoTest, ADockingTowerTurnsUntilItsHeadingIsTheDockingHeadingExactly) {
    CTropa* torre = Tropa(roma, 15.0f, "TORRE");
    ASSERT_NE(torre->DarOcupacion(), nullptr);
    torre->Colocar(P(15, 12), true);
    CAccionAcoplarTorre accion;
    ASSERT_EQ(accion.Iniciar(torre, P(15, 20), kIdSeccion), 0);
    EXPECT_EQ(accion.DarTipo(), ACCION_ACOPLAR_TORRE);
    EXPECT_TRUE(accion.EsInterrumpible());
    EXPECT_FALSE(accion.Actualizar());
    torre->Colocar(accion.DarPuntoAtraque(), true);
    EXPECT_FALSE(accion.Actualizar());
    ASSERT_EQ(accion.DarPaso(), PASO_ACOPLAR_GIRO);
    const float atraque = torre->DarOcupacion()->DarOrientacionAtraque();
    // The next float above the docking heading, the smallest error there can be. Near 1.57 that is
    // about 0.00000012, which a comparison with a tolerance would let pass.
    torre->PonerOrientacion(std::nextafter(atraque, 10.0f), false);
    Quieta(torre);
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_EQ(accion.DarPaso(), PASO_ACOPLAR_GIRO) << "not there by the smallest amount";
    // EXPECT_EQ is used on purpose here, as EXPECT_FLOAT_EQ accepts values a few floats apart and
    // would hide the difference under test.
    EXPECT_EQ(torre->DarAngulo(), atraque) << "the turn ends on the exact heading";
    EXPECT_FALSE(accion.Actualizar());
    EXPECT_EQ(accion.DarPaso(), PASO_ACOPLAR_AVANCE);
}

// Runs a docking with a passenger aboard and separates two moments: the bridge comes down first,
// and the update after that lets the passenger out, enters the tower in the fortress and tells the
// listener.
TEST_F(AccionAsaltoTest, ADockedTowerLetsItsTroopsOutOntoTheWallAndTellsItsListener) {
    CTropa* torre = Tropa(roma, 15.0f, "TORRE");
    CTropa* pasajera = Tropa(roma, 5.0f);
    COcupacionTorreAsalto* carro = torre->DarOcupacion();
    ASSERT_NE(carro, nullptr);
    carro->MeterTropa(pasajera, false);
    CReceptoresPrueba receptores;
    torre->PonerReceptorAccion(&receptores);
    torre->Colocar(P(15, 12), true);
    CAccionAcoplarTorre accion;
    ASSERT_EQ(accion.Iniciar(torre, P(15, 20), kIdSeccion), 0);
    EXPECT_FALSE(accion.Actualizar());
    torre->Colocar(accion.DarPuntoAtraque(), true);
    // Already on the exact docking heading, so the turning step has nothing to correct and takes
    // no extra update.
    torre->PonerOrientacion(carro->DarOrientacionAtraque(), false);
    // Four updates lead from the arrival through the turn and the advance to
    // PASO_ACOPLAR_ACOPLADA. The tower is quieted before each one, as no movement runs here to
    // bring it to rest.
    for (int tick = 0; tick < 4; tick++) {
        Quieta(torre);
        EXPECT_FALSE(accion.Actualizar()) << tick;
    }
    ASSERT_EQ(accion.DarPaso(), PASO_ACOPLAR_ACOPLADA);
    EXPECT_TRUE(carro->PuenteAbierto()) << "the bridge is down";
    EXPECT_FALSE(carro->EstaMarcada(pasajera->DarHandle()));
    EXPECT_TRUE(receptores.acoplamientos.empty()) << "not docked yet";
    EXPECT_TRUE(accion.Actualizar());
    EXPECT_TRUE(carro->EstaMarcada(pasajera->DarHandle())) << "it may go out";
    EXPECT_TRUE(carro->PuenteAbierto());
    EXPECT_EQ(fortaleza->torres.DarNumElementos(), 1);
    EXPECT_EQ(receptores.acoplamientos, (TPares{{torre->DarHandle(), kIdSeccion}}));
    EXPECT_TRUE(receptores.escalas.empty());
}

// Gives orders through the troop's control, as a player's would arrive, and checks which action
// type is then running. The cases share one world, so troops and structures of earlier cases are
// still there when later ones run.
TEST_F(AccionAsaltoTest, APlayersOrderStartsEachSiegeAndEntryAction) {
    TDefUnidad* ariete = CDefinicionesTropaPrueba::Unidad("ARIETE", "ARIETE", -1, "CUADRO");
    ariete->flags |= FLAG_PUEDE_EMBESTIR;
    for (const char* nombre : {"PORTON", "CASA"}) {
        auto* definicion = CrearDefinicion<TDefEstructura>();
        ASSERT_EQ(definicion->PonerValoresPorDefecto(), 0);
        CopiarTextoCortado(definicion->nombre, sizeof definicion->nombre, nombre);
        // The first letter picks the kind: PORTON becomes a gate that can be rammed, CASA a plain
        // attackable structure with no flags.
        definicion->tipo = InternarNombre(nombre[0] == 'P' ? "PUERTA" : "ATACABLE");
        definicion->flags = nombre[0] == 'P' ? FLAG_EMBESTIBLE : 0;
        definicion->vida = 100;
        DarListaDefEstructuras()->Anyadir(definicion);
    }
    // A structure of the definition at the point that every player sees.
    auto estructura = [this](auto* nueva, const char* definicion, TVector2D punto) {
        // The lambda takes auto*, so it returns the same pointer type it was given and a CPuerta
        // stays a CPuerta for the caller.
        EXPECT_EQ(nueva->Init(CrearVector3(punto.x, 0.0f, punto.z), 0.0f, definicion, definicion,
                              &mundo, true),
                  0);
        EXPECT_GT(mundo.DarMapa().AnyadirEstructuraPropia(nueva), 0);
        nueva->PonerMascaraVisibilidad(0xFFFF);
        // The mask above covers sixteen bits. Roma's own view is filled in as well, with the
        // current health, so the structure counts as seen before the order against it is given.
        nueva->PonerVista(roma->DarJugador(), kEstructuraVisibleAhora | kEstructuraVista,
                          nueva->DarVida());
        return nueva;
    };
    auto orden = [](int32_t codigo, int32_t valor, uint8_t bandera = 0) {
        // These orders name their target by handle in valor, so the point is left at zero. The
        // bandera is set afterwards because Registro is not given it.
        TOrdenTropa registro = CControlTropa::Registro(codigo, TVector2D{}, valor);
        registro.bandera = bandera;
        return registro;
    };
    struct Caso {
        const char* nombre;
        int32_t tipo;
        std::function<CTropa*()> ordenar;  // gives the order; the troop
    };
    const Caso casos[] = {
        {"an assault tower sent onto the wall", ACCION_ACOPLAR_TORRE,
         [&] {
             CTropa* torre = Tropa(roma, 15.0f, "TORRE");
             torre->Colocar(P(15, 12), true);
             EXPECT_TRUE(torre->DarControl().OrdenMover(P(15, 20), -1, false, 0, 1));
             return torre;
         }},
        {"a ladder troop sent onto the wall", ACCION_ASALTAR_MURALLA,
         [&] {
             CTropa* tropa = Escaleros(P(15, 8));
             EXPECT_TRUE(tropa->DarControl().OrdenMover(P(15, 20), -1, false, 0, 1));
             return tropa;
         }},
        {"a ram ordered to attack a gate", ACCION_PUERTA,
         [&] {
             CPuerta* puerta = estructura(new CPuerta, "PORTON", P(25, 5));
             CTropa* tropa = Tropa(roma, 25.0f, "ARIETE");
             EXPECT_TRUE(tropa->DarControl().EjecutarOrdenTropa(
                 orden(OT_ATACAR, puerta->DarHandle())));
             return tropa;
         }},
        {"a ram battering one gate, ordered at another", ACCION_PUERTA,
         [&] {
             CPuerta* primera = estructura(new CPuerta, "PORTON", P(5, 5));
             CPuerta* segunda = estructura(new CPuerta, "PORTON", P(12, 5));
             CTropa* tropa = Tropa(roma, 20.0f, "ARIETE");
             EXPECT_TRUE(tropa->DarControl().EjecutarOrdenTropa(
                 orden(OT_ATACAR, primera->DarHandle())));
             // The second order comes while the first attack is in force and has to replace its
             // target, not be dropped because the action type is the same.
             EXPECT_TRUE(tropa->DarControl().EjecutarOrdenTropa(
                 orden(OT_ATACAR, segunda->DarHandle())));
             const auto* puerta =
                 static_cast<const CAccionPuerta*>(tropa->DarControl().DarAccion());
             // With no action the comparison shows -1 against the second gate's handle instead of
             // reading through a null pointer.
             EXPECT_EQ(puerta ? puerta->DarIdEstructura() : -1, segunda->DarHandle());
             return tropa;
         }},
        {"a troop ordered into a structure, at its door", ACCION_ENTRAR_ESTRUCTURA,
         [&] {
             CEstructura* casa = estructura(new CEstructura, "CASA", P(5, 25));
             CTropa* tropa = Tropa(roma, 5.0f);
             EXPECT_TRUE(tropa->DarControl().EjecutarOrdenTropa(
                 orden(OT_ENTRAR_ESTRUCTURA, casa->DarHandle())));
             // The order alone only sends the troop on its way. It is put at the entrance that the
             // structure gives for it, and the control's update then starts the entry action.
             TVector2D entrada;
             casa->DarPosicion(tropa, &entrada, nullptr);
             tropa->Colocar(entrada, true);
             tropa->DarControl().Actualizar();
             return tropa;
         }},
        {"a troop ordered aboard a machine", ACCION_UNIR_MAQUINA,
         [&] {
             // Changes the shared TORRE definition before this tower is made, giving it room for
             // two troops.
             BuscarDefUnidad("TORRE")->maxTropas = 2;
             CTropa* torre = Tropa(roma, 25.0f, "TORRE");
             CTropa* tropa = Tropa(roma, 20.0f);
             EXPECT_TRUE(tropa->DarControl().EjecutarOrdenTropa(
                 orden(OT_IR_A_TROPA, torre->DarHandle(), 1)));
             return tropa;
         }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        CTropa* tropa = caso.ordenar();
        ASSERT_NE(tropa, nullptr);
        EXPECT_EQ(tropa->DarControl().DarTipoAccion(), caso.tipo);
    }
}

// Saves an action, loads it into a second one and saves that again. Equal bytes show that what the
// first save wrote survived the load; a few getters are compared as well.
TEST_F(AccionAsaltoTest, SavesLoadBackAndSaveTheSameBytes) {
    CContextoSerializacion contexto;
    contexto.PonerMundo(&mundo);
    CTropa* tropa = Escaleros(P(15, 8));
    CAccionAsaltarMuralla asalto;
    ASSERT_EQ(asalto.Iniciar(tropa, P(15, 20), kIdSeccion), 0);
    CAccionAsaltarMuralla asaltoLeido;
    ASSERT_GT(Pasar(&asalto, &asaltoLeido, &contexto), 0);
    // Read before the next Pasar, which writes to the same path and would replace these bytes.
    std::vector<char> bytes = Leer(ruta);
    // Serves only as the target of the second pass; what matters is the file that pass leaves
    // behind.
    CAccionAsaltarMuralla asaltoOtro;
    ASSERT_GT(Pasar(&asaltoLeido, &asaltoOtro, &contexto), 0);
    EXPECT_EQ(Leer(ruta), bytes);
    EXPECT_FLOAT_EQ(asaltoLeido.DarOrientacion(), asalto.DarOrientacion());
    EXPECT_EQ(asaltoLeido.DarIdMuralla(), kIdSeccion);

    CTropa* torre = Tropa(roma, 15.0f, "TORRE");
    torre->Colocar(P(15, 12), true);
    CAccionAcoplarTorre acoplar;
    ASSERT_EQ(acoplar.Iniciar(torre, P(15, 20), kIdSeccion), 0);
    CAccionAcoplarTorre acoplarLeida;
    ASSERT_GT(Pasar(&acoplar, &acoplarLeida, &contexto), 0);
    bytes = Leer(ruta);
    CAccionAcoplarTorre acoplarOtra;
    ASSERT_GT(Pasar(&acoplarLeida, &acoplarOtra, &contexto), 0);
    EXPECT_EQ(Leer(ruta), bytes);
    // The docking point is worked out when the action starts, so a loaded action has to bring it
    // back with the same value.
    EXPECT_FLOAT_EQ(acoplarLeida.DarPuntoAtraque().z, acoplar.DarPuntoAtraque().z);
}

}  // namespace
