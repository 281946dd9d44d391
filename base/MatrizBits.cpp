/*
 * Allocates, clears and copies a grid of bits held in one block of words. Init sets the sizes only
 * once the block is there, so a failed call leaves the empty state made by End, in which the other
 * operations find nothing to change.
 */
#include "base/MatrizBits.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "base/GestorMemoria.h"

int CMatrizBits::Init(int ancho, int filas) {
    End();
    if (ancho < 0 || filas < 0) {
        return 1;
    }
    // Rounds up to whole words, in 64 bits so that adding 31 cannot overflow: a width of 33 takes
    // 2 words.
    int porFila = static_cast<int>((static_cast<int64_t>(ancho) + 31) / 32);
    int64_t total = static_cast<int64_t>(porFila) * filas;
    if (total > INT_MAX / static_cast<int64_t>(sizeof(uint32_t))) {
        return 1;
    }
    size_t bytes = static_cast<size_t>(total) * sizeof(uint32_t);
    palabras = static_cast<uint32_t*>(Reservar(bytes));
    // A grid without cells is valid, even with a null block.
    if (bytes > 0 && !palabras) {
        return 1;
    }
    if (palabras) {
        std::memset(palabras, 0, bytes);
    }
    palabrasPorFila = porFila;
    numFilas = filas;
    valida = true;
    return 0;
}

void CMatrizBits::End() {
    if (valida) {
        Liberar(palabras);
    }
    palabras = nullptr;
    palabrasPorFila = numFilas = 0;
    valida = false;
}

void CMatrizBits::Limpiar() {
    if (palabras) {
        std::memset(palabras, 0, static_cast<size_t>(NumPalabras()) * sizeof(uint32_t));
    }
}

int CMatrizBits::Copiar(const CMatrizBits& otra) {
    // Widths are compared in words, so grids made 33 and 64 wide count as the same shape.
    if (otra.palabrasPorFila != palabrasPorFila || otra.numFilas != numFilas) {
        return 1;
    }
    if (palabras && otra.palabras) {
        std::memcpy(palabras, otra.palabras, static_cast<size_t>(NumPalabras()) * sizeof(uint32_t));
    }
    return 0;
}

void CMatrizBits::LimpiarRectangulo(int x0, int y0, int x1, int y1) {
    // Whole bytes of 8 columns, kept within the grid; clamped before rounding up, so far ends
    // cannot overflow (the width is a multiple of 8 and stays the limit).
    const int ancho = palabrasPorFila * 32;
    const int desde = std::clamp(x0, 0, ancho) / 8 * 8;
    const int hasta = (std::clamp(x1, 0, ancho) + 7) / 8 * 8;
    int primeraFila = y0 < 0 ? 0 : y0;
    int ultimaFila = y1 > numFilas ? numFilas : y1;
    for (int y = primeraFila; y < ultimaFila; y++) {
        for (int x = desde; x < hasta; x += 8) {
            // x is a multiple of 8, so the mask stays within one word: x = 40 clears bits 8 to 15
            // of the row's second word.
            Palabra(x, y) &= ~(0xFFu << (x & 31));
        }
    }
}
