/*
 * Gives light infantry its own choice of opponent by passing both searches, within one troop or at
 * large, to the shared infantry helpers, which receive this behaviour and report through the
 * output pointers. Saving and loading go through the common routine for typed troop behaviours.
 */
#include "combat/ComportamientoTropaInfanteriaLigera.h"

#include "combat/ComportamientoTropaTipos.h"

int CComportamientoTropaInfanteriaLigera::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarComportamientoTropaTipo(this, archivo, contexto);
}

// The unnamed value plays no part in the choice.
void CComportamientoTropaInfanteriaLigera::BuscarRivalEnTropa(CUnidad* unidad, int32_t idTropa,
                                                int32_t /*valor*/, bool soloExterior,
                                                CUnidad** rival, float* distancia2) {
    BuscarRivalInfanteriaEnTropa(*this, unidad, idTropa, soloExterior, true, rival, distancia2);
}

void CComportamientoTropaInfanteriaLigera::BuscarRival(CUnidad* unidad, int32_t /*valor*/, bool soloExterior,
                                         CUnidad** rival, float* distancia2) {
    BuscarRivalInfanteria(*this, unidad, soloExterior, rival, distancia2);
}
