#pragma once
// A structure that keeps its owner civilization as it was given, over the structure class it
// derives from: for tests of what any owned structure goes through. The game's own kinds each
// follow their rule for their side (a village its troops and garrison, a barracks and a defence
// tower their owner id).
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
