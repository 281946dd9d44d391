#include "combat/ComportamientoTropaPiquero.h"

int CComportamientoTropaPiquero::InitTropa(CTropa* nuevaTropa) {
    return CComportamientoTropa::InitTropa(nuevaTropa);
}

void CComportamientoTropaPiquero::Actualizar() { CComportamientoTropa::Actualizar(); }

int CComportamientoTropaPiquero::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return CComportamientoTropa::Serializar(archivo, contexto);
}

void CComportamientoTropaPiquero::BuscarRivalEnTropa(CUnidad* unidad, int32_t idTropa,
                                                     int32_t valor, bool soloExterior,
                                                     CUnidad** rival, float* distancia2) {
    CComportamientoTropa::BuscarRivalEnTropa(unidad, idTropa, valor, soloExterior, rival,
                                             distancia2);
}

void CComportamientoTropaPiquero::BuscarRival(CUnidad* unidad, int32_t valor, bool soloExterior,
                                              CUnidad** rival, float* distancia2) {
    CComportamientoTropa::BuscarRival(unidad, valor, soloExterior, rival, distancia2);
}
