#pragma once
// What the two healing actions ("CURACION_RAPIDA" and "KIT_CURACION_EXTRA") share: the test of
// what keeps a healer from a troop, the walk towards it, the step back once done and the
// target's healing count that each action raises and lowers once.
#include <cstdint>

class CTropa;
class CUnidad;
struct TDefHabilidad;

// Ticks a healer walks before it is sent again.
constexpr int32_t kTicksNuevaOrdenCuracion = 30;

// The healer or the troop sits behind a carrier, or the troop is boarding one.
bool ImpedimentoCuracion(const CTropa* sanadora, const CTropa* tropa);
// The troop can be healed: wounded, not locked in melee, nothing in the way.
bool PuedeCurarse(const CTropa* sanadora, const CTropa* tropa);
// The healer goes to the troop's place, on the wall section the troop's movement stands on;
// its brain forgets its destinations.
void MoverSanadora(CTropa* sanadora, const CTropa* tropa);
// The same towards a soldier.
void MoverSanadoraAUnidad(CTropa* sanadora, const CUnidad* unidad);
// Nearer than 1.5 the healer steps one unit straight back from the troop, unless that point
// lies on a wall.
void RetrocederDe(CTropa* sanadora, const CTropa* tropa);
// The troop's healing count, raised (or lowered) once: *contado follows it.
void ContarCuracion(CTropa* tropa, bool* contado, bool contar);
// The ability of the name; null when it has no definition.
const TDefHabilidad* HabilidadCuracion(const char* nombre);
