#pragma once
// Fire: flames born on a ring or in a rectangle at a rate that slows with the intensity, rising
// and leaning with the weather's wind, drawn as eight animated flame cells.
#include <cstdint>

#include "engine3d/effects/ActualizadorParticulas.h"
#include "engine3d/effects/DibujadorParticulas.h"
#include "engine3d/effects/EfectoReloj.h"
#include "engine3d/effects/EmisorParticulas.h"
#include "world/ParametrosEfectos.h"

class CEfectoFuego : public CEfectoReloj {
public:
    static constexpr int32_t kCapacidad = 400;

    // Null parameters are the defaults; 0.
    int32_t Init(CListaEfectos* nuevaLista, CTurbulencia* viento,
                 const TParamsEfectoFuego* nuevos);
    void AplicarParametros(const TParamsEfectoFuego& nuevos);
    void PonerIntensidad(float valor) override;
    void PonerColor(uint32_t valor) override;
    void PonerAngulo(float valor);
    int32_t DarTipo() const override { return 0; }
    [[nodiscard]] int32_t Configurar(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                     const TParametrosEfecto* bloque) override;

    float DarIntervaloMinimo() const { return intervaloMinimo; }
    float DarIntervaloMaximo() const { return intervaloMaximo; }
    const TParamsEfectoFuego& DarParametros() const { return parametros; }
    const TParamsFuego& DarDibujo() const { return llamas.DarParametros(); }

protected:
    // Lower intensity lengthens the intervals.
    uint32_t SiguienteIntervalo() override;

private:
    float intervaloMinimo = 1.0f;
    float intervaloMaximo = 2.5f;
    float angulo = 0.0f;
    TParamsEfectoFuego parametros;
    CEmisorRectangulo rectangulo;
    CEmisorAnillo anillo;
    CActualizadorAscenso ascenso;
    CDibujadorFuego llamas;
};
