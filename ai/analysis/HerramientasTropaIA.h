#pragma once
// The troop toolkit the computer players and the mission scripts share: the visible enemies around
// a point or in a troop's sight, the free enemies in a zone, and dropping what a troop was told
// to do. Familiar troops (summoned animals) are left out of every search.
#include <cstdint>
#include <vector>

#include "base/Vector2D.h"

class CCivilizacion;
class CMundo;
class CTropa;
class CZona;

// The troop belongs to another civilization that is neither allied with nor neutral to the
// given one, is visible to its player and is not busy.
bool EsTropaEnemigaVisible(const CCivilizacion* civilizacion, const CTropa* tropa);
// The same without asking whether the civilization's player sees the troop; false for no troop.
bool EsTropaEnemigaLibre(const CCivilizacion* civilizacion, const CTropa* tropa);
// Appends, without duplicates and without emptying the list, the troops of the sector query
// around the point that are visible enemies of the civilization strictly inside the radius.
void BuscarEnemigosEnRadio(const TVector2D& punto, float radio, CMundo* mundo,
                           const CCivilizacion* civilizacion, std::vector<CTropa*>* salida);
// The same around the troop of that id with its vision radius; nothing for an id of no troop.
void BuscarEnemigosEnVisionTropa(int32_t idTropa, CMundo* mundo,
                                 const CCivilizacion* civilizacion, std::vector<CTropa*>* salida);
// Empties the list, then lists the troops of the sector query around the zone's centre with its
// radius that are free enemies of the civilization and whose position the zone contains. The
// list is left as it was without a zone, world or civilization.
void BuscarEnemigosLibresEnZona(const CZona* zona, const CCivilizacion* civilizacion,
                                CMundo* mundo, std::vector<CTropa*>* salida);
// Lifts a forced speed, cancels the order in progress, stops the troop and empties its queue;
// its brain leaves the route it walks when abandonarRuta is set, and forgets its pending
// destinations and its hold-point order.
void ResetearOrdenesTropa(CTropa* tropa, bool abandonarRuta);
