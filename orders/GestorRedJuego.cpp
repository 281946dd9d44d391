/*
 * Sets up and tears down the order machinery of one game and holds the outgoing orders:
 * EncolarOrden takes buffers in, SacarSaliente hands back the oldest, and End deletes those left.
 */
#include "orders/GestorRedJuego.h"

#include "orders/BufferMensaje.h"
#include "orders/ControladorJuego.h"
#include "orders/Diplomacia.h"
#include "world/IModoJuego.h"

CGestorRedJuego::~CGestorRedJuego() { End(); }

int CGestorRedJuego::Init(IModoJuego* nuevoModo) {
    End();
    int resultado = CReceptorRed::Init();
    if (resultado == 0) {
        resultado = codificador.Init(false);
    }
    salientes.Init();
    if (resultado == 0) {
        resultado = propia.Init(0, 0);
    }
    // Set before the controller is made, because DarMundo reads the world through modo and gives
    // null without one.
    modo = nuevoModo;
    if (resultado == 0) {
        controlador = new CControladorJuego;
        resultado = controlador->Init(DarMundo());
        propia.PonerControlador(controlador);
    }
    multijugador = false;
    bloqueoReproduccion = false;
    actualizaciones = 0;
    // The host settles departed players through its own issue methods.
    PonerOrdenesDiplomacia(this);
    return resultado;
}

void CGestorRedJuego::End() {
    if (!EstaInicializado()) {
        return;
    }
    while (CBufferMensaje* buffer = SacarSaliente()) {
        delete buffer;
    }
    // Another manager may have installed itself since Init; its registration must survive this
    // one's end.
    if (DarDiplomacia().ordenes == this) {
        PonerOrdenesDiplomacia(nullptr);
    }
    (void)codificador.End();
    propia.End();
    delete controlador;
    controlador = nullptr;
    CReceptorRed::End();
}

bool CGestorRedJuego::PuedeDarOrdenes() const {
    // Orders are refused only while the mode replays and the block is on; either alone lets them
    // through.
    return !(modo && modo->ReproduciendoSecuencia() && bloqueoReproduccion);
}

void CGestorRedJuego::EncolarOrden(CBufferMensaje* buffer) {
    // The caller has already given the buffer up, so one the list cannot take is freed here.
    if (buffer && !salientes.Anyadir(buffer)) {
        delete buffer;
    }
}

CMundo* CGestorRedJuego::DarMundo() const { return modo ? modo->DarMundoJuego() : nullptr; }

CBufferMensaje* CGestorRedJuego::SacarSaliente() {
    TNodoLista<CBufferMensaje*>* cabeza = salientes.DarCabeza();
    if (!cabeza) {
        return nullptr;
    }
    CBufferMensaje* buffer = cabeza->elemento;
    salientes.QuitarNodo(cabeza);
    return buffer;
}
