#pragma once
// The large icon of a structure in the info zone: its picture, the hit points the local side
// knows at the left and, while it trains, the progress of the front entry at the right.
#include "interface/IconoTropaInfo.h"

class CIconoEstructuraInfo : public CIconoZonaInfo {
public:
    static constexpr uint32_t kColorEntrenamiento = 0xFF0000FF;
    static constexpr uint32_t kNegro = 0xFF000000;

protected:
    void DibujarBarras(CRenderContext* contexto, int32_t x0, int32_t y0) override;
};
