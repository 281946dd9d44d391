#pragma once
// What the multiplayer manager asks of the game mode that owns it: load the mission when the
// host announces the game, start play, the network start screen and its ready marks, the replay
// of a network game's sequence and the end of a game that cannot go on. The shell's game mode
// implements it; tests plug in fakes that record the calls.
#include <cstdint>

class IModoRed {
public:
    virtual ~IModoRed() = default;

    // Loads the mission of the settings (the manager's game start runs inside). 0, or the load's
    // error.
    virtual int32_t CargarMisionRed() = 0;
    // Play starts: the network start screen goes, the world starts.
    virtual void EmpezarJuegoRed() = 0;
    // Whether the game still waits for the network start.
    virtual bool EsperandoInicioRed() const = 0;
    // The network start screen: shown or removed, and a player's line marked ready.
    virtual void MostrarInicioRed(bool /*mostrar*/) {}
    virtual void MarcarJugadorListo(const char16_t* /*nombre*/) {}
    // The recorder replays the sequence file.
    virtual void ReproducirSecuenciaRed(const char* /*fichero*/) {}
    // The game cannot go on on this machine: the user is told the text and the menus follow.
    virtual void AbandonarPartidaRed(const char* /*texto*/) {}
    // The main loop's frame time minus its logic-step time, for the statistics.
    virtual int32_t DarTiempoFrameMenosPaso() const { return 0; }
    // A steady millisecond clock for the host change's time limit.
    virtual uint32_t DarMilisegundos() const = 0;
};
