#pragma once
// Little-endian values inside byte buffers, as every file format of the game stores them.
#include <cstdint>

inline uint16_t ValorLE16(const uint8_t* bytes) {
    return uint16_t(bytes[0] | bytes[1] << 8);
}

inline uint32_t ValorLE32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}
