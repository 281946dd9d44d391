#pragma once
// The in-game "MenuGrabarSecuencia": a ".sec" name chosen as at the end of a game; play resumes
// and the recorder is told the name. The recorder keeps a game's sequence until the game ends,
// where the results offer to save it, so nothing is written here.
#include "frontend/MenuGrabarSecuenciaFinal.h"

class CMenuGrabarSecuenciaJuego : public CMenuGrabarSecuenciaFinal {
public:
    static constexpr const char* kTipo = "MenuGrabarSecuencia";

protected:
    [[nodiscard]] int32_t GrabarSecuencia(const char* ruta) override;
};
