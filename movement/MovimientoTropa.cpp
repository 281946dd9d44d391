#include "movement/MovimientoTropa.h"

#include "map/Muralla.h"
#include "troops/Tropa.h"

int CMovimientoTropa::Init(CTropa* nuevaTropa) {
    (void)CMovimiento::Init();
    tropa = nuevaTropa;
    return 0;
}

void CMovimientoTropa::PonerVelocidad(float nueva) {
    if ((flags & FLAG_MOVIMIENTO_VELOCIDAD_FIJA) == 0) {
        fVelocidad = nueva;
    }
}

void CMovimientoTropa::PonerMuralla(CMuralla* muralla) {
    CMovimiento::PonerMuralla(muralla);
    enPuerta = muralla && muralla->tipo == MURALLA_PUERTA ? 1 : 0;
}

void CMovimientoTropa::DarCentroFormacion(TVector2D* punto) const {
    if (tropa) {
        *punto = tropa->DarPosicion2D();
    }
}

bool CMovimientoTropa::PonerDestino(const TVector2D& punto, int32_t muralla) {
    destino = punto;
    murallaDestino = muralla;
    return true;
}
