#pragma once
// A ranged troop: its soldiers pick the least attacked enemy, at random now and then unless the
// formation fires scattered; from inside a carrier it shoots without approaching.
#include <cstdint>

#include "combat/ComportamientoTropa.h"

class CComportamientoTropaDistancia : public CComportamientoTropa {
public:
    static constexpr int32_t kTipo = 1;

    CComportamientoTropaDistancia() : CComportamientoTropa(kTipo) {}

    int32_t DarTipo() const override { return kTipo; }
    int32_t DarTipoComportamientoTropa() const override { return kTipo; }
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    void AtacarTropa(CTropa* objetivo) override;
    void BuscarRivalEnTropa(CUnidad* unidad, int32_t idTropa, int32_t valor, bool soloExterior,
                            CUnidad** rival, float* distancia2) override;
    void BuscarRival(CUnidad* unidad, int32_t valor, bool soloExterior, CUnidad** rival,
                     float* distancia2) override;

private:
    // From inside a carrier the target is in reach of the weapon, or of the carrier's weapon
    // (which *arma becomes); out of reach *arma becomes the empty weapon.
    void ApuntarDesdeContenedor(CTropa* objetivo, TDefArma* arma);
    // A target inside another carrier: that carrier is attacked when hostile, else let go.
    void AtacarContenedorDe(const CTropa* objetivo, const COcupacion* propio);
};
