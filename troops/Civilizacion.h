#pragma once
// The civilization as the logic map sees it until the troops' own work lands: one player side,
// known by its player index.
#include <cstdint>

class CCivilizacion {
public:
    int32_t DarJugador() const { return jugador; }
    void PonerJugador(int32_t indice) { jugador = indice; }

private:
    int32_t jugador = -1;
};
