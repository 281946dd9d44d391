/*
 * Serialization and both opponent searches are delegated to shared functions that receive this
 * behaviour as an argument. No state is kept between calls, and valor plays no part in either
 * search.
 */
#include "combat/ComportamientoTropaCenturion.h"

#include "combat/ComportamientoTropaTipos.h"

int CComportamientoTropaCenturion::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarComportamientoTropaTipo(this, archivo, contexto);
}

void CComportamientoTropaCenturion::BuscarRivalEnTropa(CUnidad* unidad, int32_t idTropa,
                                                int32_t /*valor*/, bool soloExterior,
                                                CUnidad** rival, float* distancia2) {
    // The search is limited to the troop idTropa; BuscarRival below takes no troop id.
    BuscarRivalCuerpoACuerpoEnTropa(*this, unidad, idTropa, soloExterior, true, rival,
                                    distancia2);
}

void CComportamientoTropaCenturion::BuscarRival(CUnidad* unidad, int32_t /*valor*/, bool soloExterior,
                                         CUnidad** rival, float* distancia2) {
    BuscarRivalCuerpoACuerpo(*this, unidad, soloExterior, rival, distancia2);
}
