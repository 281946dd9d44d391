#include "combat/ComportamientoUnidadGermana.h"

#include "troops/Tropa.h"

// Without a weapon the troop has nothing to fight with: only the upkeep runs.
void CComportamientoUnidadGermana::Actualizar() {
    if (DarTropa() && DarTropa()->DarArma()) {
        CombatirEstandar(true);
    }
    CComportamientoUnidad::Actualizar();
}

int CComportamientoUnidadGermana::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarBloqueTipo(archivo, contexto, nullptr, nullptr);
}

void CComportamientoUnidadGermana::IniciarGolpe(CEnte* objetivo) {
    CComportamientoUnidad::IniciarGolpe(objetivo);
}

void CComportamientoUnidadGermana::DejarDeAtacar() {
    CComportamientoUnidad::DejarDeAtacar();
}
