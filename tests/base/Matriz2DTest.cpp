/*
 * Checks that CMatriz2D keeps its rows in one contiguous block and how Init reuses, replaces or
 * gives up that block. Init returns 0 on success, even for zero cells, and 1 for sizes that cannot
 * be held. After a failure or Liberar the matrix is invalid.
 */
#include "base/Matriz2D.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "base/ConGestorMemoria.h"

namespace {

class Matriz2DTest : public ConGestorMemoria {};

TEST_F(Matriz2DTest, FilasApuntanDentroDeUnSoloBloque) {
    CMatriz2D<int16_t> matriz;
    EXPECT_FALSE(matriz.EsValida());
    ASSERT_EQ(matriz.Init(3, 4), 0);
    EXPECT_TRUE(matriz.EsValida());

    for (int fila = 0; fila < 3; fila++) {
        for (int columna = 0; columna < 4; columna++) {
            matriz[fila][columna] = static_cast<int16_t>(fila * 10 + columna);
        }
    }
    // Row 2, column 1 of a matrix four columns wide is element 9, which holds 2 x 10 + 1 = 21.
    EXPECT_EQ(matriz.DarElementos()[2 * 4 + 1], 21);
    EXPECT_EQ(matriz.DarCapacidad(), 12);
}

// Sizes that fit the current block keep it.
TEST_F(Matriz2DTest, ReiniciarConservaElBloqueSiCabe) {
    struct Caso {
        int filas;
        int columnas;
    };
    // None of these exceeds the 20 cells of the first Init, even with more rows or columns than
    // before.
    const Caso casos[] = {{4, 5}, {2, 10}, {1, 1}, {20, 1}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.filas << "x" << caso.columnas);
        CMatriz2D<uint8_t> matriz;
        ASSERT_EQ(matriz.Init(4, 5), 0);
        uint8_t* bloque = matriz.DarElementos();

        ASSERT_EQ(matriz.Init(caso.filas, caso.columnas), 0);
        EXPECT_EQ(matriz.DarElementos(), bloque);
        EXPECT_EQ(matriz.DarFilas(), caso.filas);
        EXPECT_EQ(matriz.DarColumnas(), caso.columnas);
        // The capacity follows the current size and not the kept block: after 1x1 it is 1.
        EXPECT_EQ(matriz.DarCapacidad(), caso.filas * caso.columnas);
        for (int fila = 0; fila < caso.filas; fila++) {
            // The row pointers must be laid out again for the new column count, although the block
            // is the same.
            EXPECT_EQ(matriz[fila], matriz.DarElementos() + fila * caso.columnas);
        }
    }
}

TEST_F(Matriz2DTest, MasGrandeTomaUnBloqueNuevo) {
    CMatriz2D<uint8_t> matriz;
    ASSERT_EQ(matriz.Init(4, 5), 0);
    ASSERT_EQ(matriz.Init(5, 5), 0);
    EXPECT_EQ(matriz.DarCapacidad(), 25);
    matriz[4][4] = 1;  // the sanitizer checks the new block's size
    EXPECT_EQ(matriz[4], matriz.DarElementos() + 20);
}

TEST_F(Matriz2DTest, TamanyosImposiblesLaDejanInvalida) {
    struct Caso {
        int filas;
        int columnas;
    };
    // Negative sizes, and products too large for an int. In 32 bits 65536 x 65536 wraps to 0,
    // which could pass for a valid empty matrix.
    const Caso casos[] = {{-1, 3}, {3, -1}, {INT_MAX, INT_MAX}, {65536, 65536}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.filas << "x" << caso.columnas);
        CMatriz2D<int32_t> matriz;
        // Starting from a valid matrix shows that a failed Init also gives up the old contents.
        ASSERT_EQ(matriz.Init(2, 2), 0);
        EXPECT_EQ(matriz.Init(caso.filas, caso.columnas), 1);
        EXPECT_FALSE(matriz.EsValida());
        EXPECT_EQ(matriz.DarElementos(), nullptr);
    }
}

TEST_F(Matriz2DTest, VaciaEsValidaYLiberarLaInvalida) {
    CMatriz2D<int32_t> matriz;
    EXPECT_EQ(matriz.Init(0, 0), 0);
    EXPECT_TRUE(matriz.EsValida());
    EXPECT_EQ(matriz.Init(3, 0), 0);
    EXPECT_TRUE(matriz.EsValida());

    matriz.Liberar();
    EXPECT_FALSE(matriz.EsValida());
    EXPECT_EQ(matriz.DarFilas(), 0);
    // Releasing an already released matrix must do no harm.
    matriz.Liberar();
}

}  // namespace
