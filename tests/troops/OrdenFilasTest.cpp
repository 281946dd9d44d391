// The comparator of a troop's row-order records: only the key counts.
#include <gtest/gtest.h>

#include "troops/OrdenFilas.h"

namespace {

TEST(OrdenFilas, OnlyTheKeyDecides) {
    struct TCaso {
        TOrdenFila a;
        TOrdenFila b;
        int esperado;
    };
    const TCaso casos[] = {
        {{ORDEN_FILA_FILA, 0, -1.5f, false}, {ORDEN_FILA_FILA, 1, 2.0f, false}, -1},
        {{ORDEN_FILA_FILA, 0, 3.0f, false}, {ORDEN_FILA_FILA, 1, 2.0f, false}, 1},
        {{ORDEN_FILA_FILA, 0, 2.0f, false}, {ORDEN_FILA_FILA, 1, 2.0f, true}, 0},
        // A row on the centre line ties with the marker.
        {{ORDEN_FILA_MARCA, -1, 0.0f, false}, {ORDEN_FILA_FILA, 3, 0.0f, false}, 0},
    };
    for (const TCaso& caso : casos) {
        EXPECT_EQ(CompararOrdenFilas(caso.a, caso.b), caso.esperado) << caso.a.Clave;
        EXPECT_EQ(CompararOrdenFilas(caso.b, caso.a), -caso.esperado) << caso.a.Clave;
    }
}

}  // namespace
