// A skirmish computer player goes for a free village: its first planning makes a village
// conquest, which sends its group to the village and hands the village to its management tactic.
#include <cstdint>

#include <gtest/gtest.h>

#include "ai/objectives/ObjetivoConquistaPueblo2.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/MemoriaIA.h"
#include "ai/tactics/TacticaGestionPueblo2.h"
#include "orders/Aleatorio.h"
#include "tests/ai/MundoEscaramuzaPrueba.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/RaizMisionMuestra.h"

namespace {

// One player (an explorer, a centurion and four fighting troops of 20) beside one free village
// on a 64 x 64 map; a builder troop joins it.
constexpr prueba::TRepartoEscaramuza kReparto{64, 1, 6, 20, 0, 1, 0};
constexpr int kTicksMaximos = 4000;

class ConquistaPuebloEscaramuzaTest : public ::testing::Test {
protected:
    CEscritorioPrueba escritorio;
    CRaizMisionMuestra raiz{"conquista_pueblo"};
    CDefinicionesMuestra definiciones;
};

// The player's conquest objective, or null.
CObjetivoConquistaPueblo2* Conquista(CMundo& mundo) {
    const CObjetivo* conquista = nullptr;
    prueba::CMundoEscaramuzaIA::ParaCadaObjetivo(mundo, [&](int, const CObjetivo& objetivo) {
        if (!conquista && objetivo.GetTipo() == OBJETIVO_CONQUISTA_PUEBLO2) {
            conquista = &objetivo;
        }
    });
    return const_cast<CObjetivoConquistaPueblo2*>(
        dynamic_cast<const CObjetivoConquistaPueblo2*>(conquista));
}

TEST_F(ConquistaPuebloEscaramuzaTest, TheFirstPlanningSendsAConquestThatHandsTheVillageOver) {
    PonerSemillaAleatorio(4242);
    prueba::CMundoEscaramuzaIA escaramuza(kReparto);
    ASSERT_TRUE(escaramuza.Listo());
    CMundo& mundo = escaramuza.Mundo();
    CCivilizacion* jugador = mundo.DarCivilizaciones()[0];
    ASSERT_NE(mundo.CrearTropa(jugador, 0.0f, CrearVector3(50.0f, 0.0f, 38.0f), 20, "VELITE",
                               "VELITE_DEFAULT", false),
              nullptr);
    CObjetivoConquistaPueblo2* conquista = nullptr;
    bool hubo = false;
    while (mundo.DarTicks() < kTicksMaximos && !(conquista && conquista->EstaAsentado())) {
        mundo.Actualizar();
        conquista = Conquista(mundo);
        hubo = hubo || (conquista && conquista->DarFase() == E_CP_AVANCE);
    }
    ASSERT_NE(conquista, nullptr);
    EXPECT_TRUE(hubo) << "the conquest marched first";
    EXPECT_EQ(conquista->DarFase(), E_CP_GESTION);
    EXPECT_TRUE(conquista->DarTacticasConquista().empty());
    const CTacticaGestionPueblo2* gestion = conquista->DarTacticaGestion();
    ASSERT_NE(gestion, nullptr);
    EXPECT_EQ(gestion->DarEstado(), E_BASE_RUN);
    EXPECT_EQ(gestion->DarPueblo(), conquista->DarIdPueblo());
    EXPECT_NE(gestion->DarCenturion(), -1) << "the village keeps a centurion";
    EXPECT_EQ(conquista->DarElementoMemoria()->DarReclamoDeTipo(OBJETIVO_CONQUISTA_PUEBLO2),
              conquista);
}

}  // namespace
