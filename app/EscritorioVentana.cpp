/*
 * Carries out the base library's desktop requests through the platform layer, translating
 * enumerations on the way in and answers on the way back. The class holds no state: the current
 * window is looked up for each message box, which can also be shown without one.
 */
#include "app/EscritorioVentana.h"

#include "platform/Keys.h"
#include "platform/MessageBox.h"
#include "platform/Screen.h"
#include "platform/Window.h"

namespace {

plat::MessageButtons Botones(TBotonesCaja botones) {
    switch (botones) {
    case TBotonesCaja::SiNo: return plat::MessageButtons::YesNo;
    case TBotonesCaja::SiNoCancelar: return plat::MessageButtons::YesNoCancel;
    case TBotonesCaja::Aceptar: break;
    }
    return plat::MessageButtons::Ok;
}

// A question gets the information icon. Aviso, like a value outside the enumeration, leaves the
// switch and gets the warning.
plat::MessageIcon Icono(TIconoCaja icono) {
    switch (icono) {
    case TIconoCaja::Error: return plat::MessageIcon::Error;
    case TIconoCaja::Pregunta: return plat::MessageIcon::Information;
    case TIconoCaja::Aviso: break;
    }
    return plat::MessageIcon::Warning;
}

TRespuestaCaja Respuesta(plat::MessageAnswer respuesta) {
    switch (respuesta) {
    case plat::MessageAnswer::Yes: return TRespuestaCaja::Si;
    case plat::MessageAnswer::No: return TRespuestaCaja::No;
    case plat::MessageAnswer::Cancel: return TRespuestaCaja::Cancelar;
    case plat::MessageAnswer::Ok: break;
    }
    return TRespuestaCaja::Aceptar;
}

// The system's wait cursor for as long as the object lives.
class CCursorSistema final : public CEscritorio::CCursor {
    plat::WaitCursor cursor_;
};

}  // namespace

TRespuestaCaja CEscritorioVentana::MostrarCaja(const TCajaMensaje& caja) {
    plat::Window* ventana = plat::Window::Current();
    // A captured mouse would keep the box from getting its clicks.
    if (ventana != nullptr) {
        ventana->ReleaseMouse();
    }
    const plat::MessageBoxRequest peticion{caja.texto, caja.titulo, Botones(caja.botones),
                                           Icono(caja.icono)};
    // This flag separates a box that could not be shown from a real answer; while it is false the
    // answer is ignored.
    bool mostrada = false;
    const plat::MessageAnswer respuesta =
        plat::ShowMessageBox(peticion, ventana != nullptr ? ventana->Handle() : nullptr, &mostrada);
    return mostrada ? Respuesta(respuesta) : TRespuestaCaja::SinMostrar;
}

void CEscritorioVentana::Pitar() {
    plat::Beep();
}

std::unique_ptr<CEscritorio::CCursor> CEscritorioVentana::MostrarCursorEspera() {
    // The caller owns the cursor object, so discarding the result ends the wait cursor at once.
    return std::make_unique<CCursorSistema>();
}

// Handles one message per call. The quit message is not dispatched but reported as false, on which
// the caller's waiting loop has to end.
bool CEscritorioVentana::EsperarMensaje() {
    plat::Message mensaje;
    plat::WaitMessage(mensaje);
    if (mensaje.id == plat::msg::Quit) {
        return false;
    }
    plat::DispatchMessage(mensaje);
    return true;
}

bool CEscritorioVentana::TeclaPulsada(uint32_t teclaVirtual) {
    return (plat::AsyncKeyState(teclaVirtual) & plat::kKeyHeld) != 0;
}

void CEscritorioVentana::TamanoPantalla(int& ancho, int& alto) {
    plat::PrimaryScreenSize(ancho, alto);
}
