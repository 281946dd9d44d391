#pragma once
// The in-game interface until its own work lands: it holds no selection, so a soldier that goes
// leaves nothing to forget.
#include "world/IInterfazJuego.h"

class CInterfazJuego : public IInterfazJuego {
public:
    void OlvidarUnidad(int32_t, bool) override {}
};
