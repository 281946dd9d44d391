/*
 * Turns one order message into an executed order: the type byte is read, the codec fills the
 * values and the selection, the hold to a player narrows them, the controller runs the result, and
 * the recorder and the script's order watches hear of it. Recorder and watches receive the
 * narrowed order, not the one that arrived. The queue is separate from this path: it owns waiting
 * messages until SacarOrden hands them out or End deletes them. Executing needs a controller,
 * which Init clears, so it must be set after Init.
 */
#include "orders/InterfazRed.h"

#include <memory>
#include <vector>

#include "orders/BufferMensaje.h"
#include "orders/ControladorJuego.h"
#include "orders/CopiaTexto.h"
#include "orders/Diplomacia.h"
#include "orders/IGrabadorOrdenes.h"
#include "troops/Civilizacion.h"
#include "world/IInterfazJuego.h"
#include "world/Ente.h"
#include "world/IModoJuego.h"
#include "world/IVigilanciaOrdenes.h"
#include "world/Mundo.h"

namespace {

// Orders the dispatcher neither executes nor records.
bool EsOrdenSinEfecto(int32_t tipo) {
    return tipo == ORDEN_NINGUNA || tipo == ORDEN_EMBESTIR;
}

// These orders still run and still reach the watch step; only the recorder is passed over.
bool EsOrdenSinGrabar(int32_t tipo) { return tipo == ORDEN_PAUSA || tipo == ORDEN_PASO; }

// Orders that speak for the civilization their first byte names.
bool HablaPorCivilizacion(int32_t tipo) {
    return tipo == ORDEN_AVISO_MAPA || tipo == ORDEN_AVISO_MAPA_ALIADOS ||
           tipo == ORDEN_SOLICITAR_ALIANZA || tipo == ORDEN_ROMPER_ALIANZA ||
           tipo == ORDEN_CREAR_ALIANZA;
}

// Null when a link of the chain from controller to game mode is missing; the order then runs
// without being recorded.
IGrabadorOrdenes* Grabador(const CControladorJuego* controlador) {
    CMundo* mundo = controlador ? controlador->DarMundo() : nullptr;
    IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    return modo ? modo->DarGrabador() : nullptr;
}

// Order types that fire one watch code, whatever their values.
struct TVigilanciaFija {
    int32_t tipo;
    int32_t codigo;
};
const TVigilanciaFija kVigilanciasFijas[] = {
    {ORDEN_CONSTRUIR_GUARNICION, VIGILAR_GUARNICION},
    {ORDEN_ATACAR, VIGILAR_ATACAR},
    {ORDEN_ATACAR_PRADERA, VIGILAR_ATACAR},
    {ORDEN_ORIENTAR_TROPAS, VIGILAR_ORIENTAR},
    {ORDEN_TRANSFORMAR_A_LIGERA, VIGILAR_LIGERA},
    {ORDEN_TRANSFORMAR_A_CENTURION, VIGILAR_CENTURION},
    {ORDEN_HOLD_POSITION, VIGILAR_MANTENER},
    {ORDEN_MOVER_LIBREMENTE, VIGILAR_LIBRE},
    {ORDEN_PROTEGER_ZONA, VIGILAR_PROTEGER_ZONA},
    {ORDEN_PROTEGER_TROPA, VIGILAR_PROTEGER_TROPA},
    {ORDEN_UNIR_TROPAS, VIGILAR_UNIR},
    {ORDEN_DISTRIBUIR_TROPAS, VIGILAR_DISTRIBUIR},
    {ORDEN_ROMPER_TROPA, VIGILAR_ROMPER},
    {ORDEN_CURAR_TROPA, VIGILAR_CURAR},
    {ORDEN_EJECUTAR_HABILIDAD, VIGILAR_HABILIDAD},
};

// The watch codes of the order, in firing order.
std::vector<int32_t> CodigosVigilancia(int32_t tipo, const TValoresOrden& v) {
    // Flag 0x1 counts only together with 0x10. For a move, flags 0x31 give VIGILAR_MOVER,
    // VIGILAR_CORRER and VIGILAR_MOVER_ORIENTAR, while 0x21 gives VIGILAR_MOVER_ACTITUD and
    // VIGILAR_MOVER_ORIENTAR.
    std::vector<int32_t> codigos;
    if (tipo == ORDEN_MOVER_TROPAS) {
        if ((v.flags & 0x10) == 0) {
            codigos.push_back(VIGILAR_MOVER_ACTITUD);
        } else {
            codigos.push_back(VIGILAR_MOVER);
            if ((v.flags & 0x1) != 0) {
                codigos.push_back(VIGILAR_CORRER);
            }
        }
        if ((v.flags & 0x20) != 0) {
            codigos.push_back(VIGILAR_MOVER_ORIENTAR);
        }
    } else if (tipo == ORDEN_CAMBIO_ACTITUD) {
        codigos.push_back(v.logico ? VIGILAR_DEFENSIVA : VIGILAR_OFENSIVA);
    }
    // The scan does not stop at the first match, so a second row for the same type would fire its
    // code too, in table order.
    for (const TVigilanciaFija& fila : kVigilanciasFijas) {
        if (fila.tipo == tipo) {
            codigos.push_back(fila.codigo);
        }
    }
    return codigos;
}

// The script's order watches hear of the executed order with its selection (and the ability's
// name), on every machine and in replays alike.
void NotificarVigilancias(const CControladorJuego* controlador, int32_t tipo,
                          const TValoresOrden& v, TListaSeleccion* seleccion) {
    CMundo* mundo = controlador ? controlador->DarMundo() : nullptr;
    IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    IInterfazJuego* interfaz = modo ? modo->DarInterfaz() : nullptr;
    // With no interface the list stays empty, so the return below also keeps the later calls from
    // using a null interface.
    const std::vector<int32_t> codigos = interfaz ? CodigosVigilancia(tipo, v) : std::vector<int32_t>{};
    if (codigos.empty()) {
        return;
    }
    // An order with nothing selected still notifies its codes, with a count of 0.
    std::vector<TEnteVigilado> entes;
    for (auto* nodo = seleccion->DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento) {
            entes.push_back({nodo->elemento->id, nodo->elemento->tipo});
        }
    }
    const char* nombre = tipo == ORDEN_EJECUTAR_HABILIDAD ? v.nombre : nullptr;
    for (int32_t codigo : codigos) {
        interfaz->NotificarOrden(codigo, entes.data(), static_cast<int32_t>(entes.size()), nombre);
    }
}

}  // namespace

int CInterfazRed::Init(uint32_t nuevoNodo, int32_t nuevoJugador) {
    // Messages left from an earlier use are deleted before the queue is set up again. The name and
    // the held player are not reset here.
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
    // On false, which a null message also gives, the caller still owns the message.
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
    // Only the type byte is consumed for these orders.
    if (EsOrdenSinEfecto(tipo)) {
        return true;
    }
    if (tipo == ORDEN_REDUCIR_ENTRENAMIENTO) {
        // Stepping over the fields leaves the read position at whatever follows the order in the
        // buffer.
        return CCodificadorOrdenes::SaltarOrden(buffer, tipo) == 0;
    }
    TListaSeleccion seleccion;
    CCodificadorOrdenes codificador;
    (void)codificador.Init(false);
    // The values are large (the chat text), so they live on the heap, not the stack.
    auto valores = std::make_unique<TValoresOrden>();
    // Decoding comes before the controller and the hold are checked, so an order that is then
    // dropped has still been read from the buffer and can count as consumed.
    const bool entera =
        codificador.CodificarPorTipo(tipo, valores.get(), &seleccion, buffer, false) == 0;
    // The controller is tested first because AplicarRetencion uses it without a check of its own.
    // A refused order is neither run, recorded nor notified.
    if (controlador && AplicarRetencion(tipo, valores.get(), &seleccion)) {
        IGrabadorOrdenes* grabador = EsOrdenSinGrabar(tipo) ? nullptr : Grabador(controlador);
        // A transport is recorded before it runs, every other order after.
        if (grabador && tipo == ORDEN_TRANSPORTE) {
            grabador->GrabarOrden(tipo, *valores, &seleccion);
        }
        // The controller is only lent this local list. It is set back to null after the run so
        // that no pointer to it outlives the call.
        controlador->PonerSeleccion(&seleccion);
        controlador->Ejecutar(tipo, valores.get());
        controlador->PonerSeleccion(nullptr);
        if (grabador && tipo != ORDEN_TRANSPORTE) {
            grabador->GrabarOrden(tipo, *valores, &seleccion);
        }
        NotificarVigilancias(controlador, tipo, *valores, &seleccion);
    }
    // The entries are freed on both paths, and only after the recorder and the watches have read
    // them.
    CCodificadorOrdenes::LiberarSeleccion(&seleccion);
    (void)codificador.End();
    return entera;
}

bool CInterfazRed::EsCivilizacionRetenida(int32_t indice) const {
    // Callers must have checked that a player is held. A player with no civilizations matches
    // nothing.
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
    // If the held player has civilizations 2 and 5, an alliance request naming 3 is dropped whole,
    // while one naming 5 goes on.
    if (HablaPorCivilizacion(tipo) && !EsCivilizacionRetenida(valores->byte)) {
        return false;
    }
    if (tipo == ORDEN_MENSAJE_CHAT) {
        CMundo* mundo = controlador->DarMundo();
        const CCivilizacion* primera =
            mundo ? mundo->BuscarCivilizacion(retenido->DarPrimeraCivilizacion()) : nullptr;
        // The sender name carried by the message is overwritten with that of the held player's
        // first civilization, or with an empty text when there is no world or no such
        // civilization.
        CopiarTextoW(valores->nombreAncho, primera ? primera->DarNombreAncho() : u"",
                     kTamNombreOrdenRed);
    }
    TNodoLista<TEntradaSeleccion*>* nodo = seleccion->DarCabeza();
    while (nodo) {
        // The next node is taken first because the current one may leave the list below.
        TNodoLista<TEntradaSeleccion*>* siguiente = nodo->siguiente;
        const CEnte* ente = nodo->elemento ? controlador->ResolverEntrada(*nodo->elemento) : nullptr;
        const CCivilizacion* civilizacion = ente ? ente->DarCivilizacion() : nullptr;
        // An entry also goes when it is null, resolves to no entity, or its entity has no
        // civilization. It is deleted here because the final release no longer sees it.
        if (!civilizacion || !EsCivilizacionRetenida(civilizacion->DarIndice())) {
            delete nodo->elemento;
            seleccion->QuitarNodo(nodo);
        }
        nodo = siguiente;
    }
    // A selection emptied by the loop does not refuse the order; it runs with nothing selected.
    return true;
}
