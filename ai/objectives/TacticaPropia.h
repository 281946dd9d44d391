#pragma once
// The record of a tactic an objective owns and that is always of one class: a presence byte,
// then the tactic's own record. Loading makes a new, not initialised tactic of the class first;
// a record that fails leaves the objective without one.
#include <memory>
#include <new>

#include "base/Archivo.h"

class CContextoSerializacion;

template <class T>
[[nodiscard]] int SerializarTacticaPropia(CArchivo* archivo, CContextoSerializacion* contexto,
                                          std::unique_ptr<T>* tactica) {
    bool presente = *tactica != nullptr;
    if (archivo->SerializarBool(&presente) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        tactica->reset();
        if (presente) {
            tactica->reset(new (std::nothrow) T);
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
