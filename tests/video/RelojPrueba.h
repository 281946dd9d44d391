#pragma once
// A virtual clock for the video library: waiting moves it on at once, so playback takes no real
// time and ends at known moments. Events can be set to arrive at a moment of it.
#include <SDL.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "video/RelojVideo.h"

namespace prueba {

class RelojVirtual {
public:
    RelojVirtual() {
        actual = this;
        DarRelojVideo() = TRelojVideo{Ahora, Esperar};
    }
    ~RelojVirtual() {
        RestaurarRelojVideo();
        actual = nullptr;
    }
    RelojVirtual(const RelojVirtual&) = delete;
    RelojVirtual& operator=(const RelojVirtual&) = delete;

    // Microseconds since the clock was made.
    uint64_t Transcurrido() const { return ahora; }
    // Pushes the event into SDL's queue once the clock reaches the moment.
    void EventoEn(uint64_t micros, const SDL_Event& evento) { eventos.emplace_back(micros, evento); }

private:
    static uint64_t Ahora() { return actual->ahora; }
    static void Esperar(uint64_t micros) {
        actual->ahora += micros;
        auto& pendientes = actual->eventos;
        for (auto it = pendientes.begin(); it != pendientes.end();) {
            if (it->first <= actual->ahora) {
                SDL_PushEvent(&it->second);
                it = pendientes.erase(it);
            } else {
                ++it;
            }
        }
    }

    static inline RelojVirtual* actual = nullptr;
    uint64_t ahora = 0;
    std::vector<std::pair<uint64_t, SDL_Event>> eventos;
};

}  // namespace prueba
