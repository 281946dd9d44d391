/*
 * Runs the common cycle of a settings menu through virtual hooks. Activation loads the controls
 * and then takes the snapshot; each event goes to one hook and afterwards to the controller. The
 * control helpers tolerate a missing child.
 */
#include "frontend/MenuOpcionesEdicion.h"

#include "gui/CheckBoxGUI.h"
#include "gui/SliderGUI.h"

void CMenuOpcionesEdicion::Activar() {
    CVentanaGUI::Activar();
    CargarControles();
    TomarInstantanea();
}

// The hook runs first, so the settings are already updated when the controller sees the event.
// Events of the three buttons that are not activations fall through to OtroEvento.
bool CMenuOpcionesEdicion::NotificarEvento(const TEventoGUI& evento) {
    if (EsActivacion(evento) && DeControl(evento, "Salir")) {
        Salir();
    } else if (EsActivacion(evento) && DeControl(evento, "Atras")) {
        Atras();
    } else if (EsActivacion(evento) && DeControl(evento, "Default")) {
        Defecto();
    } else {
        OtroEvento(evento);
    }
    return PasarAlControlador(evento);
}

bool CMenuOpcionesEdicion::Marcado(const char* nombre) const {
    const auto* caja = Hijo<CCheckBoxGUI>(nombre);
    return caja != nullptr && caja->Marcado();
}

void CMenuOpcionesEdicion::Marcar(const char* nombre, bool marcado) const {
    if (auto* caja = Hijo<CCheckBoxGUI>(nombre)) {
        caja->Marcar(marcado);
    }
}

int32_t CMenuOpcionesEdicion::DarPosicionSlider(const char* nombre) const {
    const auto* slider = Hijo<CSliderGUI>(nombre);
    return slider != nullptr ? slider->DarPosicion() : 0;
}

void CMenuOpcionesEdicion::PonerPosicionSlider(const char* nombre, int32_t posicion) const {
    if (auto* slider = Hijo<CSliderGUI>(nombre)) {
        slider->PonerPosicion(posicion);
    }
}
