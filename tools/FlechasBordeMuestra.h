#pragma once
// The sample data tree's screen-edge scroll arrow, "Imagenes\Interfaz\FlechaBorde.tga": a
// 128 x 32 picture of 32 bits whose arrow points up, towards the top edge; the interface turns it
// to each edge the view scrolls towards. A golden arrow head with a dark rim over transparency.
//
// Header only, so the generator program and the tests share it.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TexturasFxMuestra.h"
#include "base/ImagenTga.h"

namespace flechas_borde {

constexpr int32_t kAncho = 128;
constexpr int32_t kAlto = 32;
constexpr const char* kFichero = "Imagenes/Interfaz/FlechaBorde.tga";
// The head's half width at its base row, and its rim.
constexpr int32_t kMitadBase = 60;
constexpr int32_t kBorde = 2;
// Blue, green, red, alpha.
constexpr uint8_t kOro[4] = {0x30, 0xC0, 0xF0, 0xE0};
constexpr uint8_t kOscuro[4] = {0x10, 0x20, 0x30, 0xF0};

// How far inside the arrow head the pixel lies (negative outside): the head narrows from its base
// on the last row to its tip on the first.
inline int32_t Dentro(int32_t x, int32_t y) {
    const int32_t mitad = (y + 1) * kMitadBase / kAlto;
    const int32_t centro = kAncho / 2;
    const int32_t lado = mitad - std::abs(2 * x + 1 - 2 * centro) / 2;
    const int32_t base = kAlto - 1 - y;
    return lado < base ? lado : base;
}

// The rows top first, 4 bytes a pixel.
inline std::vector<uint8_t> Pixeles() {
    std::vector<uint8_t> bytes(size_t(kAncho) * kAlto * 4, 0);
    for (int32_t y = 0; y < kAlto; y++) {
        for (int32_t x = 0; x < kAncho; x++) {
            const int32_t dentro = Dentro(x, y);
            if (dentro < 0) continue;
            const uint8_t* color = dentro < kBorde ? kOscuro : kOro;
            for (int32_t c = 0; c < 4; c++) {
                bytes[(size_t(y) * kAncho + size_t(x)) * 4 + size_t(c)] = color[c];
            }
        }
    }
    return bytes;
}

// Writes the picture under the data root; false with the reason.
inline bool Generar(const std::string& raiz, std::string& error) {
    const std::vector<uint8_t> bytes = Pixeles();
    return texturasfx::EscribirFichero(
        std::filesystem::path(raiz) / kFichero, error, [&](CFichero& fichero) {
            return EscribirTGA(&fichero, kAncho, kAlto, bytes.data()) == 0;
        });
}

}  // namespace flechas_borde
