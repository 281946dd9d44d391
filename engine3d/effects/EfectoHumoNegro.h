#pragma once
// Black smoke: about one puff a tick on a ring or in a turned rectangle, always drawn black on
// its own cells whatever the effect's colour.
#include <cstdint>

#include "engine3d/effects/ActualizadorParticulas.h"
#include "engine3d/effects/DibujadorParticulas.h"
#include "engine3d/effects/Efecto.h"
#include "engine3d/effects/EmisorParticulas.h"
#include "world/ParametrosEfectos.h"

class CEfectoHumoNegro : public CEfecto {
public:
    static constexpr int32_t kCapacidad = 50;

    // Null parameters are the defaults; 0.
    int32_t Init(CListaEfectos* nuevaLista, CTurbulencia* viento, const TParamsEfectoHumo* nuevos);
    void AplicarParametros(const TParamsEfectoHumo& nuevos);
    void Actualizar(uint32_t tiempoMs) override;
    void PonerIntensidad(float valor) override;
    void PonerAngulo(float valor);
    int32_t DarTipo() const override { return 4; }
    [[nodiscard]] int32_t Configurar(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                     const TParametrosEfecto* bloque) override;

    const TParamsHumo& DarDibujo() const { return humo.DarParametros(); }
    const TParamsRectangulo& DarRectangulo() const { return rectangulo.DarParametros(); }

private:
    uint32_t ultima = 0;
    uint32_t siguiente = 0;
    float angulo = 0.0f;
    TParamsEfectoHumo parametros;
    CEmisorRectangulo rectangulo;
    CEmisorAnillo anillo;
    CActualizadorHumo subida;
    CDibujadorHumo humo;
};
