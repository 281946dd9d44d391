/*
 * Hands out memory carved from large blocks that are linked through their own first bytes, and
 * keeps the free stretches in a second list whose headers lie inside the free memory itself.
 * Reservar rounds the size, tries the holes first and gets a new block only when none fits. Single
 * allocations are not returned; Liberar gives back the blocks together, which ends every pointer
 * carved from them. Init must come first, since a block size of 0 makes Reservar return null.
 */
#include "base/PoolMemoria.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "base/GestorMemoria.h"

namespace {

// The largest request that still leaves room for the block link once rounded up.
constexpr int kPeticionMaximaPool = INT_MAX - kTamEnlaceBloque - kAlineacionPool;

// Adds 7 and clears the low three bits, which works because the alignment is a power of two: 13
// becomes 20, then 16, while 16 stays 16.
int RedondearAlineacion(int tam) {
    return (tam + kAlineacionPool - 1) & ~(kAlineacionPool - 1);
}

THuecoPool* HuecoEn(char* inicio, int tam, THuecoPool* siguiente) {
    return new (inicio) THuecoPool{siguiente, tam};
}

}  // namespace

int CPoolMemoria::Init(int tamBloque, bool delGestor) {
    // The old blocks go back before delGestor changes, because DevolverBloque reads it to choose
    // between the manager and free.
    Liberar();
    this->tamBloque = std::max(tamBloque, kTamBloqueMinimoPool);
    this->delGestor = delGestor;
    return 0;
}

void CPoolMemoria::Liberar() {
    while (bloques) {
        TBloque* siguiente = bloques->siguiente;
        DevolverBloque(bloques);
        bloques = siguiente;
    }
    huecos = nullptr;
    tamBloque = 0;
}

void* CPoolMemoria::Reservar(int tam) {
    if (tam <= 0 || tam > kPeticionMaximaPool || tamBloque <= 0) {
        return nullptr;
    }
    tam = RedondearAlineacion(tam);
    void* memoria = TomarDeHueco(tam);
    return memoria ? memoria : TomarDeBloqueNuevo(tam);
}

// First fit. A remainder too small for a hole header goes with the allocation.
void* CPoolMemoria::TomarDeHueco(int tam) {
    // enlace points at the link that leads to the current hole, so the head and the middle of the
    // list are changed the same way.
    for (THuecoPool** enlace = &huecos; *enlace; enlace = &(*enlace)->siguiente) {
        THuecoPool* hueco = *enlace;
        if (hueco->tamanyo < tam) {
            continue;
        }
        int resto = hueco->tamanyo - tam;
        // With 8-byte pointers the header takes 16 bytes: a hole of 48 asked for 32 leaves 16 and
        // is given whole, while a hole of 56 leaves 24, which takes the old hole's place in the
        // list.
        if (resto <= kHolguraMaximaPool) {
            *enlace = hueco->siguiente;
        } else {
            *enlace = HuecoEn(reinterpret_cast<char*>(hueco) + tam, resto, hueco->siguiente);
        }
        return hueco;
    }
    return nullptr;
}

// A request larger than the block size gets a block of its own.
void* CPoolMemoria::TomarDeBloqueNuevo(int tam) {
    int tamNuevo = std::max(tamBloque, tam + kTamEnlaceBloque);
    TBloque* bloque = static_cast<TBloque*>(ObtenerBloque(tamNuevo));
    if (!bloque) {
        return nullptr;
    }
    bloque->siguiente = bloques;
    bloques = bloque;
    char* inicio = reinterpret_cast<char*>(bloque) + kTamEnlaceBloque;
    int resto = tamNuevo - tam - kTamEnlaceBloque;
    if (resto > kHolguraMaximaPool) {
        huecos = HuecoEn(inicio + tam, resto, huecos);
    }
    return inicio;
}

bool CPoolMemoria::EnBloque(const TBloque* bloque, int tam, const void* p) {
    uintptr_t direccion = reinterpret_cast<uintptr_t>(p);
    uintptr_t inicio = reinterpret_cast<uintptr_t>(bloque);
    return direccion >= inicio + kTamEnlaceBloque && direccion < inicio + tam;
}

bool CPoolMemoria::Contiene(const void* p) const {
    for (const TBloque* bloque = bloques ? bloques->siguiente : nullptr; bloque;
         bloque = bloque->siguiente) {
        if (EnBloque(bloque, tamBloque, p)) {
            return true;
        }
    }
    return false;
}

bool CPoolMemoria::ContieneEnBloqueNuevo(const void* p) const {
    return bloques && EnBloque(bloques, tamBloque, p);
}

char* CPoolMemoria::DuplicarTexto(const char* texto) {
    if (!texto || !texto[0]) {
        return nullptr;
    }
    return static_cast<char*>(DuplicarBytes(texto, std::strlen(texto) + 1));
}

char16_t* CPoolMemoria::DuplicarTextoAncho(const char16_t* texto) {
    if (!texto || !texto[0]) {
        return nullptr;
    }
    size_t longitud = std::char_traits<char16_t>::length(texto) + 1;
    return static_cast<char16_t*>(DuplicarBytes(texto, longitud * sizeof(char16_t)));
}

void* CPoolMemoria::DuplicarBytes(const void* origen, size_t tam) {
    // Reservar takes an int, so a larger size is turned away before the cast could change it.
    void* copia = tam <= INT_MAX ? Reservar(static_cast<int>(tam)) : nullptr;
    if (copia) {
        std::memcpy(copia, origen, tam);
    }
    return copia;
}

void* CPoolMemoria::ObtenerBloque(int tam) const {
    return delGestor ? ::Reservar(tam) : std::malloc(tam);
}

void CPoolMemoria::DevolverBloque(TBloque* bloque) const {
    if (delGestor) {
        ::Liberar(bloque);
    } else {
        std::free(bloque);
    }
}
