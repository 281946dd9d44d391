#pragma once
// The sample data tree's two mission title pictures, "Imagenes\TituloMision_1.tga" and
// "Imagenes\TituloMision_2.tga", which a mission script shows one after the other with
// ActivarPresentacion: 256 x 128 pictures of 32 bits, opaque, so that they fade as the title
// lowers their opacity: a banner of the picture's colour with a golden band across and a golden
// frame, the second darker than the first.
//
// Header only, so the generator program and the tests share it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "TexturasFxMuestra.h"
#include "base/ImagenTga.h"

namespace titulo_mision {

constexpr int32_t kAncho = 256;
constexpr int32_t kAlto = 128;
constexpr int32_t kMarco = 4;
constexpr int32_t kBanda = 12;
constexpr const char* kFicheros[2] = {"Imagenes/TituloMision_1.tga",
                                      "Imagenes/TituloMision_2.tga"};
// Blue, green, red, alpha.
constexpr uint8_t kFondos[2][4] = {{0x20, 0x20, 0x80, 0xFF}, {0x50, 0x20, 0x20, 0xFF}};
constexpr uint8_t kOro[4] = {0x30, 0xB0, 0xE0, 0xFF};

// The rows top first, 4 bytes a pixel.
inline std::vector<uint8_t> Pixeles(int32_t numero) {
    std::vector<uint8_t> bytes(size_t(kAncho) * kAlto * 4, 0);
    for (int32_t y = 0; y < kAlto; y++) {
        for (int32_t x = 0; x < kAncho; x++) {
            const bool marco = x < kMarco || y < kMarco || x >= kAncho - kMarco ||
                               y >= kAlto - kMarco;
            const bool banda = y >= (kAlto - kBanda) / 2 && y < (kAlto + kBanda) / 2;
            const uint8_t* color = marco || banda ? kOro : kFondos[numero];
            for (int32_t c = 0; c < 4; c++) {
                bytes[(size_t(y) * kAncho + size_t(x)) * 4 + size_t(c)] = color[c];
            }
        }
    }
    return bytes;
}

// Writes both pictures under the data root; false with the reason.
inline bool Generar(const std::string& raiz, std::string& error) {
    for (int32_t numero = 0; numero < 2; numero++) {
        const std::vector<uint8_t> bytes = Pixeles(numero);
        const bool escrito = texturasfx::EscribirFichero(
            std::filesystem::path(raiz) / kFicheros[numero], error, [&](CFichero& fichero) {
                return EscribirTGA(&fichero, kAncho, kAlto, bytes.data()) == 0;
            });
        if (!escrito) return false;
    }
    return true;
}

}  // namespace titulo_mision
