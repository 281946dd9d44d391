// The influence of a cell area's troops: spreads that decay by side and diagonal steps down to
// their threshold, removal that restores the table, and a start on blocked ground.
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/AreaCeldas.h"
#include "ai/analysis/MapaInfluenciaArea.h"
#include "base/Celda.h"
#include "base/Vector2D.h"
#include "tests/ai/ContextoConTextos.h"
#include "tests/ai/MapaMitadPrueba.h"

namespace {

constexpr int32_t kAliada = 1;
constexpr int32_t kComprometida = 16;
constexpr uint32_t kSoloBloqueado = 1u << BLOQUEADO;

class MapaInfluenciaAreaTest : public MapaMitadPrueba {
protected:
    void SetUp() override {
        CrearMapa(64);
        ASSERT_EQ(influencia.Iniciar(&reducido, TCelda{0, 0}, 64, 64), 0);
        influencia.Limpiar();
    }
    // A troop at map cell (20, 20), value cell (10, 10).
    void Esparcir(float potencia, int32_t banderas, bool quitar = false) {
        influencia.Esparcir(potencia, 0.2f, TCelda{20, 20}, TClaseMovimiento{0, kSoloBloqueado, 0},
                            banderas, quitar);
    }
    bool TodoCero() const {
        for (int32_t u = 0; u < influencia.DarColumnas(); u++) {
            for (int32_t v = 0; v < influencia.DarFilas(); v++) {
                if (influencia.DarValorCelda(u, v) != 0.0f) {
                    return false;
                }
            }
        }
        return true;
    }

    CMapaInfluenciaArea influencia;
};

TEST_F(MapaInfluenciaAreaTest, HalvesTheAreaRoundingUp) {
    CMapaInfluenciaArea impar;
    ASSERT_EQ(impar.Iniciar(&reducido, TCelda{62, 10}, 3, 2), 0);
    EXPECT_EQ(impar.DarColumnas(), 2);
    EXPECT_EQ(impar.DarFilas(), 1);
    EXPECT_FALSE(impar.EsValido());
    EXPECT_EQ(impar.Iniciar(&reducido, TCelda{0, 0}, 513, 2), 1);
}

TEST_F(MapaInfluenciaAreaTest, SpreadDecaysBySideAndDiagonalStepsToItsThreshold) {
    struct TCaso {
        const char* nombre;
        float potencia;
        int32_t banderas;
        float lado[6];  // along +u from the troop's cell
    };
    const TCaso casos[] = {
        {"allied 1000", 1000.0f, kAliada, {1000.0f, 800.0f, 640.0f, 512.0f, 409.6f, 0.0f}},
        {"enemy 1000", 1000.0f, 0, {-1000.0f, -800.0f, -640.0f, -512.0f, -409.6f, 0.0f}},
        {"300, below 400", 300.0f, kAliada, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
        {"300 locked in an attack", 300.0f, kAliada | kComprometida,
         {300.0f, 240.0f, 192.0f, 153.6f, 122.88f, 0.0f}},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        influencia.Limpiar();
        Esparcir(caso.potencia, caso.banderas);
        for (int32_t paso = 0; paso < 6; paso++) {
            EXPECT_NEAR(influencia.DarValorCelda(10 + paso, 10), caso.lado[paso], 1e-3f) << paso;
            EXPECT_NEAR(influencia.DarValorCelda(10, 10 - paso), caso.lado[paso], 1e-3f) << paso;
        }
    }
    influencia.Limpiar();
    Esparcir(1000.0f, kAliada);
    EXPECT_FLOAT_EQ(influencia.DarValorCelda(11, 11), 800.0f * std::pow(0.8f, 0.41421354f));
    EXPECT_NEAR(influencia.DarValorCelda(9, 9), 729.4f, 0.05f);
}

TEST_F(MapaInfluenciaAreaTest, RemovingWhatWasAddedRestoresTheTable) {
    Esparcir(1000.0f, 0);
    EXPECT_FALSE(TodoCero());
    Esparcir(1000.0f, 0, true);
    EXPECT_TRUE(TodoCero());
}

TEST_F(MapaInfluenciaAreaTest, StartOnBlockedGroundSpreadsFromTheNearestOpenCell) {
    PonerBloque(10, 10, BLOQUEADO);
    reducido.Construir();
    Esparcir(1000.0f, 0);
    EXPECT_EQ(influencia.DarValorCelda(10, 10), 0.0f);
    int32_t inicios = 0;
    for (int32_t u = 9; u <= 11; u++) {
        for (int32_t v = 9; v <= 11; v++) {
            inicios += influencia.DarValorCelda(u, v) == -1000.0f ? 1 : 0;
        }
    }
    EXPECT_EQ(inicios, 1);
}

TEST_F(MapaInfluenciaAreaTest, StartOutsideTheTableAddsNothing) {
    influencia.Esparcir(1000.0f, 0.2f, TCelda{-3, 20}, TClaseMovimiento{0, kSoloBloqueado, 0},
                        kAliada, false);
    EXPECT_TRUE(TodoCero());
}

// The second form decays by Extension + 0.7 and walks the map's own cells: a block the
// half-resolution table does not know of yet stops it, not the first form. Removing restores.
TEST_F(MapaInfluenciaAreaTest, TheMapFormWalksTheMapsOwnCells) {
    PonerBloque(12, 10, BLOQUEADO);  // table not rebuilt: only the map knows
    TEntradaTropa entrada;
    entrada.potencia = 1000.0f;
    entrada.extension = 0.1f;
    entrada.casilla = TCasilla{20, 20};
    entrada.clase = TClaseMovimiento{0, kSoloBloqueado, 0};
    entrada.banderas = kAliada;
    influencia.AnyadirEntradaMapa(entrada, false);
    EXPECT_FLOAT_EQ(influencia.DarValorCelda(10, 10), 1000.0f);
    EXPECT_FLOAT_EQ(influencia.DarValorCelda(11, 10), 800.0f);
    EXPECT_EQ(influencia.DarValorCelda(12, 10), 0.0f);
    EXPECT_FLOAT_EQ(influencia.DarValorCelda(10, 12), 640.0f);
    influencia.AnyadirEntradaMapa(entrada, true);
    EXPECT_TRUE(TodoCero());

    // The first form with the same entry decays by 0.7 and crosses the block.
    influencia.AnyadirEntrada(entrada, false);
    EXPECT_NEAR(influencia.DarValorCelda(11, 10), 700.0f, 1e-3f);
    EXPECT_NEAR(influencia.DarValorCelda(12, 10), 490.0f, 1e-3f);
}

// A map point reads the value cell it falls in, its coordinates truncated; off the table 0.
TEST_F(MapaInfluenciaAreaTest, APointReadsTheValueCellUnderIt) {
    CMapaInfluenciaArea desplazada;
    ASSERT_EQ(desplazada.Iniciar(&reducido, TCelda{10, 10}, 20, 20), 0);
    EXPECT_EQ(desplazada.DarValor(TVector2D{12.0f, 12.0f}), 0.0f);
    desplazada.Esparcir(1000.0f, 0.2f, TCelda{14, 14}, TClaseMovimiento{0, kSoloBloqueado, 0},
                        kAliada, false);
    struct TCaso {
        TVector2D punto;
        float valor;
    };
    const TCaso casos[] = {
        {{14.0f, 14.0f}, 1000.0f}, {{15.9f, 15.9f}, 1000.0f}, {{16.0f, 14.5f}, 800.0f},
        {{14.5f, 12.99f}, 800.0f}, {{9.9f, 14.0f}, 0.0f},     {{14.0f, 9.5f}, 0.0f},
        {{30.0f, 14.0f}, 0.0f},    {{14.0f, 31.0f}, 0.0f},
    };
    for (const TCaso& caso : casos) {
        EXPECT_FLOAT_EQ(desplazada.DarValor(caso.punto), caso.valor)
            << caso.punto.x << ", " << caso.punto.z;
    }
}

// The debug view: one square of two map cells a side per value cell, column by column, tinted by
// the sign of its value, with the value printed at its centre; nothing before a build.
TEST_F(MapaInfluenciaAreaTest, TheDebugViewTintsEachValueCellBySignAndPrintsItsValue) {
    CMapaInfluenciaArea vista;
    ASSERT_EQ(vista.Iniciar(&reducido, TCelda{10, 10}, 24, 4), 0);  // 12 x 2 value cells
    CContextoConTextos contexto;
    vista.DibujarDepuracion(&contexto);
    vista.DibujarDepuracion(nullptr);
    EXPECT_TRUE(contexto.trazos.empty()) << "no build yet";
    vista.Limpiar();
    const TClaseMovimiento clase{0, kSoloBloqueado, 0};
    vista.Esparcir(1000.0f, 0.2f, TCelda{10, 10}, clase, kAliada, false);
    vista.Esparcir(1000.0f, 0.2f, TCelda{32, 10}, clase, 0, false);
    vista.DibujarDepuracion(&contexto);
    const std::vector<CContextoGrabador::TTrazo> cuadros = contexto.DeTipo(4);
    ASSERT_EQ(cuadros.size(), 24u);
    struct TCaso {
        int32_t u;
        int32_t v;
        uint32_t color;
        const char* texto;
    };
    const TCaso casos[] = {
        {0, 0, 0x800000ffu, "1000"},
        {11, 0, 0x80ff0000u, "-1000"},
        {0, 1, 0x800000ffu, nullptr},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.u << ", " << caso.v);
        const size_t indice = size_t(caso.u * 2 + caso.v);
        const CContextoGrabador::TTrazo& cuadro = cuadros[indice];
        EXPECT_EQ(cuadro.color, caso.color);
        EXPECT_FLOAT_EQ(cuadro.a.x, 10.0f + 2.0f * float(caso.u));
        EXPECT_FLOAT_EQ(cuadro.a.z, 10.0f + 2.0f * float(caso.v));
        EXPECT_FLOAT_EQ(cuadro.b.x, 12.0f + 2.0f * float(caso.u));
        EXPECT_FLOAT_EQ(cuadro.b.z, 10.0f + 2.0f * float(caso.v));
        if (caso.texto == nullptr) continue;
        const CContextoConTextos::TTexto& texto = contexto.textos[indice];
        EXPECT_EQ(texto.texto, caso.texto);
        EXPECT_EQ(texto.x, int32_t(10 * (11 + 2 * caso.u)));
        EXPECT_EQ(texto.y, int32_t(10 * (11 + 2 * caso.v)));
    }
    EXPECT_EQ(contexto.carasAbajo, 0) << "every square faces the camera above";
    // The two spreads die out before they meet: the cells between hold nothing.
    EXPECT_EQ(cuadros[5 * 2].color, 0x801f1f1fu);
    EXPECT_EQ(contexto.textos[5 * 2].texto, "0");
}

}  // namespace
