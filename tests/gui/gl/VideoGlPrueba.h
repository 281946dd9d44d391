#pragma once
// For the frame tests of the GUI and of what is built on it: OpenGL started for the suite, and
// the folder where a failing frame of a reference in that folder is written, under its name.
#include <filesystem>

#include "render/draw/gl/ImagenReferencia.h"
#include "render/draw/gl/PruebaGl.h"

namespace prueba {

inline void IniciarVideoGlConCarpeta(const char* carpeta) {
    IniciarVideoGl();
    std::filesystem::create_directories(CarpetaDiferencias() / carpeta);
}

}  // namespace prueba
