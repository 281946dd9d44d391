#pragma once
// The flames of a burning meadow, at any number of burning spots at once: every spot is a source
// its owner adds while it burns and removes when it stops. Each emission gives every source one
// flame, several a tick, at a rate that slows with the intensity.
#include <cstdint>

#include "engine3d/effects/ActualizadorParticulas.h"
#include "engine3d/effects/DibujadorParticulas.h"
#include "engine3d/effects/EfectoReloj.h"
#include "engine3d/effects/EmisorParticulas.h"
#include "world/ParametrosEfectos.h"

class CEfectoFuegoPradera : public CEfectoReloj {
public:
    static constexpr int32_t kCapacidad = 400;

    // Null parameters are the defaults; 0.
    int32_t Init(CListaEfectos* nuevaLista, CTurbulencia* viento,
                 const TParamsFuegoPradera* nuevos);
    void AplicarParametros(const TParamsFuegoPradera& nuevos);
    void PonerIntensidad(float valor) override;
    void AnyadirFoco(TFocoParticulas* foco) { focos.AnyadirFoco(foco); }
    // A spot that comes into view is filled at once.
    void AnyadirFocoConRafaga(TFocoParticulas* foco) { focos.AnyadirFocoConRafaga(foco, this, destino); }
    void QuitarFoco(TFocoParticulas* foco) { focos.QuitarFoco(foco); }
    int32_t DarTipo() const override { return 14; }
    [[nodiscard]] int32_t Configurar(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                     const TParametrosEfecto* bloque) override;

    float DarIntervaloMinimo() const { return intervaloMinimo; }
    float DarIntervaloMaximo() const { return intervaloMaximo; }
    int32_t DarNumFocos() const { return focos.DarNumFocos(); }

protected:
    // Lower intensity lengthens the intervals; every source gets one flame an emission.
    uint32_t SiguienteIntervalo() override;

private:
    float intervaloMinimo = 1.0f;
    float intervaloMaximo = 2.5f;
    TParamsFuegoPradera parametros;
    CEmisorFocos focos;
    CActualizadorAscenso ascenso;
    CDibujadorFuego llamas;
};
