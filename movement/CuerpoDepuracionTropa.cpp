/*
 * Copies its troop's position at Init and on each update; without a troop the position stays.
 */
#include "movement/CuerpoDepuracionTropa.h"

#include "troops/Tropa.h"

int CDepuracionTropa::Init(CTropa* nuevaTropa, CMundo* nuevoMundo) {
    tropa = nuevaTropa;
    mundo = nuevoMundo;
    Actualizar();
    return 0;
}

void CDepuracionTropa::Actualizar() {
    if (tropa) {
        posicion = tropa->DarPosicion3D();
    }
}
