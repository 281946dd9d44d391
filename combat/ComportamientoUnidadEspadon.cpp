#include "combat/ComportamientoUnidadEspadon.h"

int CComportamientoUnidadEspadon::Init(CUnidad* nuevaUnidad) {
    const int resultado = CComportamientoUnidadInfanteriaLigera::Init(nuevaUnidad);
    danyoBarrido = -1;
    return resultado;
}

void CComportamientoUnidadEspadon::ResolverGolpe() {
    CComportamientoUnidad::ResolverGolpe();
}

void CComportamientoUnidadEspadon::GolpearUnidad(CUnidad* objetivo) {
    CComportamientoUnidad::GolpearUnidad(objetivo);
}

// The light infantry's whole record comes first, then the sweep damage.
int CComportamientoUnidadEspadon::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    const TSerializarPadre padre = [](CComportamientoUnidad* comportamiento, CArchivo* a,
                                      CContextoSerializacion* c) {
        return static_cast<CComportamientoUnidadEspadon*>(comportamiento)
            ->CComportamientoUnidadInfanteriaLigera::Serializar(a, c);
    };
    return SerializarBloqueTipo(archivo, contexto, padre, &danyoBarrido);
}
