/*
 * Draws a row of the diplomacy screen from left to right: check box, colour bar, state text.
 * PonerAlianza stores what the bar and the text show, and Dibujar reads it on the next drawing;
 * the check mark comes from the base class and is independent of that state.
 */
#include "interface/FilaDiplomacia.h"

#include <algorithm>

#include "base/TablaTextos.h"
#include "gui/EstiloGUI.h"
#include "gui/WidgetsGUI.h"
#include "render/draw/RenderContext.h"

namespace {

// Indexed by the alliance state, so the order must follow the ALIANZA_ values. The null stands for
// no alliance, which shows no text.
constexpr const char* kClavesEstado[NUM_ESTADOS_ALIANZA] = {
    nullptr, "LTEXT_DIPLOMACIA_PEDIDA", "LTEXT_DIPLOMACIA_OFRECIDA", "LTEXT_DIPLOMACIA_ALIADOS"};
constexpr int32_t kSeparacion = 4;
constexpr int32_t kAnchoBarra = 24;
// A player colour may come without alpha; the bar is always drawn solid.
constexpr uint32_t kOpaco = 0xff000000;

}  // namespace

void CFilaDiplomacia::PonerAlianza(int32_t estado, uint32_t nuevoColor) {
    // Out-of-range states are held to the ends: 7 becomes 3 and -1 becomes 0.
    estadoAlianza = std::clamp(estado, int32_t(ALIANZA_NINGUNA), int32_t(ALIANZA_HECHA));
    color = nuevoColor;
}

const char* CFilaDiplomacia::DarClaveEstado(int32_t estado) {
    return estado >= 0 && estado < NUM_ESTADOS_ALIANZA ? kClavesEstado[estado] : nullptr;
}

// Needs a non-null style, which Dibujar checks first. The background goes down before the outline
// and the mark, or it would cover them. The mark is inset by 3 on each side: in a box of 20 it
// runs from 3 to 17.
void CFilaDiplomacia::DibujarCaja(CRenderContext* contexto, const int32_t caja[4]) const {
    const uint32_t colorCaja = ColorEstadoGUI(*this, *estilo);
    const TPuntoPantalla p1 = PuntoGUI(caja[0], caja[1]);
    const TPuntoPantalla p2 = PuntoGUI(caja[0] + caja[2], caja[1] + caja[3]);
    contexto->DibujarRectangulo(p1, p2, estilo->colorFondo, true);
    contexto->DibujarRectangulo(p1, p2, colorCaja, false);
    if (Marcado()) {
        contexto->DibujarRectangulo(PuntoGUI(caja[0] + 3, caja[1] + 3),
                                    PuntoGUI(caja[0] + caja[2] - 3, caja[1] + caja[3] - 3),
                                    colorCaja, true);
    }
}

void CFilaDiplomacia::Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) {
    if (!Inicializado() || TieneFlags(F_HIDDEN) || estilo == nullptr) {
        return;
    }
    // The box is a square as tall as the row, so the height also decides where the bar and the
    // text begin.
    const int32_t lado = h;
    const int32_t caja[4] = {x + dx, y + dy, lado, lado};
    DibujarCaja(contexto, caja);
    const int32_t xBarra = caja[0] + lado + kSeparacion;
    contexto->DibujarRectangulo(PuntoGUI(xBarra, caja[1] + 2),
                                PuntoGUI(xBarra + kAnchoBarra, caja[1] + lado - 2), color | kOpaco,
                                true);
    const char* clave = DarClaveEstado(estadoAlianza);
    const int32_t xMarca = xBarra + kAnchoBarra + kSeparacion;
    // The text takes what is left of the row. With a height of 20 and a width of 120, the bar runs
    // from 24 to 48, the text starts at 52 and gets 68. A row of width 50 would give -2, which is
    // held to 0, and the text is left out.
    const int32_t marca[4] = {xMarca, caja[1], std::max(w - (xMarca - caja[0]), 0), lado};
    if (clave != nullptr && marca[2] > 0) {
        DibujarTextoCajaGUI(contexto, *estilo, ::DarTexto(clave), marca, estilo->colorTexto);
    }
}
