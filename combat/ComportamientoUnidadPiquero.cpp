#include "combat/ComportamientoUnidadPiquero.h"

// Pikemen keep their pikes as they are: no idle countdown.
void CComportamientoUnidadPiquero::Actualizar() {
    CombatirEstandar(false);
    CComportamientoUnidad::Actualizar();
}

int CComportamientoUnidadPiquero::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarBloqueTipo(archivo, contexto, nullptr, nullptr);
}
