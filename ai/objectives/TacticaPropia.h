#pragma once
// The record of a tactic an objective owns: a presence byte, then the tactic's own record.
// Loading makes a new, not initialised tactic first; a record that fails leaves the objective
// without one.
#include <memory>
#include <new>

#include "base/Archivo.h"

class CContextoSerializacion;

// nueva() makes the empty tactic to load, of the class the owner decides (null when it cannot).
template <class T, class FNueva>
[[nodiscard]] int SerializarTacticaPropia(CArchivo* archivo, CContextoSerializacion* contexto,
                                          std::unique_ptr<T>* tactica, FNueva nueva) {
    bool presente = *tactica != nullptr;
    if (archivo->SerializarBool(&presente) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        tactica->reset();
        if (presente) {
            *tactica = nueva();
            if (!*tactica) {
                return 1;
            }
        }
    }
    if (!presente) {
        return 0;
    }
    const int resultado = (*tactica)->Serialize(archivo, contexto);
    if (resultado != 0 && !archivo->Escribiendo()) {
        tactica->reset();
    }
    return resultado;
}

// A tactic that is always of one class.
template <class T>
[[nodiscard]] int SerializarTacticaPropia(CArchivo* archivo, CContextoSerializacion* contexto,
                                          std::unique_ptr<T>* tactica) {
    return SerializarTacticaPropia(archivo, contexto, tactica, [] {
        return std::unique_ptr<T>(new (std::nothrow) T);
    });
}
