#pragma once
// What every sector grid of the computer players shares: a rectangle of the logic map cut into
// square sectors of a few cells, the link bits and passability variants of a sector's link
// bytes, the masks the passage tests use, and the rules that link neighbouring sectors. Each grid
// keeps its own sectors and its own saved form.
#include <cstdint>

#include "base/Celda.h"
#include "map/MapaLogico.h"

class CBusquedaCamino;

// Neighbour bits of a sector's link byte (column = x, row = y). Every sector grid of the
// computer players reads its links with these bits.
enum : uint8_t {
    ENLACE_COLUMNA_MAS = 1,
    ENLACE_FILA_MENOS = 2,
    ENLACE_COLUMNA_MENOS = 4,
    ENLACE_FILA_MAS = 8,
    ENLACE_COLUMNA_MAS_FILA_MAS = 16,
    ENLACE_COLUMNA_MENOS_FILA_MAS = 32,
    ENLACE_COLUMNA_MAS_FILA_MENOS = 64,
    ENLACE_COLUMNA_MENOS_FILA_MENOS = 128,
};

// The bits pointing towards column - 1 and towards row - 1, which the first column and the first
// row never have; and those towards column + 1 and row + 1, for the last ones.
constexpr uint8_t kEnlacesColumnaMenos =
    ENLACE_COLUMNA_MENOS | ENLACE_COLUMNA_MENOS_FILA_MAS | ENLACE_COLUMNA_MENOS_FILA_MENOS;
constexpr uint8_t kEnlacesFilaMenos =
    ENLACE_FILA_MENOS | ENLACE_COLUMNA_MAS_FILA_MENOS | ENLACE_COLUMNA_MENOS_FILA_MENOS;
constexpr uint8_t kEnlacesColumnaMas =
    ENLACE_COLUMNA_MAS | ENLACE_COLUMNA_MAS_FILA_MAS | ENLACE_COLUMNA_MAS_FILA_MENOS;
constexpr uint8_t kEnlacesFilaMas =
    ENLACE_FILA_MAS | ENLACE_COLUMNA_MAS_FILA_MAS | ENLACE_COLUMNA_MENOS_FILA_MAS;

// The passability variants (connection classes): a link byte per variant, in this order. An
// operation picks variants by a mask with bit (1 << variant) set.
enum TVarianteEnlace : int {
    VARIANTE_CAMINO = 0,         // closed forest and shore block
    VARIANTE_BOSQUE = 1,         // shore blocks
    VARIANTE_ORILLA = 2,         // closed forest blocks
    VARIANTE_BOSQUE_ORILLA = 3,  // neither blocks
};
constexpr int kNumVariantesEnlace = 4;
constexpr int kTodasLasVariantes = (1 << kNumVariantesEnlace) - 1;

// The terrain types a variant adds to the grid's blocking terrain mask.
constexpr uint32_t DarTerrenosVariante(int variante) {
    return ((variante & 1) != 0 ? 0u : 1u << BOSQUE_CERRADO) |
           ((variante & 2) != 0 ? 0u : 1u << ORILLA);
}
// The variant's name in the debug views ("Camino", "Bosque", "Orilla", "BosqueOrilla").
const char* DarNombreVariante(int variante);

// What blocks a troop in the sector grids: FLAG_NOPASABLE, FLAG_PENDIENTE2 and FLAG_PENDIENTE3,
// and deep water, walls, blocked ground and the scenario's end.
constexpr uint32_t kMascaraCasillasRejilla = FLAG_NOPASABLE | FLAG_PENDIENTE2 | FLAG_PENDIENTE3;
constexpr uint32_t kMascaraTerrenosRejilla =
    (1u << AGUA_PROFUNDA) | (1u << MURALLA) | (1u << BLOQUEADO) | (1u << FIN_ESCENARIO);

class CMallaSectores {
public:
    bool EstaInicializada() const { return inicializada; }
    int32_t DarPaso() const { return paso; }
    int32_t DarColumnas() const { return columnas; }
    int32_t DarFilas() const { return filas; }
    const TCasilla& DarCeldaMin() const { return celdaMin; }
    const TCasilla& DarCeldaMax() const { return celdaMax; }
    // The centre cell of the sector (column, row).
    TCasilla DarCentroSector(int32_t columna, int32_t fila) const;

protected:
    CMallaSectores() = default;
    CMallaSectores(uint32_t casillas, uint32_t terrenos)
        : mascaraCasillas(casillas), mascaraTerrenos(terrenos) {}

    // The sector side and the sizes that follow from it.
    void PonerPaso(int32_t nuevoPaso);

    // Moves the cell to the first passable one (under the grid's cell mask and word and the given
    // terrain mask) on the cross through it within half a sector, nearest first. False, cell
    // untouched, when there is none.
    bool BuscarCasillaCruz(const CMapaLogico& mapa, TCasilla* casilla, uint32_t terrenos) const;
    // Whether the variant can walk from the centre of sector desde to that of hacia, each moved
    // by the cross search, without leaving the two sectors (the 2 x 2 block of a diagonal pair).
    bool HayPasoEntre(const CMapaLogico& mapa, const TCelda& desde, const TCelda& hacia,
                      int variante, CBusquedaCamino* busqueda) const;
    // Links the sector (c, f) both ways with its neighbours at row + 1, column + 1 and row + 1,
    // column + 1 and row - 1, in that order, in the variants of the mask, by the passage test. A
    // neighbour outside the grid only loses its bit; the first column and row lose the bits
    // towards the outside. enlacesDe(c, f) gives a sector's link bytes. With avanzarCarga, each
    // neighbour tested advances the loading screen once.
    template <class TEnlacesDe>
    void EnlazarSector(const CMapaLogico& mapa, int variantes, int32_t c, int32_t f,
                       CBusquedaCamino* busqueda, bool avanzarCarga, TEnlacesDe enlacesDe) const;

    bool inicializada = false;
    TCasilla celdaMin;
    TCasilla celdaMax;
    int32_t paso = 0;
    int32_t medioPaso = 0;
    float pasoFloat = 0.0f;
    bool pasoPar = false;
    int32_t columnas = 0;
    int32_t filas = 0;
    uint32_t mascaraCasillas = 0;
    uint32_t mascaraTerrenos = 0;
    // The cell word the tests read.
    uint8_t palabra = 1;

private:
    // Sets or clears bitDesde in enlacesDesde and bitHacia in enlacesHacia, per variant of the
    // mask, by the passage test between the sectors desde and hacia.
    void EnlazarPar(const CMapaLogico& mapa, int variantes, const TCelda& desde,
                    const TCelda& hacia, uint8_t* enlacesDesde, uint8_t* enlacesHacia,
                    uint8_t bitDesde, uint8_t bitHacia, CBusquedaCamino* busqueda) const;
    static void AvanzarCarga();
};

template <class TEnlacesDe>
void CMallaSectores::EnlazarSector(const CMapaLogico& mapa, int variantes, int32_t c, int32_t f,
                                   CBusquedaCamino* busqueda, bool avanzarCarga,
                                   TEnlacesDe enlacesDe) const {
    uint8_t* enlaces = enlacesDe(c, f);
    auto limpiar = [&](uint8_t bits) {
        for (int v = 0; v < kNumVariantesEnlace; v++) {
            if ((variantes & (1 << v)) != 0) {
                enlaces[v] &= static_cast<uint8_t>(~bits);
            }
        }
    };
    auto enlazar = [&](bool existe, int32_t dc, int32_t df, uint8_t bitDesde, uint8_t bitHacia) {
        if (!existe) {
            limpiar(bitDesde);
            return;
        }
        EnlazarPar(mapa, variantes, TCelda{c, f}, TCelda{c + dc, f + df}, enlaces,
                   enlacesDe(c + dc, f + df), bitDesde, bitHacia, busqueda);
        if (avanzarCarga) {
            AvanzarCarga();
        }
    };
    const bool ultimaColumna = c == columnas - 1;
    const bool ultimaFila = f == filas - 1;
    if (c == 0) {
        limpiar(kEnlacesColumnaMenos);
    }
    if (f == 0) {
        limpiar(kEnlacesFilaMenos);
    }
    enlazar(!ultimaFila, 0, 1, ENLACE_FILA_MAS, ENLACE_FILA_MENOS);
    enlazar(!ultimaColumna && !ultimaFila, 1, 1, ENLACE_COLUMNA_MAS_FILA_MAS,
            ENLACE_COLUMNA_MENOS_FILA_MENOS);
    enlazar(!ultimaColumna, 1, 0, ENLACE_COLUMNA_MAS, ENLACE_COLUMNA_MENOS);
    enlazar(!ultimaColumna && f > 0, 1, -1, ENLACE_COLUMNA_MAS_FILA_MENOS,
            ENLACE_COLUMNA_MENOS_FILA_MAS);
}
