#pragma once
// The burning notice the world hands its meadows: a troop whose soldiers stand in a burning grass
// cell is told by its attack behaviour, which walks it away when it is free to react.
#include "map/IAvisoCasillaArdiendo.h"

class CAvisoFuegoTropas : public IAvisoCasillaArdiendo {
public:
    void AvisarCasillaArdiendo(CTropa* tropa, CEnte* casilla) override;
};

// The one notice every meadow shares; it keeps no state.
IAvisoCasillaArdiendo* DarAvisoFuegoTropas();
