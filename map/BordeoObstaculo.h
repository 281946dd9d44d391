#pragma once
// Early forms of the obstacle-contour search: where a straight line is blocked, keep a hand on
// the obstacle and step round it cell by cell. Kept beside the game's planners for their debug
// views; nothing in the game calls them.
#include <cstdint>

#include "base/Lista.h"
#include "base/Matriz2D.h"
#include "base/Vector2D.h"
#include "map/MapaLogico.h"
#include "map/TramoRuta.h"

class IRenderContext;

// A cell that wall following may step onto, and the step from it to the blocked cell it keeps
// to.
struct TCandidatoBordeo {
    int32_t x = 0;
    int32_t z = 0;
    int32_t dx = 0;
    int32_t dz = 0;
    int32_t coste = 0;
};

using CListaCandidatosBordeo = CLista<TCandidatoBordeo>;
using CListaCasillas = CLista<TCasilla>;

// What both contour followers share: the map tests with their masks on cell word 0, and two
// per-cell marks holding the number of the last search that set them, so a new search needs no
// clearing.
class CRejillaBordeo {
public:
    CRejillaBordeo() = default;
    CRejillaBordeo(const CRejillaBordeo&) = delete;
    CRejillaBordeo& operator=(const CRejillaBordeo&) = delete;

    // The number of the last search that stepped on the cell; 0 for none.
    int32_t DarMarca(int x, int z) const { return marcas[z][x]; }
    int32_t DarNumeroBusqueda() const { return numeroBusqueda; }
    // A neighbour that is passable; a diagonal step also needs one of its two corner cells so.
    bool PuedePisar(const TCasilla& desde, const TCasilla& hacia) const;
    // Stepped on, or kept to as a wall, in the current search.
    bool Pisada(const TCasilla& c) const;
    bool MuroMarcado(const TCasilla& c) const;

protected:
    ~CRejillaBordeo() = default;

    // Binds the map and zeroes both marks. 0, or 1 when memory ran out.
    [[nodiscard]] int IniciarRejilla(const CMapaLogico* nuevoMapa);
    void TerminarRejilla();

    bool Transitable(const TCasilla& c) const;
    void MarcarPisada(const TCasilla& c);
    void MarcarMuro(const TCasilla& c);
    // Walks the line's cells from one cell toward the other (the corners it cuts included).
    // True when every cell is passable; else *ultima is the last cell reached and *bloqueada
    // the cell that stopped the walk.
    bool RecorrerRecta(const TCasilla& desde, const TCasilla& hasta, TCasilla* ultima,
                       TCasilla* bloqueada) const;

    bool inicializado = false;
    const CMapaLogico* mapa = nullptr;
    uint32_t mascaraCasilla = 705;
    uint32_t mascaraTerreno = 452;
    CMatriz2D<int32_t> marcas;            // cells stepped on, by search number
    CMatriz2D<int32_t> marcasObstaculo;   // cells kept to, by search number
    int32_t numeroBusqueda = 0;
};

class CBordeoObstaculo : public CRejillaBordeo {
public:
    // Where wall following starts after a blocked test line.
    static constexpr int kInicioPruebaX = 22;
    static constexpr int kInicioPruebaZ = 20;

    CBordeoObstaculo() = default;
    ~CBordeoObstaculo() { End(); }

    // Binds the map and zeroes the per-cell marks. 0, or 1 when memory ran out.
    [[nodiscard]] int Init(const CMapaLogico* mapa);
    void End();
    // Walks the line between the points; when it is blocked, marks the cell where it stopped
    // with a new search number and follows the wall from the test cell. True when the line was
    // free (nothing is marked then).
    bool Probar(const TVector2D& desde, const TVector2D& hasta);
    // Walks straight at the goal and follows the wall of whatever stops it, leaving the wall
    // once a free step toward the goal from nearer than where the wall was met. The path gets
    // the turning cells, the trail every followed cell, the debug list the cells that stopped a
    // walk. True when the goal cell was reached; false when the wall gives no unmarked cell.
    bool BuscarObjetivo(const TCasilla& desde, const TCasilla& hasta);
    // Debug view: the candidates of the latest run and the stopping cells outlined, the path
    // joined.
    void Dibujar(IRenderContext* contexto) const;

    const CListaCasillas& DarCamino() const { return camino; }
    const CListaCandidatosBordeo& DarRastro() const { return rastro; }
    const CListaCasillas& DarDepuracion() const { return depuracion; }

private:
    void Reiniciar();
    // One step of wall following from the current cell; false when no candidate is left.
    bool PasoMuro();
    void BuscarCandidatos(CListaCandidatosBordeo* candidatos) const;
    // Follows the wall met at the blocked cell until the goal is in a free step from nearer
    // than the meeting cell. False when the wall runs out first.
    bool RodearMuro(const TCasilla& bloqueada);
    bool PuedeDejarMuro(int64_t distanciaEncuentro) const;
    void AnyadirGiro(const TCasilla& c);

    CListaCasillas camino;               // the path's turning cells, in order
    CListaCandidatosBordeo rastro;       // the cells followed, in order
    TCasilla actual{-1, -1};
    TCasilla obstaculo{-1, -1};
    TCasilla objetivo{-1, -1};
    CListaCasillas depuracion;           // the cells that stopped a straight walk
};

// The candidates of the latest wall-following run, for the whole program.
CListaCandidatosBordeo& DarCandidatosBordeo();

// The first turn section ahead on a route, from the link being followed, or from the section
// the path object names when it names one. The starting link never answers, turn or not. Null
// without a link to start from or when no turn lies ahead. Like the searches above, nothing in
// the game asks it.
const TNodoTramo* DarSiguienteGiroRuta(const TNodoTramo* actual,
                                       const TNodoTramo* delCamino = nullptr);
