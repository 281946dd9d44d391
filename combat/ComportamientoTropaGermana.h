#pragma once
// German cavalry: while the troop charges, it rides at its target and each charging soldier kills
// one victim; meeting a troop that stops charges ends the charge.
#include <cstdint>

#include "combat/ComportamientoTropa.h"

class CComportamientoTropaGermana : public CComportamientoTropa {
public:
    static constexpr int32_t kTipo = 6;

    CComportamientoTropaGermana() : CComportamientoTropa(kTipo) {}

    int32_t DarTipo() const override { return kTipo; }
    int32_t DarTipoComportamientoTropa() const override { return kTipo; }
    // The charge's step while the troop charges, else the attack step.
    void Actualizar() override;
    // A charging troop stops first.
    void DejarDeAtacar(bool forzado) override;
    // While charging, another troop becomes the attack; one of charge category 1 ends the charge.
    void Enfrentar(CTropa* otra) override;
    bool CargaPropia() const override { return true; }
    void BuscarRivalEnTropa(CUnidad* unidad, int32_t idTropa, int32_t valor, bool soloExterior,
                            CUnidad** rival, float* distancia2) override;
    void BuscarRival(CUnidad* unidad, int32_t valor, bool soloExterior, CUnidad** rival,
                     float* distancia2) override;

private:
    bool Cargando() const;
    // One tick of the charge: run at the target troop, lock with what it touches, and strike
    // while deadly blows are left.
    void ActualizarCarga();
    // The troop runs, and its brain lets go of its held point and candidate targets.
    void LanzarCarga();
};
