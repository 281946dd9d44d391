#pragma once
// DDS images: the top level of a DXT1, DXT3, RGB or RGBA surface. Compressed images are decoded
// to 3 (DXT1) or 4 (DXT3) bytes per pixel, blue, green, red (, alpha), rows from the top.
#include <cstdint>

#include "base/Fichero.h"

constexpr uint32_t kFirmaDDS = 0x20534444;  // "DDS "
constexpr int kTamDescripcionDDS = 124;

// Kinds of image.
constexpr int32_t DDS_DXT1 = 0;
constexpr int32_t DDS_DXT3 = 1;
constexpr int32_t DDS_RGB = 2;
constexpr int32_t DDS_RGBA = 3;

// Reads the header at the current position (the start of the file): the size (for a compressed
// image, the true size in the last 8 bytes of the file when it matches the header's size in
// blocks), the bits per pixel delivered and the kind. 1 for another file type, another pixel
// format, or pixels that the file cannot hold.
[[nodiscard]] int LeerInfoDDS(CFichero* fichero, int32_t& ancho, int32_t& alto, int32_t& bits,
                              int32_t& tipo);
// Reads the pixels into a buffer of width x height x bits / 8 bytes. 1, the buffer untouched, for
// a header LeerInfoDDS refuses; 1 too when the pixels end early.
[[nodiscard]] int LeerPixelesDDS(CFichero* fichero, void* buffer);
