#pragma once
// The world's terrain height grid: one ground height per cell, row-major by z. Every simulation
// question about the ground (the logic map's ground height, the planners' range searches) reads
// it, and the 3D terrain draws from it, so a world with or without a renderer stands on the same
// ground. Until a scenario loads terrain there is no grid: the ground is flat at 0.
#include <cstddef>

class CAlturasTerreno {
public:
    CAlturasTerreno() = default;
    ~CAlturasTerreno() { End(); }
    CAlturasTerreno(const CAlturasTerreno&) = delete;
    CAlturasTerreno& operator=(const CAlturasTerreno&) = delete;

    // A flat grid of ancho x alto cells, all at height 0, in place of any earlier one. Returns
    // 0, or 1 for a bad size or when out of memory (then there is no grid).
    [[nodiscard]] int Init(int ancho, int alto);
    // Frees the grid: the ground is flat again.
    void End();
    // Sets the height of cell (x, z); nothing outside the grid.
    void PonerAlturaCasilla(int x, int z, float altura);
    // Height of cell (x, z); 0 outside the grid or without one.
    float DarAlturaCasilla(int x, int z) const;
    // Height at a map point: its cell's, the point truncated toward zero; 0 outside the grid.
    float DarAltura(float x, float z) const;

    int DarAncho() const { return ancho; }
    int DarAlto() const { return alto; }

private:
    bool Contiene(int x, int z) const { return x >= 0 && z >= 0 && x < ancho && z < alto; }
    size_t Indice(int x, int z) const { return static_cast<size_t>(z) * ancho + x; }

    float* alturas = nullptr;
    int ancho = 0;
    int alto = 0;
};
