#pragma once
// "MenuOpciones": the root of the options. Its buttons lead to the game, sound and video options
// and the profiles (the controller's navigation); the sound options are disabled while the game
// sound has not been started.
#include "frontend/MenuVentana.h"

class CMenuOpciones : public CMenuVentana {
public:
    void Activar() override;
};
