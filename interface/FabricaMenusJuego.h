#pragma once
// The screens of the in-game menu layouts by their type words (any letter case): the main menu of
// the settings' kind of game, the front end's option screens, the confirmation screen and the
// in-game screens of their own; every other word goes to the toolkit's generic screen factory.
#include "gui/FabricaGUI.h"

class CFabricaMenusJuego : public CFabricaGUI {
public:
    CControlGUI* Crear(const char* tipo) override;
};
