/*
 * Receives and sends the menus' network messages. RecibirMensajes fetches one message and gives it
 * to ProcesarMensaje, which reads the type byte and passes the rest to the installed listener. A
 * start message the listener accepts also switches the shell to the game.
 */
#include "frontend/ReceptorRedMenu.h"

#include "frontend/Configuracion.h"
#include "frontend/ServiciosShell.h"
#include "orders/BufferMensaje.h"
#include "orders/ConexionDirectPlay.h"

namespace {

// Room of a fresh receive buffer; it grows for longer messages.
constexpr int32_t kTamBufferRecepcion = 512;

// The receiver started last, not owned; null once that one has ended.
CReceptorRedMenu* gReceptorActual = nullptr;

}  // namespace

CReceptorRedMenu::~CReceptorRedMenu() {
    End();
}

int32_t CReceptorRedMenu::Init(CModoAplicacionMenu* nuevoModo) {
    static_cast<void>(CReceptorRed::Init());
    modo = nuevoModo;
    // Any earlier listener is dropped, so one must be installed again after each Init.
    receptor = nullptr;
    gReceptorActual = this;
    return 0;
}

void CReceptorRedMenu::End() {
    // An older receiver that ends leaves a newer one in place.
    if (gReceptorActual == this) {
        gReceptorActual = nullptr;
    }
    receptor = nullptr;
    CReceptorRed::End();
}

CReceptorRedMenu* DarReceptorRedMenu() {
    return gReceptorActual;
}

bool CReceptorRedMenu::EstaConectado() {
    return RedIniciada() && EnSesionRed();
}

bool CReceptorRedMenu::EsHostRed() const {
    return RedIniciada() && EsHost();
}

int32_t CReceptorRedMenu::Enviar(int32_t jugador, CBufferMensaje* buffer, bool garantizado) {
    if (buffer != nullptr) {
        static_cast<void>(EnviarMensajeRed(jugador, *buffer, garantizado));
    }
    return 0;
}

int32_t CReceptorRedMenu::RecibirMensajes() {
    if (!RedIniciada()) {
        return 1;
    }
    CBufferMensaje buffer;
    if (buffer.Init(kTamBufferRecepcion) != 0) {
        return 1;
    }
    int32_t emisor = 0;
    const int32_t resultado = RecibirMensajesRed(&emisor, buffer);
    if (resultado == 0) {
        // The outcome is dropped: a message that was refused or unknown still counts as received,
        // and the caller gets 0.
        static_cast<void>(ProcesarMensaje(emisor, &buffer));
    }
    buffer.End();
    return resultado;
}

int32_t CReceptorRedMenu::ProcesarMensaje(int32_t emisor, CBufferMensaje* buffer) {
    // An empty message says nothing: it never starts a game from an empty setup.
    if (buffer == nullptr || buffer->DarLongitud() < 1 || receptor == nullptr) {
        return 1;
    }
    // Reading the type moves past the first byte, so the listener starts at the message's
    // contents.
    static_cast<void>(buffer->EmpezarLectura());
    switch (buffer->LeerByte()) {
    case MSG_MENU_EMPEZAR: {
        // A start message the listener refuses starts nothing.
        if (receptor->LeerPartida(emisor, buffer) != 0) {
            return 1;
        }
        IServiciosShell* shell = DarServiciosShell();
        shell->PonerDescartarRetraso(true);
        shell->CambiarModoAplicacion(1);
        DarConfiguracion()->TipoPartida = kTipoPartidaRed;
        return 0;
    }
    case MSG_MENU_CONFIGURACION: receptor->ProcesarConfiguracion(emisor, buffer); return 0;
    default: return 1;
    }
}
