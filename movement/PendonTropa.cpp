#include "movement/PendonTropa.h"

int CPendonTropa::Init(CMundo* nuevoMundo, CTropa* nuevaTropa) {
    Vaciar();
    mundo = nuevoMundo;
    tropa = nuevaTropa;
    return 0;
}

bool CPendonTropa::Plantar(const TVector2D& punto, int32_t idMuralla) {
    return pendones.Anyadir(TPendon{punto, idMuralla}) != nullptr;
}
