#pragma once
// What the troop overlays ask of the in-game interface's drawing table: registration by id (the
// icons, kind 2, also go into a list of their own), the list of the icons shown this frame, the
// table's clock (ticks of 0.1, interpolated per frame), textures from its cache, text in the
// interface's font, and the colours, frame time and game type the shell keeps. The interface implements it; a headless world has none, and its overlays stay
// unregistered.
#include <cstdint>

#include "base/Lista.h"

class CElementoVisual;
class CIconosTropa;
class CSuperficie;
class IRenderContext;

// Kinds of drawn elements.
enum : int32_t { ELEMENTO_PENDONES = 1, ELEMENTO_ICONOS = 2, ELEMENTO_PENDON_REUNION = 3 };

class IObjetos3D {
public:
    virtual ~IObjetos3D() = default;

    // Files the element and answers the id the table gave it.
    virtual int32_t Registrar(CElementoVisual* elemento) = 0;
    // The element of that id leaves the table (and the icon list).
    virtual void Quitar(int32_t id) = 0;
    // The icons shown so far in this frame, in registration order.
    virtual CLista<CIconosTropa*>* DarIconosMostrados() = 0;
    virtual float DarReloj() const = 0;
    // A texture of the table's cache by file name; null when it cannot be loaded.
    virtual CSuperficie* CargarTextura(const char* nombre) = 0;
    // Text at a screen point in the interface's font, white over a black shadow.
    virtual void Imprimir(IRenderContext* contexto, float x, float y, const char* texto) = 0;
    // A civilization colour by its index, or its highlight.
    virtual uint32_t DarColor(int32_t indice, bool resaltado) const = 0;
    // The frame's time in milliseconds.
    virtual uint32_t DarTiempoFrame() const = 0;
    // The settings' game type: 2 for the multiplayer and skirmish set-up, where badges show the
    // player number.
    virtual int32_t DarTipoPartida() const { return kTipoPartidaMision; }

    static constexpr int32_t kTipoPartidaMision = 0;
    static constexpr int32_t kTipoPartidaMultijugador = 2;
};
