#pragma once
// The catapult's body: the mobile ballista's, except that its work locks it from the start of
// each load or shot to its end, so nothing else moves it in the meantime.
#include "movement/bodies/CuerpoBallestaMovil.h"

constexpr int32_t kCuerpoCatapulta = 9;

class CCuerpoCatapulta : public CCuerpoBallestaMovil {
public:
    CCuerpoCatapulta() : CCuerpoBallestaMovil(kCuerpoCatapulta) {}

protected:
    bool BloqueaTrabajo() const override { return true; }
};
