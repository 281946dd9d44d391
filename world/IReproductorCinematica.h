#pragma once
// An in-engine cinematic the world plays: stepped with the world, interpolated and drawn every
// frame. The world owns it; deleting it ends it. The 3D engine's cinematic player implements it.
#include <cstdint>

class IRenderContext;

class IReproductorCinematica {
public:
    virtual ~IReproductorCinematica() = default;

    virtual void Actualizar() = 0;
    virtual void ActualizarInterpolado(float a, float b) = 0;
    virtual void Render(IRenderContext* contexto) = 0;
    // Waits for the file's header and first block, then plays; returns without playing when
    // the file cannot be read. The defaults suit a player that has everything at hand.
    virtual void Tocar() {}
    // The first block is there.
    virtual bool EstaLista() const { return true; }
    // Opens the cinematic file and starts reading it in the background: 0, or the failure's
    // code. A file that cannot be opened need not fail here: the player then never gets ready.
    [[nodiscard]] virtual int32_t Abrir(const char* /*fichero*/) { return 0; }
};

// The maker of cinematic players the game mode installs while it has a display (the 3D
// engine's player reading through the sound library); without one, none is made and scripts
// play no cinematics. Returns the maker it replaced.
using TCrearReproductorCinematica = IReproductorCinematica* (*)();
TCrearReproductorCinematica PonerCreadorReproductorCinematica(TCrearReproductorCinematica crear);
// A new player of the installed maker, owned by the caller; null without a maker.
IReproductorCinematica* CrearReproductorCinematica();
