#pragma once
// Appending a record to the list of the fortress or wall section that then owns it.
#include "base/VectorDinamico.h"

// Appends the record and points its owner field at the new owner. 0, or 1 when out of memory
// (the record is then neither listed nor changed).
template <class T, class TDuenyo>
int AnyadirRegistroPropio(CVectorDinamico<T*>* lista, T* registro, TDuenyo* T::*campoDuenyo,
                          TDuenyo* duenyo) {
    if (lista->Insertar(registro, -1) != 0) {
        return 1;
    }
    registro->*campoDuenyo = duenyo;
    return 0;
}
