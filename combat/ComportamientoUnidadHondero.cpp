#include "combat/ComportamientoUnidadHondero.h"

void CComportamientoUnidadHondero::Actualizar() {
    CComportamientoUnidad::Actualizar();
}

int CComportamientoUnidadHondero::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarBloqueTipo(archivo, contexto, nullptr, &cuentaHonda);
}

int CComportamientoUnidadHondero::Init(CUnidad* nuevaUnidad) {
    const int resultado = CComportamientoUnidad::Init(nuevaUnidad);
    cuentaHonda = 0;
    return resultado;
}

void CComportamientoUnidadHondero::ArmaPreparada() {
    CComportamientoUnidad::ArmaPreparada();
}
