#pragma once
// The garrison of a village as the logic map sees it until the structures' own work lands: a
// structure with an owner.
#include "structures/Estructura.h"

// Save-game class code of a garrison.
constexpr int kCodigoClaseGuarnicion = 6;

class CGuarnicion : public CEstructura {
public:
    int DarCodigoClase() const override { return kCodigoClaseGuarnicion; }
};
