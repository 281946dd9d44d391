#include "combat/ComportamientoTropaCazador.h"

void CComportamientoTropaCazador::BuscarRivalEnTropa(CUnidad* unidad, int32_t idTropa,
                                                     int32_t valor, bool soloExterior,
                                                     CUnidad** rival, float* distancia2) {
    CComportamientoTropa::BuscarRivalEnTropa(unidad, idTropa, valor, soloExterior, rival,
                                             distancia2);
}

void CComportamientoTropaCazador::BuscarRival(CUnidad* unidad, int32_t valor, bool soloExterior,
                                              CUnidad** rival, float* distancia2) {
    CComportamientoTropa::BuscarRival(unidad, valor, soloExterior, rival, distancia2);
}
