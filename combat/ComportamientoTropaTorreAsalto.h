#pragma once
// The attack behaviour of an assault tower: it does not fight itself; when it or its machine is
// attacked at close range it stops and lets its passengers out, once for each defence, and the
// crew fights the attacker. The troop behaviour's own update does not run.
#include "combat/ComportamientoTropa.h"

class CComportamientoTropaTorreAsalto : public CComportamientoTropa {
public:
    static constexpr int32_t kTipo = 13;

    CComportamientoTropaTorreAsalto() : CComportamientoTropa(kTipo) {}

    int32_t DarTipo() const override { return kTipo; }
    int32_t DarTipoComportamientoTropa() const override { return kTipo; }

    [[nodiscard]] int InitTropa(CTropa* nuevaTropa) override;
    void Actualizar() override;
    // The base record and the defence mark. 0, 1 without an archive or context, or the error.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // The carrier's leaving mark goes too.
    void DejarDeAtacar(bool forzado) override;

    bool DarDefensaIniciada() const { return bDefensaIniciada; }

private:
    // The first attacker of the tower, else of its machine, within the defence's reach.
    CTropa* BuscarAtacanteCercano();

    bool bDefensaIniciada = false;
};
