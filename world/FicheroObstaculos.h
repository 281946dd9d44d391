#pragma once
// The obstacles file: version (int32; only 2 holds obstacles), count (int32), then per obstacle
// its kind (int32), centre (float32 x, z), radius, two half sizes and angle (float32 each).
#include "world/FicheroEscenario.h"

class CMundo;

// Files each obstacle, without owner, in the world's obstacle index under the next obstacle id;
// unless a saved game is loading (whose map block brings the sectors back), it also enters its
// map sector and the world's obstacle list. Another version reads nothing and gives 0. 0, or 1
// for a damaged file or an index that takes no more.
[[nodiscard]] int LeerFicheroObstaculos(CFicheroEscenario* fichero, CMundo* mundo,
                                        bool partidaGuardada);
