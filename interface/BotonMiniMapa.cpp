/*
 * Draws a map panel button as one cell of its style's texture, choosing the column anew at each
 * draw.
 */
#include "interface/BotonMiniMapa.h"

#include "gui/EstiloGUI.h"

namespace {

// The values are texture columns, so their numbers must follow the image.
enum : int32_t { COLUMNA_NORMAL = 0, COLUMNA_ENCIMA = 1, COLUMNA_PULSADO = 2, COLUMNA_DESHABILITADO = 3 };

}  // namespace

// The order of the tests is the priority: disabled hides pushed, and pushed hides the mouse being
// over.
int32_t CBotonMiniMapa::ColumnaEstado() const {
    if (TieneFlags(F_DISABLED)) return COLUMNA_DESHABILITADO;
    if (DarEstado() == ST_PUSHED || DarEstado() == ST_DOWN) return COLUMNA_PULSADO;
    return TieneFlags(F_ROLLOVER) ? COLUMNA_ENCIMA : COLUMNA_NORMAL;
}

void CBotonMiniMapa::Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) {
    if (!Inicializado() || TieneFlags(F_HIDDEN) || estilo == nullptr) return;
    const int32_t rect[4] = {dx + x, dy + y, w, h};
    DibujarTexturaEstilo(contexto, rect, 0xFFFFFFFF, ColumnaEstado() * estilo->anchoBloque,
                         texY * estilo->altoBloque, 0);
}
