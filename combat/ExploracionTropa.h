#pragma once
// The exploration controller of an explorer troop: while its troop explores, it picks the next
// unexplored block of its civilization's grid by a weighted score, plans a route round the enemy
// troops it has sighted, remembers those sightings for a while and runs from enemies that come
// close.
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector2D.h"

class CArchivo;
class CContextoSerializacion;
class CMapaExploracion;
class CMundo;
class CTropa;
struct TCeldaExploracion;

// The weights an explorer troop explores with: a block's distance, its unexplored neighbours and
// the structures near its centre.
constexpr float kPesoDistanciaExploracion = 0.01f;
constexpr float kPesoVecinasExploracion = 2.0f;
constexpr float kPesoEstructurasExploracion = 3.0f;
// Controller flags: way points are queued; the troop is fleeing.
constexpr int32_t kExploracionPuntosEnCola = 0x1;
constexpr int32_t kExploracionHuyendo = 0x2;
// Radius of the sightings refreshed before a route is planned, and of the threats the troop
// runs from.
constexpr float kRadioEnemigosRuta = 50.0f;
constexpr float kRadioAmenaza = 20.0f;
// How far the troop runs from a threat.
constexpr float kDistanciaHuida = 9.0f;
// Troop ticks between two threat checks.
constexpr uint32_t kPeriodoAmenazasExploracion = 8;
// World ticks a sighting not seen again is remembered.
constexpr int32_t kVidaAvistamiento = 150;
// nVisto of a block the troop leaves aside for a while: it has no safe route there.
constexpr int32_t kVistoSinRuta = 30;

// An enemy troop last seen at a point on a world tick.
struct TAvistamiento {
    float x = 0.0f;
    float z = 0.0f;
    int32_t id = -1;
    int32_t tick = 0;
};

class CExploracionTropa {
public:
    CExploracionTropa() = default;
    CExploracionTropa(const CExploracionTropa&) = delete;
    CExploracionTropa& operator=(const CExploracionTropa&) = delete;

    // Belongs to the troop from then on, with the weights of a block's distance, its unexplored
    // neighbours and the structures near its centre. 0.
    [[nodiscard]] int Init(CTropa* tropa, float pesoDistancia, float pesoVecinas,
                           float pesoEstructuras);
    void End();
    // The grid of the troop's civilization; null when it has none. The block of another grid is
    // found again on the next look.
    void PonerMapaExploracion(CMapaExploracion* mapa) {
        if (mapa != pMapaExploracion) {
            pCeldaActual = nullptr;
        }
        pMapaExploracion = mapa;
    }
    // One step while the troop explores: a busy troop turns to a better block when it enters
    // another one, a quiet one takes its next way point or a new block; then the threats.
    void Actualizar();

    // The block's worth as the next goal: 0 for a flagged block, else one draw of 0 to 5 of the
    // game generator plus the weighted distance, structures and unexplored neighbours.
    int32_t PuntuarCelda(const TCeldaExploracion& celda) const;
    // The first cell round the block's centre, in widening rows, that the troop can reach; false
    // at the first candidate outside the block.
    bool BuscarPuntoEnCelda(const TCeldaExploracion& celda, TVector2D* punto,
                            int32_t* idMuralla) const;
    // The best unexplored block's reachable point, with a safe route to it; a block without one
    // is left aside for kVistoSinRuta refreshes. False when there is none.
    bool ElegirDestino(TVector2D* punto, int32_t* idMuralla);
    // Way points to the goal round the regions of the sighted enemies, into the list. False
    // when no such route exists.
    bool PlanearRutaSegura(const TVector2D& meta, CLista<TVector2D>* puntos);
    // The sightings meet the enemies seen now within the radius of the troop.
    void ActualizarEnemigos(float radio);

    // The weights, way points, sightings, flags and last threat check. Loading takes the troop
    // from the context and leaves the grid and the block to be found again. 0, or 1 for a failed
    // archive or a count beyond the bytes left.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    bool EstaIniciado() const { return bIniciado != 0; }
    CTropa* DarTropa() const { return pTropa; }
    CMapaExploracion* DarMapaExploracion() const { return pMapaExploracion; }
    float DarPesoDistancia() const { return fPesoDistancia; }
    float DarPesoVecinas() const { return fPesoVecinas; }
    float DarPesoEstructuras() const { return fPesoEstructuras; }
    CLista<TVector2D>& DarPuntosRuta() { return lPuntosRuta; }
    CLista<TAvistamiento>& DarEnemigos() { return lEnemigos; }
    int32_t DarFlags() const { return nFlags; }
    void PonerFlags(int32_t nuevos) { nFlags = nuevos; }
    uint32_t DarTickAmenazas() const { return nTickAmenazas; }
    const TCeldaExploracion* DarCeldaActual() const { return pCeldaActual; }

private:
    // Steps of Actualizar.
    bool CambioDeCelda(TVector2D* meta, int32_t* idMuralla);
    void Explorar();
    void SiguientePunto();
    void IrA(const TVector2D& punto, int32_t idMuralla);
    void VigilarAmenazas();
    // The brain lets go of its held point and the troop moves there.
    void MoverA(const TVector2D& punto, int32_t idMuralla);
    // The first best-scoring block above 0 of the grid (or of the neighbours of a block).
    TCeldaExploracion* MejorCelda(TCeldaExploracion* excluida, const TCeldaExploracion* vecinaDe);
    int32_t ContarEstructuras(const TVector2D& centro, float mitadAncho) const;
    bool EsPuntoEnCola(const TVector2D& punto) const;
    CMundo* DarMundo() const;

    uint8_t bIniciado = 0;
    CMapaExploracion* pMapaExploracion = nullptr;
    CTropa* pTropa = nullptr;
    float fPesoDistancia = 0.0f;
    float fPesoVecinas = 0.0f;
    float fPesoEstructuras = 0.0f;
    CLista<TVector2D> lPuntosRuta;
    TCeldaExploracion* pCeldaActual = nullptr;
    int32_t nFlags = 0;
    uint32_t nTickAmenazas = 0;
    CLista<TAvistamiento> lEnemigos;
};
