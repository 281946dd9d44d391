#pragma once
// The picture the sample-data generators draw into and write as a 32-bit TGA file: ARGB pixels,
// top row first, transparent where nothing is drawn.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Fichero.h"
#include "base/ImagenTga.h"

namespace muestra {

struct TLienzo {
    int32_t ancho;
    int32_t alto;
    std::vector<uint32_t> pixeles;

    TLienzo(int32_t a, int32_t h) : ancho(a), alto(h), pixeles(size_t(a) * size_t(h), 0) {}
    uint32_t Leer(int32_t x, int32_t y) const {
        return pixeles[size_t(y) * size_t(ancho) + size_t(x)];
    }
    void Poner(int32_t x, int32_t y, uint32_t color) {
        if (x >= 0 && y >= 0 && x < ancho && y < alto) {
            pixeles[size_t(y) * size_t(ancho) + size_t(x)] = color;
        }
    }
    void Rectangulo(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color) {
        for (int32_t py = y; py < y + h; py++) {
            for (int32_t px = x; px < x + w; px++) Poner(px, py, color);
        }
    }
};

// The colour made lighter (luz > 0) or darker, opaque.
inline uint32_t Mezclar(uint32_t color, int32_t luz) {
    const auto canal = [&](int32_t desplazamiento) {
        const int32_t v = int32_t((color >> desplazamiento) & 0xFF) + luz;
        return uint32_t(std::clamp(v, 0, 255)) << desplazamiento;
    };
    return 0xFF000000 | canal(16) | canal(8) | canal(0);
}

// Writes the picture; false with the reason on failure.
inline bool EscribirLienzo(const std::filesystem::path& ruta, const TLienzo& lienzo,
                           std::string& error) {
    CFichero* fichero = AbrirFichero(ruta.string().c_str(), FICHERO_ESCRITURA_BINARIA);
    if (fichero == nullptr) {
        error = "no se pudo abrir " + ruta.string();
        return false;
    }
    const int escrito = EscribirTGA(fichero, lienzo.ancho, lienzo.alto, lienzo.pixeles.data());
    CerrarFichero(fichero);
    if (escrito != 0) {
        error = "no se pudo escribir " + ruta.string();
        return false;
    }
    return true;
}

}  // namespace muestra
