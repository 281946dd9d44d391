#pragma once
// The visual terrain until the 3D engine's own work lands: one record per cell with a revealed
// bit, laid out with the terrain's own row stride, and a changed mark that tells the renderer to
// refresh. Ground heights are the world's height grid, which the terrain will draw from.
#include <cstdint>
#include <cstring>

#include "base/GestorMemoria.h"
#include "world/ITerrenoVisual.h"

constexpr uint8_t kCeldaTerrenoRevelada = 0x1;

class CTerrenoVisual : public ITerrenoVisual {
public:
    CTerrenoVisual() = default;
    ~CTerrenoVisual() override { Liberar(celdas); }
    CTerrenoVisual(const CTerrenoVisual&) = delete;
    CTerrenoVisual& operator=(const CTerrenoVisual&) = delete;

    // columnas x filas cell records, rows pasoFila records apart (pasoFila >= columnas), all
    // zero. Returns 1 for a bad size or when out of memory.
    [[nodiscard]] int Init(int nuevasColumnas, int nuevasFilas, int nuevoPaso) {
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

    int DarColumnas() const override { return columnas; }
    int DarFilas() const override { return filas; }
    void PonerCeldaRevelada(int x, int z, bool revelada) override {
        uint8_t& celda = DarCelda(x, z);
        celda = revelada ? celda | kCeldaTerrenoRevelada : celda & ~kCeldaTerrenoRevelada;
    }
    void MarcarCambiado() override { cambiado = true; }

    int DarPasoFila() const { return pasoFila; }
    // The record of cell (x, z); no bounds check.
    uint8_t& DarCelda(int x, int z) { return celdas[static_cast<size_t>(z) * pasoFila + x]; }
    bool EstaCambiado() const { return cambiado; }
    void LimpiarCambiado() { cambiado = false; }

private:
    uint8_t* celdas = nullptr;
    int columnas = 0;
    int filas = 0;
    int pasoFila = 0;
    bool cambiado = false;
};
