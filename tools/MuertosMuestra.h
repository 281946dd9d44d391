#pragma once
// The corpse pictures of the sample data tree, under "FX":
// - "Muertos.tga" (256 x 256): a 4 x 4 atlas of 64 x 64 cells, each a body lying along the
//   cell's height (a long ellipse with a round head at its top) in the colour of its cell, clear
//   around it: cells 0 to 3 red (Romans), 4 to 7 green (Gauls and Germans), 8 to 11 blue
//   (Egyptians), 12 grey (wolves), 13 brown (deer), 14 dark grey (birds), 15 ochre (villagers);
// - "SombrasMuertos.tga" (256 x 256): a 4 x 4 atlas of black ellipses whose alpha falls from 0.8
//   at the centre to nothing at the rim, cell k's ellipse narrower as k grows.
// "Def\muertos.dat" names them; its definitions point at these cells.
//
// Header only, so the generator program and the tests share it.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "EfectosEscenarioMuestra.h"

namespace muertos_muestra {

constexpr const char* kFicheroAtlas = "Muertos.tga";
constexpr const char* kFicheroSombras = "SombrasMuertos.tga";
constexpr int32_t kLado = 256;
constexpr int32_t kCeldas = 4;
constexpr int32_t kLadoCelda = kLado / kCeldas;

inline constexpr uint32_t kColores[16] = {
    0xC02020, 0xB03020, 0xD04030, 0xE0C040, 0x40A040, 0x308030, 0x60C060, 0x709050,
    0x2040E0, 0x4060C0, 0x6080E0, 0xA08050, 0x707070, 0xA07040, 0x404040, 0xB09070,
};

// Where (x, y) of a cell lies in the ellipse of those half sizes around the cell's centre,
// 0 at the centre and 1 on the rim.
inline float Elipse(int32_t x, int32_t y, float cx, float cy, float rx, float ry) {
    const float dx = (float(x) + 0.5f - cx) / rx, dy = (float(y) + 0.5f - cy) / ry;
    return std::sqrt(dx * dx + dy * dy);
}

inline efectos_escenario::TImagen Atlas() {
    efectos_escenario::TImagen imagen(kLado, kLado);
    const float c = float(kLadoCelda) / 2.0f;
    for (int32_t k = 0; k < kCeldas * kCeldas; k++) {
        const int32_t x0 = (k % kCeldas) * kLadoCelda, y0 = (k / kCeldas) * kLadoCelda;
        for (int32_t y = 0; y < kLadoCelda; y++) {
            for (int32_t x = 0; x < kLadoCelda; x++) {
                const bool cuerpo = Elipse(x, y, c, c + 5.0f, 15.0f, 24.0f) <= 1.0f;
                const bool cabeza = Elipse(x, y, c, c - 20.0f, 9.0f, 9.0f) <= 1.0f;
                imagen.Pixel(x0 + x, y0 + y) =
                    efectos_escenario::ConAlfa(kColores[k], cuerpo || cabeza ? 1.0f : 0.0f);
            }
        }
    }
    return imagen;
}

inline efectos_escenario::TImagen Sombras() {
    efectos_escenario::TImagen imagen(kLado, kLado);
    const float c = float(kLadoCelda) / 2.0f;
    for (int32_t k = 0; k < kCeldas * kCeldas; k++) {
        const int32_t x0 = (k % kCeldas) * kLadoCelda, y0 = (k / kCeldas) * kLadoCelda;
        const float rx = 28.0f - float(k), ry = 30.0f;
        for (int32_t y = 0; y < kLadoCelda; y++) {
            for (int32_t x = 0; x < kLadoCelda; x++) {
                const float d = Elipse(x, y, c, c, rx, ry);
                imagen.Pixel(x0 + x, y0 + y) = efectos_escenario::ConAlfa(0, 0.8f * (1.0f - d));
            }
        }
    }
    return imagen;
}

// Writes both pictures under the data root; false with the reason.
inline bool Generar(const std::string& raiz, std::string& error) {
    const std::filesystem::path carpeta = std::filesystem::path(raiz) / efectos_escenario::kCarpeta;
    if (!muestra::CrearCarpeta(carpeta, error)) {
        return false;
    }
    const std::pair<const char*, efectos_escenario::TImagen> ficheros[] = {
        {kFicheroAtlas, Atlas()}, {kFicheroSombras, Sombras()}};
    for (const auto& [nombre, imagen] : ficheros) {
        if (!efectos_escenario::EscribirImagen(carpeta / nombre, imagen, error)) {
            return false;
        }
    }
    return true;
}

}  // namespace muertos_muestra
