#pragma once
// A two-dimensional matrix in one element block, read as m[fila][columna]. Re-initialising to a
// size that fits the current block keeps it.
#include <climits>
#include <cstdint>
#include <type_traits>

#include "base/GestorMemoria.h"

template <class T>
class CMatriz2D {
    static_assert(std::is_trivially_copyable_v<T>, "matrix elements are plain values");

public:
    CMatriz2D() = default;
    ~CMatriz2D() { Liberar(); }
    CMatriz2D(const CMatriz2D&) = delete;
    CMatriz2D& operator=(const CMatriz2D&) = delete;

    // Sizes the matrix to filas x columnas elements (their values are not set). Returns 1 and
    // leaves the matrix invalid for a negative or too large size or when out of memory, else 0.
    [[nodiscard]] int Init(int filas, int columnas) {
        int64_t total = static_cast<int64_t>(filas) * columnas;
        if (filas < 0 || columnas < 0 || total > INT_MAX / static_cast<int64_t>(sizeof(T))) {
            Liberar();
            return 1;
        }
        if (!valida || capacidad < total) {
            Liberar();
            elementos = static_cast<T*>(Reservar(sizeof(T) * total));
            if (total > 0 && !elementos) {
                return 1;
            }
        } else if (filas != numFilas) {
            ::Liberar(punteroFilas);
            punteroFilas = nullptr;
        }
        if (!punteroFilas && filas > 0) {
            punteroFilas = static_cast<T**>(Reservar(sizeof(T*) * filas));
            if (!punteroFilas) {
                Liberar();
                return 1;
            }
        }
        numFilas = filas;
        numColumnas = columnas;
        capacidad = static_cast<int>(total);
        for (int fila = 0; fila < filas; fila++) {
            punteroFilas[fila] = elementos + static_cast<int64_t>(fila) * columnas;
        }
        valida = true;
        return 0;
    }
    // Frees the matrix; it is then invalid.
    void Liberar() {
        ::Liberar(punteroFilas);
        ::Liberar(elementos);
        punteroFilas = nullptr;
        elementos = nullptr;
        numFilas = numColumnas = capacidad = 0;
        valida = false;
    }

    T* operator[](int fila) { return punteroFilas[fila]; }
    const T* operator[](int fila) const { return punteroFilas[fila]; }
    T* DarElementos() const { return elementos; }
    bool EsValida() const { return valida; }
    int DarFilas() const { return numFilas; }
    int DarColumnas() const { return numColumnas; }
    int DarCapacidad() const { return capacidad; }

private:
    bool valida = false;
    T* elementos = nullptr;
    T** punteroFilas = nullptr;
    int numFilas = 0;
    int numColumnas = 0;
    int capacidad = 0;
};
