#pragma once
// A Parthian horse archer: shoots while its troop rides on under its ability.
#include "combat/ComportamientoUnidad.h"

class CComportamientoUnidadPartha : public CComportamientoUnidad {
public:
    static constexpr int32_t kTipo = 21;
    CComportamientoUnidadPartha() : CComportamientoUnidad(kTipo) {}

    void Actualizar() override;
    void ArmaDescargada() override;
    int32_t DarTipo() const override { return kTipo; }
    int32_t DarTipoComportamientoUnidad() const override { return kTipo; }
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
};
