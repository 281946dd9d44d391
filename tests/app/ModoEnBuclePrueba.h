#pragma once
// A game mode as the main loop's current mode, without drawing and without a window to pump: the
// loop steps it as it steps the running game, on whatever clock the test gives the timer.
#include <cstdint>

#include "app/ModoAplicacion.h"
#include "app/ModoAplicacionJuego.h"

class CModoEnBucle final : public CModoAplicacion {
public:
    explicit CModoEnBucle(CModoAplicacionJuego& juego) : juego_(juego) {}
    bool Actualizar(uint32_t tiempo) override { return juego_.Actualizar(tiempo); }
    void ActualizarTick(uint32_t tiempo) override { juego_.ActualizarTick(tiempo); }
    bool ProcesarMensajes() override { return false; }

private:
    CModoAplicacionJuego& juego_;
};
