#pragma once
// The siege tower a troop drives, as the logic map sees it until the structures' own work lands:
// where it stands against a wall and the wall section it is docked to.
#include <cstdint>

#include "base/Vector2D.h"

class CTropa;

class COcupacionTorreAsalto {
public:
    // The point on the wall where the tower's bridge lands.
    TVector2D DarPuntoAcople() const { return puntoAcople; }
    // Id of the wall section it is docked to; -1 while it is not docked.
    int32_t DarIdMuralla() const { return idMuralla; }
    // Whether the troop may board; the tower takes nobody until its boarding lands.
    bool AceptaTropa(const CTropa* /*tropa*/) const { return false; }
    void Acoplar(const TVector2D& punto, int32_t id) {
        puntoAcople = punto;
        idMuralla = id;
    }

private:
    TVector2D puntoAcople;
    int32_t idMuralla = -1;
};
