#pragma once
// What the in-game interface and the menus ask of the program's shell, which lies above them: the
// window's size and state, the game timer, the frame time, the main loop's bounds of logic steps,
// the player colours, the re-activation flag and the sound's application pause; and for the menus:
// the switch of application mode, the main loop's backlog, the quit, the display mode, the
// window's receiver, videos and the player profiles. The shell plugs its implementation in at
// start; without it (tests, tools) a neutral one answers: no window, a clock that stands at 0,
// white players, no profile, no sound device, no game, and nothing changes.
#include <cstdint>
#include <vector>

#include "sound/SoundDeviceID.h"

class CConfiguracion;
class CReceptorEventos;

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
    // Moves the pointer to a client point of the main window; false when it cannot be moved.
    virtual bool MoverCursor(int32_t /*x*/, int32_t /*y*/) { return false; }
    // The game timer's milliseconds.
    virtual uint32_t DarTiempoJuego() const { return 0; }
    // The time of the frame being drawn, in milliseconds.
    virtual uint32_t DarTiempoFrame() const { return 0; }
    // The main loop's bounds of logic steps per frame.
    virtual void PonerLimitesPasos(int32_t /*inferior*/, int32_t /*superior*/) {}
    // The ARGB colour of a player colour index (0-7).
    virtual uint32_t DarColorJugador(int32_t /*indice*/) const { return 0xFFFFFFFF; }
    // The program came back to the front: the shell restores what it must at its next frame.
    virtual void PonerReactivada() {}
    // The game sound stops (and resumes) with the program's focus.
    virtual void PonerPausaSonido(bool /*pausa*/) {}

    // --- What the menus ask of the shell ---
    // Asks for the switch to the menus (0) or a game (1) at the next main-loop iteration.
    virtual void CambiarModoAplicacion(int32_t /*tipo*/) {}
    // The main loop drops its backlog of logic steps at its next frame.
    virtual void PonerDescartarRetraso(bool /*descartar*/) {}
    // Posts the quit message: the program ends at the main loop's next message pump.
    virtual void SalirAplicacion() {}
    // Sets the display mode (full screen or a window of that size); true when one was set.
    virtual bool PonerResolucion(int32_t /*ancho*/, int32_t /*alto*/, bool /*pantallaCompleta*/,
                                 bool /*cambiarModo*/, int32_t /*bpp*/) {
        return false;
    }
    // Runs the current mode's message pump once.
    virtual void ProcesarMensajesModo() {}
    // Makes the receiver the main window's current one (null: none).
    virtual void PonerReceptorVentana(CReceptorEventos* /*receptor*/) {}
    // Plays the videos one after the other over the whole window; returns when they end or are
    // skipped.
    virtual void ReproducirVideos(const char* const* /*ficheros*/, int32_t /*numFicheros*/) {}
    // The window's handling of a display device that failed its checks again and again.
    virtual void DispositivoPerdido() {}

    // Player profiles ("Perfiles\<name>.usr").
    // The current profile's name; empty when there is none.
    virtual const char* DarNombrePerfil() const { return ""; }
    // Makes the profile whose stored player name equals the given one (letter case aside) the
    // current one, read into the settings, and records its name in the registry. 0 when found
    // and read; 1 when none has that name; 2 when it was found but holds another version.
    [[nodiscard]] virtual int32_t UsarPerfil(const char16_t* /*nombreJugador*/) { return 1; }
    // Reads the profile file of that name (no folder, no extension) into the record. 0, or 1.
    [[nodiscard]] virtual int32_t LeerPerfil(const char* /*nombre*/, CConfiguracion* /*destino*/) {
        return 1;
    }
    // A new current profile named after the player: the catalogue read again, the settings at
    // their defaults with the player's name, saved and recorded in the registry. 0, or 1 when the
    // name makes no profile file or it cannot be written.
    [[nodiscard]] virtual int32_t CrearPerfil(const char16_t* /*nombreJugador*/) { return 1; }
    // Removes the profile file of that stored player name; the current profile, when it was that
    // one, becomes none (in the registry too). 0, or 1 when no profile has that name.
    [[nodiscard]] virtual int32_t BorrarPerfil(const char16_t* /*nombreJugador*/) { return 1; }

    // The main loop's logic step lasts that many milliseconds from now on (the replay speed).
    virtual void PonerDuracionPaso(int32_t /*milisegundos*/) {}

    // --- What the option menus and the file browsers ask of the shell ---
    // One sound output device as the options list it.
    struct TDispositivoSonido {
        std::vector<char> nombre;  // zero-terminated
        TSoundDeviceID id;
    };
    // Writes the current profile and names it in the registry. 0, or the write's failure.
    [[nodiscard]] virtual int32_t GuardarPerfil() { return 0; }
    // The game sound manager has been started.
    virtual bool SonidoIniciado() const { return false; }
    // The settings' volumes and sound flags go to the running sound at once.
    virtual void AplicarOpcionesSonido() {}
    // The sound output devices, the default one first. 0; 1 when they cannot be listed (the list
    // is then empty).
    [[nodiscard]] virtual int32_t ListarDispositivosSonido(std::vector<TDispositivoSonido>* lista) {
        lista->clear();
        return 1;
    }
    // Locks (true) or frees the key combinations that would take the player out of the program.
    virtual void ProtegerTeclasEspeciales(bool /*proteger*/) {}
    // The graphics word the card was detected with at start, and the default start flags.
    virtual uint32_t DarOpcionesGraficasDetectadas() const { return 0; }
    virtual uint32_t DarFlagsD3DDetectados() const { return 0; }
    // A game is running (its mode is the current one).
    virtual bool HayJuego() const { return false; }
    // A request the running game carries out at its next step (6: the display mode from the
    // settings); nothing without a game.
    virtual void PonerPeticionJuego(int32_t /*tipo*/, const char* /*fichero*/, int32_t /*valor*/) {}
    // The running game's display takes the settings' engine flags; for the engine bits that
    // changed the scenery rebuilds its objects (alpha test, 0x4) and its water (quality, 0x40).
    // Nothing without a game.
    virtual void AplicarFlagsMotor(uint32_t /*cambiados*/) {}
    // What the next game opens: a saved game, a ".zzs" sequence, a ".sec" sequence.
    virtual void PedirCargarPartida(const char* /*ruta*/) {}
    virtual void PedirReproducirSecuencia(const char* /*ruta*/) {}
    virtual void PedirReproducirSecuenciaAlt(const char* /*ruta*/) {}
};

// Plugs the shell's services in (null: the neutral ones again).
void PonerServiciosShell(IServiciosShell* servicios);
// Never null.
IServiciosShell* DarServiciosShell();
