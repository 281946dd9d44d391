#pragma once
// The weather's drop pictures of the sample data tree, under "FX", white or tan with alpha:
// - "GotaLluvia.tga" (16 x 64): a rain streak, its tip at the top middle, fading up;
// - "GotaNieve.tga" (64 x 64): four snowflakes in a 2 x 2 grid, each its own size and shape;
// - "GotaDesierto.tga" (64 x 64): four sand grains in a 2 x 2 grid.
//
// Header only, so the generator program and the tests share it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "ParticulasFxMuestra.h"
#include "TexturasFxMuestra.h"

namespace gotas_clima {

using efectos_escenario::ConAlfa;
using efectos_escenario::TImagen;
using particulas_fx::Radio;
using particulas_fx::Suave;
using particulas_fx::TForma;

// A streak: brightest along the middle column, faint at the top, full at the bottom.
inline TForma Gota() {
    return [](float u, float v) {
        const float ancho = std::clamp(1.0f - std::fabs(2.0f * u - 1.0f) * 2.0f, 0.0f, 1.0f);
        return ConAlfa(0xE0E8FF, 0.2f + 0.6f * v * ancho);
    };
}

// A flake: a soft disc with k arms.
inline TForma Copo(int32_t brazos, float tamano, uint32_t rgb) {
    return [brazos, tamano, rgb](float u, float v) {
        const float angulo = std::atan2(2.0f * v - 1.0f, 2.0f * u - 1.0f);
        const float borde = tamano * (0.7f + 0.3f * std::fabs(std::cos(float(brazos) * angulo)));
        return ConAlfa(rgb, Suave(Radio(u, v), borde, 1.0f));
    };
}

// Four shapes in the 2 x 2 grid, cell i at column i mod 2, row i / 2.
inline TImagen Cuadricula(int32_t lado, const TForma (&formas)[4]) {
    TImagen imagen(lado, lado);
    const int32_t mitad = lado / 2;
    for (int32_t i = 0; i < 4; i++) {
        particulas_fx::Pintar(imagen, (i % 2) * mitad, (i / 2) * mitad, mitad, mitad, formas[i]);
    }
    return imagen;
}

inline TImagen Nieve() {
    const TForma formas[4] = {Copo(3, 0.9f, 0xFFFFFF), Copo(2, 0.7f, 0xFFFFFF),
                              Copo(3, 0.6f, 0xF0F4FF), Copo(0, 0.5f, 0xFFFFFF)};
    return Cuadricula(64, formas);
}

inline TImagen Desierto() {
    const TForma formas[4] = {Copo(0, 0.6f, 0xC8A060), Copo(1, 0.5f, 0xB08850),
                              Copo(0, 0.4f, 0xD8B878), Copo(2, 0.5f, 0xA07840)};
    return Cuadricula(64, formas);
}

// Writes the files under the data root; false with the reason.
inline bool Generar(const std::string& raiz, std::string& error) {
    const std::filesystem::path carpeta = std::filesystem::path(raiz) / particulas_fx::kCarpeta;
    if (!muestra::CrearCarpeta(carpeta, error)) {
        return false;
    }
    struct TFicheroGota {
        const char* nombre;
        TImagen imagen;
    };
    TImagen lluvia(16, 64);
    particulas_fx::Pintar(lluvia, 0, 0, 16, 64, Gota());
    const TFicheroGota ficheros[] = {
        {"GotaLluvia.tga", lluvia}, {"GotaNieve.tga", Nieve()}, {"GotaDesierto.tga", Desierto()}};
    for (const TFicheroGota& f : ficheros) {
        const bool escrito = texturasfx::EscribirFichero(
            carpeta / f.nombre, error, [&](CFichero& fichero) {
                return EscribirTGA(&fichero, f.imagen.ancho, f.imagen.alto,
                                   f.imagen.pixeles.data()) == 0;
            });
        if (!escrito) {
            return false;
        }
    }
    return true;
}

}  // namespace gotas_clima
