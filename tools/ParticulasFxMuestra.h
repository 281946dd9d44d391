#pragma once
// The particle textures of the sample data tree, under "FX", soft shapes with alpha:
// - "Particulas1.tga" (256 x 256), an 8 x 8 grid of 32-texel cells: grey smoke puffs (cells of
//   rows 0 to 2 and the puffs of row 4), flames growing and fading over row 3, sparks, the arrow
//   smoke and its spark in row 6, water splashes in row 7, and the water ring filling the 4 x 4
//   grid's cell (0, 2) (texels 0-63 by 128-191);
// - "Red.tga" (64 x 64): a net of white cords;
// - "Ventisca.tga" and "SandStorm.tga" (128 x 128): white snow streaks and tan sand haze;
// - "Ring_2.tga", "RingB_2.tga", "RingC_2.tga" (64 x 64): white, green and red range ring bands,
//   bright at u = 0 and fading towards u = 1;
// - "Atack_w.tga" and "Hold_w.tga" (64 x 64): the red and blue frames of troop icons.
//
// Header only, so the generator program and the tests share it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "CarpetaMuestra.h"
#include "EfectosEscenarioMuestra.h"

namespace particulas_fx {

using efectos_escenario::ConAlfa;
using efectos_escenario::TImagen;

constexpr const char* kCarpeta = "FX";
constexpr int32_t kLadoAtlas = 256;
constexpr int32_t kLadoCelda = 32;

// A shape over the unit square of a cell: colour and alpha at (u, v), both from 0 to 1.
using TForma = std::function<uint32_t(float u, float v)>;

// Distance from the cell's centre, 1 at the middle of an edge.
inline float Radio(float u, float v) {
    const float dx = 2.0f * u - 1.0f, dy = 2.0f * v - 1.0f;
    return std::sqrt(dx * dx + dy * dy);
}

// A soft disc whose alpha falls from peak at the centre to 0 at radius limite.
inline float Suave(float r, float limite, float pico) {
    const float t = std::clamp(1.0f - r / limite, 0.0f, 1.0f);
    return pico * t * t * (3.0f - 2.0f * t);
}

inline TForma Humo(uint32_t gris, float pico) {
    const uint32_t rgb = gris << 16 | gris << 8 | gris;
    return [rgb, pico](float u, float v) {
        // Lumps at the rim keep smoke from looking like a plain disc.
        const float angulo = std::atan2(2.0f * v - 1.0f, 2.0f * u - 1.0f);
        const float borde = 0.95f + 0.05f * std::sin(5.0f * angulo);
        return ConAlfa(rgb, Suave(Radio(u, v), borde, pico));
    };
}

// A flame: a drop narrowing to the top, yellow inside and red outside; etapa 0 to 7 grows it,
// then lets it fade.
inline TForma Llama(int32_t etapa) {
    const float alto = 0.55f + 0.05f * float(std::min(etapa, 4));
    const float fuerza = etapa < 5 ? 1.0f : 1.0f - 0.2f * float(etapa - 4);
    return [alto, fuerza](float u, float v) {
        const float y = (1.0f - v) / alto;  // 0 at the base, 1 at the tip
        const float ancho = 0.8f * std::max(0.0f, 1.0f - y) * std::sqrt(std::max(y, 0.05f));
        const float dx = std::fabs(u - 0.5f);
        const float dentro = ancho <= 0.0f ? 0.0f : std::clamp(1.0f - dx / ancho, 0.0f, 1.0f);
        const auto verde = uint32_t(std::lround(60.0f + 180.0f * dentro));
        return ConAlfa(0xFF0000 | verde << 8 | 0x10, fuerza * std::sqrt(dentro));
    };
}

inline TForma Chispa(uint32_t rgb) {
    return [rgb](float u, float v) { return ConAlfa(rgb, Suave(Radio(u, v), 0.35f, 1.0f)); };
}

// An open ring of width ancho at radius centro.
inline TForma Anillo(uint32_t rgb, float centro, float ancho) {
    return [rgb, centro, ancho](float u, float v) {
        return ConAlfa(rgb, Suave(std::fabs(Radio(u, v) - centro), ancho, 1.0f));
    };
}

// A range ring's band: the rings lay it across each of their segments, the outer rim at u = 0
// and the inner at u = 1, so it is bright at the rim and fades inwards, alike along v.
inline TForma BandaAnillo(uint32_t rgb) {
    return [rgb](float u, float) {
        const float alfa = u < 0.1f ? u / 0.1f : 1.0f - (u - 0.1f) / 0.9f;
        return ConAlfa(rgb, alfa * alfa);
    };
}

inline TForma Salpicadura(int32_t gotas) {
    return [gotas](float u, float v) {
        const float angulo = std::atan2(2.0f * v - 1.0f, 2.0f * u - 1.0f);
        const float rayo = 0.5f + 0.5f * std::cos(float(gotas) * angulo);
        return ConAlfa(0xD8ECFF, Suave(Radio(u, v), 0.4f + 0.5f * rayo, 0.9f));
    };
}

inline TForma Marco(uint32_t rgb) {
    return [rgb](float u, float v) {
        const float borde = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
        return ConAlfa(rgb, borde < 0.08f ? 1.0f : 0.0f);
    };
}

inline TForma RedCuerdas() {
    return [](float u, float v) {
        const float fu = std::fabs(std::fmod(u * 8.0f, 1.0f) - 0.5f);
        const float fv = std::fabs(std::fmod(v * 8.0f, 1.0f) - 0.5f);
        return ConAlfa(0xE0E0D0, std::max(fu, fv) > 0.4f ? 1.0f : 0.0f);
    };
}

// Streaks along a slant: snow white, sand tan and hazier.
inline TForma Rachas(uint32_t rgb, float pico, float frecuencia) {
    return [rgb, pico, frecuencia](float u, float v) {
        const float onda = std::sin(frecuencia * (u + 0.3f * v)) * std::sin(7.0f * v + 3.0f * u);
        return ConAlfa(rgb, pico * std::clamp(onda, 0.0f, 1.0f));
    };
}

// Paints the shape over a w x h block at (x0, y0), sampling texel centres.
inline void Pintar(TImagen& imagen, int32_t x0, int32_t y0, int32_t w, int32_t h,
                   const TForma& forma) {
    for (int32_t y = 0; y < h; y++) {
        for (int32_t x = 0; x < w; x++) {
            imagen.Pixel(x0 + x, y0 + y) =
                forma((float(x) + 0.5f) / float(w), (float(y) + 0.5f) / float(h));
        }
    }
}

inline void PintarCelda(TImagen& imagen, int32_t columna, int32_t fila, const TForma& forma) {
    Pintar(imagen, columna * kLadoCelda, fila * kLadoCelda, kLadoCelda, kLadoCelda, forma);
}

inline TImagen Atlas() {
    TImagen imagen(kLadoAtlas, kLadoAtlas);
    PintarCelda(imagen, 0, 0, Humo(0x30, 0.8f));  // black smoke
    PintarCelda(imagen, 1, 0, Humo(0x40, 0.8f));
    PintarCelda(imagen, 0, 1, Humo(0xC8, 0.7f));  // chimney smoke
    PintarCelda(imagen, 2, 1, Humo(0x70, 0.7f));  // dark chimney smoke
    PintarCelda(imagen, 1, 1, Humo(0xB0, 0.9f));  // impact dust
    PintarCelda(imagen, 0, 2, Humo(0xA0, 0.6f));
    for (int32_t k = 0; k < 8; k++) {
        PintarCelda(imagen, k, 3, Llama(k));
    }
    PintarCelda(imagen, 3, 1, Chispa(0xFFE080));
    PintarCelda(imagen, 4, 1, Humo(0x806040, 1.0f));  // debris chip
    PintarCelda(imagen, 5, 1, Chispa(0xFFA040));
    PintarCelda(imagen, 0, 6, Humo(0xE0, 0.6f));  // arrow smoke
    PintarCelda(imagen, 1, 6, Chispa(0xFFC060));  // its glowing tip
    PintarCelda(imagen, 3, 4, Humo(0xC0, 0.8f));  // trail puffs
    PintarCelda(imagen, 4, 4, Humo(0x90, 0.8f));
    PintarCelda(imagen, 3, 5, Chispa(0x80C0FF));  // magic
    PintarCelda(imagen, 4, 5, Chispa(0xFFFFFF));
    PintarCelda(imagen, 5, 5, Anillo(0xFFFF80, 0.6f, 0.25f));  // aura
    PintarCelda(imagen, 6, 5, Chispa(0xA0FFA0));
    PintarCelda(imagen, 7, 5, Chispa(0xFF80FF));
    PintarCelda(imagen, 4, 7, Salpicadura(5));
    PintarCelda(imagen, 3, 7, Salpicadura(7));
    // The water ring spans a cell of the 4 x 4 grid.
    Pintar(imagen, 0, 128, 64, 64, Anillo(0xE8F4FF, 0.75f, 0.15f));
    return imagen;
}

struct TFichero {
    const char* nombre;
    int32_t lado;
    std::function<TImagen()> imagen;
};

inline TImagen Llena(int32_t lado, const TForma& forma) {
    TImagen imagen(lado, lado);
    Pintar(imagen, 0, 0, lado, lado, forma);
    return imagen;
}

inline const TFichero* Ficheros(int32_t* numero) {
    static const TFichero ficheros[] = {
        {"Particulas1.tga", kLadoAtlas, Atlas},
        {"Red.tga", 64, [] { return Llena(64, RedCuerdas()); }},
        {"Ventisca.tga", 128, [] { return Llena(128, Rachas(0xFFFFFF, 0.8f, 40.0f)); }},
        {"SandStorm.tga", 128, [] { return Llena(128, Rachas(0xC8A060, 0.5f, 12.0f)); }},
        {"Ring_2.tga", 64, [] { return Llena(64, BandaAnillo(0xFFFFFF)); }},
        {"RingB_2.tga", 64, [] { return Llena(64, BandaAnillo(0x40FF40)); }},
        {"RingC_2.tga", 64, [] { return Llena(64, BandaAnillo(0xFF4040)); }},
        {"Atack_w.tga", 64, [] { return Llena(64, Marco(0xE02020)); }},
        {"Hold_w.tga", 64, [] { return Llena(64, Marco(0x2040E0)); }},
    };
    *numero = int32_t(std::size(ficheros));
    return ficheros;
}

// Writes the files under the data root; false with the reason.
inline bool Generar(const std::string& raiz, std::string& error) {
    const std::filesystem::path carpeta = std::filesystem::path(raiz) / kCarpeta;
    if (!muestra::CrearCarpeta(carpeta, error)) {
        return false;
    }
    int32_t numero = 0;
    const TFichero* ficheros = Ficheros(&numero);
    for (int32_t i = 0; i < numero; i++) {
        const TImagen imagen = ficheros[i].imagen();
        if (!efectos_escenario::EscribirImagen(carpeta / ficheros[i].nombre, imagen, error)) {
            return false;
        }
    }
    return true;
}

}  // namespace particulas_fx
