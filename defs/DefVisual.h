#pragma once
// The 3D look of a structure or object in each of its states (normal, broken, being built, being
// destroyed, destroyed, hit), each as model geometry with a small shadow grid, plus a display
// offset, radius and height. Found by name.
#include <cstdint>

#include "base/LectorDatos.h"
#include "base/Matriz2D.h"
#include "base/VectorDinamico.h"
#include "defs/LecturaDefiniciones.h"

// Visual flags.
enum : uint32_t {
    FLAG_SMOOTH_NIEBLA = 0x1,
    FLAG_HUMO_CAMBIO_FASE_DESTRUCCION = 0x2,
};

// One piece of geometry: the model object, the geometry in it and its shadow grid.
struct TGeometriaVisual {
    char objeto[kLongitudTextoDefinicion] = {};
    char geometria[kLongitudTextoDefinicion] = {};
    CMatriz2D<uint8_t> sombra;  // rows x columns, row-major
};

using CVectorGeometrias = CVectorDinamico<TGeometriaVisual*>;

struct TDefVisual {
    // Reads the record's block with its defaults. Returns the block's open status, or 1 when
    // out of memory.
    [[nodiscard]] int Leer(CLectorDatos* lector);

    CVectorGeometrias normal;        // owned entries
    TGeometriaVisual roto = {};
    TGeometriaVisual destruido = {};
    CVectorGeometrias construccion;  // owned entries
    CVectorGeometrias destruccion;   // owned entries
    CVectorGeometrias impactos;      // owned entries
    char nombre[kLongitudTextoDefinicion] = {};
    uint32_t flags = 0;
    float offset[2] = {};
    float radio = 0.0f;
    float altura = 0.0f;

private:
    [[nodiscard]] int PonerValoresPorDefecto();
};

// Reads a *VISUAL record and lists it. Returns 0, or the failure (the record is then freed).
[[nodiscard]] int LeerDefVisual(CLectorDatos* lector);
// Reads a geometry block (*OBJETO, *GEOMETRIA, *SOMBRA_TAMA, *SOMBRA). Returns its open status.
[[nodiscard]] int LeerGeometriaVisual(TGeometriaVisual* geometria, CLectorDatos* lector);
// Frees a visual with its geometry; null is ignored.
void LiberarDefVisual(TDefVisual* visual);

// Grids of the definition files: a size keyword gives the width then the height, and a values
// keyword then fills the grid row by row. Values before any size read nothing.

// Longest side of a grid: footprints and shadows are a few cells, and a side read wrong must not
// make the reader allocate and read for ever.
constexpr int kMaxLadoRejillaVisual = 1024;

// The warning of a grid size out of 0..kMaxLadoRejillaVisual, naming the keyword just read.
void AvisarTamanyoRejilla(CLectorDatos* lector, int ancho, int alto);

// Reads width and height and sizes the grid (keeping its storage when it is large enough).
// Returns 0, or 1 for a size out of range (with a warning) or when out of memory; the grid is
// then left empty.
template <class T>
[[nodiscard]] int LeerTamanyoRejilla(CMatriz2D<T>* rejilla, CLectorDatos* lector) {
    int ancho = 0;
    int alto = 0;
    lector->LeerEntero(&ancho, 0);
    lector->LeerEntero(&alto, 0);
    if (ancho < 0 || alto < 0 || ancho > kMaxLadoRejillaVisual || alto > kMaxLadoRejillaVisual) {
        AvisarTamanyoRejilla(lector, ancho, alto);
        (void)rejilla->Init(0, 0);  // an empty grid holds no memory, so this cannot fail
        return 1;
    }
    return rejilla->Init(alto, ancho);
}

// Reads one value per cell, hexadecimal allowed, with conversion to the cell's type.
template <class T, class FLeer>
void LeerValoresRejilla(CMatriz2D<T>* rejilla, CLectorDatos* lector, FLeer leer) {
    if (!rejilla->EsValida()) {
        return;
    }
    for (int fila = 0; fila < rejilla->DarFilas(); fila++) {
        for (int columna = 0; columna < rejilla->DarColumnas(); columna++) {
            int valor = 0;
            leer(lector, &valor);
            (*rejilla)[fila][columna] = static_cast<T>(valor);
        }
    }
}

template <class T>
void LeerRejillaHex(CMatriz2D<T>* rejilla, CLectorDatos* lector) {
    LeerValoresRejilla(rejilla, lector, [](CLectorDatos* l, int* v) { l->LeerHex(v, 0); });
}
