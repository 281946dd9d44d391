#pragma once
// Debris of a hit or a collapse: chips thrown from a ring in bursts, each on its own line of a
// cone, falling as they age. A pending burst keeps it alive and is thrown even while it stops.
#include <cstdint>

#include "engine3d/effects/ActualizadorParticulas.h"
#include "engine3d/effects/DibujadorParticulas.h"
#include "engine3d/effects/Efecto.h"
#include "engine3d/effects/EmisorParticulas.h"
#include "world/ParametrosEfectos.h"

class CEfectoPiezasRotas : public CEfecto {
public:
    static constexpr int32_t kCapacidad = 50;

    // Null parameters are the defaults; 0.
    int32_t Init(CListaEfectos* nuevaLista, const TParamsPiezasRotas* nuevos);
    void AplicarParametros(const TParamsPiezasRotas& nuevos);
    void Actualizar(uint32_t tiempoMs) override;
    bool IsActivo() const override { return activo || pendientes > 0; }
    // numero more pieces at the next update.
    void Estallar() override { pendientes += parametros.numero; }
    int32_t DarTipo() const override { return 6; }
    [[nodiscard]] int32_t Configurar(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                     const TParametrosEfecto* bloque) override;

    uint32_t DarPendientes() const { return pendientes; }
    const TParamsPiezasRotas& DarParametros() const { return parametros; }

private:
    uint32_t pendientes = 0;
    TParamsPiezasRotas parametros;
    CEmisorAnillo anillo;
    CActualizadorExplosion explosion;
    CDibujadorPiezas piezas;
};
