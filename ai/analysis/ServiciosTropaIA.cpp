/*
 * Orders a move through the troop's controller and sets the final heading only after the move is
 * accepted, so a refused move leaves the heading alone.
 */
#include "ai/analysis/ServiciosTropaIA.h"

#include "movement/MovimientoTropa.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"

bool OrdenarMoverTropa(CTropa* tropa, const TVector2D& punto, float rumbo, bool abandonarRuta) {
    if (!tropa || !tropa->DarControl().OrdenMover(punto, -1, !abandonarRuta, 0, 1)) {
        return false;
    }
    if (CMovimientoTropa* movimiento = tropa->DarMovimiento()) {
        movimiento->PonerOrientacionFinal(rumbo);
    }
    return true;
}
