#pragma once
// A walking soldier's movement object: its flag word, its turning rate, whether it faces the way
// it walks, and the walk, turn, stop, speed ramp and run requests it is given. The walk itself
// (route planning, steps round obstacles, climbing, being flung) lands with the soldier movement
// work; until then the soldier stays where it is put while the object keeps what it is told, and
// the flag word already refuses walks, turns and stops while it climbs.
#include <cstdint>

#include "base/Vector2D.h"
#include "movement/Movimiento.h"

class CArchivo;
class CContextoSerializacion;
class CUnidad;

// Its number in the movement factory.
constexpr int32_t kTipoMovimientoUnidad = TIPO_MOVIMIENTO_UNIDAD;

// Soldier movement flag bits.
enum : uint32_t {
    FLAG_MOVIMIENTO_UNIDAD_INICIADA = 0x1,
    // Turning bit by bit towards the heading of its way as it walks.
    FLAG_MOVIMIENTO_GIRO_GRADUAL = 0x8,
    // Climbing: the movement sets the soldier's height itself (a route over walls, a ladder), so
    // the ground does not take it over, and it refuses new walks, turns and stops.
    FLAG_MOVIMIENTO_ESCALADA = 0x10,
};

class CMovimientoUnidad : public CMovimiento {
public:
    ~CMovimientoUnidad() override { CMovimientoUnidad::End(); }
    using CMovimiento::Init;
    // Belongs to the soldier from then on: stopped, facing its way, flag word
    // FLAG_MOVIMIENTO_UNIDAD_INICIADA, the turning rate of its definition's *VELOCIDADGIRO per
    // tick (a full turn a second without one). 0.
    int Init(CUnidad* nuevaUnidad);
    int DarTipo() const override { return kTipoMovimientoUnidad; }
    // An empty block until its own state is saved.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // The walk, turn and fall ticks are the soldier movement work's.
    void ActualizarParado() override {}
    void ActualizarAvance() override {}
    void ActualizarGiro() override {}
    void ActualizarEstado3() override {}
    void ActualizarEstado4() override {}

    // A walk to the point on the wall section of that id (-1 the ground): the target is kept and
    // the state is moving. Nothing while climbing or to where it already stands; true.
    bool MoverA(const TVector2D& punto, int32_t idMuralla) override;
    // Turning in place to the heading: the target heading is kept and the state is turning.
    // Refused while climbing.
    void Girar(float orientacion) override;
    // Refused while climbing.
    void Parar() override;

    // Climbing mode on or off.
    void PonerEscalada(bool valor);
    bool EstaEscalando() const { return (nFlags & FLAG_MOVIMIENTO_ESCALADA) != 0; }
    // The height a climb goes to.
    void PonerAlturaObjetivo(float altura) { fAlturaObjetivo = altura; }
    float DarAlturaObjetivo() const { return fAlturaObjetivo; }
    void PonerGiroGradual(bool valor) {
        nFlags = valor ? nFlags | FLAG_MOVIMIENTO_GIRO_GRADUAL : nFlags & ~FLAG_MOVIMIENTO_GIRO_GRADUAL;
    }
    bool GiraGradualmente() const { return (nFlags & FLAG_MOVIMIENTO_GIRO_GRADUAL) != 0; }
    // The wall section of the last walk's target, -1 the ground.
    int32_t DarIdMurallaObjetivo() const { return idMurallaObjetivo; }
    // The speed ramp and the wait before it, as the troop movement sets them.
    void PonerAceleracion(float aceleracion) { fAceleracion = aceleracion; }
    float DarAceleracion() const { return fAceleracion; }
    void PonerEspera(int32_t ticks) { nEspera = ticks; }
    int32_t DarEspera() const { return nEspera; }
    // Whether the soldier's walk is a run.
    void PonerCorrer(bool valor) { bCorrer = valor ? 1 : 0; }
    bool EstaCorriendo() const { return bCorrer != 0; }
    uint32_t DarFlags() const { return nFlags; }
    CUnidad* DarUnidad() const { return pUnidad; }

private:
    CUnidad* pUnidad = nullptr;
    float fAceleracion = 0.0f;
    float fAlturaObjetivo = 0.0f;
    int32_t nEspera = 0;
    uint32_t nFlags = 0;
    int32_t idMurallaObjetivo = -1;
    uint8_t bCorrer = 0;
};

// An empty soldier movement of the saved type (6); null for another type or when out of memory.
CMovimientoUnidad* CrearMovimientoUnidad(int32_t tipo);
