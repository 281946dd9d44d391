// The gate: the passage check that opens it for troops that may pass and keeps it open while
// needed, opening and closing with its animation and cells, breaking, what each player remembers
// of it, the approach point and the save.
#include "structures/Puerta.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "map/AccesoFortaleza.h"
#include "map/Fortaleza.h"
#include "map/Muralla.h"
#include "movement/MovimientoTropa.h"
#include "structures/FabricaEstructuras.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/map/PuntoPrueba.h"
#include "tests/movement/ModeloPrueba.h"
#include "tests/structures/EstructurasPrueba.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "troops/ControlTropa.h"
#include "troops/OrdenTropa.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"

namespace {

using prueba::EstructurasPrueba;

constexpr int32_t kVidaPuerta = 100;
// "ABRIR" lasts six logic ticks.
constexpr int32_t kDuracionAbrir = 6 * kPasoAnimacionEstructura;
// Bounds HastaReposo, so a gate that never comes to rest fails its tick comparison (100 instead of
// 6) and does not hang the test.
constexpr int kMaxTicks = 100;

// A civilization that records the gates whose open state it was told changed.
class CCivilizacionGrabadora : public CCivilizacion {
public:
    // Keeps every call in order, repeats included, so the size of the list counts how often this
    // civilization was told.
    void RevisarVisionPuerta(const CPuerta* puerta) override { revisadas.push_back(puerta); }
    std::vector<const CPuerta*> revisadas;
};

// A fortress of player 0 over the west half of the map (x below 16) with a gate at (16, 16)
// facing east, out of the fortress.
class PuertaTest : public EstructurasPrueba {
protected:
    void SetUp() override {
        EstructurasPrueba::SetUp();
        // The three widths set below are the ones the fire test finds again in the effect's
        // configuration; 100 hit points let one blow of kVidaPuerta break the gate.
        TDefEstructura* porton = Definicion("PORTON", kVidaPuerta, 0, "porton", "PUERTA");
        porton->anchoRodeo = 2.0f;
        porton->anchoRodeoX = 1.5f;
        porton->anchoRodeoY = 0.5f;
        // The model has only the opening animation. The closing lasts the same six ticks, as the
        // opening and closing test measures.
        prueba::AnyadirModelo("porton", {{"ABRIR", kDuracionAbrir}});
        CDefinicionesTropaPrueba::Unidad("SOLDADO", "INFANTERIA", -1, "CUADRO");
        CDefinicionesTropaPrueba::Unidad("AGUILA", "INFANTERIA", -1, "CUADRO")->flags =
            FLAG_VOLADORA;
        // Marks columns 0 to 15 as fortress interior in both words of the cell and keeps the
        // ground bits. The gate at x 16 stands on the edge, so a troop at x 13 is inside and one
        // at x 18 outside.
        for (int z = 0; z < prueba::kLadoMapaEstructuras; z++) {
            for (int x = 0; x < 16; x++) {
                const uint32_t palabra = prueba::kPalabraSuelo | FLAG_INTERIOR_FORTALEZA;
                mundo.DarMapa().PonerCasilla(z, x, TCasillaLogica{{palabra, palabra}});
            }
        }
        fortaleza = new CFortaleza;
        fortaleza->Init(&mundo.DarMapa(), 0, P(0, 0), P(16, 32));
        fortaleza->duenyo = 0;
        // The first fortress must land at index 0, the only index a saved gate can name in these
        // tests.
        ASSERT_EQ(mundo.DarMapa().DarFortalezas().Insertar(fortaleza, -1), 0);
        roma = mundo.DarCivilizaciones()[0];
        galia = mundo.DarCivilizaciones()[1];
    }
    void TearDown() override {
        std::remove(ruta.c_str());
        EstructurasPrueba::TearDown();
    }

    // Makes a closed gate that the map knows. A test that deletes it must first take it off the
    // map with QuitarPuerta, or the map keeps a dangling pointer. The checks are EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    CPuerta* Puerta() {
        auto* puerta = new CPuerta;
        EXPECT_EQ(puerta->Init(CrearVector3(16.0f, 0.0f, 16.0f), 0.0f, "PORTON", "Puerta", &mundo,
                               fortaleza),
                  0);
        EXPECT_GT(mundo.DarMapa().AnyadirPuerta(0, puerta), 0);
        return puerta;
    }
    CTropa* Tropa(CCivilizacion* civilizacion, TVector2D punto, const char* tipo = "SOLDADO") {
        CTropa* tropa = mundo.CrearTropa(civilizacion, 0.0f, CrearVector3(punto.x, 0.0f, punto.z),
                                         4, tipo, "CUADRO", false);
        EXPECT_NE(tropa, nullptr);
        return tropa;
    }
    // Sets the route and the moving state directly instead of giving an order, so the order queue
    // stays empty and a test can count what it queues itself.
    static void Mover(CTropa* tropa, TVector2D destino) {
        tropa->DarMovimiento()->NuevaRuta(destino, -1);
        tropa->DarControl().PonerEstado(ESTADO_MOVER);
    }
    // Ticks the gate until its animation rests; the ticks it took.
    static int HastaReposo(CPuerta* puerta) {
        // A gate already at rest gives 0. Only the gate is ticked, so troops near it stay where
        // the test put them.
        int ticks = 0;
        while (puerta->DarAnimacionPuerta() != CPuerta::REPOSO && ticks < kMaxTicks) {
            puerta->Actualizar();
            ticks++;
        }
        return ticks;
    }
    // A gate opened with nobody about, open and at rest.
    CPuerta* PuertaAbierta() {
        // Stops ticking as soon as the gate rests, because with nobody about a later passage check
        // would close it again.
        CPuerta* puerta = Puerta();
        puerta->Abrir();
        HastaReposo(puerta);
        EXPECT_TRUE(puerta->EstaAbierta());
        return puerta;
    }
    // The map cells a structure is stamped on.
    int CeldasMarcadas() {
        // Counts over the whole map, whatever structure did the stamping, so the expected 4 or 0
        // holds only while a single gate stands there.
        int n = 0;
        for (int z = 0; z < prueba::kLadoMapaEstructuras; z++) {
            for (int x = 0; x < prueba::kLadoMapaEstructuras; x++) {
                n += (Palabra(x, z) & FLAG_ESTRUCTURA) != 0 ? 1 : 0;
            }
        }
        return n;
    }
    // Writes the gate to the file when escribir is true and otherwise reads the file into the
    // gate; 0 means success.
    int PasarPuerta(CPuerta* puerta, bool escribir) {
        return prueba::PasarEnMundo(ruta, escribir, puerta, &mundo);
    }

    CDefinicionesTropaPrueba definiciones;
    CFortaleza* fortaleza = nullptr;  // owned by the map
    CCivilizacion* roma = nullptr;    // player 0, owner of the fortress
    CCivilizacion* galia = nullptr;   // player 1, owns no fortress
    std::string ruta = prueba::RutaTemporal("puerta", "puerta.gam");
};

// --- the passage check ---

TEST_F(PuertaTest, TheCheckOpensForTroopsThatNeedItAndClosesWhenNoneDoes) {
    // AMIGA is a troop of roma, which owns the fortress and may walk in; EXTRANJERA is one of
    // galia, which may not.
    enum TTropaCaso { NINGUNA, AMIGA, EXTRANJERA };
    struct Caso {
        const char* nombre;
        bool abierta;  // open and at rest before the check
        TTropaCaso quien;
        TVector2D posicion;
        // When false the troop gets no route and destino is not used.
        bool mueve;
        TVector2D destino;
        bool grande;
        const char* tipo;
        bool enMuralla;
        int32_t animacion;  // after the check: closed stays REPOSO, opens ABRIENDO, closes CERRANDO
    };
    // The two goals lie on either side of the gate at x 16, so the goal together with the troop's
    // place tells whether the walk has to cross it.
    const TVector2D dentro = P(8, 16);
    const TVector2D fuera = P(28, 16);
    // Distances are measured from the gate at (16, 16): x 19.9 is 3.9 away and inside the reach of
    // 4, x 20.1 is 4.1 away and outside it. For a large troop the limit is 5, tried at 4.9 and
    // 5.1. An open gate is easier to please than a closed one: a troop that merely stands near
    // keeps it open but would not have opened it.
    const Caso casos[] = {
        {"nobody: a closed gate stays closed", false, NINGUNA, {}, false, {}, false, "SOLDADO",
         false, CPuerta::REPOSO},
        {"a friend walking in within 4 opens it", false, AMIGA, P(19.9f, 16), true, dentro, false,
         "SOLDADO", false, CPuerta::ABRIENDO},
        {"a friend walking in beyond 4 does not", false, AMIGA, P(20.1f, 16), true, dentro, false,
         "SOLDADO", false, CPuerta::REPOSO},
        {"a large friend opens it within 5", false, AMIGA, P(20.9f, 16), true, dentro, true,
         "SOLDADO", false, CPuerta::ABRIENDO},
        {"a large friend beyond 5 does not", false, AMIGA, P(21.1f, 16), true, dentro, true,
         "SOLDADO", false, CPuerta::REPOSO},
        {"a troop that may not pass does not", false, EXTRANJERA, P(18, 16), true, dentro, false,
         "SOLDADO", false, CPuerta::REPOSO},
        {"a flying friend does not", false, AMIGA, P(18, 16), true, dentro, false, "AGUILA", false,
         CPuerta::REPOSO},
        {"a friend on a wall section does not", false, AMIGA, P(18, 16), true, dentro, false,
         "SOLDADO", true, CPuerta::REPOSO},
        {"a friend standing outside does not", false, AMIGA, P(18, 16), false, {}, false,
         "SOLDADO", false, CPuerta::REPOSO},
        {"a friend walking past outside does not", false, AMIGA, P(18, 16), true, fuera, false,
         "SOLDADO", false, CPuerta::REPOSO},
        {"anyone inside heading out opens it", false, EXTRANJERA, P(13, 16), true, fuera, false,
         "SOLDADO", false, CPuerta::ABRIENDO},
        {"a troop standing inside does not", false, AMIGA, P(13, 16), false, {}, false, "SOLDADO",
         false, CPuerta::REPOSO},
        {"nobody: an open gate closes", true, NINGUNA, {}, false, {}, false, "SOLDADO", false,
         CPuerta::CERRANDO},
        {"a troop standing outside keeps it open", true, EXTRANJERA, P(19.9f, 16), false, {},
         false, "SOLDADO", false, CPuerta::REPOSO},
        {"a troop standing outside beyond 4 does not", true, EXTRANJERA, P(20.1f, 16), false, {},
         false, "SOLDADO", false, CPuerta::CERRANDO},
        {"a troop standing inside keeps it open", true, EXTRANJERA, P(13, 16), false, {}, false,
         "SOLDADO", false, CPuerta::REPOSO},
        {"a friend walking in keeps it open", true, AMIGA, P(18, 16), true, dentro, false,
         "SOLDADO", false, CPuerta::REPOSO},
        {"a troop walking in that may not pass does not", true, EXTRANJERA, P(18, 16), true,
         dentro, false, "SOLDADO", false, CPuerta::CERRANDO},
        {"a flying troop does not", true, AMIGA, P(18, 16), false, {}, false, "AGUILA", false,
         CPuerta::CERRANDO},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Each case gets its own gate, so no animation or countdown carries over from the case
        // before.
        CPuerta* puerta = caso.abierta ? PuertaAbierta() : Puerta();
        CMuralla muralla;
        CTropa* tropa = nullptr;
        if (caso.quien != NINGUNA) {
            tropa = Tropa(caso.quien == AMIGA ? roma : galia, caso.posicion, caso.tipo);
            // Checked before the machine id is set, so that the id alone is what makes a troop
            // large in the cases that ask for it.
            ASSERT_FALSE(EsTropaGrande(tropa));
            tropa->PonerIdMaquina(caso.grande ? 7 : -1);
            if (caso.mueve) {
                Mover(tropa, caso.destino);
            }
            if (caso.enMuralla) {
                tropa->DarMovimiento()->PonerMuralla(&muralla);
            }
        }
        // Called directly and not through Actualizar, so the countdown plays no part and the
        // animation has not advanced when it is read.
        puerta->ComprobarPaso();
        EXPECT_EQ(puerta->DarAnimacionPuerta(), caso.animacion);
        // A gate counts as open from the start of its opening until the end of its closing, so a
        // case that ends in CERRANDO still expects it open.
        EXPECT_EQ(puerta->EstaAbierta(), caso.abierta || caso.animacion == CPuerta::ABRIENDO);
        if (tropa) {
            // The wall section is a local of this iteration, so the troop must let go of it before
            // it is destroyed.
            tropa->DarMovimiento()->PonerMuralla(nullptr);
            // Left in place, the troop would take part in the next case's check.
            mundo.DestruirTropa(tropa);
        }
        mundo.DarMapa().QuitarPuerta(puerta);
        delete puerta;
    }
}

// The friend stands 2 units from the gate with a route inside, so any check would open it. Six
// ticks leave it closed, which shows that none of them ran the check; the seventh does.
TEST_F(PuertaTest, TheCheckRunsEverySeventhTickOfAStandingGate) {
    CPuerta* puerta = Puerta();
    Mover(Tropa(roma, P(18, 16)), P(8, 16));
    for (int tick = 1; tick < 7; tick++) {
        puerta->Actualizar();
        ASSERT_FALSE(puerta->EstaAbierta()) << "tick " << tick;
    }
    puerta->Actualizar();
    EXPECT_TRUE(puerta->EstaAbierta());
    // The countdown is loaded again by the check itself, so the next one comes seven ticks later.
    EXPECT_EQ(puerta->DarCuentaAtras(), 7);
}

// Whether the troop was stopped is read from its order queue: a stop empties it, while a troop
// left alone keeps the one order waiting behind its walk.
TEST_F(PuertaTest, ATroopThatMayNotPassIsStoppedOnlyCloseToAClosedGate) {
    struct Caso {
        const char* nombre;
        bool abierta;
        float distancia;  // east of the gate, outside
        bool grande;
        bool parada;
    };
    // The squared distance is held against 4. For a small troop 1.9 gives 3.61 and stops it, 2.1
    // gives 4.41 and does not. For a large one 3.55 gives 12.60 less 9, or 3.60, and stops it,
    // while 3.65 gives 13.32 less 9, or 4.32, and does not.
    const Caso casos[] = {
        {"within 2", false, 1.9f, false, true},
        {"beyond 2", false, 2.1f, false, false},
        // A large troop counts 9 less of the squared distance: stopped within about 3.6.
        {"large, within 3.6", false, 3.55f, true, true},
        {"large, beyond 3.6", false, 3.65f, true, false},
        {"an open gate stops nobody", true, 1.9f, false, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        CPuerta* puerta = caso.abierta ? PuertaAbierta() : Puerta();
        CTropa* tropa = Tropa(galia, P(16.0f + caso.distancia, 16));
        tropa->PonerIdMaquina(caso.grande ? 7 : -1);
        Mover(tropa, P(8, 16));
        // A further order waits behind the walk; the stop drops it with the walk.
        tropa->DarControl().EncolarOrden(CControlTropa::Registro(OT_FORMACION, P(4, 16), 0));
        // Fixes the starting count, so that a 0 after the check can only come from the stop.
        ASSERT_EQ(tropa->DarControl().DarNumOrdenesEnCola(), 1);
        puerta->ComprobarPaso();
        EXPECT_EQ(tropa->DarControl().DarNumOrdenesEnCola(), caso.parada ? 0 : 1);
        EXPECT_EQ(puerta->EstaAbierta(), caso.abierta) << "it opens for nobody";
        mundo.DestruirTropa(tropa);
        mundo.DarMapa().QuitarPuerta(puerta);
        delete puerta;
    }
}

// --- opening and closing ---

TEST_F(PuertaTest, OpeningTakesTheCellsOffAtOnceAndTheEndOfAClosingStampsThemAgain) {
    // The closing ends on the same tick whether a visual world draws the gate or none does.
    prueba::CEscenarioEstructurasPrueba escenario;
    // The headless pass proves that the end of the closing does not depend on a drawn model
    // reporting it.
    for (bool conEscenario : {false, true}) {
        SCOPED_TRACE(conEscenario ? "with a visual world" : "headless");
        mundo.PonerEscenarioVisual(conEscenario ? &escenario : nullptr);
        CPuerta* puerta = Puerta();
        ASSERT_EQ(CeldasMarcadas(), 4);
        puerta->Abrir();
        // Read before any tick: the way is free as soon as the opening starts, not when its
        // animation ends.
        EXPECT_EQ(CeldasMarcadas(), 0);
        EXPECT_EQ(HastaReposo(puerta), 6);
        EXPECT_TRUE(puerta->EstaAbierta());
        puerta->Cerrar();
        ASSERT_EQ(puerta->DarAnimacionPuerta(), CPuerta::CERRANDO);
        EXPECT_TRUE(puerta->EstaAbierta()) << "open until the closing ends";
        EXPECT_EQ(CeldasMarcadas(), 0);
        EXPECT_EQ(HastaReposo(puerta), 6);
        EXPECT_FALSE(puerta->EstaAbierta());
        // The cells come back only with the end of the closing, together with the change of
        // EstaAbierta, so the map does not block a gate that still counts as open.
        EXPECT_EQ(CeldasMarcadas(), 4);
        mundo.DarMapa().QuitarPuerta(puerta);
        delete puerta;
    }
    // The visual world is a local of this test and the world outlives it, so the pointer must be
    // dropped here.
    mundo.PonerEscenarioVisual(nullptr);
}

// The two requests are not symmetrical: opening wins over a closing under way, but a close asked
// for during an opening is dropped and not kept for later.
TEST_F(PuertaTest, AClosingGateAskedToOpenReversesAndAnOpeningOneIgnoresAClose) {
    CPuerta* puerta = Puerta();
    puerta->Abrir();
    puerta->Actualizar();
    puerta->Cerrar();
    EXPECT_EQ(puerta->DarAnimacionPuerta(), CPuerta::ABRIENDO);
    EXPECT_FALSE(puerta->DarAnimacion()[0] == '\0');
    EXPECT_EQ(puerta->DarVelocidadAnimacion(), 1.0f);

    HastaReposo(puerta);
    puerta->Cerrar();
    // One tick puts the gate in the middle of its closing, so the next call meets a running
    // animation and not a resting gate.
    puerta->Actualizar();
    puerta->Abrir();
    EXPECT_EQ(puerta->DarAnimacionPuerta(), CPuerta::ABRIENDO);
    EXPECT_EQ(puerta->DarVelocidadAnimacion(), 1.0f) << "the animation runs forwards again";
    EXPECT_TRUE(puerta->EstaAbierta());
    EXPECT_EQ(CeldasMarcadas(), 0);
    // The reopening takes the full six ticks although only one tick of the closing had passed, so
    // it starts from the beginning and not from where the closing stood.
    EXPECT_EQ(HastaReposo(puerta), 6);
    EXPECT_TRUE(puerta->EstaAbierta());
}

// The model's own record of animation, frame and speed is read here, since the logic state alone
// would not tell what the player is shown.
TEST_F(PuertaTest, AStoppedGateSeenByTheLocalPlayerShowsItselfFullyOpenOrClosed) {
    prueba::CEscenarioEstructurasPrueba escenario;
    mundo.PonerEscenarioVisual(&escenario);
    roma->PonerLocal(true);
    // Gives player 0 sight of the cells around the gate before it is made, so it is already in
    // view on its first tick.
    for (int x : {14, 16}) {
        for (int z : {14, 16}) {
            Ver(0, x, z, true);
        }
    }
    CPuerta* puerta = Puerta();
    // The tick comes before the model is looked up by its id.
    puerta->Actualizar();
    prueba::CObjetoConMemoriaPrueba* modelo = escenario.Objeto(puerta->DarIdModelo());
    ASSERT_NE(modelo, nullptr);
    puerta->PararAnimacion();
    // A closed gate at rest plays no animation at all; -1 stands for none.
    EXPECT_EQ(modelo->animacion, -1) << "closed";

    puerta->Abrir();
    puerta->Actualizar();
    puerta->PararAnimacion();
    // Frames count from 0, so the last one is the length less one. The gate is stopped after a
    // single tick of its opening and still shows this frame, not the one it had reached.
    EXPECT_EQ(modelo->frame, kDuracionAbrir - 1) << "open: the last frame of the opening";
    EXPECT_EQ(modelo->velocidad, 1.0f);
    mundo.DarMapa().QuitarPuerta(puerta);
    delete puerta;
    mundo.PonerEscenarioVisual(nullptr);
}

// The fire is told of the gate's changes as mode values, which the effects double records with the
// effect's id.
TEST_F(PuertaTest, ABurningGatesFireFollowsItsOpeningAndClosing) {
    prueba::CEscenarioEstructurasPrueba escenario;
    prueba::CEfectosPrueba efectos;
    // The effects must hang from the visual world before the gate asks for a fire, as that is
    // where the fire is made.
    escenario.efectos = &efectos;
    mundo.PonerEscenarioVisual(&escenario);
    CPuerta* puerta = Puerta();
    puerta->Abrir();
    HastaReposo(puerta);
    EXPECT_TRUE(efectos.modos.empty()) << "no fire to tell";

    ASSERT_TRUE(puerta->CrearEfectoFuego());
    EXPECT_FALSE(puerta->CrearEfectoFuego()) << "one fire at a time";
    EXPECT_EQ(efectos.tipos, std::vector<int32_t>{kEfectoFuegoConHumoNegroPuerta});
    // Sized by *ANCHO_RODEO 2, *ANCHO_RODEO_X 1.5 and *ANCHO_RODEO_Y 0.5.
    EXPECT_EQ(efectos.Configuracion(1, 0), (std::vector<float>{0.09f, 0.5f, 6.0f, 0.0f, 1.3f, 0.0f,
                                                               1.0f, 1.5f + 0.45f, 0.5f + 0.4f}));
    // The second part takes the two widths as they are, 1.5 and 0.5, while the first adds a margin
    // to each and gets 1.95 and 0.9.
    EXPECT_EQ(efectos.Configuracion(1, 1),
              (std::vector<float>{0.25f, 0.07f, 2.0f, 0.7f, 1.0f, 1.5f, 0.5f}));
    // Only effect 1 is registered, so the refused second request left nothing behind.
    EXPECT_EQ(efectos.registrados, std::vector<int32_t>{1});

    puerta->Cerrar();
    puerta->Actualizar();
    // No tick follows this call, so the fire learns of the reopening at once and not at the end of
    // the animation.
    puerta->Abrir();
    std::vector<int32_t> modos;
    for (const auto& cambio : efectos.modos) {
        EXPECT_EQ(cambio.id, 1);
        modos.push_back(cambio.valor);
    }
    EXPECT_EQ(modos, (std::vector<int32_t>{kModoFuegoPuertaCerrando, kModoFuegoPuertaAbierta}));

    // The broken gate is a second one, because the first already has a fire and would refuse
    // another for that reason.
    CPuerta* rota = Puerta();
    ASSERT_TRUE(rota->RecibirDanyo(kVidaPuerta, 0, P(16, 16)));
    EXPECT_FALSE(rota->CrearEfectoFuego()) << "a broken gate does not catch fire";
    mundo.DarMapa().QuitarPuerta(rota);
    delete rota;
    mundo.DarMapa().QuitarPuerta(puerta);
    delete puerta;
    mundo.PonerEscenarioVisual(nullptr);
}

// --- breaking ---

TEST_F(PuertaTest, AGateBrokenWhileClosedOrClosingOpensAndStaysOpen) {
    // Both starts matter: a closed gate has cells to take off, and a closing one has an animation
    // whose end would otherwise stamp them again.
    for (bool cerrando : {false, true}) {
        SCOPED_TRACE(cerrando ? "closing" : "closed");
        CPuerta* puerta = cerrando ? PuertaAbierta() : Puerta();
        if (cerrando) {
            puerta->Cerrar();
        }
        EXPECT_TRUE(puerta->RecibirDanyo(kVidaPuerta, 0, P(16, 16)));
        EXPECT_TRUE(puerta->EstaAbierta());
        EXPECT_EQ(CeldasMarcadas(), 0);
        // Twenty ticks outlast the six of the animation and more than two rounds of the seven-tick
        // check, which would close an unbroken gate with nobody about.
        for (int tick = 0; tick < 20; tick++) {
            puerta->Actualizar();
        }
        EXPECT_TRUE(puerta->EstaAbierta());
        EXPECT_EQ(CeldasMarcadas(), 0);
        mundo.DarMapa().QuitarPuerta(puerta);
        delete puerta;
    }
}

// --- what the players know ---

TEST_F(PuertaTest, ACivilizationIsToldOnceOfEachChangeItKnowsOf) {
    auto* vigia = new CCivilizacionGrabadora;
    auto* lejana = new CCivilizacionGrabadora;
    // Players 2 and 3 join the two civilizations of the fixture. Each needs its index and player
    // number, as the gate keeps its sight and memory by player.
    for (auto [civilizacion, jugador] : {std::pair{vigia, 2}, std::pair{lejana, 3}}) {
        ASSERT_EQ(civilizacion->Init(&mundo), 0);
        civilizacion->PonerIndice(jugador);
        civilizacion->PonerJugador(jugador);
        ASSERT_TRUE(mundo.AnyadirCivilizacion(civilizacion));
    }
    CPuerta* puerta = Puerta();
    // Player 2 sees the gate now; player 3, on the next line, has only seen it earlier and so goes
    // on believing what it saw then.
    puerta->PonerVista(2, kEstructuraVista | kEstructuraVisibleAhora, kVidaPuerta);
    puerta->PonerVista(3, kEstructuraVista, kVidaPuerta);

    puerta->Abrir();
    EXPECT_EQ(vigia->revisadas, std::vector<const CPuerta*>{puerta});
    EXPECT_TRUE(lejana->revisadas.empty()) << "player 3 does not see it";
    EXPECT_TRUE(puerta->EstaAbiertaPara(2));
    EXPECT_FALSE(puerta->EstaAbiertaPara(3));
    // Standing here asks for more than hit points: an open gate does not stand. Player 3, who
    // still remembers it closed, gets the opposite answer from player 2.
    EXPECT_FALSE(puerta->EstaEnPiePara(-1)) << "open, though it has its hit points";
    EXPECT_FALSE(puerta->EstaEnPiePara(2));
    EXPECT_TRUE(puerta->EstaEnPiePara(3));

    puerta->ActualizarVistaJugador(3);  // player 3 sees it at last
    // The second update finds nothing new, so the count stays at one: a civilization is told of a
    // change, not of each look.
    puerta->ActualizarVistaJugador(3);
    EXPECT_EQ(lejana->revisadas.size(), 1u);
    EXPECT_TRUE(puerta->EstaAbiertaPara(3));

    HastaReposo(puerta);
    puerta->Cerrar();
    // Ticking drops the sight of civilizations without a visibility map: player 2 sees it again
    // as the closing ends.
    puerta->PonerVista(2, kEstructuraVista | kEstructuraVisibleAhora, kVidaPuerta);
    // Ends the closing by hand, because a tick would take away the sight player 2 has just been
    // given.
    puerta->AnimacionTerminada();
    ASSERT_FALSE(puerta->EstaAbierta());
    EXPECT_EQ(vigia->revisadas.size(), 2u);
    EXPECT_FALSE(puerta->EstaAbiertaPara(2));
    // Player 3 lost its sight during the ticks of HastaReposo and did not get it back, so the
    // closing is not reported to it.
    EXPECT_EQ(lejana->revisadas.size(), 1u);
}

// --- the approach point ---

TEST_F(PuertaTest, ATroopIsSentTwoUnitsOutFromOutsideAndTwoInFromInside) {
    CPuerta* puerta = Puerta();
    struct Caso {
        TVector2D tropa;
        TVector2D punto;
    };
    // The gate faces east from x 16, so the outside point is 16 + 2 = 18 and the inside one 16 - 2
    // = 14. Both keep the gate's z of 16 whatever the troop's own z, here 10.
    for (const Caso& caso : {Caso{P(24, 10), P(18, 16)}, Caso{P(6, 10), P(14, 16)}}) {
        CTropa* tropa = Tropa(galia, caso.tropa);
        TVector2D punto;
        // Starts at a value the call must overwrite: -1 says that the point is on the ground and
        // not on a wall section.
        int idMuralla = 5;
        puerta->DarPosicion(tropa, &punto, &idMuralla);
        EXPECT_NEAR(punto.x, caso.punto.x, 1e-4f);
        EXPECT_NEAR(punto.z, caso.punto.z, 1e-4f);
        EXPECT_EQ(idMuralla, -1);
    }
}

// --- save ---

TEST_F(PuertaTest, SaveLoadSaveGivesTheSameBytesAndALoadedOpenGateKeepsItsCellsOff) {
    for (bool abierta : {false, true}) {
        SCOPED_TRACE(abierta ? "open" : "closed");
        CPuerta* puerta = abierta ? PuertaAbierta() : Puerta();
        // One tick moves the closed gate's countdown off its starting value, so the save has to
        // carry it.
        puerta->Actualizar();
        ASSERT_EQ(PasarPuerta(puerta, true), 0);
        const prueba::TBytesArchivo primera = prueba::Leer(ruta);
        // The original must go before the load, or its stamped cells would be counted with those
        // of the loaded gate.
        mundo.DarMapa().QuitarPuerta(puerta);
        delete puerta;
        ASSERT_EQ(CeldasMarcadas(), 0);

        auto* cargada = static_cast<CPuerta*>(CrearEstructuraPorTipo(kCodigoClasePuerta));
        ASSERT_EQ(PasarPuerta(cargada, false), 0);
        EXPECT_EQ(cargada->EstaAbierta(), abierta);
        // The file holds only the fortress's index, which the load turns back into the map's own
        // object.
        EXPECT_EQ(cargada->DarFortaleza(), fortaleza);
        EXPECT_EQ(cargada->DarTipoEstructura(), PUERTA);
        EXPECT_EQ(CeldasMarcadas(), abierta ? 0 : 4);
        ASSERT_EQ(PasarPuerta(cargada, true), 0);
        EXPECT_EQ(prueba::Leer(ruta), primera);
        // The loaded gate was never added to the map's list, so its cells are taken off directly.
        // Without this the four cells of the closed pass would still be counted in the open pass.
        cargada->DesmarcarDeMapa();
        delete cargada;
    }
}

TEST_F(PuertaTest, ALoadWithAnUnknownFortressOrABadStateIsRefused) {
    CPuerta* puerta = Puerta();
    ASSERT_EQ(PasarPuerta(puerta, true), 0);
    const prueba::TBytesArchivo bytes = prueba::Leer(ruta);
    // The tail: open byte, countdown, animation state, presence byte, fortress index (a written
    // block step takes no bytes).
    struct Caso {
        const char* nombre;
        // Counted from the end starting at 1, so 4 is the first byte of the closing four-byte
        // field, its low byte.
        size_t desdeElFinal;
        uint8_t valor;
    };
    // The offsets add up the fields behind each target: 4 for the fortress index, 9 with the
    // presence byte and the state, 13 with the countdown and 14 with the open byte. Each value
    // lies just outside what a gate can hold, such as 8 for a countdown that is loaded with 7, or
    // index 9 on a map with one fortress.
    const Caso casos[] = {
        {"fortress index 9", 4, 9},
        {"animation state 3", 4 + 1 + 4, 3},
        {"countdown 8", 4 + 1 + 4 + 4, 8},
        {"open byte 2", 4 + 1 + 4 + 4 + 1, 2},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Every case starts from the intact bytes, so exactly one field is wrong and the refusal
        // can be put down to it.
        prueba::TBytesArchivo danyados = bytes;
        // Keeps the unsigned subtraction below from wrapping round.
        ASSERT_GE(danyados.size(), caso.desdeElFinal);
        danyados[danyados.size() - caso.desdeElFinal] = caso.valor;
        prueba::Escribir(ruta, danyados);
        auto* cargada = static_cast<CPuerta*>(CrearEstructuraPorTipo(kCodigoClasePuerta));
        EXPECT_NE(PasarPuerta(cargada, false), 0);
        // A refused load still leaves an object that the test owns; its cells are taken off before
        // it is deleted.
        cargada->DesmarcarDeMapa();
        delete cargada;
    }
}

}  // namespace
