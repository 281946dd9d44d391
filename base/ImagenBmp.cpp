/*
 * Reads 24-bit BMP pixels and writes whole BMP images. Both readers go through LeerCabecera, which
 * checks the header against the file's length and leaves the file at the first stored row; from
 * there LeerPixelesBMP reads row by row. It delivers rows from the top, but EscribirBMP writes
 * them as they lie, so a buffer that was read here needs a negative height to be written upright.
 */
#include "base/ImagenBmp.h"

#include <cstdlib>

#include "base/Imagen.h"
#include "base/OrdenBytes.h"

namespace {

// The header bytes read: the file header and the information header up to its resolutions.
constexpr int kTamCabecerasLeidas = kTamCabeceraFicheroBMP + 32;
constexpr int kEntradasPaleta = 256;
constexpr int kTamPaleta = kEntradasPaleta * 4;

struct TCabeceraBMP {
    int32_t ancho = 0;
    int32_t alto = 0;  // negative: rows stored from the top
    int32_t bits = 0;
    int32_t resolucionX = 0;
    int32_t resolucionY = 0;
};

// Bytes of a stored row, padded to 4.
uint64_t BytesFila(uint64_t ancho, uint64_t bits) {
    // Five 24-bit pixels are 120 bits: 151 / 32 = 4 words, 16 bytes.
    return (ancho * bits + 31) / 32 * 4;
}

// Reads the headers at the current position and moves to the pixels.
int LeerCabecera(CFichero* fichero, TCabeceraBMP& cabecera) {
    uint8_t bytes[kTamCabecerasLeidas];
    if (!fichero || !fichero->EstaAbierto()) {
        return 1;
    }
    // Taken before Leer moves the file: the pixel offset and the length left both count from here.
    int64_t inicio = fichero->DarPosicion();
    if (inicio < 0 || fichero->Leer(bytes, 1, sizeof bytes) != sizeof bytes ||
        ValorLE16(bytes) != kFirmaBMP) {
        return 1;
    }
    uint32_t desplazamiento = ValorLE32(bytes + 10);
    const uint8_t* info = bytes + kTamCabeceraFicheroBMP;
    cabecera.ancho = int32_t(ValorLE32(info + 4));
    cabecera.alto = int32_t(ValorLE32(info + 8));
    cabecera.bits = ValorLE16(info + 14);
    cabecera.resolucionX = int32_t(ValorLE32(info + 24));
    cabecera.resolucionY = int32_t(ValorLE32(info + 28));
    // Signed 64-bit arithmetic, so an offset past the end gives a negative number instead of
    // wrapping.
    int64_t disponibles = fichero->DarTamano() - inicio - int64_t(desplazamiento);
    // INT32_MIN is refused because its absolute value does not fit an int32_t, and both readers
    // take std::abs of the height.
    if (desplazamiento < uint32_t(kTamCabecerasLeidas) || disponibles < 0 || cabecera.ancho < 0 ||
        cabecera.alto == INT32_MIN) {
        return 1;
    }
    uint64_t filas = uint64_t(std::llabs(cabecera.alto));
    // The last row's padding counts too, since LeerPixelesBMP skips it like the others: 5 x 2
    // pixels of 24 bits need 32 bytes.
    if (BytesImagen(BytesFila(uint64_t(cabecera.ancho), uint64_t(cabecera.bits)), filas, 1) >
        uint64_t(disponibles)) {
        return 1;
    }
    return fichero->Posicionar(inicio + desplazamiento, FICHERO_DESDE_INICIO) ? 1 : 0;
}

int EscribirCabeceras(CFichero* fichero, int32_t ancho, int32_t alto, int32_t bits,
                      int32_t resolucionX, int32_t resolucionY, uint64_t bytesFila) {
    // With a palette this is 40 + 1024 = 1064, which puts the pixels at byte 1078.
    int32_t tamCabecera = kTamInfoBMP + (bits == 8 ? kTamPaleta : 0);
    uint64_t tamFichero =
        uint64_t(std::llabs(alto)) * bytesFila + uint64_t(tamCabecera) + kTamCabeceraFicheroBMP;
    int resultado = fichero->EscribirWord(kFirmaBMP) |
                    fichero->EscribirEntero(int32_t(uint32_t(tamFichero))) |
                    fichero->EscribirEntero(0) |
                    fichero->EscribirEntero(tamCabecera + kTamCabeceraFicheroBMP);
    resultado |= fichero->EscribirEntero(kTamInfoBMP) | fichero->EscribirEntero(ancho) |
                 fichero->EscribirEntero(alto) | fichero->EscribirWord(1) |
                 fichero->EscribirWord(uint16_t(bits)) | fichero->EscribirEntero(0) |
                 fichero->EscribirEntero(0) | fichero->EscribirEntero(resolucionX) |
                 fichero->EscribirEntero(resolucionY) | fichero->EscribirEntero(0) |
                 fichero->EscribirEntero(0);
    // Entry i is grey level i, so an 8-bit pixel's value is its brightness; other depths write no
    // palette.
    for (int i = 0; bits == 8 && i < kEntradasPaleta; ++i) {
        uint8_t gris[4] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
        resultado |= fichero->Escribir(gris, 1, sizeof gris) != sizeof gris;
    }
    return resultado;
}

}  // namespace

int LeerInfoBMP(CFichero* fichero, int32_t& ancho, int32_t& alto, int32_t& bits,
                int32_t* resolucionX, int32_t* resolucionY) {
    TCabeceraBMP cabecera;
    if (LeerCabecera(fichero, cabecera) != 0) {
        return 1;
    }
    ancho = cabecera.ancho;
    alto = int32_t(std::abs(cabecera.alto));
    bits = cabecera.bits;
    if (resolucionX) {
        *resolucionX = cabecera.resolucionX;
    }
    if (resolucionY) {
        *resolucionY = cabecera.resolucionY;
    }
    return 0;
}

int LeerPixelesBMP(CFichero* fichero, void* buffer) {
    TCabeceraBMP cabecera;
    if (!buffer || LeerCabecera(fichero, cabecera) != 0 || cabecera.bits != 24) {
        return 1;
    }
    uint32_t filas = uint32_t(std::abs(cabecera.alto));
    size_t bytesPixeles = size_t(cabecera.ancho) * 3;
    // 0 to 3 bytes: a width of 5 gives 16 - 15 = 1.
    size_t relleno = size_t(BytesFila(uint64_t(cabecera.ancho), 24)) - bytesPixeles;
    for (uint32_t r = 0; r < filas; ++r) {
        // A positive height stores the bottom row first.
        uint32_t y = cabecera.alto > 0 ? filas - 1 - r : r;
        // Rows in the buffer have no padding, unlike those in the file.
        uint8_t* fila = static_cast<uint8_t*>(buffer) + y * bytesPixeles;
        if (fichero->Leer(fila, 1, bytesPixeles) != bytesPixeles ||
            fichero->Posicionar(int64_t(relleno), FICHERO_DESDE_ACTUAL)) {
            return 1;
        }
    }
    return 0;
}

int EscribirBMP(CFichero* fichero, int32_t ancho, int32_t alto, int32_t bits,
                const void* pixeles, int32_t resolucionX, int32_t resolucionY) {
    if (!fichero) {
        return 1;
    }
    bool valido = ancho >= 1 && alto != 0 && (bits == 8 || bits == 24 || bits == 32);
    // A negative width or bit count would become a huge unsigned number, so it gives an empty row
    // instead.
    uint64_t bytesPixeles = ancho > 0 && bits > 0 ? uint64_t(ancho) * uint64_t(bits) / 8 : 0;
    // At most 3 bytes more than bytesPixeles, which is what ceros can supply.
    uint64_t bytesFila = (bytesPixeles + 3) / 4 * 4;
    // The order matters: testing valido first would skip the headers that an invalid request still
    // gets.
    if (EscribirCabeceras(fichero, ancho, alto, bits, resolucionX, resolucionY, bytesFila) != 0 ||
        !valido) {
        return 1;
    }
    const uint8_t ceros[3] = {};
    const uint8_t* fila = static_cast<const uint8_t*>(pixeles);
    // Null pixels skip the loop, leaving only the headers written and a result of 0.
    for (int64_t r = 0; pixeles && r < std::llabs(alto); ++r, fila += bytesPixeles) {
        if (fichero->Escribir(fila, 1, bytesPixeles) != bytesPixeles ||
            fichero->Escribir(ceros, 1, bytesFila - bytesPixeles) != bytesFila - bytesPixeles) {
            return 1;
        }
    }
    return 0;
}
