#pragma once
// One player of a game setup as the menus fill it and a recorded sequence keeps it: the settings
// hold arrays of these, and the recorder writes and rebuilds them.
#include <cstdint>

constexpr int kLongTextoJugadorPartida = 256;
// Players of one game: the visibility mask keeps one bit per player.
constexpr int32_t kMaxJugadoresPartida = 16;

// A troop created for a player at the start of a game.
struct TTropaInicial {
    char nombre[kLongTextoJugadorPartida];
    int32_t valor;  // passed on to the troop's creation
};

// One player of a game setup, and the element of the computer-player arrays.
struct TJugadorPartida {
    char16_t nombre[kLongTextoJugadorPartida];
    char raza[kLongTextoJugadorPartida];
    int32_t color;
    int32_t equipo;
    bool cpu;  // brain "CPU"; otherwise "HUMANA"
    bool razaAleatoria;
    TTropaInicial* tropas;  // owned
    int32_t numTropas;
    float posicion[2];  // x, z of the start
    int32_t idMaquina;
};

// A zeroed array of players; null for a count outside 1 to kMaxJugadoresPartida or no memory.
TJugadorPartida* NuevoArrayJugadores(int32_t cuenta);
// Frees each entry's start troops, then the array; the pointer and the count become 0.
void LiberarArrayJugadores(TJugadorPartida*& jugadores, int32_t& cuenta);
