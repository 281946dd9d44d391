#pragma once
// Holds the frames shown on a window to the display's refresh: a present waits for the vertical
// blank after the previous one, as a flip chain does on a display that syncs to it, so a program
// that draws faster than the screen shows sleeps instead of drawing frames nobody sees. The clock
// and the sleep are given, so tests run it on a time of their own.
#include <cstdint>
#include <functional>

namespace plat {

class FramePacer {
public:
    // Microseconds of a steady clock.
    using Clock = std::function<uint64_t()>;
    using Sleep = std::function<void(uint32_t milliseconds)>;

    // The display's refresh in hertz, 0 when the display does not say.
    static constexpr uint32_t kDefaultRefresh = 60;

    FramePacer();
    FramePacer(Clock clock, Sleep sleep);

    // The refresh of the display the window is on; 0 takes the default.
    void SetRefresh(uint32_t hertz);
    uint64_t Period() const { return period; }

    // Sleeps until the vertical blank after the previous present, then counts this one as
    // presented. The first present does not wait.
    void WaitForRefresh();

private:
    Clock clock;
    Sleep sleep;
    uint64_t period = 0;
    uint64_t lastPresent = 0;
    bool presented = false;
};

}  // namespace plat
