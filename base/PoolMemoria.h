#pragma once
// An arena: memory is carved first-fit from large blocks and given back only all at once. The
// memory manager carves its list-node cells from one; text tables, GUI layouts and path finders
// keep their own.
#include <cstddef>
#include <cstdint>

// Every carve is rounded up to this, so that any record carved from a pool is aligned.
constexpr int kAlineacionPool = 8;
// A block starts with a pointer to the next (older) block; usable memory follows it.
constexpr int kTamEnlaceBloque = sizeof(void*);
// A free stretch inside a block starts with this header.
struct THuecoPool {
    THuecoPool* siguiente;
    int32_t tamanyo;  // bytes of the whole stretch, header included
};
// A remainder of at most this many bytes cannot hold a hole header: it goes with the allocation.
constexpr int kHolguraMaximaPool = sizeof(THuecoPool);
// The smallest block size a pool keeps.
constexpr int kTamBloqueMinimoPool = 20;

class CPoolMemoria {
public:
    constexpr CPoolMemoria() = default;
    ~CPoolMemoria() { Liberar(); }
    CPoolMemoria(const CPoolMemoria&) = delete;
    CPoolMemoria& operator=(const CPoolMemoria&) = delete;

    // Releases the pool and starts it anew with blocks of the given size (at least 20 bytes),
    // taken from the memory manager (delGestor) or from the heap. Returns 0.
    [[nodiscard]] int Init(int tamBloque, bool delGestor = false);
    // Gives every block back, newest first; Init is needed before the pool is used again.
    void Liberar();
    // Carves tam bytes (rounded up to 8); null for 0 bytes or when no block can be obtained.
    void* Reservar(int tam);
    // True when p lies in the usable part of a block other than the newest one (the caller
    // tests the newest block itself, see ContieneEnBloqueNuevo).
    bool Contiene(const void* p) const;
    // True when p lies in the usable part of the newest block.
    bool ContieneEnBloqueNuevo(const void* p) const;
    // A copy of the text carved from the pool; null for a null or empty text.
    char* DuplicarTexto(const char* texto);
    char16_t* DuplicarTextoAncho(const char16_t* texto);

    int DarTamBloque() const { return tamBloque; }
    bool EsDelGestor() const { return delGestor; }

private:
    struct TBloque {
        TBloque* siguiente;
    };

    void* DuplicarBytes(const void* origen, size_t tam);
    static bool EnBloque(const TBloque* bloque, int tam, const void* p);
    void* TomarDeHueco(int tam);
    void* TomarDeBloqueNuevo(int tam);
    void* ObtenerBloque(int tam) const;
    void DevolverBloque(TBloque* bloque) const;

    TBloque* bloques = nullptr;    // newest first
    THuecoPool* huecos = nullptr;  // first fit walks from here
    int32_t tamBloque = 0;         // 0: not initialised
    bool delGestor = false;
};
