#pragma once
// A button of the map panel ("BotonMiniMapa"): it draws one cell of its style's texture, the
// column chosen by its state (0 normal, 1 under the mouse, 2 pushed, 3 disabled) and the row by
// its texture cell.
#include <cstdint>

#include "gui/BotonGUI.h"

class CBotonMiniMapa : public CBotonGUI {
public:
    static constexpr const char* kTipo = "BotonMiniMapa";

    void Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) override;
    // The texture column of the button's state.
    int32_t ColumnaEstado() const;
};
