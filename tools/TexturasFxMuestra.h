#pragma once
// The sample data tree's effect textures and the animated picture of the tests:
// - "palFuego.act", the fire palette: 256 entries of red, green and blue, the hottest first,
//   running from white through yellow and red to black;
// - the ripple textures' start pictures "FX\pruebaNoise.tga" and "FX\pruebaNoise2.tga" (256 x 256)
//   and "FX\pruebaNoise_128.tga" and "FX\pruebaNoise2_128.tga" (128 x 128): 32-bit grey gradient
//   noise that tiles, from a fixed seed;
// - an animated picture of three 8 x 4 frames of 100 ms: each frame its own colour (red, green,
//   blue), opaque on the left block and at alpha nibble 8 on the right one.
//
// Header only, so the generator program and the tests share it.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/Fichero.h"
#include "base/ImagenTga.h"
#include "render/textures/RuidoGradiente.h"

namespace texturasfx {

constexpr const char* kFicheroPaleta = "palFuego.act";
constexpr const char* kCarpetaImagenes = "FX";
constexpr uint32_t kSemillaRuido = 1234;

struct TImagenRuido {
    const char* fichero;
    int32_t lado;
    float desplazamiento;  // where in the noise the picture is taken
};
inline constexpr TImagenRuido kImagenesRuido[] = {
    {"pruebaNoise.tga", 256, 0.0f},
    {"pruebaNoise2.tga", 256, 37.5f},
    {"pruebaNoise_128.tga", 128, 0.0f},
    {"pruebaNoise2_128.tga", 128, 37.5f},
};

// The colour of a heat (0 cold to 255 hottest): black to red, red to yellow, yellow to white.
inline void ColorCalor(int32_t calor, uint8_t rgb[3]) {
    const auto rampa = [](int32_t v, int32_t desde, int32_t longitud) {
        return uint8_t(std::clamp((v - desde) * 255 / (longitud - 1), 0, 255));
    };
    rgb[0] = rampa(calor, 0, 96);
    rgb[1] = rampa(calor, 96, 96);
    rgb[2] = rampa(calor, 192, 64);
}

// The palette file's bytes: entry k is the colour of heat 255 - k.
inline std::string PaletaFuego() {
    std::string bytes;
    for (int32_t k = 0; k < 256; k++) {
        uint8_t rgb[3];
        ColorCalor(255 - k, rgb);
        bytes.append(reinterpret_cast<const char*>(rgb), 3);
    }
    return bytes;
}

// A noise picture's 32-bit pixels (blue, green, red, alpha), top row first. Four copies of the
// noise a side apart are blended so the picture tiles like the ripple grid it starts. The grey
// stays below 128, since the ripples keep only a pixel's low seven bits.
inline std::vector<uint32_t> ImagenRuido(int32_t lado, float desplazamiento) {
    CRuidoGradiente::IniciarConSemilla(kSemillaRuido);
    const float frecuencia = 1.0f / 16.0f;
    const auto ruido = [&](float x, float y) {
        const float u = x * frecuencia + desplazamiento, v = y * frecuencia + desplazamiento;
        return CRuidoGradiente::Ruido2(u, v) + 0.5f * CRuidoGradiente::Ruido2(2.0f * u, 2.0f * v);
    };
    const float l = float(lado);
    std::vector<uint32_t> pixeles(size_t(lado) * size_t(lado));
    for (int32_t y = 0; y < lado; y++) {
        for (int32_t x = 0; x < lado; x++) {
            const float fx = float(x), fy = float(y);
            const float mezcla =
                (ruido(fx, fy) * (l - fx) * (l - fy) + ruido(fx - l, fy) * fx * (l - fy) +
                 ruido(fx, fy - l) * (l - fx) * fy + ruido(fx - l, fy - l) * fx * fy) /
                (l * l);
            const auto gris = uint32_t(std::clamp(int32_t(64.0f + mezcla * 90.0f), 0, 127));
            pixeles[size_t(y) * size_t(lado) + size_t(x)] =
                0xFF000000 | gris << 16 | gris << 8 | gris;
        }
    }
    return pixeles;
}

inline void Poner32(std::string& bytes, uint32_t valor) {
    for (int i = 0; i < 4; i++) {
        bytes += char((valor >> (8 * i)) & 0xFF);
    }
}

// One DXT3 block: every pixel of alpha nibble alfa, colour index indice, over colours c0 and c1.
inline std::string BloqueDXT3(uint16_t c0, uint16_t c1, uint8_t alfa, uint8_t indice) {
    std::string bloque;
    const uint16_t alfas = uint16_t(alfa * 0x1111);
    for (int fila = 0; fila < 4; fila++) {
        bloque += char(alfas & 0xFF);
        bloque += char(alfas >> 8);
    }
    for (uint16_t c : {c0, c1}) {
        bloque += char(c & 0xFF);
        bloque += char(c >> 8);
    }
    bloque.append(4, char(indice * 0x55));
    return bloque;
}

constexpr int32_t kDuracionFrameAnimada = 100;
constexpr uint16_t kColoresAnimada[] = {0xF800, 0x07E0, 0x001F};  // red, green, blue in 5-6-5

// The animated picture's file bytes.
inline std::string BitmapAnimadoPrueba() {
    std::string bytes;
    Poner32(bytes, kDuracionFrameAnimada);
    Poner32(bytes, 3);
    Poner32(bytes, 8);
    Poner32(bytes, 4);
    for (uint16_t color : kColoresAnimada) {
        bytes += BloqueDXT3(color, 0, 15, 0);  // colour 0, opaque
        bytes += BloqueDXT3(0, color, 8, 1);   // colour 1, alpha 136
    }
    return bytes;
}

// Creates the file at the full path (and its folders) and has the writer fill it; false with the
// reason on failure.
template <class Escritor>
bool EscribirFichero(const std::filesystem::path& ruta, std::string& error, Escritor escritor) {
    std::error_code ec;
    std::filesystem::create_directories(ruta.parent_path(), ec);
    CFichero* fichero =
        ec ? nullptr : AbrirFichero(ruta.string().c_str(), FICHERO_ESCRITURA_BINARIA);
    if (fichero == nullptr) {
        error = "no se pudo abrir " + ruta.string();
        return false;
    }
    const bool escrito = escritor(*fichero);
    CerrarFichero(fichero);
    if (!escrito) {
        error = "no se pudo escribir " + ruta.string();
    }
    return escrito;
}

inline bool EscribirBytes(const std::filesystem::path& ruta, const std::string& bytes,
                          std::string& error) {
    return EscribirFichero(ruta, error, [&](CFichero& fichero) {
        return fichero.Escribir(bytes.data(), 1, bytes.size()) == bytes.size();
    });
}

inline bool EscribirImagen(const std::filesystem::path& ruta, const TImagenRuido& imagen,
                           std::string& error) {
    const std::vector<uint32_t> pixeles = ImagenRuido(imagen.lado, imagen.desplazamiento);
    return EscribirFichero(ruta, error, [&](CFichero& fichero) {
        return EscribirTGA(&fichero, imagen.lado, imagen.lado, pixeles.data()) == 0;
    });
}

// Writes the palette and the four noise pictures under the data root; false with the reason.
inline bool GenerarTexturas(const std::string& raiz, std::string& error) {
    const std::filesystem::path base(raiz);
    if (!EscribirBytes(base / kFicheroPaleta, PaletaFuego(), error)) {
        return false;
    }
    for (const TImagenRuido& imagen : kImagenesRuido) {
        if (!EscribirImagen(base / kCarpetaImagenes / imagen.fichero, imagen, error)) {
            return false;
        }
    }
    return true;
}

}  // namespace texturasfx
