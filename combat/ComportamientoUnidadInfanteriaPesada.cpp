#include "combat/ComportamientoUnidadInfanteriaPesada.h"

void CComportamientoUnidadInfanteriaPesada::Actualizar() {
    CombatirEstandar(true);
    CComportamientoUnidad::Actualizar();
}

int CComportamientoUnidadInfanteriaPesada::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarBloqueTipo(archivo, contexto, nullptr, nullptr);
}

void CComportamientoUnidadInfanteriaPesada::IniciarGolpe(CEnte* objetivo) {
    CComportamientoUnidad::IniciarGolpe(objetivo);
}

void CComportamientoUnidadInfanteriaPesada::CombatirRigido() {
    CComportamientoUnidad::CombatirRigido();
}
