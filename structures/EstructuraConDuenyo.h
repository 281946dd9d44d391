#pragma once
// A structure kind that belongs to a civilization (scaffolds, villages, barracks, garrisons and
// defence towers), until each kind's own work keeps its owner its own way.
#include "structures/Estructura.h"

class CEstructuraConDuenyo : public CEstructura {
public:
    // The owner; null: nobody.
    CCivilizacion* DarCivilizacion() const override { return civilizacion; }
    void PonerCivilizacion(CCivilizacion* nueva) override { civilizacion = nueva; }

private:
    CCivilizacion* civilizacion = nullptr;
};
