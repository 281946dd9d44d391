#pragma once
// A structure owned by the side a test gives, as the owned structures of a mission are.
#include <gtest/gtest.h>

#include "structures/Estructura.h"
#include "world/Mundo.h"

class CEstructuraDuenyaPrueba : public CEstructura {
public:
    CCivilizacion* DarCivilizacion() const override { return duenyo; }
    CCivilizacion* duenyo = nullptr;
};

// The structure made in the world, owned by the side, standing whole at (x, z).
inline void LevantarEstructuraDuenya(CEstructuraDuenyaPrueba* estructura, CMundo* mundo,
                                     CCivilizacion* duenyo, float x, float z) {
    EXPECT_EQ(estructura->Init(mundo), 0);
    estructura->duenyo = duenyo;
    estructura->PonerVida(100);
    estructura->PonerPosicion3D(CrearVector3(x, 0.0f, z));
}
