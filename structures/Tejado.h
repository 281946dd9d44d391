#pragma once
// The roof on a fortress wall as the logic map sees it until the structures' own work lands: its
// fortress and the gate section it stands on.
#include "structures/Estructura.h"

class CFortaleza;
class CMuralla;

// Save-game class code of a roof.
constexpr int kCodigoClaseTejado = 10;

class CTejado : public CEstructura {
public:
    int DarCodigoClase() const override { return kCodigoClaseTejado; }

    CFortaleza* DarFortaleza() const { return fortaleza; }
    void PonerFortaleza(CFortaleza* nueva) { fortaleza = nueva; }
    CMuralla* DarMurallaPuerta() const { return murallaPuerta; }
    void PonerMurallaPuerta(CMuralla* nueva) { murallaPuerta = nueva; }

private:
    CFortaleza* fortaleza = nullptr;
    CMuralla* murallaPuerta = nullptr;
};
