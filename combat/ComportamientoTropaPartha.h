#pragma once
// Parthian cavalry: with its shooting ability active it shoots while it rides, keeps its re-order
// countdown in the base's reserved word and drops the ability when a target comes close.
#include <cstdint>

#include "combat/ComportamientoTropa.h"

class CComportamientoTropaPartha : public CComportamientoTropa {
public:
    static constexpr int32_t kTipo = 7;

    CComportamientoTropaPartha() : CComportamientoTropa(kTipo) {}

    int32_t DarTipo() const override { return kTipo; }
    int32_t DarTipoComportamientoTropa() const override { return kTipo; }
    void Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    void BuscarRivalEnTropa(CUnidad* unidad, int32_t idTropa, int32_t valor, bool soloExterior,
                            CUnidad** rival, float* distancia2) override;
    void BuscarRival(CUnidad* unidad, int32_t valor, bool soloExterior, CUnidad** rival,
                     float* distancia2) override;
};
