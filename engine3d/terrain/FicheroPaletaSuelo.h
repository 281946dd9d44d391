#pragma once
// A terrain's ground texture file (.pte), kept open for the mission: N textures of 256 x 256
// 24-bit pixels (blue, green, red), each followed by M stored mip levels when the file carries
// the mip magic. One texture's bytes are read when the terrain first needs one of its tiles.
#include <cstdint>

class CFichero;

constexpr int32_t kLadoTexturaSuelo = 256;
constexpr int32_t kMagiaMipsSuelo = 0x23458977;
// The load buffer holds level 0 and four levels below it.
constexpr int32_t kMaxMipsSuelo = 4;
// Bytes of level 0 and of the five levels a load buffer holds.
constexpr int32_t kBytesNivel0Suelo = kLadoTexturaSuelo * kLadoTexturaSuelo * 3;
constexpr int32_t kBytesBufferSuelo = kBytesNivel0Suelo + kBytesNivel0Suelo / 4 +
                                      kBytesNivel0Suelo / 16 + kBytesNivel0Suelo / 64 +
                                      kBytesNivel0Suelo / 256;

class CFicheroPaletaSuelo {
public:
    CFicheroPaletaSuelo() = default;
    ~CFicheroPaletaSuelo() { Cerrar(); }
    CFicheroPaletaSuelo(const CFicheroPaletaSuelo&) = delete;
    CFicheroPaletaSuelo& operator=(const CFicheroPaletaSuelo&) = delete;

    // 0, or 1 when the file cannot be opened, its header is cut short, it stores more mip levels
    // than a load buffer holds, its count is negative, or its textures run past its end.
    [[nodiscard]] int Abrir(const char* nombre);
    // Harmless when closed.
    void Cerrar();
    bool EstaAbierto() const { return fichero != nullptr; }

    // Every texture is 256 x 256 x 24 bits. Returns 0.
    int DarFormato(int32_t indice, int32_t* ancho, int32_t* alto, int32_t* bits) const;
    // Reads texture indice's DarTamTextura bytes into the buffer. 0, or 1 for an index outside
    // the set or a short read.
    [[nodiscard]] int LeerTextura(int32_t indice, uint8_t* buffer);

    int32_t DarNumTexturas() const { return numTexturas; }
    // Position of the first texture: 16 with the mip magic, 4 without.
    int32_t DarInicio() const { return inicio; }
    int32_t DarNumMips() const { return numMips; }
    // Bytes of one texture: level 0 and its stored levels.
    int32_t DarTamTextura() const { return kBytesNivel0Suelo + tamMips; }

private:
    CFichero* fichero = nullptr;
    int32_t numTexturas = 0;
    int32_t inicio = 0;
    int32_t numMips = 0;
    int32_t tamMips = 0;
};
