#include "base/ModoFPU.h"

#include <gtest/gtest.h>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace {

TEST(AjustarModoFPU, ChangesAtMostOnce) {
    AjustarModoFPU();
    EXPECT_FALSE(AjustarModoFPU());
}

#if defined(__x86_64__) || defined(__i386__)
TEST(AjustarModoFPU, RestoresRoundingAndMasks) {
    const unsigned antes = _mm_getcsr();
    // Round toward zero, the underflow exception unmasked, flush-to-zero on.
    _mm_setcsr((antes | 0x6000 | 0x8000) & ~0x0800u);
    EXPECT_TRUE(AjustarModoFPU());
    const unsigned despues = _mm_getcsr();
    EXPECT_EQ(despues & 0x6000, 0u);        // to nearest
    EXPECT_EQ(despues & 0x1F80, 0x1F80u);   // every exception masked
    EXPECT_EQ(despues & 0x8000, 0x8000u);   // other bits kept
    EXPECT_FALSE(AjustarModoFPU());
    _mm_setcsr(antes);
}
#endif

}  // namespace
