// Machine troops: the crew's wait, the catapult's and the ballista's load and fire cycles, the
// line of fire, the crew's headings, the attackers a machine meets, the warning of a type
// without an attack formation, the aim and the grapeshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "combat/ComportamientoTropaBallesta.h"
#include "combat/ComportamientoTropaCatapulta.h"
#include "base/Geometria.h"
#include "defs/DefProyectil.h"
#include "defs/GrupoArmas.h"
#include "map/MapaLogico.h"
#include "movement/Proyectil.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "structures/Estructura.h"
#include "tests/combat/MundoComportamientos.h"
#include "tests/movement/ModeloPrueba.h"
#include "world/NombresInternos.h"

namespace {

// A soldier body that notes the crew gestures it is asked for.
class CCuerpoGestos : public CCuerpoUnidad {
public:
    // The list belongs to the fixture and is shared by the bodies of all the machines a test
    // makes, so it must outlive their use.
    explicit CCuerpoGestos(std::vector<std::string>* registro)
        : CCuerpoUnidad(kCuerpoUnidad), gestos(registro) {}
    // The three overrides only note their name and do not call the base, so no gesture really
    // plays or ends; a test has to end it through TerminarGestos.
    void CargarMaquina() override { gestos->push_back("CargarMaquina"); }
    void CargarMunicionMaquina() override { gestos->push_back("CargarMunicionMaquina"); }
    void DispararMaquina() override { gestos->push_back("DispararMaquina"); }

private:
    std::vector<std::string>* gestos;
};

// One degree in radians, about 0.01745, so that the cases can be written in degrees.
constexpr float kGrado = 6.283185f / 360.0f;

// Fixture for the machine tests. The catapult and the ballista types share the one formation
// DOTACION and its weapon honda, which tests alter in place before making a machine. Maquina
// builds a manned troop and a behaviour beside it, and the tests then step that behaviour by hand
// through CicloCarga, CicloDisparo or ApuntarMaquina, setting states and flags directly where a
// case needs to begin midway.
class ComportamientoTropaMaquinaTest : public MundoComportamientos {
protected:
    void SetUp() override {
        MundoComportamientos::SetUp();
        dotacion = BuscarDefFormacion("DOTACION");
        ASSERT_NE(dotacion, nullptr);
        // A machine loads only if its type has an attack formation; the warning test clears this
        // flag to show it.
        dotacion->flags |= FLAG_ATAQUE;
        // The name piedra ties three things together: this model, the projectile definition whose
        // visual names it, and the weapon's ammunition. A change in one has to be made in the
        // others.
        prueba::AnyadirModelo("piedra", {{"CARGAR", 198}, {"DISPARAR", 198}, {"VOLAR", 660}});
        auto* piedra = CrearDefinicion<TDefProyectil>();
        std::strcpy(piedra->nombre, "piedra");
        std::strcpy(piedra->visual, "piedra");
        DarListaDefProyectiles()->Anyadir(piedra);
        honda.tipo = TIPO_DISTANCIA;
        // The range of 3 to 20 decides where targets may stand: 8 or 10 units away is within it,
        // while the minimum-range test puts its target at 2.
        honda.rangoMin = 3.0f;
        honda.rangoMax = 20.0f;
        std::strcpy(honda.municion, "piedra");
        // The formation points at the fixture's own weapon, so a later change to honda, such as
        // its area radius, reaches the machines made afterwards.
        dotacion->armaDistancia = &honda;
        CDefinicionesTropaPrueba::Unidad("SIRVIENTE", "INFANTERIA_LIGERA", -1, "CUADRO");
        for (const char* tipo : {"CATAPULTA", "BALLESTA"}) {
            TDefUnidad* maquina = CDefinicionesTropaPrueba::Unidad(
                tipo, std::strcmp(tipo, "CATAPULTA") == 0 ? "CATAPULTA" : "BALLESTA_MOVIL",
                ESPECIAL_MAQUINA, "DOTACION");
            // Twice this radius, 4, is the distance below which an attacker is met.
            maquina->radioRodeoX = 2.0f;
            ASSERT_NE(maquina->formaciones.Anyadir(dotacion), nullptr);
        }
    }
    void TearDown() override {
        // Behaviours go first, then the structures they may have as target, and last what the base
        // fixture set up.
        maquinas.clear();
        estructuras.clear();
        MundoComportamientos::TearDown();
    }
    // A manned machine of Roma at (10, 10) with recording bodies and its behaviour of the class.
    template <class T>
    T* Maquina(const char* tipo) {
        // Each call replaces the fixture's troop, so TerminarGestos and Cargar act on the crew of
        // the machine made last; a test must finish with one machine before it makes the next.
        tropa = mundo.CrearTropa(roma, 0.0f, CrearVector3(10.0f, 0.0f, 10.0f), 0, tipo,
                                 "DOTACION", true);
        EXPECT_NE(tropa, nullptr);
        // An early return instead of ASSERT, which cannot be used in a function that returns a
        // value; callers check the pointer themselves.
        if (!tropa) {
            return nullptr;
        }
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            // Every unit gets a recording body, the machine included, before the behaviour is
            // initialised, so no gesture of the load cycle escapes the list.
            nodo->elemento->PonerCuerpo(new CCuerpoGestos(&gestos));
        }
        // This behaviour is an extra one driven by the test; the troop also has its own, reached
        // through DarComportamiento.
        auto maquina = std::make_unique<T>();
        EXPECT_EQ(maquina->InitTropa(tropa), 0);
        maquinas.push_back(std::move(maquina));
        return static_cast<T*>(maquinas.back().get());
    }
    // The crew ends the gestures it was given, as the bodies report them.
    void TerminarGestos() { tropa->PonerUnidadesConAccion(0); }
    int Gestos(const std::string& nombre) const {
        return static_cast<int>(std::count(gestos.begin(), gestos.end(), nombre));
    }
    // The states the load cycle passes through until it holds or the steps run out.
    std::vector<int32_t> Cargar(CComportamientoTropaBallesta* maquina) {
        // The list opens with the starting state and grows only when the state changes, so a step
        // that stays put leaves no repeat: a catapult gives 0, 1, 2, 3, 4.
        std::vector<int32_t> estados{maquina->DarEstadoMaquina()};
        // State 4 is the loaded machine holding its shot. The limit of six steps keeps a cycle
        // that never gets there from looping forever, and the caller sees it in the last state.
        for (int paso = 0; paso < 6 && maquina->DarEstadoMaquina() != 4; ++paso) {
            maquina->CicloCarga();
            TerminarGestos();
            if (maquina->DarEstadoMaquina() != estados.back()) {
                estados.push_back(maquina->DarEstadoMaquina());
            }
        }
        return estados;
    }

    CDefFormacion* dotacion = nullptr;
    TDefArma honda;
    // The troop of the machine made last; owned by the world.
    CTropa* tropa = nullptr;
    std::vector<std::string> gestos;
    std::vector<std::unique_ptr<CComportamientoTropa>> maquinas;
    // Kept until teardown, because a behaviour may still have a structure as its target when the
    // test's body is over.
    std::vector<std::unique_ptr<CEstructura>> estructuras;
};

TEST_F(ComportamientoTropaMaquinaTest, TheCrewIsWaitedForUntilAStallOf150Ticks) {
    auto* ballesta = Maquina<CComportamientoTropaBallesta>("BALLESTA");
    ASSERT_NE(ballesta, nullptr);
    // One unit stays busy through the first half, so readiness can come only from the stall:
    // refused at 149, granted when ContarEspera brings it to 150.
    tropa->PonerUnidadesConAccion(1);
    ballesta->ReiniciarEspera();
    ballesta->PonerTicksEspera(149);
    EXPECT_FALSE(ballesta->TripulacionLista());
    ballesta->ContarEspera();
    EXPECT_EQ(ballesta->DarTicksEspera(), 150);
    EXPECT_TRUE(ballesta->TripulacionLista());
    // The busy count goes from 1 to 0. The stall falls back to 0, yet the crew is ready at once,
    // because nobody is left to wait for.
    tropa->PonerUnidadesConAccion(0);
    ballesta->ContarEspera();
    EXPECT_EQ(ballesta->DarTicksEspera(), 0) << "a change of the busy count starts the stall again";
    EXPECT_TRUE(ballesta->TripulacionLista());
}

TEST_F(ComportamientoTropaMaquinaTest, TheCatapultBringsItsAmmunitionAndTheBallistaDoesNot) {
    auto* catapulta = Maquina<CComportamientoTropaCatapulta>("CATAPULTA");
    ASSERT_NE(catapulta, nullptr);
    // State 2 is where the ammunition is brought; the ballista's path below goes from 1 straight
    // to 3, which is why it records no CargarMunicionMaquina.
    EXPECT_EQ(Cargar(catapulta), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_GT(Gestos("CargarMaquina"), 0);
    EXPECT_GT(Gestos("CargarMunicionMaquina"), 0);
    ASSERT_NE(catapulta->DarProyectilPreparado(), nullptr);
    EXPECT_NE(catapulta->DarProyectilPreparado()->DarFlags() & PROYECTIL_PARABOLICO, 0u);
    // A finished load leaves the crew marked as ready; the fire-cycle test clears this same flag
    // to reach the other branch.
    EXPECT_EQ(catapulta->DarFlags() & FLAG_COMPORTAMIENTO_TRIPULACION_LISTA,
              FLAG_COMPORTAMIENTO_TRIPULACION_LISTA);

    // Both machines write to the same list, so the catapult's gestures must be cleared or the
    // ballista's zero below would fail.
    gestos.clear();
    auto* ballesta = Maquina<CComportamientoTropaBallesta>("BALLESTA");
    ASSERT_NE(ballesta, nullptr);
    EXPECT_EQ(Cargar(ballesta), (std::vector<int32_t>{0, 1, 3, 4}));
    EXPECT_GT(Gestos("CargarMaquina"), 0);
    EXPECT_EQ(Gestos("CargarMunicionMaquina"), 0);
    ASSERT_NE(ballesta->DarProyectilPreparado(), nullptr);
    EXPECT_EQ(ballesta->DarProyectilPreparado()->DarFlags(), kOpcionesProyectilBallesta);
}

// A machine troop is ready to move once its behaviour lets the machine go: loaded and holding;
// a troop without a machine always is.
TEST_F(ComportamientoTropaMaquinaTest, AMachineTroopIsReadyOnlyWhenItsBehaviourLetsItMove) {
    ASSERT_NE(Maquina<CComportamientoTropaBallesta>("BALLESTA"), nullptr);
    // MaquinaLista is answered by the behaviour the troop itself holds, so that one is loaded here
    // and not the extra one Maquina returns.
    auto* propia = dynamic_cast<CComportamientoTropaBallesta*>(tropa->DarComportamiento());
    ASSERT_NE(propia, nullptr);
    ASSERT_NE(tropa->DarIdMaquina(), -1);
    EXPECT_FALSE(tropa->MaquinaLista()) << "nothing loaded";
    EXPECT_EQ(Cargar(propia).back(), 4);
    EXPECT_TRUE(tropa->MaquinaLista()) << "loaded and holding";
    // The projectile is still prepared, but state 3 is not the hold: being loaded is not enough
    // for the machine to be let go.
    propia->PonerEstadoMaquina(3);
    EXPECT_FALSE(tropa->MaquinaLista()) << "between the load and the hold";
    EXPECT_TRUE(Tropa(roma, 20.0f)->MaquinaLista()) << "no machine";
}

// The fire cycle of an engaged catapult whose crew is not standing ready (0x200 clear) under a
// quiet controller, with the crew done with its gestures: states 1 and 4 see to the crew's places;
// every other state goes on with its cycle, so a machine ordered before it loaded still loads.
TEST_F(ComportamientoTropaMaquinaTest, AnEngagedCatapultWhoseCrewIsNotReadyGoesOnWithItsCycle) {
    struct Caso {
        int32_t estado;
        int32_t despues;
    };
    const Caso casos[] = {
        {0, 1},  // the load starts
        {1, 2},  // the crew stands ready and loads the arm
        {2, 3},  // the ammunition comes
        {3, 4},  // loaded
        {4, 1},  // the crew takes its places again
        {5, 0},  // the shot is over
    };
    for (const Caso& caso : casos) {
        // A new machine for each case, so the state left by one case does not reach the next.
        auto* catapulta = Maquina<CComportamientoTropaCatapulta>("CATAPULTA");
        ASSERT_NE(catapulta, nullptr);
        // The crew has formed up.
        tropa->DarControl().PonerEstado(ESTADO_QUIETO);
        tropa->DarControl().PonerSubestado(SUBESTADO_QUIETO);
        // The state is set directly, without the steps that lead to it; each case therefore tests
        // one transition and not a whole cycle.
        catapulta->PonerEstadoMaquina(caso.estado);
        catapulta->PonerFlags(catapulta->DarFlags() & ~FLAG_COMPORTAMIENTO_TRIPULACION_LISTA);
        catapulta->CicloDisparo(nullptr);
        EXPECT_EQ(catapulta->DarEstadoMaquina(), caso.despues) << "from state " << caso.estado;
    }
}

TEST_F(ComportamientoTropaMaquinaTest, AWallInTheLineOfFireHoldsTheBallistaButNotTheCatapult) {
    // Marks a line of cells at 14 for z from 0 to 29, between the machine at x = 10 and the target
    // at x = 20, so a straight shot has to cross it. Note that 14 is the first argument when a
    // cell is read and the second when it is written back.
    for (int z = 0; z < 30; ++z) {
        TCasillaLogica casilla = mundo.DarMapa().DarCasilla(14, z);
        casilla.palabra[0] |= 0x800;
        mundo.DarMapa().PonerCasilla(z, 14, casilla);
    }
    struct Caso {
        bool catapulta;
        int32_t estado;
    };
    // State 4 means that the shot is still held, 5 that it has been fired. The catapult's
    // projectile is parabolic, so the wall does not stop it.
    for (const Caso& caso : {Caso{false, 4}, Caso{true, 5}}) {
        // Both branches of the conditional need one type, hence the cast of the catapult to its
        // ballista base.
        CComportamientoTropaBallesta* maquina =
            caso.catapulta ? static_cast<CComportamientoTropaBallesta*>(
                                 Maquina<CComportamientoTropaCatapulta>("CATAPULTA"))
                           : Maquina<CComportamientoTropaBallesta>("BALLESTA");
        ASSERT_NE(maquina, nullptr);
        Cargar(maquina);
        ASSERT_EQ(maquina->DarEstadoMaquina(), 4);
        estructuras.push_back(std::make_unique<CEstructura>());
        CEstructura* estructura = estructuras.back().get();
        ASSERT_EQ(estructura->Init(&mundo), 0);
        // Ten units from the machine, within the range of 3 to 20, so distance cannot be what
        // holds the ballista back.
        estructura->PonerPosicion3D(CrearVector3(20.0f, 0.0f, 10.0f));
        maquina->PonerObjetivo(estructura->DarHandle());
        maquina->PonerObjetivoActual(estructura->DarHandle(), false);
        // The aim point is put on the structure by hand, so that the line of fire runs along z =
        // 10 through the marked cells.
        maquina->DarProyectilPreparado()->PonerPuntoObjetivo(CrearVector3(20.0f, 0.0f, 10.0f));
        maquina->CicloDisparo(estructura);
        EXPECT_EQ(maquina->DarEstadoMaquina(), caso.estado) << caso.catapulta;
    }
}

TEST_F(ComportamientoTropaMaquinaTest, ABackRowLoaderFacesOutwardsByItsColumn) {
    struct Caso {
        bool catapulta;
        int16_t rol;
        int16_t fila;
        int16_t columna;
        float grados;
    };
    // The column at which a back-row loader turns from -90 to 90 degrees differs by machine: in
    // role 6 a ballista has -90 at column 1 and 90 at column 2, a catapult -90 at column 0 and 90
    // at column 1. Row 0 faces backwards, at 180. The remaining cases cover other roles: 3 and 5
    // turn by their column too, while 4 looks straight ahead.
    const Caso casos[] = {
        {false, 6, 1, 1, -90.0f}, {true, 6, 1, 1, 90.0f},  {false, 6, 1, 2, 90.0f},
        {true, 6, 1, 0, -90.0f},  {false, 6, 0, 1, 180.0f}, {true, 3, 1, 1, 90.0f},
        {false, 5, 1, 1, -90.0f}, {true, 4, 1, 1, 0.0f},
    };
    for (const Caso& caso : casos) {
        CComportamientoTropaBallesta* maquina =
            caso.catapulta ? static_cast<CComportamientoTropaBallesta*>(
                                 Maquina<CComportamientoTropaCatapulta>("CATAPULTA"))
                           : Maquina<CComportamientoTropaBallesta>("BALLESTA");
        ASSERT_NE(maquina, nullptr);
        CUnidad* sirviente = nullptr;
        // Takes the first unit that is not the machine; the loop ends as soon as one is found.
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo && !sirviente; nodo = nodo->siguiente) {
            sirviente = nodo->elemento->EsMaquina() ? nullptr : nodo->elemento;
        }
        ASSERT_NE(sirviente, nullptr);
        // The unit is marked as holding a typed post and then given the case's role, row and
        // column, replacing whatever place it received at creation.
        sirviente->PonerFlags(sirviente->DarFlags() | FLAG_UNIDAD_PUESTO_TIPADO);
        sirviente->PonerPosicionDotacion(caso.rol);
        sirviente->PonerPuesto(caso.fila, caso.columna);
        // With the troop at heading 0 the unit's heading equals its angle relative to the troop.
        tropa->PonerAngulo(0.0f);
        // Compared modulo a full turn: the remainder by 2π brings the difference near 0 even when
        // the two angles are written a whole turn apart.
        const float esperado = caso.grados * kGrado;
        // -180 degrees with the stored 2π stays just inside (-π, π].
        EXPECT_NEAR(std::remainder(maquina->DarOrientacionUnidad(sirviente) - esperado, 6.283185f), 0.0f,
                    1e-5f)
            << caso.catapulta << " role " << caso.rol << " row " << caso.fila << " column "
            << caso.columna;
    }
}

// A ballista that notes the troops it meets in melee.
class CBallestaEnfrentada : public CComportamientoTropaBallesta {
public:
    // Replaces the real encounter without calling it, so no melee starts and the ballista stays as
    // it was for the next case.
    void Enfrentar(CTropa* otra) override { enfrentadas.push_back(otra); }
    std::vector<CTropa*> enfrentadas;
};

TEST_F(ComportamientoTropaMaquinaTest, AnAttackerAtTwiceTheSurroundIsNotMet) {
    auto* ballesta = Maquina<CBallestaEnfrentada>("BALLESTA");
    ASSERT_NE(ballesta, nullptr);
    struct Caso {
        float distancia;
        bool enfrentada;
    };
    // (2 x *RADIO_RODEO_X)² = 16: an attacker at exactly 4 stays unmet.
    for (const Caso& caso : {Caso{4.0f, false}, Caso{3.99f, true}}) {
        CTropa* atacante = Tropa(galia, 10.0f + caso.distancia);
        ASSERT_NE(atacante, nullptr);
        atacante->PonerPosicion3D(CrearVector3(10.0f + caso.distancia, 0.0f, 10.0f));
        // The same ballista serves both cases, so its record is emptied to count only the
        // encounters of this one.
        ballesta->enfrentadas.clear();
        ballesta->AnyadirAtacante(nullptr);
        ballesta->AnyadirAtacante(atacante);
        ballesta->Actualizar();
        EXPECT_EQ(ballesta->enfrentadas, caso.enfrentada ? std::vector<CTropa*>{atacante}
                                                         : std::vector<CTropa*>{})
            << caso.distancia;
    }
}

TEST_F(ComportamientoTropaMaquinaTest, ATypeWithoutAnAttackFormationWarnsOnceInTheWorld) {
    // DOTACION stays in the type's list but no longer counts as an attack formation. It is changed
    // before the machine is made.
    dotacion->flags &= ~FLAG_ATAQUE;
    auto* catapulta = Maquina<CComportamientoTropaCatapulta>("CATAPULTA");
    ASSERT_NE(catapulta, nullptr);
    // Three hundred load steps must give one message in all, so the warning cannot depend on the
    // step.
    for (int tick = 0; tick < 300; ++tick) {
        catapulta->CicloCarga();
    }
    ASSERT_EQ(mensajes.size(), 1u);
    // The text is checked in two pieces around its accented letter, so the test does not depend on
    // how that letter is encoded. Position 0 means that the message begins with the first piece.
    EXPECT_EQ(mensajes[0].find("No hay formaci"), 0u);
    EXPECT_NE(mensajes[0].find("n de ataque definida"), std::string::npos);
    EXPECT_EQ(catapulta->DarProyectilPreparado(), nullptr) << "a machine without it never loads";
}

// The aim point lies at the case's angle from the machine; the heading is the case's, unwrapped.
TEST_F(ComportamientoTropaMaquinaTest, AMachineFiresWithin3DegreesOfItsAimAndTurnsBeyond) {
    // Lets the machine turn, which is what it is expected to do when its aim is off.
    dotacion->movilidad = MOVILIDAD_MOVIL;
    struct Caso {
        float rumbo;
        float aim;
        bool lista;
    };
    // The third case crosses the full turn: 6.25 is the same heading as 6.25 - 6.283185 = -0.0332,
    // and against an aim of 0.02 that leaves 0.0532 radians, or 3.05 degrees, just beyond the
    // limit. The first two stand on either side of it, at 2.9 and 3.1.
    const Caso casos[] = {
        {-2.9f * kGrado, 0.0f, true},
        {-3.1f * kGrado, 0.0f, false},
        {6.25f, 0.02f, false},
    };
    for (const Caso& caso : casos) {
        auto* catapulta = Maquina<CComportamientoTropaCatapulta>("CATAPULTA");
        ASSERT_NE(catapulta, nullptr);
        Cargar(catapulta);
        ASSERT_NE(catapulta->DarProyectilPreparado(), nullptr);
        CTropa* objetivo = Tropa(galia, 18.0f);
        objetivo->PonerMascaraVisibilidad(0xFFFF);
        catapulta->PonerObjetivo(objetivo->DarHandle());
        catapulta->PonerObjetivoActual(objetivo->DarHandle(), false);
        const TVector3 aqui = tropa->DarPosicion3D();
        // Replaces the point chosen while loading with one 8 units away at the case's angle; the
        // troop's heading is set after it, so the difference between the two is exactly the
        // case's.
        catapulta->DarProyectilPreparado()->PonerPuntoObjetivo(
            CrearVector3(aqui.x + 8.0f * std::cos(caso.aim), 0.0f, aqui.z + 8.0f * std::sin(caso.aim)));
        tropa->PonerAngulo(caso.rumbo);
        catapulta->ApuntarMaquina(objetivo);
        // Within the limit the machine is marked as attacking and its troop stays quiet; beyond it
        // neither holds, since the troop has been set to turn.
        EXPECT_EQ((catapulta->DarFlags() & FLAG_COMPORTAMIENTO_ATACANDO) != 0, caso.lista) << caso.rumbo;
        EXPECT_EQ(tropa->DarControl().DarEstado() == ESTADO_QUIETO, caso.lista) << caso.rumbo;
        mundo.DestruirTropa(objetivo);
    }
}

TEST_F(ComportamientoTropaMaquinaTest, ACatapultAimsAtAMachineATestudoOrTheMostCrowdedSoldier) {
    struct TCaso {
        const char* caso;
        float radioArea;
        float separacion;  // between the first three soldiers of the target; the fourth apart
        bool tortuga;
        bool conMaquina;
        int apunte;  // the target's soldier aimed at; -1 the troop, -2 its machine
    };
    // Crowding is the number of neighbours within reach. With a radius of 2 and a separation of
    // 1.5, soldier 1 has two neighbours, while 0 and 2 are 3 apart and have one each. Without an
    // area the squared distance is held against 0.5: 0.8² = 0.64 leaves everyone alone, so the
    // first soldier wins the tie, and 0.6² = 0.36 makes soldier 1 the centre again.
    const TCaso casos[] = {
        {"a troop with a machine", 2.0f, 0.5f, false, true, -2},
        {"a testudo", 2.0f, 0.5f, true, false, -1},
        {"within the area radius", 2.0f, 1.5f, false, false, 1},
        {"beyond the squared radius of 0.5 without an area", 0.0f, 0.8f, false, false, 0},
        {"within the squared radius of 0.5 without an area", 0.0f, 0.6f, false, false, 1},
    };
    CDefFormacion tortuga;
    tortuga.tortuga = true;
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Set before the machine is made and loaded, so that the prepared projectile is made with
        // this case's radius.
        honda.radioArea = caso.radioArea;
        auto* catapulta = Maquina<CComportamientoTropaCatapulta>("CATAPULTA");
        ASSERT_NE(catapulta, nullptr);
        Cargar(catapulta);
        ASSERT_NE(catapulta->DarProyectilPreparado(), nullptr);
        CTropa* objetivo = caso.conMaquina ? mundo.CrearTropa(galia, 0.0f, CrearVector3(20.0f, 0.0f, 20.0f), 0,
                                                            "CATAPULTA", "DOTACION", true)
                                           : Tropa(galia, 20.0f);
        ASSERT_NE(objetivo, nullptr);
        objetivo->PonerMascaraVisibilidad(0xFFFF);
        if (caso.tortuga) {
            objetivo->PonerDefFormacion(&tortuga);
        }
        // Soldier 1 stands between 0 and 2; soldier 3 far from all.
        const float xs[] = {20.0f, 20.0f + caso.separacion, 20.0f + 2.0f * caso.separacion, 27.0f};
        // A target with a machine keeps the places it was created with, because there the choice
        // does not depend on the crowd.
        for (int i = 0; i < 4 && !caso.conMaquina; ++i) {
            objetivo->DarUnidad(i)->PonerPosicion3D(CrearVector3(xs[i], 0.0f, 24.0f));
        }
        catapulta->PonerObjetivo(objetivo->DarHandle());
        catapulta->PonerObjetivoActual(objetivo->DarHandle(), false);
        // The middle branch is cast so that a troop and a unit share the common type CEnte.
        const CEnte* esperado = caso.apunte == -2   ? objetivo->DarUnidadEspecial(UNIDAD_MAQUINA)
                                : caso.apunte == -1 ? static_cast<const CEnte*>(objetivo)
                                                    : objetivo->DarUnidad(caso.apunte);
        ASSERT_NE(esperado, nullptr);
        // The entity returned and the point stored in the projectile must agree, so both are
        // checked; the coordinates are compared exactly.
        EXPECT_EQ(catapulta->ApuntarProyectil(), esperado);
        const TVector3& punto = catapulta->DarProyectilPreparado()->DarPuntoObjetivo();
        EXPECT_EQ(punto.x, esperado->DarPosicion3D().x);
        EXPECT_EQ(punto.z, esperado->DarPosicion3D().z);
        // The target stays: a side left without troops would count as defeated.
        catapulta->DejarDeAtacar(true);
    }
}

TEST_F(ComportamientoTropaMaquinaTest, AMachineNearerThanItsMinimumRangeTakesItsStandardFormation) {
    auto* catapulta = Maquina<CComportamientoTropaCatapulta>("CATAPULTA");
    ASSERT_NE(catapulta, nullptr);
    CDefFormacion ataque;
    ataque.flags = FLAG_ATAQUE;
    // The troop starts in an attack formation other than DOTACION, so that finding DOTACION
    // afterwards shows a real change.
    tropa->PonerDefFormacion(&ataque);
    // Two units from the machine, under the weapon's minimum range of 3.
    CTropa* objetivo = Tropa(galia, 12.0f);
    objetivo->PonerMascaraVisibilidad(0xFFFF);
    // Set first so that its clearing can be seen: after the change of formation the crew has to
    // make ready again.
    catapulta->PonerFlags(catapulta->DarFlags() | FLAG_COMPORTAMIENTO_TRIPULACION_LISTA);
    catapulta->ApuntarMaquina(objetivo);
    EXPECT_EQ(tropa->DarFormacion(), dotacion);
    EXPECT_EQ(catapulta->DarFlags() & FLAG_COMPORTAMIENTO_TRIPULACION_LISTA, 0u);
}

TEST_F(ComportamientoTropaMaquinaTest, AGrapeshotSendsTheLoadedStoneUnseenAndTenHarmlessOnesAround) {
    // The grapeshot is a separate weapon, listed in the group of the machine's type and recognised
    // by its state name. It has to be registered before the shot that looks for it.
    auto* grupo = CrearDefinicion<CGrupoArmas>();
    auto* metralla = CrearDefinicion<TDefArma>();
    CopiarTexto(grupo->tipoUnidad, "CATAPULTA");
    *metralla = honda;
    // Written after the copy from honda, which would otherwise overwrite it; range and ammunition
    // stay those of honda.
    CopiarTexto(metralla->estado, "DISPARO_METRALLA");
    metralla->danyo.golpe = 50;
    ASSERT_EQ(grupo->armas.Insertar(metralla, -1), 0);
    ASSERT_TRUE(DarListaGruposArmas()->Anyadir(grupo));
    // The loaded stone carries the grapeshot's damage with the troop's bonuses.
    ASSERT_NE(dotacion->bonificacionDanyo, nullptr);
    // The bonus acts as a percentage on top: 50 with a bonus of 100 gives the 100 expected below,
    // where a plain sum would give 150.
    dotacion->bonificacionDanyo->golpe = 100;
    auto* catapulta = Maquina<CComportamientoTropaCatapulta>("CATAPULTA");
    ASSERT_NE(catapulta, nullptr);
    Cargar(catapulta);
    CProyectil* cargado = catapulta->DarProyectilPreparado();
    ASSERT_NE(cargado, nullptr);
    const TVector3 apunte = CrearVector3(20.0f, 0.0f, 12.0f);
    cargado->PonerPuntoObjetivo(apunte);
    // Counted before the launch, so the difference of 11 is the loaded stone plus the ten extra
    // ones.
    const int32_t antes = mundo.DarProyectilesVolando().DarNumElementos();
    // The launch comes first: it hands the stone to the world and empties the machine. The pointer
    // is still used afterwards, since the stone lives on in the world while it flies.
    catapulta->LanzarProyectilPreparado();
    ASSERT_EQ(catapulta->DarProyectilPreparado(), nullptr) << "the world owns it now";
    catapulta->DisparoMetralla(cargado);
    EXPECT_EQ(mundo.DarProyectilesVolando().DarNumElementos() - antes, 11);
    EXPECT_FALSE(cargado->EstaVisible());
    // The loaded stone takes over the grapeshot weapon and alone carries its damage; it is hidden,
    // and the ten others are what can be seen.
    EXPECT_STREQ(cargado->DarArma().estado, "DISPARO_METRALLA");
    EXPECT_EQ(cargado->DarArma().danyo.golpe, 100);
    int extras = 0;
    // The list of flying projectiles holds identifiers, so each is looked up in the index. One
    // that is not found, or the loaded stone itself, is not counted.
    for (auto* nodo = mundo.DarProyectilesVolando().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CProyectil* proyectil = mundo.DarIndiceProyectiles().Buscar(nodo->elemento);
        if (!proyectil || proyectil == cargado) {
            continue;
        }
        extras++;
        // The extra stones fall within one unit of the aim on each axis, a square and not a
        // circle: one may land up to 1.41 away at a corner.
        EXPECT_LE(std::fabs(proyectil->DarPuntoObjetivo().x - apunte.x), 1.0f);
        EXPECT_LE(std::fabs(proyectil->DarPuntoObjetivo().z - apunte.z), 1.0f);
        // No damage, so ten more stones do not multiply that of the shot; they still have the same
        // ammunition, and so the same look.
        EXPECT_EQ(proyectil->DarArma().danyo.golpe, 0);
        EXPECT_STREQ(proyectil->DarArma().municion, "piedra");
    }
    EXPECT_EQ(extras, 10);
}

}  // namespace
