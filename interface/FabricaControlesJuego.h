#pragma once
// The widgets of the in-game layouts by their type words (any letter case); every other word goes
// to the toolkit's generic control factory. One instance serves every reader of an in-game layout.
#include "gui/FabricaGUI.h"

class CFabricaControlesJuego : public CFabricaGUI {
public:
    CControlGUI* Crear(const char* tipo) override;
};

CFabricaGUI* DarFabricaControlesJuego();
