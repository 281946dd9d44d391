/*
 * Checks the iterators that walk lines, circles, filled discs, half circles and ellipses cell by
 * cell, and the bit grid. An iterator is set up with Init and then drained with Siguiente until it
 * returns false; the helpers collect those cells into vectors so that the tests can check shape,
 * order and count. A line also hands out its starting cell through Primero. Init returns 0 on
 * success and 1 for sizes it refuses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "base/ConGestorMemoria.h"
#include "base/IteradorCirculo.h"
#include "base/IteradorElipse.h"
#include "base/IteradorLinea.h"
#include "base/MatrizBits.h"

namespace {

class RasterizadorTest : public ConGestorMemoria {};

// Gathers a whole line. Primero supplies the starting cell and Siguiente the ones after it, so the
// vector begins with one element for Primero to fill.
std::vector<TCelda> Linea(TCelda desde, TCelda hasta) {
    CIteradorLinea linea;
    EXPECT_EQ(linea.Init(desde, hasta), 0);
    std::vector<TCelda> celdas(1);
    linea.Primero(&celdas[0]);
    TCelda c;
    while (linea.Siguiente(&c)) {
        celdas.push_back(c);
    }
    EXPECT_TRUE(linea.Terminado());
    return celdas;
}

// Drains an iterator that has just been set up. It is taken by reference because Siguiente
// advances the iterator's own position, so a second call without another Init would not start
// over.
template <class TIterador>
std::vector<TCelda> Puntos(TIterador& it) {
    std::vector<TCelda> puntos;
    TCelda c;
    while (it.Siguiente(&c)) {
        puntos.push_back(c);
    }
    return puntos;
}

// True for cells that touch by a side or a corner. Equal cells do not count, so a walk that
// repeats a cell fails the check as surely as one that leaves a gap.
bool Vecinas(const TCelda& a, const TCelda& b) {
    return std::abs(a.x - b.x) <= 1 && std::abs(a.z - b.z) <= 1 && !(a == b);
}

// The edge cases of the walkers and the grid, one row each.
TEST_F(RasterizadorTest, CasosLimite) {
    // A row is stored in 32-bit words, so 33 columns need two.
    CMatrizBits bits;
    ASSERT_EQ(bits.Init(33, 2), 0);
    EXPECT_EQ(bits.DarPalabrasPorFila(), 2);
    EXPECT_EQ(bits.DarFilas(), 2);

    CIteradorLinea linea;
    // On an exact diagonal neither axis is longer, and the tie does not go to x.
    linea.Init({0, 0}, {3, 3});
    EXPECT_FALSE(linea.EsMayorX());
    linea.Init({0, 0}, {3, 2});
    EXPECT_TRUE(linea.EsMayorX());

    CIteradorCirculo circulo;
    // Radius 1 has two octant points, each mirrored eight ways: 2 * 8 = 16. Points 0 and 8 are
    // where the two groups begin.
    ASSERT_EQ(circulo.Init({0, 0}, 1), 0);
    ASSERT_EQ(circulo.DarNumPuntos(), 16);
    EXPECT_EQ(circulo.DarPuntos()[0], (TCelda{0, 1}));
    EXPECT_EQ(circulo.DarPuntos()[8], (TCelda{1, 0}));
    EXPECT_EQ(circulo.Init({0, 0}, 0), 1);

    CIteradorElipse elipse;
    ASSERT_EQ(elipse.Init({0, 0}, 1, 1), 0);
    ASSERT_EQ(elipse.DarNumPuntos(), 4);
    EXPECT_EQ(elipse.DarPuntos()[0], (TCelda{0, 1}));
    EXPECT_EQ(elipse.DarPuntos()[1], (TCelda{1, 0}));
    // One zero semi-axis is enough for a refusal, even if the other is valid.
    EXPECT_EQ(elipse.Init({0, 0}, 0, 3), 1);

    // Unlike the outline, the row walker accepts radius 0 and treats it as a single octant point.
    CIteradorCirculoFilas filas;
    for (int r : {0, 1, 4, 9}) {
        ASSERT_EQ(filas.Init({0, 0}, r), 0);
        CIteradorCirculo contorno;
        int n = 0;  // octant points: the circle's count over 8
        if (r > 0) {
            contorno.Init({0, 0}, r);
            n = contorno.DarNumPuntos() / 8;
        } else {
            n = 1;
        }
        TCelda izquierda, derecha;
        int pares = 0;
        while (filas.Siguiente(&izquierda, &derecha)) {
            pares++;
        }
        // Each octant point yields four left and right pairs, so the same row can come out more
        // than once.
        EXPECT_EQ(pares, 4 * n) << r;
        // Once exhausted, the walker keeps returning false instead of starting again.
        EXPECT_FALSE(filas.Siguiente(&izquierda, &derecha));
    }
}

// End points far apart, whose differences do not fit 32 bits: the walk starts as a short line of
// the same slope does.
TEST_F(RasterizadorTest, FarEndPointsWalkWithoutOverflow) {
    // In the first row the x difference is 4000000000, above the INT32_MAX of 2147483647. Its
    // slope is so small that the first three cells must stay on z = 0.
    const struct {
        TCelda desde, hasta;
        std::vector<TCelda> primeras;
    } casos[] = {
        {{-2000000000, 0}, {2000000000, 2}, {{-2000000000, 0}, {-1999999999, 0}, {-1999999998, 0}}},
        {{2000000000, 7}, {-2000000000, 7}, {{2000000000, 7}, {1999999999, 7}, {1999999998, 7}}},
        {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX},
         {{INT32_MIN, INT32_MIN}, {INT32_MIN + 1, INT32_MIN + 1}, {INT32_MIN + 2, INT32_MIN + 2}}},
        {{0, INT32_MAX}, {1, INT32_MIN}, {{0, INT32_MAX}, {0, INT32_MAX - 1}, {0, INT32_MAX - 2}}},
    };
    for (const auto& caso : casos) {
        CIteradorLinea linea;
        ASSERT_EQ(linea.Init(caso.desde, caso.hasta), 0);
        std::vector<TCelda> celdas(1);
        linea.Primero(&celdas[0]);
        TCelda c;
        // Stops at the number of expected cells, since walking these lines to the end would take
        // billions of steps.
        while (celdas.size() < caso.primeras.size() && linea.Siguiente(&c)) {
            celdas.push_back(c);
        }
        EXPECT_EQ(celdas, caso.primeras) << caso.desde.x << "," << caso.desde.z;
    }
    // The last cells of a long line still reach the end exactly.
    const std::vector<TCelda> corta = Linea({INT32_MAX - 9, 5}, {INT32_MAX, 8});
    EXPECT_EQ(corta.back(), (TCelda{INT32_MAX, 8}));
    EXPECT_EQ(corta.size(), 10u);
}

TEST_F(RasterizadorTest, MatrizBits) {
    CMatrizBits bits;
    // The 40 columns are rounded up to two words, so columns 40 to 63 can be used too and the
    // loops run to 64.
    ASSERT_EQ(bits.Init(40, 3), 0);
    for (int y = 0; y < 3; y++) {
        for (int x = 0; x < 64; x++) {
            EXPECT_FALSE(bits.Leer(x, y));
            bits.Poner(x, y);
        }
    }
    // Row 0, bytes 0 and 1: columns 0 to 15; other rows untouched.
    bits.LimpiarRectangulo(3, 0, 9, 1);
    // Clearing works on whole bytes: columns 3 and 9 fall in bytes 0 and 1, so everything up to
    // column 15 goes. The end row is exclusive, which is why row 1 keeps its bits.
    for (int x = 0; x < 64; x++) {
        EXPECT_EQ(bits.Leer(x, 0), x >= 16) << x;
        EXPECT_TRUE(bits.Leer(x, 1));
    }
    bits.LimpiarRectangulo(0, 1, 200, 9);  // clipped to the grid
    EXPECT_FALSE(bits.Leer(63, 2));
    bits.LimpiarRectangulo(0, 1, 8, 1);  // no rows
    bits.Poner(63, 2);
    bits.Poner(21, 1);
    // Only row 2 is within reach, so the bit just set at (21, 1) has to survive.
    bits.LimpiarRectangulo(INT32_MIN, 2, INT32_MAX, INT32_MAX);  // far ends, clipped
    EXPECT_FALSE(bits.Leer(63, 2));
    EXPECT_TRUE(bits.Leer(21, 1));
    // Unlike the rectangle, this clears a single bit and leaves its neighbour in the same byte
    // alone.
    bits.Quitar(20, 0);
    EXPECT_FALSE(bits.Leer(20, 0));
    EXPECT_TRUE(bits.Leer(21, 0));
    EXPECT_TRUE(bits.Contiene(63, 2));
    EXPECT_FALSE(bits.Contiene(64, 2));

    CMatrizBits copia, otra;
    // 64 columns take as many words as the 40 of the source, so the copy is accepted.
    ASSERT_EQ(copia.Init(64, 3), 0);
    EXPECT_EQ(copia.Copiar(bits), 0);
    EXPECT_TRUE(copia.Leer(21, 0));
    EXPECT_FALSE(copia.Leer(20, 0));
    ASSERT_EQ(otra.Init(64, 4), 0);
    otra.Poner(5, 3);
    // A different number of rows is refused, and the target keeps what it had.
    EXPECT_EQ(otra.Copiar(bits), 1);
    EXPECT_TRUE(otra.Leer(5, 3));
    copia.Limpiar();
    EXPECT_FALSE(copia.Leer(21, 0));
    // A failed Init does not leave the earlier grid in place: the object stops being valid.
    EXPECT_EQ(bits.Init(-1, 2), 1);
    EXPECT_FALSE(bits.EsValida());
}

TEST_F(RasterizadorTest, LineasSinHuecos) {
    struct Caso {
        TCelda desde, hasta;
    };
    const Caso casos[] = {{{0, 0}, {5, 2}}, {{3, 7}, {-4, 1}}, {{2, 2}, {2, -3}},
                          {{-1, 0}, {6, 0}}, {{5, 5}, {5, 5}}, {{0, 0}, {-7, -7}}};
    for (const Caso& c : casos) {
        std::vector<TCelda> celdas = Linea(c.desde, c.hasta);
        // A gapless line takes one step per unit of its longer axis. From (3, 7) to (-4, 1) the
        // differences are 7 and 6, so 8 cells; a line from a cell to itself has 1.
        int largo = std::max(std::abs(c.hasta.x - c.desde.x), std::abs(c.hasta.z - c.desde.z));
        ASSERT_EQ(static_cast<int>(celdas.size()), largo + 1);
        EXPECT_EQ(celdas.front(), c.desde);
        EXPECT_EQ(celdas.back(), c.hasta);
        for (size_t i = 1; i < celdas.size(); i++) {
            EXPECT_TRUE(Vecinas(celdas[i - 1], celdas[i]));
        }
    }
    // A decision of exactly 0 steps the minor coordinate.
    EXPECT_EQ(Linea({0, 0}, {4, 2}),
              (std::vector<TCelda>{{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}));
}

TEST_F(RasterizadorTest, CirculoRodeaAlCentro) {
    CIteradorCirculo circulo;
    ASSERT_EQ(circulo.Init({10, -4}, 6), 0);
    std::vector<TCelda> puntos = Puntos(circulo);
    ASSERT_EQ(static_cast<int>(puntos.size()), circulo.DarNumPuntos());
    EXPECT_EQ(puntos.size() % 8, 0u);
    for (const TCelda& p : puntos) {
        int dx = p.x - 10, dz = p.z + 4;
        // Points lie on whole cells, so their distance to the centre can only be near 6, not equal
        // to it.
        EXPECT_NEAR(std::sqrt(static_cast<float>(dx * dx + dz * dz)), 6.0f, 0.75f);
    }
    // Moving the centre moves the points without recomputing them.
    circulo.Init({0, 0}, 6);
    circulo.PonerCentro({1, 1});
    TCelda primero;
    ASSERT_TRUE(circulo.Siguiente(&primero));
    // The first stored point is (0, 6) from the centre; adding (1, 1) gives (1, 7).
    EXPECT_EQ(primero, (TCelda{1, 7}));
}

TEST_F(RasterizadorTest, FilasCubrenElCirculoLleno) {
    CIteradorCirculoFilas filas;
    ASSERT_EQ(filas.Init({3, 3}, 5), 0);
    TCelda izquierda, derecha;
    // A set, because a row may be given several times and only its presence matters.
    std::set<int> filasVistas;
    while (filas.Siguiente(&izquierda, &derecha)) {
        EXPECT_EQ(izquierda.z, derecha.z);
        EXPECT_EQ(izquierda.x - 3, -(derecha.x - 3));
        filasVistas.insert(izquierda.z);
    }
    // Every row of the disc from -r to r is given.
    for (int z = -2; z <= 8; z++) {
        EXPECT_TRUE(filasVistas.count(z)) << z;
    }
}

TEST_F(RasterizadorTest, MedioCirculoDerecho) {
    CIteradorMedioCirculo medio;
    ASSERT_EQ(medio.Init({0, 0}, 1), 0);
    // At radius 1 the top and bottom points come out twice. The larger radius below must not
    // repeat a row.
    EXPECT_EQ(Puntos(medio), (std::vector<TCelda>{{1, 0}, {0, 1}, {0, -1}, {0, 1}, {0, -1}}));
    ASSERT_EQ(medio.Init({2, 0}, 7), 0);
    std::vector<TCelda> puntos = Puntos(medio);
    ASSERT_FALSE(puntos.empty());
    // The right end of every row of the disc, once each.
    std::set<int> filas;
    for (const TCelda& p : puntos) {
        EXPECT_GE(p.x, 2);
        int dx = p.x - 2;
        EXPECT_NEAR(std::sqrt(static_cast<float>(dx * dx + p.z * p.z)), 7.0f, 0.75f);
        // The insertion reports false if that row was already there, so a repeated row fails here.
        EXPECT_TRUE(filas.insert(p.z).second) << p.z;
    }
    // Rows -7 to 7 make 2 * 7 + 1 = 15.
    EXPECT_EQ(filas.size(), 15u);
    EXPECT_EQ(puntos.front(), (TCelda{9, 0}));
}

TEST_F(RasterizadorTest, ElipseDaUnaVueltaCerrada) {
    for (auto [a, b] : {std::pair{5, 3}, std::pair{2, 8}, std::pair{1, 4}}) {
        CIteradorElipse elipse;
        ASSERT_EQ(elipse.Init({0, 0}, a, b), 0);
        std::vector<TCelda> puntos = Puntos(elipse);
        ASSERT_EQ(static_cast<int>(puntos.size()), elipse.DarNumPuntos());
        std::set<std::pair<int, int>> distintos;
        for (size_t i = 0; i < puntos.size(); i++) {
            // The index wraps round, so the last point is also compared with the first and the
            // outline has to close.
            EXPECT_TRUE(Vecinas(puntos[i], puntos[(i + 1) % puntos.size()])) << a << "x" << b;
            distintos.insert({puntos[i].x, puntos[i].z});
        }
        EXPECT_EQ(distintos.size(), puntos.size()) << "no point repeats";
        EXPECT_TRUE(distintos.count({a, 0}) && distintos.count({-a, 0}));
        EXPECT_TRUE(distintos.count({0, b}) && distintos.count({0, -b}));
    }
}

}  // namespace
