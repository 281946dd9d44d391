#pragma once
// Places and short ways for the computer players' troops: the nearest cell a movement class may
// stand on, a free straight line found by turning, a flee point between clusters of enemies,
// the reachable cell farthest from a set, path lengths and distances, a meeting point every
// member reaches, and lengths along routes. All read the logic map with a movement class and
// keep no state: what they build on entry they free before returning. A search that finds
// nothing leaves the caller's point as it was.
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector2D.h"
#include "map/MapaLogico.h"

class CBatallon;
class CEnte;
class CMundo;
class CRuta;
class CTropa;
struct TDestinoAliado;
struct THuecoEnemigo;
struct TNodoRegion;

// Candidates after the start that the wide spiral searches may take (40 rings), and the narrow
// one (20 rings).
constexpr int32_t kPasosCasillaAccesible = 6400;
constexpr int32_t kPasosFueraDeRegiones = 1600;
// The answer of a distance that cannot be computed.
constexpr float kDistanciaInfinita = 3.4028235e38f;

// The offset, in cells, of square-spiral candidate n (0: the start itself): ring k starts at its
// corner (-k, +k), runs +x along the top, -z down the right edge, -x along the bottom and +z up
// the left edge, one cell short of the corner.
TVector2D DesplazamientoEspiral(int32_t n);

// Moves the point to the first spiral candidate passable for the class that does not lie in the
// bounding box of the troop to avoid (null: none). True when one was found; else the point stays.
bool BuscarCasillaAccesibleCercana(uint32_t mascaraCasilla, uint32_t mascaraTerreno, bool grande,
                                   const CMapaLogico& mapa, TVector2D* punto,
                                   const CTropa* evitar = nullptr);
// The same over 20 rings; with a list, a candidate must also lie in the map and in a region of
// the class's planner that is not in the list. The planner comes from the map's world.
bool BuscarCasillaFueraDeRegiones(uint32_t mascaraCasilla, uint32_t mascaraTerreno, bool grande,
                                  const CMapaLogico& mapa, TVector2D* punto,
                                  const CLista<const TNodoRegion*>* excluidas);
// Keeps a troop off the points its allies already head to: when an allied destination lies
// closer than `separacion` to the point (the troop's own, `propio`, skipped once; null: none), the
// point goes to the first spiral candidate within 2 x separacion rings that the class may stand
// on and that every such destination leaves `separacion` clear. True when the point moved; it
// stays when nobody heads there or every candidate near it is held.
bool ApartarDeDestinosAliados(const CLista<TDestinoAliado>& destinos, const TVector2D* propio,
                              float separacion, const TClaseMovimiento& clase,
                              const CMapaLogico& mapa, TVector2D* punto);
// Moves the point to the first of 40 rings of spiral candidates where the definition named (a
// structure, else a unit type, else a unit identifier) fits with that heading. True when one
// was found; else, and for an unknown name, the point stays.
bool BuscarPosicionCercanaParaTipo(const char* nombre, float rumbo, CMapaLogico& mapa,
                                   TVector2D* punto);

// Tries straight lines from the centre: the offset first, then directions of the offset's
// angle plus 5, minus 5, plus 10, ... degrees at the distance, while the accumulated turn stays
// below the maximum (radians). The first line the class walks to its end gives the point and
// true. When none does: with rendirse false and the point untouched; else the point gets the
// last reachable point towards centre + offset, and the answer is whether it is passable.
bool BuscarPosicionGirando(const TVector2D& centro, const TVector2D& desplazamiento,
                           float distancia, float maximo, TVector2D* salida,
                           const TClaseMovimiento& clase, const CMapaLogico& mapa, bool rendirse);

// A point at the distance from the troop away from the enemy positions: straight away from a
// single cluster (clusters join points closer than 2 cells), else through the middle of the
// widest empty arc between clusters first. False without positions or when no line is free.
bool BuscarPuntoHuida(const CTropa* tropa, const CLista<TVector2D>& enemigos, float distancia,
                      TVector2D* salida, const CMapaLogico& mapa);
// The same over the troops' positions, in list order.
bool BuscarPuntoHuida(const CTropa* tropa, const CLista<CTropa*>& enemigos, float distancia,
                      TVector2D* salida, const CMapaLogico& mapa);

// A best-first flood in a lado x lado window around the troop's cell towards the reachable cell
// farthest (sum of |dx| + |dz|) from the set. True when the flood reached the window's edge;
// the best cell seen goes out in either case.
bool BuscarMejorCasillaAlcanzable(const CTropa* tropa, int32_t lado,
                                  const CLista<CTropa*>& tropas, TVector2D* salida);
bool BuscarMejorCasillaAlcanzablePuntos(const CTropa* tropa, int32_t lado,
                                        const CLista<TVector2D>& puntos, TVector2D* salida);

// The length of a grid path from the start (the troop's position when null) to the entity's
// point for the troop, searched with the troop's class (a big troop may end where only a small
// one fits); the limit is the search's radius. 0 with found false when there is none.
float LongitudCaminoTropa(const CTropa* tropa, const CEnte* objetivo, const CMapaLogico& mapa,
                          bool* encontrado, const TVector2D* inicio, const float* limite);

struct TDistanciaCamino {
    const CTropa* tropa = nullptr;
    const CEnte* objetivo = nullptr;
    const CMapaLogico* mapa = nullptr;
    bool* encontrado = nullptr;
    const TVector2D* inicio = nullptr;
};
// The path distance to the entity's point: through the fortress accesses when either end lies
// in a fortress, else over the troop's region planner. kDistanciaInfinita, found false, when
// the target cannot be stood on or no way is known.
float DistanciaCaminoTropa(const TDistanciaCamino& peticion);

// The position of the first troop (in list order) that every other troop can reach and the
// group's class may stand on; with a reference point, the qualifying position nearest to it.
bool BuscarPuntoReunion(CMundo* mundo, const CLista<CTropa*>& tropas, TVector2D* salida,
                        const TVector2D* referencia);
// The same over the group's members that are live troops.
bool BuscarPuntoReunionBatallon(CMundo* mundo, CBatallon* batallon, TVector2D* salida,
                                const TVector2D* referencia);

// Whether the straight corridor from troop a to troop b, as wide on each side as a's radius,
// is free of the live troops named by the n slots other than b: none of them comes within a's
// radius of it.
bool PasilloLibreEntreTropas(const CTropa* a, const CTropa* b, const THuecoEnemigo* huecos,
                             int32_t n, CMundo* mundo);

// The straight line of cells between the two entities' cells crosses a wall cell (flag 0x8000
// of word 0). False on a map without walls.
bool LineaCruzaMuralla(const CEnte* a, const CEnte* b, CMapaLogico& mapa);
// The point's cell lies inside a fortress and the troop's does not.
bool PuntoDentroFortalezaYTropaFuera(const CTropa* tropa, const TVector2D& punto);
struct TPuntoPlan;
struct TAsaltoFortaleza {
    CTropa* tropa = nullptr;
    TVector2D* punto = nullptr;
    CMapaLogico* mapa = nullptr;
    CLista<TPuntoPlan>* reservados = nullptr;
};
// Where the troop goes to get into the fortress at the point: the point itself when the
// fortress is open to it; else in front of the member structure nearest to it, 10 cells off
// the wall away from the inside, at a place the group planner gives it (its entry in the
// reserved list moves there). False without a fortress or a member structure.
bool BuscarPuntoAsaltoFortaleza(const TAsaltoFortaleza& peticion);

// The troop's position, then the points of its route from the current entry onwards in the
// direction it walks, up to the first one farther than the distance from the troop. alFinal
// tells whether the list ends at the route's last entry. True when a point that far was
// reached; false without a route, a list or a positive distance.
bool PuntosRutaPorDelante(const CTropa* tropa, float distancia, CLista<TVector2D>* puntos,
                          bool* alFinal);

// Along the polyline, from its start to the first segment that passes within the distance of
// the troop, up to the point of that segment nearest to it. ultimo (may be null) tells whether
// that segment ends at the polyline's last point. False when none passes that close.
bool DistanciaRutaHastaRadio(const CTropa* tropa, float distancia, const CLista<TVector2D>& puntos,
                             float* longitud, bool* ultimo);
// The route's length before and after the point of it nearest to the given one. Both 0 for an
// empty route.
void LongitudesRutaAntesYDespues(const CRuta* ruta, const TVector2D& punto, float* antes,
                                 float* despues);
// Whether the grid search reaches the point at the distance behind the troop (x gets the centre
// of the cell that reached it). True when there is nothing to search with.
bool HayEspacioDetras(const CTropa* tropa, float distancia, TVector2D* x);
// The same behind any entity (a structure's back), from its position and heading.
bool HayEspacioDetras(const CEnte* ente, float distancia, TVector2D* x);
