#include "base/ModoFPU.h"

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>

// The game's float arithmetic runs on SSE, whose mode is the MXCSR register: exception masks in
// bits 7 to 12, rounding in bits 13 and 14 (0 = to nearest). Other bits (flush to zero, the sticky
// exception flags) are kept.
bool AjustarModoFPU() {
    constexpr unsigned kMascaras = 0x1F80;
    constexpr unsigned kRedondeo = 0x6000;
    const unsigned actual = _mm_getcsr();
    const unsigned deseado = (actual | kMascaras) & ~kRedondeo;
    if (deseado == actual) return false;
    _mm_setcsr(deseado);
    return true;
}

#else
#include <cfenv>

// Elsewhere only the rounding is portable; exceptions are masked by default.
bool AjustarModoFPU() {
    if (std::fegetround() == FE_TONEAREST) return false;
    std::fesetround(FE_TONEAREST);
    return true;
}

#endif
