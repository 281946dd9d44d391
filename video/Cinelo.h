#pragma once
// What every exported operation of the video library shares.
#include <cstdint>

// Result of the library's exported operations: 0 no error, 1 error.
using TError = int32_t;
