#pragma once
// The program's memory manager. Every allocation goes through Reservar and Liberar: list nodes
// (the great majority) are served in constant time from a queue of free cells carved out of a
// pool, everything else from the heap. One manager per deliverable; it takes no lock, so it is
// used from the main thread only.
#include <cstddef>

#include "base/PoolMemoria.h"

// Size of a list node of pointers or 32-bit values {item, next, previous}: requests of exactly
// this size are served from the cell queue.
constexpr int kTamCelda = 3 * sizeof(void*);
// Size of the pool blocks that cells are carved from.
constexpr int kTamBloqueCeldas = 0x20000;

class CGestorMemoria {
public:
    constexpr CGestorMemoria() = default;
    CGestorMemoria(const CGestorMemoria&) = delete;
    CGestorMemoria& operator=(const CGestorMemoria&) = delete;

    // Ends the manager, then starts it; with usarPool, cell-size requests come from the cell
    // queue. Returns 0, or the pool's error.
    [[nodiscard]] int Init(bool usarPool);
    // Releases every cell and pool block. Nothing allocated from the cells may be used or freed
    // afterwards; later requests go to the heap as before Init.
    void End();

    void* Reservar(size_t tam);
    void Liberar(void* p);
    // True when p lies in a pool block, that is, it is (or was) a cell.
    bool EsCelda(const void* p) const;

    bool EstaIniciado() const { return iniciado; }
    bool UsaPool() const { return usarPool; }

private:
    // A free cell, linked through the same words a list node links through.
    struct TCelda {
        void* dato;  // left as the last owner wrote it
        TCelda* siguiente;
        TCelda* anterior;
    };
    static_assert(sizeof(TCelda) == kTamCelda);

    void* TomarCelda();
    void DevolverCelda(void* p);

    CPoolMemoria pool;
    TCelda* cabeza = nullptr;  // the oldest freed cell, handed out first
    TCelda* cola = nullptr;
    bool iniciado = false;
    bool usarPool = false;
};

// The manager of this deliverable.
CGestorMemoria& DarGestorMemoria();

// New memory of tam bytes, or null (always null for 0 bytes).
void* Reservar(size_t tam);
// Releases memory from Reservar; null is ignored.
void Liberar(void* p);
