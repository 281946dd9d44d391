#pragma once
// A civilization's exploration grid: the map cut into 10 x 10 blocks, each remembering whether
// the civilization has seen it lately. Explorer troops pick the blocks they visit from it, and it
// answers which enemy troops the civilization sees around a point.
//
// Block (fila, columna) starts at cell (fila x width/10, columna x height/10): the row index runs
// along x and the column index along z. Cells past the last whole block belong to no block.
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector2D.h"

class CArchivo;
class CCivilizacion;
class CContextoSerializacion;
class CMapaLogico;
class CMapaVisibilidad;
class CMundo;
class CTropa;
class IRenderContext;

constexpr int32_t kDivisionesExploracion = 10;
// Ticks a block counts as seen after it was last visible.
constexpr int32_t kVistoExploracion = 60;
// Block flags: it holds a wall cell, or a cell inside a fortress. Such a block is never explored.
constexpr int32_t kCeldaExploracionMuralla = 0x2;
constexpr int32_t kCeldaExploracionInterior = 0x4;

// One block of the grid.
struct TCeldaExploracion {
    int32_t nFlags = 0;
    // Ticks left during which the block counts as seen.
    int32_t nVisto = 0;
    // The first cell (inclusive) and the end (exclusive, clamped to the map).
    int32_t nX0 = 0;
    int32_t nZ0 = 0;
    int32_t nX1 = 0;
    int32_t nZ1 = 0;
    int32_t nColumna = 0;
    int32_t nFila = 0;

    bool EstaSinExplorar() const { return nFlags == 0 && nVisto == 0; }
};

// A block's centre in cells.
struct TCentroCelda {
    int32_t x = 0;
    int32_t z = 0;
};

class CMapaExploracion {
public:
    CMapaExploracion() = default;
    CMapaExploracion(const CMapaExploracion&) = delete;
    CMapaExploracion& operator=(const CMapaExploracion&) = delete;

    // The blocks over the map (null: a map of no cells), flagged from its cells, none seen yet.
    // 0.
    [[nodiscard]] int Init(CMapaLogico* mapa, CCivilizacion* civilizacion);
    void End();
    // Which cells the civilization sees now; while none, the grid stands still.
    void PonerVisibilidad(CMapaVisibilidad* mapa) { pVisibilidad = mapa; }
    // A block whose centre is visible counts as seen for kVistoExploracion refreshes; the others
    // count down to 0.
    void Actualizar();

    // The block under the point; null outside the grid.
    TCeldaExploracion* CeldaEnPunto(const TVector2D& punto);
    // The block (fila along x, columna along z); null outside the grid or before Init.
    TCeldaExploracion* DarCelda(int32_t fila, int32_t columna);
    const TCeldaExploracion* DarCelda(int32_t fila, int32_t columna) const;
    // The first cell plus half a block each way, kept inside the map.
    TCentroCelda CentroCelda(const TCeldaExploracion& celda) const;
    // Unexplored blocks among the 8 around the block.
    int32_t ContarVecinasSinExplorar(const TCeldaExploracion& celda) const;

    // Unless mantener, empties the list; then adds, once each, the ids of the troops within the
    // radius of enemy civilizations (neither allied nor neutral) that the civilization sees or
    // that attack one of its allies. Nothing without a visibility map or a list.
    void BuscarTropasEnemigasVistas(const TVector2D& punto, CLista<int32_t>* lista, float radio,
                                    bool mantener) const;

    // Every block as a translucent quad with a black outline: blue while seen, yellow when only
    // flagged, red when unexplored.
    void DibujarDepuracion(IRenderContext* contexto) const;

    // The row and column counts, every block, the visibility map by its civilization index and
    // the block sizes. Loading takes the map and the civilization from the context. 0, or 1 for
    // a failed archive, counts other than 10 x 10 or a visibility map the world lacks.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    bool EstaIniciado() const { return bIniciado != 0; }
    CMapaLogico* DarMapa() const { return pMapa; }
    CCivilizacion* DarCivilizacion() const { return pCivilizacion; }
    CMapaVisibilidad* DarVisibilidad() const { return pVisibilidad; }
    int32_t DarAnchoCelda() const { return nAnchoCelda; }
    int32_t DarAltoCelda() const { return nAltoCelda; }

private:
    void CrearCeldas();
    int32_t FlagsDeBloque(const TCeldaExploracion& celda) const;
    bool CentroVisible(const TCeldaExploracion& celda, uint32_t depuracion) const;
    CMundo* DarMundo() const;
    bool EsEnemigaVista(const CCivilizacion* otra, const CTropa* tropa) const;
    [[nodiscard]] int SerializarCeldas(CArchivo* archivo);
    [[nodiscard]] int SerializarVisibilidad(CArchivo* archivo, CContextoSerializacion* contexto);

    uint8_t bIniciado = 0;
    CMapaLogico* pMapa = nullptr;
    CCivilizacion* pCivilizacion = nullptr;
    CMapaVisibilidad* pVisibilidad = nullptr;
    uint8_t bCeldas = 0;
    TCeldaExploracion celdas[kDivisionesExploracion][kDivisionesExploracion];
    int32_t nColumnas = kDivisionesExploracion;
    int32_t nFilas = kDivisionesExploracion;
    int32_t nDivisiones = kDivisionesExploracion;
    int32_t nAnchoCelda = 0;
    int32_t nAltoCelda = 0;
};
