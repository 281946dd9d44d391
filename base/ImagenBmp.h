#pragma once
// BMP images: 24-bit pixels are read; 8-, 24- and 32-bit images are written. Rows are padded to a
// multiple of 4 bytes; a positive height stores them from the bottom, a negative one from the top.
#include <cstdint>

#include "base/Fichero.h"

constexpr uint16_t kFirmaBMP = 0x4D42;  // "BM"
constexpr int kTamCabeceraFicheroBMP = 14;
constexpr int kTamInfoBMP = 40;

// Reads the headers at the current position (the start of the file; the pixel offset counts from
// there) and moves to the pixels: width, height (as rows, whichever way they are stored), bit
// count and, when asked, the resolutions. 1 for another file type, a header that overlaps the
// pixels, or rows that the file cannot hold.
[[nodiscard]] int LeerInfoBMP(CFichero* fichero, int32_t& ancho, int32_t& alto, int32_t& bits,
                              int32_t* resolucionX, int32_t* resolucionY);
// Reads a 24-bit image into a buffer of width x height x 3 bytes, top row first. 1, the buffer
// untouched, for any other bit count or a header LeerInfoBMP refuses.
[[nodiscard]] int LeerPixelesBMP(CFichero* fichero, void* buffer);
// Writes the headers (with a grey palette for 8 bits) and, when pixels are given, |height| rows
// of width x bits / 8 bytes as they lie in the buffer, each padded to 4 bytes. 0 when the width is
// at least 1, the height not 0 and bits 8, 24 or 32; otherwise 1 with the headers written all the
// same and no pixels. 1 too for a failed write.
[[nodiscard]] int EscribirBMP(CFichero* fichero, int32_t ancho, int32_t alto, int32_t bits,
                              const void* pixeles, int32_t resolucionX, int32_t resolucionY);
