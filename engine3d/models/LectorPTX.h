#pragma once
// The image reader of the models' texture cache: a .ptx file is one chunk holding width, height
// and bits per pixel, then the pixels in the layout the texture creator takes (32-bit blue, green,
// red, alpha or 24-bit blue, green, red, rows one after the other).
#include <cstdint>

#include "render/textures/LectorImagenes.h"

// Sides and depths a .ptx file may give.
constexpr int32_t kLadoMaximoPTX = 4096;

class CLectorPTX : public CLectorImagenes {
public:
    // 0, or 1 for a file that cannot be opened or whose header is not that of a picture it holds.
    [[nodiscard]] int DarInfo(const char* nombre, int32_t* ancho, int32_t* alto,
                              int32_t* bits) override;
    [[nodiscard]] int Leer(const char* nombre, void* pixeles) override;
};
