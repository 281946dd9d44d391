#pragma once
// The in-game "MenuCargarSecuencia": the ".sec" sequences, previewed by their mission's
// description picture as in the front end; playing one is asked of the running game.
#include "frontend/MenuCargarSecuenciaSIN.h"

class CMenuCargarSecuenciaJuego : public CMenuCargarSecuenciaSIN {
public:
    static constexpr const char* kTipo = "MenuCargarSecuencia";
    // The game mode's request that plays a recorded sequence with its camera path (request 2
    // would move the camera only).
    static constexpr int32_t kPeticionSecuencia = 3;

protected:
    [[nodiscard]] int32_t CargarSecuencia(const char* ruta) override;
};
