#include "combat/ControlUnidad.h"

#include <new>

#include "combat/BloqueVacio.h"

int CControlUnidad::Init(CUnidad* nuevaUnidad) {
    unidad = nuevaUnidad;
    ultimaOrden = TOrdenTropa();
    tipoAccion = kSinAccion;
    numOrdenes = 0;
    ticks = 0;
    return 0;
}

int CControlUnidad::EjecutarOrden(const TOrdenTropa& orden) {
    ultimaOrden = orden;
    tipoAccion = orden.tipoAccion;
    numOrdenes++;
    return 0;
}

int CControlUnidad::Serializar(CArchivo* archivo, CContextoSerializacion*) {
    return SerializarBloqueVacio(archivo);
}

CControlUnidad* CrearControlOrdenesCarga(int32_t tipo) {
    return tipo == kTipoControlUnidad ? new (std::nothrow) CControlUnidad : nullptr;
}
