#pragma once
// Which square blocks of the map a computer player has seen enough of: a block counts as
// explored when at least a third of its cells are seen on the player's visibility map. The
// brain keeps one, refreshes it now and then and saves it with the game.
#include <cstdint>

#include "base/Matriz2D.h"

class CArchivo;
class CContextoSerializacion;
class CMapaLogico;
class CMapaVisibilidad;

// The block side the brain uses, and what Init makes of a side below 1.
constexpr int32_t kPasoMapaExplorado = 10;

class CMapaExplorado {
public:
    CMapaExplorado() = default;
    ~CMapaExplorado() { End(); }
    CMapaExplorado(const CMapaExplorado&) = delete;
    CMapaExplorado& operator=(const CMapaExplorado&) = delete;

    // Blocks of paso cells over the map, read from the visibility map (not owned; none leaves
    // every block unexplored), then refreshed. 0, or 1 without a map or when out of memory.
    [[nodiscard]] int Init(int32_t paso, CMapaVisibilidad* visibilidad, CMapaLogico* mapa);
    void End();
    // Recomputes every block from the visibility map.
    void Refrescar();
    // The step, the visibility map's presence and civilization index, the table's sizes and its
    // bytes column by column. A load finds the visibility map again in the context's world and
    // takes that world's map; 1 when either is missing, when the sizes do not fit the map and
    // the step or the bytes left, or when the archive fails.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    bool EstaInicializado() const { return inicializado; }
    int32_t DarPaso() const { return paso; }
    int32_t DarColumnas() const { return bloques.DarFilas(); }
    int32_t DarFilas() const { return bloques.DarColumnas(); }
    // Block (columna, fila) is explored; it must lie in the table.
    bool EstaExplorado(int32_t columna, int32_t fila) const { return bloques[columna][fila] != 0; }

private:
    bool BloqueExplorado(int32_t columna, int32_t fila) const;
    // The table's sizes for the map at the current step.
    int32_t ColumnasMapa() const;
    int32_t FilasMapa() const;
    [[nodiscard]] int SerializarVisibilidad(CArchivo* archivo, CContextoSerializacion* contexto);
    [[nodiscard]] int SerializarBloques(CArchivo* archivo);

    bool inicializado = false;
    int32_t paso = kPasoMapaExplorado;
    CMapaVisibilidad* visibilidad = nullptr;
    CMapaLogico* mapa = nullptr;
    CMatriz2D<uint8_t> bloques;  // [column][row]: 1 explored
};
