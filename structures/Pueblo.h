#pragma once
// The village as the logic map sees it until the structures' own work lands: its owner and the
// garrison linked to it. Its name is the entity's name.
#include "structures/Estructura.h"

// Save-game class code of a village.
constexpr int kCodigoClasePueblo = 5;

class CPueblo : public CEstructura {
public:
    int DarCodigoClase() const override { return kCodigoClasePueblo; }

    // The linked garrison as the player knows it (any player for -1). Until the structures'
    // own work lands every player knows it as it is.
    CEstructura* DarGuarnicionVisible(int) const { return guarnicion; }
    void PonerGuarnicion(CEstructura* nueva) { guarnicion = nueva; }

private:
    CEstructura* guarnicion = nullptr;
};
