#pragma once
// An in-engine cinematic the world plays: stepped with the world, interpolated and drawn every
// frame. The world owns it; deleting it ends it. The 3D engine's cinematic player implements it.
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
};
