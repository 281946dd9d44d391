#pragma once
// A whole world's block of a saved game through a file: written, read back into a world, and
// the first byte where two saved forms part.
#include <string>

#include "tests/base/ArchivoPrueba.h"
#include "tests/base/PasoArchivo.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

// The result of the world's pass over the file in that direction.
inline int PasarMundo(CMundo* mundo, bool escribir, const std::string& ruta) {
    CContextoSerializacion contexto;
    return prueba::Pasar(ruta, escribir, [&](CArchivo* archivo) {
        return mundo->Serializar(archivo, &contexto);
    });
}

// The bytes the world saves; empty when the save fails.
inline prueba::TBytesArchivo GuardarMundo(CMundo* mundo, const std::string& ruta) {
    return PasarMundo(mundo, true, ruta) == 0 ? prueba::Leer(ruta) : prueba::TBytesArchivo{};
}

inline int CargarMundo(CMundo* mundo, const std::string& ruta) {
    return PasarMundo(mundo, false, ruta);
}

// The offset of the first byte that differs, the shorter length when one is a prefix of the
// other, or -1 when both are the same.
inline long PrimeraDiferencia(const prueba::TBytesArchivo& a, const prueba::TBytesArchivo& b) {
    const size_t comun = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < comun; i++) {
        if (a[i] != b[i]) {
            return static_cast<long>(i);
        }
    }
    return a.size() == b.size() ? -1 : static_cast<long>(comun);
}
