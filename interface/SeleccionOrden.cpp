#include "interface/SeleccionOrden.h"

CSeleccionOrden::CSeleccionOrden(const std::vector<TRefEnte*>& refs) {
    // The entries live in the vector, sized once, so the list's pointers stay valid.
    entradas.reserve(refs.size());
    for (const TRefEnte* ref : refs) {
        if (ref == nullptr) continue;
        entradas.push_back(TEntradaSeleccion{ref->id, ref->tipo});
    }
    for (TEntradaSeleccion& entrada : entradas) lista.Anyadir(&entrada);
}

CSeleccionOrden::~CSeleccionOrden() { lista.Vaciar(); }
