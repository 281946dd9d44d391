#pragma once
// An early form of the obstacle-contour search: where a straight line is blocked, keep a hand on
// the obstacle and step round it cell by cell. Kept beside the game's planners for its debug
// view; nothing in the game calls it.
#include <cstdint>

#include "base/Lista.h"
#include "base/Matriz2D.h"
#include "base/Vector2D.h"
#include "map/MapaLogico.h"

class IRenderContext;

// A cell that wall following may step onto, and the step from it to the blocked cell it keeps
// to.
struct TCandidatoBordeo {
    int32_t x = 0;
    int32_t z = 0;
    int32_t dx = 0;
    int32_t dz = 0;
    int32_t coste = 0;
};

using CListaCandidatosBordeo = CLista<TCandidatoBordeo>;

class CBordeoObstaculo {
public:
    // Where wall following starts after a blocked test line.
    static constexpr int kInicioPruebaX = 22;
    static constexpr int kInicioPruebaZ = 20;

    CBordeoObstaculo() = default;
    ~CBordeoObstaculo() { End(); }
    CBordeoObstaculo(const CBordeoObstaculo&) = delete;
    CBordeoObstaculo& operator=(const CBordeoObstaculo&) = delete;

    // Binds the map and zeroes the per-cell marks. 0, or 1 when memory ran out.
    [[nodiscard]] int Init(const CMapaLogico* mapa);
    void End();
    // Walks the line between the points; when it is blocked, marks the cell where it stopped
    // with a new search number and follows the wall from the test cell. True when the line was
    // free (nothing is marked then).
    bool Probar(const TVector2D& desde, const TVector2D& hasta);
    // Debug view: the cells of the latest run outlined, the followed cells joined.
    void Dibujar(IRenderContext* contexto) const;

    // The number of the last search that marked the cell; 0 for none.
    int32_t DarMarca(int x, int z) const { return marcas[z][x]; }
    int32_t DarNumeroBusqueda() const { return numeroBusqueda; }
    const CListaCandidatosBordeo& DarRastro() const { return rastro; }

private:
    void SeguirMuro(const TCasilla& inicio, const TCasilla& obstaculo);
    void BuscarCandidatos(CListaCandidatosBordeo* candidatos) const;
    bool Transitable(int x, int z) const;
    bool PuedePisar(const TCasilla& desde, const TCasilla& hacia) const;

    bool inicializado = false;
    const CMapaLogico* mapa = nullptr;
    uint32_t mascaraCasilla = 705;
    uint32_t mascaraTerreno = 452;
    CMatriz2D<int32_t> marcas;            // cells stepped on, by search number
    CMatriz2D<int32_t> marcasObstaculo;   // cells kept to, by search number
    CListaCandidatosBordeo rastro;        // the cells followed, in order
    TCasilla actual{-1, -1};
    TCasilla obstaculo{-1, -1};
    int32_t numeroBusqueda = 0;
};

// The candidates of the latest wall-following run, for the whole program.
CListaCandidatosBordeo& DarCandidatosBordeo();
