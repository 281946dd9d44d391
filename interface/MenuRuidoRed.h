#pragma once
// "MenuRuidoRed": the network noise a test of a network game plays under: the loss (its period on
// a slider, its duration typed), the latency and the lag, in milliseconds. "Apply" and leaving
// the screen put them into the network layer.
#include <cstdint>

#include "frontend/MenuVentana.h"

class CMenuRuidoRed : public CMenuVentana {
public:
    static constexpr const char* kTipo = "MenuRuidoRed";

    // The controls from the network layer's settings; a negative one shows as 0.
    void Activar() override;
    // Leaving applies what the controls show.
    void Desactivar() override;
    bool NotificarEvento(const TEventoGUI& evento) override;

    // The controls' values into the network layer.
    void Aplicar() const;

private:
    void PonerSlider(const char* nombre, int32_t valor) const;
    int32_t DarSlider(const char* nombre) const;
    void ActualizarEtiquetas() const;
};
