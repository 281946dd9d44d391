#pragma once
// Pikemen: the close-combat opponent choice, and an idle troop on a wall looks every 31 ticks for a
// hostile structure of its fortress within 10 to attack.
#include <cstdint>

#include "combat/ComportamientoTropa.h"

class CComportamientoTropaPiquero : public CComportamientoTropa {
public:
    static constexpr int32_t kTipo = 12;

    CComportamientoTropaPiquero() : CComportamientoTropa(kTipo) {}

    int32_t DarTipo() const override { return kTipo; }
    int32_t DarTipoComportamientoTropa() const override { return kTipo; }
    [[nodiscard]] int InitTropa(CTropa* nuevaTropa) override;
    void Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    void BuscarRivalEnTropa(CUnidad* unidad, int32_t idTropa, int32_t valor, bool soloExterior,
                            CUnidad** rival, float* distancia2) override;
    void BuscarRival(CUnidad* unidad, int32_t valor, bool soloExterior, CUnidad** rival,
                     float* distancia2) override;

    int32_t DarEsperaRevision() const { return nEsperaRevision; }

private:
    int32_t nEsperaRevision = 0;
};
