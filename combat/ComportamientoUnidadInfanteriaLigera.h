#pragma once
// Light infantry: the standard soldier.
#include "combat/ComportamientoUnidad.h"

class CComportamientoUnidadInfanteriaLigera : public CComportamientoUnidad {
public:
    static constexpr int32_t kTipo = 25;
    CComportamientoUnidadInfanteriaLigera() : CComportamientoUnidad(kTipo) {}

    void Actualizar() override;
    int32_t DarTipo() const override { return kTipo; }
    int32_t DarTipoComportamientoUnidad() const override { return kTipo; }
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

protected:
    // For the classes that fight as this one does under their own number.
    explicit CComportamientoUnidadInfanteriaLigera(int32_t tipo) : CComportamientoUnidad(tipo) {}
};
