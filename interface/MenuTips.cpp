/*
 * Walks through tips held in a record of the interface, to which this menu keeps only a pointer
 * taken on activation. The moves change the record's current step and then call Mostrar, which
 * draws that step and decides which buttons can still move. Without a record the moves change
 * nothing and both buttons are disabled.
 */
#include "interface/MenuTips.h"

#include <string>

#include "interface/DatosTutorial.h"
#include "interface/InterfazJuego.h"
#include "interface/ServiciosMenuJuego.h"
#include "interface/TextoFormato.h"
#include "platform/KeyCodes.h"

void CMenuTips::Activar() {
    CMenuVentana::Activar();
    CInterfazJuego* interfaz = DarInterfazMenuJuego(this);
    datos = interfaz != nullptr ? &interfaz->DarDatosConsejos() : nullptr;
    Mostrar();
}

void CMenuTips::Mostrar() const {
    const TPasoTutorial* paso = datos != nullptr ? datos->DarPaso(datos->pasoActual) : nullptr;
    if (paso != nullptr) {
        PonerTextoHijo("Texto", paso->texto);
        const std::u16string titulo(paso->titulo, std::char_traits<char16_t>::length(paso->titulo));
        // Steps count from 0 and are shown from 1: step 0 of 5 reads 1/5.
        PonerTextoHijo("Titulo", FormatearTextoAncho(u"%d/%d %s", {datos->pasoActual + 1,
                                                                   datos->DarNumPasos(),
                                                                   titulo.substr(0, kLongTitulo)})
                                     .c_str());
    }
    // The limit is pasoMaximo, not the number of steps: at step 3 with pasoMaximo 3 the button is
    // off even if 10 exist.
    HabilitarHijo("Next", paso != nullptr && datos->pasoActual < datos->pasoMaximo);
    HabilitarHijo("Prev", paso != nullptr && datos->pasoActual > 0);
}

void CMenuTips::Anterior() {
    if (datos != nullptr && datos->pasoActual > 0) datos->pasoActual--;
    Mostrar();
}

// Never past the furthest step reached.
void CMenuTips::Siguiente() {
    if (datos != nullptr && datos->pasoActual < datos->pasoMaximo) datos->pasoActual++;
    Mostrar();
}

bool CMenuTips::NotificarEvento(const TEventoGUI& evento) {
    if (DeControl(evento, "Next")) {
        Siguiente();
        return true;
    }
    if (DeControl(evento, "Prev")) {
        Anterior();
        return true;
    }
    return PasarAlControlador(evento);
}

// The arrows move the steps whatever the window did with them.
bool CMenuTips::TeclaPulsada(uint32_t tecla, uint32_t datosTecla) {
    // Kept for the default case only; the keys handled below ignore it.
    const bool usada = CMenuVentana::TeclaPulsada(tecla, datosTecla);
    switch (tecla) {
    case plat::VK_PRIOR:
    case plat::VK_LEFT:
    case plat::VK_UP: Anterior(); return true;
    case plat::VK_NEXT:
    case plat::VK_RIGHT:
    case plat::VK_DOWN: Siguiente(); return true;
    case plat::VK_END:
        if (datos != nullptr) datos->IrAPaso(datos->DarNumPasos() - 1, true);
        Mostrar();
        // Reported as unused although the step may have changed, unlike the arrows.
        return false;
    case plat::VK_HOME:
        if (datos != nullptr) datos->IrAPaso(0, true);
        Mostrar();
        return false;
    // F11 is tried even when the window has used the key.
    default: return CerrarConTecla(this, tecla, datosTecla, plat::VK_F11) || usada;
    }
}
