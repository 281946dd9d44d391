#pragma once
// What the game mode asks of the minimap widget for the world's debug shape view: the widget
// keeps the view, tells where its map area lies on the screen, and draws the view's picture over
// it in a pass of its own. The minimap of the interface's root screen takes the slot below while
// it lives, so the game mode finds it without knowing the screens.
#include "map/IRenderContext.h"

class CRenderContext;
class CVistaDepuracionMapa;

class IMiniMapaDepuracion {
public:
    virtual ~IMiniMapaDepuracion() = default;

    // The world's debug shape view the widget shows; null takes it away.
    virtual void PonerVistaDepuracion(CVistaDepuracionMapa* vista) = 0;
    virtual CVistaDepuracionMapa* DarVistaDepuracion() const = 0;
    // The widget's map area on the screen, in pixels.
    virtual TRectViewport DarAreaMapa() const = 0;
    // Draws the view's picture over the map area into the active context.
    virtual void DibujarDepuracion(CRenderContext* contexto) = 0;
};

// The root screen's minimap while it lives; null when there is none.
void PonerMiniMapaDepuracion(IMiniMapaDepuracion* miniMapa);
IMiniMapaDepuracion* DarMiniMapaDepuracion();
