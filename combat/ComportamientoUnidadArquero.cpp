#include "combat/ComportamientoUnidadArquero.h"

void CComportamientoUnidadArquero::Actualizar() {
    CComportamientoUnidad::Actualizar();
}

int CComportamientoUnidadArquero::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarBloqueTipo(archivo, contexto, nullptr, nullptr);
}

void CComportamientoUnidadArquero::GolpeTerminado() {
    CComportamientoUnidad::GolpeTerminado();
}
