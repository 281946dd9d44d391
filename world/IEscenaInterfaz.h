#pragma once
// The side of the in-game interface that a mission script stages its cut scenes with: the
// interface locked or hidden, the cinemascope bands, the mission title, the interrupt handle the
// Escape key sets, and the voice-overs with their synchronisation points. The script's bool
// handles are kept by number and looked up at each use, so a disposed handle is skipped. The
// interface implements it; a game without one has none.
#include <cstdint>

class CHandleBool;

class IEscenaInterfaz {
public:
    virtual ~IEscenaInterfaz() = default;

    // Input and cursor blocked (true) or free.
    virtual void BloquearInterfaz(bool bloquear) = 0;
    // The game screen and the floating panel hidden (true) or shown.
    virtual void OcultarInterfaz(bool ocultar) = 0;
    // On: the interface locked, the bands coming in and the panels hidden, remembering whether
    // they were hidden already. Off: the bands going out, the subtitle removed, the interface
    // unlocked and the panels shown again unless they were hidden before.
    virtual void ActivarCinemascope(bool activar) = 0;
    // The mission title with its two texts, or none; nothing when already in that state. The
    // handle (none: null), set false here, is set true when the title has played.
    virtual void ActivarPresentacion(bool mostrar, const char* texto1, const char* texto2,
                                     CHandleBool* handle) = 0;
    // The handle, set false, that the Escape key sets true.
    virtual void PonerHandleInterrupcion(CHandleBool* handle) = 0;
    // A voice-over: its sound definition (empty: none), its subtitle, its length in
    // milliseconds (66 to a tick, counted unsigned) unless its sound gives one, and the
    // subtitle's width and height.
    virtual void AnyadirLocucion(const char* sonido, const char* texto, uint32_t milisegundos,
                                 int32_t ancho, int32_t alto) = 0;
    // Stops every playing voice-over and drops them all.
    virtual void VaciarLocuciones() = 0;
    // One more point at which the camera's orders and the voice-overs wait for each other.
    virtual void AnyadirPuntoSincronia() = 0;
    // The handle, set false, that the next synchronisation point reached sets true.
    virtual void PonerHandleEsperaSincronizacion(CHandleBool* handle) = 0;
};
