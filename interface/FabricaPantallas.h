#pragma once
// The screens of the in-game layouts by their type words (any letter case); every other word goes
// to the toolkit's generic screen factory. One instance serves every reader of an in-game layout.
#include "gui/FabricaGUI.h"

class CFabricaPantallas : public CFabricaGUI {
public:
    CControlGUI* Crear(const char* tipo) override;
};

CFabricaGUI* DarFabricaPantallas();
