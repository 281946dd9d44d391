/*
 * Reads a .ptx picture in two steps: DarInfo gives the dimensions the caller needs to size a
 * buffer, and Leer fills it. Each call opens the file by name and checks the header again through
 * LeerCabecera, so neither depends on state left by the other.
 */
#include "engine3d/models/LectorPTX.h"

#include "base/Fichero.h"

namespace {

struct TCabeceraPTX {
    int32_t ancho = 0;
    int32_t alto = 0;
    int32_t bits = 0;

    // Whole bytes per pixel: 64 by 32 at 24 bits gives 64 * 32 * 3 = 6144.
    size_t TamPixeles() const { return size_t(ancho) * size_t(alto) * size_t(bits / 8); }
};

// The header, checked against the bytes the chunk and the file hold. 0, or 1.
int LeerCabecera(CFichero* fichero, TCabeceraPTX* cabecera) {
    TCabeceraBloque bloque;
    if (LeerCabeceraBloque(bloque, fichero) != 0) {
        return 1;
    }
    cabecera->ancho = fichero->LeerEntero();
    cabecera->alto = fichero->LeerEntero();
    cabecera->bits = fichero->LeerEntero();
    const bool tamanos = cabecera->ancho > 0 && cabecera->ancho <= kLadoMaximoPTX &&
                         cabecera->alto > 0 && cabecera->alto <= kLadoMaximoPTX;
    const bool bits = cabecera->bits == 24 || cabecera->bits == 32;
    // The range tests come first, since a negative side would turn into a huge size_t. The 12
    // covers the three integers just read.
    return tamanos && bits && kTamCabeceraBloque + 12 + cabecera->TamPixeles() <= bloque.tamano
               ? 0
               : 1;
}

}  // namespace

int CLectorPTX::DarInfo(const char* nombre, int32_t* ancho, int32_t* alto, int32_t* bits) {
    return LeerConFichero(nombre, [&](CFichero* fichero) {
        TCabeceraPTX cabecera;
        if (LeerCabecera(fichero, &cabecera) != 0) {
            return 1;
        }
        *ancho = cabecera.ancho;
        *alto = cabecera.alto;
        *bits = cabecera.bits;
        return 0;
    });
}

int CLectorPTX::Leer(const char* nombre, void* pixeles) {
    return LeerConFichero(nombre, [&](CFichero* fichero) {
        TCabeceraPTX cabecera;
        if (LeerCabecera(fichero, &cabecera) != 0) {
            return 1;
        }
        // The buffer must hold TamPixeles bytes; a short read counts as failure.
        return fichero->Leer(pixeles, cabecera.TamPixeles(), 1) == 1 ? 0 : 1;
    });
}
