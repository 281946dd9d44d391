#pragma once
// A hash table keyed by text (exact, case-sensitive), each entry owning a copy of its key. Within
// a bucket the newest entry comes first, so it is found first.
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "base/GestorMemoria.h"

// The ELF hash of a text, its characters taken as signed bytes. By-name lookups of the program
// compute the same value, so a name always falls in the same bucket.
uint32_t HashElf(const char* texto);

template <class T>
class CTablaHash {
    static_assert(std::is_trivially_copyable_v<T>, "table items are plain values");

public:
    struct TEntrada {
        T elemento;
        char* clave;  // the table's own copy
        TEntrada* siguiente;
    };

    CTablaHash() = default;
    ~CTablaHash() { Liberar(); }
    CTablaHash(const CTablaHash&) = delete;
    CTablaHash& operator=(const CTablaHash&) = delete;

    // Releases the table and gives it numCubetas empty buckets. Returns 1 (table left with no
    // buckets) for a count below 1 or when out of memory, else 0.
    [[nodiscard]] int Init(int numCubetas) {
        Liberar();
        if (numCubetas <= 0) {
            return 1;
        }
        cubetas = static_cast<TEntrada**>(Reservar(sizeof(TEntrada*) * numCubetas));
        if (!cubetas) {
            return 1;
        }
        std::memset(cubetas, 0, sizeof(TEntrada*) * numCubetas);
        this->numCubetas = numCubetas;
        return 0;
    }
    // Adds the item under a copy of the key. Returns 1 (table unchanged) for a null key, a key
    // already present, a table without buckets or no memory, else 0.
    [[nodiscard]] int Insertar(const char* clave, const T& elemento) {
        if (!clave || numCubetas == 0 || BuscarEntrada(clave)) {
            return 1;
        }
        TEntrada* entrada = NuevaEntrada(clave, elemento);
        if (!entrada) {
            return 1;
        }
        TEntrada*& cubeta = cubetas[Cubeta(clave)];
        entrada->siguiente = cubeta;
        cubeta = entrada;
        numEntradas++;
        return 0;
    }
    // Writes the key's item. Returns 1 for a null key or one not present, else 0.
    [[nodiscard]] int Buscar(const char* clave, T* elemento) const {
        const TEntrada* entrada = clave ? BuscarEntrada(clave) : nullptr;
        if (!entrada) {
            return 1;
        }
        *elemento = entrada->elemento;
        return 0;
    }
    // The key's item, or an empty one (null) when absent; a null or empty key finds nothing.
    T BuscarElemento(const char* clave) const {
        const TEntrada* entrada = clave && clave[0] ? BuscarEntrada(clave) : nullptr;
        return entrada ? entrada->elemento : T{};
    }
    // Removes the key's entry, writing its item when asked. Returns 1 when absent, else 0.
    int Quitar(const char* clave, T* elemento = nullptr) {
        if (!clave || numCubetas == 0) {
            return 1;
        }
        for (TEntrada** enlace = &cubetas[Cubeta(clave)]; *enlace; enlace = &(*enlace)->siguiente) {
            TEntrada* entrada = *enlace;
            if (std::strcmp(entrada->clave, clave) == 0) {
                if (elemento) {
                    *elemento = entrada->elemento;
                }
                *enlace = entrada->siguiente;
                LiberarEntrada(entrada);
                numEntradas--;
                return 0;
            }
        }
        return 1;
    }
    // Frees every entry with its key; the buckets stay.
    void Vaciar() {
        for (int i = 0; i < numCubetas; i++) {
            while (TEntrada* entrada = cubetas[i]) {
                cubetas[i] = entrada->siguiente;
                LiberarEntrada(entrada);
            }
        }
        numEntradas = 0;
    }
    // Frees every entry and the buckets.
    void Liberar() {
        if (numCubetas == 0) {
            return;
        }
        Vaciar();
        ::Liberar(cubetas);
        cubetas = nullptr;
        numCubetas = 0;
    }

    int DarNumCubetas() const { return numCubetas; }
    int DarNumEntradas() const { return numEntradas; }
    // The newest entry of a bucket, to walk on through siguiente (so an owner can release items).
    const TEntrada* DarCubeta(int cubeta) const { return cubetas[cubeta]; }
    // The bucket a key falls in (the table must have buckets).
    int Cubeta(const char* clave) const { return static_cast<int>(HashElf(clave) % numCubetas); }

private:
    const TEntrada* BuscarEntrada(const char* clave) const {
        if (numCubetas == 0) {
            return nullptr;
        }
        for (const TEntrada* e = cubetas[Cubeta(clave)]; e; e = e->siguiente) {
            if (std::strcmp(e->clave, clave) == 0) {
                return e;
            }
        }
        return nullptr;
    }
    static TEntrada* NuevaEntrada(const char* clave, const T& elemento) {
        size_t tam = std::strlen(clave) + 1;
        char* copia = static_cast<char*>(Reservar(tam));
        void* memoria = copia ? Reservar(sizeof(TEntrada)) : nullptr;
        if (!memoria) {
            ::Liberar(copia);
            return nullptr;
        }
        std::memcpy(copia, clave, tam);
        return new (memoria) TEntrada{elemento, copia, nullptr};
    }
    static void LiberarEntrada(TEntrada* entrada) {
        ::Liberar(entrada->clave);
        ::Liberar(entrada);
    }

    int numCubetas = 0;
    int numEntradas = 0;
    TEntrada** cubetas = nullptr;
};
