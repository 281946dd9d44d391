#include "combat/ComportamientoTropa.h"

int CComportamientoTropa::InitTropa(CTropa* nuevaTropa) {
    tropa = nuevaTropa;
    return 0;
}
