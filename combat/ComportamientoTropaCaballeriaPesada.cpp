/*
 * Each method forwards its arguments unchanged to CComportamientoTropa, so this type adds no
 * search rule or saved state of its own, and a change to the base searches changes its behaviour
 * too.
 */
#include "combat/ComportamientoTropaCaballeriaPesada.h"

int CComportamientoTropaCaballeriaPesada::Serializar(CArchivo* archivo,
                                                     CContextoSerializacion* contexto) {
    return CComportamientoTropa::Serializar(archivo, contexto);
}

void CComportamientoTropaCaballeriaPesada::BuscarRivalEnTropa(CUnidad* unidad, int32_t idTropa,
                                                              int32_t valor, bool soloExterior,
                                                              CUnidad** rival, float* distancia2) {
    // The qualified name selects the base version; a plain call would enter this override again
    // without end.
    CComportamientoTropa::BuscarRivalEnTropa(unidad, idTropa, valor, soloExterior, rival,
                                             distancia2);
}

void CComportamientoTropaCaballeriaPesada::BuscarRival(CUnidad* unidad, int32_t valor,
                                                       bool soloExterior, CUnidad** rival,
                                                       float* distancia2) {
    CComportamientoTropa::BuscarRival(unidad, valor, soloExterior, rival, distancia2);
}
