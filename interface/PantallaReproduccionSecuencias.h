#pragma once
// The replay controls "PantallaReproduccionSecuencias", inside the interface screen while a
// recorded sequence or saved game plays back: the player whose view is shown and the button that
// passes the view on, the total time, the speed slider "SlVelocidad", which sets the length of
// the main loop's logic step (the normal 66 ms back when the screen closes), and the buttons that
// switch the vision, pause, and restart the mission or the sequence.
#include <cstdint>

#include "gui/VentanaGUI.h"

class CInterfazJuego;

class CPantallaReproduccionSecuencias : public CVentanaGUI {
public:
    static constexpr const char* kTipo = "PantallaReproduccionSecuencias";
    static constexpr int32_t kPasoNormal = 66;

    // The logic step of the speed v = slider position + 1: 1 gives 199 ms, 33 the normal 66,
    // 60 gives 31.
    static int32_t DuracionPaso(int32_t velocidad);

    // Freed without End, the screen still gives the normal step back.
    ~CPantallaReproduccionSecuencias() override;
    void HijosCreados() override;
    void End() override;
    bool NotificarEvento(const TEventoGUI& evento) override;
    // The interface whose shown player the screen names and whose replay controls its buttons
    // work.
    void PonerInterfaz(CInterfazJuego* nueva);

private:
    void MostrarVelocidad(int32_t velocidad);
    void MostrarJugador();
    // The button of that name pressed; nothing for another control.
    void PulsarBoton(const char* nombre);

    CInterfazJuego* interfaz = nullptr;
};
