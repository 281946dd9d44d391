#pragma once
// Synthetic SDL events for the interface tests, sent the way the window sends them: through the
// platform's translation and the window's message mapping to a receiver.
#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "frontend/MensajesVentana.h"
#include "frontend/ReceptorEventos.h"
#include "platform/Window.h"

namespace prueba {

// An event with every byte zero: a union's braces clear only its first member.
inline SDL_Event EventoVacio() {
    SDL_Event evento;
    std::memset(&evento, 0, sizeof evento);
    return evento;
}

// The pointer moved to (x, y) with the buttons of SDL's mask held.
inline SDL_Event EventoMovimiento(int32_t x, int32_t y, uint32_t estado = 0) {
    SDL_Event evento = EventoVacio();
    evento.type = SDL_MOUSEMOTION;
    evento.motion.x = x;
    evento.motion.y = y;
    evento.motion.state = estado;
    return evento;
}

inline SDL_Event EventoBoton(uint8_t boton, bool abajo, int32_t x, int32_t y, uint8_t clics = 1) {
    SDL_Event evento = EventoVacio();
    evento.type = abajo ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    evento.button.button = boton;
    evento.button.state = abajo ? SDL_PRESSED : SDL_RELEASED;
    evento.button.clicks = clics;
    evento.button.x = x;
    evento.button.y = y;
    return evento;
}

inline void EnviarEvento(const SDL_Event& evento, plat::InputState& entrada,
                         CReceptorEventos* receptor) {
    std::vector<plat::Message> mensajes;
    plat::TranslateEvent(evento, entrada, mensajes);
    for (const plat::Message& mensaje : mensajes) EnviarMensajeReceptor(receptor, mensaje);
}

}  // namespace prueba
