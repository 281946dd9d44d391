#pragma once
// The terrain file: its header, then W x H cell records, (2W+1)(2H+1) height bytes and as many
// base colours, little-endian and read field by field. The world reads its height grid from it,
// with or without a renderer; the 3D terrain reads its cells and colours from it too. Sizes are
// checked against the file before anything is allocated: a file too short for what its header
// announces is refused, never read as zeros.
#include <cstdint>

class CAlturasTerreno;
class CFichero;

constexpr int32_t kMagiaTerreno = 0x3333;
// Cell flags: the diagonal flips of the four quadrants, the texture orientation, the flat mark
// and whether the local player sees the cell.
constexpr uint16_t kCeldaTerrenoGiros = 0x000F;
constexpr int kCeldaTerrenoDesplazamientoOrientacion = 4;
constexpr uint16_t kCeldaTerrenoOrientacion = 0x01F0;
constexpr uint16_t kCeldaTerrenoPlana = 0x0800;
constexpr uint16_t kCeldaTerrenoVista = 0x8000;

// One cell, 8 bytes in the file: each layer's tile (texture x 16 + tile row x 4 + tile column,
// -1 none), the flags and the highest height byte of its samples.
struct TCeldaTerreno {
    int16_t tile0 = -1;
    int16_t tile1 = -1;
    uint16_t flags = 0;
    uint8_t tope = 0;
    uint8_t reservado = 0;
};

struct TCabeceraTerreno {
    int32_t ancho = 0;
    int32_t alto = 0;
    float maxH = 0.0f;
    float minH = 0.0f;
};

class CFicheroTerreno {
public:
    CFicheroTerreno() = default;
    ~CFicheroTerreno() { Cerrar(); }
    CFicheroTerreno(const CFicheroTerreno&) = delete;
    CFicheroTerreno& operator=(const CFicheroTerreno&) = delete;

    // Opens the file and reads its header. 1 when it cannot be opened, its magic is wrong, a
    // size is below 1, a height bound is not a number, or the file is shorter than the cells,
    // heights and colours the header announces; then it is closed again.
    [[nodiscard]] int Abrir(const char* nombre);
    void Cerrar();
    bool EstaAbierto() const { return fichero != nullptr; }

    const TCabeceraTerreno& DarCabecera() const { return cabecera; }
    int64_t DarNumCeldas() const;
    int64_t DarNumMuestras() const;

    // Each fills its array (DarNumCeldas or DarNumMuestras entries) from the file; 0, or 1 on
    // a short read or when out of memory.
    [[nodiscard]] int LeerCeldas(TCeldaTerreno* celdas);
    [[nodiscard]] int LeerAlturas(uint8_t* alturas);
    [[nodiscard]] int LeerColores(uint32_t* colores);

private:
    [[nodiscard]] int LeerEn(int64_t posicion, void* destino, int64_t tam);
    int64_t DarInicioAlturas() const;

    CFichero* fichero = nullptr;
    TCabeceraTerreno cabecera;
};

// Reads a terrain file's heights into the grid. 0, or 1 for a file that cannot be read, which
// leaves no grid: flat ground, the same on every peer.
int LeerAlturasTerreno(const char* nombre, CAlturasTerreno* alturas);
