#pragma once
// A Parthian horse archer: shoots while its troop rides on under its ability.
#include "combat/ComportamientoUnidad.h"

class CComportamientoUnidadPartha : public CComportamientoUnidad {
public:
    static constexpr int32_t kTipo = 21;
    CComportamientoUnidadPartha() : CComportamientoUnidad(kTipo) {}

    void Actualizar() override;
    void ArmaDescargada() override;
    int32_t DarTipo() const override { return kTipo; }
    int32_t DarTipoComportamientoUnidad() const override { return kTipo; }
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // The shot at a soldier (null: one chosen by predicted damage, for a soldier that shoots at
    // the fewest possible), hand to hand within the troop weapon's minimum range; and the shot
    // at a structure or a grass cell. Under "DISPARO_PARTHO" the rider shoots on without
    // stopping or turning.
    void DispararParto(CUnidad* objetivo);
    void DispararPartoPunto(CEnte* objetivo);

private:
    // The engaged part of the update: what to shoot at, the shot, and the blow of a stroke.
    void Combatir();
    bool ElegirBlanco(CEnte** ente);
    bool Parto() const;
    bool CuerpoACuerpo(const CUnidad* objetivo) const;
    void Pelear(CUnidad* objetivo);
};
