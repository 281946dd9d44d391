#pragma once
// The identifier of a sound output device: 16 bytes, all zero for the default device.
#include <cstdint>
#include <string>

struct TSoundDeviceID {
    uint32_t datos1 = 0;
    uint16_t datos2 = 0;
    uint16_t datos3 = 0;
    uint8_t datos4[8] = {};

    // The id of a named output device: a stable 16-byte hash of the name, never all zero.
    static TSoundDeviceID DeNombre(const std::string& nombre);
    bool EsDefecto() const;
};
bool operator==(const TSoundDeviceID& a, const TSoundDeviceID& b);
