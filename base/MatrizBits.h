#pragma once
// A grid of bits packed into 32-bit words, rows one after the other: cell (x, y) is bit x % 32 of
// word x / 32 of row y.
#include <cstdint>

class CMatrizBits {
public:
    CMatrizBits() = default;
    ~CMatrizBits() { End(); }
    CMatrizBits(const CMatrizBits&) = delete;
    CMatrizBits& operator=(const CMatrizBits&) = delete;

    // ancho x filas cleared bits (any previous grid is freed). Returns 0; 1, invalid, for a
    // negative or too large size or when out of memory.
    [[nodiscard]] int Init(int ancho, int filas);
    void End();
    void Limpiar();
    // Copies the bits of a grid of the same shape: 0; otherwise 1, nothing changed.
    [[nodiscard]] int Copiar(const CMatrizBits& otra);
    // In rows y0 to y1 - 1, clears whole groups of 8 columns: from group x0 / 8 up to group
    // x1 / 8 rounded up (exclusive), within the row.
    void LimpiarRectangulo(int x0, int y0, int x1, int y1);

    // Single bits; the cell must lie in the grid.
    void Poner(int x, int y) { Palabra(x, y) |= Bit(x); }
    void Quitar(int x, int y) { Palabra(x, y) &= ~Bit(x); }
    bool Leer(int x, int y) const { return (palabras[Indice(x, y)] & Bit(x)) != 0; }
    // True when (x, y) lies in the grid (in whole words of width).
    bool Contiene(int x, int y) const {
        return x >= 0 && y >= 0 && x < palabrasPorFila * 32 && y < numFilas;
    }

    bool EsValida() const { return valida; }
    int DarPalabrasPorFila() const { return palabrasPorFila; }
    int DarFilas() const { return numFilas; }
    const uint32_t* DarPalabras() const { return palabras; }

private:
    static uint32_t Bit(int x) { return 1u << (x & 31); }
    int64_t Indice(int x, int y) const {
        return static_cast<int64_t>(y) * palabrasPorFila + (x >> 5);
    }
    uint32_t& Palabra(int x, int y) { return palabras[Indice(x, y)]; }
    int64_t NumPalabras() const { return static_cast<int64_t>(palabrasPorFila) * numFilas; }

    bool valida = false;
    uint32_t* palabras = nullptr;
    int palabrasPorFila = 0;
    int numFilas = 0;
};
