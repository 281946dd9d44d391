#pragma once
// The shadow table of the field of view: one record per cell of a quadrant out to 24 cells from
// the viewer, saying which cells of the 51 x 51 window around the viewer lie behind that cell, a
// cell between the two on the line of sight (the forest rule's reference cell) and the cell's
// distance. The field of view mirrors each record into the four quadrants, so that one lookup
// shades a whole cone behind a blocking cell.
//
// The records come one after another as bytes, in the order row 0 with columns 1 to 24, then
// rows 1 to 24 with columns 0 to 24: the reference cell's column and row, the distance (255 past
// 25), the row offset of the shadow's first row, the number of rows n, then per row (from the
// first downwards) the signed first column of its run and the run's length minus one. Nothing
// stores or sends it: it is worked out once, in integer arithmetic, the first time it is used.
#include <cstddef>
#include <cstdint>
#include <vector>

// Radius of the quadrant the records cover, and half the side of the window their shadows lie in.
constexpr int kRadioTablaSombras = 24;
constexpr int kMedioLadoVentanaVision = 25;
constexpr int kNumRegistrosSombra = kRadioTablaSombras + kRadioTablaSombras * (kRadioTablaSombras + 1);
// The distance byte of a record beyond the window's reach.
constexpr uint8_t kDistanciaFueraDeAlcance = 255;

// One record as the walk reads it; the runs point into the table's bytes.
struct TRegistroSombra {
    int32_t columna = 0;
    int32_t fila = 0;
    int32_t referenciaColumna = 0;
    int32_t referenciaFila = 0;
    int32_t distancia = 0;
    int32_t primeraFila = 0;
    int32_t numFilas = 0;
    // numFilas pairs: signed first column, length minus one.
    const uint8_t* tramos = nullptr;
};

class CTablaSombras {
public:
    // The one table, made on first use.
    static const CTablaSombras& Dar();

    int DarNumRegistros() const { return static_cast<int>(registros.size()); }
    const TRegistroSombra& DarRegistro(int indice) const { return registros[static_cast<size_t>(indice)]; }
    // The index of the first record of the row (kNumRegistrosSombra past the last row).
    static int PrimerRegistroDeFila(int fila);
    const std::vector<uint8_t>& DarBytes() const { return bytes; }

private:
    CTablaSombras();
    void AnyadirRegistro(int columna, int fila);

    std::vector<uint8_t> bytes;
    std::vector<TRegistroSombra> registros;
};
