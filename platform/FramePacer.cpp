#include "platform/FramePacer.h"

#include <utility>

#include "platform/Time.h"

namespace plat {

namespace {

constexpr uint64_t kMicrosecondsPerSecond = 1000000;

uint64_t Microseconds() {
    return PerformanceCounter() / (PerformanceFrequency() / kMicrosecondsPerSecond);
}

}  // namespace

FramePacer::FramePacer() : FramePacer(Microseconds, SleepMs) {}

FramePacer::FramePacer(Clock clock, Sleep sleep) : clock(std::move(clock)), sleep(std::move(sleep)) {
    SetRefresh(0);
}

void FramePacer::SetRefresh(uint32_t hertz) {
    period = kMicrosecondsPerSecond / (hertz != 0 ? hertz : kDefaultRefresh);
}

void FramePacer::WaitForRefresh() {
    uint64_t now = clock();
    const uint64_t blank = lastPresent + period;
    if (!presented || now >= blank) {
        // Late (or first): shown at once, and the blanks count from here.
        lastPresent = now;
        presented = true;
        return;
    }
    // Whole milliseconds, rounded up: a sleep never ends before the blank, so nothing spins.
    while (now < blank) {
        sleep(uint32_t((blank - now + 999) / 1000));
        now = clock();
    }
    // The present counts at the blank it waited for, not when the sleep ended: the time a sleep
    // overran is taken off the next wait, so quick frames keep the display's rate.
    lastPresent = blank;
}

}  // namespace plat
