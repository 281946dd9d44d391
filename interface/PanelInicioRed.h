#pragma once
// The network start screen "InicioRed", shown while a network game waits for its players: one row
// per player of the game setup (the child whose id is the player's index) with the player's name,
// colour, team and whether it is ready, and the network layer's progress lines. Until the colour
// and team buttons of the game setup exist, "COLOR" and "EQUIPO" are plain buttons with text.
#include <cstdint>

#include "gui/VentanaGUI.h"

class CPanelInicioRed : public CVentanaGUI {
public:
    static constexpr const char* kTipo = "InicioRed";

    void HijosCreados() override;
    // The first player of that name reads ready.
    void MarcarListo(const char16_t* nombre);
    // A progress line below the others, in "TextoRed" when the layout has it.
    void AnyadirTexto(const char16_t* texto);

private:
    void PonerEnFila(CControlGUI* fila, const char* nombre, const char16_t* texto) const;
};
