#pragma once
// A hash table keyed by ids, or by addresses used as ids, with 2,039 buckets held inline. Within
// a bucket the newest entry comes first. Keys are pointer-sized, so addresses keep every bit.
#include <cstdint>
#include <new>
#include <type_traits>

#include "base/GestorMemoria.h"

constexpr int kNumCubetasHashEnteros = 2039;  // prime

template <class T>
class CTablaHashEnteros {
    static_assert(std::is_trivially_copyable_v<T>, "table items are plain values");

public:
    struct TEntrada {
        T elemento;
        uintptr_t clave;
        TEntrada* siguiente;
    };

    CTablaHashEnteros() = default;
    // Frees every entry, never the items.
    virtual ~CTablaHashEnteros() { LiberarEntradas(); }
    CTablaHashEnteros(const CTablaHashEnteros&) = delete;
    CTablaHashEnteros& operator=(const CTablaHashEnteros&) = delete;

    // Frees every entry, leaving the table empty and in use.
    void Init() {
        LiberarEntradas();
        usada = true;
    }
    // Adds the item under the key. Returns 1 (table unchanged) when the key is present or out of
    // memory, else 0.
    [[nodiscard]] int Insertar(uintptr_t clave, const T& elemento) {
        if (BuscarEntrada(clave)) {
            return 1;
        }
        void* memoria = Reservar(sizeof(TEntrada));
        if (!memoria) {
            return 1;
        }
        TEntrada*& cubeta = cubetas[Cubeta(clave)];
        cubeta = new (memoria) TEntrada{elemento, clave, cubeta};
        return 0;
    }
    // The key's item, or an empty one (null) when absent.
    T Buscar(uintptr_t clave) const {
        const TEntrada* entrada = BuscarEntrada(clave);
        return entrada ? entrada->elemento : T{};
    }
    // Removes the key's entry, writing its item when asked. Returns 1 when absent, else 0.
    int Quitar(uintptr_t clave, T* elemento = nullptr) {
        for (TEntrada** enlace = &cubetas[Cubeta(clave)]; *enlace; enlace = &(*enlace)->siguiente) {
            TEntrada* entrada = *enlace;
            if (entrada->clave == clave) {
                if (elemento) {
                    *elemento = entrada->elemento;
                }
                *enlace = entrada->siguiente;
                Liberar(entrada);
                return 0;
            }
        }
        return 1;
    }

    // True once Init has run.
    bool EstaUsada() const { return usada; }
    // The newest entry of a bucket, to walk on through siguiente (so an owner can release items).
    const TEntrada* DarCubeta(int cubeta) const { return cubetas[cubeta]; }
    // The bucket a key falls in: the key taken unsigned, so never a negative one.
    static int Cubeta(uintptr_t clave) { return static_cast<int>(clave % kNumCubetasHashEnteros); }

private:
    const TEntrada* BuscarEntrada(uintptr_t clave) const {
        for (const TEntrada* e = cubetas[Cubeta(clave)]; e; e = e->siguiente) {
            if (e->clave == clave) {
                return e;
            }
        }
        return nullptr;
    }
    void LiberarEntradas() {
        for (TEntrada*& cubeta : cubetas) {
            while (TEntrada* entrada = cubeta) {
                cubeta = entrada->siguiente;
                Liberar(entrada);
            }
        }
    }

    TEntrada* cubetas[kNumCubetasHashEnteros] = {};
    bool usada = false;
};
