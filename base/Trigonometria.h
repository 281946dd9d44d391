#pragma once
// The trigonometry the simulation calls. Every peer of a game must compute the same world, and
// sine, cosine and arc tangent are not correctly rounded by every C library: the simulation goes
// through these, so one place can swap <cmath> for functions of its own when a platform with
// another library must play against this one.
#include <cmath>

inline float Seno(float angulo) { return std::sin(angulo); }
inline float Coseno(float angulo) { return std::cos(angulo); }
// The angle of (x, y) from the x axis, in (-pi, pi].
inline float ArcoTangente2(float y, float x) { return std::atan2(y, x); }
