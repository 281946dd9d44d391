#pragma once
// A slinger: once loaded it spins its sling for a while before the stone leaves.
#include "combat/ComportamientoUnidad.h"

class CComportamientoUnidadHondero : public CComportamientoUnidad {
public:
    static constexpr int32_t kTipo = 24;
    CComportamientoUnidadHondero() : CComportamientoUnidad(kTipo) {}

    void Actualizar() override;
    [[nodiscard]] int Init(CUnidad* nuevaUnidad) override;
    using CComportamientoUnidad::Init;
    void ArmaPreparada() override;
    int32_t DarTipo() const override { return kTipo; }
    int32_t DarTipoComportamientoUnidad() const override { return kTipo; }
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    int32_t DarCuentaHonda() const { return cuentaHonda; }

private:
    // The engaged part of the update: what to sling at, the shot, the blow of a stroke and the
    // spinning sling's wait.
    void Combatir();

    // Updates left until the spinning sling may loose.
    int32_t cuentaHonda = 0;
};
