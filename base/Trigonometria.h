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
// The angle whose cosine is c, in [0, pi]. A cosine that rounding took just past -1 or 1 (the
// dot product of two unit vectors) counts as -1 or 1 instead of giving no angle at all.
inline float ArcoCoseno(float c) { return std::acos(c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c)); }
// base raised to exponente.
inline float Potencia(float base, float exponente) { return std::pow(base, exponente); }
