#pragma once
// The sector grid of the village analysis: a window of the logic map cut into square sectors of
// a few cells, with, per sector, the neighbours each connection class can walk to (the link bits
// and classes of every sector grid, MallaSectores.h), a value and two marks. Values spread from
// a source sector along the connections, losing a share per step, so the grid shows how far and
// how strongly a place reaches across the terrain; the analysis reads a village's reach, its
// accesses and its area from it.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "ai/analysis/MallaSectores.h"
#include "ai/analysis/MapaInfluencia.h"
#include "base/Celda.h"
#include "base/Lista.h"
#include "base/Matriz2D.h"
#include "base/VectorDinamico.h"
#include "base/Vector3.h"

class CAlturasTerreno;
class CArchivo;
class CCerebroIA;
class CCivilizacion;
class CContextoSerializacion;
class CMapaLogico;
class CMemoriaIA;
class CTropa;
class IRenderContext;

// Marks of a sector.
enum : uint8_t {
    // A boundary sector of the last boundary search.
    MARCA_SECTOR_BORDE = 1,
    // Where the last spread through it ran out of strength.
    MARCA_SECTOR_FRENTE = 2,
};

// A sector: a link byte per connection class, the marks and the value.
struct TSectorRejilla2 {
    uint8_t enlaces[kNumVariantesEnlace] = {0, 0, 0, 0};
    uint8_t marcas = 0;
    float valor = 0.0f;
};

// What a spread does with the value that reaches a sector.
enum TAccionPropagar {
    PROPAGAR_SUMAR,
    PROPAGAR_RESTAR,
};

// Option bits of the enemy influence build, beside those of the other builds.
enum : int32_t {
    INFLUENCIA_ENEMIGA = 0x20,
    INFLUENCIA_ENEMIGA_TODAS = 0x40,  // seen or not
};

// Sectors by (x column, z row).
using CListaSectores = CVectorDinamico<TCelda>;
using CListaCeldas = CLista<TCelda>;

// The factor a spread takes on a diagonal step besides the decay: the decay to the power
// sqrt(2) - 1, so that two steps that make a diagonal cost what its length asks.
float FactorDiagonal(float decaimiento);

class CRejillaSectores2 : public CMallaSectores {
public:
    CRejillaSectores2() : CMallaSectores(kMascaraCasillasRejilla, kMascaraTerrenosRejilla) {}
    ~CRejillaSectores2() { End(); }
    CRejillaSectores2(const CRejillaSectores2&) = delete;
    CRejillaSectores2& operator=(const CRejillaSectores2&) = delete;

    // A grid of sectors of paso cells over the cells desde .. hasta (clamped into the map),
    // every sector cleared, with the spread parameters of the influence picture and the side it
    // is built for: its civilization, the brain and the brain's memory of sightings (any may be
    // null; the influence builds then leave out what they would take from it). The sector
    // table is kept when large enough. 0; 1 without a map, with a size below 1 or when out of
    // memory.
    [[nodiscard]] int Init(int32_t paso, float decaimiento, float umbral, const TCasilla& desde,
                           const TCasilla& hasta, const CMapaLogico* mapa,
                           const CAlturasTerreno* alturas, CCivilizacion* civilizacion,
                           CMemoriaIA* memoria, CCerebroIA* cerebro);
    void End();

    // Builds the connections of every sector for the classes whose bits are set in clases
    // (1 << class).
    void ConstruirEnlaces(int clases);
    // Rebuilds, for every class, the connections between the sector of a map cell and its eight
    // neighbours, after a change of the ground there. Nothing for a cell outside the grid.
    void ConstruirEnlacesEnPunto(const TCasilla& casilla);
    // Raises the change stamp, so that the next influence build runs again.
    void Invalidar() { sello++; }
    int32_t DarSello() const { return sello; }
    // Whether the class can walk from the centre of sector desde to that of its neighbour hacia
    // without leaving the two sectors (the 2 x 2 block of a diagonal pair).
    bool HayPaso(const TCelda& desde, const TCelda& hacia, int clase) const;
    // Moves the point to the first passable cell (under the grid's masks and the given terrain
    // mask) on the cross through its cell within half a sector, nearest first. False, point
    // untouched, when there is none.
    bool BuscarCasillaLibre(TCelda* punto, uint32_t mascaraTerrenos) const;

    // Spreads inicio from sector desde along the class's connections: each sector reached gets
    // the value through accion, its neighbours the value times the decay (diagonal ones times
    // the diagonal factor too) while that stays above the threshold. Sectors where it runs out
    // are marked as the front and appended to frentes (may be null). Nothing for a start outside
    // the grid or not above the threshold. 0; 1 when out of memory.
    [[nodiscard]] int Propagar(const TCelda& desde, float inicio, float decaimiento,
                               float diagonal, float umbral, int clase, TAccionPropagar accion,
                               CListaSectores* frentes);
    // The same over the four side neighbours only.
    [[nodiscard]] int Propagar4(const TCelda& desde, float inicio, float decaimiento,
                                float umbral, int clase, TAccionPropagar accion,
                                CListaSectores* frentes);

    // The influence of the side: each troop's power spreads adding from its sector along the
    // class it can walk (troops of one sector and class as one source), then each remembered
    // enemy's power, fading with its age, spreads subtracting; the sectors of the enemies'
    // ground beside the side's become the boundary (DarBordes). Values are reset first. A build
    // runs only after Invalidar or with other options than the last one; each says which troops
    // it takes. 0; 1 when out of memory.
    // Troops of the grid's civilization (propias) and of its allies (aliadas) that stand on the
    // map.
    [[nodiscard]] int ConstruirInfluenciaTropas(bool propias, bool aliadas);
    // Troops of the brain's objectives, but those whose id is excluded and, with soloActivos,
    // those the strategy does not mark.
    [[nodiscard]] int ConstruirInfluenciaGrupos(bool soloActivos,
                                                const std::vector<int32_t>* excluidos);
    // Only the enemies, subtracting: every troop of every side hostile to the grid's
    // civilization, or without todos those its player sees. No memory, no boundary.
    [[nodiscard]] int ConstruirInfluenciaEnemiga(bool todos);

    // The least-cost path over the sectors from desde to hasta (map points inside the covered
    // cells) for a troop of that passability, whose terrain mask picks the class (closed forest
    // and shore): the sector centres from the start to the goal, a single sector giving its
    // centre twice. A step costs its length plus 500 minus the value entered when that value is
    // at most 500. False, list emptied, for a point outside or a goal out of reach.
    bool BuscarCaminoSectores(const TVector2D& desde, const TVector2D& hasta,
                              CLista<TVector2D>* camino,
                              const TClaseMovimiento& pasabilidad) const;
    // The same path walked cell by cell: each sector point moved onto a free cell of its sector
    // (kept where the sector has none) and consecutive points joined by the cell path search
    // with the passability's masks. False, list emptied, also when a leg cannot be walked.
    bool BuscarCaminoSectoresDetallado(const TVector2D& desde, const TVector2D& hasta,
                                       CLista<TVector2D>* camino,
                                       const TClaseMovimiento& pasabilidad) const;

    // Every value to 0 and every mark cleared.
    void Reiniciar();
    // Sets the value of every sector with a positive (or, with positivos false, negative) one.
    void PonerValor(bool positivos, float valor);
    // Empties the list and appends the centre cell of every sector with a positive (negative)
    // value, column by column. 0; 1 when out of memory.
    [[nodiscard]] int ListaSectores(bool positivos, CListaCeldas* lista) const;
    // Empties the list and appends every passable map cell (closed forest allowed) of every
    // sector with a positive value that is not a boundary sector: sectors column by column,
    // rows of cells within each. 0; 1 when out of memory.
    [[nodiscard]] int CasillasPositivas(CListaCeldas* lista) const;
    // Marks as boundary sectors, and appends to bordes, the sectors with a value of the sign
    // asked (positive with maximos) beside one of the opposite sign: across a side, or with
    // diagonales a corner too. Every other sector loses the mark. 0; 1 when out of memory.
    [[nodiscard]] int BuscarBordes(CListaSectores* bordes, bool maximos, bool diagonales);
    // The same across the four sides only, where the sector is also connected towards that
    // neighbour in the class. 0; 1 when out of memory or for a class out of range.
    [[nodiscard]] int BuscarBordes(CListaSectores* bordes, bool maximos, int clase);
    // The smallest (largest) value and, when celda is given, the centre cell of the first sector
    // holding it, columns outer and rows inner. Without sectors 3.4028235e38 (-3.4028235e38) and
    // the cell untouched.
    float DarMinimo(TCasilla* celda) const;
    float DarMaximo(TCasilla* celda) const;

    // The debug view, in the link class of the influence debug mode (1 to 4; another non-zero
    // mode shows class 0 as "???"): sectors tinted by the sign of their value, boundary sectors
    // in yellow, a black edge on every side with no link, and the cell under the cursor with its
    // sector's value. Mode 0 only names the cell under the cursor.
    void DibujarDepuracion(IRenderContext* contexto) const;

    // Both directions. A load takes the brain from the context and from it the map, the heights,
    // the memory and the civilization (without a brain, the map and heights of the context's
    // world). 0, or 1 when a step fails, or when the saved sizes do not fit the block
    // or are not those of a grid over the map.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    float DarDecaimiento() const { return decaimiento; }
    float DarDecaimientoDiagonal() const { return decaimientoDiagonal; }
    float DarUmbral() const { return umbral; }
    const CAlturasTerreno* DarAlturas() const { return alturas; }
    CMemoriaIA* DarMemoria() const { return memoria; }
    CCivilizacion* DarCivilizacion() const { return civilizacion; }
    CCerebroIA* DarCerebro() const { return cerebro; }
    const CListaSectores& DarBordes() const { return bordes; }
    bool TieneSector(int32_t columna, int32_t fila) const {
        return columna >= 0 && fila >= 0 && columna < columnas && fila < filas;
    }
    // Sector (column, row); null outside the grid.
    TSectorRejilla2* DarSector(int32_t columna, int32_t fila);
    const TSectorRejilla2* DarSector(int32_t columna, int32_t fila) const;

private:
    // One neighbour of a spread: its offset and the link bit towards it.
    struct TVecino {
        int32_t dc;
        int32_t df;
        uint8_t bit;
    };
    struct TParametrosPropagar {
        float decaimiento;
        float diagonal;
        float umbral;
        int clase;
        TAccionPropagar accion;
    };
    TSectorRejilla2& Sector(int32_t columna, int32_t fila) { return sectores[columna][fila]; }
    const TSectorRejilla2& Sector(int32_t columna, int32_t fila) const {
        return sectores[columna][fila];
    }

    // The breadth-first spread both forms share: laterales are tried with the decayed value,
    // then diagonales with that value times the diagonal factor; the front is where the last
    // group of neighbours would no longer pass the threshold.
    [[nodiscard]] int PropagarVecinos(const TCelda& desde, float inicio,
                                      const TParametrosPropagar& parametros,
                                      std::span<const TVecino> laterales,
                                      std::span<const TVecino> diagonales,
                                      CListaSectores* frentes);
    // Marks and lists the sectors that pass esBorde(c, f); the rest lose the mark.
    template <class TEsBorde>
    [[nodiscard]] int MarcarBordes(CListaSectores* lista, TEsBorde esBorde);
    bool EsBorde(int32_t c, int32_t f, float signo, bool diagonales) const;
    bool EsBordeConectado(int32_t c, int32_t f, float signo, int clase) const;
    // The first sector whose value mejor prefers to all before it, from inicial.
    template <class TMejor>
    float BuscarExtremo(float inicial, TMejor mejor, TCasilla* celda) const;
    bool EsTransitable(int32_t x, int32_t y, uint32_t terrenos) const;

    std::array<TVector3, 4> EsquinasSector(int32_t columna, int32_t fila) const;
    void RellenarSector(IRenderContext* contexto, int32_t columna, int32_t fila,
                        uint32_t color) const;
    void DibujarSector(IRenderContext* contexto, int32_t columna, int32_t fila, int clase) const;
    void DibujarCursor(IRenderContext* contexto, const TVector2D& punto, int clase) const;
    // The sector of a map point inside the covered cells.
    bool SectorDePunto(const TVector2D& punto, TCelda* sector) const;
    // Appends the cell path from a to b to the walk, without a's point after the first leg.
    bool UnirTramo(const TVector2D& a, const TVector2D& b, const TClaseMovimiento& pasabilidad,
                   CLista<TVector2D>* camino) const;
    // Whether a build with these options stands since the last Invalidar; else records them.
    bool YaConstruida(int32_t opciones);
    // Adds the power at the point's sector to the source of its sector and class, or appends
    // one. Nothing for a point outside the grid.
    void AnyadirFuente(std::vector<TFuenteInfluencia>* fuentes, const TVector2D& punto,
                       int32_t potencia, bool bosqueLibre, bool orillaLibre) const;
    void AnyadirTropa(std::vector<TFuenteInfluencia>* fuentes, const CTropa* tropa) const;
    // visitar(troop) for the troops of every civilization of the brain's world that
    // cuenta(civilization) accepts, in world order; nothing without a brain or civilization.
    template <class TCuenta, class TVisitar>
    void RecorrerTropasCivilizaciones(TCuenta cuenta, TVisitar visitar) const;
    [[nodiscard]] int PropagarFuentes(const std::vector<TFuenteInfluencia>& fuentes,
                                      TAccionPropagar accion);
    // The remembered enemies subtracted, then the boundary of their ground.
    [[nodiscard]] int TerminarInfluencia(const std::vector<TFuenteInfluencia>& propias);

    void TomarContexto(const CContextoSerializacion* contexto);
    [[nodiscard]] int SerializarCabecera(CArchivo* archivo);
    // Whether a loaded header describes a grid Init could have made over the map.
    bool CabeceraValida() const;
    [[nodiscard]] int SerializarSectores(CArchivo* archivo);
    [[nodiscard]] int SerializarBordes(CArchivo* archivo);

    // The influence builds' change stamp, their last stamp and options: saved, set by Init.
    int32_t sello = 0;
    int32_t selloConstruido = -1;
    int32_t opcionesConstruidas = 0;
    const CMapaLogico* mapa = nullptr;
    const CAlturasTerreno* alturas = nullptr;
    CMemoriaIA* memoria = nullptr;
    CCivilizacion* civilizacion = nullptr;
    CCerebroIA* cerebro = nullptr;
    float decaimiento = 0.0f;
    float decaimientoDiagonal = 0.0f;
    float umbral = 0.0f;
    // [column][row].
    CMatriz2D<TSectorRejilla2> sectores;
    CListaSectores bordes;
};
