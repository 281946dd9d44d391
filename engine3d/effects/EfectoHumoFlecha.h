#pragma once
// The smoke trail of a burning arrow: puffs laid along the path the arrow flew since the last
// tick, drawn after the scenery's blended objects.
#include <cstdint>

#include "engine3d/effects/ActualizadorParticulas.h"
#include "engine3d/effects/DibujadorParticulas.h"
#include "engine3d/effects/Efecto.h"
#include "engine3d/effects/EmisorParticulas.h"
#include "world/ParametrosEfectos.h"

class CEfectoHumoFlecha : public CEfecto {
public:
    static constexpr int32_t kCapacidad = 50;

    // Null parameters are the defaults; 0.
    int32_t Init(CListaEfectos* nuevaLista, CTurbulencia* viento, const TParamsHumoFlecha* nuevos);
    void AplicarParametros(const TParamsHumoFlecha& nuevos);
    void Actualizar(uint32_t tiempoMs) override;
    // The trail starts at the point.
    void Colocar(const TVector3& p) override;
    int32_t DarPasada() const override { return 1; }
    int32_t DarTipo() const override { return 2; }
    [[nodiscard]] int32_t Configurar(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                     const TParametrosEfecto* bloque) override;

private:
    TParamsHumoFlecha parametros;
    CEmisorEstela estela;
    CActualizadorHumo subida;
    CDibujadorHumo humo;
};
