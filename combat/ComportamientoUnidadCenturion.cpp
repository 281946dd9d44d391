#include "combat/ComportamientoUnidadCenturion.h"

// Held in a net with its weapon sheathed, the centurion checks its weapon in the next update.
void CComportamientoUnidadCenturion::Actualizar() {
    CombatirEstandar(true);
    const uint32_t enRedEnfundada = FLAG_COMPORTAMIENTO_EN_RED | FLAG_COMPORTAMIENTO_ARMA_DESENFUNDADA;
    if ((DarFlags() & enRedEnfundada) == FLAG_COMPORTAMIENTO_EN_RED) {
        PonerCuentaReposo(0);
    }
    CComportamientoUnidad::Actualizar();
}

int CComportamientoUnidadCenturion::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarBloqueTipo(archivo, contexto, nullptr, nullptr);
}
