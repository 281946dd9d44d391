#pragma once
// Local path searches over the cells of the logic map, without the region planners: walk straight
// at the goal, and where something stops the walk follow its outline both ways at once, best
// first, leaving the outline as soon as the goal may be in straight view again.
//
// CBusquedaContorno is the machinery both local searches share; CBuscadorCasillas (here) and
// CBusquedaCamino (BusquedaCamino.h) set it up and turn its result into points. None of them is
// re-entrant: the search state lives in the object.
#include <cstdint>
#include <cstdlib>

#include "base/Lista.h"
#include "base/MatrizBits.h"
#include "base/PoolMemoria.h"
#include "base/Vector2D.h"
#include "map/MapaLogico.h"

using CListaPuntos = CLista<TVector2D>;

// A step along an outline: the cell stepped on and the wall cell it keeps to its side.
struct TPasoContorno {
    TCasilla casilla;
    TCasilla muro;
};

// One cell of a branch's trail, carved from the search's pool; a trail links from its newest
// cell back to its oldest.
struct TCeldaRama {
    TCasilla casilla;
    TCeldaRama* anterior = nullptr;
};

// A contour follower. Carved from the search's pool, never freed one by one.
struct TRamaCasillas {
    TCeldaRama* ultimaCelda = nullptr;  // the trail, newest cell first
    int32_t numCeldas = 0;
    TPasoContorno inicio;               // where following starts
    TCasilla actual;                    // the last cell reached
    TRamaCasillas* padre = nullptr;     // the branch whose walk made this one
    uint8_t lado = 0;                   // 1 turns through the neighbours upwards, 0 downwards
    int32_t coste = 0;                  // in 1/256 cell: 256 a straight step, 362 a diagonal one
};

// Costs of a step, and the octile measure's weight of a diagonal beyond a straight step.
constexpr int32_t kCostePasoRecto = 256;
constexpr int32_t kCostePasoDiagonal = 362;
constexpr int32_t kCosteDiagonalExtra = 106;

// Neighbour offsets: eight around, index 0 north (+y) turning clockwise through east (+x); four
// orthogonal, 0 north, 1 east, 2 south, 3 west.
extern const TCasilla kVecinos8[8];
extern const TCasilla kVecinos4[4];

inline TCasilla Sumar(const TCasilla& a, const TCasilla& d) {
    return TCasilla{a.x + d.x, a.y + d.y};
}
// The centre of a cell as a map point.
TVector2D CentroCasilla(const TCasilla& c);
// Heading (index into kVecinos4) of a wall cell from the current cell; 0 when it is no orthogonal
// neighbour.
int RumboMuro(const TCasilla& actual, const TCasilla& muro);
// The neighbour index k steps round from inicio among vueltas: upwards for side 1, downwards for
// side 0. The contour followers turn with it.
int Girar(int inicio, int k, int lado, int vueltas);

// The contour step every outline follower takes: from a cell keeping to a wall cell, the next
// cell round the obstacle on that side and the wall cell it keeps to; false when there is no way
// on. The grid R answers EsMuro(c), PuedePisar(desde, hacia), Pisada(c) and MuroMarcado(c).
template <class R>
bool PasoContornoEn(const R& rejilla, const TPasoContorno& desde, int lado, TPasoContorno* paso) {
    const TCasilla& c = desde.casilla;
    const int rumbo = RumboMuro(c, desde.muro);
    TCasilla referencia = desde.muro;
    for (int k = 0; k < 8; k++) {
        TCasilla n = Sumar(c, kVecinos8[Girar(2 * rumbo, k, lado, 8)]);
        if (!rejilla.PuedePisar(c, n)) {
            referencia = n;
            continue;
        }
        // The first cell we may step on: keep to the wall cell next to it that lies nearest the
        // last cell we could not enter, skipping walls already kept to from that same cell.
        const bool nPisada = rejilla.Pisada(n);
        int mejorDistancia = 3;
        for (int j = 0; j < 4; j++) {
            TCasilla v = Sumar(n, kVecinos4[Girar(rumbo, j, lado, 4)]);
            if (!rejilla.EsMuro(v) || (nPisada && rejilla.MuroMarcado(v))) {
                continue;
            }
            const int ax = std::abs(v.x - referencia.x);
            const int ay = std::abs(v.y - referencia.y);
            if (ax < 2 && ay < 2 && ax + ay < mejorDistancia) {
                mejorDistancia = ax + ay;
                paso->muro = v;
            }
        }
        paso->casilla = n;
        return mejorDistancia < 3;
    }
    return false;
}

// The contour start of a walk stopped at a cell facing direccion: the first wall among the four
// neighbours turned with that side, else the contour step from the cell ahead.
template <class R>
bool InicioContornoEn(const R& rejilla, const TCasilla& celda, int direccion, int lado,
                      TPasoContorno* paso) {
    for (int j = 0; j < 4; j++) {
        TCasilla vecino = Sumar(celda, kVecinos4[Girar(direccion, j, lado, 4)]);
        if (rejilla.EsMuro(vecino)) {
            *paso = TPasoContorno{celda, vecino};
            return true;
        }
    }
    return PasoContornoEn(rejilla, TPasoContorno{celda, Sumar(celda, kVecinos4[direccion])}, lado,
                          paso);
}
// The orthogonal direction nearest a displacement: east or west when |dy| < |dx|, else north or
// south (north for no displacement).
int DireccionOrtogonal(int dx, int dy);
// 256 x the larger plus 106 x the smaller of the axis distances, each first reduced by the
// radius (not below 0). In 64 bits: a goal may lie far off the map.
int64_t DistanciaOctil(const TCasilla& a, const TCasilla& b, int radio);
// 256 x max + 106 x min of the absolute axis differences.
inline int64_t DistanciaPasos(const TCasilla& a, const TCasilla& b) {
    return DistanciaOctil(a, b, 0);
}
// One pass of the shortcut over a point list: with a the first and c the third point, the point
// between them goes when they coincide or the map's line walk from a reaches c; else a and c move
// on. True when it removed a point.
bool AtajarPuntos(CListaPuntos* puntos, const CMapaLogico* mapa, const TClaseMovimiento& clase,
                  bool permitirSalir);

class CBusquedaContorno {
public:
    CBusquedaContorno() = default;
    ~CBusquedaContorno() { TerminarMotor(); }
    CBusquedaContorno(const CBusquedaContorno&) = delete;
    CBusquedaContorno& operator=(const CBusquedaContorno&) = delete;

    // What the contour step (PasoContornoEn) asks of the grid.
    bool EsMuro(const TCasilla& c) const { return EnArea(c) && !EsTransitable(c); }
    bool PuedePisar(const TCasilla& desde, const TCasilla& hacia) const;
    bool Pisada(const TCasilla& c) const { return pisadas.EsValida() && pisadas.Leer(c.x, c.y); }
    bool MuroMarcado(const TCasilla& c) const { return muros.Leer(c.x, c.y); }

protected:
    // How a search ended.
    struct TResultado {
        bool llegado = false;                  // the goal was reached, or the step limit hit
        TRamaCasillas* ultima = nullptr;       // the last branch followed (none: the first walk)
        TRamaCasillas* mejor = nullptr;        // the branch that came nearest to the goal
    };

    // Binds the map and resets the settings; the area becomes the whole map. The bit maps are
    // sized on the first search.
    void IniciarMotor(const CMapaLogico* nuevoMapa);
    void TerminarMotor();
    // Settings of the next search from its start point. The start counts as blocked when its
    // cell is not passable for the class; then cells blocked like it count as free until the
    // search first stands on a passable cell. Sizes the bit maps the first time; false when
    // memory for them ran out.
    bool PrepararBusqueda(const TVector2D& inicio, const TClaseMovimiento& claseBusqueda,
                          uint32_t limite, int32_t radioCuadrado, bool conRastros);
    // Runs the search from the start cell to the goal cell, after PrepararBusqueda. The branches
    // stay valid until Acabar.
    TResultado Ejecutar(const TCasilla& inicio, const TCasilla& objetivo);
    // Frees the branches and the open list.
    void Acabar();
    // Puts the cells of a chain of branches (newest first, then its parents) at the front of the
    // list as cell centres; steps that repeat the previous one move the front point instead.
    static void AnteponerRamas(const TRamaCasillas* rama, CListaPuntos* puntos);

    void PonerAreaMotor(int x0, int z0, int x1, int z1);
    void QuitarAreaMotor();
    bool EnArea(const TCasilla& c) const {
        return c.x >= areaX0 && c.x < areaX1 && c.y >= areaZ0 && c.y < areaZ1;
    }
    bool EsTransitable(const TCasilla& c) const {
        return mapa->EsCasillaTransitable(c.x, c.y, clase);
    }
    // The contour start of a branching walk from the cell, with the rotation of the given side.
    bool InicioContorno(const TCasilla& celda, int direccion, int lado, TPasoContorno* paso) const {
        return InicioContornoEn(*this, celda, direccion, lado, paso);
    }
    // The next step along the outline for a side, none when there is no way on.
    bool PasoContorno(const TPasoContorno& desde, int lado, TPasoContorno* paso) const {
        return PasoContornoEn(*this, desde, lado, paso);
    }

    const CMapaLogico* mapa = nullptr;
    TClaseMovimiento clase;
    uint32_t contadorPasos = 0;
    uint32_t limitePasos = 0xFFFFFFFFu;
    bool dentroLimite = true;
    TCasilla meta;
    TCasilla llegada;  // the cell where the goal counted as reached
    int32_t areaX0 = 0, areaX1 = 0, areaZ0 = 0, areaZ1 = 0;
    int32_t radioCuadrado = 0;
    int32_t radio = 0;
    // Straight walks: the map's line walk (cell search), or the counted walk of the contour
    // search, which honours the area and the arrival radius.
    bool rectaContada = false;

private:
    uint32_t PalabraDe(const TCasilla& c) const;
    bool ComoInicio(uint32_t palabra, uint32_t referencia) const;
    bool EsLibre(const TCasilla& c) const;
    bool YaPisada(const TCasilla& c) const;
    bool Llega(const TCasilla& c) const;
    void ActualizarZonaInicio(const TCasilla& c);
    void Marcar(const TPasoContorno& paso);
    void AnyadirCelda(TRamaCasillas* rama, const TCasilla& c);
    TRamaCasillas* CrearRama(const TPasoContorno& paso, int lado, TRamaCasillas* padre,
                             int32_t coste, const TCasilla* primeraCelda);
    TRamaCasillas* TomarRama();
    void ActualizarMejor(TRamaCasillas* rama);

    bool RecorrerRecta(const TCasilla& desde, TCasilla* reportada);
    bool RecorrerRectaMapa(const TCasilla& desde, TCasilla* reportada);
    bool RecorrerRectaContada(const TCasilla& desde, TCasilla* reportada);
    bool ProbarCasillaRecta(const TCasilla& c, uint32_t palabraDesde, bool* tolerancia);
    bool Recta(const TCasilla& desde, bool primera, TRamaCasillas* padre,
               const TPasoContorno* exclusion);
    bool Seguir(TRamaCasillas* rama);

    CMatrizBits pisadas;   // cells a branch stood on
    CMatrizBits muros;     // wall cells that branches kept to
    CPoolMemoria pool;
    CLista<TRamaCasillas*> abiertas;
    TRamaCasillas* mejor = nullptr;
    uint32_t palabraInicio = 0;
    bool zonaInicio = false;
    bool inicioBloqueado = false;
    bool conRastros = true;
};

class CBuscadorCasillas : private CBusquedaContorno {
public:
    CBuscadorCasillas() = default;
    ~CBuscadorCasillas() { End(); }

    // Binds the map, with the default masks (705 and 324) on cell word 0. Returns 0.
    int Init(const CMapaLogico* mapa);
    void End();
    // A way from the start to the goal point: the exact start, turning cells' centres, and the
    // exact goal when it was reached. True when the goal was reached; false, with the way to the
    // cell that came nearest, when it was not. The list (may be null) is emptied first. A step
    // limit that stops the search gives true, *completo 0 and a last straight jump to the goal.
    bool BuscarCamino(const TVector2D& inicio, const TVector2D& fin, CListaPuntos* salida,
                      uint32_t mascaraCasilla, uint32_t mascaraTerreno, uint8_t variante,
                      bool atajar, uint32_t limitePasos, uint8_t* completo);

    // The masks and word of the last search (after Init, the defaults).
    const TClaseMovimiento& DarClase() const { return clase; }

private:
    bool inicializado = false;
};
