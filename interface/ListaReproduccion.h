#pragma once
// The sequence play list until the camera's own work lands: it reads no list file, so a load
// always fails and it never asks the game mode for a sequence.
#include <cstdint>

class IModoJuego;

class CListaReproduccion {
public:
    // The play list file. 0 on success; 1: no list could be read (the list stays unloaded).
    [[nodiscard]] int32_t Cargar(const char* nombre, IModoJuego* modo);
    bool EstaCargada() const { return cargada; }
    // One logic step of a loaded list.
    void Paso() { ++pasos; }
    int32_t DarPasos() const { return pasos; }

private:
    bool cargada = false;
    int32_t pasos = 0;
};
