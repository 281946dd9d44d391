#pragma once
// The ground height of each cell, as the range searches read it. The world's terrain height grid
// answers once the world carries one; this base answers 0 (flat ground) everywhere.
class CAlturasSuelo {
public:
    virtual ~CAlturasSuelo() = default;
    // Ground height of cell (x, y).
    virtual float DarAlturaCasilla(int, int) const { return 0.0f; }
};

// The shared flat ground.
inline const CAlturasSuelo* DarSueloPlano() {
    static const CAlturasSuelo plano;
    return &plano;
}
