#pragma once
// The attack behaviour of a ladder troop: it carries its ladders and does not seek fights; when
// an enemy comes close while it is idle it puts the ladders down and fights, and once the fight
// is over it picks them up again. The troop behaviour's own update does not run.
#include "combat/ComportamientoTropa.h"

class CComportamientoTropaEscala : public CComportamientoTropa {
public:
    static constexpr int32_t kTipo = 9;

    CComportamientoTropaEscala() : CComportamientoTropa(kTipo) {}

    int32_t DarTipo() const override { return kTipo; }
    int32_t DarTipoComportamientoTropa() const override { return kTipo; }

    [[nodiscard]] int InitTropa(CTropa* nuevaTropa) override;
    void Actualizar() override;
};
