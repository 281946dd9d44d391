#pragma once
// A structure kind that keeps its owner civilization as it was given (defence towers, and the
// village and barracks until their own rules for their side land), over the structure class it
// derives from.
#include "structures/Estructura.h"

class CCivilizacion;

template <class TBase>
class TEstructuraConDuenyo : public TBase {
public:
    // The owner; null: nobody.
    CCivilizacion* DarCivilizacion() const override { return civilizacion; }
    void PonerCivilizacion(CCivilizacion* nueva) override { civilizacion = nueva; }

private:
    CCivilizacion* civilizacion = nullptr;
};

using CEstructuraConDuenyo = TEstructuraConDuenyo<CEstructura>;
