#include "platform/Time.h"

#include <gtest/gtest.h>

namespace {

TEST(Time, TicksAdvanceAcrossASleep) {
    const uint32_t antes = plat::TickCount();
    const uint64_t contadorAntes = plat::PerformanceCounter();
    plat::SleepMs(20);
    // Unsigned differences, as every caller computes them, stay right across the wrap.
    EXPECT_GE(static_cast<uint32_t>(plat::TickCount() - antes), 20u);
    const uint64_t transcurrido = plat::PerformanceCounter() - contadorAntes;
    EXPECT_GE(transcurrido, plat::PerformanceFrequency() / 50);
}

TEST(Time, SleepZeroReturns) {
    plat::SleepMs(0);
    EXPECT_GT(plat::PerformanceFrequency(), 0u);
}

}  // namespace
