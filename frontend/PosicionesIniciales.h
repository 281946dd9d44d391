#pragma once
// The start positions of a skirmish or network game: the members of a team sit next to each
// other, the largest teams are placed first, and each team takes the position that lies farthest
// from all the others, with coin flips among equal choices. It runs on one machine (the skirmish
// player's or the host's), which sends the result, so the draws need not match anywhere else.
#include <cstdint>
#include <vector>

struct TJugadorMenu;

// A point of the map's ground (x, z).
struct TPosicionInicial {
    float x = 0.0f;
    float z = 0.0f;
};

// The source of the coin flips and shuffles: values 0 to 32767.
using FAleatorio15 = int32_t (*)();

// One position per player, in the players' order; (0, 0) for a player left without one (more
// players than positions). The draws come from the given source (presentation's by default).
std::vector<TPosicionInicial> AsignarPosicionesIniciales(
    const std::vector<const TJugadorMenu*>& jugadores,
    const std::vector<TPosicionInicial>& posiciones, FAleatorio15 aleatorio = nullptr);
