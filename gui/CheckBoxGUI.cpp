/*
 * Keeps the checked mark in the control's own state bits and flips it on a press, by mouse or by
 * Space. Only the mouse path notifies the parent, and it takes the parent's capture until the
 * release. Drawing has three forms, picked by the style: one cell with an extra pass when checked,
 * two neighbouring cells, or a plain filled box.
 */
#include "gui/CheckBoxGUI.h"

#include "gui/EstiloGUI.h"
#include "gui/VentanaGUI.h"
#include "gui/WidgetsGUI.h"
#include "platform/KeyCodes.h"
#include "render/draw/RenderContext.h"

namespace {

constexpr uint32_t kColorPulsado = 0xff404040;
constexpr int32_t kModoPulsado = 0x20024;

}  // namespace

int32_t CCheckBoxGUI::Init(const TDescControlGUI& desc, uint32_t nuevosFlags,
                           const char* parametros) {
    return CControlGUI::Init(desc, nuevosFlags, parametros);
}

void CCheckBoxGUI::Alternar() {
    Marcar(!Marcado());
}

bool CCheckBoxGUI::TeclaPulsada(uint32_t tecla, uint32_t) {
    if (tecla != plat::VK_SPACE) {
        return false;
    }
    Alternar();
    TocarSonidoWidget(*this, estilo != nullptr ? estilo->sonidoArriba : 0);
    return true;
}

bool CCheckBoxGUI::MovimientoRaton(int32_t px, int32_t py, uint32_t botones, bool dentro) {
    (void)CControlGUI::MovimientoRaton(px, py, botones, dentro);
    dentro ? AnyadirFlags(F_ROLLOVER) : QuitarFlags(F_ROLLOVER);
    return !TieneFlags(F_TRANSPARENTE);
}

bool CCheckBoxGUI::BotonRaton(int32_t, int32_t, uint32_t pulsado, int32_t boton, bool dentro) {
    // Read before the capture changes below, so the release that ends a drag outside is still
    // reported as handled.
    const bool capturaba = padre != nullptr && padre->DarHijoCapturado() == this;
    if (boton != kBotonIzquierdo) {
        return RespuestaRaton(dentro) || capturaba;
    }
    const bool pulsa = (pulsado & 1) != 0;
    if (padre != nullptr) {
        padre->CapturarRaton(this, pulsa);
    }
    // The box toggles on the press, not on the release.
    if (pulsa && !TieneFlags(F_DISABLED)) {
        // The state flips before the parent is told, so a handler that calls Marcado already gets
        // the new value.
        Alternar();
        if (padre != nullptr) {
            padre->NotificarEvento({this, kEventoWidget, kCheckBoxCambiado});
        }
    }
    dentro ? AnyadirFlags(F_ROLLOVER) : QuitarFlags(F_ROLLOVER);
    if (pulsa && dentro) {
        TocarSonidoWidget(*this, estilo != nullptr ? estilo->sonidoArriba : 0);
    }
    return RespuestaRaton(dentro) || capturaba;
}

bool CCheckBoxGUI::DobleClick(int32_t px, int32_t py, int32_t boton, bool dentro) {
    const bool capturaba = padre != nullptr && padre->DarHijoCapturado() == this;
    // A double click is ignored unless it falls inside or the box holds the capture.
    if (padre == nullptr || !(dentro || capturaba)) {
        return RespuestaRaton(dentro);
    }
    padre->CapturarRaton(this, true);
    // Passes 1 as the pressed word, so the second press of a quick pair toggles like the first:
    // two fast clicks bring the box back to where it was. The push button passes 0 here because it
    // fires on the release.
    return BotonRaton(px, py, 1, boton, dentro);
}

void CCheckBoxGUI::Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) {
    if (!Inicializado() || TieneFlags(F_HIDDEN) || estilo == nullptr) {
        return;
    }
    const uint32_t color = ColorEstadoGUI(*this, *estilo);
    const int32_t rect[4] = {x + dx, y + dy, w, h};
    if (estilo->textura != nullptr && estilo->TieneFlags(F_PUSHDRAW)) {
        // White leaves the texture untinted, because the disabled look then comes from the extra
        // pass below.
        const uint32_t colorTextura = estilo->TieneFlags(F_DISABLEDRAW) ? 0xffffffff : color;
        DibujarTexturaEstilo(contexto, rect, colorTextura, texX * estilo->anchoBloque,
                             texY * estilo->altoBloque, 0);
        if (TieneFlags(F_DISABLED) && estilo->TieneFlags(F_DISABLEDRAW)) {
            DibujarDeshabilitado(contexto, dx, dy);
        } else if (DarEstado() == ST_PUSHED || Marcado()) {
            DibujarPulsado(contexto, dx, dy);
        }
    } else if (estilo->textura != nullptr) {
        // Cell 0 unchecked, cell 1 checked.
        DibujarTexturaEstilo(contexto, rect, color, Marcado() ? estilo->anchoBloque : 0,
                             texY * estilo->altoBloque, 0);
    } else if (Marcado()) {
        // Without a texture only the checked box paints something; unchecked, the background shows
        // through.
        contexto->DibujarRectangulo(PuntoGUI(rect[0], rect[1]), PuntoGUI(rect[0] + w, rect[1] + h),
                                    color, true);
    }
}

void CCheckBoxGUI::DibujarDeshabilitado(CRenderContext* contexto, int32_t dx, int32_t dy) {
    if (estilo == nullptr) {
        return;
    }
    const int32_t rect[4] = {x + dx, y + dy, w, h};
    DibujarTexturaEstilo(contexto, rect, estilo->colorDeshabilitado, texX * estilo->anchoBloque,
                         texY * estilo->altoBloque, 0);
}

void CCheckBoxGUI::DibujarPulsado(CRenderContext* contexto, int32_t dx, int32_t dy) {
    if (estilo == nullptr) {
        return;
    }
    // Redraws the same cell darkened and one pixel right and down, over the pass already drawn by
    // Dibujar.
    const int32_t rect[4] = {x + dx + 1, y + dy + 1, w, h};
    DibujarTexturaEstilo(contexto, rect, kColorPulsado, texX * estilo->anchoBloque,
                         texY * estilo->altoBloque, kModoPulsado);
}
