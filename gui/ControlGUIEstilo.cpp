// The side of a control that reads its shared style. Until the styles and their resource manager
// land, a control holds no style: it draws nothing from one and posts no tooltip.
#include "gui/ControlGUI.h"

void CControlGUI::TomarEstilo() {
    estilo = nullptr;
}

void CControlGUI::DevolverEstilo() {
    estilo = nullptr;
}

CSuperficie* CControlGUI::DarTexturaEstilo() const {
    return nullptr;
}

bool CControlGUI::TexturaEstiloEstirada() const {
    return false;
}

void CControlGUI::DibujarTooltip(int32_t, int32_t) {}
