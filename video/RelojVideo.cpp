/*
 * Keeps the one replaceable table of time functions used for video, initially the steady clock and
 * a real thread sleep; callers get a reference, so changing it redirects every later call.
 */
#include "video/RelojVideo.h"

#include <chrono>
#include <thread>

namespace {

uint64_t AhoraSistema() {
    auto desde = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(desde).count());
}

void EsperarSistema(uint64_t micros) {
    std::this_thread::sleep_for(std::chrono::microseconds(micros));
}

constexpr TRelojVideo kRelojSistema{AhoraSistema, EsperarSistema};

TRelojVideo reloj = kRelojSistema;

}  // namespace

TRelojVideo& DarRelojVideo() {
    return reloj;
}

void RestaurarRelojVideo() {
    reloj = kRelojSistema;
}
