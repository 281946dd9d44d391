#pragma once
// The barracks as the fortress sees it until the structures' own work lands: a structure told
// when the fortress around it changes hands.
#include "structures/Estructura.h"

// Save-game class code of barracks.
constexpr int kCodigoClaseBarracon = 4;

class CBarracon : public CEstructura {
public:
    int DarCodigoClase() const override { return kCodigoClaseBarracon; }
};
