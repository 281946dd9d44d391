/*
 * Runs the shared standard combat step, idle countdown included, before the base update, and saves
 * no fields of its own.
 */
#include "combat/ComportamientoUnidadInfanteriaLigera.h"

void CComportamientoUnidadInfanteriaLigera::Actualizar() {
    CombatirEstandar(true);
    CComportamientoUnidad::Actualizar();
}

int CComportamientoUnidadInfanteriaLigera::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarBloqueTipo(archivo, contexto, nullptr, nullptr);
}
