/*
 * Extends the icon button with a private copy of its order, an overlay for automatic use and
 * clicks that tell the mouse button. Init copies the order and borrows the overlay style, drawing
 * lays the face over the base's picture, and a press goes to the parent as an event. The overlay
 * style is held until End, the destructor or another Init gives it back.
 */
#include "interface/BotonOrden.h"

#include <cmath>
#include <numbers>

#include "base/TablaTextos.h"
#include "frontend/ServiciosShell.h"
#include "gui/EstiloGUI.h"
#include "gui/GestorRecursosGUI.h"
#include "gui/ServiciosGUI.h"
#include "gui/VentanaGUI.h"
#include "render/device/RenderDevice.h"

namespace {

// Updates a posted tooltip lives, as the GUI's own tooltips.
constexpr int32_t kVidaTooltipOrden = 15;
// The pulse is added to the icon already drawn: blended over it, its dark half would cover the
// icon with black.
constexpr int32_t kModoPulso = int32_t(kEstadoTextura | kEstadoAditivo | kEstadoFiltroPunto);

}  // namespace

CBotonOrden::~CBotonOrden() {
    SoltarEstiloAutomatico();
}

int32_t CBotonOrden::Init(const TDescControlGUI& desc, uint32_t nuevosFlags,
                          const char* parametros) {
    SoltarEstiloAutomatico();
    orden = desc.parametro != nullptr ? *static_cast<const TParametroOrden*>(desc.parametro)
                                      : TParametroOrden{};
    TDescControlGUI propia = desc;
    // The base gets the address of the button's own copy, which lives as long as the button, and
    // not that of the caller's block.
    propia.parametro = &orden;
    if (CBotonGUI::Init(propia, nuevosFlags, parametros) != 0) return 1;
    indiceTooltip = -1;
    automaticaPosible = false;
    automatica = false;
    // A missing manager or style does not make Init fail: the pointer stays null and the overlay
    // is left out.
    if (CGestorRecursosGUI* gestor = DarGestor()) {
        estiloAutomatico = gestor->BuscarEstilo(kEstiloAutomatico);
    }
    return 0;
}

void CBotonOrden::End() {
    SoltarEstiloAutomatico();
    CBotonGUI::End();
}

void CBotonOrden::SoltarEstiloAutomatico() {
    if (estiloAutomatico == nullptr) return;
    if (CGestorRecursosGUI* gestor = DarGestor()) gestor->LiberarEstilo(estiloAutomatico);
    estiloAutomatico = nullptr;
}

void CBotonOrden::Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) {
    CBotonGUI::Dibujar(contexto, dx, dy);
    if (automaticaPosible && Inicializado() && !TieneFlags(F_HIDDEN)) {
        DibujarCara(contexto, dx, dy);
    }
}

// A cosine with a period of 1024 ms, scaled to run between 0.5 and 0. Time 0 gives 0xFF7F663E
// (255, 205 and 124 halved and cut), and time 512 gives black, which adds nothing to the icon.
uint32_t CBotonOrden::ColorPulso(uint32_t tiempo) {
    const double fase = double(tiempo % 1024) * std::numbers::pi / 512.0;
    const double f = (std::cos(fase) + 1.0) * 0.25;
    const auto canal = [f](double maximo) { return uint32_t(f * maximo) & 0xFF; };
    return 0xFF000000u | (canal(255.0) << 16) | (canal(205.0) << 8) | canal(124.0);
}

void CBotonOrden::DibujarCara(CRenderContext* contexto, int32_t dx, int32_t dy) {
    if (!automaticaPosible) return;
    const int32_t hundido = DarEstado() == ST_PUSHED ? 1 : 0;
    const int32_t rect[4] = {x + dx + hundido, y + dy + hundido, w, h};
    if (automatica && estilo != nullptr) {
        const uint32_t tiempo = DarServiciosShell()->DarTiempoFrame();
        // Uses the same cell as the icon below, so the added light falls exactly on its picture.
        DibujarTexturaEstilo(contexto, rect, ColorPulso(tiempo), texX * estilo->anchoBloque,
                             texY * estilo->altoBloque, kModoPulso);
    }
    DibujarSuperpuesto(contexto, rect);
}

// The overlay is drawn with the overlay style in the place of the button's own for the call.
void CBotonOrden::DibujarSuperpuesto(CRenderContext* contexto, const int32_t rect[4]) {
    if (estiloAutomatico == nullptr || estiloAutomatico->textura == nullptr) return;
    CEstiloGUI* propio = estilo;
    estilo = estiloAutomatico;
    if (estilo->TieneFlags(F_TEXFRAME)) {
        DibujarMarco(contexto, rect, 0xFFFFFFFF, 0, 0, estilo->padX, estilo->padY, 0);
    } else {
        // Column 1 of the overlay style shows automatic use on, column 0 shows it off.
        DibujarTexturaEstilo(contexto, rect, 0xFFFFFFFF, (automatica ? 1 : 0) * estilo->anchoBloque,
                             0, 0);
    }
    // Put back before returning, since later drawing and the tooltip read this member.
    estilo = propio;
}

void CBotonOrden::DibujarTooltip(int32_t px, int32_t py) {
    CBotonGUI::DibujarTooltip(px, py);
    if (indiceTooltip < 0 || textoTooltip != nullptr || estilo == nullptr ||
        estilo->fuenteTooltip == nullptr) {
        return;
    }
    const char16_t* texto = DarTextoPorIndice(indiceTooltip);
    if (texto == nullptr || texto[0] == u'\0') return;
    IServiciosGUI* servicios = DarServiciosGUI();
    servicios->PonerTooltip(texto, px, py, estilo->colorFondoTooltip, estilo->colorMarcoTooltip,
                            estilo->colorTextoTooltip);
    servicios->PonerFuenteTooltip(estilo->fuenteTooltip);
    servicios->PonerVidaTooltip(kVidaTooltipOrden);
}

// The parent handles the event while the button is down; it goes back to normal afterwards.
void CBotonOrden::Pulsar(uint32_t, int32_t boton) {
    PonerEstado(ST_DOWN);
    const int32_t tipo = boton == kBotonIzquierdo  ? kEventoClicIzquierdo
                         : boton == kBotonDerecho ? kEventoClicDerecho
                                                  : kEventoOtroBoton;
    if (padre != nullptr) padre->NotificarEvento({this, tipo, 1});
    PonerEstado(ST_NORMAL);
}
