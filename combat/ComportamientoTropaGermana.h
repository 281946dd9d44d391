#pragma once
// German cavalry: while the troop charges, it rides at its target and each charging soldier kills
// one victim; a troop that stops charges is met head on.
#include <cstdint>

#include "combat/ComportamientoTropa.h"

class CComportamientoTropaGermana : public CComportamientoTropa {
public:
    static constexpr int32_t kTipo = 6;

    CComportamientoTropaGermana() : CComportamientoTropa(kTipo) {}

    int32_t DarTipo() const override { return kTipo; }
    int32_t DarTipoComportamientoTropa() const override { return kTipo; }
    void Actualizar() override;
    void DejarDeAtacar(bool forzado) override;
    void Enfrentar(CTropa* otra) override;
    void BuscarRivalEnTropa(CUnidad* unidad, int32_t idTropa, int32_t valor, bool soloExterior,
                            CUnidad** rival, float* distancia2) override;
    void BuscarRival(CUnidad* unidad, int32_t valor, bool soloExterior, CUnidad** rival,
                     float* distancia2) override;
};
