#pragma once
// The sample data tree's selection frame, "Imagenes\MarcoSeleccion.bmp": a 16 x 16 picture of 24
// bits that the game screen cuts into nine parts with 3-pixel borders to frame the rectangle the
// player drags. The border is a light line inside a dark one; the middle stays black, since the
// frame's fill colour covers it.
//
// Header only, so the generator program and the tests share it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "TexturasFxMuestra.h"
#include "base/ImagenBmp.h"

namespace marco_seleccion {

constexpr int32_t kLado = 16;
constexpr int32_t kBorde = 3;
constexpr const char* kFichero = "Imagenes/MarcoSeleccion.bmp";
// Blue, green, red.
constexpr uint8_t kClaro[3] = {0x4B, 0xCC, 0xF8};
constexpr uint8_t kOscuro[3] = {0x20, 0x30, 0x40};

// How far the pixel lies from the nearest edge.
inline int32_t DistanciaBorde(int32_t x, int32_t y) {
    const int32_t dx = x < kLado - 1 - x ? x : kLado - 1 - x;
    const int32_t dy = y < kLado - 1 - y ? y : kLado - 1 - y;
    return dx < dy ? dx : dy;
}

// The rows top first, 3 bytes a pixel.
inline std::vector<uint8_t> Pixeles() {
    std::vector<uint8_t> bytes(size_t(kLado) * kLado * 3, 0);
    for (int32_t y = 0; y < kLado; y++) {
        for (int32_t x = 0; x < kLado; x++) {
            const int32_t d = DistanciaBorde(x, y);
            if (d >= kBorde) continue;
            const uint8_t* color = d == 1 ? kClaro : kOscuro;
            for (int32_t c = 0; c < 3; c++) {
                bytes[(size_t(y) * kLado + size_t(x)) * 3 + size_t(c)] = color[c];
            }
        }
    }
    return bytes;
}

// Writes the frame under the data root; false with the reason. The frame reads the same both
// ways up, so the file's bottom-up row order needs no care.
inline bool Generar(const std::string& raiz, std::string& error) {
    const std::vector<uint8_t> bytes = Pixeles();
    return texturasfx::EscribirFichero(
        std::filesystem::path(raiz) / kFichero, error, [&](CFichero& fichero) {
            return EscribirBMP(&fichero, kLado, kLado, 24, bytes.data(), 2835, 2835) == 0;
        });
}

}  // namespace marco_seleccion
