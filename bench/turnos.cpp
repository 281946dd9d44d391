// The lock-step turn on the host: one turn packet built from every player's queue and read back
// entry by entry, for 2, 3 and 8 players, with empty orders and with a real order (a move of five
// troops) from every player. Reports the packet's bytes per turn. The session is a transport that
// drops what it is given, so only the manager's own work is timed.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "orders/BufferMensaje.h"
#include "orders/CodificadorOrdenes.h"
#include "orders/ConexionDirectPlay.h"
#include "orders/GestorRedJuegoMulti.h"
#include "orders/IModoRed.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace {

// The orders queued by Turno for each player name this many troops.
constexpr int32_t kTropasPorOrden = 5;

// The int32_t calls answer 0, except UnirseASesion with 1: the bench creates its session and never
// joins one. Enviar drops the bytes and Recibir reports Ninguna, so no outside packet can alter a
// turn.
class CTransporteMudo : public CTransporteDirectPlay {
public:
    int32_t InicializarConexion(const char*, uint16_t) override { return 0; }
    void DarDireccionesLocales(std::vector<std::string>&) override {}
    int32_t EnumerarSesiones(const TSesionRed&, std::vector<TSesionRed>&) override { return 0; }
    // Id 1 is the host's: Turno hands the same number to Init(1, 0), and the peers it adds take i
    // + 1, so 8 players hold ids 1 to 8.
    int32_t CrearSesion(const TSesionRed&, const char16_t*, int32_t* id) override {
        *id = 1;
        return 0;
    }
    int32_t UnirseASesion(const TSesionRed&, const char16_t*, int32_t*) override { return 1; }
    void CerrarSesion() override {}
    int32_t DarDescripcion(TSesionRed&) override { return 0; }
    int32_t PonerDescripcion(const TSesionRed&) override { return 0; }
    int32_t EnumerarJugadores(std::vector<TJugadorRed>& jugadores) override {
        jugadores.clear();
        return 0;
    }
    int32_t PonerNombreJugador(const char16_t*) override { return 0; }
    int32_t Enviar(int32_t, const uint8_t*, int32_t, bool) override { return 0; }
    ERecepcionRed Recibir(TMensajeRed&) override { return ERecepcionRed::Ninguna; }
};

CTransporteDirectPlay* CrearMudo() { return new CTransporteMudo; }

// One object fills both roles that the manager's Init asks for. The clock stands at 0, so nothing
// that reads it can vary between runs.
class CModoBanco : public IModoJuego, public IModoRed {
public:
    uint32_t DarFlagsDepuracion() const override { return 0; }
    ICamara* DarCamara() override { return nullptr; }
    IInterfazJuego* DarInterfaz() override { return nullptr; }
    void ReiniciarTemporizacion() override {}
    CMundo* DarMundoJuego() override { return &mundo; }
    int32_t CargarMisionRed() override { return 0; }
    void EmpezarJuegoRed() override {}
    bool EsperandoInicioRed() const override { return false; }
    uint32_t DarMilisegundos() const override { return 0; }

    CMundo mundo;
};

// A move of five troops by the player, as a client's message carries it.
CBufferMensaje* OrdenMover(uint8_t jugador) {
    CCodificadorOrdenes codificador;
    (void)codificador.Init(false);
    codificador.PonerEmisor(jugador);
    auto* buffer = new CBufferMensaje;
    (void)buffer->Init(kTamMensajeOrden);
    (void)codificador.EscribirCabecera(buffer);
    TValoresOrden valores;
    valores.punto = CrearVector2D(12.0f, 30.0f);
    TListaSeleccion seleccion;
    // Sized once up front, because the selection is given pointers into it: a growing vector could
    // move its entries and leave those pointers dangling. The ids run from 100 to 104.
    std::vector<TEntradaSeleccion> entradas(kTropasPorOrden);
    for (int32_t i = 0; i < kTropasPorOrden; i++) {
        entradas[size_t(i)] = {100 + i, 1};
        (void)seleccion.Anyadir(&entradas[size_t(i)]);
    }
    (void)codificador.CodificarPorTipo(ORDEN_MOVER_TROPAS, &valores, &seleccion, buffer, true);
    (void)codificador.End();
    return buffer;
}

void Turno(benchmark::State& estado) {
    const auto jugadores = int32_t(estado.range(0));
    const bool conOrdenes = estado.range(1) != 0;
    // The creator has to be in place before IniciarDirectPlay, so that the session runs on the
    // mute transport.
    PonerCreadorTransporteDirectPlay(CrearMudo);
    (void)IniciarDirectPlay();
    (void)CrearSesion(u"Banco", u"P0", jugadores);
    CModoBanco modo;
    auto gestor = std::make_unique<CGestorRedJuegoMulti>();
    (void)gestor->Init(&modo, &modo);
    (void)gestor->DarInterfazPropia().Init(1, 0);
    // Starts at 1 because the host is player 0. With 3 players this adds id 2 for player 1 and id
    // 3 for player 2.
    for (int32_t i = 1; i < jugadores; i++) {
        gestor->CrearInterfazRed(i + 1, i, u"peer");
    }
    (void)gestor->AnunciarServidor();
    int64_t bytes = 0;
    for (auto _ : estado) {
        if (conOrdenes) {
            estado.PauseTiming();
            gestor->EncolarOrden(OrdenMover(0));
            // Interfaces count the peers from 0, so interface i queues for player i + 1; the
            // host's own order went in through the manager.
            for (int32_t i = 0; i < jugadores - 1; i++) {
                (void)gestor->DarInterfaz(i)->EncolarOrden(OrdenMover(uint8_t(i + 1)));
            }
            estado.ResumeTiming();
        }
        gestor->ConstruirTurno();
        // Read between building and processing, while the new turn is still in the queue.
        bytes = gestor->DarTurnoEnCola(0)->DarLongitud();
        gestor->ProcesarTurno();
    }
    estado.counters["bytes_por_turno"] = double(bytes);
    // The manager goes before the DirectPlay session it works on, and the creator is cleared last
    // so that later code does not inherit the mute one.
    gestor.reset();
    TerminarDirectPlay();
    PonerCreadorTransporteDirectPlay(nullptr);
}

BENCHMARK(Turno)->ArgsProduct({{2, 3, 8}, {0, 1}})->ArgNames({"jugadores", "ordenes"});

}  // namespace
