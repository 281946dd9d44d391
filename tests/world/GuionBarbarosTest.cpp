// The sample mission's barbarians under its script: after the first tick they play a script
// strategy whose one objective holds the group "Defensores", whose patrol walks the "Vigias" on
// the route "RondaVado" and whose defensive holding tactics keep "GuardiaPuerta" and the
// "EscudosEgipcios" in place; six hundred ticks of it play twice from the same seed to the same
// world, with no message and no script output but the order of the Romans' own script.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/groups/Batallon.h"
#include "ai/objectives/Objetivo.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/EstrategiaTacticas.h"
#include "ai/tactics/TacticaMantenerPosicion.h"
#include "ai/tactics/TacticaPatrullarGrupo.h"
#include "orders/Aleatorio.h"
#include "script/ArgumentosScript.h"
#include "structures/Estructura.h"
#include "ai/analysis/RegistroRutas.h"
#include "script/ErroresScript.h"
#include "troops/CerebroTropa.h"
#include "tests/script/EntornoScriptPrueba.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "tests/world/PruebaMisionMuestra.h"

namespace {

constexpr uint32_t kSemilla = 1;
constexpr int32_t kTicks = 600;

class GuionBarbarosTest : public PruebaMisionMuestra {
protected:
    GuionBarbarosTest() : PruebaMisionMuestra("guion_barbaros") {}
    void TearDown() override {
        PruebaMisionMuestra::TearDown();
        LimpiarErroresScript();
    }

    // The world bytes after the ticks, played from the mission's start and the seed.
    prueba::TBytesArchivo Jugar(const char* nombre) {
        mundo.Cerrar();
        PonerSemillaAleatorio(kSemilla);
        EXPECT_EQ(mundo.CargarMision("Misiones\\Romanos\\Romanos01.MSS", &modo), 0);
        EXPECT_EQ(mundo.Iniciar(), 0);
        while (mundo.DarTicks() < kTicks) {
            mundo.Actualizar();
        }
        return GuardarMundo(&mundo, raiz.DarRaiz() + "/" + nombre);
    }

    prueba::CSalidaGrabada salida;
};

TEST_F(GuionBarbarosTest, TheScriptGivesTheBarbariansTheirStrategyRouteAndGateGuard) {
    mundo.Actualizar();
    CCivilizacion* barbaros = mundo.BuscarObjetoPorNombre("Barbaros");
    ASSERT_NE(barbaros, nullptr);
    CEstrategia* estrategia = barbaros->DarEstrategia();
    ASSERT_NE(estrategia, nullptr);
    EXPECT_EQ(estrategia->GetTipo(), ESTRATEGIA_SCRIPT);
    ASSERT_NE(estrategia->DarCerebro(), nullptr);
    EXPECT_TRUE(estrategia->DarCerebro()->EstaInicializado()) << "the script started it";
    const std::vector<CObjetivo*>& objetivos = estrategia->DarCerebro()->DarObjetivos();
    ASSERT_EQ(objetivos.size(), 1u);
    EXPECT_EQ(objetivos[0]->GetTipo(), 8);
    EXPECT_EQ(objetivos[0]->DarTropas(), TropasDeGrupoScript(&mundo, "Defensores"));
    EXPECT_EQ(objetivos[0]->DarTropas().size(), 2u);

    // The strategy's three tactics: the lookouts patrol the ford's round, the guard holds, and
    // so do the Egyptian shields on the east bank, without going out to meet who passes.
    const CEstrategiaConTacticas* conTacticas = DarEstrategiaConTacticas(estrategia);
    ASSERT_NE(conTacticas, nullptr);
    const std::vector<CTactica*>& tacticas = conTacticas->DarTacticas();
    ASSERT_EQ(tacticas.size(), 3u);
    const auto* patrulla = dynamic_cast<const CTacticaPatrullarGrupo*>(tacticas[0]);
    ASSERT_NE(patrulla, nullptr);
    EXPECT_EQ(patrulla->DarRuta(), mundo.DarRegistroRutas()->BuscarRuta("RondaVado"));
    CTropa* vigias = BuscarTropa("Barbaros", "Vigias");
    ASSERT_NE(vigias, nullptr);
    EXPECT_TRUE(patrulla->ContieneTropa(vigias->DarHandle()));
    const auto* mantener = dynamic_cast<const CTacticaMantenerPosicion*>(tacticas[1]);
    ASSERT_NE(mantener, nullptr);
    // A guard that went out to meet the cohort at the fallen gate would keep it from the yard.
    ASSERT_NE(mantener->DarBatallon(), nullptr);
    EXPECT_EQ(mantener->DarBatallon()->DarActitud(), E_ACTITUD_DEFENSIVA);
    CTropa* guardia = BuscarTropa("Barbaros", "GuardiaPuerta");
    ASSERT_TRUE(guardia && guardia->DarCerebro());
    EXPECT_TRUE(tacticas[1]->ContieneTropa(guardia->DarHandle()));
    EXPECT_NE(guardia->DarCerebro()->DarFlags() & CEREBRO_MANTENER_PUNTO, 0u);
    const auto* escudos = dynamic_cast<const CTacticaMantenerPosicion*>(tacticas[2]);
    ASSERT_TRUE(escudos && escudos->DarBatallon());
    EXPECT_EQ(escudos->DarBatallon()->DarActitud(), E_ACTITUD_DEFENSIVA);
    CTropa* egipcios = BuscarTropa("Barbaros", "EscudosEgipcios");
    ASSERT_NE(egipcios, nullptr);
    EXPECT_TRUE(escudos->ContieneTropa(egipcios->DarHandle()));
    EXPECT_TRUE(salida.lineas.empty());
    EXPECT_TRUE(escritorio.cajas.empty());
}

TEST_F(GuionBarbarosTest, TheFallenGateIsToldOnceAndItsGuardMayMoveAgain) {
    mundo.Actualizar();
    CMundo::TNodoEnte* nodo = mundo.DarNombresEntes().BuscarElemento("PuertaCastro");
    CEstructura* puerta = nodo && nodo->elemento ? nodo->elemento->ComoEstructura() : nullptr;
    ASSERT_NE(puerta, nullptr);
    mundo.Actualizar();
    EXPECT_TRUE(salida.lineas.empty());

    puerta->PonerVida(0);
    mundo.Actualizar();
    mundo.Actualizar();
    EXPECT_EQ(salida.lineas, std::vector<std::string>{"\"La puerta del castro ha caido\" "});
    CTropa* guardia = BuscarTropa("Barbaros", "GuardiaPuerta");
    ASSERT_TRUE(guardia && guardia->DarCerebro());
    EXPECT_EQ(guardia->DarCerebro()->DarFlags() & CEREBRO_MANTENER_PUNTO, 0u);
}

TEST_F(GuionBarbarosTest, SixHundredTicksPlayTwiceToTheSameWorldWithoutAMessage) {
    const prueba::TBytesArchivo primera = Jugar("primera.sav");
    const std::vector<std::string> lineas = salida.lineas;
    const prueba::TBytesArchivo segunda = Jugar("segunda.sav");
    ASSERT_FALSE(primera.empty());
    EXPECT_EQ(PrimeraDiferencia(primera, segunda), -1);
    EXPECT_EQ(lineas, std::vector<std::string>{"\"Alea iacta est\" "});
    EXPECT_TRUE(escritorio.cajas.empty());
}

}  // namespace
