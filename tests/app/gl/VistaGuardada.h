#pragma once
// A capture of the X display kept in the build's "render-vistas" folder for a person to look at.
// Include it after tests/platform/PantallaX.h.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "render/draw/ImagenPrueba.h"
#include "tests/CarpetasPrueba.h"

namespace prueba {

inline void GuardarCaptura(const std::string& nombre, const TCapturaX& c) {
    const std::filesystem::path carpeta =
        std::filesystem::path(VARNHOLT_BIN).parent_path() / "render-vistas";
    std::filesystem::create_directories(carpeta);
    TImagen imagen{uint32_t(c.ancho), uint32_t(c.alto), {}};
    for (uint32_t pixel : c.pixeles) imagen.pixels.push_back(0xFF000000u | pixel);
    EXPECT_TRUE(EscribirTga(carpeta / (nombre + ".tga"), imagen));
}

}  // namespace prueba
