#pragma once
// The sample map's ground in a capture of the X display. Include it after
// tests/platform/PantallaX.h.
#include <cstdint>

namespace prueba {

// The sample map's ground as the scenery lights it: green above red and blue.
inline bool EsSuelo(uint32_t pixel) {
    return Verde(pixel) > Rojo(pixel) + 15 && Verde(pixel) > Azul(pixel) + 15;
}

}  // namespace prueba
