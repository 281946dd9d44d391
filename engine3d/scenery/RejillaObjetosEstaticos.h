#pragma once
// The map's fixed decoration sorted into cells of 5 x 5 map cells, so that the scenery culls and
// draws it by cell, and the map cells each object's vertices cover, so that the fog of war can
// tell whether it is seen. The builder lives while the object map loads: it adds every static
// record, exports the cells into the scenery's grid and ends. The covered cells of graphic
// objects (structures, which change) are computed the same way whenever they are placed.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Cuaternion.h"
#include "base/Matriz4.h"
#include "base/Vector3.h"
#include "engine3d/models/MallasModelo.h"
#include "engine3d/models/ObjetoGrafico.h"

class CEscenarioVisual;
class CModelo;
class CObjetoGrafico;
class CRenderContext;

// Grid cells are this many map cells wide and deep.
constexpr int32_t kLadoCeldaRejilla = 5;
// A static record's flag: its entry was without shadow (its ground overlays are left out).
constexpr uint32_t kEstaticoSinSombra = 0x1;

// One piece of the object map drawn straight from the scenery's table.
struct TObjetoEstatico {
    CModelo* modelo = nullptr;  // shared, owned by the model cache
    TMatriz4 matriz;            // the entry's placement with the first mesh's node
    float balanceo = 0.0f;
    uint32_t flags = 0;
    uint32_t marco = 0xFFFFFFFFu;  // the frame it was last batched in
    TCuaternion orientacion;
    TVector3 posicion;
    float claveProfundidad = 0.0f;
    // The map cells under it: first column and row (-1 when none in the map), their counts.
    int32_t celdaX = -1, celdaZ = -1, celdasAncho = 0, celdasFondo = 0;
};

struct TCeldaRejilla {
    std::vector<TObjetoEstatico*> estaticos;
    TListaObjetosGraficos dinamicos;  // the moving objects standing in it
};

// The scenery's grid; empty without a terrain.
struct TRejillaObjetos {
    int32_t anchoCelda = kLadoCeldaRejilla;
    int32_t fondoCelda = kLadoCeldaRejilla;
    uint32_t columnas = 0;
    uint32_t filas = 0;
    std::vector<TCeldaRejilla> celdas;  // row-major, x fastest

    TCeldaRejilla* Celda(uint32_t columna, uint32_t fila) {
        return columna < columnas && fila < filas ? &celdas[fila * columnas + columna] : nullptr;
    }
};

class CRejillaObjetosEstaticos {
public:
    CRejillaObjetosEstaticos() = default;
    ~CRejillaObjetosEstaticos() { End(); }
    CRejillaObjetosEstaticos(const CRejillaObjetosEstaticos&) = delete;
    CRejillaObjetosEstaticos& operator=(const CRejillaObjetosEstaticos&) = delete;

    // Cells over the scenery's terrain (none without one), every static record added. 0.
    int32_t Init(CEscenarioVisual* escenario);
    // Cells over a map of that many cells, empty.
    void Iniciar(int32_t columnasMapa, int32_t filasMapa);
    // Sorts the record into the cells its sphere reaches and writes its covered map cells; one
    // loading-screen step.
    void Anyadir(TObjetoEstatico* objeto);
    // Sizes and each cell's records, in the order they were added.
    void Exportar(TRejillaObjetos* salida) const;
    // Frees the cells and the vertex cache; callable twice.
    void End();
    // The model's object-0 vertices kept in buffers (model space), read once per model; null
    // when it has none.
    const std::vector<TVerticeModelo>* BuscarVertices(CModelo* modelo);
    // Each listed object as a circle round its centre, and the grid lines.
    void DibujarDebug(CRenderContext* contexto) const;

    uint32_t DarColumnas() const { return columnas; }
    uint32_t DarFilas() const { return filas; }

private:
    struct TVerticesModelo {
        CModelo* modelo = nullptr;
        std::vector<TVerticeModelo> vertices;
    };

    bool iniciado = false;
    int32_t columnasMapa = 0;
    int32_t filasMapa = 0;
    uint32_t columnas = 0;
    uint32_t filas = 0;
    std::vector<std::vector<TObjetoEstatico*>> celdas;
    std::vector<std::unique_ptr<TVerticesModelo>> cache;
};

// A map coordinate truncated towards zero; far-off and undefined values (from files) stop at
// plus or minus 2^20, well outside any map.
int32_t TruncarCelda(float valor);

// The model-space vertices of the object's shown mesh read from its model file: a rigid mesh's
// sub-meshes kept in buffers, all of a fixed mesh's; none for other kinds.
std::vector<TVerticeModelo> DarVerticesObjeto(CObjetoGrafico* objeto);
// Computes and stores the map cells the object's shown mesh covers over the scenery's terrain;
// other mesh kinds (and a scenery without terrain) leave them as they are.
void CalcularCeldasObjeto(CEscenarioVisual* escenario, CObjetoGrafico* objeto);
