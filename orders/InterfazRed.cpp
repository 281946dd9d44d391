#include "orders/InterfazRed.h"

#include <memory>

#include "orders/BufferMensaje.h"
#include "orders/ControladorJuego.h"
#include "orders/CopiaTexto.h"
#include "orders/Diplomacia.h"
#include "orders/IGrabadorOrdenes.h"
#include "troops/Civilizacion.h"
#include "world/Ente.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace {

// Orders the dispatcher neither executes nor records.
bool EsOrdenSinEfecto(int32_t tipo) {
    return tipo == ORDEN_NINGUNA || tipo == ORDEN_EMBESTIR;
}

bool EsOrdenSinGrabar(int32_t tipo) { return tipo == ORDEN_PAUSA || tipo == ORDEN_PASO; }

// Orders that speak for the civilization their first byte names.
bool HablaPorCivilizacion(int32_t tipo) {
    return tipo == ORDEN_AVISO_MAPA || tipo == ORDEN_AVISO_MAPA_ALIADOS ||
           tipo == ORDEN_SOLICITAR_ALIANZA || tipo == ORDEN_ROMPER_ALIANZA ||
           tipo == ORDEN_CREAR_ALIANZA;
}

IGrabadorOrdenes* Grabador(const CControladorJuego* controlador) {
    CMundo* mundo = controlador ? controlador->DarMundo() : nullptr;
    IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    return modo ? modo->DarGrabador() : nullptr;
}

}  // namespace

int CInterfazRed::Init(uint32_t nuevoNodo, int32_t nuevoJugador) {
    End();
    cola.Init();
    nodo = nuevoNodo;
    jugador = nuevoJugador;
    registroJugador = nullptr;
    controlador = nullptr;
    inicializada = true;
    return 0;
}

void CInterfazRed::End() {
    if (!inicializada) {
        return;
    }
    while (CBufferMensaje* mensaje = SacarOrden()) {
        delete mensaje;
    }
    inicializada = false;
}

CBufferMensaje* CInterfazRed::SacarOrden() {
    TNodoLista<CBufferMensaje*>* cabeza = cola.DarCabeza();
    if (!cabeza) {
        return nullptr;
    }
    CBufferMensaje* mensaje = cabeza->elemento;
    cola.QuitarNodo(cabeza);
    return mensaje;
}

bool CInterfazRed::EncolarOrden(CBufferMensaje* mensaje) {
    return mensaje && cola.Anyadir(mensaje) != nullptr;
}

void CInterfazRed::PonerNombre(const char16_t* nuevo) {
    CopiarTextoW(nombre, nuevo, kLongitudNombreInterfazRed);
}

bool CInterfazRed::EjecutarOrden(CBufferMensaje* buffer) {
    if (!buffer) {
        return false;
    }
    const int32_t tipo = buffer->LeerByte();
    if (tipo > ORDEN_CEDER_TROPAS) {
        return false;
    }
    if (EsOrdenSinEfecto(tipo)) {
        return true;
    }
    if (tipo == ORDEN_REDUCIR_ENTRENAMIENTO) {
        return CCodificadorOrdenes::SaltarOrden(buffer, tipo) == 0;
    }
    TListaSeleccion seleccion;
    CCodificadorOrdenes codificador;
    (void)codificador.Init(false);
    // The values are large (the chat text), so they live on the heap, not the stack.
    auto valores = std::make_unique<TValoresOrden>();
    const bool entera =
        codificador.CodificarPorTipo(tipo, valores.get(), &seleccion, buffer, false) == 0;
    if (controlador && AplicarRetencion(tipo, valores.get(), &seleccion)) {
        IGrabadorOrdenes* grabador = EsOrdenSinGrabar(tipo) ? nullptr : Grabador(controlador);
        // A transport is recorded before it runs, every other order after.
        if (grabador && tipo == ORDEN_TRANSPORTE) {
            grabador->GrabarOrden(tipo, *valores, &seleccion);
        }
        controlador->PonerSeleccion(&seleccion);
        controlador->Ejecutar(tipo, valores.get());
        controlador->PonerSeleccion(nullptr);
        if (grabador && tipo != ORDEN_TRANSPORTE) {
            grabador->GrabarOrden(tipo, *valores, &seleccion);
        }
    }
    CCodificadorOrdenes::LiberarSeleccion(&seleccion);
    (void)codificador.End();
    return entera;
}

bool CInterfazRed::EsCivilizacionRetenida(int32_t indice) const {
    for (int i = 0; i < retenido->civilizaciones.DarNumElementos(); i++) {
        if (retenido->civilizaciones[i] == indice) {
            return true;
        }
    }
    return false;
}

bool CInterfazRed::AplicarRetencion(int32_t tipo, TValoresOrden* valores,
                                    TListaSeleccion* seleccion) const {
    if (!retenido) {
        return true;
    }
    if (HablaPorCivilizacion(tipo) && !EsCivilizacionRetenida(valores->byte)) {
        return false;
    }
    if (tipo == ORDEN_MENSAJE_CHAT) {
        CMundo* mundo = controlador->DarMundo();
        const CCivilizacion* primera =
            mundo ? mundo->BuscarCivilizacion(retenido->DarPrimeraCivilizacion()) : nullptr;
        CopiarTextoW(valores->nombreAncho, primera ? primera->DarNombreAncho() : u"",
                     kTamNombreOrdenRed);
    }
    TNodoLista<TEntradaSeleccion*>* nodo = seleccion->DarCabeza();
    while (nodo) {
        TNodoLista<TEntradaSeleccion*>* siguiente = nodo->siguiente;
        const CEnte* ente = nodo->elemento ? controlador->ResolverEntrada(*nodo->elemento) : nullptr;
        const CCivilizacion* civilizacion = ente ? ente->DarCivilizacion() : nullptr;
        if (!civilizacion || !EsCivilizacionRetenida(civilizacion->DarIndice())) {
            delete nodo->elemento;
            seleccion->QuitarNodo(nodo);
        }
        nodo = siguiente;
    }
    return true;
}
