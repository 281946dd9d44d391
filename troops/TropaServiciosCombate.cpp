// What the attack behaviours ask of the troop: the ladder troop's stance order.
#include "troops/Tropa.h"

namespace {

// The stance action that lays or lifts the ladders.
constexpr int32_t kAccionEscalas = 13;

}  // namespace

void CTropa::OrdenEscalas(bool subir) {
    if (!control.AceptaOrdenes()) {
        return;
    }
    TOrdenTropa orden = CControlTropa::Registro(OT_POSTURA, DarPosicion2D(), 0);
    orden.tipoAccion = kAccionEscalas;
    orden.bandera = subir ? 1 : 0;
    control.EncolarOrden(orden);
}
