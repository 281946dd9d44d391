#pragma once
// The clock that times video playback, in microseconds, and the pause between two looks at it.
// Tests put a virtual clock in the table, so that playback takes no real time and ends at known
// moments.
#include <cstdint>

struct TRelojVideo {
    uint64_t (*ahora)();
    void (*esperar)(uint64_t micros);
};

// The library's table: the system's steady clock and a real sleep until replaced.
TRelojVideo& DarRelojVideo();
// Puts the system's clock back.
void RestaurarRelojVideo();
