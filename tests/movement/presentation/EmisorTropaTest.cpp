// The sound emitters of troops, soldiers and structures: marching loops by kind and soldier
// count, halt cues, what an unseen troop keeps, combat and battle cries, machine and soldier
// cues, the burning structure, the factory and the saved record.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "defs/DefProyectil.h"
#include "defs/DefRaza.h"
#include "movement/Proyectil.h"
#include "movement/presentation/EmisorEstructura.h"
#include "movement/presentation/EmisorUnidad.h"
#include "movement/presentation/EmisoresTropa.h"
#include "movement/presentation/FabricaEmisores.h"
#include "orders/Aleatorio.h"
#include "structures/Estructura.h"
#include "tests/map/CaminosPrueba.h"
#include "tests/movement/TropaMovimientoPrueba.h"
#include "tests/movement/presentation/SonidosPrueba.h"
#include "troops/Civilizacion.h"
#include "world/ContextoSerializacion.h"

namespace {

using prueba::CSonidosPrueba;
using prueba::TToquePrueba;

// A projectile of the definition filed in the world without a flight.
class CProyectilSuelto : public CProyectil {
public:
    // Returns the result of the filing, 0 on success. The tests take the projectile out again with
    // Eliminar before it goes out of scope.
    int Init(CMundo* mundo, const TDefProyectil* definicion) {
        PonerDefinicion(definicion);
        return RegistrarSinVuelo(mundo);
    }
};

using TNombres = std::vector<std::string>;

// Serves both as the player's number and as the position of its bit in the visibility masks: 1 <<
// 3 is 8.
constexpr int32_t kJugadorLocal = 3;

// Tests call the emitter's methods directly and compare the codes the recording manager noted, in
// order. Olvidar is called before the step under test so that earlier plays do not count.
class EmisorTropaTest : public CTropaMovimientoPrueba {
protected:
    // A troop of the base with that many soldiers, its emitter's plays forgotten.
    CTropa* TropaDe(const char* base, int soldados) {
        // A base is defined once and shared by later troops of the same test. The standard
        // formation has to be set before the troop is made from it.
        if (!BuscarDefUnidad(base)) {
            CDefinicionesTropaPrueba::Unidad(base, base, -1, "CUADRO")->formacionEstandar =
                &formacion;
        }
        CTropa* tropa = Tropa(5.0f, 7.0f, 0.0f, base);
        for (int i = 0; i < soldados; i++) {
            // Soldiers get the fixture's tipo as their definition whatever the base of the troop,
            // so the base decides the troop's emitter and not the soldiers' own.
            Soldado(tropa);
        }
        return tropa;
    }
    static CEmisorTropa* Emisor(const CTropa* tropa) {
        // Null when the troop's emitter is not a CEmisorTropa. Callers use the result directly, so
        // pass troops of bases that have one.
        return dynamic_cast<CEmisorTropa*>(tropa->DarEmisor());
    }
    static void Correr(CTropa* tropa, bool corriendo) {
        // Clears the running bit first and then sets it if asked, leaving the other flags as they
        // were.
        const uint32_t flags = tropa->DarFlags() & ~FLAG_TROPA_CORRIENDO;
        tropa->PonerFlags(flags | (corriendo ? FLAG_TROPA_CORRIENDO : 0u));
    }
    // A local player who sees the troop or not.
    CCivilizacion* HacerLocal() {
        // Tests that never call this have no local player, and their troops are heard without any
        // sight being set. Once there is one, its bit in the mask matters.
        auto* local = new CCivilizacion;
        local->PonerJugador(kJugadorLocal);
        local->PonerLocal(true);
        EXPECT_TRUE(mundo.AnyadirCivilizacion(local));
        return local;
    }
    static void Ver(CEnte* ente, bool visto) {
        // Replaces the whole mask, so the sight of other players is lost too.
        ente->PonerMascaraVisibilidad(visto ? 1u << kJugadorLocal : 0u);
    }
    // The state-loop records' codes, in order.
    static TNombres Bucles(const CEmisorSonidos* emisor, int32_t opciones) {
        TNombres bucles;
        for (auto* nodo = emisor->DarRegistros().DarCabeza(); nodo; nodo = nodo->siguiente) {
            // A record counts if it shares at least one bit with the options asked for.
            if ((nodo->elemento->mascara & opciones) != 0) {
                const uint32_t c = nodo->elemento->codigo;
                // The code packs four letters with the first in the lowest byte: 0x32414C54 reads
                // as TLA2.
                bucles.push_back({char(c), char(c >> 8), char(c >> 16), char(c >> 24)});
            }
        }
        return bucles;
    }

    // The first soldier leaves the troop.
    void Quitar(CTropa* tropa) {
        // The next soldier becomes number 0, so repeated calls take them one by one.
        CUnidad* unidad = tropa->DarUnidad(0);
        tropa->QuitarUnidad(unidad);
        // The troop no longer owns the soldier; it is kept here and freed with the fixture.
        quitadas.emplace_back(unidad);
    }

    // Declared before quitadas and therefore destroyed after it, so the recording manager outlives
    // the soldiers kept there.
    CSonidosPrueba sonidos;
    std::vector<std::unique_ptr<CUnidad>> quitadas;
};

TEST_F(EmisorTropaTest, EachKindMarchesWithItsLoopForItsSoldierCountAndHaltsWithItsCue) {
    // The digit ending a loop's code is a step of the soldier count. Light infantry has step 2 at
    // 4 and 5 soldiers, 3 at 6 and 4 at 16; cavalry climbs sooner, with step 3 at 4 and 5 at 10.
    // The halt cue carries the same step. Cavalry has different cues for halting from a walk and
    // from a run, light infantry one for both, and the machines have no steps.
    struct TCaso {
        const char* base;
        int soldados;
        bool corriendo;
        const char* bucle;
        const char* parada;  // "" for none
    } casos[] = {
        {"INFANTERIA_LIGERA", 5, false, "TLA2", "TLF2"},
        {"INFANTERIA_LIGERA", 4, false, "TLA2", "TLF2"},
        {"INFANTERIA_LIGERA", 16, false, "TLA4", "TLF4"},
        {"INFANTERIA_LIGERA", 1, true, "TLC1", "TLF1"},
        {"INFANTERIA_LIGERA", 6, true, "TLC3", "TLF3"},
        {"CABALLERIA_PESADA", 2, true, "TCC2", "TCF2"},
        {"CABALLERIA_PESADA", 2, false, "TCA2", "TCP2"},
        {"CABALLERIA_PESADA", 10, false, "TCA5", "TCP5"},
        {"CABALLERIA_PESADA", 4, false, "TCA3", "TCP3"},
        {"CATAPULTA", 3, false, "MCAN", ""},
        {"ARIETE", 3, true, "MAAN", "MAFN"},
        {"BALLESTA_MOVIL", 3, false, "MBAN", "MBFN"},
        {"TORRE_ASALTO", 3, false, "MTAN", "MTFN"},
        {"PIQUERO", 6, true, "TPA3", "TPF3"},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(std::string(caso.base) + " " + std::to_string(caso.soldados));
        CTropa* tropa = TropaDe(caso.base, caso.soldados);
        // The gait must be set before the march starts, as it selects both the loop and the state.
        Correr(tropa, caso.corriendo);
        sonidos.Olvidar();
        Emisor(tropa)->EmpezarMarcha();
        EXPECT_EQ(sonidos.Nombres(), TNombres{caso.bucle});
        EXPECT_EQ(Emisor(tropa)->DarEstado(), caso.corriendo ? SONIDO_CORRIENDO : SONIDO_ANDANDO);
        sonidos.Olvidar();
        Emisor(tropa)->Parar();
        EXPECT_EQ(sonidos.Nombres(), *caso.parada ? TNombres{caso.parada} : TNombres{});
        // The halt cue is not filed as a state record, so this list is empty although the cue has
        // just played.
        EXPECT_TRUE(Bucles(Emisor(tropa), OPCION_SONIDO_ESTADO).empty());
        EXPECT_EQ(Emisor(tropa)->DarEstado(), SONIDO_QUIETA);
    }
}

TEST_F(EmisorTropaTest, ALoopChangesOnTheNextTickWhenTheCountCrossesAStepOrTheGaitChanges) {
    // Six soldiers are the lowest count tried at step 3, so losing one drops the loop to step 2.
    CTropa* tropa = TropaDe("INFANTERIA_LIGERA", 6);
    Emisor(tropa)->EmpezarMarcha();
    ASSERT_EQ(Bucles(Emisor(tropa), OPCION_SONIDO_ESTADO), TNombres{"TLA3"});
    // Remembered to check below that the old loop is stopped and not left playing under the new
    // one.
    const THandleSonido primero = sonidos.toques.back().handle;
    Quitar(tropa);
    EXPECT_EQ(Bucles(Emisor(tropa), OPCION_SONIDO_ESTADO), TNombres{"TLA3"}) << "until the tick";
    sonidos.Olvidar();
    Emisor(tropa)->Actualizar();
    EXPECT_EQ(sonidos.Nombres(), TNombres{"TLA2"}) << "no halt between two loops";
    EXPECT_EQ(sonidos.parados.count(primero), 1u);
    EXPECT_EQ(Bucles(Emisor(tropa), OPCION_SONIDO_ESTADO), TNombres{"TLA2"});

    // Losing one more keeps the step's loop, which starts again.
    Quitar(tropa);
    sonidos.Olvidar();
    Emisor(tropa)->Actualizar();
    // Going from 5 to 4 soldiers stays within step 2, so the code is unchanged and only the fresh
    // play shows the restart.
    EXPECT_EQ(sonidos.Nombres(), TNombres{"TLA2"});

    // Heavy infantry walk and run with the same loop, but a change of gait restarts it.
    CTropa* pesada = TropaDe("INFANTERIA_PESADA", 3);
    Emisor(pesada)->EmpezarMarcha();
    sonidos.Olvidar();
    Correr(pesada, true);
    Emisor(pesada)->Actualizar();
    // Walking and running share this code, so the restart shows as a new play and the gait only in
    // the state.
    EXPECT_EQ(sonidos.Nombres(), TNombres{"TPA2"});
    EXPECT_EQ(Emisor(pesada)->DarEstado(), SONIDO_CORRIENDO);
}

TEST_F(EmisorTropaTest, AnUnseenTroopKeepsItsLoopSilentAndRestartsItWhereItStandsWhenSeen) {
    CTropa* tropa = TropaDe("INFANTERIA_LIGERA", 5);
    HacerLocal();
    // Sight is taken away before the march starts, so the loop is filed without ever having been
    // played.
    Ver(tropa, false);
    sonidos.Olvidar();
    Emisor(tropa)->EmpezarMarcha();
    EXPECT_TRUE(sonidos.toques.empty());
    Emisor(tropa)->Actualizar();
    EXPECT_TRUE(sonidos.toques.empty());
    ASSERT_EQ(Bucles(Emisor(tropa), OPCION_SONIDO_ESTADO), TNombres{"TLA2"});

    // The troop moves while unseen: the restarted loop must begin at (9, 11), not where the march
    // began.
    tropa->PonerPosicion3D(CrearVector3(9.0f, 0.0f, 11.0f));
    Ver(tropa, true);
    Emisor(tropa)->Actualizar();
    ASSERT_EQ(sonidos.toques.size(), 1u);
    // A reference into the recorded plays, good only while no further play is added. The steps
    // below look at positions and stops instead.
    const TToquePrueba& toque = sonidos.toques[0];
    EXPECT_EQ(toque.nombre, "TLA2");
    EXPECT_EQ(toque.volumen, 1.0f);
    EXPECT_EQ(toque.x, 9.0f);
    EXPECT_EQ(toque.z, 11.0f);

    // It follows the troop, and falls silent again when the troop is lost from sight.
    tropa->PonerPosicion3D(CrearVector3(10.0f, 0.0f, 12.0f));
    Emisor(tropa)->Actualizar();
    EXPECT_EQ(sonidos.posiciones[toque.handle], std::make_pair(10.0f, 12.0f));
    Ver(tropa, false);
    Emisor(tropa)->Actualizar();
    EXPECT_EQ(sonidos.parados.count(toque.handle), 1u);
    // Losing sight stops the play but keeps the record, which is what lets the loop return later.
    EXPECT_EQ(Bucles(Emisor(tropa), OPCION_SONIDO_ESTADO), TNombres{"TLA2"});
}

TEST_F(EmisorTropaTest, EndingACloseFightWhileMarchingHaltsAndLeavesCombatWithoutALoop) {
    CTropa* tropa = TropaDe("INFANTERIA_LIGERA", 5);
    Emisor(tropa)->EmpezarMarcha();
    sonidos.Olvidar();
    // The troop was marching, so leaving the march gives the halt cue for 5 soldiers. The state
    // still becomes combat, though no battle loop starts because it is not engaged.
    Emisor(tropa)->Combatir(false);
    EXPECT_EQ(sonidos.Nombres(), TNombres{"TLF2"});
    EXPECT_EQ(Emisor(tropa)->DarEstado(), SONIDO_COMBATE);
    EXPECT_TRUE(Bucles(Emisor(tropa), OPCION_SONIDO_ESTADO).empty());

    // Engaging shouts once and starts the battle loop; disengaging stops it in state 3.
    sonidos.Olvidar();
    Emisor(tropa)->PasoCombate(true);
    // The order counts: the shout comes first, then the loop.
    EXPECT_EQ(sonidos.Nombres(), (TNombres{"TGCB", "TCBT"}));
    Emisor(tropa)->PasoCombate(false);
    EXPECT_TRUE(Bucles(Emisor(tropa), OPCION_SONIDO_ESTADO).empty());
    EXPECT_EQ(Emisor(tropa)->DarEstado(), SONIDO_COMBATE);
}

TEST_F(EmisorTropaTest, StoppingAQuietTroopAndDyingTwiceDoNothingMore) {
    CTropa* tropa = TropaDe("ARIETE", 2);
    // A ram has a halt cue, but it belongs to the end of a march, and this one never started.
    Emisor(tropa)->Parar();
    EXPECT_TRUE(sonidos.toques.empty());
    Emisor(tropa)->Construir();
    ASSERT_EQ(Bucles(Emisor(tropa), OPCION_SONIDO_ESTADO), TNombres{"TCTR"});
    Emisor(tropa)->Morir();
    EXPECT_TRUE(Emisor(tropa)->DarRegistros().DarNumElementos() == 0);
    EXPECT_EQ(sonidos.parados.count(sonidos.toques.back().handle), 1u);
    sonidos.Olvidar();
    // Stops are cleared as well as plays, so that the second death is judged by itself.
    sonidos.parados.clear();
    Emisor(tropa)->Morir();
    EXPECT_TRUE(sonidos.toques.empty());
    EXPECT_TRUE(sonidos.parados.empty());
    EXPECT_EQ(Emisor(tropa)->DarEstado(), SONIDO_DESTRUIDA);
}

TEST_F(EmisorTropaTest, BattleCriesComeFromASoldierAfterTheWaitRanOutAndTheWaitIsOneGameDraw) {
    CTropa* tropa = TropaDe("INFANTERIA_LIGERA", 4);
    CEmisorTropa* emisor = Emisor(tropa);
    // Engaging gives its own shout and starts the loop; doing it first keeps both out of the plays
    // checked below.
    emisor->PasoCombate(true);
    // From 1 the two steps below bring the wait to 0 and then to -1, both silent. The third step
    // is the one that cries.
    emisor->PonerEsperaGrito(1);
    sonidos.Olvidar();
    emisor->PasoCombate(true);
    emisor->PasoCombate(true);
    EXPECT_TRUE(sonidos.toques.empty()) << "the wait is at -1, not yet below it when checked";
    EXPECT_EQ(emisor->DarEsperaGrito(), -1);

    // A rehearsal of what the emitter should draw, in the same order: the soldier first, then the
    // wait. With the seed put back, equal generator states afterwards show that the step drew the
    // same amount, which keeps games with the same seed in step.
    PonerSemillaAleatorio(1234);
    CUnidad* esperada = tropa->DarUnidadAleatoria();
    const int32_t espera = EsperaGrito(Aleatorio());
    const uint32_t semillaTras = DarSemillaAleatorio();
    PonerSemillaAleatorio(1234);
    emisor->PasoCombate(true);
    EXPECT_EQ(DarSemillaAleatorio(), semillaTras);
    EXPECT_EQ(emisor->DarEsperaGrito(), espera);
    ASSERT_EQ(sonidos.Nombres(), TNombres{"UATC"});
    EXPECT_EQ(sonidos.toques[0].x, esperada->DarPosicion2D().x);
    EXPECT_EQ(sonidos.toques[0].z, esperada->DarPosicion2D().z);
}

TEST(EsperaGritoTest, TheWaitRunsFrom10To30Ticks) {
    const struct {
        int32_t aleatorio;
        // The values agree with 10 + draw * 20 / 32767 rounded down: 1638 * 20 is 32760, just
        // short of one whole step, while 1639 * 20 is 32780 and gives 11. Only the largest draw
        // reaches 30.
        int32_t espera;
    } casos[] = {{0, 10}, {1638, 10}, {1639, 11}, {16384, 20}, {32766, 29}, {32767, 30}};
    for (const auto& caso : casos) {
        EXPECT_EQ(EsperaGrito(caso.aleatorio), caso.espera) << caso.aleatorio;
    }
}

TEST_F(EmisorTropaTest, MachinesCueTheirLoadingAndLaunchOnceAndFamiliarsCryWhenSeen) {
    CTropa* catapulta = TropaDe("CATAPULTA", 2);
    CEmisorTropa* emisor = Emisor(catapulta);
    emisor->CargarMaquina();
    emisor->CargarMaquina();
    emisor->CargarMaquina2();
    emisor->LanzarMaquina();
    emisor->LanzarMaquina();
    // Five calls give three cues: the repeated load and the repeated launch are silent, while the
    // second loading stage has a cue of its own.
    EXPECT_EQ(sonidos.Nombres(), (TNombres{"MCCP", "MCC2", "MCLZ"}));
    EXPECT_EQ(emisor->DarEstado(), SONIDO_HABILIDAD);

    sonidos.Olvidar();
    CTropa* halcon = TropaDe("HALCON", 1);
    Emisor(halcon)->SoltarFamiliar();
    EXPECT_EQ(sonidos.Nombres(), TNombres{"UHGT"});
    // The cry is a one-shot: it goes once the manager reports it ended.
    Emisor(halcon)->Actualizar();
    EXPECT_EQ(Emisor(halcon)->DarRegistros().DarNumElementos(), 1);
    // Stands in for the manager finding the sound over; until then an update keeps the record.
    sonidos.terminados.insert(sonidos.toques[0].handle);
    Emisor(halcon)->Actualizar();
    EXPECT_EQ(Emisor(halcon)->DarRegistros().DarNumElementos(), 0);
}

TEST_F(EmisorTropaTest, AnArcherIsHeardDrawingOnceUntilItLaunchesAndANetFliesSilently) {
    CTropa* tropa = TropaDe("ARQUERO", 0);
    // Soldado hands out this definition, so its base has to change before the archer is made. That
    // is why the troop starts with no soldiers.
    tipo->base = InternarNombre("ARQUERO");
    CUnidad* arquero = Soldado(tropa);
    auto* emisor = dynamic_cast<CEmisorUnidad*>(arquero->DarEmisor());
    ASSERT_NE(emisor, nullptr);
    TDefProyectil red;
    red.tipo = TIPO_RED;
    TDefProyectil flecha;
    flecha.tipo = TIPO_FLECHA;
    CProyectilSuelto tiroRed;
    ASSERT_EQ(tiroRed.Init(&mundo, &red), 0);
    tiroRed.PonerFlags(1);
    CProyectilSuelto tiroFlecha;
    ASSERT_EQ(tiroFlecha.Init(&mundo, &flecha), 0);
    tiroFlecha.PonerFlags(1);
    // Far from the troop at (5, 7), so the launch is seen to sound at the projectile and not at
    // the archer.
    tiroFlecha.PonerPosicion(CrearVector3(20.0f, 1.0f, 21.0f));

    emisor->CargarMaquina();
    emisor->CargarMaquina();
    emisor->LanzarProyectil(&tiroRed);
    emisor->CargarMaquina();
    emisor->LanzarProyectil(&tiroFlecha);
    // The first load is heard and the second is not. The net makes no sound but still ends the
    // drawing, so the third load is heard again, followed by the arrow's launch.
    EXPECT_EQ(sonidos.Nombres(), (TNombres{"UCRG", "UCRG", "ULFL"}));
    EXPECT_EQ(sonidos.toques.back().x, 20.0f);
    EXPECT_EQ(sonidos.toques.back().z, 21.0f);

    sonidos.Olvidar();
    emisor->GritoAtaque();
    emisor->Morir();
    EXPECT_EQ(sonidos.Nombres(), (TNombres{"UATC", "UMOR"}));
    // The projectiles are locals filed in the world, so they are taken out before the test ends.
    tiroRed.Eliminar();
    tiroFlecha.Eliminar();
}

// Adds a structure and an emitter made by the fixture itself, so tests can drive the emitter
// without going through the structure.
class EmisorEstructuraTest : public EmisorTropaTest {
protected:
    void SetUp() override {
        // The base comes first: the structure needs the world it restarts.
        EmisorTropaTest::SetUp();
        ASSERT_EQ(estructura.Init(&mundo), 0);
        emisor.AsignarDuenyo(&estructura);
    }
    void TearDown() override {
        // The reverse of SetUp: the emitter ends while its owner still exists, and both end before
        // the base unloads the world.
        emisor.End();
        estructura.End();
        EmisorTropaTest::TearDown();
    }
    // A standing structure at that fire level in that state.
    void Arder(int32_t fuego, uint32_t estado = 0) {
        estructura.PonerVida(1);
        // Putting out as much fire as there is brings the level to 0, so the sum below sets it
        // exactly, whatever an earlier call left.
        estructura.ApagarFuego(estructura.DarFuego());
        estructura.SumarFuego(fuego);
        estructura.PonerEstado(estado);
    }

    CEstructura estructura;
    CEmisorEstructura emisor;
};

TEST_F(EmisorEstructuraTest, TheFireLoopFollowsTheBurningAndADestroyedStructureIgnoresIt) {
    HacerLocal();
    Ver(&estructura, false);
    emisor.Intensidad(0.5f);
    EXPECT_TRUE(sonidos.toques.empty()) << "not seen";
    // The volume is remembered even though nothing was played.
    EXPECT_EQ(emisor.DarVolumenIntensidad(), 0.25f);
    Arder(300);
    emisor.Actualizar();
    ASSERT_EQ(sonidos.Nombres(), TNombres{"MINC"}) << "heard burning, seen or not";
    EXPECT_EQ(sonidos.toques[0].volumen, 1.0f);
    emisor.Intensidad(-1.0f);
    // A negative intensity counts as silence: the volume goes to 0 on the play already running.
    EXPECT_EQ(sonidos.volumenes[sonidos.toques[0].handle], 0.0f);
    // One below the 300 that lit the loop is enough to stop it.
    Arder(299);
    emisor.Actualizar();
    EXPECT_EQ(sonidos.parados.count(sonidos.toques[0].handle), 1u);

    emisor.Morir();
    sonidos.Olvidar();
    emisor.Intensidad(1.0f);
    EXPECT_TRUE(sonidos.toques.empty());
    EXPECT_EQ(emisor.DarRegistros().DarNumElementos(), 0);
}

TEST_F(EmisorEstructuraTest, OnlyAStandingStructureOnFireCrackles) {
    const struct {
        const char* caso;
        int32_t fuego;
        uint32_t estado;
        bool oido;
    } casos[] = {
        {"on fire and standing", 300, 0, true},
        {"on fire, standing and forgotten", 900, kEstadoEstructuraOlvidada, true},
        {"smouldering below the fire level", 299, 0, false},
        {"on fire but removed", 1500, kEstadoEstructuraRetirada, false},
    };
    HacerLocal();
    Ver(&estructura, false);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // The rows share one emitter, so the loop of the previous row is ended first.
        emisor.ApagarIntensidad();
        emisor.Intensidad(0.5f);  // unseen: the loop waits for the tick
        Arder(caso.fuego, caso.estado);
        sonidos.Olvidar();
        emisor.Actualizar();
        EXPECT_EQ(sonidos.Nombres(), caso.oido ? TNombres{"MINC"} : TNombres{});
    }
}

TEST_F(EmisorEstructuraTest, BlowsRingOnGarrisonsScaffoldsAndTowersOnly) {
    const struct {
        const char* tipo;
        const char* sonido;  // "" for none
    } casos[] = {{"GUARNICION", "XGDT"}, {"ANDAMIO", "XADT"}, {"TORRE_DEFENSA", "XTDT"},
                 {"PUERTA", ""}};
    for (const auto& caso : casos) {
        // The definition lives for one turn of the loop, so the structure is detached from it at
        // the end of the turn.
        TDefEstructura definicion;
        definicion.tipo = caso.tipo;
        estructura.PonerDefinicion(&definicion);
        sonidos.Olvidar();
        emisor.RecibirGolpe();
        EXPECT_EQ(sonidos.Nombres(), *caso.sonido ? TNombres{caso.sonido} : TNombres{})
            << caso.tipo;
        estructura.PonerDefinicion(nullptr);
    }
}

TEST(FabricaEmisoresTest, EveryNumberMakesItsClassAndOthersNone) {
    for (int32_t tipo = 0; tipo <= 10; tipo++) {
        // The caller owns the emitter that the factory returns.
        std::unique_ptr<CEmisorSonidosTropa> emisor(CrearEmisorTropa(tipo));
        ASSERT_NE(emisor, nullptr) << tipo;
        EXPECT_EQ(emisor->DarTipo(), tipo);
    }
    // The temporary owner lives until the end of the whole expression, so the cast pointer is
    // still valid when it is compared with null.
    EXPECT_NE(dynamic_cast<CEmisorCatapulta*>(std::unique_ptr<CEmisorSonidosTropa>(
                                                  CrearEmisorTropa(EMISOR_CATAPULTA))
                                                  .get()),
              nullptr);
    EXPECT_EQ(CrearEmisorTropa(11), nullptr);
    EXPECT_EQ(CrearEmisorTropa(-1), nullptr);
}

TEST_F(EmisorTropaTest, TroopTypesChooseTheirKindAndACenturionByItsRacesSounds) {
    const struct {
        const char* base;
        int32_t tipo;
    } casos[] = {
        {"PIQUERO", EMISOR_INFANTERIA_PESADA}, {"CUADRIGA", EMISOR_CABALLERIA},
        {"CARRO", EMISOR_CABALLERIA},         {"TORRE_ASALTO", EMISOR_TORRE_ASALTO},
        {"HONDERO", EMISOR_INFANTERIA},       {"CENTURION", EMISOR_INFANTERIA},
    };
    for (const auto& caso : casos) {
        // No race has been defined yet, so here the centurion gets the infantry emitter.
        EXPECT_EQ(Emisor(TropaDe(caso.base, 1))->DarTipo(), caso.tipo) << caso.base;
    }
    TDefRaza* romanos = CDefinicionesTropaPrueba::Raza("Romanos", nullptr);
    romanos->flags = FLAG_SONIDO_ROMANO;
    // The definition made by the loop above is looked up again: with the race's sound flag set,
    // the same base now gives cavalry.
    EXPECT_EQ(TipoEmisorTropa(BuscarDefUnidad("CENTURION")), EMISOR_CABALLERIA);
}

class GuardadoEmisorTropaTest : public EmisorTropaTest {
protected:
    // Saves when escribir is true and loads when it is false, through the same file, so a save
    // replaces what the previous one left.
    int Pasar(bool escribir, CEmisorSonidosTropa* emisor) {
        return fichero.Pasar(escribir, emisor, &contexto);
    }

    CFicheroPrueba fichero{"emisor_tropa"};
    CContextoSerializacion contexto;
};

TEST_F(GuardadoEmisorTropaTest, EveryEmitterRoundTripsAndLoadedLoopsWaitForTheFirstTick) {
    CTropa* tropa = TropaDe("INFANTERIA_LIGERA", 5);
    // The record is read back with this context, from which the loaded emitter gets its troop
    // again.
    contexto.PonerTropa(tropa);
    for (int32_t tipo = 0; tipo <= 10; tipo++) {
        SCOPED_TRACE(tipo);
        std::unique_ptr<CEmisorSonidosTropa> original(CrearEmisorTropa(tipo));
        // Not all the emitters are troop emitters; the others have no march or cry wait and are
        // just initialised.
        if (auto* deTropa = dynamic_cast<CEmisorTropa*>(original.get())) {
            deTropa->AsignarDuenyo(tropa);
            deTropa->EmpezarMarcha();
            deTropa->PonerEsperaGrito(-7);
        } else {
            original->Init();
        }
        original->Intensidad(0.5f);
        ASSERT_EQ(Pasar(true, original.get()), 0);
        // Copied now, because the loaded emitter is saved over the same file further down.
        const std::vector<uint8_t> guardado = fichero.Contenido();

        std::unique_ptr<CEmisorSonidosTropa> leido(CrearEmisorTropa(tipo));
        sonidos.Olvidar();
        ASSERT_EQ(Pasar(false, leido.get()), 0);
        EXPECT_TRUE(sonidos.toques.empty());
        EXPECT_EQ(leido->DarEstado(), original->DarEstado());
        EXPECT_EQ(leido->DarVolumenIntensidad(), original->DarVolumenIntensidad());
        ASSERT_EQ(Pasar(true, leido.get()), 0);
        // Saving the loaded emitter again must give the same bytes, which also covers saved fields
        // that have no getter here.
        EXPECT_EQ(fichero.Contenido(), guardado);
        if (auto* deTropa = dynamic_cast<CEmisorTropa*>(leido.get())) {
            EXPECT_EQ(deTropa->DarTropa(), tropa);
            EXPECT_EQ(deTropa->DarEsperaGrito(), -7);
            deTropa->Actualizar();
            // Loading was silent, so the plays counted here all come from this first update, one
            // for each record.
            EXPECT_EQ(sonidos.Nombres().size(), size_t(leido->DarRegistros().DarNumElementos()))
                << "every loop comes back";
        }
    }
}

TEST_F(GuardadoEmisorTropaTest, ATruncatedRecordFailsToLoad) {
    CTropa* tropa = TropaDe("INFANTERIA_LIGERA", 5);
    contexto.PonerTropa(tropa);
    Emisor(tropa)->EmpezarMarcha();
    ASSERT_EQ(Pasar(true, Emisor(tropa)), 0);
    const std::vector<uint8_t> guardado = fichero.Contenido();
    // Cuts the record at nothing at all, inside its beginning and three bytes before its end; each
    // must be reported as an error and not read as a shorter record.
    for (size_t largo : {size_t{0}, size_t{6}, guardado.size() - 3}) {
        fichero.Escribir(guardado, largo);
        CEmisorInfanteria leido;
        EXPECT_NE(Pasar(false, &leido), 0) << largo;
    }
    CEmisorInfanteria sinContexto;
    // The archive is what is null here, and the context is given: the call reports failure with 1.
    EXPECT_EQ(sinContexto.Serializar(nullptr, &contexto), 1);
}

}  // namespace
