#pragma once
// The visual scenery until the 3D engine's own work lands: the world's graphic objects made,
// found and destroyed by id. It makes none yet, so a world that holds it runs as a headless one.
#include <cstdint>

#include "world/IEscenarioVisual.h"

class CEscenarioVisual : public IEscenarioVisual {
public:
    int32_t CrearObjetoGrafico(const char*, const char*) override { return -1; }
    IObjetoGrafico* DarObjetoGrafico(int32_t) override { return nullptr; }
    void DestruirObjetoGrafico(int32_t) override {}
};
