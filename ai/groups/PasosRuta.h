#pragma once
// What the group actions that travel a planned cell route share: stepping along the working
// route, the look-ahead points a route position is re-chosen among, the corridor ahead of the
// members, and the flight mode in which every troop walks the steps on its own.
#include <cstdint>
#include <functional>

#include "base/Lista.h"
#include "base/Vector2D.h"
#include "map/MapaLogico.h"

class CAccionBatallon;
class CArchivo;
class CBatallon;
class CContextoSerializacion;
class CMundo;

// How a working route is stepped.
struct TPasoRuta {
    const CMapaLogico* mapa = nullptr;
    // The class a cut point must be passable for.
    TClaseMovimiento clase;
    // The step's length, used truncated to whole cells.
    float longitud = 25.0f;
    // What a route ending before a whole step answers: its last point as a short step, or no
    // step at all (its last stretch is then not walked).
    bool ultimoTramoEsPaso = true;
};

// The destination list emptied, then a copy of every point in order.
void CopiarPuntos(const CLista<TVector2D>& origen, CLista<TVector2D>* destino);
// Every live troop of the action's group that is idle, whose destination flag is set and that
// stands farther than 0.1 from its place goes back to it.
void RecolocarTropasRuta(CAccionBatallon* accion);

// One step along the route, consuming it from its head. Whole segments (lengths truncated, so
// every peer sums the same) are passed while they fit, each passed point collected (the list may
// be null); the next one is cut, the cut moved to the nearest cell the class can stand on when it
// cannot, and it becomes the route's head. The accumulator (may be null) gets the passed lengths
// and, at the cut, the truncated rest of the cut segment. False for an empty route and a route
// of one point (which is emptied).
bool AvanzarPasoRuta(const TPasoRuta& paso, CLista<TVector2D>* ruta, TVector2D* punto,
                     CLista<TVector2D>* recoger, float* acumulado);
// The route's head, then successive steps on a copy, up to the count of points in all.
void PuntosAnticipados(const TPasoRuta& paso, const CLista<TVector2D>& ruta, int32_t cuenta,
                       CLista<TVector2D>* puntos);
// Whether a live listed troop's circle of radius 3 touches the corridor 25 long and 6 wide in
// front of a live member troop.
bool HayTropasEnPasillo(const CBatallon* batallon, CMundo* mundo, const CLista<int32_t>* ids);

// One step of the flight mode, numbered from 0 in the order the steps are made.
struct TPasoHuida {
    int32_t indice = 0;
    TVector2D punto;
};

// The flight mode: the steps made along the working route, and the count made.
class CHuidaRuta {
public:
    // One step along the working route into the point; false when none is left.
    using FAvanzar = std::function<bool(TVector2D*)>;

    // No step made.
    void Vaciar();
    // Step 0 made; every live member's route step 0, and each sent alone to it when it exists.
    void Iniciar(CAccionBatallon* accion, const FAvanzar& avanzar, uint8_t* agotada);
    // Each tick: every live troop that reached its place or is idle goes on alone to its next
    // step, made on demand; to its final place at the last one once the route is exhausted.
    void Paso(CAccionBatallon* accion, const FAvanzar& avanzar, uint8_t* agotada);
    // Every live troop sent alone to its final place.
    void EnviarAFinales(CAccionBatallon* accion) const;
    // The steps (count, then each framed by block steps: index, point) and the count made.
    void Serializar(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado);

    const CLista<TPasoHuida>& DarPasos() const { return pasos; }
    int32_t DarSiguiente() const { return siguiente; }

private:
    // Step i, made when missing and the route is not exhausted (exhausted when it cannot be);
    // else the last one made, null for none.
    const TPasoHuida* DarPaso(CAccionBatallon* accion, int32_t indice, const FAvanzar& avanzar,
                              uint8_t* agotada);
    // The new step appended; the live members take the places at it, in order, as their final
    // places (those beyond the last share it).
    const TPasoHuida* HacerPaso(CAccionBatallon* accion, const TVector2D& punto);

    CLista<TPasoHuida> pasos;
    int32_t siguiente = -1;
};
