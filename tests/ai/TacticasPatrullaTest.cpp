// The patrol, ambush-and-patrol and bait ambush tactics on the groups' 64 x 64 world: how they
// are made, the alert after fights, the route walked again, the script values, the ambush states
// and their transition codes, the bait, and their save records.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/groups/AccionBatallon.h"
#include "ai/groups/AccionMoverPorRuta.h"
#include "ai/groups/Batallon.h"
#include "ai/strategies/ParejaBandos.h"
#include "ai/tactics/TacticaEmboscadaYPatrulla.h"
#include "ai/tactics/TacticaEmboscar.h"
#include "ai/tactics/TacticaPatrullarGrupo.h"
#include "ai/tactics/TacticaScript.h"
#include "combat/ComportamientoTropa.h"
#include "script/ValorScript.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/ai/ValoresScriptPrueba.h"
#include "tests/base/ArchivoPrueba.h"

namespace {

constexpr int32_t kIdRuta = 11;
constexpr int kMaxTicks = 3000;

// A brain whose influence map cannot be had: ambush deployments are refused.
class CCerebroSinMapa : public CCerebroIA {
public:
    CMapaInfluencia* DarMapaInfluencia() override { return nullptr; }
};

class TacticasPatrullaTest : public BatallonPrueba {
protected:
    void TearDown() override {
        if (sinMapa) {
            sinMapa->End();
            sinMapa.reset();
        }
        BatallonPrueba::TearDown();
    }

    // A route east along z = 20 from x = 12 to 24.
    CRuta* Ruta(TModoRuta modo = RUTA_NORMAL) {
        return RutaMision(kIdRuta, {CrearVector2D(12.0f, 20.0f), CrearVector2D(24.0f, 20.0f)}, modo,
                          "Ronda");
    }

    // n ticks of the world, each followed by the tactic's step.
    void Pasos(CTactica* tactica, int n) {
        for (int i = 0; i < n; i++) {
            mundo.Actualizar();
            tactica->Update();
        }
    }
    // Steps until the condition holds after a tactic step; whether it held within the bound.
    template <class Condicion>
    bool PasosHasta(CTactica* tactica, Condicion condicion, int maxTicks = kMaxTicks) {
        for (int i = 0; i < maxTicks; i++) {
            if (condicion()) {
                return true;
            }
            Pasos(tactica, 1);
        }
        return condicion();
    }

    std::unique_ptr<CTacticaEmboscadaYPatrulla> EmboscadaYPatrulla(CRuta* ruta,
                                                                   CCerebroIA* conCerebro) {
        auto tactica = std::make_unique<CTacticaEmboscadaYPatrulla>();
        EXPECT_EQ(tactica->Init(&mundo, roma, conCerebro, ruta), 0);
        return tactica;
    }
    CCerebroIA* CerebroSinMapa() {
        sinMapa = std::make_unique<CCerebroSinMapa>();
        EXPECT_EQ(sinMapa->Init(&mundo, roma, roma->DarEstrategia(), true), 0);
        return sinMapa.get();
    }

    void Param(CTactica* tactica, const char* nombre, float valor) {
        const auto valores = prueba::ValoresScript({nombre, valor});
        char mensaje[kLongitudMensajeIA] = "";
        EXPECT_EQ(tactica->SetParam(valores.data(), 2, mensaje, sizeof mensaje), 0);
    }

    prueba::TBytesArchivo Guardar(CTactica* t) { return GuardarRegistro(t, ruta); }
    int Cargar(CTactica* t, const prueba::TBytesArchivo& bytes) {
        return CargarRegistro(t, ruta, bytes);
    }
    // Saved, loaded into a new tactic of the same type and saved again: the same bytes.
    void EsperarRegistroEstable(CTactica* tactica) {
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
    Ruta();
    const auto argumentos = prueba::ValoresScript({"Ronda"});
    for (const TCaso& caso : casos) {
        std::unique_ptr<CTactica> vacia(CrearTacticaPorTipo(caso.tipo));
        ASSERT_NE(vacia, nullptr);
        EXPECT_EQ(vacia->GetName(), caso.nombre) << "owners compare the pointer";
        EXPECT_EQ(vacia->GetTipo(), caso.tipo);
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
    const TCaso casos[] = {
        {{}, "sin tocar"},
        {prueba::ValoresScript({3.0f}), "El parámetro [0] no es de tipo cadena"},
        {prueba::ValoresScript({"Nada"}), "La ruta [Nada] no existe"},
    };
    for (const char* tipo : {"PatrullarGrupo", "TacticaEmboscadaYPatrulla"}) {
        for (const TCaso& caso : casos) {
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
    mundo.DestruirTropa(enemiga);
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
    EXPECT_FALSE(patrulla.GetFlag("Otro"));
    Pasos(&patrulla, 20);
    EXPECT_TRUE(patrulla.EstaAlertado()) << "nothing clears it";
}

TEST_F(TacticasPatrullaTest, ALoopingRouteIsGivenAgainWhenWalkedANormalOneIsNot) {
    struct TCaso {
        TModoRuta modo;
        bool otraVez;
    };
    for (const TCaso& caso : {TCaso{RUTA_NORMAL, false}, TCaso{RUTA_PING_PONG, true},
                              TCaso{RUTA_CICLICA, true}}) {
        CTacticaPatrullarGrupo patrulla;
        ASSERT_EQ(patrulla.Init(cerebro, Ruta(caso.modo), 0), 0);
        patrulla.AddTropa(Romana(12.0f, 20.0f, 4)->DarHandle(), nullptr);
        ASSERT_TRUE(patrulla.Start());
        CBatallon* grupo = patrulla.DarBatallon();
        const CAccionBatallon* primera = grupo->DarAccion();
        ASSERT_NE(primera, nullptr);
        EXPECT_EQ(grupo->DarTipoAccion(), ACCION_BATALLON_RECORRER_RUTA);
        EXPECT_EQ(static_cast<const CAccionBatallonRecorrerRuta*>(primera)->DarAnticipacion(), 25);
        const bool nueva = PasosHasta(&patrulla, [&] {
            return grupo->DarAccion() != primera || grupo->HaTerminadoAccion();
        });
        ASSERT_TRUE(nueva);
        Pasos(&patrulla, 2);
        EXPECT_EQ(grupo->DarAccion() != primera, caso.otraVez) << caso.modo;
        if (caso.otraVez) {
            const auto* otra = static_cast<const CAccionBatallonRecorrerRuta*>(grupo->DarAccion());
            EXPECT_EQ(otra->DarAnticipacion(), 1);
        }
        patrulla.End();
    }
}

TEST_F(TacticasPatrullaTest, MoverFisicoSetsOrClearsBothRunningOptionsAndNothingElseApplies) {
    CTacticaPatrullarGrupo patrulla;
    ASSERT_EQ(patrulla.Init(cerebro, Ruta(), 0), 0);
    CParejaBandosGrupo* pareja = patrulla.DarBatallon()->DarParametros();
    const int32_t actitud = patrulla.DarBatallon()->DarActitud();
    constexpr uint32_t kCorrer = PAREJA_CORRER | PAREJA_ATACAR_CORRIENDO;
    struct TCaso {
        std::vector<CValorScript> valores;
        uint32_t esperadas;
    };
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
    for (const TCaso& caso : casos) {
        Param(tactica.get(), caso.nombre, caso.valor);
    }
    EXPECT_EQ(tactica->DarTiempoEscondido(), 1000);
    EXPECT_EQ(tactica->DarTiempoCombate(), 2000) << "the bait ambush's keyword is not this one's";
    EXPECT_EQ(tactica->DarTiempoCampoAbierto(), 3000);
    EXPECT_EQ(tactica->DarTiempoRelanzar(), 4000);
    EXPECT_EQ(tactica->DarIntentosAtaque(), 2);
    EXPECT_FLOAT_EQ(tactica->DarDistanciaDeteccion(), 100.5f);

    CTacticaEmboscar emboscada;
    ASSERT_EQ(emboscada.Init(&mundo, roma, cerebro), 0);
    Param(&emboscada, "TiempoEsperaAEstarSinEnemigos", 9.0f);
    Param(&emboscada, "TiempoEsperaReanudarRutaTrasCombate", 5.0f);
    EXPECT_EQ(emboscada.DarTiempoCombate(), 9);
}

TEST_F(TacticasPatrullaTest, InitNeedsWorldCivilizationAndRoute) {
    CTacticaEmboscadaYPatrulla tactica;
    EXPECT_EQ(tactica.Init(&mundo, roma, cerebro, nullptr), 1);
    EXPECT_EQ(tactica.DarBatallon(), nullptr);
    EXPECT_FALSE(tactica.EstaActiva());
    EXPECT_EQ(tactica.Init(&mundo, nullptr, cerebro, Ruta()), 1);
    ASSERT_EQ(tactica.Init(&mundo, roma, cerebro, Ruta()), 0);
    EXPECT_EQ(tactica.DarEstadoEmboscada(), ST_SIGUIENDO_RUTA);
    const uint32_t opciones = tactica.DarBatallon()->DarParametros()->DarOpciones();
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
    EXPECT_STREQ(NombreEstadoEmboscadaYPatrulla(9), "Unknown");
}

}  // namespace
