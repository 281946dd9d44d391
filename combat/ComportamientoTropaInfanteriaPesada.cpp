/*
 * Forwards saving and both opponent searches unchanged to the general troop behaviour, so heavy
 * infantry follows the inherited rules.
 */
#include "combat/ComportamientoTropaInfanteriaPesada.h"

int CComportamientoTropaInfanteriaPesada::Serializar(CArchivo* archivo,
                                                     CContextoSerializacion* contexto) {
    return CComportamientoTropa::Serializar(archivo, contexto);
}

// Unlike the light infantry's search, this one passes valor on, so it still counts in the
// inherited choice.
void CComportamientoTropaInfanteriaPesada::BuscarRivalEnTropa(CUnidad* unidad, int32_t idTropa,
                                                              int32_t valor, bool soloExterior,
                                                              CUnidad** rival, float* distancia2) {
    CComportamientoTropa::BuscarRivalEnTropa(unidad, idTropa, valor, soloExterior, rival,
                                             distancia2);
}

// A change to the inherited search reaches heavy infantry directly, since nothing is altered on
// the way.
void CComportamientoTropaInfanteriaPesada::BuscarRival(CUnidad* unidad, int32_t valor,
                                                       bool soloExterior, CUnidad** rival,
                                                       float* distancia2) {
    CComportamientoTropa::BuscarRival(unidad, valor, soloExterior, rival, distancia2);
}
