#pragma once
// Cells marked impassable in the logic map itself for the length of a path search, then put back
// exactly. Each mark records which of the cell's two words it blocked, so undoing never frees a
// cell that was blocked before. While marks are in place every user of the map sees them: they
// must be undone before the world's next step.
#include <cstdint>

#include "base/Celda.h"
#include "base/Lista.h"
#include "base/PoolMemoria.h"
#include "map/BusquedaCamino.h"

class CMapaLogico;

// Which words of the cell a mark blocked.
enum : uint32_t {
    BLOQUEO_PALABRA0 = 0x1,
    BLOQUEO_PALABRA1 = 0x2,
};

// One mark, carved from the pool: the cell as x | z << 16 and the words it blocked.
struct TBloqueoCasilla {
    uint32_t clave = 0;
    uint32_t flags = 0;
    TBloqueoCasilla* siguiente = nullptr;
    TBloqueoCasilla* anterior = nullptr;
};

// The marks made since the last reset, oldest first.
struct TListaBloqueos {
    bool activa = false;
    TBloqueoCasilla* cabeza = nullptr;
    TBloqueoCasilla* cola = nullptr;
    int32_t num = 0;
};

class CBloqueosTemporales {
public:
    // Undo records come in blocks of this size and go back all at once.
    static constexpr int kTamBloquePool = 4096;

    CBloqueosTemporales() = default;
    ~CBloqueosTemporales() { End(); }
    CBloqueosTemporales(const CBloqueosTemporales&) = delete;
    CBloqueosTemporales& operator=(const CBloqueosTemporales&) = delete;

    // Ends a previous use, binds the map and its grid search, and starts with no mark. Returns 0.
    [[nodiscard]] int Init(CMapaLogico* mapa);
    // Undoes every mark and frees the records and the grid search.
    void End();
    bool EstaInicializado() const { return inicializado; }

    // Undoes every mark and drops the records.
    void Reiniciar();
    // Blocks both words of the cell where they are free. A cell outside the map is left alone.
    void BloquearCasilla(int32_t x, int32_t z);
    // BloquearCasilla for each cell of the list that lies in the map.
    void BloquearPuntos(const CLista<TCelda>& celdas);
    // The rows of the disc of that radius around the centre, each from its first cell up to, not
    // including, its last, clamped into the map; rows outside the map are skipped.
    void BloquearDisco(const TCelda& centro, int32_t radio);
    // Clears what every mark set; the records stay until the next reset.
    void DeshacerBloqueos();

    // The grid search over the map as it stands with the marks.
    bool BuscarCamino(const TVector2D& inicio, const TVector2D& fin, CListaPuntos* puntos,
                      uint32_t mascaraCasilla, uint32_t mascaraTerreno, uint8_t palabra,
                      uint32_t tope, uint8_t* dentroTope, int32_t radioCuadrado);
    // One smoothing pass of the grid search; true when it removed a point.
    bool SuavizarCamino(CListaPuntos* puntos, uint32_t mascaraCasilla, uint32_t mascaraTerreno,
                        bool grande) const;

    const TListaBloqueos& DarBloqueos() const { return bloqueos; }

private:
    void AnotarBloqueo(int32_t x, int32_t z, uint32_t flags);

    bool inicializado = false;
    TListaBloqueos bloqueos;
    CMapaLogico* mapa = nullptr;
    CPoolMemoria pool;
    CBusquedaCamino buscadorCaminos;
};
