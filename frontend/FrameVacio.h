#pragma once
// An empty frame: the display's back buffer cleared to opaque black through a render context of
// its own, then shown. What a mode draws while it has nothing else to show, with what it draws over
// it (the cursor, overlays).
#include <cstdint>
#include <functional>

#include "render/draw/RenderContext.h"
#include "render/draw/Vista.h"

class CDisplayDevice;

class CFrameVacio {
public:
    // Binds the context to the display's back buffer; 1 when there is no display or it has no
    // render device (nothing is drawn then).
    [[nodiscard]] int32_t Init(CDisplayDevice* nuevoDisplay);
    void End();
    // One frame: scene, cleared context, what encima draws in it (when given), present. Nothing
    // while the display cannot be used.
    void Dibujar(const std::function<void(CRenderContext*)>& encima = {});
    // The same frame, drawn and shown only when the screen does not already show it: a wait
    // shows one frame over and over, and costs next to nothing so.
    void DibujarSiCambia(const std::function<void(CRenderContext*)>& encima = {});

    const CRenderContext& DarContexto() const { return contexto; }

private:
    // The cleared context and what encima draws, inside the scene.
    void DibujarEscena(const std::function<void(CRenderContext*)>& encima);

    CDisplayDevice* display = nullptr;
    CRenderContext contexto;
};
