#pragma once
// Alliances as the logic map asks about them until the diplomacy module lands: every player is
// allied with itself and with nobody else.

// Whether player a counts player b as an ally.
inline bool JugadoresAliados(int a, int b) { return a == b; }
