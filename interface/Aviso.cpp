/*
 * Passes one notice through the archive in a fixed field order, the same calls serving for reading
 * and writing, and returns 1 at the first call that fails.
 */
#include "interface/Aviso.h"

#include "base/Archivo.h"

namespace {

// The entity's reference, framed as a block of its own.
int SerializarRef(CArchivo* archivo, TRefEnte* ref) {
    if (SaltarBloqueArchivo(archivo) != 0 || archivo->SerializarEntero32(&ref->id) != 0 ||
        archivo->SerializarEntero32(&ref->tipo) != 0) {
        return 1;
    }
    return SaltarBloqueArchivo(archivo);
}

}  // namespace

int TAviso::Serializar(CArchivo* archivo) {
    if (archivo == nullptr || SaltarBloqueArchivo(archivo) != 0 ||
        archivo->SerializarEntero32(&tipo) != 0 || archivo->SerializarEntero32(&vida) != 0 ||
        archivo->SerializarEntero32(&destello) != 0 || archivo->SerializarVector2(&punto) != 0) {
        return 1;
    }
    bool conRef = ref.has_value();
    if (archivo->SerializarBool(&conRef) != 0) {
        return 1;
    }
    // When reading, the flag just read decides whether there is a reference: an old one is dropped
    // and a new one made here, since SerializarRef fills it in place.
    if (!archivo->Escribiendo()) {
        ref.reset();
        if (conRef) ref.emplace();
    }
    if ((conRef && SerializarRef(archivo, &*ref) != 0) ||
        archivo->SerializarEntero32(&color) != 0 || archivo->SerializarEntero32(&aux1) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) aux2 = aux1;
    return SaltarBloqueArchivo(archivo);
}
