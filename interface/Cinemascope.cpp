/*
 * Moves a step counter up to kPasos, or back down to zero once closing, and draws black over the
 * view in proportion to it. Paso changes the counter and Dibujar only reads it, so the drawing
 * rate does not affect the timing. The same counter drives either two bands or a fade of the whole
 * view.
 */
#include "interface/Cinemascope.h"

#include <algorithm>

#include "render/draw/RenderContext.h"

namespace {

// The bands' full height is a fifth of the view: 1 % of it per tick.
constexpr float kAltoBandaPorPaso = 0.01f;
// Twenty steps of 12.75 reach 255, fully opaque.
constexpr float kAlfaPorPaso = 255.0f * 0.05f;

}  // namespace

int32_t CCinemascope::InitTexto(const TDescControlGUI& desc, const char* textoInicial,
                                uint32_t nuevosFlags, const char* parametros) {
    const int32_t error = CStaticGUI::InitTexto(desc, textoInicial, nuevosFlags, parametros);
    progreso = 0;
    cerrando = false;
    fundido = false;
    return error;
}

void CCinemascope::Paso() {
    if (!cerrando) {
        progreso = std::min(progreso + 1, kPasos);
        return;
    }
    if (TieneFlags(F_KILL)) return;
    progreso = std::max(progreso - 1, 0);
    // Kept as the last statement because the parent may let go of the widget here.
    if (progreso == 0 && DarPadre() != nullptr) DarPadre()->QuitarHijo(this);
}

void CCinemascope::Dibujar(CRenderContext* contexto, int32_t /*dx*/, int32_t /*dy*/) {
    if (contexto == nullptr || progreso == 0) return;
    TRectViewport vista;
    contexto->DarViewport(&vista);
    const float ancho = float(vista.ancho);
    const float alto = float(vista.alto);
    const uint32_t alfa = uint32_t(float(progreso) * kAlfaPorPaso);
    const uint32_t color = alfa << 24;
    if (fundido) {
        contexto->DibujarRectangulo({0.0f, 0.0f}, {ancho, alto}, color, true);
        return;
    }
    // At step 20 each band covers 0.2 of the height; at step 10, 0.1.
    const float banda = alto * float(progreso) * kAltoBandaPorPaso;
    contexto->DibujarRectangulo({0.0f, 0.0f}, {ancho, banda}, color, true);
    contexto->DibujarRectangulo({ancho, alto}, {0.0f, alto - banda}, color, true);
}
