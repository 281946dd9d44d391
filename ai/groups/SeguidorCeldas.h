#pragma once
// A byte per cell of a fight's cell area counting how many of the area's registered troops have
// that cell inside a disc (or, with a second negative disc, a ring) around them. The smart combat
// mode rebuilds it at every pass from the visible enemies; the combat positioning of ranged troops
// reads it to stand where many enemies are at shooting distance and few are close.
// Not the map analysis's lookout coverage (CMapaCobertura), which marks ground seen from points.
#include <cstdint>
#include <vector>

#include "base/Matriz2D.h"

class CArchivo;
class CAreaCeldas;
class CContextoSerializacion;
class IRenderContext;

class CSeguidorCeldas {
public:
    CSeguidorCeldas() = default;
    ~CSeguidorCeldas() { End(); }
    CSeguidorCeldas(const CSeguidorCeldas&) = delete;
    CSeguidorCeldas& operator=(const CSeguidorCeldas&) = delete;

    // Sizes the map to the area (the cell block is kept when large enough), every cell 0, clean,
    // active. 0; 1, inactive, without an area that has its rectangle or when out of memory.
    [[nodiscard]] int Init(CAreaCeldas* nuevaArea);
    void End();
    // Every cell 0.
    void Limpiar();
    // For every entry of the area on that side (1 allied with the area's civilization, 0 not)
    // and, with soloVistas, seen by the area's player: valor is added (modulo 256) to every cell
    // of the disc of that radius around the entry's cell, clipped to the area. Nothing for a
    // radius below 1.
    void Anyadir(int32_t radio, int32_t bando, int32_t valor, bool soloVistas);
    // The byte of the cell under the map point; 0 for a point outside the area.
    uint8_t DarValor(float x, float z) const;
    // Prints every non-zero cell's value at its centre.
    void DibujarDebug(IRenderContext* contexto) const;
    // The dirty flag and, when dirty, the size and the cells column by column; a load takes the
    // area from the context and refuses a size other than the area's. 0, or 1 on any failure (a
    // load then leaves the map inactive).
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    bool EstaActivo() const { return activo; }
    // Some clear or add happened since Init.
    bool EstaSucio() const { return sucio; }
    int32_t DarAncho() const { return ancho; }
    int32_t DarAlto() const { return alto; }

private:
    // Sizes the cell block to the area's; false when out of memory.
    bool Dimensionar();
    // valor added to the rows of the disc around (cx, cz), area cell coordinates, each row
    // offset from -radius to radius with its half-width (-1: none).
    void SumarDisco(int32_t cx, int32_t cz, const std::vector<int32_t>& anchuras, uint8_t valor);
    void SumarTramo(int32_t z, int32_t x0, int32_t x1, uint8_t valor);

    bool activo = false;
    CAreaCeldas* area = nullptr;
    bool sucio = false;
    // celdas[x][z], area cell coordinates: a column of the area per row of the block.
    CMatriz2D<uint8_t> celdas;
    int32_t ancho = 0;
    int32_t alto = 0;
};
