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
    // Starts playing once the header and first block are read. A player that reads everything
    // before it is kept is ready at once.
    virtual void Tocar() {}
    virtual bool EstaLista() const { return true; }
    // Opens the cinematic file and starts reading it in the background: 0, or the failure's
    // code. A player that reads nothing opens anything.
    [[nodiscard]] virtual int32_t Abrir(const char* /*fichero*/) { return 0; }
};

// The maker of cinematic players the shell installs (the sound library's reader); without one,
// none is made. Returns the maker it replaced.
using TCrearReproductorCinematica = IReproductorCinematica* (*)();
TCrearReproductorCinematica PonerCreadorReproductorCinematica(TCrearReproductorCinematica crear);
// A new player of the installed maker, owned by the caller; null without a maker.
IReproductorCinematica* CrearReproductorCinematica();
