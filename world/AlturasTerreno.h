#pragma once
// The world's terrain height grid: the terrain file's height samples, one every half cell, and
// each cell's top height. Every simulation question about the ground (the logic map's ground
// height, the planners' range searches, bodies and flights) reads it, and the 3D terrain draws
// from it, so a world with or without a renderer stands on the same ground. Until a scenario
// loads terrain there is no grid: the ground is flat at 0.
//
// A grid of W x H cells has (2W+1) x (2H+1) samples: sample (sx, sz) lies at (sx/2, sz/2) and
// has the index sx + sz * (2W+1); cell (c, r) holds samples (2c+i, 2r+j), i and j in 0..2.
#include <cstddef>
#include <cstdint>

class CAlturasTerreno {
public:
    CAlturasTerreno() = default;
    ~CAlturasTerreno() { End(); }
    CAlturasTerreno(const CAlturasTerreno&) = delete;
    CAlturasTerreno& operator=(const CAlturasTerreno&) = delete;

    // A flat grid of ancho x alto cells, all at height 0 (minH = maxH = 0, scale 1), in place of
    // any earlier one. Returns 0, or 1 for a bad size or when out of memory (then no grid).
    [[nodiscard]] int Init(int ancho, int alto);
    // The terrain file's grid: every sample stands at minH + byte x scale, every cell's top at
    // its top byte x scale + minH, the scale being (maxH - minH) / 255, or 1 when the two are
    // (nearly) equal. muestras holds (2W+1)(2H+1) bytes, topes W x H. 0, or 1 as Init.
    [[nodiscard]] int InitMuestras(int ancho, int alto, float maxH, float minH,
                                   const uint8_t* muestras, const uint8_t* topes);
    // Frees the grid: the ground is flat again.
    void End();

    // Sets cell (x, z)'s nine samples and its top to one height, so the whole cell is level at
    // it; the samples on its border are its neighbours' too. Nothing outside the grid.
    void PonerAlturaCasilla(int x, int z, float altura);
    // The top height of cell (x, z); 0 outside the grid or without one.
    float DarAlturaCasilla(int x, int z) const;
    // The ground height at a map point: the plane through three samples of the half cell it
    // lies in, split along that half cell's low-low to high-high diagonal. Points left of or
    // above the grid by less than a cell truncate into its first column or row and extrapolate
    // it; 0 outside the grid (x or z at or beyond -1, or at or beyond W or H).
    float DarAltura(float x, float z) const;
    // The index of the sample nearest a map point, among the nine of the cell it truncates to,
    // that cell being clamped into the grid (ties keep the lower candidate, z before x). -1
    // without a grid.
    int DarIndiceMuestra(float x, float z) const;
    // Height of sample (sx, sz), or of a sample by its index; 0 outside the samples.
    float DarAlturaMuestra(int sx, int sz) const;
    float DarAlturaIndice(int indice) const;

    int DarAncho() const { return ancho; }
    int DarAlto() const { return alto; }
    // Samples along x: 2W + 1.
    int DarAnchoMuestras() const { return 2 * ancho + 1; }
    int DarAltoMuestras() const { return 2 * alto + 1; }
    float DarMinH() const { return minH; }
    float DarMaxH() const { return maxH; }
    float DarEscala() const { return escala; }

private:
    [[nodiscard]] int ReservarMalla(int nuevoAncho, int nuevoAlto);
    bool Contiene(int x, int z) const { return x >= 0 && z >= 0 && x < ancho && z < alto; }
    size_t Indice(int x, int z) const { return static_cast<size_t>(z) * ancho + x; }
    size_t IndiceMuestra(int sx, int sz) const {
        return static_cast<size_t>(sz) * DarAnchoMuestras() + sx;
    }
    size_t NumMuestras() const {
        return static_cast<size_t>(DarAnchoMuestras()) * DarAltoMuestras();
    }

    float* muestras = nullptr;  // (2W+1)(2H+1) heights
    float* topes = nullptr;     // W x H cell tops
    int ancho = 0;
    int alto = 0;
    float minH = 0.0f;
    float maxH = 0.0f;
    float escala = 1.0f;
};
