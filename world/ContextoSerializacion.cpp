#include "world/ContextoSerializacion.h"

#include "base/Archivo.h"
#include "map/Muralla.h"
#include "world/Mundo.h"

namespace {

void PasarRefMuralla(CArchivo* archivo, int* resultado, CMuralla** muralla, CMundo* mundo) {
    bool presente = archivo->Escribiendo() && *muralla;
    if (archivo->SerializarBool(&presente) != 0) {
        *resultado = 1;
        return;
    }
    if (!presente) {
        if (!archivo->Escribiendo()) {
            *muralla = nullptr;
        }
        return;
    }
    int32_t id = archivo->Escribiendo() ? (*muralla)->id : -1;
    if (archivo->SerializarEntero32(&id) != 0) {
        *resultado = 1;
        return;
    }
    if (!archivo->Escribiendo()) {
        *muralla = mundo ? mundo->DarMapa().DarMurallaPorId(id) : nullptr;
        *resultado = *muralla ? 0 : 1;
    }
}

}  // namespace

void SerializarRefMuralla(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                          CMuralla** muralla, CMundo* mundo) {
    if (*resultado != 0) {
        return;
    }
    *resultado = SaltarBloqueArchivo(archivo);
    if (*resultado == 0) {
        PasarRefMuralla(archivo, resultado, muralla, mundo);
    }
    if (*resultado == 0) {
        *resultado = SaltarBloqueArchivo(archivo);
    }
}
