#pragma once
// The whole-sample loader the sound manager reads its samples through, by name. It is chosen by
// the program and never deleted through this interface.
#include <cstdint>

#include "sound/Auralis.h"

class CCargadorDatosSonidos {
public:
    // The sample's PCM format and the size of its data. Non-zero when it cannot be read or is not
    // plain PCM.
    virtual TError GetInfo(const char* nombre, int32_t& canales, int32_t& frecuencia,
                           int32_t& bits, int32_t& bytes) = 0;
    // The first bytes bytes of the sample's data.
    virtual TError GetDatosSonido(const char* nombre, int32_t bytes, void* buffer) = 0;
    // The sample's loop in sample frames; non-zero when it has none.
    virtual TError GetLoopInfo(const char* nombre, int32_t& inicio, int32_t& fin) = 0;

protected:
    CCargadorDatosSonidos() = default;
    ~CCargadorDatosSonidos() = default;
    CCargadorDatosSonidos(const CCargadorDatosSonidos&) = default;
    CCargadorDatosSonidos& operator=(const CCargadorDatosSonidos&) = default;
};
