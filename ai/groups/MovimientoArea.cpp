/*
 * Keeps two borrowed pointers: Init refuses a null area or world and leaves the old pair bound,
 * End clears both, and saving passes one empty block.
 */
#include "ai/groups/MovimientoArea.h"

#include "base/Archivo.h"

int CMovimientoArea::Init(CAreaCeldas* nuevaArea, CMundo* nuevoMundo) {
    if (!nuevaArea || !nuevoMundo) {
        return 1;
    }
    Enlazar(nuevaArea, nuevoMundo);
    return 0;
}

void CMovimientoArea::End() {
    Enlazar(nullptr, nullptr);
}

void CMovimientoArea::Enlazar(CAreaCeldas* nuevaArea, CMundo* nuevoMundo) {
    area = nuevaArea;
    mundo = nuevoMundo;
}

int CMovimientoArea::Serializar(CArchivo* archivo, CContextoSerializacion*) {
    return SaltarBloqueArchivo(archivo);
}
