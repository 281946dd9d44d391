#pragma once
// The contour search that the computer players and the group planner ask for paths, or only
// whether a troop can get somewhere, without the region planners: the local search machinery
// inside a search area, with an arrival radius and a step cap that counts straight walks too.
#include <cstdint>

#include "map/BuscadorCasillas.h"

using TNodoBusqueda = TRamaCasillas;

class CBusquedaCamino : private CBusquedaContorno {
public:
    CBusquedaCamino() = default;
    ~CBusquedaCamino() { End(); }

    // Ends a previous use, binds the map, area the whole map, masks 705 and 452 on word 0.
    // Returns 0.
    int Init(const CMapaLogico* mapa);
    void End();
    bool EstaInicializada() const { return inicializado; }

    // The search area, x0 <= x < x1 and z0 <= z < z1, clipped to the map axis by axis; it may
    // come out empty. It stays until changed.
    void PonerArea(int x0, int z0, int x1, int z1);
    // The area of that width and height around the point's cell (halves truncated).
    void PonerAreaCentrada(const TVector2D& punto, int anchura, int altura);
    void QuitarArea();

    // A path of corner points from the exact start, each further point a cell centre, ending at
    // the centre of the cell that reached the goal (or came nearest to it). True when the goal
    // (or its radius) was reached within the cap. The list is emptied first and stays empty
    // when the start lies outside the area. A cap of 0xFFFFFFFF never stops a search; the cap
    // byte (may be null) tells whether the search ended within it.
    bool BuscarCamino(const TVector2D& inicio, const TVector2D& fin, CListaPuntos* puntos,
                      uint32_t mascaraCasilla, uint32_t mascaraTerreno, uint8_t palabra,
                      uint32_t tope, uint8_t* dentroTope, int32_t radioCuadrado);
    // Whether the goal, which must be passable, is reachable; no path is kept.
    bool ExisteCamino(const TVector2D& inicio, const TVector2D& fin, uint32_t mascaraCasilla,
                      uint32_t mascaraTerreno, uint8_t palabra, uint32_t tope,
                      uint8_t* dentroTope, int32_t radioCuadrado);
    // Whether the goal (a passable one, or any with a radius of at least 1) was reached; then the
    // centre of the cell that reached it goes to *punto.
    bool BuscarPuntoAlcanzable(const TVector2D& inicio, const TVector2D& fin,
                               uint32_t mascaraCasilla, uint32_t mascaraTerreno, uint8_t palabra,
                               TVector2D* punto, uint32_t tope, uint8_t* dentroTope,
                               int32_t radioCuadrado);
    // BuscarCamino, then the smoothing until it removes nothing.
    bool BuscarCaminoSuavizado(const TVector2D& inicio, const TVector2D& fin,
                               CListaPuntos* puntos, uint32_t mascaraCasilla,
                               uint32_t mascaraTerreno, uint8_t palabra, uint32_t tope,
                               uint8_t* dentroTope, int32_t radioCuadrado);
    // One smoothing pass: drops every point that a straight walk between its neighbours makes
    // needless. True when it removed a point.
    bool SuavizarCamino(CListaPuntos* puntos, uint32_t mascaraCasilla, uint32_t mascaraTerreno,
                        uint8_t palabra) const;
    // Where an outline walk from the cell would start, turning the way the goal's quadrant
    // suggests. False when there is no way along an outline.
    bool BuscarInicioContornoLado(const TCasilla& celda, const TCasilla& objetivo,
                                  TPasoContorno* paso) const;

    // The masks and word of the last search (after Init, the defaults).
    const TClaseMovimiento& DarClase() const { return clase; }
    int DarAreaX0() const { return areaX0; }
    int DarAreaX1() const { return areaX1; }
    int DarAreaZ0() const { return areaZ0; }
    int DarAreaZ1() const { return areaZ1; }

private:
    // The search the public ones share. It runs only when the start and goal have cells, the
    // start lies in the area (when asked) and the goal is passable (when asked); the points and
    // the arrival point may be null.
    bool Buscar(const TVector2D& inicio, const TVector2D& fin,
                const TClaseMovimiento& claseBusqueda, uint32_t tope, uint8_t* dentroTope,
                int32_t radioCuadrado, bool inicioEnArea, bool finTransitable,
                CListaPuntos* puntos, TVector2D* puntoLlegada);

    bool inicializado = false;
};

// Sum of the Euclidean lengths of the segments; 0 for fewer than two points.
float LongitudCamino(const CListaPuntos* puntos);
// The square of LongitudCamino.
float LongitudCaminoCuadrado(const CListaPuntos* puntos);
// Sum of |dx| + |dz| over the segments.
float LongitudCaminoManhattan(const CListaPuntos* puntos);
