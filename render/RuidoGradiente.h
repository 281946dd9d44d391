#pragma once
// The gradient-noise tables of the terrain and effect textures. Until the renderer lands there
// are no tables: the start-up calls CrearTablas at its place in the order, and it builds nothing.

class CRuidoGradiente {
public:
    static void CrearTablas();
};
