/*
 * Passes the main window's input on to the menus' screen stack. Keys and characters go through
 * unchanged, while button presses, releases and double clicks meet in Boton and Doble, which
 * unpack the pointer position. Input is dropped while there is no stack. Activation and painting
 * take other roads, to the shell and to the mode.
 */
#include "frontend/ReceptorEventosMenu.h"

#include "frontend/ModoAplicacionMenu.h"
#include "frontend/ServiciosShell.h"
#include "gui/ControlGUI.h"
#include "gui/GestorPantallas.h"

namespace {

// The pressed-button bits of a mouse message: left, right, middle.
constexpr uint32_t kMascaraBotones = 7;

}  // namespace

// The cast to 16 bits keeps the sign, which a pointer left of the client area needs: a low half of
// 0xFFFF is -1, not 65535.
int32_t PosicionX(uint32_t posicion) {
    return int16_t(posicion & 0xFFFF);
}

// The same for the high half: 0xFFFE0010 gives y = -2, with x = 16.
int32_t PosicionY(uint32_t posicion) {
    return int16_t(posicion >> 16);
}

int32_t CReceptorEventosMenu::Init(CModoAplicacionMenu* nuevoModo, CGestorPantallas* stack) {
    // Ending first releases a receiver that is still active from the window before it takes a new
    // mode and stack.
    End();
    // The base class must be named: a plain Init() would pick the override below, which calls this
    // method again without end.
    static_cast<void>(CReceptorEventos::Init());
    modo = nuevoModo;
    pantallas = stack;
    return 0;
}

// Starts the receiver with neither mode nor stack: it counts as active, but input and paint
// messages do nothing.
int32_t CReceptorEventosMenu::Init() {
    return Init(nullptr, nullptr);
}

void CReceptorEventosMenu::TeclaPulsada(uint32_t tecla, uint32_t datos) {
    if (pantallas != nullptr) static_cast<void>(pantallas->TeclaPulsada(tecla, datos));
}

void CReceptorEventosMenu::TeclaSoltada(uint32_t tecla, uint32_t datos) {
    if (pantallas != nullptr) static_cast<void>(pantallas->TeclaSoltada(tecla, datos));
}

void CReceptorEventosMenu::Caracter(uint32_t caracter, uint32_t datos) {
    if (pantallas != nullptr) static_cast<void>(pantallas->Caracter(caracter, datos));
}

void CReceptorEventosMenu::MovimientoRaton(uint32_t botones, uint32_t posicion) {
    if (pantallas == nullptr) return;
    static_cast<void>(pantallas->MovimientoRaton(PosicionX(posicion), PosicionY(posicion),
                                                 botones & kMascaraBotones));
}

void CReceptorEventosMenu::RuedaRaton(uint32_t botonesYDelta, int32_t x, int32_t y) {
    if (pantallas == nullptr) return;
    // The high half is a signed distance: 0xFF880001 gives a delta of -120 with button bits 1.
    // Without the 16-bit cast, turning the wheel backwards would read as 65416.
    const auto delta = int32_t(int16_t(botonesYDelta >> 16));
    static_cast<void>(pantallas->RuedaRaton(x, y, botonesYDelta & kMascaraBotones, delta));
}

// Shared by presses and releases, told apart by pulsado. The handlers below ignore the message's
// button word, because the message itself already names the button.
void CReceptorEventosMenu::Boton(uint32_t posicion, bool pulsado, int32_t boton) {
    if (pantallas == nullptr) return;
    static_cast<void>(
        pantallas->BotonRaton(PosicionX(posicion), PosicionY(posicion), pulsado, boton));
}

void CReceptorEventosMenu::Doble(uint32_t posicion, int32_t boton) {
    if (pantallas == nullptr) return;
    static_cast<void>(pantallas->DobleClick(PosicionX(posicion), PosicionY(posicion), boton));
}

void CReceptorEventosMenu::BotonIzqPulsado(uint32_t, uint32_t posicion) {
    Boton(posicion, true, kBotonIzquierdo);
}

void CReceptorEventosMenu::BotonDerPulsado(uint32_t, uint32_t posicion) {
    Boton(posicion, true, kBotonDerecho);
}

void CReceptorEventosMenu::BotonCenPulsado(uint32_t, uint32_t posicion) {
    Boton(posicion, true, kBotonCentral);
}

void CReceptorEventosMenu::DobleClickIzq(uint32_t, uint32_t posicion) {
    Doble(posicion, kBotonIzquierdo);
}

void CReceptorEventosMenu::DobleClickDer(uint32_t, uint32_t posicion) {
    Doble(posicion, kBotonDerecho);
}

void CReceptorEventosMenu::DobleClickCen(uint32_t, uint32_t posicion) {
    Doble(posicion, kBotonCentral);
}

void CReceptorEventosMenu::BotonIzqSoltado(uint32_t, uint32_t posicion) {
    Boton(posicion, false, kBotonIzquierdo);
}

void CReceptorEventosMenu::BotonDerSoltado(uint32_t, uint32_t posicion) {
    Boton(posicion, false, kBotonDerecho);
}

void CReceptorEventosMenu::BotonCenSoltado(uint32_t, uint32_t posicion) {
    Boton(posicion, false, kBotonCentral);
}

// Only coming to the front is reported; losing it is ignored.
void CReceptorEventosMenu::Activar(bool activada) {
    if (activada) {
        DarServiciosShell()->PonerReactivada();
    }
}

// The damaged region is ignored, since the mode redraws the whole frame. The mode is null after
// the Init without arguments.
void CReceptorEventosMenu::Pintar(const TInfoPintar&) {
    if (modo != nullptr) {
        modo->PedirRedibujo();
    }
}
