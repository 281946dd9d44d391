#pragma once
// The sound emitters by factory number, for saved games and the troops that choose theirs by
// troop type.
#include <cstdint>

class CEmisorSonidosTropa;
struct TDefUnidad;

// A new, unstarted emitter of the factory number (0 to 10); null for any other number or when
// out of memory.
CEmisorSonidosTropa* CrearEmisorTropa(int32_t tipo);

// The emitter number of a troop type: heavy infantry, cavalry (chariots, and centurions of a race
// with Roman sounds), the siege machines, and infantry for every other type.
int32_t TipoEmisorTropa(const TDefUnidad* tipo);
