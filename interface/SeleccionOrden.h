#pragma once
// The selection as the game manager's issue operations take it: one entry per selected
// reference, in selection order, freed with the holder.
#include <vector>

#include "interface/RefEnte.h"
#include "orders/CodificadorOrdenes.h"

class CSeleccionOrden {
public:
    explicit CSeleccionOrden(const std::vector<TRefEnte*>& refs);
    ~CSeleccionOrden();
    CSeleccionOrden(const CSeleccionOrden&) = delete;
    CSeleccionOrden& operator=(const CSeleccionOrden&) = delete;

    TListaSeleccion* Lista() { return &lista; }
    bool EstaVacia() const { return entradas.empty(); }

private:
    TListaSeleccion lista;
    std::vector<TEntradaSeleccion> entradas;
};
