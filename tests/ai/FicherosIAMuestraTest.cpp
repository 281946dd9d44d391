// The AI parameter files of the sample data load without a message and give what they say.
#include <string>

#include <gtest/gtest.h>

#include "ai/strategies/AcksCPU.h"
#include "ai/strategies/ActitudIA.h"
#include "ai/strategies/ParamsCombate.h"
#include "base/SistemaFicheros.h"
#include "base/TablaTextos.h"
#include "tests/base/EscritorioPrueba.h"

namespace {

class FicherosIAMuestraTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* raiz = DarRaizDatos();
        raizAnterior = raiz ? raiz : "";
        PonerRaizDatos(VARNHOLT_DATA);
    }
    void TearDown() override {
        EXPECT_TRUE(escritorio.cajas.empty());
        PonerRaizDatos(raizAnterior.c_str());
    }

    CEscritorioPrueba escritorio;
    std::string raizAnterior;
};

TEST_F(FicherosIAMuestraTest, TheCombatSetsAreNormalAndArchers) {
    CListaParamsCombate lista;
    ASSERT_EQ(CargarParamsCombate(&lista, "Def\\ParamsCombate.dat"), 0);
    EXPECT_EQ(lista.entradas.DarNumElementos(), 2);
    ASSERT_NE(BuscarParamsCombate(&lista, "Normal"), nullptr);
    EXPECT_EQ(BuscarParamsCombate(&lista, "Normal")->distMinPlant2, 100.0f);
    ASSERT_NE(BuscarParamsCombate(&lista, "Arqueros"), nullptr);
    EXPECT_EQ(BuscarParamsCombate(&lista, "Arqueros")->distMinPlant2, 144.0f);
    LiberarParamsCombate(&lista);
}

TEST_F(FicherosIAMuestraTest, TheAttitudeIsTheDefaultsButAtDifficultyTwo) {
    TActitudIA defecto;
    PonerValoresPorDefecto(&defecto);
    TActitudIA facil;
    ASSERT_EQ(CargarActitudIA(&facil, nullptr, 1), 0);
    TActitudIA dificil;
    ASSERT_EQ(CargarActitudIA(&dificil, nullptr, 2), 0);
    EXPECT_EQ(facil.potMinLanzarAtaque, defecto.potMinLanzarAtaque);
    EXPECT_EQ(facil.ventajaMinimaAtaque, defecto.ventajaMinimaAtaque);
    EXPECT_EQ(facil.evalVentajaEnCurso, defecto.evalVentajaEnCurso);
    EXPECT_EQ(facil.gruposEntrenar.DarNumElementos(), 2);
    EXPECT_NE(dificil.potMinLanzarAtaque, defecto.potMinLanzarAtaque);
    EXPECT_NE(dificil.ventajaMinimaAtaque, defecto.ventajaMinimaAtaque);
}

// The skirmish's start troops sum a power of a few hundred: its attitude must let them take a
// village and launch attacks, where the defaults ask for tens of thousands.
TEST_F(FicherosIAMuestraTest, TheSkirmishAttitudeLetsTheStartTroopsTakeAVillage) {
    TActitudIA escaramuza;
    ASSERT_EQ(CargarActitudIA(&escaramuza, "Misiones\\Escaramuza.act", 1), 0);
    EXPECT_STREQ(escaramuza.nombre, "Escaramuza");
    constexpr int32_t kPotenciaInicial = 680;
    EXPECT_LE(escaramuza.potMinAbsolutoAtaquePueblo, kPotenciaInicial);
    EXPECT_LE(escaramuza.potMinimaAtaquePueblo, kPotenciaInicial);
    EXPECT_LE(escaramuza.potMinLanzarAtaque, kPotenciaInicial);
    EXPECT_EQ(escaramuza.gruposEntrenar.DarNumElementos(), 2);
}

TEST_F(FicherosIAMuestraTest, EveryAcknowledgementKeyHasASampleText) {
    ASSERT_EQ(CargarTextos("Textos\\"), 0);
    CTablaAcksCPU tabla;
    CargarAcksCPU(&tabla);
    for (int32_t tipo = 0; tipo < kNumTiposAckCPU; ++tipo) {
        SCOPED_TRACE(tipo);
        EXPECT_GE(tabla.textos[tipo].DarNumElementos(), 1);
        for (const auto* nodo = tabla.textos[tipo].DarCabeza(); nodo; nodo = nodo->siguiente) {
            EXPECT_NE(std::u16string(nodo->elemento).rfind(u"LTEXT_", 0), 0u);
        }
    }
    EXPECT_EQ(tabla.textos[ACK_CPU_NO_PUEDO].DarNumElementos(), 1);
    DescargarTextos();
}

}  // namespace
