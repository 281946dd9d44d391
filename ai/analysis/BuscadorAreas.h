#pragma once
// Finds the connected patches of one terrain type (or of passable ground) in a rectangle of the
// logic map, at a coarse block resolution: a block belongs to a patch when every one of its cells
// is of that type (or passable), and blocks join across their four sides. Seed cells, when given,
// limit the search to the blocks that hold one. Each patch larger than a minimum is reported by its
// centre cell and its size in blocks. The village analysis looks for closed-forest patches with
// it.
#include <cstdint>

#include "base/Celda.h"
#include "base/Lista.h"
#include "map/MapaLogico.h"  // TClaseMovimiento

class CMatrizBits;

// One patch: its centre cell (the block of the mean column and row, integer means, at its
// middle) and its size in blocks.
struct TArea {
    int32_t x = 0;
    int32_t y = 0;
    int32_t tamano = 0;
};

class CBuscadorAreas {
public:
    // Searches the cells from desde to hasta (clamped into the map) for patches of terrain type
    // tipo in blocks of paso x paso cells; a patch is reported when larger than areaMinima, and
    // a fill stops at areaMaxima blocks (-1: no limit). 0; 1 without a map or with a block size
    // below 1.
    [[nodiscard]] int InitPorTerreno(int32_t tipo, int32_t paso, const TCelda& desde,
                                     const TCelda& hasta, int32_t areaMinima, int32_t areaMaxima,
                                     const CMapaLogico* mapa);
    // The same for patches of ground passable under the class's masks and word.
    [[nodiscard]] int InitPorPaso(const TClaseMovimiento& pasabilidad, int32_t paso,
                                  const TCelda& desde, const TCelda& hasta, int32_t areaMinima,
                                  int32_t areaMaxima, const CMapaLogico* mapa);
    // Replaces the seeds by a copy of the cells (none for a null list): the next searches test
    // only the blocks that hold a seed. 0; 1 when out of memory (the seeds are then empty).
    [[nodiscard]] int PonerSemillas(const CLista<TCelda>* lista);
    // Empties the list and appends the patches found, in the column-major order of their first
    // block. 0; 1 when not initialised or out of memory (the list then holds what was found).
    [[nodiscard]] int BuscarAreas(CLista<TArea>* lista) const;
    // Empties the seeds; not initialised.
    void End();

    int32_t DarColumnas() const { return columnas; }
    int32_t DarFilas() const { return filas; }

private:
    // The rectangle, the blocks and the limits both Init forms share; the seeds emptied.
    [[nodiscard]] int Iniciar(int32_t paso, const TCelda& desde, const TCelda& hasta,
                              int32_t areaMinima, int32_t areaMaxima, const CMapaLogico* mapa);
    // Sets the bit of every block holding a seed; whether there was a seed.
    bool MarcarSemillas(CMatrizBits* bloques) const;
    // Whether every cell of block (c, r) is of the searched type, cells outside the map being of
    // type 0; or, by passability, passable.
    bool BloquePasa(int32_t c, int32_t r) const;
    bool CeldaPasa(int32_t x, int32_t y) const;
    // Collects the patch of block (c, r), clearing the bits of its blocks; 1 when out of memory.
    [[nodiscard]] int Rellenar(int32_t c, int32_t r, CMatrizBits* bloques, TArea* area) const;

    // Map cells, not blocks.
    CLista<TCelda> semillas;
    bool porTerreno = true;
    int32_t tipoTerreno = 0;
    TClaseMovimiento pasabilidad;
    int32_t areaMinima = 0;
    int32_t areaMaxima = -1;
    int32_t paso = 1;
    int32_t columnas = 0;
    int32_t filas = 0;
    TCelda celdaMin;
    TCelda celdaMax;
    const CMapaLogico* mapa = nullptr;
    bool inicializado = false;
};
