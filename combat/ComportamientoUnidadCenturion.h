#pragma once
// A centurion: fights as the standard soldier and, held in a net with its weapon
// sheathed, checks its weapon at once.
#include "combat/ComportamientoUnidad.h"

class CComportamientoUnidadCenturion : public CComportamientoUnidad {
public:
    static constexpr int32_t kTipo = 19;
    CComportamientoUnidadCenturion() : CComportamientoUnidad(kTipo) {}

    void Actualizar() override;
    int32_t DarTipo() const override { return kTipo; }
    int32_t DarTipoComportamientoUnidad() const override { return kTipo; }
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
};
