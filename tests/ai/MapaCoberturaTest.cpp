// The visibility coverage map: lines stopped by high ground and by closed forest, repeated
// marks, the window's clamping, the counting limit and the snapshot.
#include <gtest/gtest.h>

#include <cstdint>

#include "ai/analysis/MapaCobertura.h"
#include "base/IteradorCirculo.h"
#include "map/MapaLogico.h"
#include "tests/ai/TropasIAPrueba.h"
#include "troops/Tropa.h"
#include "world/AlturasTerreno.h"

namespace {

class MapaCoberturaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mapa.Init(nullptr, kLado, kLado), 0);
        ASSERT_EQ(alturas.Init(kLado, kLado), 0);
    }

    void PonerBosque(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        const uint32_t palabra = PonerTipoTerreno(0, BOSQUE_CERRADO);
        for (int32_t x = x0; x <= x1; x++) {
            for (int32_t y = y0; y <= y1; y++) {
                mapa.PonerCasilla(y, x, TCasillaLogica{{palabra, palabra}});
            }
        }
    }

    void PonerColumnaAlta(int32_t x, float altura) {
        for (int32_t y = 0; y < kLado; y++) {
            alturas.PonerAlturaCasilla(x, y, altura);
        }
    }

    // A window over the map at resolution 1, so coverage cells are map cells. The far corner
    // (origin + size) is clamped onto the last cell, so the window stops one short of it.
    void IniciarEntero() { ASSERT_EQ(cobertura.Init(&mapa, &alturas, {0, 0}, kLado, kLado, 1), 0); }

    int32_t ContarVistas() const {
        int32_t vistas = 0;
        for (int32_t c = 0; c < cobertura.DarColumnas(); c++) {
            for (int32_t r = 0; r < cobertura.DarFilas(); r++) {
                vistas += cobertura.EstaVista(c, r) ? 1 : 0;
            }
        }
        return vistas;
    }

    static constexpr int32_t kLado = 60;
    CMapaLogico mapa;
    CAlturasTerreno alturas;
    CMapaCobertura cobertura;
};

TEST_F(MapaCoberturaTest, LinesStopAtTheFirstCellAFullUnitAboveTheViewpoint) {
    // A hill of height 3 under the viewpoint; a ridge exactly 1.0 higher to the right, one
    // just below that to the left.
    alturas.PonerAlturaCasilla(30, 30, 3.0f);
    PonerColumnaAlta(36, 4.0f);
    PonerColumnaAlta(24, 3.99f);
    IniciarEntero();
    EXPECT_GT(cobertura.Marcar({30, 30}, 10), 0);
    EXPECT_TRUE(cobertura.EstaVista(35, 30));
    EXPECT_FALSE(cobertura.EstaVista(36, 30));
    EXPECT_FALSE(cobertura.EstaVista(38, 30));
    ASSERT_EQ(cobertura.DarColumnas(), kLado - 1);
    for (int32_t y = 0; y < cobertura.DarFilas(); y++) {
        for (int32_t x = 36; x < cobertura.DarColumnas(); x++) {
            EXPECT_FALSE(cobertura.EstaVista(x, y)) << x << ", " << y;
        }
    }
    EXPECT_TRUE(cobertura.EstaVista(24, 30));
    EXPECT_TRUE(cobertura.EstaVista(20, 30));
}

TEST_F(MapaCoberturaTest, ClosedForestHidesFromOutsideAndHalvesTheLinesFromInside) {
    // Forest over the right half around the viewpoints.
    PonerBosque(30, 0, kLado - 1, kLado - 1);
    struct Caso {
        const char* nombre;
        TCelda vista;
        // Cells on the viewpoint's row that are seen and not seen.
        int32_t vistaMasLejana;
        int32_t primeraOculta;
        int32_t izquierda;
    };
    const Caso casos[] = {
        // From inside, lines into the forest end at half their length (radius 10: 5 cells);
        // lines out of it run their whole length.
        {"inside the forest", {30, 30}, 35, 36, 20},
        // From outside, the first forest cell stops the line.
        {"outside the forest", {29, 30}, 29, 30, 19},
    };
    for (const Caso& caso : casos) {
        IniciarEntero();
        EXPECT_GT(cobertura.Marcar(caso.vista, 10), 0) << caso.nombre;
        EXPECT_TRUE(cobertura.EstaVista(caso.vistaMasLejana, 30)) << caso.nombre;
        EXPECT_FALSE(cobertura.EstaVista(caso.primeraOculta, 30)) << caso.nombre;
        EXPECT_TRUE(cobertura.EstaVista(caso.izquierda, 30)) << caso.nombre;
        for (int32_t y = 0; y < cobertura.DarFilas(); y++) {
            EXPECT_FALSE(cobertura.EstaVista(caso.primeraOculta, y)) << caso.nombre << " " << y;
        }
    }
}

TEST_F(MapaCoberturaTest, MarksCountOnlyNewCellsAndTheSnapshotPutsThemBack) {
    IniciarEntero();
    EXPECT_EQ(cobertura.RestaurarCopia(), 1);
    const int32_t primera = cobertura.Marcar({20, 20}, 8);
    EXPECT_GT(primera, 0);
    EXPECT_EQ(ContarVistas(), primera);
    EXPECT_EQ(cobertura.Marcar({20, 20}, 8), 0);

    ASSERT_EQ(cobertura.GuardarCopia(), 0);
    const int32_t segunda = cobertura.Marcar({30, 20}, 8);
    EXPECT_GT(segunda, 0);
    EXPECT_EQ(ContarVistas(), primera + segunda);
    EXPECT_EQ(cobertura.RestaurarCopia(), 0);
    EXPECT_EQ(ContarVistas(), primera);
    // Another radius builds its own circle; the old one comes back after it.
    EXPECT_GT(cobertura.Marcar({40, 40}, 4), 0);
    EXPECT_EQ(cobertura.Marcar({30, 20}, 8), segunda);
}

TEST_F(MapaCoberturaTest, TheCountStopsJustPastItsLimit) {
    IniciarEntero();
    const int32_t todo = cobertura.Marcar({30, 30}, 20);
    ASSERT_GT(todo, 400);
    cobertura.Limpiar();
    const int32_t cuenta = cobertura.Contar({30, 30}, 20, 100);
    // Past the limit, each of the circle's lines adds at most one cell.
    CIteradorCirculo circulo;
    ASSERT_EQ(circulo.Init({30, 30}, 20), 0);
    EXPECT_GT(cuenta, 100);
    EXPECT_LE(cuenta, 100 + circulo.DarNumPuntos() - 1);
    EXPECT_LT(cuenta, todo);
    EXPECT_EQ(ContarVistas(), cuenta);
    // A limit the walk never reaches counts like a mark.
    cobertura.Limpiar();
    EXPECT_EQ(cobertura.Contar({30, 30}, 20, 100000), todo);
}

TEST_F(MapaCoberturaTest, TheWindowIsClampedIntoTheMap) {
    struct Caso {
        const char* nombre;
        TCelda origen;
        int32_t ancho;
        int32_t alto;
        TCelda origenEsperado;
        int32_t anchoEsperado;
        int32_t altoEsperado;
        int32_t columnas;
    };
    const Caso casos[] = {
        {"origin 10 cells left of the map", {-10, 5}, 40, 20, {0, 5}, 30, 20, 15},
        {"far corner beyond the map", {50, 0}, 20, 20, {50, 0}, 9, 20, 5},
        {"window wholly left of the map", {-50, 0}, 40, 20, {0, 0}, 0, 20, 0},
    };
    for (const Caso& caso : casos) {
        ASSERT_EQ(cobertura.Init(&mapa, &alturas, caso.origen, caso.ancho, caso.alto, 2), 0)
            << caso.nombre;
        EXPECT_EQ(cobertura.DarOrigen(), caso.origenEsperado) << caso.nombre;
        EXPECT_EQ(cobertura.DarAncho(), caso.anchoEsperado) << caso.nombre;
        EXPECT_EQ(cobertura.DarAlto(), caso.altoEsperado) << caso.nombre;
        EXPECT_EQ(cobertura.DarColumnas(), caso.columnas) << caso.nombre;
    }
    // Without coverage cells every viewpoint lies outside the window.
    EXPECT_EQ(cobertura.Marcar({0, 0}, 10), -1);
    EXPECT_EQ(cobertura.Contar({0, 0}, 10, 5), -1);

    ASSERT_EQ(cobertura.Init(&mapa, &alturas, {10, 10}, 20, 20, 2), 0);
    EXPECT_EQ(cobertura.Marcar({9, 15}, 10), -1);
    EXPECT_EQ(cobertura.Marcar({30, 15}, 10), -1);
    EXPECT_GT(cobertura.Marcar({29, 29}, 10), 0);
    EXPECT_EQ(cobertura.Init(nullptr, &alturas, {0, 0}, 10, 10, 1), 1);
    EXPECT_EQ(cobertura.Init(&mapa, nullptr, {0, 0}, 10, 10, 1), 1);
}

// A troop marks what its own cell sees within its vision radius: the same bits as marking that
// cell by hand, nothing new the second time; no troop marks nothing.
class MapaCoberturaTropaTest : public TropasIAPrueba {};

TEST_F(MapaCoberturaTropaTest, ATroopMarksFromItsCellWithItsVisionRadius) {
    CAlturasTerreno alturas;
    ASSERT_EQ(alturas.Init(30, 30), 0);
    soldado->radioVision = 6;
    CTropa* tropa = NuevaTropa(roma, 12.7f, 15.2f);
    ASSERT_NE(tropa, nullptr);
    ASSERT_EQ(tropa->DarRadioVision(), 6);
    CMapaCobertura porTropa;
    CMapaCobertura aMano;
    for (CMapaCobertura* cobertura : {&porTropa, &aMano}) {
        ASSERT_EQ(cobertura->Init(&mundo.DarMapa(), &alturas, {0, 0}, 30, 30, 1), 0);
    }
    const int32_t marcadas = porTropa.MarcarTropa(tropa);
    EXPECT_GT(marcadas, 0);
    EXPECT_EQ(aMano.Marcar(TCelda{12, 15}, tropa->DarRadioVision()), marcadas);
    for (int32_t c = 0; c < porTropa.DarColumnas(); c++) {
        for (int32_t r = 0; r < porTropa.DarFilas(); r++) {
            ASSERT_EQ(porTropa.EstaVista(c, r), aMano.EstaVista(c, r)) << c << ", " << r;
        }
    }
    EXPECT_EQ(porTropa.MarcarTropa(tropa), 0);
    EXPECT_EQ(porTropa.MarcarTropa(nullptr), -1);
}

}  // namespace
