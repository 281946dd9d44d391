#pragma once
// A pikeman: the standard soldier, who never draws or sheathes by itself.
#include "combat/ComportamientoUnidad.h"

class CComportamientoUnidadPiquero : public CComportamientoUnidad {
public:
    static constexpr int32_t kTipo = 27;
    CComportamientoUnidadPiquero() : CComportamientoUnidad(kTipo) {}

    void Actualizar() override;
    int32_t DarTipo() const override { return kTipo; }
    int32_t DarTipoComportamientoUnidad() const override { return kTipo; }
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

protected:
    // For the classes that fight as this one does under their own number.
    explicit CComportamientoUnidadPiquero(int32_t tipo) : CComportamientoUnidad(tipo) {}
};
