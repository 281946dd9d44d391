#include "combat/ComportamientoUnidadPartha.h"

void CComportamientoUnidadPartha::Actualizar() {
    CComportamientoUnidad::Actualizar();
}

int CComportamientoUnidadPartha::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarBloqueTipo(archivo, contexto, nullptr, nullptr);
}

void CComportamientoUnidadPartha::ArmaDescargada() {
    CComportamientoUnidad::ArmaDescargada();
}
