#pragma once
// Colours given in short forms by data and scripts.
#include <cstdint>

// A 12-bit colour 0xRGB as opaque 0xAARRGGBB, each 4-bit component n widened to n x 17.
constexpr uint32_t ColorDesde12Bits(uint32_t color) {
    const uint32_t r = (color >> 8) & 0xF;
    const uint32_t g = (color >> 4) & 0xF;
    const uint32_t b = color & 0xF;
    return 0xFF000000u | (r * 17) << 16 | (g * 17) << 8 | b * 17;
}
