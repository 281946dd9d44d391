/*
 * Paints a rectangle in the chosen player colour and then draws the ordinary button over it.
 */
#include "frontend/BotonColorGUI.h"

#include "frontend/ServiciosShell.h"
#include "gui/WidgetsGUI.h"
#include "render/draw/RenderContext.h"

void CBotonColorGUI::PonerColor(int32_t indice) {
    // The colour is looked up once, here, and kept for drawing. Index 0 is stored both for no
    // colour and for player colour 0, so indiceColor alone cannot tell them apart.
    color = indice < 0 ? kSinColor : DarServiciosShell()->DarColorJugador(indice);
    indiceColor = indice < 0 ? 0 : indice;
}

void CBotonColorGUI::Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) {
    if (!Inicializado() || TieneFlags(F_HIDDEN)) {
        return;
    }
    // The colour moves with the face while the button is held down.
    const int32_t hundido = DarEstado() == ST_PUSHED ? 1 : 0;
    const int32_t x0 = DarX() + dx + hundido;
    const int32_t y0 = DarY() + dy + hundido;
    contexto->DibujarRectangulo(PuntoGUI(x0, y0), PuntoGUI(x0 + DarAncho(), y0 + DarAlto()), color,
                                true);
    CBotonGUI::Dibujar(contexto, dx, dy);
}
