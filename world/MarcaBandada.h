#pragma once
// A spot where a troop flushed birds: no troop flushes them again nearby while its countdown runs.
#include <cstdint>

struct TMarcaBandada {
    int32_t valor = 0;
    float x = 0.0f;
    float z = 0.0f;
    int32_t cuenta = 0;  // ticks left; the spot goes when it runs out from 1
};
