#pragma once
// The main in-game menu ("MenuInGame"), one class for each kind of game: its "RelojMenu" shows the
// game clock, its style's sound plays as it comes up, and F10 closes it as Escape does. Its
// buttons go to the menu controller, which decides where to go next.
#include <cstdint>
#include <string>

#include "gui/VentanaGUI.h"

class CMenuInGame : public CVentanaGUI {
public:
    void Activar() override;
    bool TeclaPulsada(uint32_t tecla, uint32_t datos) override;

    // The clock line of the menu: the localized timer format with the clock's text, or the
    // format as it stands when its conversions do not take one text.
    static std::u16string TextoReloj(const char16_t* reloj);

protected:
    void PonerReloj();
};

// A single-player mission: while a recorded game plays back, nothing of it can be saved.
class CMenuInGameSingle : public CMenuInGame {
public:
    void Activar() override;
};

// A network game runs on behind the menu, so its clock moves.
class CMenuInGameMulti : public CMenuInGame {
public:
    void Tick(uint32_t tiempo) override;
};

// A skirmish's menu has nothing of its own.
class CMenuInGameSkirmish : public CMenuInGame {};
