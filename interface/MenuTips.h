#pragma once
// "MenuTips": the mission's tips one step at a time, as far as the player has reached; "Next",
// "Prev", Page Up/Down and the arrows move, End goes to the last step (opening every step) and
// Home to the first. F11 closes it.
#include <cstdint>

#include "frontend/MenuVentana.h"

struct TDatosTutorial;

class CMenuTips : public CMenuVentana {
public:
    static constexpr const char* kTipo = "MenuTips";
    // Characters of a step's title shown.
    static constexpr int kLongTitulo = 255;

    // The interface's tips, from the step they stand at.
    void Activar() override;
    bool NotificarEvento(const TEventoGUI& evento) override;
    bool TeclaPulsada(uint32_t tecla, uint32_t datos) override;

    const TDatosTutorial* DarDatos() const { return datos; }

private:
    // The current step's title and text; the buttons that cannot move disabled.
    void Mostrar() const;
    void Anterior();
    void Siguiente();

    // The interface's own record: the steps the player opens here stay open.
    TDatosTutorial* datos = nullptr;
};
