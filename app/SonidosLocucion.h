#pragma once
// The voice-overs of cut scenes played through the game's sound manager: the definition of the
// line's four-character code at full volume, its first sample's length deciding how long the
// line lasts. Without a sound manager no line sounds.
#include "interface/EscenaInterfaz.h"

class CSonidosLocucion final : public ISonidosLocucion {
public:
    bool Tocar(const char* codigo, int32_t* sonido, int32_t* milisegundos) override;
    void Parar(int32_t sonido) override;
};
