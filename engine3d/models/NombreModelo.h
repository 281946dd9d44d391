#pragma once
// The 32-byte name fields of model files: kept terminated, so a field that fills all 32 bytes
// reads as its first 31 characters.
#include <cstring>

constexpr int kTamNombrePBA = 32;

struct TNombrePBA {
    char texto[kTamNombrePBA] = {};

    void Poner(const char* bytes) {
        std::memcpy(texto, bytes, kTamNombrePBA - 1);
        texto[kTamNombrePBA - 1] = '\0';
    }
};
