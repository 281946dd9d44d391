#include "sound/SoundDeviceID.h"

#include <cstring>

namespace {

// FNV-1a over the name's bytes from a given basis.
uint64_t Fnv1a(const std::string& texto, uint64_t base) {
    uint64_t hash = base;
    for (unsigned char c : texto) {
        hash = (hash ^ c) * 0x100000001B3ull;
    }
    return hash;
}

}  // namespace

TSoundDeviceID TSoundDeviceID::DeNombre(const std::string& nombre) {
    const uint64_t primero = Fnv1a(nombre, 0xCBF29CE484222325ull);
    const uint64_t segundo = Fnv1a(nombre, primero ^ 0x9E3779B97F4A7C15ull);
    TSoundDeviceID id;
    id.datos1 = uint32_t(primero);
    id.datos2 = uint16_t(primero >> 32);
    id.datos3 = uint16_t(primero >> 48);
    for (int i = 0; i < 8; ++i) {
        id.datos4[i] = uint8_t(segundo >> (8 * i));
    }
    // All zero names the default device: a name must never hash to it.
    if (id.EsDefecto()) {
        id.datos4[7] = 1;
    }
    return id;
}

bool TSoundDeviceID::EsDefecto() const {
    return *this == TSoundDeviceID{};
}

bool operator==(const TSoundDeviceID& a, const TSoundDeviceID& b) {
    return a.datos1 == b.datos1 && a.datos2 == b.datos2 && a.datos3 == b.datos3 &&
           std::memcmp(a.datos4, b.datos4, sizeof(a.datos4)) == 0;
}
