#pragma once
// Clocks: a millisecond tick that wraps like the Windows one, sleeping, and a fine-grained counter.
#include <cstdint>

namespace plat {

// Milliseconds of a steady clock, cut to 32 bits: it wraps about every 49.7 days, so callers
// compare ticks by unsigned difference.
uint32_t TickCount();

// Suspends the calling thread for at least the given milliseconds (0 gives up the time slice).
void SleepMs(uint32_t milliseconds);

// A steady counter of PerformanceFrequency() units per second.
uint64_t PerformanceCounter();
uint64_t PerformanceFrequency();

}  // namespace plat
