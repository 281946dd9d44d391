#pragma once
// A ladder raised against a fortress wall as a structure of its own: it serves one troop at a
// time. Ladders are not raised as structures yet, so no entity is one and the lookup finds none;
// the troop movement already frees and takes the ladder it passes.
#include <cstdint>

class CMundo;

class CEscalaMuralla {
public:
    // The troop on the ladder, -1 none.
    int32_t DarIdTropa() const { return nIdTropa; }
    void PonerTropa(int32_t id) { nIdTropa = id; }

private:
    int32_t nIdTropa = -1;
};

// The wall ladder of the entity id; none until ladders are raised as structures.
inline CEscalaMuralla* BuscarEscalaMuralla(CMundo* /*mundo*/, int32_t /*id*/) { return nullptr; }
