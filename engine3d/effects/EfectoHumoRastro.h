#pragma once
// The smoke trail of moving things: puffs laid along the path, scattered and sized with the
// trail's size, without the world's turbulence.
#include <cstdint>

#include "engine3d/effects/ActualizadorParticulas.h"
#include "engine3d/effects/DibujadorParticulas.h"
#include "engine3d/effects/Efecto.h"
#include "engine3d/effects/EmisorParticulas.h"
#include "world/ParametrosEfectos.h"

class CEfectoHumoRastro : public CEfecto {
public:
    static constexpr int32_t kCapacidad = 30;

    // Null parameters are the defaults; 0.
    int32_t Init(CListaEfectos* nuevaLista, const TParamsHumoRastro* nuevos);
    void AplicarParametros(const TParamsHumoRastro& nuevos);
    void Actualizar(uint32_t tiempoMs) override;
    // The trail starts at the point.
    void Colocar(const TVector3& p) override;
    int32_t DarTipo() const override { return 11; }
    [[nodiscard]] int32_t Configurar(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                     const TParametrosEfecto* bloque) override;

    const CEmisorEstela& DarEstela() const { return estela; }
    const CDibujadorBocanada& DarBocanadas() const { return bocanadas; }

private:
    TParamsHumoRastro parametros;
    CEmisorEstela estela;
    CActualizadorExplosion explosion;
    CDibujadorBocanada bocanadas;
};
