#pragma once
// The preview of a saved game: presentation draws the world into a small render target and reads
// its pixels back. The shell plugs the implementation in; headless there is none and a save
// stores a black picture.
#include <cstdint>

class CMundo;

class IMiniaturaPartida {
public:
    virtual ~IMiniaturaPartida() = default;
    // Draws the world into a target of ancho x alto and copies its 32-bit pixels, row by row,
    // into pixeles. False (pixeles untouched) when it cannot.
    virtual bool Dibujar(CMundo* mundo, int32_t ancho, int32_t alto, uint32_t* pixeles) = 0;
};

// The process's preview service; null for none.
void PonerMiniaturaPartida(IMiniaturaPartida* miniatura);
IMiniaturaPartida* DarMiniaturaPartida();
