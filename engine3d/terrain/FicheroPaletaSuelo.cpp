/*
 * Opens a ground texture file, works out its layout from the header and reads single textures by
 * computed position. Abrir accepts the file only if all the textures it announces fit inside it,
 * and closes it again otherwise. LeerTextura relies on the start and texture size found there.
 */
#include "engine3d/terrain/FicheroPaletaSuelo.h"

#include "base/Fichero.h"

int CFicheroPaletaSuelo::Abrir(const char* nombre) {
    Cerrar();
    fichero = AbrirFichero(nombre, FICHERO_LECTURA_BINARIA);
    if (!fichero) {
        return 1;
    }
    const int64_t tamano = fichero->DarTamano();
    numTexturas = fichero->LeerEntero();
    inicio = 4;
    // Without the magic this integer is already pixel data; that does no harm, because LeerTextura
    // positions from the start of the file.
    if (tamano >= 16 && fichero->LeerEntero() == kMagiaMipsSuelo) {
        fichero->LeerEntero();  // not used
        numMips = fichero->LeerEntero();
        inicio = 16;
    }
    bool valido = tamano >= 4 && numTexturas >= 0 && numMips >= 0 && numMips <= kMaxMipsSuelo;
    if (valido) {
        for (int32_t k = 1; k <= numMips; k++) {
            const int32_t lado = kLadoTexturaSuelo >> k;
            // Two stored levels add 3 x 128 x 128 + 3 x 64 x 64 = 61440 bytes to each texture. The
            // sum starts from the zero left by Cerrar.
            tamMips += 3 * lado * lado;
        }
        valido = inicio + static_cast<int64_t>(numTexturas) * DarTamTextura() <= tamano;
    }
    if (!valido) {
        Cerrar();
        return 1;
    }
    return 0;
}

void CFicheroPaletaSuelo::Cerrar() {
    CerrarFichero(fichero);
    fichero = nullptr;
    numTexturas = 0;
    inicio = 0;
    numMips = 0;
    tamMips = 0;
}

int CFicheroPaletaSuelo::DarFormato(int32_t, int32_t* ancho, int32_t* alto, int32_t* bits) const {
    *ancho = kLadoTexturaSuelo;
    *alto = kLadoTexturaSuelo;
    *bits = 24;
    return 0;
}

int CFicheroPaletaSuelo::LeerTextura(int32_t indice, uint8_t* buffer) {
    if (!fichero || indice < 0 || indice >= numTexturas) {
        return 1;
    }
    // Posicionar answers true when it fails.
    if (fichero->Posicionar(inicio + static_cast<int64_t>(indice) * DarTamTextura(),
                            FICHERO_DESDE_INICIO)) {
        return 1;
    }
    // The buffer must hold DarTamTextura bytes; kBytesBufferSuelo covers the largest accepted
    // case, four stored levels.
    const auto tam = static_cast<size_t>(DarTamTextura());
    return fichero->Leer(buffer, 1, tam) == tam ? 0 : 1;
}
