#pragma once
// A centurion troop: its soldiers take the nearest enemy in a rigid formation and the least
// attacked near one in a mobile formation.
#include <cstdint>

#include "combat/ComportamientoTropa.h"

class CComportamientoTropaCenturion : public CComportamientoTropa {
public:
    static constexpr int32_t kTipo = 5;

    CComportamientoTropaCenturion() : CComportamientoTropa(kTipo) {}

    int32_t DarTipo() const override { return kTipo; }
    int32_t DarTipoComportamientoTropa() const override { return kTipo; }
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    void BuscarRivalEnTropa(CUnidad* unidad, int32_t idTropa, int32_t valor, bool soloExterior,
                            CUnidad** rival, float* distancia2) override;
    void BuscarRival(CUnidad* unidad, int32_t valor, bool soloExterior, CUnidad** rival,
                     float* distancia2) override;
};
