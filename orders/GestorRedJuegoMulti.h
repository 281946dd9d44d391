#pragma once
// The multiplayer manager: every machine runs the same simulation and only player orders cross
// the network. The server (the session's host) collects one order message per player per turn,
// packs them into a turn packet, runs it itself and broadcasts it; every client runs the same
// packets in the same order, one after each world step. It also runs the start handshake, goes on
// without players who leave and hands the server role to the machine the session makes host.
//
// Nothing it receives is trusted: a server's message counts only from the member recorded as
// server, an order only from the peer whose player it names, an arrival only once from the member
// of that name; turn packets are checked whole before they join the queue. What fails is dropped
// and counted.
//
// Each machine learns of a departure on its own, so the server and a client may see a player
// leave on different sides of the start: a packet lists the server's player first and then, in
// setup order, the players its server kept, and a client reads it whether or not its own view
// still holds them. A client keeps each order it sent until a packet carries it back, and sends
// what no packet carried again to the server that takes over.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "orders/GestorRedJuego.h"

class IModoRed;
class IRenderContext;

// Message types; the first byte of every message.
enum TMensajeJuegoRed : uint8_t {
    MSG_NINGUNO = 0,
    MSG_ANUNCIO_SERVIDOR = 1,
    MSG_LLEGADA_JUGADOR = 2,
    MSG_EMPEZAR_PARTIDA = 3,
    // MSG_ORDEN = 4: the order message (CodificadorOrdenes.h).
    MSG_TURNO = 10,
    MSG_RELOJ_SERVIDOR = 12,
    MSG_CUENTA_ATRAS = 13,
    MSG_LIBERAR_ORDENES = 14,
    MSG_JUGADOR_LLEGADO = 15,
};

// A new host that has not heard every client confirm its clock by then gives the game up.
constexpr uint32_t kLimiteCambioHostMs = 10000;
constexpr const char* kTextoPartidaRedPerdida = "La partida en red no puede continuar";

class CGestorRedJuegoMulti : public CGestorRedJuego {
public:
    CGestorRedJuegoMulti() = default;
    ~CGestorRedJuegoMulti() override;

    // The base start on the mode, empty peers and turn queue, every counter 0. The network mode
    // is the game mode's side the manager calls back (may be null: nothing is called). 0, or the
    // base's failing code.
    [[nodiscard]] int Init(IModoJuego* modo, IModoRed* red);
    // Closes the session when connected and frees the peers and queued packets.
    void End();

    // --- network receiver ---
    void Actualizar() override;
    bool EstaConectado() override;
    int32_t Enviar(int32_t jugador, CBufferMensaje* buffer, bool garantizado) override;
    int32_t RecibirMensajes() override;
    // 0 for every known type (dropped messages included), 1 for any other.
    int32_t ProcesarMensaje(int32_t emisor, CBufferMensaje* buffer) override;

    // The common start, visibility maps, and an executor per human player of the setup.
    void IniciarPartida() override;
    // A saved game was loaded into the running world: its player records are new, so every
    // executor takes its player's record again, by name, and this machine's becomes the local
    // player. The turns go on where they were.
    void EnlazarPartidaCargada();
    void DibujarOverlay(IRenderContext* contexto) override { DarEstadisticaRed(contexto); }
    // The manager's lines of debug text.
    void DarEstadisticaRed(IRenderContext* contexto) const;

    // --- start handshake ---
    // The host closes the session, announces itself and loads the mission. 0, or the load's
    // error.
    int32_t AnunciarServidor();
    void RegistrarLlegada(const char16_t* nombre);
    void EmpezarPartida();

    // --- turns ---
    void EnviarOrdenes();
    // The empty order of the player: 4, player, 24.
    static void EscribirOrdenVacia(CBufferMensaje* buffer, uint8_t jugador);
    void ConstruirTurno();
    bool HayTurno(int32_t tick) const;
    bool EjecutarTurno(int32_t tick);
    void ProcesarTurno();

    // --- host change and departures ---
    void ComprobarJugadoresPerdidos();
    void EnviarReloj();
    void ConfirmarReloj();

    // --- finds: the own executor when it matches, else the first peer ---
    CInterfazRed* BuscarInterfazPorJugador(int32_t jugador);
    CInterfazRed* BuscarInterfazPorNodo(int32_t nodo);
    CInterfazRed* BuscarInterfazPorNombre(const char16_t* nombre);
    CInterfazRed* CrearInterfazRed(int32_t nodo, int32_t jugador, const char16_t* nombre);

    bool EstaIniciado() const { return iniciado; }
    bool EstaReteniendo() const { return reteniendo; }
    bool EsServidor() const;
    int32_t DarTurnosEjecutados() const { return turnosEjecutados; }
    int32_t DarNumTurnosEnCola() const { return int32_t(turnos.size()); }
    int32_t DarNumInterfaces() const { return int32_t(interfaces.size()); }
    CInterfazRed* DarInterfaz(int32_t i) const { return interfaces[size_t(i)].get(); }
    int32_t DarLlegadas() const { return llegadas; }
    int32_t DarServidor() const { return servidor; }
    int32_t DarRelojTick() const { return relojTick; }
    int32_t DarCuentaAtras() const { return cuentaAtras; }
    int32_t DarRechazados() const { return rechazados; }
    int32_t DarIntervaloTurnos() const { return intervaloTurnos; }
    const CBufferMensaje* DarTurnoEnCola(int32_t i) const { return turnos[size_t(i)].get(); }

private:
    // Handlers of each message type, after the type byte; each checks its sender and content
    // and drops what fails.
    void RecibirAnuncio(int32_t emisor);
    void RecibirLlegada(int32_t emisor, CBufferMensaje* buffer);
    void RecibirEmpezar(int32_t emisor);
    void RecibirOrden(int32_t emisor, CBufferMensaje* buffer);
    void RecibirTurno(int32_t emisor, CBufferMensaje* buffer);
    void RecibirReloj(int32_t emisor, CBufferMensaje* buffer);
    void AplicarReloj(int32_t id, int32_t tick);
    // Whether a clock from that game peer may wait: this machine's session still names the
    // recorded server host, so it may not have seen the old host leave yet.
    bool PuedeEsperarReloj(int32_t emisor);
    // A waiting clock counts once the session names its sender host, and is dropped once it
    // names another or the sender leaves.
    void ResolverRelojEnEspera();
    void RecibirCuentaAtras(int32_t emisor);
    void RecibirLiberar(int32_t emisor);
    void RecibirJugadorLlegado(int32_t emisor, CBufferMensaje* buffer);
    // Whether the whole packet is one the recorded server could have built for this game; the
    // bytes of this machine's entry, when the packet has one, are copied out.
    bool TurnoValido(CBufferMensaje* buffer, std::vector<uint8_t>* entradaPropia);
    std::unique_ptr<CInterfazRed> NuevaInterfazRed(int32_t nodo, int32_t jugador,
                                                   const char16_t* nombre);
    // The executor of a player number: in the game, or gone before the start.
    CInterfazRed* BuscarEjecutor(int32_t jugador);
    // The executor acts for the record of its player's civilization, and only for it.
    void EnlazarJugador(CInterfazRed* interfaz, TJugador* registro);
    // The record of the player's civilization, by the player's name; null when there is none.
    TJugador* RegistroDeJugador(const char16_t* nombre);
    int32_t NumEjecutores() const;
    // A packet came back with this machine's entry: the order it carries was delivered.
    void ConfirmarEnviada(const std::vector<uint8_t>& propia);
    // Orders sent that no packet carried go out again, first, to the server that takes over.
    void DevolverEnviadas();
    // Whether the buffer, at its position, holds exactly one order message of the player from
    // that entry of a turn (the server's own entry may carry the departure orders).
    static bool OrdenValida(CBufferMensaje* buffer, int32_t jugador, bool deServidor);
    // A departed player: before the start it leaves the game, afterwards it is disconnected.
    void PerderJugador(CInterfazRed* interfaz);
    void Rechazar() { rechazados++; }
    // A message of just its type byte, or with a name after it, to a player (-1: all).
    void EnviarTipo(int32_t jugador, uint8_t tipo);
    void EnviarNombre(int32_t jugador, uint8_t tipo, const char16_t* nombre);
    void CopiarAlaCola(const CBufferMensaje& mensaje);
    // The peers still in the game.
    int32_t PeersConectados() const;
    static bool EnSesion(int32_t id);
    bool HaLlegado(int32_t jugador) const;
    void Abandonar();

    IModoRed* red = nullptr;
    std::vector<std::unique_ptr<CInterfazRed>> interfaces;
    // Executors of players that left before the start: a server that saw them go only after it
    // may still list their entries.
    std::vector<std::unique_ptr<CInterfazRed>> idas;
    // Orders sent to the server and not yet carried back by a packet, oldest first.
    std::deque<std::unique_ptr<CBufferMensaje>> enviadas;
    std::deque<std::unique_ptr<CBufferMensaje>> turnos;
    int32_t llegadas = 0;
    bool iniciado = false;
    bool reteniendo = false;
    int32_t relojTick = 0;
    int32_t cuentaAtras = 0;
    int32_t ultimoEnvio = 0;
    int32_t ultimaConstruccion = 0;
    int32_t turnosEjecutados = 0;
    int32_t servidor = 0;
    int32_t ultimaLlegadaTurno = 0;
    int32_t intervaloTurnos = 0;
    int32_t rechazados = 0;
    // Player numbers whose arrival counted, and nodes that confirmed the new host's clock.
    std::vector<int32_t> llegados;
    std::vector<int32_t> confirmados;
    // Session ids that left before the game start made their executors: they get none.
    std::vector<int32_t> idosAntes;
    uint32_t inicioReloj = 0;
    // A new host's clock that came before this machine saw the host change (sender 0: none).
    int32_t relojEnEsperaId = 0;
    int32_t relojEnEsperaTick = 0;
    bool abandonada = false;
};
