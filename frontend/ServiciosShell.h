#pragma once
// What the in-game interface and the menus ask of the program's shell, which lies above them: the
// window's size and state, the game timer, the frame time, the main loop's bounds of logic steps,
// the player colours, the re-activation flag and the sound's application pause. The shell plugs
// its implementation in at start; without it (tests, tools) a neutral one answers: no window, a
// clock that stands at 0, white players, and nothing changes.
#include <cstdint>

class IServiciosShell {
public:
    virtual ~IServiciosShell() = default;

    // The window's client size in pixels.
    virtual int32_t DarAnchoVentana() const { return 0; }
    virtual int32_t DarAltoVentana() const { return 0; }
    // The display runs in a window rather than full screen.
    virtual bool EnVentana() const { return true; }
    // The program has the focus.
    virtual bool AplicacionActiva() const { return false; }
    // The shell's option word (bit 5: every frame recorded).
    virtual uint32_t DarOpciones() const { return 0; }
    // The pointer in client coordinates of the main window.
    virtual void DarPosicionCursor(int32_t* x, int32_t* y) const {
        *x = 0;
        *y = 0;
    }
    // The game timer's milliseconds.
    virtual uint32_t DarTiempoJuego() const { return 0; }
    // The time of the frame being drawn, in milliseconds.
    virtual uint32_t DarTiempoFrame() const { return 0; }
    // The main loop's bounds of logic steps per frame.
    virtual void PonerLimitesPasos(int32_t /*inferior*/, int32_t /*superior*/) {}
    // The ARGB colour of a player colour index (0-7).
    virtual uint32_t DarColorJugador(int32_t /*indice*/) const { return 0xFFFFFFFF; }
    // The program came back to the front: the shell restores what it must at its next frame.
    virtual void MarcarReactivacion() {}
    // The game sound stops (and resumes) with the program's focus.
    virtual void PonerPausaSonido(bool /*pausa*/) {}
};

// Plugs the shell's services in (null: the neutral ones again).
void PonerServiciosShell(IServiciosShell* servicios);
// Never null.
IServiciosShell* DarServiciosShell();
