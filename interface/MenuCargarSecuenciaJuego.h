#pragma once
// The in-game "MenuCargarSecuencia": the ".sec" sequences, previewed by their mission's
// description picture as in the front end; playing one is asked of the running game.
#include "frontend/MenuCargarSecuenciaSIN.h"

class CMenuCargarSecuenciaJuego : public CMenuCargarSecuenciaSIN {
public:
    static constexpr const char* kTipo = "MenuCargarSecuencia";
    // The game mode's request that plays a sequence.
    static constexpr int32_t kPeticionSecuencia = 2;

protected:
    [[nodiscard]] int32_t CargarSecuencia(const char* ruta) override;
};
