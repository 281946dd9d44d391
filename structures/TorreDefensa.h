#pragma once
// The defence tower as the logic map sees it until the structures' own work lands.
#include "structures/Estructura.h"

// Save-game class code of a defence tower.
constexpr int kCodigoClaseTorreDefensa = 9;

class CTorreDefensa : public CEstructura {
public:
    int DarCodigoClase() const override { return kCodigoClaseTorreDefensa; }
};
