#include "combat/ComportamientoTropaGermana.h"

void CComportamientoTropaGermana::Actualizar() { CComportamientoTropa::Actualizar(); }

void CComportamientoTropaGermana::DejarDeAtacar(bool forzado) {
    CComportamientoTropa::DejarDeAtacar(forzado);
}

void CComportamientoTropaGermana::Enfrentar(CTropa* otra) { CComportamientoTropa::Enfrentar(otra); }

void CComportamientoTropaGermana::BuscarRivalEnTropa(CUnidad* unidad, int32_t idTropa,
                                                     int32_t valor, bool soloExterior,
                                                     CUnidad** rival, float* distancia2) {
    CComportamientoTropa::BuscarRivalEnTropa(unidad, idTropa, valor, soloExterior, rival,
                                             distancia2);
}

void CComportamientoTropaGermana::BuscarRival(CUnidad* unidad, int32_t valor, bool soloExterior,
                                              CUnidad** rival, float* distancia2) {
    CComportamientoTropa::BuscarRival(unidad, valor, soloExterior, rival, distancia2);
}
