#pragma once
// The logic map summarised in blocks of 2 x 2 cells: one word per block in the layout of a cell
// word (flags low, terrain type in bits 27-31), for views and queries that need the ground only
// coarsely. Built once per mission from the map; cell changes during play do not reach it.
#include <cstdint>

#include "base/Matriz2D.h"

class CArchivo;
class CContextoSerializacion;
class CMapaLogico;
class IRenderContext;

class CMapaLogicoReducido {
public:
    CMapaLogicoReducido() = default;
    ~CMapaLogicoReducido() { End(); }
    CMapaLogicoReducido(const CMapaLogicoReducido&) = delete;
    CMapaLogicoReducido& operator=(const CMapaLogicoReducido&) = delete;

    // Binds the map, sizes the blocks to it (ceil(width / 2) rows by ceil(height / 2) columns)
    // and builds them. 0, or 1 when memory for the blocks ran out.
    [[nodiscard]] int Init(const CMapaLogico* mapa);
    void End();
    // Recomputes every block word from the bound map.
    void Construir();
    // The block of the saved game, in the archive's direction. 0, or 1 on any failure; a load
    // whose sizes the archive cannot hold fails before anything is allocated.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);
    // Debug view: each block as two triangles on the ground, its flag colour and its terrain
    // colour. Nothing without a context.
    void Dibujar(IRenderContext* contexto) const;
    // The ARGB colour of a block word by its terrain type or by its flags; 0 draws nothing.
    static uint32_t ColorDepuracion(uint32_t palabra, bool porTerreno);

    // The word of the block of cells (2 fila, 2 columna) to (2 fila + 1, 2 columna + 1): rows run
    // along x, columns along z. No bounds check.
    uint32_t DarBloque(int fila, int columna) const { return bloques[fila][columna]; }
    int DarFilas() const { return bloques.DarFilas(); }
    int DarColumnas() const { return bloques.DarColumnas(); }
    bool EstaInicializado() const { return inicializado; }
    const CMapaLogico* DarMapa() const { return mapa; }

private:
    uint32_t CalcularBloque(int x, int z) const;
    uint32_t TerrenoConPuentes(const uint32_t palabras[4], uint32_t flags, uint32_t tipo, int x,
                               int z) const;
    bool HayPuenteCerca(int x, int z) const;
    [[nodiscard]] bool SerializarTamano(CArchivo* archivo, int32_t* filas, int32_t* columnas);

    bool inicializado = false;
    const CMapaLogico* mapa = nullptr;
    CMatriz2D<uint32_t> bloques;
};
