#pragma once
// Loop bounds handed with a play: byte positions in the decoded sound, -1 for the loader's own.
#include <cstdint>

struct TPlayValues {
    int32_t inicioBucle = -1;
    int32_t finBucle = -1;
};
