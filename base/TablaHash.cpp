#include "base/TablaHash.h"

uint32_t HashElf(const char* texto) {
    uint32_t h = 0;
    for (const char* c = texto; *c; c++) {
        // Signed bytes: letters above 127 sign-extend before they are added.
        h = (h << 4) + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(*c)));
        uint32_t g = h & 0xF0000000u;
        h ^= g ^ (g >> 24);
    }
    return h;
}
