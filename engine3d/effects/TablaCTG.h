#pragma once
// A small binary table that a GUI style may name: a ".CTG" header of version 1 carrying a value
// w and three dimensions a, b and c, then a x b x c bytes. The table only carries them; what they
// mean belongs to the GUI code that reads it.
#include <cstddef>
#include <cstdint>
#include <vector>

// ".CTG" read as a little-endian word.
constexpr uint32_t kMagiaCTG = 0x4754432Eu;
constexpr int32_t kVersionCTG = 1;
constexpr size_t kTamCabeceraCTG = 28;
constexpr size_t kTamNombreCTG = 256;

class CTablaCTG {
public:
    CTablaCTG() = default;
    ~CTablaCTG() { Vaciar(); }
    CTablaCTG(const CTablaCTG&) = delete;
    CTablaCTG& operator=(const CTablaCTG&) = delete;

    // Empties the table, then reads the file (plain or archive entry) and keeps its name, cut to
    // 255 characters. 0; 1 when it cannot be opened, its magic or version is wrong, a dimension
    // is negative, or the block is larger than 2^31 bytes or than what the file holds after its
    // header (the table is then left empty).
    [[nodiscard]] int32_t Cargar(const char* nombre);
    // Frees the block; the table is no longer loaded.
    void Vaciar();

    bool IsCargada() const { return cargada; }
    int32_t DarW() const { return w; }
    int32_t DarA() const { return a; }
    int32_t DarB() const { return b; }
    int32_t DarC() const { return c; }
    const std::vector<uint8_t>& DarDatos() const { return datos; }
    const char* DarNombre() const { return nombre; }

private:
    bool cargada = false;
    int32_t w = 0;
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
    std::vector<uint8_t> datos;
    char nombre[kTamNombreCTG] = "";
};
