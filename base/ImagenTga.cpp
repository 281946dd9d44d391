/*
 * Reads uncompressed and run-length TGA colour images and writes uncompressed 32-bit ones. Both
 * readers parse the header with LeerCabecera and need ValidarCabeceraTGA to accept it before they
 * use its sizes. LeerPixelesTGA then fills the buffer row by row, top row first, with the pixel
 * bytes as the file holds them. Each reader starts at the header, so an open file must be moved
 * back between LeerInfoTGA and LeerPixelesTGA.
 */
#include "base/ImagenTga.h"

#include <algorithm>
#include <cstring>

#include "base/OrdenBytes.h"

namespace {

// A run-length packet carries at most this many pixels.
constexpr uint64_t kPixelesPaquete = 128;
// The deepest pixel a depth byte can give: (255 + 7) / 8 bytes.
constexpr int kMaxBytesPixel = 32;
// Descriptor of the written images: 8 alpha bits, rows from the top.
constexpr uint8_t kDescriptorEscrito = 0x28;

// Rounds up: 15 bits take 2 bytes, 24 take 3.
int BytesPorPixel(const TCabeceraTGA& cabecera) {
    return (cabecera.profundidad + 7) / 8;
}

// Reads the header at the current position and skips the identification field; disponibles gets
// the bytes left after it.
int LeerCabecera(CFichero* fichero, TCabeceraTGA& cabecera, int64_t& disponibles) {
    uint8_t bytes[kTamCabeceraTGA];
    if (!fichero || fichero->Leer(bytes, 1, sizeof bytes) != sizeof bytes) {
        return 1;
    }
    // Bytes 3 to 11 describe the colour map and the image's origin; neither is used, as images
    // with a colour map are refused.
    cabecera.longitudId = bytes[0];
    cabecera.tipoMapaColor = bytes[1];
    cabecera.tipoImagen = bytes[2];
    cabecera.ancho = ValorLE16(bytes + 12);
    cabecera.alto = ValorLE16(bytes + 14);
    cabecera.profundidad = bytes[16];
    cabecera.descriptor = bytes[17];
    int64_t posicion = fichero->DarPosicion();
    if (posicion < 0 || fichero->Posicionar(cabecera.longitudId, FICHERO_DESDE_ACTUAL)) {
        return 1;
    }
    // posicion was taken before the skip, so the field is subtracted here. The result is negative
    // when the file ends inside the field; ValidarCabeceraTGA refuses that.
    disponibles = fichero->DarTamano() - posicion - cabecera.longitudId;
    return 0;
}

// A run-length packet being decoded; it may go on into the next row.
struct TPaquete {
    uint32_t restantes = 0;
    bool repetido = false;
    uint8_t pixel[kMaxBytesPixel] = {};
};

int LeerPaquete(CFichero* fichero, size_t bytesPixel, TPaquete& paquete) {
    uint8_t cabecera;
    if (fichero->Leer(&cabecera, 1, 1) != 1) {
        return 1;
    }
    // The low 7 bits hold the count less one and the top bit marks a repeated pixel: 0x83 is one
    // pixel repeated 4 times, 0x03 is 4 separate pixels, left in the file for LeerFilaRLE to read.
    paquete.restantes = (cabecera & 0x7f) + 1u;
    paquete.repetido = (cabecera & 0x80) != 0;
    if (paquete.repetido && fichero->Leer(paquete.pixel, 1, bytesPixel) != bytesPixel) {
        return 1;
    }
    return 0;
}

// Fills one row of ancho pixels from packets.
int LeerFilaRLE(CFichero* fichero, uint8_t* fila, uint32_t ancho, size_t bytesPixel,
                TPaquete& paquete) {
    for (uint32_t x = 0; x < ancho;) {
        if (paquete.restantes == 0 && LeerPaquete(fichero, bytesPixel, paquete) != 0) {
            return 1;
        }
        // A packet of 12 pixels in a row of 10 fills the row and leaves 2 for the next. A packet
        // has at least one pixel, so n is never 0 and the loop advances.
        uint32_t n = std::min(paquete.restantes, ancho - x);
        uint8_t* destino = fila + x * bytesPixel;
        if (paquete.repetido) {
            for (uint32_t i = 0; i < n; ++i) {
                memcpy(destino + i * bytesPixel, paquete.pixel, bytesPixel);
            }
        } else if (fichero->Leer(destino, 1, n * bytesPixel) != n * bytesPixel) {
            return 1;
        }
        x += n;
        paquete.restantes -= n;
    }
    return 0;
}

}  // namespace

// Only a lower bound for run-length data, so LeerPixelesTGA can still fail halfway. For 1000
// pixels of 24 bits, uncompressed data needs 3000 bytes; run-length data needs 8 packets of 4
// bytes, 32.
bool ValidarCabeceraTGA(const TCabeceraTGA& cabecera, int64_t disponibles) {
    if (cabecera.tipoMapaColor != 0 ||
        (cabecera.tipoImagen != TGA_COLOR && cabecera.tipoImagen != TGA_COLOR_RLE) ||
        disponibles < 0) {
        return false;
    }
    uint64_t pixeles = uint64_t(cabecera.ancho) * cabecera.alto;
    uint64_t bytesPixel = uint64_t(BytesPorPixel(cabecera));
    // Run-length data is at least one packet header and one pixel for every 128 pixels.
    uint64_t minimo = cabecera.tipoImagen == TGA_COLOR
                          ? pixeles * bytesPixel
                          : (pixeles + kPixelesPaquete - 1) / kPixelesPaquete * (1 + bytesPixel);
    return minimo <= uint64_t(disponibles);
}

int LeerInfoTGA(CFichero* fichero, int32_t& ancho, int32_t& alto, int32_t& bits) {
    TCabeceraTGA cabecera;
    int64_t disponibles = 0;
    if (LeerCabecera(fichero, cabecera, disponibles) != 0 ||
        !ValidarCabeceraTGA(cabecera, disponibles)) {
        return 1;
    }
    ancho = cabecera.ancho;
    alto = cabecera.alto;
    bits = cabecera.profundidad;
    return 0;
}

int LeerPixelesTGA(CFichero* fichero, void* buffer) {
    TCabeceraTGA cabecera;
    int64_t disponibles = 0;
    if (!buffer || LeerCabecera(fichero, cabecera, disponibles) != 0 ||
        !ValidarCabeceraTGA(cabecera, disponibles)) {
        return 1;
    }
    size_t bytesPixel = size_t(BytesPorPixel(cabecera));
    size_t longitudFila = size_t(cabecera.ancho) * bytesPixel;
    bool desdeArriba = (cabecera.descriptor & TGA_DESDE_ARRIBA) != 0;
    // Kept across rows: a new one for each row would lose the pixels still owed by a packet that
    // crosses the row's end.
    TPaquete paquete;
    for (uint32_t r = 0; r < cabecera.alto; ++r) {
        // Without the flag the first stored row is the bottom one: of 4 rows, r = 0 goes to y = 3.
        uint32_t y = desdeArriba ? r : cabecera.alto - 1 - r;
        uint8_t* fila = static_cast<uint8_t*>(buffer) + y * longitudFila;
        int leido = cabecera.tipoImagen == TGA_COLOR
                        ? fichero->Leer(fila, 1, longitudFila) != longitudFila
                        : LeerFilaRLE(fichero, fila, cabecera.ancho, bytesPixel, paquete);
        if (leido != 0) {
            return 1;
        }
    }
    return 0;
}

int EscribirTGA(CFichero* fichero, int32_t ancho, int32_t alto, const void* pixeles) {
    // Each side must fit the header's two bytes, low byte first: 640 is stored as 0x80, 0x02.
    if (!fichero || !pixeles || ancho < 0 || ancho > UINT16_MAX || alto < 0 ||
        alto > UINT16_MAX) {
        return 1;
    }
    // The zeros left in place mean no identification field and no colour map, so the pixels follow
    // the header directly.
    uint8_t cabecera[kTamCabeceraTGA] = {};
    cabecera[2] = TGA_COLOR;
    cabecera[12] = uint8_t(ancho);
    cabecera[13] = uint8_t(ancho >> 8);
    cabecera[14] = uint8_t(alto);
    cabecera[15] = uint8_t(alto >> 8);
    cabecera[16] = 32;
    cabecera[17] = kDescriptorEscrito;
    size_t bytes = size_t(ancho) * size_t(alto) * 4;
    if (fichero->Escribir(cabecera, 1, sizeof cabecera) != sizeof cabecera ||
        fichero->Escribir(pixeles, 1, bytes) != bytes) {
        return 1;
    }
    return 0;
}
