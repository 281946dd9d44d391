#include "platform/FramePacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A clock that only moves when the pacer sleeps, or when the test says the frame took time.
class FramePacerTest : public testing::Test {
protected:
    plat::FramePacer Pacer() {
        return plat::FramePacer([this] { return ahora; },
                                [this](uint32_t ms) {
                                    esperas.push_back(ms);
                                    ahora += uint64_t(ms) * 1000;
                                });
    }

    uint64_t ahora = 5000000;
    std::vector<uint32_t> esperas;
};

TEST_F(FramePacerTest, AQuickFrameSleepsUntilTheNextBlankWithoutSpinning) {
    plat::FramePacer pacer = Pacer();
    pacer.WaitForRefresh();
    EXPECT_TRUE(esperas.empty()) << "the first present waits for nothing";
    const uint64_t primero = ahora;

    ahora += 2000;  // a frame drawn in 2 ms
    pacer.WaitForRefresh();
    EXPECT_GE(ahora - primero, pacer.Period());
    EXPECT_LT(ahora - primero, pacer.Period() + 1000);
    EXPECT_EQ(esperas, std::vector<uint32_t>{15});
}

// Sleeps end on whole milliseconds, after the blank: the next blank still comes one period after
// this one, so quick frames keep the display's rate instead of losing the rounding at each.
TEST_F(FramePacerTest, QuickFramesKeepTheRefreshRate) {
    plat::FramePacer pacer = Pacer();
    pacer.WaitForRefresh();
    const uint64_t primero = ahora;
    constexpr uint64_t kFrames = 60;
    for (uint64_t i = 0; i < kFrames; i++) {
        ahora += 2000;
        pacer.WaitForRefresh();
    }
    EXPECT_GE(ahora - primero, kFrames * pacer.Period());
    EXPECT_LT(ahora - primero, kFrames * pacer.Period() + 1000);
}

TEST_F(FramePacerTest, AFrameLongerThanARefreshShowsAtOnce) {
    plat::FramePacer pacer = Pacer();
    pacer.WaitForRefresh();
    ahora += 40000;
    pacer.WaitForRefresh();
    EXPECT_TRUE(esperas.empty());
    // The next blank counts from this late present, not from the missed ones.
    ahora += 1000;
    pacer.WaitForRefresh();
    EXPECT_EQ(esperas, std::vector<uint32_t>{16});
}

TEST_F(FramePacerTest, TheRefreshSetsThePeriodAndZeroTakesSixtyHertz) {
    plat::FramePacer pacer = Pacer();
    EXPECT_EQ(pacer.Period(), 1000000u / 60);
    pacer.SetRefresh(100);
    EXPECT_EQ(pacer.Period(), 10000u);
    pacer.SetRefresh(0);
    EXPECT_EQ(pacer.Period(), 1000000u / plat::FramePacer::kDefaultRefresh);
}

}  // namespace
