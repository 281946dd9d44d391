#pragma once
// The sample data tree's troop badge pictures under "Iconos\", which the troop icons draw beside
// each troop on screen:
// - "UnidadesCiv.tga": a 128 x 128 grid of 32 x 32 cells, 4 by 4. Cell (0, 0) is the badge's
//   ground, drawn as it is: a dark shield with a light rim. The other cells are white emblems that
//   the icon tints with the civilization's colour over that ground: on row 0 the allied (column
//   1), neutral (2) and enemy (3) emblems; on the rows below, one per player number, dots that
//   count the player.
// - "CROSS.TGA": the medic's 16 x 16 cross, red on a white rim.
// - "CENT.TGA": the centurion's 32 x 32 mark, a golden crest over the badge.
// Transparent where nothing is drawn. Header only, so the generator program and the tests share
// it.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CarpetaMuestra.h"
#include "LienzoMuestra.h"

namespace insignias_tropa {

constexpr const char* kCarpeta = "Iconos";
constexpr const char* kFicheroInsignias = "UnidadesCiv.tga";
constexpr const char* kFicheroCruz = "CROSS.TGA";
constexpr const char* kFicheroCenturion = "CENT.TGA";
constexpr int32_t kCelda = 32;
constexpr int32_t kCeldas = 4;
constexpr int32_t kLadoCruz = 16;

constexpr uint32_t kFondo = 0xFF202830;
constexpr uint32_t kBorde = 0xFFC8C8C8;
constexpr uint32_t kBlanco = 0xFFFFFFFF;
constexpr uint32_t kRojo = 0xFFD02020;
constexpr uint32_t kOro = 0xFFE0B030;

using muestra::TLienzo;

// Whether a point of a 32-pixel cell lies in the shield: straight sides, a pointed foot.
inline bool EnEscudo(int32_t x, int32_t y, int32_t margen) {
    const int32_t centro = kCelda / 2;
    if (y < 2 + margen || y > kCelda - 2 - margen || x < 3 + margen || x > kCelda - 4 - margen) {
        return false;
    }
    const int32_t pie = kCelda * 2 / 3;
    return y < pie || std::abs(x - centro) <= (kCelda - 2 - margen - y) * 3 / 2;
}

// The emblem of a row-0 column: a shield (allied), a ring (neutral), a cross of swords (enemy).
inline bool EnEmblema(int32_t columna, int32_t x, int32_t y) {
    const int32_t dx = x - kCelda / 2;
    const int32_t dy = y - kCelda / 2 + 2;
    switch (columna) {
        case 1: return EnEscudo(x, y, 6);
        case 2: return dx * dx + dy * dy <= 64 && dx * dx + dy * dy >= 25;
        default: return std::abs(std::abs(dx) - std::abs(dy)) <= 1 && std::abs(dx) <= 8;
    }
}

inline void DibujarCelda(TLienzo& lienzo, int32_t columna, int32_t fila) {
    const int32_t x0 = columna * kCelda;
    const int32_t y0 = fila * kCelda;
    for (int32_t y = 0; y < kCelda; y++) {
        for (int32_t x = 0; x < kCelda; x++) {
            if (columna == 0 && fila == 0) {
                if (EnEscudo(x, y, 0)) lienzo.Poner(x, y, EnEscudo(x, y, 2) ? kFondo : kBorde);
            } else if (fila == 0 && EnEmblema(columna, x, y)) {
                lienzo.Poner(x0 + x, y0 + y, kBlanco);
            }
        }
    }
    if (fila > 0) {
        // Player (fila - 1) x 4 + columna + 1: a band and that many dots.
        lienzo.Rectangulo(x0 + 9, y0 + 9, 14, 3, kBlanco);
        const int32_t jugador = (fila - 1) * kCeldas + columna + 1;
        for (int32_t i = 0; i < jugador; i++) {
            lienzo.Rectangulo(x0 + 8 + (i % 4) * 4, y0 + 14 + (i / 4) * 4, 3, 3, kBlanco);
        }
    }
}

inline TLienzo DibujarInsignias() {
    TLienzo lienzo(kCelda * kCeldas, kCelda * kCeldas);
    for (int32_t fila = 0; fila < kCeldas; fila++) {
        for (int32_t columna = 0; columna < kCeldas; columna++) DibujarCelda(lienzo, columna, fila);
    }
    return lienzo;
}

inline TLienzo DibujarCruz() {
    TLienzo lienzo(kLadoCruz, kLadoCruz);
    lienzo.Rectangulo(5, 1, 6, 14, kBlanco);
    lienzo.Rectangulo(1, 5, 14, 6, kBlanco);
    lienzo.Rectangulo(6, 2, 4, 12, kRojo);
    lienzo.Rectangulo(2, 6, 12, 4, kRojo);
    return lienzo;
}

inline TLienzo DibujarCenturion() {
    TLienzo lienzo(kCelda, kCelda);
    // The crest runs across the top of the badge, its bristles standing up.
    lienzo.Rectangulo(6, 3, 20, 3, kOro);
    for (int32_t x = 7; x < 26; x += 3) lienzo.Rectangulo(x, 0, 2, 3, kOro);
    return lienzo;
}

// Writes the three pictures under the data root; false with the reason.
inline bool Generar(const std::string& raiz, std::string& error) {
    const std::filesystem::path carpeta = std::filesystem::path(raiz) / kCarpeta;
    return muestra::CrearCarpeta(carpeta, error) &&
           muestra::EscribirLienzo(carpeta / kFicheroInsignias, DibujarInsignias(), error) &&
           muestra::EscribirLienzo(carpeta / kFicheroCruz, DibujarCruz(), error) &&
           muestra::EscribirLienzo(carpeta / kFicheroCenturion, DibujarCenturion(), error);
}

}  // namespace insignias_tropa
