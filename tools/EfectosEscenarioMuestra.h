#pragma once
// The scenery's seven effect textures of the sample data tree, under "FX":
// - "SHADOW.TGA" (256 x 256): the blob shadow atlas, 4 columns by 8 rows of 64 x 32 cells; cell k
//   holds a black ellipse whose alpha falls from the centre to its rim, the rim softer as k
//   grows, clear on the cell's last texel row and column. Cells 1 and 2 are a soldier's shadow
//   (cell 0, the soldiers' *IDSOMBRA) one and two steps up: selected or weakly highlighted, and
//   strongly highlighted; they add a light ring round the shadow, the second brighter and wider;
// - "LINE.TGA" (64 x 16): the route line, white, opaque along its middle row and clear at the
//   top and bottom;
// - "FLECHA_INTERFAZ_1.TGA" to "_4.TGA" (64 x 64): a ground marker arrow pointing to the top in
//   green, red, yellow and blue, clear around it;
// - "SHADOW_ESTRUCTURAS.TGA" (64 x 64): the structure shadow bands, black, each of the four
//   16-texel column groups dark at its left edge and clear at its right, alike on every row.
//
// Header only, so the generator program and the tests share it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "CarpetaMuestra.h"
#include "base/Fichero.h"
#include "base/ImagenTga.h"

namespace efectos_escenario {

constexpr const char* kCarpeta = "FX";

// The files in the scenery's index order.
inline constexpr const char* kFicheros[] = {
    "SHADOW.TGA",           "LINE.TGA",
    "FLECHA_INTERFAZ_1.TGA", "FLECHA_INTERFAZ_2.TGA",
    "FLECHA_INTERFAZ_3.TGA", "FLECHA_INTERFAZ_4.TGA",
    "SHADOW_ESTRUCTURAS.TGA",
};
constexpr int32_t kNumFicheros = int32_t(std::size(kFicheros));

struct TImagen {
    int32_t ancho = 0;
    int32_t alto = 0;
    std::vector<uint32_t> pixeles;  // blue, green, red, alpha; top row first

    TImagen(int32_t nuevoAncho, int32_t nuevoAlto)
        : ancho(nuevoAncho), alto(nuevoAlto), pixeles(size_t(nuevoAncho) * size_t(nuevoAlto)) {}
    uint32_t& Pixel(int32_t x, int32_t y) { return pixeles[size_t(y) * size_t(ancho) + size_t(x)]; }
};

// Writes one picture as a TGA file; false with the reason.
inline bool EscribirImagen(const std::filesystem::path& ruta, const TImagen& imagen,
                           std::string& error) {
    CFichero* fichero = AbrirFichero(ruta.string().c_str(), FICHERO_ESCRITURA_BINARIA);
    const bool escrito = fichero != nullptr &&
                         EscribirTGA(fichero, imagen.ancho, imagen.alto, imagen.pixeles.data()) == 0;
    if (fichero) {
        CerrarFichero(fichero);
    }
    if (!escrito) {
        error = "no se pudo escribir " + ruta.string();
    }
    return escrito;
}

inline uint32_t ConAlfa(uint32_t rgb, float alfa) {
    const auto a = uint32_t(std::lround(std::clamp(alfa, 0.0f, 1.0f) * 255.0f));
    return a << 24 | (rgb & 0xFFFFFF);
}

constexpr int32_t kColumnasAtlas = 4;
constexpr int32_t kFilasAtlas = 8;
constexpr int32_t kLadoAtlas = 256;

// The selection ring of cells 1 and 2: its colour, and its half width as a share of the radius.
struct TAnilloSombra {
    uint32_t color;
    float medioAncho;
};
inline constexpr TAnilloSombra kAnillosSombra[] = {{0xD8F0C0, 0.07f}, {0xFFFFFF, 0.11f}};
// Where the ring runs, as a share of the cell's radius.
constexpr float kRadioAnillo = 0.82f;

inline TImagen AtlasSombras() {
    TImagen imagen(kLadoAtlas, kLadoAtlas);
    const int32_t anchoCelda = kLadoAtlas / kColumnasAtlas, altoCelda = kLadoAtlas / kFilasAtlas;
    // The texels a cell's quad spans: all but its last row and column.
    const float radioX = float(anchoCelda - 1) / 2.0f, radioY = float(altoCelda - 1) / 2.0f;
    for (int32_t k = 0; k < kColumnasAtlas * kFilasAtlas; k++) {
        const float borde = 0.15f + 0.6f * float(k) / float(kColumnasAtlas * kFilasAtlas - 1);
        const TAnilloSombra* anillo = k == 1 || k == 2 ? &kAnillosSombra[k - 1] : nullptr;
        const int32_t x0 = (k % kColumnasAtlas) * anchoCelda, y0 = (k / kColumnasAtlas) * altoCelda;
        for (int32_t y = 0; y < altoCelda - 1; y++) {
            for (int32_t x = 0; x < anchoCelda - 1; x++) {
                const float dx = (float(x) + 0.5f - radioX) / radioX;
                const float dy = (float(y) + 0.5f - radioY) / radioY;
                const float d = std::sqrt(dx * dx + dy * dy);
                const bool enAnillo = anillo && std::fabs(d - kRadioAnillo) <= anillo->medioAncho;
                imagen.Pixel(x0 + x, y0 + y) = enAnillo
                                                   ? ConAlfa(anillo->color, 1.0f)
                                                   : ConAlfa(0, 0.8f * (1.0f - d) / borde);
            }
        }
    }
    return imagen;
}

inline TImagen Linea() {
    TImagen imagen(64, 16);
    const float medio = float(imagen.alto - 1) / 2.0f;
    for (int32_t y = 0; y < imagen.alto; y++) {
        const float alfa = 1.0f - std::fabs(float(y) - medio) / medio;
        for (int32_t x = 0; x < imagen.ancho; x++) {
            imagen.Pixel(x, y) = ConAlfa(0xFFFFFF, alfa);
        }
    }
    return imagen;
}

inline constexpr uint32_t kColoresFlecha[] = {0x20C020, 0xD02020, 0xE0D020, 0x2040E0};

// An arrow to the top: a triangle head over the top half and a shaft below it.
inline TImagen Flecha(uint32_t color) {
    TImagen imagen(64, 64);
    for (int32_t y = 0; y < imagen.alto; y++) {
        for (int32_t x = 0; x < imagen.ancho; x++) {
            const int32_t desdeCentro = std::abs(2 * x + 1 - imagen.ancho) / 2;
            const bool cabeza = y >= 4 && y < 32 && desdeCentro <= (y - 4);
            const bool asta = y >= 32 && y < 60 && desdeCentro < 8;
            imagen.Pixel(x, y) = ConAlfa(color, cabeza || asta ? 1.0f : 0.0f);
        }
    }
    return imagen;
}

inline TImagen BandasEstructuras() {
    TImagen imagen(64, 64);
    const int32_t grupo = imagen.ancho / 4;
    for (int32_t y = 0; y < imagen.alto; y++) {
        for (int32_t x = 0; x < imagen.ancho; x++) {
            const float alfa = 0.7f * (1.0f - float(x % grupo) / float(grupo - 1));
            imagen.Pixel(x, y) = ConAlfa(0, alfa);
        }
    }
    return imagen;
}

// The picture of file i of kFicheros.
inline TImagen Imagen(int32_t indice) {
    if (indice == 0) {
        return AtlasSombras();
    }
    if (indice == 1) {
        return Linea();
    }
    if (indice < kNumFicheros - 1) {
        return Flecha(kColoresFlecha[indice - 2]);
    }
    return BandasEstructuras();
}

// Writes the seven files under the data root; false with the reason.
inline bool Generar(const std::string& raiz, std::string& error) {
    const std::filesystem::path carpeta = std::filesystem::path(raiz) / kCarpeta;
    if (!muestra::CrearCarpeta(carpeta, error)) {
        return false;
    }
    for (int32_t i = 0; i < kNumFicheros; i++) {
        const TImagen imagen = Imagen(i);
        if (!EscribirImagen(carpeta / kFicheros[i], imagen, error)) {
            return false;
        }
    }
    return true;
}

}  // namespace efectos_escenario
