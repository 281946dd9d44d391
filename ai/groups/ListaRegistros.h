#pragma once
// Saved lists of small records as the group actions, tactics and objectives keep them: a 32-bit
// count, then each record (in its own block where the record's routine steps one). Both
// directions; a load empties the list first and checks the count against the bytes left, so a
// damaged count fails instead of allocating. And the small steps their records continue with.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "base/Archivo.h"
#include "base/Lista.h"

// Continue a sequence as SerializarSiOk32 does: a block step; bools in order.
inline void SaltarBloqueSiOk(CArchivo* archivo, int* resultado) {
    if (*resultado == 0) {
        *resultado = SaltarBloqueArchivo(archivo);
    }
}
inline void SerializarBoolsSiOk(CArchivo* archivo, int* resultado,
                                std::initializer_list<bool*> campos) {
    for (bool* campo : campos) {
        if (*resultado == 0) {
            *resultado = archivo->SerializarBool(campo);
        }
    }
}

// Values a vector holds: a count, then each item through campos(T&), which answers 0 or an
// error. A load checks the count against the bytes left, then makes that many default items.
template <class T, class F>
[[nodiscard]] int SerializarVectorValores(CArchivo* archivo, CContextoSerializacion* contexto,
                                          std::vector<T>* lista, int64_t bytesPorElemento,
                                          F&& campos) {
    int resultado = 0;
    int32_t cuenta = int32_t(lista->size());
    SerializarSiOk32(archivo, contexto, &resultado, &cuenta);
    if (resultado != 0) {
        return resultado;
    }
    if (!archivo->Escribiendo()) {
        if (!CuentaLegible(archivo, cuenta, bytesPorElemento)) {
            return 1;
        }
        lista->clear();
        lista->resize(size_t(cuenta));
    }
    for (T& elemento : *lista) {
        if (resultado == 0) resultado = campos(elemento);
    }
    return resultado;
}

// The same for 32-bit values.
[[nodiscard]] inline int SerializarVectorEnteros(CArchivo* archivo,
                                                 CContextoSerializacion* contexto,
                                                 std::vector<int32_t>* lista) {
    return SerializarVectorValores(archivo, contexto, lista, 4, [&](int32_t& valor) {
        int resultado = 0;
        SerializarSiOk32(archivo, contexto, &resultado, &valor);
        return resultado;
    });
}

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
