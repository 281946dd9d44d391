#pragma once
// The gradient-noise tables of the terrain and effect textures, built once after the start.

class CRuidoGradiente {
public:
    static void CrearTablas();
    static bool TablasCreadas();
};
