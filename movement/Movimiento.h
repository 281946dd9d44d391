#pragma once
// The movement object of a troop, a soldier, a critter or a projectile: how fast its owner moves
// and turns, where it is going, the wall section under it, and a small state machine that the
// owner's update steps once per world tick. The derived classes fill in the state handlers; the
// base also answers the fortress questions that troop and soldier routes ask.
#include <cstdint>

#include "base/Vector2D.h"

class CArchivo;
class CCivilizacion;
class CContextoSerializacion;
class CMapaLogico;
class CMovimientoUnidad;
class CEstructura;
class CFortaleza;
class CMuralla;
class CPuerta;
struct TAccesoMuralla;
struct TClaseMovimiento;

// Movement states.
enum : int32_t {
    MOVIMIENTO_PARADO = 0,
    MOVIMIENTO_AVANZANDO = 1,
    MOVIMIENTO_GIRANDO = 2,
    MOVIMIENTO_ESTADO3 = 3,
    MOVIMIENTO_ESTADO4 = 4,
};

// Type numbers of the movement factory.
enum : int32_t {
    TIPO_MOVIMIENTO_PROYECTIL_PARABOLICO = 0,
    TIPO_MOVIMIENTO_PROYECTIL_RECTO = 1,
    TIPO_MOVIMIENTO_PROYECTIL = 2,
    TIPO_MOVIMIENTO_VOLADOR = 3,
    TIPO_MOVIMIENTO_CRITTER = 4,
    TIPO_MOVIMIENTO_TROPA = 5,
    TIPO_MOVIMIENTO_UNIDAD = 6,
};

// Leg codes of ClasificarTramo.
enum TCodigoTramo : int32_t {
    TRAMO_SUELO = 0,
    TRAMO_MURALLAS = 1,
    TRAMO_ENTRAR_FORTALEZA = 2,
    TRAMO_SALIR_FORTALEZA = 3,
    TRAMO_SUBIR_MURALLA = 4,
    TRAMO_BAJAR_MURALLA = 5,
    TRAMO_IMPOSIBLE = 6,
};

class CMovimiento {
public:
    CMovimiento() = default;
    // Only the base's End runs from here; each derived class ends itself in its own destructor.
    virtual ~CMovimiento();
    CMovimiento(const CMovimiento&) = delete;
    CMovimiento& operator=(const CMovimiento&) = delete;

    // Ends any earlier use first, then clears every field. 0.
    virtual int Init();
    // Leaves the wall section (through the table, so a troop leaves its occupant list); nothing
    // when not initialised. May run twice.
    virtual void End();
    virtual void PonerVelocidad(float velocidad) { fVelocidad = velocidad; }
    virtual void Parar() { nEstado = MOVIMIENTO_PARADO; }
    // The wall section under the owner, null on open ground.
    virtual void PonerMuralla(CMuralla* muralla) { pMuralla = muralla; }
    virtual int DarTipo() const = 0;
    // The base record: paused, orient and turn-side bytes, ticks, state, target heading, turn
    // step, speed, target point, then the wall reference. 0, or 1 for a missing archive or
    // context, a failed step or a wall id the map lacks.
    [[nodiscard]] virtual int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);
    virtual void ActualizarParado() = 0;
    virtual void ActualizarAvance() = 0;
    virtual void ActualizarGiro() = 0;
    virtual void ActualizarEstado3() = 0;
    virtual void ActualizarEstado4() = 0;
    // Starts a move to the point on the wall section of that id (-1 the ground).
    virtual bool MoverA(const TVector2D& /*punto*/, int32_t /*idMuralla*/) { return true; }
    virtual void Dispersar(int /*radio*/) {}
    virtual void Girar(float /*orientacion*/) {}
    // Flung along the unit direction.
    virtual void Despedir(const TVector2D& /*direccion*/) {}
    virtual const TVector2D* DarDestino() const { return &vPuntoObjetivo; }
    // The soldier's walk this is, null for any other movement. Every soldier asks it several
    // times a step, where a dynamic_cast cost a walk of the type information each time.
    virtual CMovimientoUnidad* ComoMovimientoUnidad() { return nullptr; }

    // One world tick: the handler of the state unless paused, and the tick counted in every case.
    void Actualizar();

    // The kind of leg from A (on the wall section of id a, -1 the ground) to B (on b) for the
    // civilization: along the ground or the walls, into or out of a fortress, up onto or down
    // from its walls, or impossible (a fortress that is closed or cannot be entered).
    static TCodigoTramo ClasificarTramo(const TVector2D& a, int32_t idA, const TVector2D& b,
                                        int32_t idB, const CMapaLogico* mapa,
                                        const CCivilizacion* civilizacion);
    // The way into the fortress nearest to the point for a troop of the movement class: a gate
    // standing as the player knows it, else a docked tower or a ladder. With preferirLibre a gate
    // whose wall point holds troops gives way to a free one within 15 units. The gate of the
    // answer, when it is one, goes to the out pointer (may be null). Null when none is passable.
    static const TAccesoMuralla* BuscarAccesoCercano(const TVector2D& punto,
                                                     const CFortaleza* fortaleza,
                                                     const TClaseMovimiento& clase,
                                                     int32_t jugador, CMapaLogico* mapa,
                                                     const CPuerta** puerta, bool preferirLibre);
    // The fortress's member structure nearest to the point whose position is passable; with
    // soloVistas only those the player (-1: any player) has seen. Null when none.
    static const CEstructura* BuscarTorreCercana(const TVector2D& punto,
                                                 const CFortaleza* fortaleza,
                                                 const TClaseMovimiento& clase, int32_t jugador,
                                                 bool soloVistas, const CMapaLogico* mapa);
    // The way down nearest along the walls from section a, then from b (either may be null);
    // failing both, the fortress's free stairs nearest to the point. Null when none.
    static const TAccesoMuralla* BuscarEscaleraCercana(const CMuralla* a, const CMuralla* b,
                                                       const TVector2D& punto,
                                                       const CFortaleza* fortaleza,
                                                       const TClaseMovimiento& clase,
                                                       const CMapaLogico* mapa);

    // --- fields ---
    bool EstaIniciado() const { return bIniciado != 0; }
    bool EstaPausado() const { return bPausado != 0; }
    void PonerPausado(bool valor) { bPausado = valor ? 1 : 0; }
    // Whether the owner faces the way it walks; a formation that keeps its soldiers' headings
    // turns it off.
    void PonerOrientar(bool valor) { bOrientar = valor ? 1 : 0; }
    bool DebeOrientar() const { return bOrientar != 0; }
    bool EsGiroNegativo() const { return bGiroNegativo != 0; }
    uint32_t DarTicks() const { return static_cast<uint32_t>(nTicks); }
    int32_t DarEstado() const { return nEstado; }
    void PonerEstado(int32_t estado) { nEstado = estado; }
    // Radians per tick.
    void PonerVelocidadGiro(float velocidad) { fVelocidadGiro = velocidad; }
    float DarVelocidadGiro() const { return fVelocidadGiro; }
    float DarVelocidad() const { return fVelocidad; }
    const TVector2D& DarPuntoObjetivo() const { return vPuntoObjetivo; }
    void PonerPuntoObjetivo(const TVector2D& punto) { vPuntoObjetivo = punto; }
    float DarOrientacionObjetivo() const { return fOrientacionObjetivo; }
    void PonerOrientacionObjetivo(float orientacion) { fOrientacionObjetivo = orientacion; }
    CMuralla* DarMuralla() const { return pMuralla; }
    // The id of the wall section under the owner, -1 on the ground.
    int32_t DarIdMuralla() const;

protected:
    uint8_t bIniciado = 0;
    uint8_t bPausado = 0;
    uint8_t bOrientar = 1;
    uint8_t bGiroNegativo = 0;
    int32_t nTicks = 0;
    int32_t nEstado = MOVIMIENTO_PARADO;
    float fVelocidadGiro = 0.0f;
    float fVelocidad = 0.0f;
    TVector2D vPuntoObjetivo;
    float fOrientacionObjetivo = 0.0f;
    CMuralla* pMuralla = nullptr;  // not owned
};

// An empty movement of the saved type, to be filled by its Serializar; null for a type that has
// no class here or when out of memory.
CMovimiento* CrearMovimiento(int32_t tipo);
