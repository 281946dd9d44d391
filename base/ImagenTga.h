#pragma once
// TGA images: true colour, plain (type 2) or run-length (type 10). Pixels are handed over as
// stored (blue, green, red, then alpha where present), rows from the top of the image down.
#include <cstdint>

#include "base/Fichero.h"

constexpr int kTamCabeceraTGA = 18;
// Image types.
constexpr uint8_t TGA_COLOR = 2;
constexpr uint8_t TGA_COLOR_RLE = 10;
// Descriptor bit: rows are stored from the top (clear: from the bottom).
constexpr uint8_t TGA_DESDE_ARRIBA = 0x20;

struct TCabeceraTGA {
    uint8_t longitudId = 0;  // bytes of the identification field after the header
    uint8_t tipoMapaColor = 0;
    uint8_t tipoImagen = 0;
    uint16_t ancho = 0;
    uint16_t alto = 0;
    uint8_t profundidad = 0;  // bits per pixel
    uint8_t descriptor = 0;
};

// True for a header the readers take: no colour map, a true colour image, and pixels that
// disponibles bytes (what follows the identification field) can hold.
bool ValidarCabeceraTGA(const TCabeceraTGA& cabecera, int64_t disponibles);

// Reads the header at the current position and skips the identification field: width, height
// and pixel depth of an image ValidarCabeceraTGA accepts. 0, or 1.
[[nodiscard]] int LeerInfoTGA(CFichero* fichero, int32_t& ancho, int32_t& alto, int32_t& bits);
// Reads the header, then the pixels into a buffer of width x height x (depth + 7) / 8 bytes, top
// row first. A run-length packet goes on across the end of a row into the next one; what would
// run past the image is dropped. 1, the buffer untouched, for a header that is not accepted; 1
// too when the pixels end early.
[[nodiscard]] int LeerPixelesTGA(CFichero* fichero, void* buffer);
// Writes a 32-bit image, rows from the top (type 2, depth 32, descriptor 0x28) followed by
// width x height x 4 bytes of pixels. 1 for a size a TGA header cannot hold (nothing written), no
// pixels, or a failed write.
[[nodiscard]] int EscribirTGA(CFichero* fichero, int32_t ancho, int32_t alto, const void* pixeles);
