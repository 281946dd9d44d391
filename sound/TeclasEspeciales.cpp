#include "sound/TeclasEspeciales.h"

#include <SDL.h>

#include <atomic>
#include <vector>

#include "platform/Keys.h"

namespace {

std::atomic<bool> g_protegidas{false};
// The filter that was in place when ours went in: every event ours lets through goes on to it.
SDL_EventFilter g_filtroAnterior = nullptr;
void* g_datosAnterior = nullptr;

int FiltroTeclasEspeciales(void* /*datos*/, SDL_Event* evento) {
    const bool esTecla = evento->type == SDL_KEYDOWN || evento->type == SDL_KEYUP;
    if (g_protegidas && esTecla) {
        const SDL_Keysym& tecla = evento->key.keysym;
        const uint32_t codigo = plat::VirtualKeyFromSdl(tecla.sym, tecla.scancode);
        if (HookTeclasEspeciales(codigo, (tecla.mod & KMOD_ALT) != 0,
                                 (tecla.mod & KMOD_CTRL) != 0)) {
            return 0;
        }
    }
    return g_filtroAnterior != nullptr ? g_filtroAnterior(g_datosAnterior, evento) : 1;
}

// SDL empties the event queue whenever the filter changes; the events already waiting are the
// program's, so they are taken out first and put back afterwards (unfiltered, as they were).
void CambiarFiltro(SDL_EventFilter filtro, void* datos) {
    std::vector<SDL_Event> pendientes;
    SDL_Event evento;
    while (SDL_PeepEvents(&evento, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        pendientes.push_back(evento);
    }
    SDL_SetEventFilter(filtro, datos);
    if (!pendientes.empty()) {
        SDL_PeepEvents(pendientes.data(), int(pendientes.size()), SDL_ADDEVENT, SDL_FIRSTEVENT,
                       SDL_LASTEVENT);
    }
}

// The library unlocks the keys when it is unloaded, whatever its user did.
struct TDesbloqueoAlDescargar {
    ~TDesbloqueoAlDescargar() { DesprotegeTeclasEspeciales(); }
} g_desbloqueoAlDescargar;

}  // namespace

bool HookTeclasEspeciales(uint32_t teclaVirtual, bool alt, bool control) {
    switch (teclaVirtual) {
    case plat::VK_ESCAPE: return alt || control;
    case plat::VK_TAB: return alt;
    case plat::VK_LWIN:
    case plat::VK_RWIN:
    case plat::VK_APPS: return true;
    default: return false;
    }
}

void ProtegeTeclasEspeciales() {
    if (g_protegidas) {
        return;
    }
    SDL_EventFilter actual = nullptr;
    void* datos = nullptr;
    SDL_GetEventFilter(&actual, &datos);
    if (actual != FiltroTeclasEspeciales) {
        g_filtroAnterior = actual;
        g_datosAnterior = datos;
        CambiarFiltro(FiltroTeclasEspeciales, nullptr);
    }
    g_protegidas = true;
}

void DesprotegeTeclasEspeciales() {
    if (!g_protegidas) {
        return;
    }
    g_protegidas = false;
    SDL_EventFilter actual = nullptr;
    void* datos = nullptr;
    SDL_GetEventFilter(&actual, &datos);
    // A filter chained in front of ours since keeps it; ours then only passes events on.
    if (actual == FiltroTeclasEspeciales) {
        CambiarFiltro(g_filtroAnterior, g_datosAnterior);
        g_filtroAnterior = nullptr;
        g_datosAnterior = nullptr;
    }
}

bool TeclasEspecialesProtegidas() {
    return g_protegidas;
}
