// The influence and reach search of a real cell area: rebuilt from its entries, single troops
// added and taken away, and both saved and loaded with the area.
#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/AlcanceArea.h"
#include "ai/analysis/AreaCeldas.h"
#include "ai/analysis/MapaInfluenciaArea.h"
#include "tests/ai/ContextoConTextos.h"
#include "tests/ai/MapaMitadPrueba.h"
#include "tests/ai/TropasIAPrueba.h"
#include "tests/map/CaminosPrueba.h"

namespace {

class InfluenciaAreaCeldasTest : public TropasIAPrueba {
protected:
    void SetUp() override {
        TropasIAPrueba::SetUp();
        DarMapaReducido(&mundo);
        cerebro.PonerCivilizacion(roma);
        cerebro.PonerMundo(&mundo);
        ASSERT_EQ(area.Init(&cerebro, TCasilla{0, 0}, TCasilla{29, 29}, 0), 0);
    }
    // A troop of power 1000 at map cell (x, z).
    int32_t Entrada(CCivilizacion* civilizacion, float x, float z) {
        CTropa* tropa = NuevaTropa(civilizacion, x, z);
        EXPECT_NE(tropa, nullptr);
        area.AnyadirTropa(tropa);
        TEntradaTropa* entrada = area.BuscarEntrada(tropa->DarHandle());
        entrada->potencia = 1000.0f;
        entrada->extension = 0.2f;
        return tropa->DarHandle();
    }
    std::vector<float> Valores() const {
        std::vector<float> valores;
        const CMapaInfluenciaArea& influencia = *area.DarInfluencia();
        for (int32_t u = 0; u < influencia.DarColumnas(); u++) {
            for (int32_t v = 0; v < influencia.DarFilas(); v++) {
                valores.push_back(influencia.DarValorCelda(u, v));
            }
        }
        return valores;
    }
    int Pasar(bool escribir, CAreaCeldas* objeto) {
        CContextoSerializacion contexto;
        contexto.PonerCerebroIA(&cerebro);
        return fichero.Pasar(escribir, objeto, &contexto);
    }

    CAreaCeldas area;
    CFicheroPrueba fichero{"influencia_area"};
};

TEST_F(InfluenciaAreaCeldasTest, RebuildIsTheSumOfItsEntriesAddedOneByOne) {
    const int32_t aliada = Entrada(roma, 4.5f, 4.5f);
    const int32_t enemiga = Entrada(galia, 24.5f, 24.5f);
    CMapaInfluenciaArea& influencia = *area.DarInfluencia();
    influencia.Reconstruir();
    EXPECT_TRUE(influencia.EsValido());
    EXPECT_FLOAT_EQ(influencia.DarValorCelda(2, 2), 1000.0f);
    EXPECT_FLOAT_EQ(influencia.DarValorCelda(12, 12), -1000.0f);
    const std::vector<float> reconstruido = Valores();
    influencia.Limpiar();
    influencia.AnyadirTropa(aliada);
    influencia.AnyadirTropa(enemiga);
    EXPECT_EQ(Valores(), reconstruido);
    influencia.QuitarTropa(aliada);
    influencia.QuitarTropa(enemiga);
    influencia.QuitarTropa(-5);
    EXPECT_EQ(Valores(), std::vector<float>(reconstruido.size(), 0.0f));
}

TEST_F(InfluenciaAreaCeldasTest, InfluenceAndStampComeBackFromTheAreasBlock) {
    Entrada(galia, 24.5f, 24.5f);
    area.DarInfluencia()->Reconstruir();
    std::vector<TPuntoCoste> salida;
    area.DarAlcance()->BuscarAlcance(TCelda{4, 4}, &salida, 0, 0, 30.0f);
    ASSERT_EQ(Pasar(true, &area), 0);
    const std::vector<uint8_t> guardado = fichero.Contenido();
    CAreaCeldas cargada;
    ASSERT_EQ(Pasar(false, &cargada), 0);
    EXPECT_EQ(cargada.DarAlcance()->DarSello(), 1);
    EXPECT_TRUE(cargada.DarInfluencia()->EsValido());
    ASSERT_EQ(Pasar(true, &cargada), 0);
    EXPECT_EQ(fichero.Contenido(), guardado);
    std::vector<TPuntoCoste> otra;
    cargada.DarAlcance()->BuscarAlcance(TCelda{4, 4}, &otra, 0, 0, 30.0f);
    ASSERT_EQ(otra.size(), salida.size());
    for (size_t i = 0; i < salida.size(); i++) {
        EXPECT_EQ(otra[i].coste, salida[i].coste) << i;
    }
}

// The debug entry comes only from a saved game: a game saved with the first entry named shows
// that entry's influence alone, and the map keeps the influence of both.
TEST_F(InfluenciaAreaCeldasTest, ADebugEntryFromASaveIsDrawnAlone) {
    Entrada(roma, 4.5f, 4.5f);
    Entrada(galia, 24.5f, 24.5f);
    area.DarInfluencia()->Reconstruir();
    CContextoConTextos ambas;
    area.DarInfluencia()->DibujarDepuracion(&ambas);
    ASSERT_EQ(Pasar(true, &area), 0);
    // The influence block's head: no debug entry, 15 x 15 value cells, valid.
    const std::vector<uint8_t> cabeza = {0xFF, 0xFF, 0xFF, 0xFF, 15, 0, 0, 0, 15, 0, 0, 0, 1};
    std::vector<uint8_t> bytes = fichero.Contenido();
    const auto donde = std::search(bytes.begin(), bytes.end(), cabeza.begin(), cabeza.end());
    ASSERT_NE(donde, bytes.end());
    std::fill(donde, donde + 4, uint8_t{0});
    fichero.Escribir(bytes, bytes.size());
    CAreaCeldas cargada;
    ASSERT_EQ(Pasar(false, &cargada), 0);

    CContextoConTextos sola;
    cargada.DarInfluencia()->DibujarDepuracion(&sola);
    ASSERT_EQ(sola.DeTipo(4).size(), ambas.DeTipo(4).size());
    EXPECT_GT(sola.Contar(4, 0x800000ffu), 0) << "the allied entry";
    EXPECT_EQ(sola.Contar(4, 0x80ff0000u), 0) << "no trace of the enemy";
    EXPECT_GT(ambas.Contar(4, 0x80ff0000u), 0);
    EXPECT_FLOAT_EQ(cargada.DarInfluencia()->DarValorCelda(12, 12), -1000.0f);
}

// Every cut of the block fails cleanly: the tables are sized from the area, and the values are
// checked against the bytes left.
TEST_F(InfluenciaAreaCeldasTest, ACutBlockFailsToLoad) {
    Entrada(galia, 24.5f, 24.5f);
    area.DarInfluencia()->Reconstruir();
    ASSERT_EQ(Pasar(true, &area), 0);
    const std::vector<uint8_t> guardado = fichero.Contenido();
    for (size_t largo = 0; largo < guardado.size(); largo += 29) {
        fichero.Escribir(guardado, largo);
        CAreaCeldas cargada;
        EXPECT_NE(Pasar(false, &cargada), 0) << largo;
        EXPECT_FALSE(cargada.EstaInicializado()) << largo;
    }
}

}  // namespace
