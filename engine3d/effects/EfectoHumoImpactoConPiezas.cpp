/*
 * Joins debris and dust into one effect: each part's setup goes to the shared compound routine as
 * a callable, and a burst is forwarded to both.
 */
#include "engine3d/effects/EfectoHumoImpactoConPiezas.h"

int32_t CEfectoHumoImpactoConPiezas::Init(CListaEfectos* nuevaLista,
                                          const TParamsHumoImpacto* bocanadas,
                                          const TParamsPiezasRotas* nuevasPiezas) {
    // The debris goes first but reads the second record.
    return IniciarPartes(
        nuevaLista, bocanadas, nuevasPiezas, &piezas,
        [&] { return piezas.Init(nuevaLista, &segundo); }, &humo,
        [&] { return humo.Init(nuevaLista, nullptr, &primero); });
}

void CEfectoHumoImpactoConPiezas::Estallar() {
    piezas.Estallar();
    humo.Estallar();
}
