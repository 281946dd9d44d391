#pragma once
// The threat check of an exploring troop: the enemies around it that could hurt it and see it
// make it run from them.
#include "base/Lista.h"

class CCivilizacion;
class CMundo;
class CTropa;

// Window, in cells, of the search for the cell farthest from the threats.
constexpr int kVentanaHuidaExplorador = 11;
// What the troop's run order asks: running, defensive.
constexpr unsigned kOpcionesHuidaExplorador = 0x9;
// Updates to an explorer's next threat check after a flight, and after a quiet check.
constexpr int kEsperaTrasHuida = 30;
constexpr int kEsperaSinAmenaza = 5;

// An enemy an explorer keeps clear of: not marked 0x200000, with power, of a civilization at
// war with the explorer's, and seen by the explorer's side or attacking an ally of it.
bool EsEnemigoExplorador(const CTropa* otra, const CCivilizacion* propia);
// Such an enemy that also sees the explorer.
bool AmenazaExplorador(const CTropa* otra, const CTropa* explorador, const CCivilizacion* propia);

// The troops within the explorer's vision radius that threaten it, in the map's order.
void BuscarAmenazasExplorador(const CTropa* explorador, const CCivilizacion* propia, CMundo* mundo,
                              CLista<CTropa*>* amenazas);

// The troops within the explorer's vision radius that threaten it: not marked 0x200000, with
// power, of an enemy civilization, seen by the explorer's side or attacking an ally of it, and
// seeing the explorer. With one at least and the explorer able to move, it runs to the cell
// farthest from them (stopped when there is none) and the answer is true; else false.
bool HuirDeAmenazasExplorador(CTropa* explorador, CCivilizacion* propia, CMundo* mundo);
