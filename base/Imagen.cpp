/*
 * Gives the readers of open images a form that takes a file name, and picks among them by the
 * extension. A caller asks LeerInfoImagen for the size, allocates the buffer and calls
 * LeerPixelesImagen; the two calls share no state, so the second parses the header again.
 */
#include "base/Imagen.h"

#include <cstring>

#include "base/Texto.h"

namespace {

enum class TFormatoImagen { ninguno, tga, bmp, dds };

// The last dot decides, so "a.tga.bmp" is a BMP. A null path or one without a dot gives ninguno,
// which the callers turn into 1.
TFormatoImagen FormatoPorExtension(const char* ruta) {
    const char* extension = ruta ? strrchr(ruta, '.') : nullptr;
    if (!extension) {
        return TFormatoImagen::ninguno;
    }
    if (CompararSinMayusculas(extension, ".TGA") == 0) {
        return TFormatoImagen::tga;
    }
    if (CompararSinMayusculas(extension, ".BMP") == 0) {
        return TFormatoImagen::bmp;
    }
    return CompararSinMayusculas(extension, ".DDS") == 0 ? TFormatoImagen::dds
                                                         : TFormatoImagen::ninguno;
}

}  // namespace

// The lambda's CFichero* argument picks the overload for an open file, so this does not call
// itself.
int LeerInfoTGA(const char* nombre, int32_t& ancho, int32_t& alto, int32_t& bits) {
    return LeerConFichero(nombre, [&](CFichero* f) { return LeerInfoTGA(f, ancho, alto, bits); });
}

int LeerPixelesTGA(const char* nombre, void* buffer) {
    return LeerConFichero(nombre, [&](CFichero* f) { return LeerPixelesTGA(f, buffer); });
}

int LeerInfoBMP(const char* nombre, int32_t& ancho, int32_t& alto, int32_t& bits,
                int32_t* resolucionX, int32_t* resolucionY) {
    return LeerConFichero(nombre, [&](CFichero* f) {
        return LeerInfoBMP(f, ancho, alto, bits, resolucionX, resolucionY);
    });
}

int LeerPixelesBMP(const char* nombre, void* buffer) {
    return LeerConFichero(nombre, [&](CFichero* f) { return LeerPixelesBMP(f, buffer); });
}

int LeerInfoDDS(const char* nombre, int32_t& ancho, int32_t& alto, int32_t& bits, int32_t& tipo) {
    return LeerConFichero(nombre,
                      [&](CFichero* f) { return LeerInfoDDS(f, ancho, alto, bits, tipo); });
}

int LeerPixelesDDS(const char* nombre, void* buffer) {
    return LeerConFichero(nombre, [&](CFichero* f) { return LeerPixelesDDS(f, buffer); });
}

// Success does not promise pixels: LeerInfoBMP accepts any bit count, LeerPixelesBMP only 24.
int LeerInfoImagen(const char* ruta, int32_t& ancho, int32_t& alto, int32_t& bits) {
    int32_t tipo = 0;
    switch (FormatoPorExtension(ruta)) {
        case TFormatoImagen::tga:
            return LeerInfoTGA(ruta, ancho, alto, bits);
        case TFormatoImagen::bmp:
            return LeerInfoBMP(ruta, ancho, alto, bits, nullptr, nullptr);
        case TFormatoImagen::dds:
            return LeerInfoDDS(ruta, ancho, alto, bits, tipo);
        case TFormatoImagen::ninguno:
            break;
    }
    return 1;
}

// The buffer's size is not passed, so it must already fit the image; a TGA pixel takes its bits
// rounded up to whole bytes.
int LeerPixelesImagen(const char* ruta, void* buffer) {
    switch (FormatoPorExtension(ruta)) {
        case TFormatoImagen::tga:
            return LeerPixelesTGA(ruta, buffer);
        case TFormatoImagen::bmp:
            return LeerPixelesBMP(ruta, buffer);
        case TFormatoImagen::dds:
            return LeerPixelesDDS(ruta, buffer);
        case TFormatoImagen::ninguno:
            break;
    }
    return 1;
}

void DesmultiplicarAlfa(int32_t ancho, int32_t alto, void* pixeles) {
    if (!pixeles || ancho <= 0 || alto <= 0) {
        return;
    }
    uint8_t* pixel = static_cast<uint8_t*>(pixeles);
    for (size_t i = 0; i < size_t(ancho) * size_t(alto); ++i, pixel += 4) {
        uint32_t alfa = pixel[3];
        // Alpha 0 skips the pixel, which also avoids dividing by 0. Colour 64 with alpha 128 gives
        // 16320 / 128 = 127; colour 200 with alpha 100 gives 510, cut to 255.
        for (int c = 0; alfa > 0 && c < 3; ++c) {
            uint32_t valor = pixel[c] * 255u / alfa;
            pixel[c] = uint8_t(valor > 255 ? 255 : valor);
        }
    }
}

uint64_t BytesImagen(uint64_t ancho, uint64_t alto, uint64_t tamUnidad) {
    uint64_t pixeles = 0, bytes = 0;
    // The saturated result exceeds any file length, so the readers' comparison with the bytes
    // available needs no separate overflow test.
    if (__builtin_mul_overflow(ancho, alto, &pixeles) ||
        __builtin_mul_overflow(pixeles, tamUnidad, &bytes)) {
        return UINT64_MAX;
    }
    return bytes;
}
