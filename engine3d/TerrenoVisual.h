#pragma once
// The visual terrain as the logic map sees it until the 3D engine's own work lands: one record per
// cell with a revealed bit, laid out with the terrain's own row stride, a changed mark that tells
// the renderer to refresh, and an optional grid of ground heights, one per cell.
#include <cstdint>
#include <cstring>

#include "base/GestorMemoria.h"

constexpr uint8_t kCeldaTerrenoRevelada = 0x1;

class CTerrenoVisual {
public:
    CTerrenoVisual() = default;
    ~CTerrenoVisual() {
        Liberar(celdas);
        Liberar(alturas);
    }
    CTerrenoVisual(const CTerrenoVisual&) = delete;
    CTerrenoVisual& operator=(const CTerrenoVisual&) = delete;

    // columnas x filas cell records, rows pasoFila records apart (pasoFila >= columnas), all
    // zero. Returns 1 for a bad size or when out of memory.
    int Init(int nuevasColumnas, int nuevasFilas, int nuevoPaso) {
        Liberar(celdas);
        celdas = nullptr;
        columnas = filas = pasoFila = 0;
        if (nuevasColumnas <= 0 || nuevasFilas <= 0 || nuevoPaso < nuevasColumnas) {
            return 1;
        }
        size_t tam = static_cast<size_t>(nuevoPaso) * nuevasFilas;
        celdas = static_cast<uint8_t*>(Reservar(tam));
        if (!celdas) {
            return 1;
        }
        std::memset(celdas, 0, tam);
        columnas = nuevasColumnas;
        filas = nuevasFilas;
        pasoFila = nuevoPaso;
        return 0;
    }

    // A height grid of columnas x filas cells, all 0, row-major by z. Returns 1 for a bad size
    // or when out of memory, leaving no grid.
    int IniciarAlturas(int nuevasColumnas, int nuevasFilas) {
        Liberar(alturas);
        alturas = nullptr;
        columnasAltura = filasAltura = 0;
        if (nuevasColumnas <= 0 || nuevasFilas <= 0) {
            return 1;
        }
        size_t tam = static_cast<size_t>(nuevasColumnas) * nuevasFilas * sizeof(float);
        alturas = static_cast<float*>(Reservar(tam));
        if (!alturas) {
            return 1;
        }
        std::memset(alturas, 0, tam);
        columnasAltura = nuevasColumnas;
        filasAltura = nuevasFilas;
        return 0;
    }
    // Sets the height of a cell of the grid; nothing outside it.
    void PonerAlturaCelda(int x, int z, float altura) {
        if (EnRejillaAlturas(x, z)) {
            alturas[static_cast<size_t>(z) * columnasAltura + x] = altura;
        }
    }
    // Ground height at a map point: its cell's height; 0 without a grid or outside it.
    float DarAltura(float x, float z) const {
        if (!(x >= 0.0f && z >= 0.0f)) {
            return 0.0f;
        }
        int cx = static_cast<int>(x);
        int cz = static_cast<int>(z);
        return EnRejillaAlturas(cx, cz) ? alturas[static_cast<size_t>(cz) * columnasAltura + cx]
                                        : 0.0f;
    }

    int DarColumnas() const { return columnas; }
    int DarFilas() const { return filas; }
    int DarPasoFila() const { return pasoFila; }
    // The record of cell (x, z); no bounds check.
    uint8_t& DarCelda(int x, int z) { return celdas[static_cast<size_t>(z) * pasoFila + x]; }
    bool EstaCambiado() const { return cambiado; }
    void MarcarCambiado() { cambiado = true; }
    void LimpiarCambiado() { cambiado = false; }

private:
    bool EnRejillaAlturas(int x, int z) const {
        return alturas && x >= 0 && z >= 0 && x < columnasAltura && z < filasAltura;
    }

    uint8_t* celdas = nullptr;
    float* alturas = nullptr;
    int columnasAltura = 0;
    int filasAltura = 0;
    int columnas = 0;
    int filas = 0;
    int pasoFila = 0;
    bool cambiado = false;
};
