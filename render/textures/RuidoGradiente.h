#pragma once
// Gradient noise in one, two and three dimensions over tables built once at start: the fire
// textures' heat and cooling come from it, and the sample data's ripple pictures too. The tables
// draw from presentation's own generator, never from the game's, so building them cannot
// disturb the lock-step simulation.
#include <cstdint>

class CRuidoGradiente {
public:
    // Seeds presentation's generator from the clock (plus one draw of it) and builds the tables.
    static void Iniciar();
    // Seeds presentation's generator with the seed and builds the tables: the same seed gives the
    // same noise.
    static void IniciarConSemilla(uint32_t semilla);
    static bool EstaIniciado() { return iniciado; }

    // Smooth noise, 0 at every integer lattice point; 0 everywhere before the tables are built.
    static float Ruido1(float x);
    static float Ruido2(float x, float y);
    static float Ruido3(float x, float y, float z);

private:
    static constexpr int kLado = 256;
    // Entries 256 to 513 repeat 0 to 257, so a corner index (a permutation entry plus a lattice
    // coordinate) never wraps.
    static constexpr int kEntradas = kLado + kLado + 2;

    static void ConstruirTablas();

    static bool iniciado;
    static int32_t permutacion[kEntradas];
    static float gradiente1[kEntradas];
    static float gradiente2[kEntradas][2];
    static float gradiente3[kEntradas][3];
};
