#include "movement/MovimientoTropa.h"

#include "map/MapaLogico.h"
#include "troops/Tropa.h"

int CMovimientoTropa::Init(CTropa* nuevaTropa) {
    tropa = nuevaTropa;
    return 0;
}

void CMovimientoTropa::PonerVelocidad(float nueva) {
    if ((flags & FLAG_MOVIMIENTO_VELOCIDAD_FIJA) == 0) {
        velocidad = nueva;
    }
}

void CMovimientoTropa::PonerMuralla(int32_t id) {
    CMovimiento::PonerMuralla(id);
    const CMapaLogico* mapa = tropa ? tropa->DarMapa() : nullptr;
    enPuerta = id != -1 && mapa && mapa->EsPuertaMuralla(id) ? 1 : 0;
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
