#pragma once
// A growable array that grows and shrinks by a fixed step of elements, not by doubling.
#include <climits>
#include <cstring>
#include <type_traits>

#include "base/GestorMemoria.h"

constexpr int kPasoVectorDinamico = 32;

template <class T>
class CVectorDinamico {
    static_assert(std::is_trivially_copyable_v<T>, "array elements are plain values");

public:
    CVectorDinamico() = default;
    ~CVectorDinamico() { End(); }
    CVectorDinamico(const CVectorDinamico&) = delete;
    CVectorDinamico& operator=(const CVectorDinamico&) = delete;

    // Frees the block, then allocates room for capacidad elements (none for 0) growing by paso.
    // Returns 1 (array left empty) for a negative capacity, a step below 1 or no memory, else 0.
    [[nodiscard]] int Init(int capacidad, int paso) {
        End();
        if (capacidad < 0 || paso <= 0) {
            return 1;
        }
        T* bloque = NuevoBloque(capacidad);
        if (capacidad > 0 && !bloque) {
            return 1;
        }
        elementos = bloque;
        this->capacidad = capacidad;
        this->paso = paso;
        return 0;
    }
    // Frees the block; the array is then empty.
    void End() {
        Liberar(elementos);
        elementos = nullptr;
        numElementos = 0;
        capacidad = 0;
    }
    // When full, moves the elements to a block one step larger. Returns 1 (array unchanged) when
    // that block cannot be had, else 0.
    [[nodiscard]] int Crecer() {
        if (numElementos < capacidad) {
            return 0;
        }
        if (capacidad > INT_MAX - paso) {
            return 1;
        }
        T* bloque = NuevoBloque(capacidad + paso);
        if (!bloque) {
            return 1;
        }
        CopiarElementos(bloque, elementos, numElementos);
        Liberar(elementos);
        elementos = bloque;
        capacidad += paso;
        return 0;
    }
    // Inserts the item at the index, moving the later elements up; an index below 0 or at or
    // beyond the count appends. Returns 1 (array unchanged) when out of memory, else 0.
    [[nodiscard]] int Insertar(T elemento, int indice) {
        if (Crecer() != 0) {
            return 1;
        }
        if (indice < 0 || indice >= numElementos) {
            indice = numElementos;
        } else {
            std::memmove(static_cast<void*>(elementos + indice + 1), elementos + indice,
                         sizeof(T) * (numElementos - indice));
        }
        elementos[indice] = elemento;
        numElementos++;
        return 0;
    }
    // Removes the element at the index, moving the later ones down. When the count falls one step
    // below the capacity the array shrinks by a step. Returns 1 (array unchanged) for an index
    // outside the count, else 0.
    int QuitarEn(int indice) {
        if (indice < 0 || indice >= numElementos) {
            return 1;
        }
        if (numElementos == capacidad - paso + 1 && paso < capacidad && Encoger(indice)) {
            return 0;
        }
        std::memmove(static_cast<void*>(elementos + indice), elementos + indice + 1,
                     sizeof(T) * (numElementos - indice - 1));
        numElementos--;
        return 0;
    }

    T& operator[](int indice) { return elementos[indice]; }
    const T& operator[](int indice) const { return elementos[indice]; }
    T* DarElementos() const { return elementos; }
    int DarNumElementos() const { return numElementos; }
    int DarCapacidad() const { return capacidad; }
    int DarPaso() const { return paso; }

private:
    static T* NuevoBloque(int numero) {
        return static_cast<T*>(Reservar(sizeof(T) * static_cast<size_t>(numero)));
    }
    static void CopiarElementos(T* destino, const T* origen, int numero) {
        if (numero > 0) {
            std::memcpy(static_cast<void*>(destino), origen, sizeof(T) * numero);
        }
    }
    // Moves every element but the one at the index into a block one step smaller. Returns false
    // (nothing changed) when that block cannot be had.
    bool Encoger(int indice) {
        T* bloque = NuevoBloque(capacidad - paso);
        if (!bloque) {
            return false;
        }
        CopiarElementos(bloque, elementos, indice);
        CopiarElementos(bloque + indice, elementos + indice + 1, numElementos - indice - 1);
        Liberar(elementos);
        elementos = bloque;
        capacidad -= paso;
        numElementos--;
        return true;
    }

    T* elementos = nullptr;
    int paso = kPasoVectorDinamico;
    int numElementos = 0;
    int capacidad = 0;
};
