#pragma once
// An elite pikeman: the more soldiers attack it, the less of each blow it takes.
#include "combat/ComportamientoUnidadPiquero.h"

class CComportamientoUnidadPiqueroElite : public CComportamientoUnidadPiquero {
public:
    static constexpr int32_t kTipo = 28;
    CComportamientoUnidadPiqueroElite() : CComportamientoUnidadPiquero(kTipo) {}

    void RecibirDanyo(int32_t cantidad, int32_t tipologia, int32_t idTropaAtacante) override;
    int32_t DarTipo() const override { return kTipo; }
    int32_t DarTipoComportamientoUnidad() const override { return kTipo; }
};
