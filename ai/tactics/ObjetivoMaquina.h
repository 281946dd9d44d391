#pragma once
// The target choice of a ramming machine in a group's fight: it only strikes what it can roll
// up to at once, so it looks no farther than its reach plus two cells.
#include <cstdint>

class CTropa;
struct TCandidatoObjetivo;

// Among the candidates with MarcaA set whose live entity lies within the machine's *RANGO_MAX
// + 2 (squared ground distance), the nearest, the first of equals: the attack is ordered with
// the options unless it is the current target, and the answer is true. With none, a machine
// holding a target is stopped and the answer is false.
bool ElegirObjetivoMaquinaMovimiento(CTropa* tropa, const TCandidatoObjetivo* candidatos,
                                     int32_t numCandidatos, uint32_t opcionesOrden);
