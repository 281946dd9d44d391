#include "movement/MovimientoTropa.h"

int CMovimientoTropa::Init(CTropa* nuevaTropa) {
    tropa = nuevaTropa;
    return 0;
}

void CMovimientoTropa::PonerVelocidad(float nueva) {
    if ((flags & FLAG_MOVIMIENTO_VELOCIDAD_FIJA) == 0) {
        velocidad = nueva;
    }
}

bool CMovimientoTropa::PonerDestino(const TVector2D& punto, int32_t muralla) {
    destino = punto;
    murallaDestino = muralla;
    return true;
}
