#pragma once
// Impact puffs: nothing until a burst is asked for, then numero puffs at once on a ring, each
// leaving in its own direction of a cone.
#include <cstdint>

#include "engine3d/effects/ActualizadorParticulas.h"
#include "engine3d/effects/DibujadorParticulas.h"
#include "engine3d/effects/Efecto.h"
#include "engine3d/effects/EmisorParticulas.h"
#include "world/ParametrosEfectos.h"

class CEfectoHumoImpacto : public CEfecto {
public:
    static constexpr int32_t kCapacidad = 100;

    // Null parameters are the defaults; 0.
    int32_t Init(CListaEfectos* nuevaLista, CTurbulencia* viento,
                 const TParamsHumoImpacto* nuevos);
    void AplicarParametros(const TParamsHumoImpacto& nuevos);
    void Actualizar(uint32_t tiempoMs) override;
    // numero more puffs at the next update.
    void Estallar() override { pendientes += parametros.numero; }
    int32_t DarTipo() const override { return 3; }
    [[nodiscard]] int32_t Configurar(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                     const TParametrosEfecto* bloque) override;
    uint32_t DarPendientes() const { return pendientes; }

private:
    uint32_t pendientes = 0;
    TParamsHumoImpacto parametros;
    CActualizadorExplosion explosion;
    CDibujadorBocanada bocanadas;
    CEmisorAnillo anillo;
};
