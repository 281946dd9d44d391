#pragma once
// A German horseman: on its troop's charge its first blow kills outright, and it
// stays idle until it stops attacking.
#include "combat/ComportamientoUnidad.h"

class CComportamientoUnidadGermana : public CComportamientoUnidad {
public:
    static constexpr int32_t kTipo = 20;
    CComportamientoUnidadGermana() : CComportamientoUnidad(kTipo) {}

    void Actualizar() override;
    void IniciarGolpe(CEnte* objetivo) override;
    void DejarDeAtacar() override;
    int32_t DarTipo() const override { return kTipo; }
    int32_t DarTipoComportamientoUnidad() const override { return kTipo; }
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
};
