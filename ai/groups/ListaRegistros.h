#pragma once
// Saved lists of small records as the group actions and tactics keep them: a 32-bit count, then
// each record (in its own block where the record's routine steps one). Both directions; a load
// empties the list first and checks the count against the bytes left, so a damaged count fails
// instead of allocating.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Archivo.h"
#include "base/Lista.h"

// Continues a sequence: each step runs only while *resultado is 0 and leaves its error there.
// pasar(T*) saves or loads one record and answers 0 or an error.
template <class T, class F>
void SerializarListaRegistros(CArchivo* archivo, int* resultado, CLista<T>* lista,
                              int64_t bytesPorElemento, F&& pasar) {
    int32_t cuenta = lista->DarNumElementos();
    SerializarSiOk32(archivo, nullptr, resultado, &cuenta);
    if (*resultado != 0) {
        return;
    }
    if (archivo->Escribiendo()) {
        for (auto* nodo = lista->DarCabeza(); nodo && *resultado == 0; nodo = nodo->siguiente) {
            *resultado = pasar(&nodo->elemento);
        }
        return;
    }
    lista->Vaciar();
    if (!CuentaLegible(archivo, cuenta, bytesPorElemento)) {
        *resultado = 1;
        return;
    }
    for (int32_t i = 0; i < cuenta && *resultado == 0; ++i) {
        T entrada{};
        *resultado = pasar(&entrada);
        if (*resultado == 0 && !lista->Anyadir(entrada)) {
            *resultado = 1;
        }
    }
}

// The same for records a vector owns through pointers: a load makes the records anew. 0, or 1.
template <class T, class F>
[[nodiscard]] int SerializarVectorRegistros(CArchivo* archivo,
                                            std::vector<std::unique_ptr<T>>* registros,
                                            int64_t bytesPorElemento, F&& pasar) {
    auto cuenta = static_cast<int32_t>(registros->size());
    if (archivo->SerializarEntero32(&cuenta) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        registros->clear();
        if (!CuentaLegible(archivo, cuenta, bytesPorElemento)) {
            return 1;
        }
        for (int32_t i = 0; i < cuenta; i++) {
            registros->push_back(std::make_unique<T>());
        }
    }
    for (auto& registro : *registros) {
        if (pasar(registro.get()) != 0) {
            return 1;
        }
    }
    return 0;
}

// The least bytes of a saved pair.
constexpr int64_t kBytesParEnBloque = 8;

// Two 32-bit values in their own block. 0, or the first failing step's error.
[[nodiscard]] inline int SerializarParEnBloque(CArchivo* archivo, int32_t* a, int32_t* b) {
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, nullptr, &resultado, a);
    SerializarSiOk32(archivo, nullptr, &resultado, b);
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
