#pragma once
// Dust of a destruction: one delayed burst of puffs on a ring. The owner raises the pending count
// and stops it at once; the wait counts down while it stops, the burst comes in the tick in which
// the wait is 1, and it ends once the wait is over and the puffs have died out.
#include <cstdint>

#include "engine3d/effects/ActualizadorParticulas.h"
#include "engine3d/effects/DibujadorParticulas.h"
#include "engine3d/effects/Efecto.h"
#include "engine3d/effects/EmisorParticulas.h"
#include "world/ParametrosEfectos.h"

class CEfectoHumoDestruccion : public CEfecto {
public:
    static constexpr int32_t kCapacidad = 100;

    // Null parameters are the defaults; 0.
    int32_t Init(CListaEfectos* nuevaLista, CTurbulencia* viento,
                 const TParamsHumoDestruccion* nuevos);
    void AplicarParametros();
    void Actualizar(uint32_t tiempoMs) override;
    bool IsActivo() const override { return activo || parametros.espera != 0; }
    // Its count more puffs for the burst.
    void Estallar() override { pendientes += parametros.numero; }
    int32_t DarTipo() const override { return 10; }
    [[nodiscard]] int32_t Configurar(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                     const TParametrosEfecto* bloque) override;

    uint32_t DarPendientes() const { return pendientes; }
    uint32_t DarEspera() const { return parametros.espera; }

private:
    uint32_t pendientes = 0;
    TParamsHumoDestruccion parametros;
    CEmisorAnillo anillo;
    CActualizadorExplosion explosion;
    CDibujadorBocanada bocanadas;
};
