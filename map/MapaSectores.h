#pragma once
// The logic map cut into sectors of 8 x 8 cells, each described by a quadtree whose leaves are
// blocks of equivalent cells, so that a search can step from block to block instead of from
// cell to cell. Cells past the last whole sector belong to none. A stand-alone tool: the game's
// own path finding does not use it.
#include <cstdint>

#include "base/Lista.h"
#include "map/RectanguloCasillas.h"

class CMapaLogico;
class IRenderContext;

// One node of a sector's quadtree, from the memory manager.
struct TNodoSector {
    // Quarters in this order: (x, z), (x + w/2, z), (x + w/2, z + h/2), (x, z + h/2).
    TNodoSector* hijos[4] = {nullptr, nullptr, nullptr, nullptr};
    TNodoSector* padre = nullptr;
    TRectanguloCasillas rectangulo;
    int32_t centroX = 0;
    int32_t centroZ = 0;
    uint8_t hoja = 0;
    // Of the node's first cell (0 when it lies off the map).
    uint8_t terreno = 0;
    uint32_t palabra = 0;
    // The number of the last search that expanded this leaf.
    int32_t marcaBusqueda = -1;
};

using CListaNodosSector = CLista<TNodoSector*>;

// Outline colours of the debug views.
constexpr uint32_t kColorHojaSector = 0xFFFFFFFF;
constexpr uint32_t kColorHojaVecina = 0xFFFF0000;
constexpr uint32_t kColorHojaConsultada = 0xFF0000FF;

class CMapaSectores {
public:
    static constexpr int kLado = 8;

    CMapaSectores() = default;
    ~CMapaSectores();
    CMapaSectores(const CMapaSectores&) = delete;
    CMapaSectores& operator=(const CMapaSectores&) = delete;

    // Builds every sector's quadtree over the map. 0, or 1 when memory ran out (then nothing is
    // kept).
    [[nodiscard]] int Construir(const CMapaLogico* mapa);
    // The tree of the rectangle: none when its corner lies off the map.
    TNodoSector* CrearNodo(int x, int z, int ancho, int alto, TNodoSector* padre);
    // The leaf holding the cell, depth first; none when the cell lies outside the node.
    static TNodoSector* BuscarHoja(TNodoSector* nodo, int x, int z);
    // Appends the leaves under the node that overlap the rectangle, outlining each when drawing.
    static void BuscarHojasEnRectangulo(TNodoSector* nodo, const TRectanguloCasillas& rectangulo,
                                        CListaNodosSector* lista, IRenderContext* contexto);
    // The leaves touching one side of the leaf that holds cell (x, z); nothing when its sector
    // lies outside the table.
    void VecinasNorte(int x, int z, CListaNodosSector* lista, IRenderContext* contexto) const;
    void VecinasSur(int x, int z, CListaNodosSector* lista, IRenderContext* contexto) const;
    void VecinasOeste(int x, int z, CListaNodosSector* lista, IRenderContext* contexto) const;
    void VecinasEste(int x, int z, CListaNodosSector* lista, IRenderContext* contexto) const;
    // Outlines every leaf of every sector.
    void Dibujar(IRenderContext* contexto) const;
    // Outlines the rectangle by its four sides at height 0.
    static void DibujarRectangulo(IRenderContext* contexto, const TRectanguloCasillas& r,
                                  uint32_t color);

    // The root of sector (columna, fila), none outside the table.
    TNodoSector* DarSector(int columna, int fila) const;
    // The leaf holding the cell, none outside every sector.
    TNodoSector* DarHoja(int x, int z) const;
    int DarColumnas() const { return columnas; }
    int DarFilas() const { return filas; }
    int DarNumHojas() const { return numHojas; }
    const CMapaLogico* DarMapa() const { return mapa; }

private:
    // The side of a leaf: the strip next to it and the sector step toward that strip.
    struct TLado {
        int dColumna;
        int dFila;
    };
    void Vecinas(int x, int z, const TLado& lado, CListaNodosSector* lista,
                 IRenderContext* contexto, bool marcarHoja) const;
    uint32_t PalabraDe(int x, int z) const;
    bool TodasEquivalentes(int x, int z, int ancho, int alto, uint32_t primera) const;
    static int ContarHojas(const TNodoSector* nodo);
    static void LiberarNodo(TNodoSector* nodo);
    static void DibujarHojas(const TNodoSector* nodo, IRenderContext* contexto);
    void Liberar();

    const CMapaLogico* mapa = nullptr;
    TNodoSector** tabla = nullptr;  // index columna + fila * columnas
    int32_t columnas = 0;
    int32_t filas = 0;
    int32_t numHojas = 0;
    bool sinMemoria = false;
};

// Two cell words are equivalent when both are closed (FLAG_PENDIENTE3 or terrain BLOQUEADO) or
// when they are identical.
bool PalabrasEquivalentes(uint32_t a, uint32_t b);

// The program's sector map: none until built. Building again replaces (and frees) the previous
// one; null when memory ran out.
CMapaSectores* CrearMapaSectores(const CMapaLogico* mapa);
CMapaSectores* DarMapaSectores();
void LiberarMapaSectores();
