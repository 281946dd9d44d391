#pragma once
// What the world reads of the player's settings: the engine flag word ("FLAGS_ENGINE"), which
// starts the visual scenery and is copied to the render device every tick, and the difficulty;
// and what the recorder of saved games and sequences reads and writes: the mission, the game
// setup, the statistics, the last recording and the profile's paths. The shell's settings
// implement it and hand it to the world, which keeps it across missions.
#include <cstdint>
#include <optional>

#include "orders/JugadorPartida.h"

struct TEstadisticaJugador;

// The profile's paths of the last saved or loaded game and sequence.
enum TRutaPerfil : int32_t {
    RUTA_GUARDAR_PARTIDA = 0,   // "SAVE_GAME"
    RUTA_CARGAR_PARTIDA = 1,    // "LOAD_GAME"
    RUTA_GUARDAR_SECUENCIA = 2, // "SAVE_SEQUENCE"
    RUTA_CARGAR_SECUENCIA = 3,  // "LOAD_SEQUENCE"
};

class IConfiguracionJuego {
public:
    virtual ~IConfiguracionJuego() = default;

    virtual uint32_t DarFlagsEngine() const = 0;
    // The difficulty the game is played at; a mission's variants for other difficulties are not
    // read.
    virtual int32_t DarDificultad() const = 0;
    // The level a replayed sequence was recorded at, which the replay plays at instead of the
    // player's; none for a sequence that does not carry it.
    virtual void PonerDificultadSecuencia(std::optional<int32_t> /*nivel*/) {}
    // The statistics list of the last game: emptied, then filled a player at a time.
    virtual void VaciarEstadisticas() {}
    virtual void AnyadirEstadistica(const TEstadisticaJugador& /*estadistica*/) {}
    // The script-chat switch: whether lines that mission scripts write reach the chat.
    virtual bool ChatScriptActivo() const { return false; }
    // Whether the program was started with the command-line option of that name.
    virtual bool HayOpcionPrograma(const char* /*opcion*/) const { return false; }
    // The network game's sequence setting: 0 none, 1 record ("Grabar"), 2 replay ("Cargar").
    virtual int32_t DarSecuenciaRed() const { return 0; }
    // Frees the game setup's players.
    virtual void LiberarJugadoresPartida() {}

    // --- the recorder's ---
    // The mission file of the game; empty when there is none.
    virtual const char* DarFicheroMisionPartida() const { return ""; }
    virtual void PonerFicheroMisionPartida(const char* /*fichero*/) {}
    // The profile's "JUGADOR_SKIRMISH" flag.
    virtual bool DarJugadorSkirmish() const { return false; }
    virtual void PonerJugadorSkirmish(bool /*valor*/) {}
    // The wide name of the catalogue mission played; null outside a catalogue game.
    virtual const char16_t* DarNombreMisionCatalogo() const { return nullptr; }
    // The catalogue mission of that name becomes the game's; null or an unknown name: none.
    virtual void PonerMisionCatalogo(const char16_t* /*nombre*/) {}
    // The kind of game: 0 a single-player mission; 1 and 2 games set up from a player list.
    virtual int32_t DarTipoPartida() const { return 0; }
    virtual void PonerTipoPartida(int32_t /*tipo*/) {}
    // The game setup: its players, in order.
    virtual int32_t DarNumJugadoresPartida() const { return 0; }
    virtual const TJugadorPartida* DarJugadoresPartida() const { return nullptr; }
    // The array (from NuevoArrayJugadores, now the settings') replaces the setup, which is freed.
    virtual void PonerJugadoresPartida(TJugadorPartida* jugadores, int32_t cuenta) {
        LiberarArrayJugadores(jugadores, cuenta);
    }
    // The statistics list, as the last game filled it.
    virtual int32_t DarNumEstadisticas() const { return 0; }
    virtual const TEstadisticaJugador* DarEstadistica(int32_t /*indice*/) const { return nullptr; }
    // The recording of the last game: its bytes are copied; an empty one clears it.
    virtual void PonerUltimaSecuencia(const uint8_t* /*datos*/, int32_t /*tamano*/) {}
    virtual int32_t DarTamanoUltimaSecuencia() const { return 0; }
    virtual void PonerRutaPerfil(TRutaPerfil /*ruta*/, const char* /*valor*/) {}
    // Writes the player's profile; 0 on success.
    virtual int32_t GuardarPerfil() { return 0; }
};
