#include "combat/ComportamientoTropaSinAtaque.h"

int CComportamientoTropaSinAtaque::InitTropa(CTropa* nuevaTropa) {
    return CComportamientoTropa::InitTropa(nuevaTropa);
}

void CComportamientoTropaSinAtaque::Actualizar() { CComportamientoTropa::Actualizar(); }

int CComportamientoTropaSinAtaque::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return CComportamientoTropa::Serializar(archivo, contexto);
}
