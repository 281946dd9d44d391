#pragma once
// What the simulation asks of the game's sound manager: plays by name, by code or at a map
// position, the volume, stop and pause of a play, and for the world the game-wide pause and stop,
// the mission's ambient sounds and the statistics view. The shell's game sound manager implements
// it and plugs it in at start; a headless run plugs in nothing, and the emitters then only keep
// their records and volumes.
#include <cstdint>

class IRenderContext;
struct TSonidoAmbiente;

// The handle of a play; 0 is none.
using THandleSonido = uint32_t;

class IGestorSonidosJuego {
public:
    virtual ~IGestorSonidosJuego() = default;

    // The sound definition of that name, with the volume and the two option bytes.
    virtual THandleSonido TocarNombre(const char* nombre, float volumen, uint8_t opcion1,
                                      uint8_t opcion2) = 0;
    // The definition whose name is the four-character code (first character in the low byte).
    virtual THandleSonido TocarCodigo(uint32_t codigo, float volumen) = 0;
    virtual THandleSonido TocarEnPosicion(const char* nombre, float x, float z, float volumen,
                                          uint8_t opcion1, uint8_t opcion2) = 0;
    virtual void PonerVolumen(THandleSonido sonido, float volumen) = 0;
    // Moves the play to another map point; a handle with no play left does nothing.
    virtual void PonerPosicion(THandleSonido sonido, float x, float z) = 0;
    // Whether the play is over (or never was).
    virtual bool HaTerminado(THandleSonido sonido) const = 0;
    virtual void Parar(THandleSonido sonido) = 0;
    // Pauses the play's channel.
    virtual void Pausar(THandleSonido sonido) = 0;
    // The pause of every game sound, on or off.
    virtual void PonerPausa(bool pausa) = 0;
    // Every game sound stops.
    virtual void PararTodos() = 0;
    // The manager's step to that time (ms): plays end, fade and duck. The current application
    // mode runs it, the menus each frame and a game each logic step.
    virtual void Actualizar(uint32_t tiempo) = 0;
    // Starts a looping ambient sound at its points with its volume.
    virtual void IniciarSonidoAmbiente(const TSonidoAmbiente& sonido) = 0;
    virtual void DibujarEstadisticas(IRenderContext* contexto) = 0;
};

// The sound manager the emitters take when they start or load; null (the default) plays nothing.
// The process has one, as it has one game sound manager.
void PonerServicioSonidosJuego(IGestorSonidosJuego* gestor);
IGestorSonidosJuego* DarServicioSonidosJuego();
