#pragma once
// A whole world's block of a saved game through a file: written, read back into a world, and
// the first byte where two saved forms part; and an object of the world through a file with its
// serialization context.
#include <string>

#include "tests/base/ArchivoPrueba.h"
#include "tests/base/PasoArchivo.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace prueba {

// The result of the object's pass over the file in that direction, with what the caller put in
// the context.
template <class T>
int PasarObjeto(const std::string& ruta, bool escribir, T* objeto,
                CContextoSerializacion* contexto) {
    return Pasar(ruta, escribir,
                 [&](CArchivo* archivo) { return objeto->Serializar(archivo, contexto); });
}

// The same with the world alone in the context, as most of its objects need.
template <class T>
int PasarEnMundo(const std::string& ruta, bool escribir, T* objeto, CMundo* mundo) {
    CContextoSerializacion contexto;
    contexto.PonerMundo(mundo);
    return PasarObjeto(ruta, escribir, objeto, &contexto);
}

}  // namespace prueba

// The result of the world's pass over the file in that direction.
inline int PasarMundo(CMundo* mundo, bool escribir, const std::string& ruta) {
    CContextoSerializacion contexto;
    return prueba::PasarObjeto(ruta, escribir, mundo, &contexto);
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
