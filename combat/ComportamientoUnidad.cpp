#include "combat/ComportamientoUnidad.h"

#include <algorithm>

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

void CComportamientoUnidad::Curar(int32_t cantidad) {
    if (unidad) {
        const int64_t sumada = static_cast<int64_t>(unidad->DarVida()) + cantidad;
        unidad->PonerVida(static_cast<int32_t>(std::min<int64_t>(sumada, unidad->DarVidaMaxima())));
    }
}
