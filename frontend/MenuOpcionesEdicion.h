#pragma once
// What the menus that edit a part of the settings share: when shown they copy the settings into
// their controls and keep a snapshot of what they edit; "Salir" keeps the changes, "Atras" puts
// the snapshot back, "Default" loads the defaults; every event then goes on to the controller.
// Check boxes and sliders are found by name; a missing one reads as unchecked or at 0.
#include <cstdint>

#include "frontend/MenuVentana.h"

class CMenuOpcionesEdicion : public CMenuVentana {
public:
    void Activar() override;
    bool NotificarEvento(const TEventoGUI& evento) override;

protected:
    // The controls from the settings; the snapshot of the edited settings.
    virtual void CargarControles() = 0;
    virtual void TomarInstantanea() = 0;
    // The three buttons' work, before the event goes on to the controller.
    virtual void Salir() = 0;
    virtual void Atras() = 0;
    virtual void Defecto() = 0;
    // Any other event of the menu's own controls; the default does nothing.
    virtual void OtroEvento(const TEventoGUI& /*evento*/) {}

    bool Marcado(const char* nombre) const;
    void Marcar(const char* nombre, bool marcado) const;
    int32_t DarPosicionSlider(const char* nombre) const;
    // Kept within 0 ... the slider's maximum.
    void PonerPosicionSlider(const char* nombre, int32_t posicion) const;
};
