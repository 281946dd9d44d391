#pragma once
// A walking soldier's movement object: its flag word, its turning rate and whether it faces the
// way it walks. The walk itself (route planning, steps round obstacles, climbing, being flung)
// lands with the movement work; until then the soldier stays where it is put, and the flag word
// already refuses walks, turns and stops while it climbs.
#include <cstdint>

#include "base/Vector2D.h"
#include "movement/Movimiento.h"

class CArchivo;
class CContextoSerializacion;
class CUnidad;

// Its number in the movement factory.
constexpr int32_t kTipoMovimientoUnidad = 6;

class CMovimientoUnidad : public CMovimiento {
public:
    // Belongs to the soldier from then on: stopped, facing its way, flag word
    // FLAG_MOVIMIENTO_UNIDAD_INICIADA, the turning rate of its definition's *VELOCIDADGIRO per
    // tick (a full turn a second without one). 0.
    int Init(CUnidad* nuevaUnidad);
    int32_t DarTipo() const { return kTipoMovimientoUnidad; }
    // An empty block until its own state is saved.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    // Refused while climbing.
    bool MoverA(const TVector2D& punto) override;
    void Girar(float orientacion) override;
    void Parar() override;

    // Climbing mode on or off.
    void PonerEscalada(bool valor);
    bool EstaEscalando() const { return (flags & FLAG_MOVIMIENTO_ESCALADA) != 0; }
    CUnidad* DarUnidad() const { return unidad; }

private:
    CUnidad* unidad = nullptr;
};

// An empty soldier movement of the saved type (6); null for another type or when out of memory.
CMovimientoUnidad* CrearMovimientoUnidad(int32_t tipo);
