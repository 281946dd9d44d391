/*
 * Declares an effect that spawns smoke from sources its owner adds and removes, passing those
 * calls straight to the source emitter. Its own state is a clock, an angle and a pair of interval
 * bounds; the parts that emit, move and draw are members handed to the base in Init, which has to
 * run before updates.
 */
#pragma once
// The smoke of a burning meadow's spots: the same sources as its flames, at most one puff per
// source a tick.
#include <cstdint>

#include "engine3d/effects/ActualizadorParticulas.h"
#include "engine3d/effects/DibujadorParticulas.h"
#include "engine3d/effects/Efecto.h"
#include "engine3d/effects/EmisorParticulas.h"
#include "world/ParametrosEfectos.h"

class CEfectoHumoPradera : public CEfecto {
public:
    static constexpr int32_t kCapacidad = 50;

    // Null parameters are the defaults; 0.
    int32_t Init(CListaEfectos* nuevaLista, CTurbulencia* viento, const TParamsHumoPradera* nuevos);
    void AplicarParametros(const TParamsHumoPradera& nuevos);
    void Actualizar(uint32_t tiempoMs) override;
    void PonerIntensidad(float valor) override;
    // Turns the spawn rectangle.
    void PonerAngulo(float valor);
    void AnyadirFoco(TFocoParticulas* foco) { focos.AnyadirFoco(foco); }
    // Also gives the emitter this effect and its current destino, which the plain AnyadirFoco does
    // not need.
    void AnyadirFocoConRafaga(TFocoParticulas* foco) { focos.AnyadirFocoConRafaga(foco, this, destino); }
    void QuitarFoco(TFocoParticulas* foco) { focos.QuitarFoco(foco); }
    int32_t DarTipo() const override { return 15; }
    [[nodiscard]] int32_t Configurar(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                     const TParametrosEfecto* bloque) override;

    float DarIntervaloMinimo() const { return intervaloMinimo; }
    int32_t DarNumFocos() const { return focos.DarNumFocos(); }
    const TParamsRectangulo& DarRectangulo() const { return focos.DarParametros(); }

private:
    // Time of the last emission and the wait after it, in milliseconds; more than siguiente must
    // pass before the next one.
    uint32_t ultima = 0;
    uint32_t siguiente = 0;
    // Kept apart from parametros so that applying new parameters does not undo a turn.
    float angulo = 0.0f;
    TParamsHumoPradera parametros;
    // The upper bound is 2.5 times the lower, and AplicarParametros recomputes both.
    float intervaloMinimo = 40.0f;
    float intervaloMaximo = 100.0f;
    CEmisorFocos focos;
    CActualizadorHumo subida;
    CDibujadorHumo humo;
};
