#pragma once
// A destruction: debris thrown from 2.0 above the point and a delayed burst of dust.
#include <cstdint>

#include "engine3d/effects/EfectoCompuesto.h"
#include "engine3d/effects/EfectoHumoDestruccion.h"
#include "engine3d/effects/EfectoPiezasRotas.h"
#include "world/ParametrosEfectos.h"

class CEfectoHumoDestruccionConPiezas
    : public CEfectoCompuestoDoble<TParamsHumoDestruccion, TParamsPiezasRotas> {
public:
    // Null records are the defaults; 0 or the first part's failure.
    int32_t Init(CListaEfectos* nuevaLista, const TParamsHumoDestruccion* polvo,
                 const TParamsPiezasRotas* nuevasPiezas);
    // The debris's number more pieces and the dust's count more puffs.
    void Estallar() override;
    // The debris starts 2.0 above the point, with the point as where it came from.
    using CEfectoCompuesto::PonerPosicion;
    void PonerPosicion(float x, float y, float z) override;
    int32_t DarTipo() const override { return 9; }

    CEfectoPiezasRotas& DarPiezas() { return piezas; }
    CEfectoHumoDestruccion& DarPolvo() { return humo; }

protected:
    int32_t Iniciar(CListaEfectos* nuevaLista, CTurbulencia*,
                    const TParamsHumoDestruccion& nuevoPrimero,
                    const TParamsPiezasRotas& nuevoSegundo) override {
        return Init(nuevaLista, &nuevoPrimero, &nuevoSegundo);
    }

private:
    CEfectoPiezasRotas piezas;
    CEfectoHumoDestruccion humo;
};
