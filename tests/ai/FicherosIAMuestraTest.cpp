// The AI parameter files of the sample data load without a message and give what they say.
#include <string>

#include <gtest/gtest.h>

#include "ai/strategies/AcksCPU.h"
#include "ai/strategies/ActitudIA.h"
#include "ai/strategies/ParamsCombate.h"
#include "base/SistemaFicheros.h"
#include "base/TablaTextos.h"
#include "tests/CarpetasPrueba.h"
#include "tests/base/EscritorioPrueba.h"

namespace {

// Runs the AI loaders on the sample data and compares what they give with fixed values: combat
// sets, attitudes by difficulty, the skirmish attitude and the acknowledgement texts. SetUp points
// the data root at the sample folder and TearDown puts the earlier root back, since that root
// outlives each test. The fixture's desktop collects message boxes, so a loader that complains
// fails the test even if it returns 0.
class FicherosIAMuestraTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* raiz = DarRaizDatos();
        // The root may be null, which a std::string cannot be built from, so null is kept as an
        // empty string.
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
    // The search result is dereferenced on the next line, so a missing set must stop the test
    // here.
    ASSERT_NE(BuscarParamsCombate(&lista, "Normal"), nullptr);
    EXPECT_EQ(BuscarParamsCombate(&lista, "Normal")->distMinPlant2, 100.0f);
    ASSERT_NE(BuscarParamsCombate(&lista, "Arqueros"), nullptr);
    EXPECT_EQ(BuscarParamsCombate(&lista, "Arqueros")->distMinPlant2, 144.0f);
    LiberarParamsCombate(&lista);
}

// The line troops' shares, then a small one of medics, last so that a line troop wins a tie.
void ComprobarGrupos(const TActitudIA& actitud) {
    const struct {
        const char* nombre;
        int32_t porcentaje;
    } esperados[] = {{"PESADAS", 60}, {"DISTANCIA", 40}, {"MEDICO", 5}};
    // The loop below follows the nodes without a null check, so the count has to be right first.
    // Walking from the head also fixes the order of the groups.
    ASSERT_EQ(actitud.gruposEntrenar.DarNumElementos(), 3);
    const auto* nodo = actitud.gruposEntrenar.DarCabeza();
    for (const auto& esperado : esperados) {
        EXPECT_STREQ(nodo->elemento->nombre, esperado.nombre);
        // The shares are 60 + 40 + 5 = 105, so they are weights that need not sum to 100.
        EXPECT_EQ(nodo->elemento->porcentaje, esperado.porcentaje) << esperado.nombre;
        nodo = nodo->siguiente;
    }
}

TEST_F(FicherosIAMuestraTest, TheAttitudeIsTheDefaultsButAtDifficultyTwo) {
    TActitudIA defecto;
    PonerValoresPorDefecto(&defecto);
    TActitudIA facil;
    // A null file name leaves the difficulty, 1 here and 2 below, as the only difference between
    // the two loads.
    ASSERT_EQ(CargarActitudIA(&facil, nullptr, 1), 0);
    TActitudIA dificil;
    ASSERT_EQ(CargarActitudIA(&dificil, nullptr, 2), 0);
    EXPECT_EQ(facil.potMinLanzarAtaque, defecto.potMinLanzarAtaque);
    EXPECT_EQ(facil.ventajaMinimaAtaque, defecto.ventajaMinimaAtaque);
    EXPECT_EQ(facil.evalVentajaEnCurso, defecto.evalVentajaEnCurso);
    EXPECT_NE(dificil.potMinLanzarAtaque, defecto.potMinLanzarAtaque);
    EXPECT_NE(dificil.ventajaMinimaAtaque, defecto.ventajaMinimaAtaque);
    ComprobarGrupos(facil);
}

// The skirmish's start troops sum a power of a few hundred: its attitude must let them take a
// village and launch attacks, where the defaults ask for tens of thousands.
TEST_F(FicherosIAMuestraTest, TheSkirmishAttitudeLetsTheStartTroopsTakeAVillage) {
    TActitudIA escaramuza;
    ASSERT_EQ(CargarActitudIA(&escaramuza, "Misiones\\Escaramuza.act", 1), 0);
    EXPECT_STREQ(escaramuza.nombre, "Escaramuza");
    // Each threshold may equal this power but not pass it: 680 is accepted and 681 fails.
    constexpr int32_t kPotenciaInicial = 680;
    EXPECT_LE(escaramuza.potMinAbsolutoAtaquePueblo, kPotenciaInicial);
    EXPECT_LE(escaramuza.potMinimaAtaquePueblo, kPotenciaInicial);
    EXPECT_LE(escaramuza.potMinLanzarAtaque, kPotenciaInicial);
    ComprobarGrupos(escaramuza);
}

TEST_F(FicherosIAMuestraTest, EveryAcknowledgementKeyHasASampleText) {
    // The texts are loaded before the acknowledgement table, whose entries are checked as texts
    // below.
    ASSERT_EQ(CargarTextos("Textos\\"), 0);
    CTablaAcksCPU tabla;
    CargarAcksCPU(&tabla);
    for (int32_t tipo = 0; tipo < kNumTiposAckCPU; ++tipo) {
        SCOPED_TRACE(tipo);
        // An empty list would pass the loop below without a single check, so at least one text is
        // required first.
        EXPECT_GE(tabla.textos[tipo].DarNumElementos(), 1);
        for (const auto* nodo = tabla.textos[tipo].DarCabeza(); nodo; nodo = nodo->siguiente) {
            // rfind from position 0 can match only at the start, so a result of 0 means the entry
            // is still a bare key and not a text.
            EXPECT_NE(std::u16string(nodo->elemento).rfind(u"LTEXT_", 0), 0u);
        }
    }
    EXPECT_EQ(tabla.textos[ACK_CPU_NO_PUEDO].DarNumElementos(), 1);
    DescargarTextos();
}

}  // namespace
