#pragma once
// The in-game "MenuCargarPartida": the front end's load browser, but loading a saved game is
// asked of the running game, which loads it at its next step.
#include "frontend/MenuCargarPartida.h"

class CMenuCargarPartidaJuego : public CMenuCargarPartida {
public:
    static constexpr const char* kTipo = "MenuCargarPartida";
    // The game mode's request that loads a saved game.
    static constexpr int32_t kPeticionCargarPartida = 1;

protected:
    [[nodiscard]] int32_t CargarPartida(const char* ruta) override;
};
