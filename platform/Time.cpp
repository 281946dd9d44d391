/*
 * Reads one steady clock as milliseconds or nanoseconds, so changes to the system date do not
 * disturb measured times, and suspends threads.
 */
#include "platform/Time.h"

#include <chrono>
#include <thread>

namespace plat {

namespace {
using Clock = std::chrono::steady_clock;
}

uint32_t TickCount() {
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(
        Clock::now().time_since_epoch());
    return static_cast<uint32_t>(since.count());
}

void SleepMs(uint32_t milliseconds) {
    if (milliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

uint64_t PerformanceCounter() {
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(
        Clock::now().time_since_epoch());
    return static_cast<uint64_t>(since.count());
}

// Must match the nanoseconds that PerformanceCounter returns: a difference of 1500000 is 1.5 ms.
uint64_t PerformanceFrequency() { return 1000000000u; }

}  // namespace plat
