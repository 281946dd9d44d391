#include "ai/analysis/ServiciosTropaIA.h"

#include "movement/MovimientoTropa.h"
#include "troops/CerebroTropa.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"

bool EstaTropaQuieta(const CTropa* tropa) {
    if (!tropa) {
        return false;
    }
    const CControlTropa& control = tropa->DarControl();
    const CCerebroTropa* cerebro = tropa->DarCerebro();
    return control.DarEstado() == ESTADO_QUIETO && control.DarSubestado() == SUBESTADO_QUIETO &&
           !(cerebro && cerebro->DarNumDestinos() > 0);
}

bool OrdenarMoverTropa(CTropa* tropa, const TVector2D& punto, float rumbo, bool abandonarRuta) {
    if (!tropa || !tropa->DarControl().OrdenMover(punto, -1, !abandonarRuta, 0, 1)) {
        return false;
    }
    if (CMovimientoTropa* movimiento = tropa->DarMovimiento()) {
        movimiento->PonerOrientacionFinal(rumbo);
    }
    return true;
}
