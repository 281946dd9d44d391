#pragma once
// The saved block of a sub-object whose own state lands later (a behaviour, a controller, a body,
// a brain's extension, a perception list): a block step in and out around nothing, so that the
// owner's block keeps its shape and a later block can be read past it.
#include "base/Archivo.h"

// 0, or 1 without an archive, or the block step's error.
[[nodiscard]] inline int SerializarBloqueVacio(CArchivo* archivo) {
    if (!archivo) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
