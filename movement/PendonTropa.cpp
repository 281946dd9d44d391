/*
 * Keeps a troop's banners as a list of points and wall sections; Init empties it, so the object
 * can be used again.
 */
#include "movement/PendonTropa.h"

#include "movement/Direccion.h"

int CPendonTropa::Init(CMundo* nuevoMundo, CTropa* nuevaTropa) {
    Vaciar();
    mundo = nuevoMundo;
    tropa = nuevaTropa;
    return 0;
}

bool CPendonTropa::Plantar(const TVector2D& punto, int32_t idMuralla) {
    return pendones.Anyadir(TPendon{punto, idMuralla}) != nullptr;
}

void CPendonTropa::Quitar(const TVector2D& punto, int32_t idMuralla) {
    for (TNodoLista<TPendon>* nodo = pendones.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TPendon& pendon = nodo->elemento;
        if (pendon.idMuralla == idMuralla && MismoPunto(pendon.punto, punto, 0.001f)) {
            pendones.QuitarNodo(nodo);
            // Returning at once also avoids reading siguiente from the node just removed.
            return;
        }
    }
}
