/*
 * Receives the window's input for a running game, records it and forwards it to the interface.
 * Init attaches the manager to an interface and End detaches it; while detached, input events are
 * dropped. The button flags link the handlers: a press or double click sets one, a release needs
 * it, and mouse movement reports it. Key and button handlers call the interface before they update
 * the record, so code run from such a call still sees the state before the event. Activar and
 * CapturaPerdida clear held input when the window loses focus or the mouse.
 */
#include "interface/GestorEventos.h"

#include <cstring>

#include "frontend/Configuracion.h"
#include "frontend/ServiciosShell.h"
#include "interface/InterfazJuego.h"
#include "interface/ModoJuegoInterfaz.h"
#include "platform/Keys.h"
#include "platform/Window.h"

namespace {

// Bit 0 of the game mode's state word stands the game still.
constexpr uint32_t kPausaModo = 0x1;

}  // namespace

CGestorEventos::~CGestorEventos() {
    End();
}

int32_t CGestorEventos::Init(CInterfazJuego* nuevaInterfaz, IModoJuegoInterfaz* nuevoModo) {
    // Detaches from a former interface first, so a call with a null interface returns 1 and leaves
    // the manager detached.
    End();
    if (nuevaInterfaz == nullptr) {
        return 1;
    }
    std::memset(teclas, 0, sizeof teclas);
    const int32_t resultado = CReceptorEventos::Init();
    interfaz = nuevaInterfaz;
    modo = nuevoModo;
    interfaz->PonerGestorEventos(this);
    botonIzq = botonDer = botonCentral = false;
    ultimaTecla = -1;
    tiempoUltimaTecla = 0;
    pulsaciones = 0;
    DarServiciosShell()->PonerPausaSonido(false);
    return resultado;
}

void CGestorEventos::End() {
    // The interface may be gone already: it is not touched here.
    if (interfaz != nullptr) DarServiciosShell()->PonerPausaSonido(false);
    CReceptorEventos::End();
    interfaz = nullptr;
    modo = nullptr;
}

// The second press of a key within a second is also a double press; a third one starts a new
// pair.
void CGestorEventos::TeclaPulsada(uint32_t tecla, uint32_t datos) {
    if (interfaz == nullptr) return;
    ++pulsaciones;
    const uint32_t ahora = DarServiciosShell()->DarTiempoJuego();
    // Example with one key pressed at 0, 400 and 700 ms: the first is remembered, the second comes
    // 400 ms later and is double, which resets the key to -1, and the third is taken as a first
    // press again. A second press after 1000 ms or more is not double but starts the next
    // interval.
    if (int32_t(tecla) != ultimaTecla) {
        ultimaTecla = int32_t(tecla);
    } else if (ahora - tiempoUltimaTecla < kTiempoDoble) {
        // The double press is delivered before the ordinary one, and the interface gets both for
        // the same key stroke.
        static_cast<void>(interfaz->TeclaDoble(tecla, datos));
        ultimaTecla = -1;
    }
    tiempoUltimaTecla = ahora;
    static_cast<void>(interfaz->TeclaPulsada(tecla, datos));
    PonerTecla(tecla, true);
}

void CGestorEventos::TeclaSoltada(uint32_t tecla, uint32_t datos) {
    if (interfaz == nullptr) return;
    static_cast<void>(interfaz->TeclaSoltada(tecla, datos));
    PonerTecla(tecla, false);
}

void CGestorEventos::Tamano(uint32_t, int32_t ancho, int32_t alto) {
    if (interfaz != nullptr) interfaz->Redimensionar(ancho, alto);
}

// The button bits of the word are the manager's own, so a press outside the window never
// counts as held.
void CGestorEventos::MovimientoRaton(uint32_t botones, uint32_t posicion) {
    if (interfaz == nullptr) return;
    const uint32_t propios = plat::kButtonLeft | plat::kButtonRight | plat::kButtonMiddle;
    // The three button bits are cleared and rebuilt from the flags, and other bits pass through.
    // With nothing held, a word of 0x5 loses the left bit and arrives as 0x4.
    static_cast<void>(interfaz->MovimientoRaton((botones & ~propios) | PalabraBotones(), posicion));
}

void CGestorEventos::RuedaRaton(uint32_t botonesYDelta, int32_t x, int32_t y) {
    if (interfaz != nullptr) static_cast<void>(interfaz->RuedaRaton(botonesYDelta, x, y));
}

void CGestorEventos::BotonIzqPulsado(uint32_t botones, uint32_t posicion) {
    if (interfaz == nullptr) return;
    ++pulsaciones;
    static_cast<void>(interfaz->BotonIzqPulsado(botones, posicion));
    botonIzq = true;
}

void CGestorEventos::BotonDerPulsado(uint32_t botones, uint32_t posicion) {
    if (interfaz == nullptr) return;
    ++pulsaciones;
    static_cast<void>(interfaz->BotonDerPulsado(botones, posicion));
    botonDer = true;
}

void CGestorEventos::BotonCenPulsado(uint32_t botones, uint32_t posicion) {
    if (interfaz == nullptr) return;
    ++pulsaciones;
    static_cast<void>(interfaz->BotonCentralPulsado(botones, posicion));
    botonCentral = true;
}

void CGestorEventos::DobleClickIzq(uint32_t botones, uint32_t posicion) {
    if (interfaz == nullptr) return;
    static_cast<void>(interfaz->DobleClickIzq(botones, posicion));
    // The flag is set here as well, since BotonIzqSoltado would otherwise drop the release that
    // follows. Unlike a single press, a double click does not add to pulsaciones.
    botonIzq = true;
}

void CGestorEventos::DobleClickDer(uint32_t botones, uint32_t posicion) {
    if (interfaz == nullptr) return;
    static_cast<void>(interfaz->DobleClickDer(botones, posicion));
    botonDer = true;
}

void CGestorEventos::DobleClickCen(uint32_t botones, uint32_t posicion) {
    if (interfaz == nullptr) return;
    static_cast<void>(interfaz->DobleClickCentral(botones, posicion));
    botonCentral = true;
}

void CGestorEventos::BotonIzqSoltado(uint32_t botones, uint32_t posicion) {
    // A release whose press was not recorded is ignored, for example one that arrives after
    // CapturaPerdida has cleared the flags.
    if (interfaz == nullptr || !botonIzq) return;
    static_cast<void>(interfaz->BotonIzqSoltado(botones, posicion));
    botonIzq = false;
}

void CGestorEventos::BotonDerSoltado(uint32_t botones, uint32_t posicion) {
    if (interfaz == nullptr || !botonDer) return;
    static_cast<void>(interfaz->BotonDerSoltado(botones, posicion));
    botonDer = false;
}

void CGestorEventos::BotonCenSoltado(uint32_t botones, uint32_t posicion) {
    if (interfaz == nullptr || !botonCentral) return;
    static_cast<void>(interfaz->BotonCentralSoltado(botones, posicion));
    botonCentral = false;
}

void CGestorEventos::Caracter(uint32_t caracter, uint32_t datos) {
    if (interfaz != nullptr) static_cast<void>(interfaz->Caracter(caracter, datos));
}

// Switching away releases the held buttons where the pointer is, right first, so nothing stays
// pressed while the program is in the background.
void CGestorEventos::Activar(bool activada) {
    IServiciosShell* shell = DarServiciosShell();
    // A network game is not paused from here, since this player's window must not stop the others.
    const bool enRed = modo != nullptr && modo->HayPartidaRed();
    if (activada) {
        shell->PonerPausaSonido(false);
        shell->PonerReactivada();
        // Only the pause this manager set is lifted: the same bit holds a script's scene, which
        // a window gaining focus must not release.
        if (modo != nullptr && !enRed && pausaPuesta) {
            modo->PonerFlagsModo(modo->DarFlagsModo() & ~kPausaModo);
        }
        pausaPuesta = false;
        return;
    }
    int32_t x = 0;
    int32_t y = 0;
    shell->DarPosicionCursor(&x, &y);
    // Taken before the releases, which clear the flags one by one. With left and right held, both
    // releases carry 0x3.
    const uint32_t botones = PalabraBotones();
    const uint32_t posicion = plat::PackPoint(x, y);
    if (botonDer) BotonDerSoltado(botones, posicion);
    if (botonIzq) BotonIzqSoltado(botones, posicion);
    if (botonCentral) BotonCenSoltado(botones, posicion);
    // Keys let go while another window has the focus may not be reported here, so the table is
    // emptied. The interface gets no TeclaSoltada for them.
    std::memset(teclas, 0, sizeof teclas);
    shell->PonerPausaSonido(true);
    // If the bit is already set, someone else's pause or an earlier deactivation holds it, and
    // pausaPuesta keeps its value. That is how the activation knows whether the pause is its own
    // to lift.
    if (modo != nullptr && !enRed && (modo->DarFlagsModo() & kPausaModo) == 0) {
        modo->PonerFlagsModo(modo->DarFlagsModo() | kPausaModo);
        pausaPuesta = true;
    }
}

void CGestorEventos::CapturaPerdida(int32_t valor) {
    // A value of 0 is ignored, and the held buttons stay held.
    if (valor == 0) return;
    if (interfaz != nullptr) interfaz->CancelarPulsacion();
    // No release is sent for these buttons; the interface learns of the loss through
    // CancelarPulsacion alone.
    botonIzq = botonDer = botonCentral = false;
}

void CGestorEventos::ActualizarTeclas() {
    for (uint32_t tecla = 0; tecla < kNumTeclas; tecla++) {
        // Overwrites the whole table with the keys' present state, without telling the interface
        // of any change.
        teclas[tecla] = (plat::AsyncKeyState(tecla) & plat::kKeyHeld) != 0 ? 1 : 0;
    }
}

bool CGestorEventos::BotonPrincipalPulsado() const {
    // The setting is read on each call, so swapping the buttons takes effect at once. The flags
    // themselves stay physical: left is left whatever the setting.
    return DarConfiguracion()->INVERT_MOUSE ? botonDer : botonIzq;
}

bool CGestorEventos::BotonSecundarioPulsado() const {
    return DarConfiguracion()->INVERT_MOUSE ? botonIzq : botonDer;
}

uint32_t CGestorEventos::PalabraBotones() const {
    return (botonIzq ? plat::kButtonLeft : 0) | (botonDer ? plat::kButtonRight : 0) |
           (botonCentral ? plat::kButtonMiddle : 0);
}
