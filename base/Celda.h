#pragma once
// A cell of an integer grid (the logic map and its bitmaps): column x, row z.
#include <cstdint>

struct TCelda {
    int32_t x = 0;
    int32_t z = 0;

    bool operator==(const TCelda&) const = default;
};
