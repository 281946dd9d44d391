#pragma once
// A structure owned by the side a test gives, as the owned structures of a mission are.
#include "structures/Estructura.h"

class CEstructuraDuenyaPrueba : public CEstructura {
public:
    CCivilizacion* DarCivilizacion() const override { return duenyo; }
    CCivilizacion* duenyo = nullptr;
};
