#pragma once
// An overlay of the in-game interface, registered by id in its drawing table, which steps it every
// frame and tick, draws it in a world pass and a screen pass and asks whether the mouse is over
// it. Only registered elements are drawn; a suspended one (the interface routes input to a screen
// of its own) is neither updated per frame nor drawn.
#include <cstdint>

class CMundo;
class IInterfazJuego;
class IObjetos3D;
class IRenderContext;

// The interface of the world's game mode; null for a headless world.
IInterfazJuego* DarInterfazDe(const CMundo* mundo);

class CElementoVisual {
public:
    CElementoVisual() = default;
    // Leaves its table.
    virtual ~CElementoVisual();
    CElementoVisual(const CElementoVisual&) = delete;
    CElementoVisual& operator=(const CElementoVisual&) = delete;

    virtual bool EstaBajoPunto(float /*x*/, float /*y*/, IRenderContext* /*contexto*/) {
        return false;
    }
    // The screen pass and the world pass.
    virtual void Dibujar(IRenderContext* /*contexto*/) {}
    virtual void DibujarMundo(IRenderContext* /*contexto*/) {}
    virtual void ActualizarFrame(IRenderContext* /*contexto*/, float /*fraccion*/) {}
    virtual void ActualizarTick() {}

    // Leaves any table, then joins this one with the kind. Without a table it stays
    // unregistered. 0.
    int Registrar(IObjetos3D* tabla, int32_t clase);
    void Quitar();
    void PonerSuspendido(bool suspendido) { bSuspendido = suspendido ? 1 : 0; }

    bool EstaRegistrado() const { return bRegistrado != 0; }
    bool EstaSuspendido() const { return bSuspendido != 0; }
    int32_t DarId() const { return nId; }
    int32_t DarClase() const { return nClase; }
    IObjetos3D* DarTabla() const { return pTabla; }

protected:
    uint8_t bRegistrado = 0;
    IObjetos3D* pTabla = nullptr;
    int32_t nId = -1;
    int32_t nClase = 0;
    int32_t bSuspendido = 0;
};
