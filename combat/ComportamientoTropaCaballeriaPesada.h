/*
 * A troop behaviour that identifies itself as type 8 and keeps no fields of its own. The same
 * constant reaches the base constructor and both type getters, so the three cannot disagree.
 */
#pragma once
// Heavy cavalry and chariots: the opponent choice of the close-combat troops.
#include <cstdint>

#include "combat/ComportamientoTropa.h"

class CComportamientoTropaCaballeriaPesada : public CComportamientoTropa {
public:
    static constexpr int32_t kTipo = 8;

    CComportamientoTropaCaballeriaPesada() : CComportamientoTropa(kTipo) {}

    int32_t DarTipo() const override { return kTipo; }
    int32_t DarTipoComportamientoTropa() const override { return kTipo; }
    // The result must be checked by the caller, as the attribute asks.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    void BuscarRivalEnTropa(CUnidad* unidad, int32_t idTropa, int32_t valor, bool soloExterior,
                            CUnidad** rival, float* distancia2) override;
    void BuscarRival(CUnidad* unidad, int32_t valor, bool soloExterior, CUnidad** rival,
                     float* distancia2) override;
};
