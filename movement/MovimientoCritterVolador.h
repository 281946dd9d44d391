#pragma once
// A flying critter's movement (the birds): it steers towards its target at a height above the
// ground, keeps away from the birds of its flock, wavers a little, and turns at most a quarter
// turn at a time. The steering is worked out again every third tick; the velocity follows it
// every tick and never passes the movement's speed. It stops within 1.0 of its target or at the
// edge of the world.
#include <cstdint>

#include "base/Vector2D.h"
#include "base/Vector3.h"
#include "movement/Movimiento.h"

class CArchivo;
class CContextoSerializacion;
class CCritter;

class CMovimientoCritterVolador : public CMovimiento {
public:
    ~CMovimientoCritterVolador() override { CMovimientoCritterVolador::End(); }
    using CMovimiento::Init;
    // Belongs to the critter from then on: stopped, climbing, the steering due at the next tick,
    // every vector and the altitude 0. 0.
    int Init(CCritter* nuevoCritter);
    int DarTipo() const override { return TIPO_MOVIMIENTO_CRITTER; }
    // The base record, then the countdown and climbing bytes, the altitude, the velocity, the
    // target and the steering, in a block of its own. 0, or 1 on a failed step or a missing
    // archive or context.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    void ActualizarParado() override {}
    // One tick of flight.
    void ActualizarAvance() override { Avanzar(); }
    void ActualizarGiro() override {}
    void ActualizarEstado3() override {}
    void ActualizarEstado4() override {}
    // Flies to the point at the target's current height. True.
    bool MoverA(const TVector2D& punto, int32_t idMuralla) override;
    void PonerAltura(float altura) { fAltura = altura; }

    void Avanzar();
    // The push away from the flock's birds closer than 1.0 to this one; *media gets the mean
    // squared distance of the others (the sum divided by the flock's count; 0 without a flock).
    TVector3 SepararDeBandada(const TVector3& posicion, float* media) const;

    CCritter* DarCritter() const { return pCritter; }
    bool EstaSubiendo() const { return bSubiendo != 0; }
    uint8_t DarCuentaGuia() const { return nCuentaGuia; }
    float DarAltura() const { return fAltura; }
    const TVector3& DarVelocidadVuelo() const { return vVelocidad; }
    void PonerVelocidadVuelo(const TVector3& velocidad) { vVelocidad = velocidad; }
    const TVector3& DarObjetivo() const { return vObjetivo; }
    const TVector3& DarGuia() const { return vGuia; }

private:
    // The steering of the next three ticks, from the position, the velocity and the height error.
    void CalcularGuia(const TVector3& posicion, float error);
    // A steering that turns more than a quarter turn from the velocity turns a quarter turn only.
    void LimitarGiro();
    float DarAlturaSuelo(float x, float z) const;

    CCritter* pCritter = nullptr;
    uint8_t bSubiendo = 1;
    TVector3 vVelocidad;
    TVector3 vObjetivo;
    float fAltura = 0.0f;
    TVector3 vGuia;
    uint8_t nCuentaGuia = 1;
};
