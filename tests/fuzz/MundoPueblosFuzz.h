#pragma once
// The villages' world the AI data targets load into: made once, by the first input, and kept.
#include "tests/ai/MundoPueblosPrueba.h"
#include "tests/fuzz/MundoFuzz.h"
#include "world/Mundo.h"

namespace fuzz {

inline CMundo* MundoPueblos() {
    static CMundo* mundo = [] {
        auto* nuevo = new CMundo;
        Exigir(prueba::PrepararMundoPueblos(nuevo) == 0, "the villages' world is not made");
        return nuevo;
    }();
    return mundo;
}

}  // namespace fuzz
