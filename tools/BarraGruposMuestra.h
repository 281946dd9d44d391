#pragma once
// The sample data tree's group-bar pictures, "Imagenes\Interfaz\BarraGrupos.tga" and
// "Imagenes\Interfaz\BotonGrupo.tga": two 32 x 32 nine-part frames that the game screen stretches
// over its group bar and hero backgrounds, and over each group button. The bar's frame is a
// bronze rim around a dark see-through middle; the button's is a bevelled slate face whose
// middle the group's number or troop icon covers.
//
// Header only, so the generator program and the tests share it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "TexturasFxMuestra.h"
#include "base/ImagenTga.h"

namespace barra_grupos {

constexpr int32_t kLado = 32;
// The rim the styles' *PADX and *PADY name: the frame's border in the picture.
constexpr int32_t kBordeFondo = 4;
constexpr int32_t kBordeBoton = 3;
constexpr const char* kFicheroFondo = "Imagenes/Interfaz/BarraGrupos.tga";
constexpr const char* kFicheroBoton = "Imagenes/Interfaz/BotonGrupo.tga";
// 0xAARRGGBB.
constexpr uint32_t kSombra = 0xFF181008;
constexpr uint32_t kBronce = 0xFFA07838;
constexpr uint32_t kBrillo = 0xFFE8C880;
constexpr uint32_t kFondo = 0xB0101820;
constexpr uint32_t kLuzBoton = 0xFFA8B0BC;
constexpr uint32_t kCaraBoton = 0xFF505A68;
constexpr uint32_t kSombraBoton = 0xFF202630;

// A frame's colour at a pixel.
using FColor = uint32_t (*)(int32_t x, int32_t y);

inline int32_t DistanciaBorde(int32_t x, int32_t y) {
    const int32_t dx = x < kLado - 1 - x ? x : kLado - 1 - x;
    const int32_t dy = y < kLado - 1 - y ? y : kLado - 1 - y;
    return dx < dy ? dx : dy;
}

// A dark outer line, a bronze band and a bright inner line round the see-through middle.
inline uint32_t ColorFondo(int32_t x, int32_t y) {
    const int32_t d = DistanciaBorde(x, y);
    if (d == 0) return kSombra;
    if (d < kBordeFondo - 1) return kBronce;
    return d == kBordeFondo - 1 ? kBrillo : kFondo;
}

// Lit from the top left: the light edge there, the shadow at the bottom right.
inline uint32_t ColorBoton(int32_t x, int32_t y) {
    const int32_t d = DistanciaBorde(x, y);
    if (d == 0) return kSombra;
    if (d >= kBordeBoton) return kCaraBoton;
    return x + y < kLado - 1 ? kLuzBoton : kSombraBoton;
}

// The rows top first, one 0xAARRGGBB value a pixel.
inline std::vector<uint32_t> Pixeles(FColor color) {
    std::vector<uint32_t> pixeles(size_t(kLado) * kLado);
    for (int32_t y = 0; y < kLado; y++) {
        for (int32_t x = 0; x < kLado; x++) pixeles[size_t(y) * kLado + size_t(x)] = color(x, y);
    }
    return pixeles;
}

inline bool EscribirFrame(const std::filesystem::path& ruta, FColor color, std::string& error) {
    const std::vector<uint32_t> pixeles = Pixeles(color);
    return texturasfx::EscribirFichero(ruta, error, [&](CFichero& fichero) {
        return EscribirTGA(&fichero, kLado, kLado, pixeles.data()) == 0;
    });
}

// Writes both pictures under the data root; false with the reason.
inline bool Generar(const std::string& raiz, std::string& error) {
    const std::filesystem::path base(raiz);
    return EscribirFrame(base / kFicheroFondo, ColorFondo, error) &&
           EscribirFrame(base / kFicheroBoton, ColorBoton, error);
}

}  // namespace barra_grupos
