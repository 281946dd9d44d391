#pragma once
// The interface's reference to an entity of the world, resolved through the world's entity table
// at each use, so a stale id simply finds nothing.
#include <cstdint>

enum : int32_t {
    REF_SOLDADO = 0,  // a soldier; every selection rule means its troop
    REF_TROPA = 1,
    REF_ESTRUCTURA = 2,
};

struct TRefEnte {
    int32_t id = -1;
    int32_t tipo = REF_TROPA;
};

inline bool operator==(const TRefEnte& a, const TRefEnte& b) {
    return a.id == b.id && a.tipo == b.tipo;
}
