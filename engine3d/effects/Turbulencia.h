#pragma once
// The world's slowly drifting turbulence, which smoke adds to its motion: three phases that move
// on by small random steps every world tick and a displacement field built from them. It only
// ever pushes down and sideways.
#include <cstdint>

#include "base/Vector3.h"
#include "world/ICampoViento.h"

class CTurbulencia : public ICampoViento {
public:
    // 0.
    int32_t Init(uint32_t divisor);
    // One world tick; the world steps it through the wind interface.
    void Actualizar() override { Avanzar(); }
    void Avanzar();
    bool IsActiva() const { return activa; }
    void PonerActiva(bool valor) { activa = valor; }
    // The displacement at a point; (0, 0, 0) while switched off.
    TVector3 DarDesplazamiento(const TVector3& p) const;

private:
    bool iniciada = false;
    bool activa = false;
    float faseA = 0.0f;
    float faseB = 0.0f;
    float faseC = 0.0f;
    float cuarta = 0.0f;
    uint32_t divisor = 1;
};

// A new turbulence started with that divisor, owned by the caller; null for a divisor of 0 or
// less, which would divide by nothing.
ICampoViento* CrearCampoViento(int fuerza);
