#pragma once
// Image files: the readers by file name, the choice of reader by extension, and helpers. Every
// reader of a named file opens it for binary reading through AbrirFichero, runs the reader on the
// open file and closes it; 1 when the file cannot be opened.
#include <cstdint>

#include "base/ImagenBmp.h"
#include "base/ImagenDds.h"
#include "base/ImagenTga.h"

[[nodiscard]] int LeerInfoTGA(const char* nombre, int32_t& ancho, int32_t& alto, int32_t& bits);
[[nodiscard]] int LeerPixelesTGA(const char* nombre, void* buffer);
[[nodiscard]] int LeerInfoBMP(const char* nombre, int32_t& ancho, int32_t& alto, int32_t& bits,
                              int32_t* resolucionX, int32_t* resolucionY);
[[nodiscard]] int LeerPixelesBMP(const char* nombre, void* buffer);
[[nodiscard]] int LeerInfoDDS(const char* nombre, int32_t& ancho, int32_t& alto, int32_t& bits,
                              int32_t& tipo);
[[nodiscard]] int LeerPixelesDDS(const char* nombre, void* buffer);

// The size and depth, or the pixels, of a ".TGA", ".BMP" or ".DDS" file, the reader chosen by the
// extension in any letter case. 1 for any other extension.
[[nodiscard]] int LeerInfoImagen(const char* ruta, int32_t& ancho, int32_t& alto, int32_t& bits);
[[nodiscard]] int LeerPixelesImagen(const char* ruta, void* buffer);

// Undoes premultiplied alpha on 32-bit pixels: each colour of a pixel with alpha above 0 becomes
// colour x 255 / alpha, at most 255.
void DesmultiplicarAlfa(int32_t ancho, int32_t alto, void* pixeles);

// Bytes of ancho x alto units of tamUnidad bytes; UINT64_MAX when that overflows. The readers check
// header sizes against the file's length with it.
uint64_t BytesImagen(uint64_t ancho, uint64_t alto, uint64_t tamUnidad);
