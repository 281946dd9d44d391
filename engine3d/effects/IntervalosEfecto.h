#pragma once
// The shortest interval between emissions of a rate given as 40 / rate milliseconds.
#include <algorithm>

// A rate of 0 or below is the slowest one, and an interval under a millisecond would never let
// the clock catch up: both are held at their bounds.
inline float IntervaloMinimoRitmo(float ritmo) {
    constexpr float kRitmoMinimo = 0.01f;
    return std::max(1.0f, 40.0f / std::max(ritmo, kRitmoMinimo));
}
