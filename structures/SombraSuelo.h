#pragma once
// The ground colour under a structure's or a building's shadow.
#include <cstdint>

// The colour with each channel lowered by the shadow's value, to no less than 0; alpha kept.
inline uint32_t OscurecerColor(uint32_t color, uint8_t valor) {
    uint32_t resultado = color & 0xFF000000u;
    for (int desplazamiento = 0; desplazamiento < 24; desplazamiento += 8) {
        const int byte = static_cast<int>((color >> desplazamiento) & 0xFF) - valor;
        resultado |= static_cast<uint32_t>(byte < 1 ? 0 : byte) << desplazamiento;
    }
    return resultado;
}
