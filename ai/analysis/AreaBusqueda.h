#pragma once
// A small A* search over a fixed 40 x 40 block of cells, whose acceptance of cells is the
// movement plan's, and the detour order built on it: a troop walks round another one standing
// between it and its destination. The block is allocated once per Init and reused across
// searches through a search number, so a search never clears it.
#include <cstdint>

#include "base/Celda.h"
#include "base/Lista.h"
#include "base/Vector2D.h"
#include "map/MapaLogico.h"

class CMundo;
class CPlanMovimiento;
class CTropa;
struct TVentanaPlan;

// One cell of the block.
struct TCeldaBusqueda {
    float g = 0.0f;  // cost from the start
    float f = 0.0f;  // g plus the estimate to the goal
    int32_t x = 0;
    int32_t z = 0;
    uint8_t estado = 0;  // 0 new, 1 open, 2 closed
    TCeldaBusqueda* padre = nullptr;
    int32_t sello = 0;  // the search that last touched it
    TNodoLista<TCeldaBusqueda*>* nodoAbierta = nullptr;
};

class CAreaBusqueda {
public:
    static constexpr int32_t kLado = 40;

    CAreaBusqueda() = default;
    ~CAreaBusqueda() { LiberarBloques(); }
    CAreaBusqueda(const CAreaBusqueda&) = delete;
    CAreaBusqueda& operator=(const CAreaBusqueda&) = delete;

    // Allocates and clears the block and its row pointers on the map. 0, or 1 when out of memory
    // (nothing is kept then).
    [[nodiscard]] int Init(CMapaLogico* mapa);
    // Clears the active flag; the blocks stay until the area is destroyed or initialised again.
    void End() { activa = false; }

    // A* on 8-connected cells from the start towards the goal, inside the plan's window, through
    // cells the plan accepts and the class may enter. True with the path (start to goal, cells
    // kept only where it turns) when the goal was reached. Otherwise false, the path empty or,
    // with parcial, leading to the accepted cell of smallest estimate. A window larger than the
    // block or a start outside it answers false at once.
    bool Buscar(const TCelda& inicio, const TCelda& meta, CPlanMovimiento* plan,
                const TClaseMovimiento& clase, CLista<TCelda>* camino, bool parcial);

    bool EstaActiva() const { return activa; }
    // Bytes of the cell block.
    int32_t DarTamanyo() const { return tamanyo; }

private:
    void LiberarBloques();
    TCeldaBusqueda* Celda(int32_t x, int32_t z) const {
        return filas[x - origenX] + (z - origenZ);
    }
    void Relajar(TCeldaBusqueda* cabeza, int32_t x, int32_t z, float coste,
                 CLista<TCeldaBusqueda*>* abiertas);
    void ConstruirCamino(const TCeldaBusqueda* fin, CLista<TCelda>* camino) const;

    bool activa = false;
    int32_t busqueda = 0;
    bool propia = false;
    TCeldaBusqueda* celdas = nullptr;
    TCeldaBusqueda** filas = nullptr;
    int32_t numFilas = 0;
    int32_t numColumnas = 0;
    int32_t tamanyo = 0;
    int32_t origenX = 0;
    int32_t origenZ = 0;
    CPlanMovimiento* plan = nullptr;
    CMapaLogico* mapa = nullptr;
    int32_t destinoX = 0;
    int32_t destinoZ = 0;
    TClaseMovimiento clase;
};

// The window for a detour from the start to the goal: per axis 8 cells beyond each end (at
// least 20 cells; 10 either side when both ends share the axis), clamped at the map's edges.
// False when either axis needs more than 40 cells.
bool CalcularVentanaRodeo(TVentanaPlan* ventana, const TVector2D& inicio, const TVector2D& meta,
                          const CMapaLogico& mapa);

// Sends the troop round the troop to avoid towards the point: a path in the detour window that
// keeps clear of that troop's cells becomes a move to its second cell (options 0x10) and
// waypoints through the later turns to the point itself, and a queued turn to face the final
// heading there. False, no order given, without both troops, for a window too large, when no
// path reaches the point or when the troop already stands at it.
bool OrdenarRodearTropa(CTropa* tropa, const TVector2D& punto, float rumbo, const CTropa* evitar,
                        CMundo* mundo);
