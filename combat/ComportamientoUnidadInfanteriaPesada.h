#pragma once
// Heavy infantry: in a testudo only the soldiers on its edge strike, each facing
// out from its own side.
#include "combat/ComportamientoUnidad.h"

class CComportamientoUnidadInfanteriaPesada : public CComportamientoUnidad {
public:
    static constexpr int32_t kTipo = 26;
    CComportamientoUnidadInfanteriaPesada() : CComportamientoUnidad(kTipo) {}

    void Actualizar() override;
    void IniciarGolpe(CEnte* objetivo) override;
    void CombatirRigido() override;
    int32_t DarTipo() const override { return kTipo; }
    int32_t DarTipoComportamientoUnidad() const override { return kTipo; }
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
};
