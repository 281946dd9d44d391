#pragma once
// The player of a sequence's camera path until the camera's own work lands: it names the ".cam"
// file of a sequence (the name cut at its first "." with ".cam" appended) but reads no path, so a
// load always fails and the game mode drops the player again.
#include <cstdint>

class IModoJuego;

class CSecuenciaCamara {
public:
    static constexpr int kLongNombre = 256;

    // The camera path of the sequence file. 0 on success; 1: no path could be read.
    [[nodiscard]] int32_t Cargar(const char* nombre, IModoJuego* modo);
    // One logic step of the path.
    void Paso() { ++pasos; }

    const char* DarFichero() const { return fichero; }
    int32_t DarPasos() const { return pasos; }

private:
    char fichero[kLongNombre] = "";
    int32_t pasos = 0;
};
