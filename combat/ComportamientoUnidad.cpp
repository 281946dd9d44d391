#include "combat/ComportamientoUnidad.h"

#include "troops/Unidad.h"

int CComportamientoUnidad::Init(CUnidad* nuevaUnidad) {
    unidad = nuevaUnidad;
    return 0;
}

void CComportamientoUnidad::RecibirDanyo(int32_t cantidad, int32_t, int32_t) {
    if (unidad) {
        unidad->RecibirDanyo(cantidad);
    }
}
