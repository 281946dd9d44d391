#pragma once
// The computer players' coarse picture of a map: square sectors of a few cells, and for each
// sector the neighbours a troop can walk to without leaving the two sectors, under four
// passability variants; bridges that troops build are recorded apart as crossings between two
// sectors. Built once per mission inside the loading screen and saved with the game: the links
// do not follow later changes of the map.
#include <cstdint>

#include "base/Lista.h"
#include "base/Matriz2D.h"
#include "map/MapaLogico.h"

class CArchivo;
class CBusquedaCamino;
class CContextoSerializacion;
class CEstructura;
struct TVector2D;

// Neighbour bits of a sector's link byte (column = x, row = y). Every sector grid of the
// computer players reads its links with these bits.
enum : uint8_t {
    ENLACE_COLUMNA_MAS = 1,
    ENLACE_FILA_MENOS = 2,
    ENLACE_COLUMNA_MENOS = 4,
    ENLACE_FILA_MAS = 8,
    ENLACE_COLUMNA_MAS_FILA_MAS = 16,
    ENLACE_COLUMNA_MENOS_FILA_MAS = 32,
    ENLACE_COLUMNA_MAS_FILA_MENOS = 64,
    ENLACE_COLUMNA_MENOS_FILA_MENOS = 128,
};

// The bits pointing towards column - 1 and towards row - 1, which the first column and the first
// row never have; and those towards column + 1 and row + 1, for the last ones.
constexpr uint8_t kEnlacesColumnaMenos =
    ENLACE_COLUMNA_MENOS | ENLACE_COLUMNA_MENOS_FILA_MAS | ENLACE_COLUMNA_MENOS_FILA_MENOS;
constexpr uint8_t kEnlacesFilaMenos =
    ENLACE_FILA_MENOS | ENLACE_COLUMNA_MAS_FILA_MENOS | ENLACE_COLUMNA_MENOS_FILA_MENOS;
constexpr uint8_t kEnlacesColumnaMas =
    ENLACE_COLUMNA_MAS | ENLACE_COLUMNA_MAS_FILA_MAS | ENLACE_COLUMNA_MAS_FILA_MENOS;
constexpr uint8_t kEnlacesFilaMas =
    ENLACE_FILA_MAS | ENLACE_COLUMNA_MAS_FILA_MAS | ENLACE_COLUMNA_MENOS_FILA_MAS;

// The passability variants (connection classes): a link byte per variant, in this order. An
// operation picks variants by a mask with bit (1 << variant) set.
enum TVarianteEnlace : int {
    VARIANTE_CAMINO = 0,         // closed forest and shore block
    VARIANTE_BOSQUE = 1,         // shore blocks
    VARIANTE_ORILLA = 2,         // closed forest blocks
    VARIANTE_BOSQUE_ORILLA = 3,  // neither blocks
};
constexpr int kNumVariantesEnlace = 4;
constexpr int kTodasLasVariantes = (1 << kNumVariantesEnlace) - 1;

// The terrain types a variant adds to the grid's blocking terrain mask.
constexpr uint32_t DarTerrenosVariante(int variante) {
    return ((variante & 1) != 0 ? 0u : 1u << BOSQUE_CERRADO) |
           ((variante & 2) != 0 ? 0u : 1u << ORILLA);
}
// The variant's name in the debug views ("Camino", "Bosque", "Orilla", "BosqueOrilla").
const char* DarNombreVariante(int variante);

// What blocks a troop in the sector grids: FLAG_NOPASABLE, FLAG_PENDIENTE2 and FLAG_PENDIENTE3,
// and deep water, walls, blocked ground and the scenario's end.
constexpr uint32_t kMascaraCasillasRejilla = FLAG_NOPASABLE | FLAG_PENDIENTE2 | FLAG_PENDIENTE3;
constexpr uint32_t kMascaraTerrenosRejilla =
    (1u << AGUA_PROFUNDA) | (1u << MURALLA) | (1u << BLOQUEADO) | (1u << FIN_ESCENARIO);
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

class CRejillaSectores {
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

    bool EstaInicializada() const { return inicializada; }
    int DarPaso() const { return paso; }
    int DarColumnas() const { return columnas; }
    int DarFilas() const { return filas; }
    const TCasilla& DarCeldaMin() const { return celdaMin; }
    const TCasilla& DarCeldaMax() const { return celdaMax; }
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
    // The centre cell of the sector (column, row).
    TCasilla DarCentroSector(int columna, int fila) const;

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

    void CalcularSector(int variantes, int columna, int fila, CBusquedaCamino* busqueda);
    // Sets or clears bit bitDesde of (c, f) and bitHacia of (c + dc, f + df) in the variant by the
    // pair test.
    void EnlazarPar(int variante, int columna, int fila, int dc, int df, uint8_t bitDesde,
                    uint8_t bitHacia, CBusquedaCamino* busqueda);
    // Whether the centres of the pair, each moved to a passable cell, are joined by a path that
    // stays inside the two sectors (the 2 x 2 block for a diagonal pair).
    bool ProbarPar(int variante, int columna, int fila, int dc, int df,
                   CBusquedaCamino* busqueda);
    bool EsTransitable(int x, int y) const;

    [[nodiscard]] int SerializarCabecera(CArchivo* archivo);
    [[nodiscard]] int SerializarTabla(CArchivo* archivo);
    [[nodiscard]] int SerializarSector(CArchivo* archivo, TSectorRejilla* sector);
    [[nodiscard]] int SerializarPuentes(CArchivo* archivo, TSectorRejilla* sector);

    bool inicializada = false;
    TCasilla celdaMin;
    TCasilla celdaMax;
    int32_t paso = 0;
    int32_t medioPaso = 0;
    float pasoFloat = 0.0f;
    bool pasoPar = false;
    int32_t columnas = 0;
    int32_t filas = 0;
    uint32_t mascaraCasillas = 0;
    uint32_t mascaraTerrenos = 0;
    uint8_t palabra = 1;
    CMapaLogico* mapa = nullptr;
    // [column][row].
    CMatriz2D<TSectorRejilla> sectores;
};
