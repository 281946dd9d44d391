/*
 * Two interchangeable byte sources: one passes reads and seeks on to an open file, the other
 * serves them from a vector filled at opening. Until Abrir succeeds, a read gives 0 bytes. Both
 * measure the file with TamanoAbarcable, since their offsets are 32-bit.
 */
#include "sound/LectorOGG.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "base/Fichero.h"

namespace {

// The size of an open file when positions fit in 32 bits; -1 otherwise.
int64_t TamanoAbarcable(CFichero* fichero) {
    const int64_t tamano = fichero->DarTamano();
    return tamano >= 0 && tamano <= int64_t(std::numeric_limits<uint32_t>::max()) ? tamano : -1;
}

}  // namespace

CLectorFicheroOGG::~CLectorFicheroOGG() {
    CerrarFichero(fichero);
}

TError CLectorFicheroOGG::Abrir(const char* nombre) {
    CerrarFichero(fichero);
    fichero = AbrirFichero(nombre, FICHERO_LECTURA_BINARIA);
    const int64_t medido = fichero ? TamanoAbarcable(fichero) : -1;
    // No file and an unusable size share one exit; the null fichero is what Leer and Posicionar
    // take as closed.
    if (medido < 0) {
        CerrarFichero(fichero);
        fichero = nullptr;
        return 1;
    }
    tamano = uint32_t(medido);
    return 0;
}

uint32_t CLectorFicheroOGG::Leer(void* buffer, uint32_t bytes) {
    return fichero ? uint32_t(fichero->Leer(buffer, 1, bytes)) : 0;
}

TError CLectorFicheroOGG::Posicionar(uint32_t offset) {
    return !fichero || fichero->Posicionar(offset, FICHERO_DESDE_INICIO) ? 1 : 0;
}

TError CLectorMemoriaOGG::Abrir(const char* nombre) {
    datos.clear();
    posicion = 0;
    const int resultado = LeerConFichero(nombre, [this](CFichero* fichero) {
        const int64_t tamano = TamanoAbarcable(fichero);
        if (tamano < 0) {
            return 1;
        }
        try {
            datos.resize(size_t(tamano));
        } catch (const std::bad_alloc&) {
            return 1;
        }
        return fichero->Leer(datos.data(), 1, datos.size()) == datos.size() ? 0 : 1;
    });
    if (resultado != 0) {
        datos.clear();
    }
    return resultado;
}

uint32_t CLectorMemoriaOGG::Leer(void* buffer, uint32_t bytes) {
    // posicion never passes the size, so the subtraction cannot wrap: with 10 bytes held and
    // posicion 8, asking for 4 gives 2, then 0.
    const uint32_t leidos = std::min(bytes, DarTamano() - posicion);
    if (leidos > 0) {
        std::memcpy(buffer, datos.data() + posicion, leidos);
        posicion += leidos;
    }
    return leidos;
}

TError CLectorMemoriaOGG::Posicionar(uint32_t offset) {
    // The end itself is a valid offset, where the next read gives 0; a refused one leaves posicion
    // unchanged.
    if (offset > DarTamano()) {
        return 1;
    }
    posicion = offset;
    return 0;
}
