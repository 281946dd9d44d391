#pragma once
// A soldier that never fights: it holds no target and only burns.
#include "combat/ComportamientoUnidad.h"

class CComportamientoUnidadSinAtaque : public CComportamientoUnidad {
public:
    static constexpr int32_t kTipo = 29;
    CComportamientoUnidadSinAtaque() : CComportamientoUnidad(kTipo) {}

    void Actualizar() override;
    int32_t DarTipo() const override { return kTipo; }
    int32_t DarTipoComportamientoUnidad() const override { return kTipo; }
};
