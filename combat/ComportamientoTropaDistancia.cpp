#include "combat/ComportamientoTropaDistancia.h"

#include "combat/ComportamientoTropaTipos.h"

int CComportamientoTropaDistancia::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarComportamientoTropaTipo(this, archivo, contexto);
}

void CComportamientoTropaDistancia::AtacarTropa(CTropa* objetivo) {
    CComportamientoTropa::AtacarTropa(objetivo);
}

void CComportamientoTropaDistancia::BuscarRivalEnTropa(CUnidad* unidad, int32_t idTropa,
                                                       int32_t /*valor*/, bool soloExterior,
                                                       CUnidad** rival, float* distancia2) {
    BuscarRivalMenosAtacadoEnTropa(*this, unidad, idTropa, soloExterior,
                                   ProporcionRivalDistancia(*this), rival, distancia2);
}

void CComportamientoTropaDistancia::BuscarRival(CUnidad* unidad, int32_t /*valor*/,
                                                bool soloExterior, CUnidad** rival,
                                                float* distancia2) {
    BuscarRivalMenosAtacado(*this, unidad, soloExterior, ProporcionRivalDistancia(*this), rival,
                            distancia2);
}
