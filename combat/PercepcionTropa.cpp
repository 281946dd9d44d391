/*
 * Binds a perception to its troop, factor and ranges, starts the refresh count over, and saves
 * through the shared empty block.
 */
#include "combat/PercepcionTropa.h"

#include "combat/BloqueVacio.h"

int CPercepcionTropa::Init(CTropa* nuevaTropa, float nuevoFactor, float nuevoRadioCerca,
                           float nuevoRadioLejos) {
    tropa = nuevaTropa;
    factor = nuevoFactor;
    radioCerca = nuevoRadioCerca;
    radioLejos = nuevoRadioLejos;
    refrescos = 0;
    return 0;
}

int CPercepcionTropa::Serializar(CArchivo* archivo, CContextoSerializacion*) {
    return SerializarBloqueVacio(archivo);
}
