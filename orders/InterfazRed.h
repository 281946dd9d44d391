#pragma once
// A player as the game managers see it: its number, its network node and name, the queue of its
// orders waiting for the next turn packet, and the dispatcher that executes an order message
// through the manager's game controller and hands it to the recorder.
//
// An interface can be held to its player: its orders then act only on that player's entities and
// speak only for that player's civilizations, so one peer cannot command another's troops. The
// turn reader holds every peer's interface alike; the single-player manager and the sequence
// player do not (a replay runs every player's orders).
#include <cstdint>

#include "base/Lista.h"
#include "orders/CodificadorOrdenes.h"

class CBufferMensaje;
class CControladorJuego;
struct TJugador;

constexpr int32_t kLongitudNombreInterfazRed = 256;

class CInterfazRed {
public:
    CInterfazRed() = default;
    ~CInterfazRed() { End(); }
    CInterfazRed(const CInterfazRed&) = delete;
    CInterfazRed& operator=(const CInterfazRed&) = delete;

    // Ends a previous use; an empty queue, no controller, no player record. 0.
    int Init(uint32_t nuevoNodo, int32_t nuevoJugador);
    // Frees every queued message.
    void End();
    // The oldest queued message, now the caller's; null when none waits.
    CBufferMensaje* SacarOrden();
    // The message joins the queue and is owned by it. False, not taken, when out of memory.
    [[nodiscard]] bool EncolarOrden(CBufferMensaje* mensaje);
    int DarNumOrdenes() const { return cola.DarNumElementos(); }

    // Executes the order at the buffer's read position (message type and sender already read).
    // The empty order, the ramming order and the training reduction run and record nothing; the
    // latter's fields are stepped over. True when one whole order was consumed: a type above 67,
    // or a message that ends inside its order, is not.
    bool EjecutarOrden(CBufferMensaje* buffer);

    // Holds the orders to the player (null: not held).
    void RetenerAJugador(const TJugador* jugador) { retenido = jugador; }
    void PonerControlador(CControladorJuego* nuevo) { controlador = nuevo; }
    CControladorJuego* DarControlador() const { return controlador; }
    void PonerRegistroJugador(void* registro) { registroJugador = registro; }
    void* DarRegistroJugador() const { return registroJugador; }
    void PonerNombre(const char16_t* nuevo);
    const char16_t* DarNombre() const { return nombre; }
    int32_t DarJugador() const { return jugador; }
    uint32_t DarNodo() const { return nodo; }
    bool EstaInicializada() const { return inicializada; }

private:
    // Whether the held player may give the order: entries of other players' entities leave the
    // selection, and an order speaking for another civilization is dropped.
    bool AplicarRetencion(int32_t tipo, TValoresOrden* valores, TListaSeleccion* seleccion) const;
    bool EsCivilizacionRetenida(int32_t indice) const;

    bool inicializada = false;
    int32_t jugador = 0;
    uint32_t nodo = 0;
    char16_t nombre[kLongitudNombreInterfazRed] = {};
    CControladorJuego* controlador = nullptr;
    void* registroJugador = nullptr;
    CLista<CBufferMensaje*> cola;
    const TJugador* retenido = nullptr;
};
