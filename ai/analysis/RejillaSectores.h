#pragma once
// The computer players' coarse picture of a map: square sectors of a few cells, and for each
// sector the neighbours a troop can walk to without leaving the two sectors, under four
// passability variants; bridges that troops build are recorded apart as crossings between two
// sectors. Built once per mission inside the loading screen and saved with the game: the links
// do not follow later changes of the map.
#include <cstdint>

#include "ai/analysis/MallaSectores.h"
#include "base/Lista.h"
#include "base/Matriz2D.h"
#include "map/MapaLogico.h"

class CArchivo;
class CBusquedaCamino;
class CContextoSerializacion;
class CEstructura;
struct TVector2D;

// The mark that closes a bridge's cells in word 1 while the links are built, so that banks are
// linked only by the ground itself; crossings record the bridges.
constexpr uint32_t kMarcaPuenteRejilla = 0x40000;

// A bridge between a sector and its neighbour (dx, dy): one of them 0, the other -1 or +1. (x, y)
// is the bridge's cell.
struct TCrucePuente {
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const TCrucePuente&) const = default;
};
using CListaCrucesPuente = CLista<TCrucePuente>;

struct TSectorRejilla {
    uint8_t enlaces[kNumVariantesEnlace];
    // Owned; null until a crossing is recorded.
    CListaCrucesPuente* puentes;
};

class CRejillaSectores : public CMallaSectores {
public:
    // The side of the mission grid's sectors, in cells.
    static constexpr int kPasoMision = 10;

    CRejillaSectores() = default;
    ~CRejillaSectores() { End(); }
    CRejillaSectores(const CRejillaSectores&) = delete;
    CRejillaSectores& operator=(const CRejillaSectores&) = delete;

    // Builds the grid of sectors of paso cells over the cells desde .. hasta (clamped into the
    // map): the links of all four variants, then the crossings of the map's bridges and bridge
    // sites. Advances the loading screen as it goes. 0; 1, and not initialised, for no map, a
    // step below one cell or a table that cannot be allocated.
    [[nodiscard]] int Init(int paso, const TCasilla& desde, const TCasilla& hasta,
                           CMapaLogico* mapa);
    // Frees the crossings and the table; not initialised.
    void End();

    // Recomputes the links of every sector (from the given column on) for the variants whose
    // bits are set in the mask.
    void CalcularEnlaces(int variantes);
    void CalcularEnlacesDesde(int variantes, int primeraColumna);

    // Moves the point to a passable cell within half a sector of its cell, under the grid's
    // masks: along the cross through it, nearest first. False, point untouched, when none is.
    bool AjustarACasillaTransitable(TVector2D* punto) const;
    // Moves the point to the centre cell of its sector, then to the nearest passable cell (under
    // the given masks) on the cross through that centre; a centre outside the grid stays.
    void LlevarACentroSector(TVector2D* punto, uint32_t mascaraCasillas,
                             uint32_t mascaraTerrenos) const;

    // Both directions. A load re-creates the table and takes the map from the context's world;
    // no search runs. 0, or the failing step's code (1 for a table it cannot re-create).
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    uint32_t DarMascaraCasillas() const { return mascaraCasillas; }
    uint32_t DarMascaraTerrenos() const { return mascaraTerrenos; }
    // Whether the table holds the sector (column, row).
    bool TieneSector(int columna, int fila) const;
    // The sector (column, row); null outside the table.
    const TSectorRejilla* DarSector(int columna, int fila) const;
    // The link byte of a sector in a variant; 0 outside the table.
    uint8_t DarEnlaces(int columna, int fila, int variante) const;
    // The sector's crossings; null when it has none.
    const CListaCrucesPuente* DarPuentes(int columna, int fila) const;

private:
    // Visits every bridge of the map and every scaffold that builds one, with the definition
    // whose cells the bridge takes.
    template <class TVisitar>
    void RecorrerPuentes(TVisitar visitar) const;
    void MarcarPuentes(bool marcar);
    void RegistrarPuentes();
    void RegistrarCruce(const CEstructura& puente);
    [[nodiscard]] int AnyadirCruce(int columna, int fila, const TCrucePuente& cruce);
    [[nodiscard]] int PrepararSectores();
    void VaciarSectores();
    TSectorRejilla& Sector(int columna, int fila) { return sectores[columna][fila]; }

    [[nodiscard]] int SerializarCabecera(CArchivo* archivo);
    [[nodiscard]] int SerializarTabla(CArchivo* archivo);
    [[nodiscard]] int SerializarSector(CArchivo* archivo, TSectorRejilla* sector);
    [[nodiscard]] int SerializarPuentes(CArchivo* archivo, TSectorRejilla* sector);

    CMapaLogico* mapa = nullptr;
    // [column][row].
    CMatriz2D<TSectorRejilla> sectores;
};
