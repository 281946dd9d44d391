#pragma once
// Where the dispatcher hands every executed order: the recorder of the game's order sequence.
// It writes the order again from its type, its decoded values and its selection, so a replay
// runs the same order through the same dispatcher.
#include <cstdint>

#include "orders/CodificadorOrdenes.h"

class IGrabadorOrdenes {
public:
    virtual ~IGrabadorOrdenes() = default;
    virtual void GrabarOrden(int32_t tipo, const TValoresOrden& valores,
                             TListaSeleccion* seleccion) = 0;
};
