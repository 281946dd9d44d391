#pragma once
// The burning notice: a troop whose soldiers stand in a burning grass cell has its attack
// behaviour told about the cell (CComportamientoTropa::AvisarFuego). The troops' combat code
// implements it (CAvisoFuegoTropas) and the world hands it to its meadows; without one nobody is
// told.
class CEnte;
class CTropa;

class IAvisoCasillaArdiendo {
public:
    virtual ~IAvisoCasillaArdiendo() = default;

    virtual void AvisarCasillaArdiendo(CTropa* tropa, CEnte* casilla) = 0;
};
