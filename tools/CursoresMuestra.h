#pragma once
// The sample data tree's cursor pictures, "Cursores\*.tga": 32 x 32 pixels of 32 bits, white or
// coloured shapes with a black outline on a clear background (alpha 255 on the shape, 0 off it):
// the arrow (its tip at pixel (0, 0)), the move cross, the attack cross, the forbidden sign and
// the action plus (their centres at (15, 15)). The cursor set files of "Def" name them.
//
// Header only, so the generator program and the tests share it.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "TexturasFxMuestra.h"

namespace cursores {

constexpr int32_t kLado = 32;
constexpr const char* kCarpeta = "Cursores";
constexpr uint32_t kContorno = 0xFF000000;

// Whether the pixel (x, y) belongs to the shape.
using TForma = bool (*)(int32_t x, int32_t y);

struct TImagenCursor {
    const char* fichero;
    TForma forma;
    uint32_t relleno;  // ARGB
};

// Whether the point lies inside the polygon (even-odd rule at the pixel's centre).
inline bool DentroPoligono(const float (*puntos)[2], int n, float px, float py) {
    bool dentro = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const float xi = puntos[i][0], yi = puntos[i][1], xj = puntos[j][0], yj = puntos[j][1];
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) {
            dentro = !dentro;
        }
    }
    return dentro;
}

inline bool Flecha(int32_t x, int32_t y) {
    static const float puntos[][2] = {{0, 0},  {0, 23},  {6, 17}, {10, 26},
                                      {14, 24}, {10, 16}, {17, 16}};
    return DentroPoligono(puntos, 7, float(x) + 0.5f, float(y) + 0.5f);
}

inline float DistanciaCentro(int32_t x, int32_t y) {
    return std::hypot(float(x) - 15.0f, float(y) - 15.0f);
}

inline bool Mover(int32_t x, int32_t y) {
    const bool aro = std::fabs(DistanciaCentro(x, y) - 9.0f) < 2.0f;
    const bool brazos = (std::abs(x - 15) < 2 || std::abs(y - 15) < 2) &&
                        std::abs(x - 15) < 15 && std::abs(y - 15) < 15;
    return aro || brazos;
}

inline bool Atacar(int32_t x, int32_t y) {
    const bool enCaja = x >= 3 && x <= 27 && y >= 3 && y <= 27;
    return enCaja && (std::abs(x - y) < 3 || std::abs(x + y - 30) < 3);
}

inline bool Prohibido(int32_t x, int32_t y) {
    const float d = DistanciaCentro(x, y);
    return std::fabs(d - 11.0f) < 2.5f || (d < 11.0f && std::abs(x - y) < 3);
}

inline bool Accion(int32_t x, int32_t y) {
    return (std::abs(x - 15) < 3 && std::abs(y - 15) < 12) ||
           (std::abs(y - 15) < 3 && std::abs(x - 15) < 12);
}

inline constexpr TImagenCursor kImagenes[] = {
    {"Flecha.tga", Flecha, 0xFFFFFFFF},    {"Mover.tga", Mover, 0xFFE8C040},
    {"Atacar.tga", Atacar, 0xFFE03020},    {"Prohibido.tga", Prohibido, 0xFFD02020},
    {"Accion.tga", Accion, 0xFF40C040},
};

inline bool EnForma(TForma forma, int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < kLado && y < kLado && forma(x, y);
}

// The picture's pixels (ARGB, top row first): the shape's edge pixels black, its inside filled.
inline std::vector<uint32_t> Pixeles(const TImagenCursor& imagen) {
    std::vector<uint32_t> pixeles(size_t(kLado) * kLado, 0);
    for (int32_t y = 0; y < kLado; y++) {
        for (int32_t x = 0; x < kLado; x++) {
            if (!EnForma(imagen.forma, x, y)) {
                continue;
            }
            const bool borde = !EnForma(imagen.forma, x - 1, y) ||
                               !EnForma(imagen.forma, x + 1, y) ||
                               !EnForma(imagen.forma, x, y - 1) || !EnForma(imagen.forma, x, y + 1);
            pixeles[size_t(y) * kLado + size_t(x)] = borde ? kContorno : imagen.relleno;
        }
    }
    return pixeles;
}

// Writes every picture under the data root; false with the reason.
inline bool GenerarCursores(const std::string& raiz, std::string& error) {
    for (const TImagenCursor& imagen : kImagenes) {
        const std::vector<uint32_t> pixeles = Pixeles(imagen);
        const auto ruta = std::filesystem::path(raiz) / kCarpeta / imagen.fichero;
        if (!texturasfx::EscribirFichero(ruta, error, [&](CFichero& fichero) {
                return EscribirTGA(&fichero, kLado, kLado, pixeles.data()) == 0;
            })) {
            return false;
        }
    }
    return true;
}

}  // namespace cursores
