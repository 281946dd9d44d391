#pragma once
// The barracks as the fortress sees it until the structures' own work lands: a structure told
// when the fortress around it changes hands.
#include "structures/Estructura.h"

class CCivilizacion;

// Save-game class code of barracks.
constexpr int kCodigoClaseBarracon = 4;

class CBarracon : public CEstructura {
public:
    int DarCodigoClase() const override { return kCodigoClaseBarracon; }
    // The owner changes to the civilization (null: nobody).
    virtual void CambiarDuenyo(CCivilizacion* nueva) { duenyo = nueva; }
    CCivilizacion* DarDuenyo() const { return duenyo; }

private:
    CCivilizacion* duenyo = nullptr;
};
