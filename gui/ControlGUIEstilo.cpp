// The side of a control that reads its shared style: taking and giving back the style, the
// style's texture and the tooltip drawn in the style's colours and font.
#include "gui/ControlGUI.h"
#include "gui/EstiloGUI.h"
#include "gui/GestorRecursosGUI.h"
#include "gui/ServiciosGUI.h"
#include "gui/VentanaGUI.h"
#include "render/device/Textura.h"

namespace {

// Updates a posted tooltip lives for: one per logic step.
constexpr int32_t kVidaTooltip = 15;

}  // namespace

void CControlGUI::TomarEstilo() {
    CGestorRecursosGUI* gestor = nombreEstilo[0] != '\0' ? DarGestor() : nullptr;
    estilo = gestor != nullptr ? gestor->DarEstilo(nombreEstilo) : nullptr;
}

void CControlGUI::DevolverEstilo() {
    if (estilo == nullptr) {
        return;
    }
    // A parent already ended has no manager left to give the style back to.
    CGestorRecursosGUI* gestor = DarGestor();
    if (gestor != nullptr) {
        gestor->LiberarEstilo(estilo);
    }
    estilo = nullptr;
}

CSuperficie* CControlGUI::DarTexturaEstilo() const {
    return estilo != nullptr ? estilo->textura : nullptr;
}

bool CControlGUI::TexturaEstiloEstirada() const {
    return estilo != nullptr && (estilo->flags & F_TEXSCALE) != 0;
}

void CControlGUI::DibujarTooltip(int32_t, int32_t) {
    if (estilo == nullptr || estilo->fuenteTooltip == nullptr || textoTooltip == nullptr ||
        idTooltip != -1) {
        return;
    }
    int32_t px = x + w;
    int32_t py = y;
    SumarPosicionPadres(&px, &py);
    IServiciosGUI* servicios = DarServiciosGUI();
    // The id is not kept: the tooltip is posted again each update and expires by itself once
    // the mouse leaves.
    servicios->PonerTooltip(textoTooltip, px, py, estilo->colorFondoTooltip,
                            estilo->colorMarcoTooltip, estilo->colorTextoTooltip);
    servicios->PonerFuenteTooltip(estilo->fuenteTooltip);
    servicios->PonerVidaTooltip(kVidaTooltip);
}

