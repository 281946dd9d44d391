#include "combat/ComportamientoUnidadCaballeriaPesada.h"

#include "troops/Tropa.h"

// Without a weapon the troop has nothing to fight with: only the upkeep runs.
void CComportamientoUnidadCaballeriaPesada::Actualizar() {
    if (DarTropa() && DarTropa()->DarArma()) {
        CombatirEstandar(true);
    }
    CComportamientoUnidad::Actualizar();
}

int CComportamientoUnidadCaballeriaPesada::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarBloqueTipo(archivo, contexto, nullptr, nullptr);
}
