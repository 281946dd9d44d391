#pragma once
// An archer: shoots at its troop's opponents and, in the front row of a planted
// formation, reloads as soon as a shot is off.
#include "combat/ComportamientoUnidad.h"

class CComportamientoUnidadArquero : public CComportamientoUnidad {
public:
    static constexpr int32_t kTipo = 18;
    CComportamientoUnidadArquero() : CComportamientoUnidad(kTipo) {}

    void Actualizar() override;
    void GolpeTerminado() override;
    int32_t DarTipo() const override { return kTipo; }
    int32_t DarTipoComportamientoUnidad() const override { return kTipo; }
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

private:
    // The engaged part of the update: what to shoot at, the shot, and the blow of a stroke.
    void Combatir();
};
