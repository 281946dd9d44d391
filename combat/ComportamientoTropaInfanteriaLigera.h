#pragma once
// Light infantry, gladiators and great swords: the close-combat opponent choice, or the least
// attacked soldier anywhere while a thrown ability is under way.
#include <cstdint>

#include "combat/ComportamientoTropa.h"

class CComportamientoTropaInfanteriaLigera : public CComportamientoTropa {
public:
    static constexpr int32_t kTipo = 10;

    CComportamientoTropaInfanteriaLigera() : CComportamientoTropa(kTipo) {}

    int32_t DarTipo() const override { return kTipo; }
    int32_t DarTipoComportamientoTropa() const override { return kTipo; }
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    void BuscarRivalEnTropa(CUnidad* unidad, int32_t idTropa, int32_t valor, bool soloExterior,
                            CUnidad** rival, float* distancia2) override;
    void BuscarRival(CUnidad* unidad, int32_t valor, bool soloExterior, CUnidad** rival,
                     float* distancia2) override;
};
