// The patrol, ambush-and-patrol and bait ambush tactics on the groups' 64 x 64 world: how they
// are made, the alert after fights, the route walked again, the script values, the ambush states
// and their transition codes, the bait, and their save records.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/ListasTropas.h"
#include "ai/groups/AccionBatallon.h"
#include "ai/groups/AccionMoverPorRuta.h"
#include "ai/groups/Batallon.h"
#include "ai/strategies/ParejaBandos.h"
#include "ai/tactics/CreacionTacticas.h"
#include "ai/tactics/ParametrosIA.h"
#include "ai/tactics/TacticaEmboscadaYPatrulla.h"
#include "ai/tactics/TacticaEmboscar.h"
#include "ai/tactics/TacticaPatrullarGrupo.h"
#include "combat/ComportamientoTropa.h"
#include "script/ValorScript.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/ai/ValoresScriptPrueba.h"
#include "tests/base/ArchivoPrueba.h"

namespace {

// Routes in these tests share this id and the name Ronda. The factory by name finds the route
// through its name, while the tactics built directly get the pointer.
constexpr int32_t kIdRuta = 11;
// Bound for the open-ended waits. A condition that never comes true then ends in a failed check
// instead of a test that hangs.
constexpr int kMaxTicks = 3000;

// A brain whose influence map cannot be had: ambush deployments are refused.
class CCerebroSinMapa : public CCerebroIA {
public:
    // The deployment needs this map, so with null the ambush patrol takes its refusal branch
    // without any special terrain.
    CMapaInfluencia* DarMapaInfluencia() override { return nullptr; }
};

// Fixture for the three tactics. The world, the Roman side and the ordinary brain come from the
// base class; the helpers here add the route, the stepping and the record checks.
class TacticasPatrullaTest : public BatallonPrueba {
protected:
    void TearDown() override {
        // Only tests that asked for the mapless brain have one. It was initialised on the
        // fixture's world, so it is ended and freed before the base class takes its turn.
        if (sinMapa) {
            sinMapa->End();
            sinMapa.reset();
        }
        BatallonPrueba::TearDown();
    }

    // A route east along z = 20 from x = 12 to 24.
    CRuta* Ruta(TModoRuta modo = RUTA_NORMAL) {
        // The troops mostly start at the first point, (12, 20), so a walk covers 12 units. The
        // mode decides what happens at the far end.
        return RutaMision(kIdRuta, {CrearVector2D(12.0f, 20.0f), CrearVector2D(24.0f, 20.0f)}, modo,
                          "Ronda");
    }

    // n ticks of the world, each followed by the tactic's step.
    void Pasos(CTactica* tactica, int n) {
        // The world moves first, so the tactic judges the positions of the current tick. One pass
        // is one tick, which is what lets the tests compare countdowns with n.
        for (int i = 0; i < n; i++) {
            mundo.Actualizar();
            tactica->Update();
        }
    }
    // Steps until the condition holds after a tactic step; whether it held within the bound.
    template <class Condicion>
    bool PasosHasta(CTactica* tactica, Condicion condicion, int maxTicks = kMaxTicks) {
        // The condition is tested before each tick, so one that already holds costs no tick, and
        // the final test after the loop covers the last step. With maxTicks 3000 there are at most
        // 3000 ticks and 3001 tests.
        for (int i = 0; i < maxTicks; i++) {
            if (condicion()) {
                return true;
            }
            Pasos(tactica, 1);
        }
        return condicion();
    }

    // Makes an initialised but still empty tactic, so troops must be added before Start. The check
    // inside is an EXPECT because a googletest ASSERT can only be used in a function returning
    // void.
    std::unique_ptr<CTacticaEmboscadaYPatrulla> EmboscadaYPatrulla(CRuta* ruta,
                                                                   CCerebroIA* conCerebro) {
        auto tactica = std::make_unique<CTacticaEmboscadaYPatrulla>();
        EXPECT_EQ(tactica->Init(&mundo, roma, conCerebro, ruta), 0);
        return tactica;
    }
    // The fixture keeps ownership and the caller gets a plain pointer, valid until TearDown or the
    // next call. Tactics local to a test body are gone before TearDown, so they do not outlive
    // their brain.
    CCerebroIA* CerebroSinMapa() {
        sinMapa = std::make_unique<CCerebroSinMapa>();
        EXPECT_EQ(sinMapa->Init(&mundo, roma, roma->DarEstrategia(), true), 0);
        return sinMapa.get();
    }

    // Passes the keyword and its number as two script values. Zero is expected even for a keyword
    // the tactic does not know, so a test must read the field back to see whether the value was
    // taken.
    void Param(CTactica* tactica, const char* nombre, float valor) {
        const auto valores = prueba::ValoresScript({nombre, valor});
        char mensaje[kLongitudMensajeIA] = "";
        EXPECT_EQ(tactica->SetParam(valores.data(), 2, mensaje, sizeof mensaje), 0);
    }

    // Here ruta is the fixture's file path, not the patrol route that Ruta() makes.
    prueba::TBytesArchivo Guardar(CTactica* t) { return GuardarRegistro(t, ruta); }
    int Cargar(CTactica* t, const prueba::TBytesArchivo& bytes) {
        return CargarRegistro(t, ruta, bytes);
    }
    // Saved, loaded into a new tactic of the same type and saved again: the same bytes.
    void EsperarRegistroEstable(CTactica* tactica) {
        // The bytes are held in memory because the later saves and loads go through the same path.
        const prueba::TBytesArchivo bytes = Guardar(tactica);
        std::unique_ptr<CTactica> cargada(CrearTacticaPorTipo(tactica->GetTipo()));
        ASSERT_NE(cargada, nullptr);
        ASSERT_EQ(Cargar(cargada.get(), bytes), 0) << tactica->GetName();
        EXPECT_EQ(Guardar(cargada.get()), bytes) << tactica->GetName();
        // A record cut anywhere fails to load, without a crash or a leak.
        for (size_t corte : {bytes.size() / 4, bytes.size() / 2, bytes.size() - 1}) {
            std::unique_ptr<CTactica> corta(CrearTacticaPorTipo(tactica->GetTipo()));
            const prueba::TBytesArchivo parte(bytes.begin(), bytes.begin() + long(corte));
            EXPECT_EQ(Cargar(corta.get(), parte), 1) << tactica->GetName() << " cut at " << corte;
        }
    }

    std::unique_ptr<CCerebroSinMapa> sinMapa;
    std::string ruta = prueba::RutaTemporal("patrulla", "tactica.sav");
};

// --- making the tactics ---

TEST_F(TacticasPatrullaTest, TheTypeFactoryAndTheScriptNamesMakeTheRealClasses) {
    // The three script names differ on purpose: one in lower case without the Tactica prefix, one
    // spelled in full and one in capitals. Together they show that the prefix is optional and
    // letter case is ignored.
    struct TCaso {
        int32_t tipo;
        const char* nombre;
        const char* nombreScript;
    };
    const TCaso casos[] = {
        {TACTICA_PATRULLAR_GRUPO, kNombreTacticaPatrullarGrupo, "patrullargrupo"},
        {TACTICA_EMBOSCADA_Y_PATRULLA, kNombreTacticaEmboscadaYPatrulla,
         "TacticaEmboscadaYPatrulla"},
        {TACTICA_EMBOSCAR, kNombreTacticaEmboscar, "TACTICAEMBOSCAR"},
    };
    // The result is not needed, but the route must exist before the factory by name looks up
    // Ronda.
    Ruta();
    const auto argumentos = prueba::ValoresScript({"Ronda"});
    for (const TCaso& caso : casos) {
        std::unique_ptr<CTactica> vacia(CrearTacticaPorTipo(caso.tipo));
        ASSERT_NE(vacia, nullptr);
        // On two char pointers EXPECT_EQ compares addresses, not text, which is the point here:
        // GetName must return the shared constant itself. The text of the constants is checked
        // after the loop.
        EXPECT_EQ(vacia->GetName(), caso.nombre) << "owners compare the pointer";
        EXPECT_EQ(vacia->GetTipo(), caso.tipo);
        // The two factories differ in what they hand back. The one by type gives an inactive
        // shell, ready for a record to be loaded into, while the one by name also initialises the
        // tactic.
        EXPECT_FALSE(vacia->EstaActiva());
        char error[kLongitudMensajeIA] = "";
        std::unique_ptr<CTactica> hecha(CrearTacticaPorNombre(
            cerebro, caso.nombreScript, argumentos.data(), 1, error, sizeof error));
        ASSERT_NE(hecha, nullptr) << error;
        EXPECT_EQ(hecha->GetName(), caso.nombre);
        EXPECT_TRUE(hecha->EstaActiva());
    }
    EXPECT_STREQ(kNombreTacticaPatrullarGrupo, "CTacticaPatrullarGrupo");
    EXPECT_STREQ(kNombreTacticaEmboscadaYPatrulla, "CTacticaEmboscadaYPatrulla");
    EXPECT_STREQ(kNombreTacticaEmboscar, "CTacticaEmboscar");
}

TEST_F(TacticasPatrullaTest, TheRouteKindsRefuseAMissingOrUnknownRoute) {
    Ruta();
    struct TCaso {
        std::vector<CValorScript> argumentos;
        const char* mensaje;
    };
    // With no argument at all the creation fails without writing a message, so the buffer keeps
    // its starting text. A wrong type or an unknown route name does write one.
    const TCaso casos[] = {
        {{}, "sin tocar"},
        {prueba::ValoresScript({3.0f}), "El parámetro [0] no es de tipo cadena"},
        {prueba::ValoresScript({"Nada"}), "La ruta [Nada] no existe"},
    };
    for (const char* tipo : {"PatrullarGrupo", "TacticaEmboscadaYPatrulla"}) {
        for (const TCaso& caso : casos) {
            // Filled anew for each case, so a message left by the previous case cannot pass for
            // this one's.
            char error[kLongitudMensajeIA] = "sin tocar";
            EXPECT_EQ(CrearTacticaPorNombre(cerebro, tipo, caso.argumentos.data(),
                                            int(caso.argumentos.size()), error, sizeof error),
                      nullptr);
            EXPECT_STREQ(error, caso.mensaje) << tipo;
        }
    }
}

// --- the patrol ---

TEST_F(TacticasPatrullaTest, APatrolsAlertTimeDefaultsTo150) {
    struct TCaso {
        int32_t dado;
        int32_t esperado;
    };
    // Zero and negative times both select the default, so a caller cannot ask for an immediate
    // alert by passing 0.
    for (const TCaso& caso : {TCaso{0, 150}, TCaso{-4, 150}, TCaso{40, 40}}) {
        CTacticaPatrullarGrupo patrulla;
        ASSERT_EQ(patrulla.Init(cerebro, Ruta(), caso.dado), 0);
        EXPECT_EQ(patrulla.DarTiempoAlerta(), caso.esperado);
        EXPECT_EQ(patrulla.DarCuentaAlerta(), 0);
        EXPECT_FALSE(patrulla.GetFlag("Alertado"));
    }
}

TEST_F(TacticasPatrullaTest, APatrolIsAlerted150TicksAfterItsLastEngagedStepAndStaysSo) {
    CTacticaPatrullarGrupo patrulla;
    ASSERT_EQ(patrulla.Init(cerebro, Ruta(), 0), 0);
    patrulla.AddTropa(Romana(12.0f, 20.0f)->DarHandle(), nullptr);
    CTropa* enemiga = Germana(16.0f, 20.0f, 4);
    ASSERT_TRUE(patrulla.Start());
    ASSERT_TRUE(PasosHasta(&patrulla, [&] { return patrulla.EstaCombatiendo(); }));
    // Removing the enemy ends the fight, so the alert count can run without being restarted by a
    // new engagement.
    mundo.DestruirTropa(enemiga);
    // Zero stands for the step on which the wait above saw the group fighting. If it never fights
    // again, the alert must come at tick 150; if its last engaged step is tick 3, at tick 153.
    int ultimoEnCombate = 0;
    int tick = 0;
    while (!patrulla.GetFlag("Alertado") && tick < kMaxTicks) {
        Pasos(&patrulla, 1);
        tick++;
        if (patrulla.EstaCombatiendo()) {
            ultimoEnCombate = tick;
        }
    }
    ASSERT_TRUE(patrulla.GetFlag("Alertado"));
    EXPECT_EQ(tick - ultimoEnCombate, 150);
    // An unknown flag name reads as false even while the patrol is alerted.
    EXPECT_FALSE(patrulla.GetFlag("Otro"));
    Pasos(&patrulla, 20);
    EXPECT_TRUE(patrulla.EstaAlertado()) << "nothing clears it";
}

TEST_F(TacticasPatrullaTest, ALoopingRouteIsGivenAgainWhenWalkedANormalOneIsNot) {
    struct TCaso {
        TModoRuta modo;
        bool otraVez;
    };
    // The normal route is the control case: its walk ends and the finished action stays in place,
    // whereas the other two modes must get a new one.
    for (const TCaso& caso : {TCaso{RUTA_NORMAL, false}, TCaso{RUTA_PING_PONG, true},
                              TCaso{RUTA_CICLICA, true}}) {
        CTacticaPatrullarGrupo patrulla;
        ASSERT_EQ(patrulla.Init(cerebro, Ruta(caso.modo), 0), 0);
        patrulla.AddTropa(Romana(12.0f, 20.0f, 4)->DarHandle(), nullptr);
        ASSERT_TRUE(patrulla.Start());
        CBatallon* grupo = patrulla.DarBatallon();
        // Kept to recognise a replacement. Once the group may have a new action, this pointer is
        // only compared and not read through.
        const CAccionBatallon* primera = grupo->DarAccion();
        ASSERT_NE(primera, nullptr);
        EXPECT_EQ(grupo->DarTipoAccion(), ACCION_BATALLON_RECORRER_RUTA);
        EXPECT_EQ(static_cast<const CAccionBatallonRecorrerRuta*>(primera)->DarAnticipacion(), 25);
        // The wait has two ways out because a looping route may replace its action before the end
        // is ever seen, while a normal route only reports the end.
        const bool nueva = PasosHasta(&patrulla, [&] {
            return grupo->DarAccion() != primera || grupo->HaTerminadoAccion();
        });
        ASSERT_TRUE(nueva);
        // Two more steps give the tactic time to hand out the route again after the walk has
        // ended. For the normal route they show that it does not.
        Pasos(&patrulla, 2);
        EXPECT_EQ(grupo->DarAccion() != primera, caso.otraVez) << caso.modo;
        if (caso.otraVez) {
            const auto* otra = static_cast<const CAccionBatallonRecorrerRuta*>(grupo->DarAccion());
            // The first walk is given with an anticipation of 25 and the repeated one with 1.
            EXPECT_EQ(otra->DarAnticipacion(), 1);
        }
        patrulla.End();
    }
}

TEST_F(TacticasPatrullaTest, MoverFisicoSetsOrClearsBothRunningOptionsAndNothingElseApplies) {
    CTacticaPatrullarGrupo patrulla;
    ASSERT_EQ(patrulla.Init(cerebro, Ruta(), 0), 0);
    CParejaBandosGrupo* pareja = patrulla.DarBatallon()->DarParametros();
    // Remembered so that the ActitudBatallon case can be shown to leave the group's attitude
    // alone.
    const int32_t actitud = patrulla.DarBatallon()->DarActitud();
    constexpr uint32_t kCorrer = PAREJA_CORRER | PAREJA_ATACAR_CORRIENDO;
    struct TCaso {
        std::vector<CValorScript> valores;
        uint32_t esperadas;
    };
    // The cases run in order on one patrol, so each starts from the options the last one left. The
    // attitude keyword and the numeric 0.0 both follow a true and must leave the options set; only
    // the boolean false clears them.
    const TCaso casos[] = {
        {prueba::ValoresScript({"MoverFisico", true}), kCorrer},
        {prueba::ValoresScript({"moverfisico", false}), 0},
        {prueba::ValoresScript({"MOVERFISICO", true}), kCorrer},
        {prueba::ValoresScript({"ActitudBatallon", "Defensiva"}), kCorrer},
        {prueba::ValoresScript({"MoverFisico", 0.0f}), kCorrer},
        {prueba::ValoresScript({"MoverFisico", false}), 0},
    };
    for (const TCaso& caso : casos) {
        char mensaje[kLongitudMensajeIA] = "";
        EXPECT_EQ(patrulla.SetParam(caso.valores.data(), int(caso.valores.size()), mensaje,
                                    sizeof mensaje),
                  0);
        EXPECT_EQ(pareja->DarOpciones() & kCorrer, caso.esperadas);
    }
    EXPECT_EQ(patrulla.DarBatallon()->DarActitud(), actitud)
        << "the group keywords are not the patrol's";
}

// --- the ambush patrol ---

TEST_F(TacticasPatrullaTest, TheAmbushKeywordsTakeNumbersInAnyLetterCase) {
    auto tactica = EmboscadaYPatrulla(Ruta(), cerebro);
    struct TCaso {
        const char* nombre;
        float valor;
    };
    const TCaso casos[] = {
        {"tiempoesperaescondido", 1000.9f},  {"TiempoEsperaReanudarRutaTrasCombate", 2000.0f},
        {"TiempoEsperaEnCampoAbierto", 3000.0f}, {"TIEMPOESPERARELANZAATAQUE", 4000.0f},
        {"NumeroIntentosAtaque", 2.7f},      {"DistanciaDeteccionEscondido", 100.5f},
        {"TiempoEsperaAEstarSinEnemigos", 9.0f}, {"Desconocida", 1.0f},
    };
    // All the values go into one tactic before any is read, so a keyword that wrote to the wrong
    // field would show. Whole-number fields drop the fraction, 1000.9 giving 1000 and 2.7 giving
    // 2, but the detection distance keeps its 100.5.
    for (const TCaso& caso : casos) {
        Param(tactica.get(), caso.nombre, caso.valor);
    }
    EXPECT_EQ(tactica->DarTiempoEscondido(), 1000);
    EXPECT_EQ(tactica->DarTiempoCombate(), 2000) << "the bait ambush's keyword is not this one's";
    EXPECT_EQ(tactica->DarTiempoCampoAbierto(), 3000);
    EXPECT_EQ(tactica->DarTiempoRelanzar(), 4000);
    EXPECT_EQ(tactica->DarIntentosAtaque(), 2);
    EXPECT_FLOAT_EQ(tactica->DarDistanciaDeteccion(), 100.5f);

    // The reverse check: the bait ambush takes its own keyword, 9, and ignores the patrol's, so
    // the 5 sent afterwards must not replace it.
    CTacticaEmboscar emboscada;
    ASSERT_EQ(emboscada.Init(&mundo, roma, cerebro), 0);
    Param(&emboscada, "TiempoEsperaAEstarSinEnemigos", 9.0f);
    Param(&emboscada, "TiempoEsperaReanudarRutaTrasCombate", 5.0f);
    EXPECT_EQ(emboscada.DarTiempoCombate(), 9);
}

TEST_F(TacticasPatrullaTest, InitNeedsWorldCivilizationAndRoute) {
    // The same object goes through two refused calls and then a good one, so a failed Init must
    // leave it fit to be initialised again.
    CTacticaEmboscadaYPatrulla tactica;
    EXPECT_EQ(tactica.Init(&mundo, roma, cerebro, nullptr), 1);
    EXPECT_EQ(tactica.DarBatallon(), nullptr);
    EXPECT_FALSE(tactica.EstaActiva());
    EXPECT_EQ(tactica.Init(&mundo, nullptr, cerebro, Ruta()), 1);
    ASSERT_EQ(tactica.Init(&mundo, roma, cerebro, Ruta()), 0);
    EXPECT_EQ(tactica.DarEstadoEmboscada(), ST_SIGUIENDO_RUTA);
    const uint32_t opciones = tactica.DarBatallon()->DarParametros()->DarOpciones();
    // Both bits are compared at once; testing the masked value for non-zero would pass with only
    // one of them set.
    EXPECT_EQ(opciones & (PAREJA_ATAQUE_CONJUNTO | PAREJA_OPCION_80),
              PAREJA_ATAQUE_CONJUNTO | PAREJA_OPCION_80);
    EXPECT_FALSE(tactica.Start()) << "an empty group does not start";
    CTacticaEmboscar emboscada;
    EXPECT_EQ(emboscada.Init(&mundo, nullptr, cerebro), 1);
    EXPECT_EQ(emboscada.DarBatallon(), nullptr);
}

TEST_F(TacticasPatrullaTest, TheStateNamesAreTheirIdentifiers) {
    EXPECT_STREQ(NombreEstadoEmboscadaYPatrulla(ST_OCULTANDOSE), "ST_OCULTANDOSE");
    EXPECT_STREQ(NombreEstadoEmboscadaYPatrulla(ST_COMBATIENDO), "ST_COMBATIENDO");
    // A number outside the known states gives a fixed text, not a null pointer.
    EXPECT_STREQ(NombreEstadoEmboscadaYPatrulla(9), "Unknown");
}

TEST_F(TacticasPatrullaTest, EnemiesInSightHideTheGroupAndOneComingCloseIsStruck) {
    // The test follows one full round: on the route, hiding (code 1), hidden (code 4), fighting
    // (code 7) and back on the route (code 5).
    auto tactica = EmboscadaYPatrulla(Ruta(RUTA_CICLICA), cerebro);
    Param(tactica.get(), "TiempoEsperaEscondido", 35000.0f);
    // Both times are set before Start so that the countdowns below have known lengths.
    Param(tactica.get(), "TiempoEsperaReanudarRutaTrasCombate", 4000.0f);
    tactica->AddTropa(Romana(12.0f, 20.0f)->DarHandle(), nullptr);
    tactica->AddTropa(Romana(12.0f, 24.0f)->DarHandle(), nullptr);
    CTropa* enemiga = Germana(22.0f, 20.0f, 8);
    ASSERT_TRUE(tactica->Start());
    Pasos(tactica.get(), 1);
    EXPECT_EQ(tactica->DarEstadoEmboscada(), ST_OCULTANDOSE);
    EXPECT_EQ(tactica->DarCodigoTransicion(), 1);
    EXPECT_EQ(tactica->DarEstado(), E_BASE_RUN);
    EXPECT_EQ(tactica->DarBatallon()->DarTipoAccion(), ACCION_BATALLON_DESPLEGAR);
    // Builds a condition that holds once the given state has been left. The state is captured by
    // value because the parameter is gone when the condition runs.
    const auto fuera = [&](int32_t estado) {
        return [&tactica, estado] { return tactica->DarEstadoEmboscada() != estado; };
    };
    ASSERT_TRUE(PasosHasta(tactica.get(), fuera(ST_OCULTANDOSE)));
    // The wait only proves that the group stopped hiding. This check tells whether it became
    // hidden or went elsewhere.
    ASSERT_EQ(tactica->DarEstadoEmboscada(), ST_OCULTO);
    EXPECT_EQ(tactica->DarCodigoTransicion(), 4);
    // The countdown is in ticks, and the figures in this test fit a whole division by 66 ms: 35000
    // / 66 gives 530 and 4000 / 66 gives 60.
    EXPECT_EQ(tactica->DarCuenta(), 530) << "35000 ms";
    // The enemy walks into the hidden group.
    const TMiembroBatallon* primero = tactica->DarBatallon()->DarMiembros().DarCabeza()->elemento;
    (void)enemiga->Mover(primero->ultimaPosicion, 0, -1);
    ASSERT_TRUE(PasosHasta(tactica.get(), fuera(ST_OCULTO)));
    ASSERT_EQ(tactica->DarEstadoEmboscada(), ST_COMBATIENDO);
    EXPECT_EQ(tactica->DarCodigoTransicion(), 7);
    EXPECT_EQ(tactica->DarObjetivo(), enemiga->DarHandle());
    EXPECT_EQ(tactica->DarAtaquesHechos(), 1);
    // An engaged step sets the countdown again, so the value given by the strike can be read only
    // when the fight has not yet begun. 8000 / 66 gives 121, where doubling the already divided 60
    // would give 120.
    if (!tactica->EstaCombatiendo()) {
        EXPECT_EQ(tactica->DarCuenta(), 121) << "twice 4000 ms, then divided";
    }
    // While the fight lasts the target is struck again at most four more times.
    int32_t ataques = 0;
    // The counter counts the steps of this loop, not strikes, and keeps it from running for ever.
    while (tactica->DarEstadoEmboscada() == ST_COMBATIENDO && ataques < kMaxTicks) {
        Pasos(tactica.get(), 1);
        ataques++;
        // The strike that opened the fight is already counted, so four more make five.
        EXPECT_LE(tactica->DarAtaquesHechos(), 5);
        if (tactica->EstaCombatiendo()) {
            EXPECT_EQ(tactica->DarCuenta(), 60) << "4000 ms after the last engaged step";
        }
    }
    EXPECT_EQ(tactica->DarEstadoEmboscada(), ST_SIGUIENDO_RUTA);
    EXPECT_EQ(tactica->DarCodigoTransicion(), 5);
}

TEST_F(TacticasPatrullaTest, ARefusedDeploymentLeavesTheGroupWaitingInTheOpen) {
    // The route and the enemy's place are as in the test above; what differs is the brain, so the
    // same sighting leads to code 2 instead of code 1.
    auto tactica = EmboscadaYPatrulla(Ruta(RUTA_CICLICA), CerebroSinMapa());
    tactica->AddTropa(Romana(12.0f, 20.0f)->DarHandle(), nullptr);
    Germana(22.0f, 20.0f, 4);
    ASSERT_TRUE(tactica->Start());
    Pasos(tactica.get(), 1);
    EXPECT_EQ(tactica->DarEstadoEmboscada(), ST_CAMPO_ABIERTO);
    EXPECT_EQ(tactica->DarCodigoTransicion(), 2);
    // No keyword is set here, so this is the time the tactic has of its own accord: 8000 / 66
    // gives 121 ticks.
    EXPECT_EQ(tactica->DarCuenta(), 121) << "8000 ms";
    EXPECT_EQ(tactica->DarBatallon()->DarTipoAccion(), ACCION_BATALLON_ESPERAR);
}

TEST_F(TacticasPatrullaTest, AfterItsWalkOnANormalRouteWithNoEnemyTheGroupStays) {
    auto tactica = EmboscadaYPatrulla(Ruta(RUTA_NORMAL), cerebro);
    tactica->AddTropa(Romana(12.0f, 20.0f, 4)->DarHandle(), nullptr);
    ASSERT_TRUE(tactica->Start());
    CBatallon* grupo = tactica->DarBatallon();
    ASSERT_EQ(grupo->DarTipoAccion(), ACCION_BATALLON_SEGUIR_RUTA);
    EXPECT_TRUE(tactica->DarDireccion()) << "the first walk flips it";
    ASSERT_TRUE(PasosHasta(tactica.get(), [&] { return grupo->HaTerminadoAccion(); }));
    const CAccionBatallon* ultima = grupo->DarAccion();
    // Sixty steps past the end of the walk. An unchanged action pointer shows that no new order
    // was given, and an unflipped direction that no return walk was begun.
    Pasos(tactica.get(), 60);
    EXPECT_EQ(tactica->DarEstadoEmboscada(), ST_SIGUIENDO_RUTA);
    EXPECT_EQ(grupo->DarAccion(), ultima);
    EXPECT_TRUE(tactica->DarDireccion());
}

// --- the bait ambush ---

TEST_F(TacticasPatrullaTest, AnAmbushThatNeverSeesAnEnemyFinishesAfter30Ticks) {
    CTacticaEmboscar tactica;
    ASSERT_EQ(tactica.Init(&mundo, roma, cerebro), 0);
    tactica.AddTropa(Romana(12.0f, 20.0f, 4)->DarHandle(), nullptr);
    ASSERT_TRUE(tactica.Start());
    EXPECT_EQ(tactica.DarCuenta(), kEsperaInicialEmboscar);
    // One step short of the limit, so the two checks fix the exact tick: still running after 29,
    // finished after 30.
    Pasos(&tactica, 29);
    EXPECT_FALSE(tactica.HaTerminado());
    Pasos(&tactica, 1);
    EXPECT_EQ(tactica.DarEstado(), E_BASE_FINALIZADO);
}

// The bait is the weakest troop by type power, from the ranged ones when there are two; a big
// one gives a split-off troop of 4, and a refused split leaves the group in the open.
TEST_F(TacticasPatrullaTest, TheBaitIsChosenSentAndItsEnemyStored) {
    struct TCaso {
        const char* nombre;
        std::vector<std::pair<const char*, int32_t>> tropas;
        int32_t indiceCebo;  // -1: a split-off troop; -2: none
        bool distancia;
    };
    // In the first case two ranged troops compete and the third troop wins. In the second a lone
    // archer does not count as a ranged choice, so the legionaries are sent.
    const TCaso casos[] = {
        {"two ranged", {{"LEGIONARIO", 4}, {"SAGITARIO", 4}, {"VELITE", 4}}, 2, true},
        {"one ranged", {{"SAGITARIO", 4}, {"LEGIONARIO", 4}}, 1, false},
        {"whole", {{"LEGIONARIO", 4}}, 0, false},
        {"split", {{"LEGIONARIO", 12}}, -1, false},
        // Half of 8 legionaries is below their smallest split.
        {"refused", {{"LEGIONARIO", 8}}, -2, false},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        CTacticaEmboscar tactica;
        ASSERT_EQ(tactica.Init(&mundo, roma, cerebro), 0);
        std::vector<CTropa*> propias;
        // Troops stand 4 units apart along z, at 16, 20 and 24 for the case with three.
        float z = 16.0f;
        for (const auto& [tipo, n] : caso.tropas) {
            propias.push_back(Tropa(roma, tipo, 12.0f, z, n));
            tactica.AddTropa(propias.back()->DarHandle(), nullptr);
            z += 4.0f;
        }
        CTropa* enemiga = Germana(24.0f, 20.0f, 4);
        ASSERT_TRUE(tactica.Start());
        // A single step is enough to see the enemy, choose the bait, send it and order the
        // deployment.
        Pasos(&tactica, 1);
        EXPECT_EQ(tactica.DarCeboDistancia(), caso.distancia);
        // Without a bait the handle stays at -1 and the group waits in the open for the same 121
        // ticks as a refused deployment of the patrol.
        if (caso.indiceCebo == -2) {
            EXPECT_EQ(tactica.DarCebo(), -1);
            EXPECT_EQ(tactica.DarEstadoEmboscada(), EMBOSCAR_CAMPO_ABIERTO);
            EXPECT_EQ(tactica.DarCodigoTransicion(), 2);
            EXPECT_EQ(tactica.DarCuenta(), 121);
        } else {
            const CTropa* cebo = BuscarTropaViva(&mundo, tactica.DarCebo());
            ASSERT_NE(cebo, nullptr);
            // A whole troop used as bait must be the very object that was added. A split-off one
            // is new, so it is checked by numbers: 12 soldiers become 4 in the bait and 8 in the
            // parent.
            if (caso.indiceCebo >= 0) {
                EXPECT_EQ(cebo, propias[size_t(caso.indiceCebo)]);
            } else {
                EXPECT_EQ(cebo->DarUnidades().DarNumElementos(), kSoldadosCebo);
                EXPECT_EQ(propias[0]->DarUnidades().DarNumElementos(), 8);
            }
            EXPECT_EQ(tactica.DarEstadoEmboscada(), EMBOSCAR_DESPLEGANDO);
            EXPECT_EQ(tactica.DarCodigoTransicion(), 1);
            EXPECT_EQ(tactica.DarFaseCebo(), CEBO_ATRAYENDO);
            EXPECT_EQ(tactica.DarEnemigoAtraido(), enemiga->DarHandle());
            // The bait's life is recorded when it is sent; no fighting has happened yet, so the
            // two must be equal.
            EXPECT_EQ(tactica.DarVidaCebo(), cebo->DarVida());
            EXPECT_EQ(tactica.DarBatallon()->DarTipoAccion(), ACCION_BATALLON_DESPLEGAR);
        }
        // All cases share one world. The tactic is ended while its troops still exist, and the
        // enemy is removed so that the next case's group does not see it.
        tactica.End();
        mundo.DestruirTropa(enemiga);
        for (CTropa* tropa : propias) {
            mundo.DestruirTropa(tropa);
        }
    }
}

// The bait reaches its enemy, or strays north away from it.
TEST_F(TacticasPatrullaTest, TheBaitComesBackFromContactOrWhenItStrays) {
    struct TCaso {
        bool seAleja;
        int32_t fase;
    };
    for (const TCaso& caso : {TCaso{false, CEBO_VOLVIENDO_TRAS_CONTACTO},
                              TCaso{true, CEBO_VOLVIENDO_SIN_CONTACTO}}) {
        CTacticaEmboscar tactica;
        ASSERT_EQ(tactica.Init(&mundo, roma, cerebro), 0);
        // Twelve soldiers are enough for a split, so the bait is a detached troop and the rest
        // stay with the group.
        CTropa* grande = Romana(12.0f, 20.0f, 12);
        tactica.AddTropa(grande->DarHandle(), nullptr);
        CTropa* enemiga = Germana(24.0f, 20.0f, 4);
        ASSERT_TRUE(tactica.Start());
        Pasos(&tactica, 1);
        ASSERT_EQ(tactica.DarFaseCebo(), CEBO_ATRAYENDO);
        // This order replaces the tactic's own. It keeps x and heads for z = 50, some 30 units
        // from the enemy at z = 20, so contact is never made.
        if (caso.seAleja) {
            CTropa* cebo = BuscarTropaViva(&mundo, tactica.DarCebo());
            ASSERT_NE(cebo, nullptr);
            (void)cebo->Mover(CrearVector2D(cebo->DarPosicion2D().x, 50.0f), 0, -1);
        }
        ASSERT_TRUE(PasosHasta(&tactica, [&] { return tactica.DarFaseCebo() != CEBO_ATRAYENDO; }));
        EXPECT_EQ(tactica.DarFaseCebo(), caso.fase) << caso.seAleja;
        const CTropa* cebo = BuscarTropaViva(&mundo, tactica.DarCebo());
        ASSERT_NE(cebo, nullptr);
        // The destination is checked rather than the position, since the bait has only just been
        // told to turn back.
        EXPECT_LT(DarDestinoTropa(cebo).Diferencia(tactica.DarPuntoEmboscada()).Modulo(), 1.0f);
        // Only the return without contact leads to a new attempt, and it does so on the very next
        // step.
        if (caso.fase == CEBO_VOLVIENDO_SIN_CONTACTO) {
            Pasos(&tactica, 1);
            EXPECT_EQ(tactica.DarFaseCebo(), CEBO_ATRAYENDO) << "the nearest enemy is lured again";
        }
        // Saved in the middle of the lure, so the record carries a live bait, its phase and the
        // ambush point rather than starting values.
        EsperarRegistroEstable(&tactica);
        tactica.End();
        mundo.DestruirTropa(enemiga);
    }
}

// --- records ---

TEST_F(TacticasPatrullaTest, EachRecordLoadsIntoTheSameBytesAndACutOneFails) {
    CTacticaPatrullarGrupo patrulla;
    ASSERT_EQ(patrulla.Init(cerebro, Ruta(RUTA_PING_PONG), 40), 0);
    patrulla.AddTropa(Romana(12.0f, 20.0f, 4)->DarHandle(), nullptr);
    ASSERT_TRUE(patrulla.Start());
    auto emboscada = EmboscadaYPatrulla(Ruta(RUTA_CICLICA), cerebro);
    emboscada->AddTropa(Romana(12.0f, 30.0f)->DarHandle(), nullptr);
    emboscada->AddTropa(Tropa(roma, "EXPLORADOR_ROMANO", 12.0f, 34.0f, 1)->DarHandle(), nullptr);
    // The scout goes into a list of its own, so this makes sure the record saved below has an
    // entry there.
    ASSERT_EQ(emboscada->DarExploradores().DarNumElementos(), 1);
    Param(emboscada.get(), "DistanciaDeteccionEscondido", 100.0f);
    ASSERT_TRUE(emboscada->Start());
    Germana(24.0f, 30.0f, 4);
    // Both tactics step on the same tick. Calling Pasos for each would advance the world six ticks
    // instead of three and let the two drift apart.
    for (int i = 0; i < 3; i++) {
        mundo.Actualizar();
        patrulla.Update();
        emboscada->Update();
    }
    EsperarRegistroEstable(&patrulla);
    EsperarRegistroEstable(emboscada.get());
}

TEST_F(TacticasPatrullaTest, ARouteTheBankNoLongerHoldsFailsTheLoad) {
    CTacticaPatrullarGrupo patrulla;
    ASSERT_EQ(patrulla.Init(cerebro, Ruta(), 0), 0);
    auto emboscada = EmboscadaYPatrulla(Ruta(), cerebro);
    // The records are written while the route still exists, so the bytes are sound and the later
    // failure can come only from looking the route up.
    const prueba::TBytesArchivo bytesPatrulla = Guardar(&patrulla);
    const prueba::TBytesArchivo bytesEmboscada = Guardar(emboscada.get());
    CRegistroRutas* registro = mundo.DarRegistroRutas();
    while (registro->DarNumRutas() > 0) {
        registro->QuitarUltima();
    }
    // The count of routes read is cleared along with the routes, so the bank holds nothing by
    // either measure when the loads begin.
    registro->PonerNumRutasLeidas(0);
    CTacticaPatrullarGrupo otraPatrulla;
    EXPECT_EQ(Cargar(&otraPatrulla, bytesPatrulla), 1);
    CTacticaEmboscadaYPatrulla otraEmboscada;
    EXPECT_EQ(Cargar(&otraEmboscada, bytesEmboscada), 1);
}

}  // namespace
