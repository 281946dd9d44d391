#pragma once
// The troop listener: whoever keeps track of a troop (a computer player's troop manager, a
// fortress assault, an escort's guard) hears of the troops that come out of it, so that they
// stay with it. A troop points to its listener; the pointer is neither owned nor saved, its
// holder sets it again.
#include <cstdint>

class CReceptorTropa {
public:
    virtual ~CReceptorTropa() = default;
    // A change of the troop involved other troops: the handles hold the troop itself and the
    // others.
    virtual void TropasDerivadas(int32_t idTropa, int32_t numero, const int32_t* tropas) = 0;
    // A new troop was made out of the troop.
    virtual void TropaDerivada(int32_t idTropa, int32_t idNueva) = 0;
};
