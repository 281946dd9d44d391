#pragma once
// A troop that cannot attack: it only keeps a melee lock for a while, protects and guards.
#include <cstdint>

#include "combat/ComportamientoTropa.h"

class CComportamientoTropaSinAtaque : public CComportamientoTropa {
public:
    static constexpr int32_t kTipo = 15;

    CComportamientoTropaSinAtaque() : CComportamientoTropa(kTipo) {}

    int32_t DarTipo() const override { return kTipo; }
    int32_t DarTipoComportamientoTropa() const override { return kTipo; }
    [[nodiscard]] int InitTropa(CTropa* nuevaTropa) override;
    void Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    int32_t DarEsperaBloqueo() const { return nEsperaBloqueo; }

private:
    int32_t nEsperaBloqueo = 0;
};
