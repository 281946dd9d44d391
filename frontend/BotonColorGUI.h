#pragma once
// A player's colour button ("BotonColor"): the button filled with the player's colour.
#include <cstdint>

#include "gui/BotonGUI.h"

class CBotonColorGUI : public CBotonGUI {
public:
    static constexpr uint32_t kSinColor = 0xFFFFFFFF;

    // A negative index: no colour (white, index 0); otherwise the player colour of the index.
    void PonerColor(int32_t indice);
    void Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) override;

    uint32_t DarColor() const { return color; }
    int32_t DarIndiceColor() const { return indiceColor; }

private:
    uint32_t color = kSinColor;
    int32_t indiceColor = 0;
};
