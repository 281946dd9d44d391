#pragma once
// Interface references resolved through the world's entity table at each use: a stale id (its slot
// now holds another id) or an entity of another kind finds nothing.
#include "interface/RefEnte.h"

class CEnte;
class CEstructura;
class CMundo;
class CTropa;

// The live entity of the id; null without a world.
CEnte* ResolverId(const CMundo* mundo, int32_t id);
// The troop a reference stands for: a troop, or a soldier's troop; null otherwise.
CTropa* ResolverTropa(const CMundo* mundo, const TRefEnte& ref);
// The structure of a structure reference; null otherwise.
CEstructura* ResolverEstructura(const CMundo* mundo, const TRefEnte& ref);
// The troop an entity stands for: itself, or a soldier's troop.
CTropa* TropaDeEnte(CEnte* ente);
// Whether the world shows the entity as selected (a soldier through its troop).
bool RefSeleccionadaEnMundo(const CMundo* mundo, const TRefEnte& ref);
