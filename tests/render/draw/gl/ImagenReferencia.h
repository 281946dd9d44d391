#pragma once
// Frames read back from the GL device compared with reference pictures: uncompressed 32-bit TGA
// files under tests/fixtures/render/, rows top-down. Colour channels may differ by 3 at most
// (alpha is not compared: the back buffer has none). When a frame differs, or has no reference
// yet, the frame and a picture of the differing pixels in red are written into the build's
// "render-diferencias" folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "render/draw/ImagenPrueba.h"
#include "tests/CarpetasPrueba.h"

namespace prueba {

constexpr int kToleranciaCanal = 3;

inline bool CanalesCerca(uint32_t a, uint32_t b) {
    for (int desplazamiento = 0; desplazamiento < 24; desplazamiento += 8) {
        const int ca = int((a >> desplazamiento) & 0xFF), cb = int((b >> desplazamiento) & 0xFF);
        if (std::abs(ca - cb) > kToleranciaCanal) {
            return false;
        }
    }
    return true;
}

inline std::filesystem::path CarpetaDiferencias() {
    return std::filesystem::path(VARNHOLT_BIN).parent_path() / "render-diferencias";
}

// Writes the frame and, against a reference of its size, the differing pixels in red over the
// frame darkened.
inline void EscribirDiferencias(const std::string& nombre, const TImagen& captura,
                                const TImagen* referencia) {
    std::filesystem::create_directories(CarpetaDiferencias());
    EscribirTga(CarpetaDiferencias() / (nombre + ".tga"), captura);
    if (referencia == nullptr || referencia->pixels.size() != captura.pixels.size()) {
        return;
    }
    TImagen diferencia = captura;
    for (size_t i = 0; i < diferencia.pixels.size(); i++) {
        diferencia.pixels[i] = CanalesCerca(captura.pixels[i], referencia->pixels[i])
                                   ? 0xFF000000 | ((captura.pixels[i] >> 2) & 0x3F3F3F)
                                   : 0xFFFF0000;
    }
    EscribirTga(CarpetaDiferencias() / (nombre + "-diff.tga"), diferencia);
}

inline testing::AssertionResult IgualQueReferencia(const std::string& nombre,
                                                   const TImagen& captura) {
    TImagen referencia;
    const std::filesystem::path ruta =
        std::filesystem::path(VARNHOLT_FIXTURES) / "render" / (nombre + ".tga");
    if (!LeerTga(ruta, &referencia)) {
        EscribirDiferencias(nombre, captura, nullptr);
        return testing::AssertionFailure()
               << "no reference " << ruta << "; the frame is in " << CarpetaDiferencias();
    }
    if (referencia.ancho != captura.ancho || referencia.alto != captura.alto) {
        EscribirDiferencias(nombre, captura, nullptr);
        return testing::AssertionFailure() << "the reference is " << referencia.ancho << "x"
                                           << referencia.alto << ", the frame " << captura.ancho
                                           << "x" << captura.alto;
    }
    size_t distintos = 0;
    size_t primero = 0;
    for (size_t i = captura.pixels.size(); i-- > 0;) {
        if (!CanalesCerca(captura.pixels[i], referencia.pixels[i])) {
            distintos++;
            primero = i;
        }
    }
    if (distintos == 0) {
        return testing::AssertionSuccess();
    }
    EscribirDiferencias(nombre, captura, &referencia);
    return testing::AssertionFailure()
           << distintos << " pixels differ, the first at (" << primero % captura.ancho << ", "
           << primero / captura.ancho << "): " << std::hex << captura.pixels[primero]
           << " against " << referencia.pixels[primero] << std::dec << "; see "
           << CarpetaDiferencias();
}

}  // namespace prueba
