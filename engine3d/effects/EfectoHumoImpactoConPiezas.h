#pragma once
// A hit that throws debris and raises dust puffs, both in one burst.
#include <cstdint>

#include "engine3d/effects/EfectoCompuesto.h"
#include "engine3d/effects/EfectoHumoImpacto.h"
#include "engine3d/effects/EfectoPiezasRotas.h"
#include "world/ParametrosEfectos.h"

class CEfectoHumoImpactoConPiezas
    : public CEfectoCompuestoDoble<TParamsHumoImpacto, TParamsPiezasRotas> {
public:
    // Null records are the defaults; 0 or the first part's failure.
    int32_t Init(CListaEfectos* nuevaLista, const TParamsHumoImpacto* bocanadas,
                 const TParamsPiezasRotas* nuevasPiezas);
    // Each part's number more of its particles at the next update.
    void Estallar() override;
    int32_t DarTipo() const override { return 8; }

    CEfectoPiezasRotas& DarPiezas() { return piezas; }
    CEfectoHumoImpacto& DarBocanadas() { return humo; }

protected:
    int32_t Iniciar(CListaEfectos* nuevaLista, CTurbulencia*,
                    const TParamsHumoImpacto& nuevoPrimero,
                    const TParamsPiezasRotas& nuevoSegundo) override {
        return Init(nuevaLista, &nuevoPrimero, &nuevoSegundo);
    }

private:
    CEfectoPiezasRotas piezas;
    CEfectoHumoImpacto humo;
};
