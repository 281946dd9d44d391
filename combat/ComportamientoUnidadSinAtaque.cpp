#include "combat/ComportamientoUnidadSinAtaque.h"

// It only burns: no target, no upkeep, not even the tick count.
void CComportamientoUnidadSinAtaque::Actualizar() {
    PonerEnCombateRaiz(false);
    PonerIdObjetivo(-1);
    if ((DarFlags() & FLAG_COMPORTAMIENTO_ARDIENDO) != 0) {
        ActualizarFuego();
    }
}
