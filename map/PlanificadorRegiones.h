#pragma once
// Long-distance path finding over regions. The planner cuts the logic map into a quadtree whose
// leaves are rectangles of at most 15 cells a side in which the cells passable for one movement
// class form a single 4-connected patch; each such leaf is a region, linked to the regions it
// touches, and regions beside a gate or a bridge get extra links through it that a search may
// use only when the searching player can pass. One planner per movement class.
#include <cstdint>

#include "base/Lista.h"
#include "base/Matriz2D.h"
#include "base/Vector2D.h"
#include "base/Vector3.h"
#include "base/VectorDinamico.h"
#include "map/MapaLogico.h"

class CArchivo;
class CCerebroIA;
class CContextoSerializacion;
class CEstructura;
class CEstructurasMapa;
class CMapaInfluencia;
class CPuerta;
class TConjuntoRegiones;
struct TNodoRegion;

using CListaRegiones = CLista<TNodoRegion*>;
using CListaPuntos = CLista<TVector2D>;

// The search state and the links of one region.
struct TRegion {
    float g = 0.0f;
    float f = 0.0f;
    TNodoRegion* padre = nullptr;
    uint8_t estado = 0;  // 0 not seen in this search, 1 open, 2 closed
    int32_t idBusqueda = 0;
    CListaRegiones::TNodo* entradaAbierta = nullptr;
    CVectorDinamico<TNodoRegion*> vecinos;
    int32_t estructura = -1;  // handle of the bridge or gate beside it
    TCasilla casillaEstructura;
    CVectorDinamico<TNodoRegion*> vecinosEstructura;  // reached only through that structure
    // Towards the region that stands for all those some chain of links joins to this one, the
    // structure links counted open (worked out on the first search, not saved).
    TRegion* grupo = nullptr;
};

// A quadtree node covering the cells x in [x0, x1) and y in [y1, y0).
struct TNodoRegion {
    TNodoRegion* hijos[4] = {};
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;
    TCasilla representante;  // passable cell nearest the centre; leaves with a region
    TRegion* region = nullptr;
    int32_t marcaVisita = 0;
    uint32_t serie = 0;  // creation order; the key of region sets

    bool EsHoja() const { return hijos[0] == nullptr; }
    bool Contiene(int x, int y) const { return x >= x0 && x < x1 && y >= y1 && y < y0; }
};

// Costs of the octile metric between two cells: 200 a straight step, 282.8427 a diagonal one.
float DistanciaOctil(const TCasilla& a, const TCasilla& b);

// The cell of a map point, truncated; (-1, -1), outside every map, for a point too far out to
// have one.
inline TCasilla CasillaDeMapa(const TVector2D& punto) {
    TCasilla casilla;
    return CasillaDePunto(punto, &casilla) ? casilla : TCasilla{-1, -1};
}

// Whether a cell whose ground lies at that height has the target within range: the range, less
// the target's height above that ground, must reach strictly past the cell's centre. A target so
// high above the cell that nothing is left of the range is out of reach.
inline bool CasillaAlcanzaObjetivo(const TCasilla& casilla, float suelo, const TVector2D& objetivo,
                                   float alturaObjetivo, float alcance) {
    float resto = alcance - (alturaObjetivo - suelo);
    float dx = static_cast<float>(casilla.x) + 0.5f - objetivo.x;
    float dz = static_cast<float>(casilla.y) + 0.5f - objetivo.z;
    return resto > 0.0f && dx * dx + dz * dz < resto * resto;
}

// Puts the element into an open list kept by f ascending, before the first entry whose f is not
// smaller, so that it goes before earlier entries of equal f. The entry it takes.
template <class T, class TDarF>
typename CLista<T>::TNodo* InsertarPorF(CLista<T>* abiertas, T elemento, TDarF darF) {
    float f = darF(elemento);
    typename CLista<T>::TNodo* antesDe = abiertas->DarCabeza();
    while (antesDe && darF(antesDe->elemento) < f) {
        antesDe = antesDe->siguiente;
    }
    return abiertas->InsertarAntes(elemento, antesDe);
}

// The next id of a search that tells current node state from stale; wraps instead of
// overflowing.
inline int32_t SiguienteIdBusqueda(int32_t id) {
    return static_cast<int32_t>(static_cast<uint32_t>(id) + 1u);
}

class CPlanificadorRegiones {
public:
    // How a search relaxes a neighbour leaf reached from the current one.
    using TRelajacion = void (CPlanificadorRegiones::*)(TNodoRegion* vecino, TNodoRegion* actual,
                                                        CListaRegiones* abiertas,
                                                        const TCasilla& meta, float coste);

    CPlanificadorRegiones();
    virtual ~CPlanificadorRegiones();
    CPlanificadorRegiones(const CPlanificadorRegiones&) = delete;
    CPlanificadorRegiones& operator=(const CPlanificadorRegiones&) = delete;

    // --- build and lookups ---
    // Builds the quadtree and the links for the class. Returns 0, or 1 when out of memory (then
    // the planner is not initialised).
    [[nodiscard]] int Construir(CMapaLogico* mapa, uint32_t mascaraCasilla,
                                uint32_t mascaraTerreno, uint8_t variante);
    // Frees the nodes and regions; not initialised afterwards.
    virtual void End();
    // The leaf holding the cell; null outside the map.
    TNodoRegion* DarRegion(int x, int y) const;
    TNodoRegion* DarRegionPunto(const TVector2D& punto) const;
    bool EsEnlaceEstructura(const TNodoRegion* region, const TNodoRegion* otra) const;
    bool EstaMarcado(const TNodoRegion* nodo) const { return nodo->marcaVisita == marcaVisita; }
    void Marcar(TNodoRegion* nodo) const { nodo->marcaVisita = marcaVisita; }
    // The next visit mark, so that every node counts as unmarked again; after the largest (or
    // from a mark a damaged save left below 1) it starts again at 1 and every node's mark is
    // cleared, so no node carries a mark the counter could repeat.
    void NuevaMarcaVisita();
    CMundo* DarMundo() const { return mapa ? mapa->DarMundo() : nullptr; }
    const TClaseMovimiento& DarClase() const { return clase; }
    CMapaLogico* DarMapa() const { return mapa; }
    TNodoRegion* DarRaiz() const { return raiz; }
    bool EstaInicializado() const { return inicializado != 0; }
    int DarNumRegiones() const { return numRegiones; }
    int DarNumNodos() const { return numNodos; }
    int DarNumEnlaces() const { return numEnlaces; }
    int32_t DarIdBusqueda() const { return idBusqueda; }
    // Who answers the structure questions (the basic answers unless replaced).
    void PonerEstructuras(CEstructurasMapa* nuevas);
    // Save and load. Loading takes the map from the context's world. 0 on success.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    // --- searches over the regions ---
    // The leaves from the start cell's to the goal cell's, in walking order.
    bool BuscarCaminoRegiones(const TCasilla& inicio, const TCasilla& meta,
                              CListaRegiones* salida, int jugador, TRelajacion relajacion);
    // The computer player's search: influence costs, excluded and penalised regions.
    bool BuscarCamino(const TCasilla& inicio, const TCasilla& meta, CListaRegiones* salida,
                      CCerebroIA* cerebro, TConjuntoRegiones* excluidas,
                      TConjuntoRegiones* penalizadas);
    // The leaves up to the first region from which the target lies within the range.
    bool BuscarCaminoAlcance(const TVector3& inicio, const TVector3& objetivo,
                             CListaRegiones* salida, int jugador, float alcance);
    // Length along the region path; the largest float when there is none.
    float DistanciaCamino(const TVector2D& inicio, const TVector2D& meta, bool* encontrado);
    float DistanciaCaminoIA(const TVector2D& inicio, const TVector2D& meta, CCerebroIA* cerebro,
                            TConjuntoRegiones* excluidas, bool* encontrado);
    // Rough way points of a region path: the start, the representative cells' centres, the goal.
    void RegionesAPuntos(const CListaRegiones& regiones, CListaPuntos* salida,
                         const TVector2D& inicio, const TVector2D& meta) const;
    // Adds the leaf and every region linked to it whose rectangle overlaps the box around it.
    void RegionesCercanas(TNodoRegion* hoja, TConjuntoRegiones* conjunto, int margen) const;
    void RelajarVecino(TNodoRegion* vecino, TNodoRegion* actual, CListaRegiones* abiertas,
                       const TCasilla& meta, float coste);
    void RelajarVecinoIA(TNodoRegion* vecino, TNodoRegion* actual, CListaRegiones* abiertas,
                         const TCasilla& meta, float coste);

private:
    // A bridge, gate or bridge site listed for a build, with the cell it stands on as it was.
    struct TEstructuraPaso {
        CEstructura* estructura = nullptr;
        CEstructura* puenteTemporal = nullptr;
        TCasilla casilla;
        TCasillaLogica original;
    };
    // The range goal of a range search.
    struct TAlcance {
        TVector3 inicio;
        TVector3 objetivo;
        float alcance = 0.0f;
    };
    // A neighbour reference read from a save, resolved once every leaf exists.
    struct TEnlacePendiente {
        TRegion* region = nullptr;
        int32_t celdaEmpaquetada = 0;
        bool porEstructura = false;
    };

    // Build.
    void ReunirEstructurasPaso();
    void MarcarCasillasEstructuras(uint32_t palabra);
    void RestaurarCasillasEstructuras();
    TNodoRegion* ConstruirNodo(int x0, int y0, int x1, int y1);
    void CrearRegion(TNodoRegion* hoja);
    bool DebeDividirse(TNodoRegion* nodo, bool* conRegion);
    bool EsTransitable(int x, int y) const;
    void LimpiarMatriz(int x0, int y0, int x1, int y1);
    void MarcarMarco(int x0, int y0, int x1, int y1);
    // Flood fill from the cell over the cells passable for the build. Only cells of the zone
    // spread; with elegirRepresentante, returns the visited cell nearest the zone's centre.
    TCasilla Rellenar(const TCasilla& desde, const TNodoRegion& zona, bool elegirRepresentante);
    void EnlazarTodas(TNodoRegion* nodo);
    void EnlazarEstructuras(TNodoRegion* nodo);
    void EnlazarVecinos(TNodoRegion* hoja, bool porEstructura);
    void EnlazarCasillaAnillo(TNodoRegion* hoja, int x, int y, bool porEstructura);
    void LiberarNodo(TNodoRegion* nodo);
    static void LimpiarMarcas(TNodoRegion* nodo);
    static TNodoRegion* BuscarHoja(TNodoRegion* nodo, int x, int y);

    // Save and load.
    int SerializarNodo(CArchivo* archivo, TNodoRegion** nodo, int profundidad);
    int SerializarRegion(CArchivo* archivo, TNodoRegion* nodo);
    int SerializarVecinos(CArchivo* archivo, TRegion* region, bool porEstructura);
    int ResolverEnlacesPendientes();
    bool NodoDentroDelMapa(const TNodoRegion& nodo) const;

    // Searches.
    void EmpezarBusqueda(int nuevoJugador, const TCasilla& inicio, CListaRegiones* salida);
    bool Explorar(const TCasilla& inicio, const TCasilla& meta, const TAlcance* alcance,
                  CListaRegiones* salida, TRelajacion relajacion);
    TNodoRegion* SacarPrimera(CListaRegiones* abiertas);
    void AbrirRegion(TNodoRegion* nodo, CListaRegiones* abiertas);
    void ExpandirPorEstructura(TNodoRegion* actual, CListaRegiones* abiertas,
                               const TCasilla& meta, TRelajacion relajacion);
    bool PuedePasarPuerta(const CPuerta* puerta) const;
    bool HayPuenteEn(const TCasilla& casilla) const;
    bool RegionEnAlcance(const TNodoRegion* hoja, const TAlcance& alcance) const;
    float CosteInfluencia(const TNodoRegion* nodo) const;
    float LongitudCamino(const CListaRegiones& regiones, const TVector2D& inicio,
                         const TVector2D& meta) const;
    void AgruparRegiones();
    bool EnUnGrupo(TNodoRegion* a, TNodoRegion* b);
    void Relajar(TNodoRegion* vecino, TNodoRegion* actual, CListaRegiones* abiertas,
                 const TCasilla& meta, float g);

    uint8_t inicializado = 0;
    int32_t numRegiones = 0;
    int32_t numNodos = 0;
    int32_t numEnlaces = 0;
    CMatriz2D<uint8_t> matriz;  // visit marks of the flood fills, [x][y]
    CMapaLogico* mapa = nullptr;
    TNodoRegion* raiz = nullptr;
    int32_t idBusqueda = 0;
    bool gruposListos = false;  // every region's group is worked out
    uint32_t mascaraCasilla = 0;
    uint32_t mascaraTerreno = 0;
    uint8_t variante = 0;
    CVectorDinamico<TEstructuraPaso> estructurasPaso;  // only during a build
    TConjuntoRegiones* excluidas = nullptr;
    TConjuntoRegiones* penalizadas = nullptr;
    CMapaInfluencia* influencia = nullptr;
    int32_t jugador = -1;
    TCasilla casillaInicio;
    TClaseMovimiento clase;
    bool tieneClase = false;
    int32_t marcaVisita = 1;
    uint32_t siguienteSerie = 0;
    CEstructurasMapa* estructuras = nullptr;
    CVectorDinamico<TEnlacePendiente> pendientes;  // only during a load
    TCasilla* pila = nullptr;                      // the flood fills' stack, during a build
    bool faltoMemoria = false;                     // a list could not grow, during a build
};
