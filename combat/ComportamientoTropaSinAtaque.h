#pragma once
// A troop that cannot attack: it only keeps a melee lock for a while, protects and guards.
#include <cstdint>

#include "combat/ComportamientoTropa.h"

class CComportamientoTropaSinAtaque : public CComportamientoTropa {
public:
    static constexpr int32_t kTipo = 15;
    // Ticks a melee lock is kept at least.
    static constexpr int32_t kEsperaBloqueo = 10;

    CComportamientoTropaSinAtaque() : CComportamientoTropa(kTipo) {}

    int32_t DarTipo() const override { return kTipo; }
    int32_t DarTipoComportamientoTropa() const override { return kTipo; }
    [[nodiscard]] int InitTropa(CTropa* nuevaTropa) override;
    // Instead of the attack step: the lock ages, protection and guard duties go on, and whatever
    // the troop was engaged with is let go once it is not locked.
    void Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    int32_t DarEsperaBloqueo() const { return nEsperaBloqueo; }

private:
    // The lock ages; past its minimum it lasts only while the target is a living troop.
    void MantenerBloqueo();

    int32_t nEsperaBloqueo = 0;
};
