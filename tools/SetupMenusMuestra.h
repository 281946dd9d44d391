#pragma once
// The sample data tree's pictures of the setup menus, under "Imagenes":
// - "MarcasEquipo.tga", 64 x 48, cells of 16 x 16: the team numbers 1 to 8 (team t at column
//   (t - 1) mod 4, row (t - 1) div 4) and, at column 3 of row 2, the marker of one team member;
// - "MarcasMapa.tga", 32 x 16: a village or barracks marker over texels 0-8 and a bridge marker
//   over texels 9-25 of rows 0-8, the small map's structure markers;
// - "CuentaAtras1.tga" to "CuentaAtras5.tga", 64 x 128: one upright stroke each; the countdown
//   shows as many as seconds are left.
// Ink is white or light, so styles tint it; the rest is transparent.
//
// Header only, so the generator program and the tests share it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "CarpetaMuestra.h"
#include "Fuente8x8.h"
#include "base/Fichero.h"
#include "base/ImagenTga.h"

namespace setup_menus_muestra {

constexpr const char* kCarpeta = "Imagenes";
constexpr int32_t kLadoCelda = 16;
constexpr int32_t kAnchoEquipos = 64;
constexpr int32_t kAltoEquipos = 48;
constexpr int32_t kAnchoMapa = 32;
constexpr int32_t kAltoMapa = 16;
constexpr int32_t kAnchoCuenta = 64;
constexpr int32_t kAltoCuenta = 128;
constexpr int32_t kNumCuentas = 5;

constexpr uint32_t kBlanco = 0xFFFFFFFF;
constexpr uint32_t kOscuro = 0xFF303030;
constexpr uint32_t kMadera = 0xFFC08040;
constexpr uint32_t kTejado = 0xFFD04030;

struct THoja {
    int32_t ancho = 0;
    int32_t alto = 0;
    std::vector<uint32_t> pixeles;

    THoja(int32_t a, int32_t h) : ancho(a), alto(h), pixeles(size_t(a) * size_t(h), 0) {}
    void Poner(int32_t x, int32_t y, uint32_t color) {
        if (x >= 0 && y >= 0 && x < ancho && y < alto) {
            pixeles[size_t(y) * size_t(ancho) + size_t(x)] = color;
        }
    }
    void Rellenar(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t color) {
        for (int32_t y = y0; y < y1; y++) {
            for (int32_t x = x0; x < x1; x++) {
                Poner(x, y, color);
            }
        }
    }
};

// The digit at twice the font's size inside its 16 x 16 cell, over a dark disc.
inline void Numero(THoja& hoja, int32_t equipo) {
    const int32_t x0 = ((equipo - 1) % 4) * kLadoCelda;
    const int32_t y0 = ((equipo - 1) / 4) * kLadoCelda;
    for (int32_t y = 0; y < kLadoCelda; y++) {
        for (int32_t x = 0; x < kLadoCelda; x++) {
            const int32_t dx = 2 * x - 15, dy = 2 * y - 15;
            if (dx * dx + dy * dy <= 15 * 15) hoja.Poner(x0 + x, y0 + y, kOscuro);
            if (fuente8x8::Tinta('0' + equipo, x / 2, y / 2)) hoja.Poner(x0 + x, y0 + y, kBlanco);
        }
    }
}

inline THoja HojaEquipos() {
    THoja hoja(kAnchoEquipos, kAltoEquipos);
    for (int32_t equipo = 1; equipo <= 8; equipo++) {
        Numero(hoja, equipo);
    }
    // A little standing figure: the head and the body.
    const int32_t x0 = 3 * kLadoCelda, y0 = 2 * kLadoCelda;
    hoja.Rellenar(x0 + 6, y0 + 2, x0 + 10, y0 + 6, kBlanco);
    hoja.Rellenar(x0 + 4, y0 + 7, x0 + 12, y0 + 15, kBlanco);
    return hoja;
}

inline THoja HojaMapa() {
    THoja hoja(kAnchoMapa, kAltoMapa);
    // A house: a red roof over light walls.
    for (int32_t y = 0; y < 4; y++) {
        hoja.Rellenar(4 - y, y, 5 + y, y + 1, kTejado);
    }
    hoja.Rellenar(1, 4, 8, 9, kBlanco);
    // A bridge: a deck with railings.
    hoja.Rellenar(9, 3, 26, 6, kMadera);
    hoja.Rellenar(9, 2, 26, 3, kBlanco);
    hoja.Rellenar(9, 6, 26, 7, kBlanco);
    return hoja;
}

inline THoja HojaCuenta(int32_t indice) {
    THoja hoja(kAnchoCuenta, kAltoCuenta);
    const uint32_t tinte = 0xFFFFFFFF - uint32_t(indice) * 0x00000F0F;
    hoja.Rellenar(24, 12, 40, 116, tinte);
    hoja.Rellenar(14, 8, 50, 16, tinte);
    hoja.Rellenar(14, 112, 50, 120, tinte);
    return hoja;
}

inline bool Escribir(const std::filesystem::path& ruta, const THoja& hoja, std::string& error) {
    CFichero* fichero = AbrirFichero(ruta.string().c_str(), FICHERO_ESCRITURA_BINARIA);
    if (fichero == nullptr) {
        error = "no se pudo abrir " + ruta.string();
        return false;
    }
    const bool escrito = EscribirTGA(fichero, hoja.ancho, hoja.alto, hoja.pixeles.data()) == 0;
    CerrarFichero(fichero);
    if (!escrito) {
        error = "no se pudo escribir " + ruta.string();
    }
    return escrito;
}

// Writes every picture under the data root; false with the reason.
inline bool Generar(const std::string& raiz, std::string& error) {
    const std::filesystem::path carpeta = std::filesystem::path(raiz) / kCarpeta;
    if (!muestra::CrearCarpeta(carpeta, error) ||
        !Escribir(carpeta / "MarcasEquipo.tga", HojaEquipos(), error) ||
        !Escribir(carpeta / "MarcasMapa.tga", HojaMapa(), error)) {
        return false;
    }
    for (int32_t i = 0; i < kNumCuentas; i++) {
        const std::string nombre = "CuentaAtras" + std::to_string(i + 1) + ".tga";
        if (!Escribir(carpeta / nombre, HojaCuenta(i), error)) {
            return false;
        }
    }
    return true;
}

}  // namespace setup_menus_muestra
