#pragma once
// Heavy cavalry: the standard soldier, fighting only while its troop has a weapon.
#include "combat/ComportamientoUnidad.h"

class CComportamientoUnidadCaballeriaPesada : public CComportamientoUnidad {
public:
    static constexpr int32_t kTipo = 22;
    CComportamientoUnidadCaballeriaPesada() : CComportamientoUnidad(kTipo) {}

    void Actualizar() override;
    int32_t DarTipo() const override { return kTipo; }
    int32_t DarTipoComportamientoUnidad() const override { return kTipo; }
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
};
