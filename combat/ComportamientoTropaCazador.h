#pragma once
// A hunter troop: its soldiers fight as the light infantry does, or keep near in a mobile formation
// only while the weapon it would choose now is a melee one.
#include <cstdint>

#include "combat/ComportamientoTropa.h"

class CComportamientoTropaCazador : public CComportamientoTropa {
public:
    static constexpr int32_t kTipo = 4;

    CComportamientoTropaCazador() : CComportamientoTropa(kTipo) {}

    int32_t DarTipo() const override { return kTipo; }
    int32_t DarTipoComportamientoTropa() const override { return kTipo; }
    void BuscarRivalEnTropa(CUnidad* unidad, int32_t idTropa, int32_t valor, bool soloExterior,
                            CUnidad** rival, float* distancia2) override;
    void BuscarRival(CUnidad* unidad, int32_t valor, bool soloExterior, CUnidad** rival,
                     float* distancia2) override;

private:
    // The weapon the troop would choose now, with no target, fights hand to hand: a mobile
    // formation's soldiers then keep to opponents near the troop.
    bool ArmaCuerpoACuerpo() const;
};
