#pragma once
// Alliances as the logic map and the movements ask about them until the diplomacy module lands:
// every player is allied with itself and with nobody else.
class CCivilizacion;

// Whether player a counts player b as an ally.
inline bool JugadoresAliados(int a, int b) { return a == b; }

// A civilization is allied with itself and with one whose player JugadoresAliados names; none
// is allied with nobody.
bool CivilizacionesAliadas(const CCivilizacion* a, const CCivilizacion* b);
