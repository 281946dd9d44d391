#pragma once
// An effect whose emissions follow a clock that catches up every emission due since the last one
// (fires, meadow flames, magic, auras). A launch or a switch back on after the effect ended
// restarts the clock at the next update, so no burst of catch-up emissions follows a pause.
#include <cstdint>

#include "engine3d/effects/Efecto.h"

class CEfectoReloj : public CEfecto {
public:
    void Actualizar(uint32_t tiempoMs) override;
    void Activar(bool activar) override;

    uint32_t DarSiguienteIntervalo() const { return siguiente; }

protected:
    // Every concrete Init calls it.
    void ReiniciarReloj();
    // The interval to the emission after the one just made, drawn by the type.
    virtual uint32_t SiguienteIntervalo() = 0;

private:
    bool reiniciar = false;
    uint32_t ultima = 0;
    uint32_t siguiente = 0;
};
