#pragma once
// Items filed under integer ids: a list in the order they were filed, and a 2,039-bucket table
// from id to list entry, so a lookup and a removal cost one bucket walk. The table keeps the next
// free id, one above the highest id filed. It never frees the items: their owner does.
#include <cstdint>

#include "base/Lista.h"
#include "base/TablaHashEnteros.h"

template <class T>
class CTablaIds {
public:
    using TNodo = typename CLista<T*>::TNodo;

    CTablaIds() = default;
    CTablaIds(const CTablaIds&) = delete;
    CTablaIds& operator=(const CTablaIds&) = delete;

    // Empty, in use, ids from 0 again.
    void Init() {
        nodos.Init();
        elementos.Init();
        siguienteId = 0;
        inicializada = 1;
    }
    // Forgets every item; the table is out of use until the next Init.
    void End() {
        nodos.Init();
        elementos.Init();
        siguienteId = 0;
        inicializada = 0;
    }

    // Files the item under the id. 1 (nothing filed) when the table is not in use, the id is
    // negative or already filed, or memory ran out; else 0.
    [[nodiscard]] int Insertar(int32_t id, T* elemento) {
        if (!inicializada || id < 0 || Buscar(id)) {
            return 1;
        }
        TNodo* nodo = elementos.Anyadir(elemento);
        if (!nodo) {
            return 1;
        }
        if (nodos.Insertar(Clave(id), nodo) != 0) {
            elementos.QuitarNodo(nodo);
            return 1;
        }
        if (id >= siguienteId) {
            siguienteId = id + 1;
        }
        return 0;
    }
    // The item of the id; null when none is filed under it.
    T* Buscar(int32_t id) const {
        TNodo* nodo = id < 0 ? nullptr : nodos.Buscar(Clave(id));
        return nodo ? nodo->elemento : nullptr;
    }
    // Takes the id's item out and returns it; null when none is filed under it.
    T* Quitar(int32_t id) {
        TNodo* nodo = nullptr;
        if (id < 0 || nodos.Quitar(Clave(id), &nodo) != 0) {
            return nullptr;
        }
        T* elemento = nodo->elemento;
        elementos.QuitarNodo(nodo);
        return elemento;
    }

    bool EstaInicializada() const { return inicializada != 0; }
    int32_t DarSiguienteId() const { return siguienteId; }
    void PonerSiguienteId(int32_t id) { siguienteId = id; }
    int DarNumElementos() const { return elementos.DarNumElementos(); }
    // The items in the order they were filed.
    CLista<T*>& DarElementos() { return elementos; }

private:
    static uintptr_t Clave(int32_t id) { return static_cast<uintptr_t>(id); }

    CTablaHashEnteros<TNodo*> nodos;
    CLista<T*> elementos;
    int32_t siguienteId = 0;
    uint8_t inicializada = 0;
};
