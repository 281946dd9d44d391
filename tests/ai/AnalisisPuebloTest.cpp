// The village analysis on maps drawn as text: the accesses per connection class with their exit
// test, their merging, both machines' order of states, what a run leaves on the map, and the
// saved form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ai/analysis/AnalisisPueblo.h"
#include "base/Archivo.h"
#include "map/GestorCaminos.h"
#include "tests/ai/MapaTextoPrueba.h"
#include "tests/map/CaminosPrueba.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// Calls of the partial machine from state 0 to the end: the set-up, four connection classes,
// four access classes, the merging, and one call each for the raised ground and the regions.
constexpr int kLlamadasParciales = 12;
// More calls than any run takes.
constexpr int kLlamadasMaximas = 1000;

class AnalisisPuebloTest : public ::testing::Test {
protected:
    void Crear(int ancho, int alto) { ASSERT_EQ(mapa.Crear(ancho, alto), 0); }
    void Iniciar(CAnalisisPueblo* analisis, CMundo* enMundo) {
        ASSERT_EQ(analisis->Init(enMundo, &enMundo->DarMapa(), &enMundo->DarAlturasTerreno()), 0);
    }
    // Runs the full machine on the village to its end; the number of calls.
    int Completo(CPueblo* pueblo) {
        Iniciar(&analisis, &mundo);
        int llamadas = 0;
        while (analisis.DarEstado() != kEstadoFinAnalisisPueblo && llamadas < kLlamadasMaximas) {
            analisis.Avanzar(pueblo);
            llamadas++;
        }
        EXPECT_EQ(analisis.DarEstado(), kEstadoFinAnalisisPueblo);
        return llamadas;
    }
    // Steps the partial machine on the position until the state is the one asked.
    int ParcialHasta(CAnalisisPueblo* enAnalisis, const TVector2D& posicion, int32_t estado) {
        int llamadas = 0;
        while (enAnalisis->DarEstado() != estado && llamadas < kLlamadasMaximas) {
            enAnalisis->AvanzarParcial(posicion);
            llamadas++;
        }
        EXPECT_EQ(enAnalisis->DarEstado(), estado);
        return llamadas;
    }
    size_t Accesos(int clase) const { return analisis.ternas[clase].size(); }

    CMundo mundo;
    prueba::CMapaTexto mapa{&mundo};
    CAnalisisPueblo analisis;
};

TEST_F(AnalisisPuebloTest, OpenGroundHasPathAccessesOnlyAndAnArea) {
    Crear(120, 120);
    CPueblo* pueblo = mapa.Pueblo(TVector2D{60.5f, 60.5f});
    ASSERT_NE(pueblo, nullptr);
    Completo(pueblo);
    // Without forest or shore every wider class's frontier is the path class's.
    EXPECT_GT(Accesos(VARIANTE_CAMINO), 0u);
    EXPECT_EQ(Accesos(VARIANTE_BOSQUE), 0u);
    EXPECT_EQ(Accesos(VARIANTE_ORILLA), 0u);
    EXPECT_EQ(Accesos(VARIANTE_BOSQUE_ORILLA), 0u);
    for (const TTernaCasillas& terna : analisis.ternas[VARIANTE_CAMINO]) {
        // On the reach's edge, about 30 cells out.
        const int dx = terna.x3 - 60;
        const int dy = terna.y3 - 60;
        EXPECT_GT(dx * dx + dy * dy, 20 * 20) << terna.x3 << ", " << terna.y3;
        EXPECT_GT(terna.valor, 0);
    }
    const std::vector<TPuntoCasilla>& area = analisis.puntos[PUNTOS_AREA_PUEBLO];
    ASSERT_FALSE(area.empty());
    EXPECT_TRUE(std::find(area.begin(), area.end(), TPuntoCasilla{60, 60}) != area.end());
    EXPECT_TRUE(analisis.DarBosques().empty());
}

TEST_F(AnalisisPuebloTest, ARingOfRockLeavesNoFrontierAndNoAccess) {
    Crear(100, 100);
    mapa.Anillo(50, 50, 13, 2, '#');
    CPueblo* pueblo = mapa.Pueblo(TVector2D{50.5f, 50.5f});
    ASSERT_NE(pueblo, nullptr);
    Completo(pueblo);
    for (int clase = 0; clase < kNumVariantesEnlace; clase++) {
        EXPECT_EQ(Accesos(clase), 0u) << clase;
    }
    for (const TPuntoCasilla& celda : analisis.puntos[PUNTOS_AREA_PUEBLO]) {
        EXPECT_LT(std::max(std::abs(celda.x - 50), std::abs(celda.y - 50)), 12);
    }
}

// A corridor one sector wide from the village straight up to the top edge, then left along it:
// the village's reach runs out in the corridor at the cell (61, 16), and the way on leads out.
// The map's width sets how far that cell lies from the top right corner.
TEST_F(AnalisisPuebloTest, AMiddleWithinTwentyCellsOfACornerIsNeverAnAccess) {
    struct TCaso {
        int ancho;
        size_t accesos;
    };
    // 12 x 12 + 16 x 16 = 400 from the corner: it may be one; 11 x 11 + 16 x 16 = 377: never.
    // A squared distance of 399 is none of two whole numbers.
    const TCaso casos[] = {{74, 1}, {73, 0}};
    for (const TCaso& caso : casos) {
        Crear(caso.ancho, 60);
        mapa.Rectangulo(0, 0, caso.ancho - 1, 59, '#');
        mapa.Rectangulo(60, 0, 62, 38, '.');
        mapa.Rectangulo(0, 0, 62, 2, '.');
        CAnalisisPueblo parcial;
        Iniciar(&parcial, &mundo);
        ParcialHasta(&parcial, TVector2D{61.5f, 37.5f}, kEstadoFinAnalisisPueblo);
        ASSERT_EQ(parcial.ternas[VARIANTE_CAMINO].size(), caso.accesos) << caso.ancho;
        if (caso.accesos > 0) {
            EXPECT_EQ(parcial.ternas[VARIANTE_CAMINO][0].x3, 61);
            EXPECT_EQ(parcial.ternas[VARIANTE_CAMINO][0].y3, 16);
        }
    }
}

// The merging on accesses put in place of those state 3 found.
TEST_F(AnalisisPuebloTest, AccessesNearAndInSightMergeIntoTheEarlierOne) {
    struct TCaso {
        const char* nombre;
        int separacion;
        bool roca;
        size_t orilla;
    };
    const TCaso casos[] = {
        {"4 cells apart in sight", 4, false, 0},
        {"5 cells apart", 5, false, 1},
        {"4 cells apart, a rock between", 4, true, 1},
    };
    for (const TCaso& caso : casos) {
        Crear(100, 100);
        if (caso.roca) {
            mapa.Rectangulo(32, 28, 32, 32, '#');
        }
        CAnalisisPueblo parcial;
        Iniciar(&parcial, &mundo);
        ParcialHasta(&parcial, TVector2D{50.5f, 50.5f}, ANALISIS_FUSIONAR);
        for (auto& lista : parcial.ternas) {
            lista.clear();
        }
        parcial.ternas[VARIANTE_CAMINO].push_back({30, 26, 30, 34, 30, 30, 9});
        parcial.ternas[VARIANTE_ORILLA].push_back(
            {30 + caso.separacion, 26, 30 + caso.separacion, 34, 30 + caso.separacion, 30, 9});
        parcial.AvanzarParcial(TVector2D{50.5f, 50.5f});
        EXPECT_EQ(parcial.ternas[VARIANTE_CAMINO].size(), 1u) << caso.nombre;
        EXPECT_EQ(parcial.ternas[VARIANTE_ORILLA].size(), caso.orilla) << caso.nombre;
    }
}

TEST_F(AnalisisPuebloTest, ThePartialMachineLeavesTheFullMachinesOutputsEmpty) {
    const TVector2D posiciones[] = {{50.5f, 50.5f}, {20.0f, 70.0f}};
    Crear(100, 100);
    mapa.Rectangulo(30, 30, 40, 60, 'F');
    mapa.Rectangulo(60, 20, 90, 25, 'o');
    for (const TVector2D& posicion : posiciones) {
        CAnalisisPueblo parcial;
        Iniciar(&parcial, &mundo);
        EXPECT_EQ(ParcialHasta(&parcial, posicion, ANALISIS_ALTURAS), kLlamadasParciales - 2);
        EXPECT_FALSE(parcial.DarRejilla().EstaInicializada());
        EXPECT_EQ(ParcialHasta(&parcial, posicion, kEstadoFinAnalisisPueblo), 2);
        EXPECT_TRUE(parcial.puntos[PUNTOS_MIRADORES].empty());
        EXPECT_TRUE(parcial.puntos[PUNTOS_TORRES].empty());
        EXPECT_TRUE(parcial.DarBosques().empty());
        EXPECT_EQ(parcial.valor1, 0);
        EXPECT_EQ(parcial.valor2, 0);
        EXPECT_FALSE(parcial.puntos[PUNTOS_AREA_PUEBLO].empty());
    }
}

}  // namespace
