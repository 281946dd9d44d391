/*
 * Translates window messages into calls on an event receiver. EnviarMensajeReceptor handles
 * activation, display, keyboard and private messages itself and passes the rest to EnviarRaton; a
 * message neither knows is dropped without a sign to the caller.
 */
#include "frontend/MensajesVentana.h"

#include "frontend/ReceptorEventos.h"

namespace msg = plat::msg;

namespace {

// The low 16 bits, taken as unsigned: 0x03000400 gives 1024 here and 768 in Alto.
int32_t Ancho(intptr_t empaquetado) {
    return int32_t(uint32_t(empaquetado) & 0xFFFF);
}
int32_t Alto(intptr_t empaquetado) {
    return int32_t((uint32_t(empaquetado) >> 16) & 0xFFFF);
}

// The mouse messages: the button word and the packed client position (the wheel: the button
// word with the delta, and the position apart).
bool EnviarRaton(CReceptorEventos& r, const plat::Message& mensaje) {
    const auto botones = uint32_t(mensaje.wparam);
    const auto posicion = uint32_t(mensaje.lparam);
    switch (mensaje.id) {
    case msg::MouseMove: r.MovimientoRaton(botones, posicion); break;
    case msg::LButtonDown: r.BotonIzqPulsado(botones, posicion); break;
    case msg::RButtonDown: r.BotonDerPulsado(botones, posicion); break;
    case msg::MButtonDown: r.BotonCenPulsado(botones, posicion); break;
    case msg::LButtonDblClk: r.DobleClickIzq(botones, posicion); break;
    case msg::RButtonDblClk: r.DobleClickDer(botones, posicion); break;
    case msg::MButtonDblClk: r.DobleClickCen(botones, posicion); break;
    case msg::LButtonUp: r.BotonIzqSoltado(botones, posicion); break;
    case msg::RButtonUp: r.BotonDerSoltado(botones, posicion); break;
    case msg::MButtonUp: r.BotonCenSoltado(botones, posicion); break;
    case msg::MouseWheel:
        r.RuedaRaton(botones, plat::PointX(mensaje.lparam), plat::PointY(mensaje.lparam));
        break;
    // Tells that the message was not a mouse one; EnviarMensajeReceptor ignores the result.
    default: return false;
    }
    return true;
}

}  // namespace

// The pointer comes by reference, so a change a handler makes to the caller's variable is seen
// here at once.
void EnviarMensajeReceptor(CReceptorEventos* const& receptor, const plat::Message& mensaje) {
    if (receptor == nullptr) return;
    const auto w = uint32_t(mensaje.wparam);
    const auto l = uint32_t(mensaje.lparam);
    switch (mensaje.id) {
    case msg::ActivateApp:
        receptor->Activar(w == 1);
        // Tested again because Activar may have led to the caller's pointer being cleared. With
        // the pointer passed by value this test could not notice it.
        if (w == 1 && receptor != nullptr) receptor->ActualizarTeclas();
        break;
    case msg::DisplayChange:
        receptor->CambioModoPantalla(Ancho(mensaje.lparam), Alto(mensaje.lparam), int32_t(w));
        break;
    case msg::KeyDown:
    // System keys share the handlers of plain ones, both when pressed and when released.
    case msg::SysKeyDown: receptor->TeclaPulsada(w, l); break;
    case msg::KeyUp:
    case msg::SysKeyUp: receptor->TeclaSoltada(w, l); break;
    case msg::Char: receptor->Caracter(w, l); break;
    // Gets the full-width values, not the 32-bit w and l, so nothing is cut from a value as wide
    // as a pointer.
    case msg::Private: receptor->MensajeEspecial(mensaje.wparam, mensaje.lparam); break;
    default: EnviarRaton(*receptor, mensaje); break;
    }
}
