#pragma once
// The in-game "MenuGrabarSecuencia": a ".sec" name chosen as at the end of a game; the recorder
// writes the sequence so far under it and play resumes. A failed save keeps the browser open.
#include "frontend/MenuGrabarSecuenciaFinal.h"

class CMenuGrabarSecuenciaJuego : public CMenuGrabarSecuenciaFinal {
public:
    static constexpr const char* kTipo = "MenuGrabarSecuencia";

protected:
    [[nodiscard]] int32_t GrabarSecuencia(const char* ruta) override;
};
