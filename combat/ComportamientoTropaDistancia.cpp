#include "combat/ComportamientoTropaDistancia.h"

int CComportamientoTropaDistancia::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return CComportamientoTropa::Serializar(archivo, contexto);
}

void CComportamientoTropaDistancia::AtacarTropa(CTropa* objetivo) {
    CComportamientoTropa::AtacarTropa(objetivo);
}

void CComportamientoTropaDistancia::BuscarRivalEnTropa(CUnidad* unidad, int32_t idTropa,
                                                       int32_t valor, bool soloExterior,
                                                       CUnidad** rival, float* distancia2) {
    CComportamientoTropa::BuscarRivalEnTropa(unidad, idTropa, valor, soloExterior, rival,
                                             distancia2);
}

void CComportamientoTropaDistancia::BuscarRival(CUnidad* unidad, int32_t valor, bool soloExterior,
                                                CUnidad** rival, float* distancia2) {
    CComportamientoTropa::BuscarRival(unidad, valor, soloExterior, rival, distancia2);
}
