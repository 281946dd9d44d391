// The turn protocol in one process: messages fed to the manager over a session in memory, as the
// host (player 0, id 1) or as its client (player 1, id 2).
#include "orders/GestorRedJuegoMulti.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orders/BufferMensaje.h"
#include "orders/ConexionDirectPlay.h"
#include "orders/IModoRed.h"
#include "tests/orders/TransporteMemoria.h"
#include "tests/world/ModoJuegoPrueba.h"
#include "world/IConfiguracionJuego.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace {

using TBytes = std::vector<uint8_t>;

CTransporteMemoria* g_transporte = nullptr;
CTransporteDirectPlay* CrearTransporte() {
    g_transporte = new CTransporteMemoria();
    return g_transporte;
}

class CModoPrueba : public CModoJuegoMudo, public IModoRed {
public:
    CMundo* DarMundoJuego() override { return mundo; }

    int32_t CargarMisionRed() override { return ++cargas, 0; }
    void EmpezarJuegoRed() override { esperando = false; }
    bool EsperandoInicioRed() const override { return esperando; }
    void MarcarJugadorListo(const char16_t* nombre) override { listos.push_back(nombre); }
    void AbandonarPartidaRed(const char* texto) override { abandono = texto; }
    uint32_t DarMilisegundos() const override { return reloj; }
    void PonerPausa(bool pausa) override { pausas += pausa ? 1 : 0; }
    void ReproducirSecuenciaRed(const char* fichero) override { secuencias.push_back(fichero); }

    CMundo* mundo = nullptr;
    int pausas = 0;
    int cargas = 0;
    bool esperando = true;
    std::vector<std::u16string> listos;
    std::vector<std::string> secuencias;
    std::string abandono;
    uint32_t reloj = 0;
};

TBytes Nombre(uint8_t tipo, const std::u16string& nombre) {
    CBufferMensaje buffer;
    EXPECT_EQ(buffer.Init(64), 0);
    buffer.EscribirByte(tipo);
    buffer.EscribirCadenaW(nombre.c_str());
    return TBytes(buffer.DarDatos(), buffer.DarDatos() + buffer.DarLongitud());
}

TBytes Reloj(int32_t id, int32_t tick) {
    CBufferMensaje buffer;
    EXPECT_EQ(buffer.Init(16), 0);
    buffer.EscribirByte(MSG_RELOJ_SERVIDOR);
    buffer.EscribirEntero(id);
    buffer.EscribirEntero(tick);
    return TBytes(buffer.DarDatos(), buffer.DarDatos() + buffer.DarLongitud());
}

// A pause order of the player: 4, player, 27 (pause), the flag.
TBytes Pausa(uint8_t jugador) { return {MSG_ORDEN, jugador, ORDEN_PAUSA, 1}; }

const TBytes kTurnoVacio = {MSG_TURNO, 0, 2, 4, 0, 24, 4, 1, 24};

class GestorRedJuegoMultiTest : public ::testing::Test {
protected:
    void SetUp() override {
        PonerCreadorTransporteDirectPlay(CrearTransporte);
        ASSERT_EQ(IniciarDirectPlay(), 0);
        modo.mundo = &mundo;
        modo.cargas = 0;
        modo.esperando = true;
        modo.listos.clear();
        modo.abandono.clear();
        modo.pausas = 0;
        mundo.PonerModoJuego(&modo);
    }
    void TearDown() override {
        gestor.End();
        TerminarDirectPlay();
        PonerCreadorTransporteDirectPlay(nullptr);
    }
    CTransporteMemoria& Transporte() { return *g_transporte; }

    // The executors IniciarPartida makes from a two-player setup: own number and the peer's.
    void Jugadores(int32_t propio, int32_t nodoPeer, int32_t numeroPeer, const char16_t* peer) {
        ASSERT_EQ(gestor.Init(&modo, &modo), 0);
        ASSERT_EQ(gestor.DarInterfazPropia().Init(uint32_t(DarIdJugadorLocal()), propio), 0);
        gestor.DarInterfazPropia().PonerNombre(DarNombreJugadorLocal());
        gestor.DarInterfazPropia().PonerControlador(gestor.DarControlador());
        gestor.DarCodificador().PonerEmisor(uint8_t(propio));
        gestor.CrearInterfazRed(nodoPeer, numeroPeer, peer);
    }
    // Host Ana (id 1, player 0) with client Bea (id 2, player 1), started once Bea arrived.
    void Host() {
        Transporte().jugadores = {{1, u"Ana"}, {2, u"Bea"}};
        ASSERT_EQ(CrearSesion(u"Partida", u"Ana", 4), 0);
        EnumerarJugadores();
        Jugadores(0, 2, 1, u"Bea");
        ASSERT_EQ(gestor.AnunciarServidor(), 0);
        ASSERT_FALSE(gestor.EstaIniciado());
        Llega(2, Nombre(MSG_LLEGADA_JUGADOR, u"Bea"));
        ASSERT_TRUE(gestor.EstaIniciado());
        Transporte().envios.clear();
    }
    // Client Bea (id 2, player 1) of host Ana (id 1, player 0), started by the host.
    void Cliente() {
        Transporte().respuestas = {{TSesionRed{}}};
        ASSERT_EQ(EnumerarSesiones(), 0);
        Transporte().idLocal = 2;
        Transporte().idHost = 1;
        Transporte().jugadores = {{1, u"Ana"}, {2, u"Bea"}};
        ASSERT_EQ(UnirseASesion(u"Bea", 0), 0);
        Jugadores(1, 1, 0, u"Ana");
        Llega(1, {MSG_ANUNCIO_SERVIDOR});
        Llega(1, {MSG_EMPEZAR_PARTIDA});
        ASSERT_TRUE(gestor.EstaIniciado());
        Transporte().envios.clear();
    }
    // A client of Ana's three-player game (Ana id 1, Bea id 2, Cid id 3, numbered in that
    // order), started and holding Ana's first turn.
    void ClienteDeTres(int32_t idLocal) {
        ClienteDeTresSinEmpezar(idLocal);
        Llega(1, {MSG_EMPEZAR_PARTIDA});
        Llega(1, {10, 0, 3, 4, 0, 24, 4, 1, 24, 4, 2, 24});
        Transporte().envios.clear();
    }
    // The same client once the mission loaded, before Ana started the game. Every player has a
    // record, so that a departure counts.
    void ClienteDeTresSinEmpezar(int32_t idLocal) {
        const char16_t* nombres[] = {u"Ana", u"Bea", u"Cid"};
        Transporte().respuestas = {{TSesionRed{}}};
        ASSERT_EQ(EnumerarSesiones(), 0);
        Transporte().idLocal = idLocal;
        Transporte().idHost = 1;
        Transporte().jugadores = {{1, u"Ana"}, {2, u"Bea"}, {3, u"Cid"}};
        ASSERT_EQ(UnirseASesion(nombres[idLocal - 1], 0), 0);
        Jugadores(idLocal - 1, 1, 0, u"Ana");
        const int32_t otro = idLocal == 2 ? 3 : 2;
        gestor.CrearInterfazRed(otro, otro - 1, nombres[otro - 1]);
        gestor.DarInterfaz(0)->PonerRegistroJugador(&registros[0]);
        gestor.DarInterfaz(1)->PonerRegistroJugador(&registros[1]);
        Llega(1, {MSG_ANUNCIO_SERVIDOR});
    }
    // The session learns that the member left.
    void SeVa(int32_t id) {
        Transporte().LlegaSistema(kMensajeSistemaJugadorDestruido, id);
        EXPECT_NE(gestor.RecibirMensajes(), 0);
    }
    void Llega(int32_t emisor, const TBytes& bytes) {
        CBufferMensaje buffer;
        ASSERT_EQ(buffer.Init(int32_t(bytes.size()) + 1), 0);
        buffer.Escribir(bytes.data(), int32_t(bytes.size()));
        EXPECT_EQ(gestor.ProcesarMensaje(emisor, &buffer), 0);
    }
    void Encolar(const TBytes& bytes) {
        auto* buffer = new CBufferMensaje;
        ASSERT_EQ(buffer->Init(int32_t(bytes.size())), 0);
        buffer->Escribir(bytes.data(), int32_t(bytes.size()));
        gestor.EncolarOrden(buffer);
    }
    TBytes Enviado(size_t i) const { return g_transporte->envios.at(i).datos; }
    TBytes EnCola(int32_t i) const {
        const CBufferMensaje* turno = gestor.DarTurnoEnCola(i);
        return TBytes(turno->DarDatos(), turno->DarDatos() + turno->DarLongitud());
    }

    CModoPrueba modo;
    CMundo mundo;
    CGestorRedJuegoMulti gestor;
    TJugador registros[2];
};

TEST_F(GestorRedJuegoMultiTest, TheHostStartsOnceEveryPlayerArrivedAndAloneAtOnce) {
    Host();
    EXPECT_EQ(modo.cargas, 1);
    EXPECT_EQ(gestor.DarLlegadas(), 2);
    EXPECT_EQ(modo.listos, (std::vector<std::u16string>{u"Ana", u"Bea"}));
    TearDown();
    SetUp();
    Transporte().jugadores = {{1, u"Ana"}};
    ASSERT_EQ(CrearSesion(u"Partida", u"Ana", 4), 0);
    ASSERT_EQ(gestor.Init(&modo, &modo), 0);
    ASSERT_EQ(gestor.AnunciarServidor(), 0);
    EXPECT_TRUE(gestor.EstaIniciado());
}

// The setup's sequence setting as the network menus leave it: 0 none, 1 record, 2 replay.
class CConfiguracionSecuencia : public IConfiguracionJuego {
public:
    explicit CConfiguracionSecuencia(int32_t secuencia) : secuencia(secuencia) {}
    uint32_t DarFlagsEngine() const override { return 0; }
    int32_t DarDificultad() const override { return 0; }
    int32_t DarSecuenciaRed() const override { return secuencia; }
    const char* DarFicheroMisionPartida() const override { return "Misiones\\Vado.Norte.mis"; }

private:
    int32_t secuencia;
};

// Only the replay setting replays, the sequence named after the mission.
TEST_F(GestorRedJuegoMultiTest, TheGameReplaysTheMissionsSequenceOnlyOnTheReplaySetting) {
    const struct {
        int32_t secuencia;
        std::vector<std::string> reproducidas;
    } casos[] = {{0, {}}, {1, {}}, {2, {"Vado.sec"}}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.secuencia);
        CConfiguracionSecuencia configuracion(caso.secuencia);
        mundo.PonerConfiguracion(&configuracion);
        modo.secuencias.clear();
        ASSERT_EQ(gestor.Init(&modo, &modo), 0);
        gestor.IniciarPartida();
        EXPECT_EQ(modo.secuencias, caso.reproducidas);
        gestor.End();
        mundo.PonerConfiguracion(nullptr);
    }
}

TEST_F(GestorRedJuegoMultiTest, AClientLoadsOnTheAnnouncementAndReportsItsArrival) {
    Cliente();
    EXPECT_EQ(modo.cargas, 1);
    EXPECT_EQ(gestor.DarServidor(), 1);
}

TEST_F(GestorRedJuegoMultiTest, WithoutOrdersTheHostBuildsTheEmptyPacketOncePerUpdate) {
    Host();
    gestor.Actualizar();  // the first update after the start builds nothing
    EXPECT_TRUE(Transporte().envios.empty());
    // A client's empty order is not queued: the host writes it itself.
    Llega(2, {MSG_ORDEN, 1, ORDEN_NINGUNA});
    EXPECT_EQ(gestor.DarInterfaz(0)->DarNumOrdenes(), 0);
    gestor.Actualizar();
    ASSERT_EQ(Transporte().envios.size(), 1u);
    EXPECT_EQ(Transporte().envios[0].receptor, kIdTodos);
    EXPECT_EQ(Enviado(0), kTurnoVacio);
    ASSERT_EQ(gestor.DarNumTurnosEnCola(), 1);
    EXPECT_EQ(EnCola(0), kTurnoVacio);
}

TEST_F(GestorRedJuegoMultiTest, AClientsOrdersOfOneFrameRunInConsecutiveTurns) {
    Host();
    gestor.Actualizar();
    for (int i = 0; i < 3; i++) {
        Llega(2, Pausa(1));
    }
    Encolar(Pausa(0));
    for (int i = 0; i < 4; i++) {
        gestor.Actualizar();
    }
    ASSERT_EQ(gestor.DarNumTurnosEnCola(), 4);
    const TBytes ambos = {MSG_TURNO, 0, 2, 4, 0, ORDEN_PAUSA, 1, 4, 1, ORDEN_PAUSA, 1};
    const TBytes cliente = {MSG_TURNO, 0, 2, 4, 0, 24, 4, 1, ORDEN_PAUSA, 1};
    EXPECT_EQ(EnCola(0), ambos);
    EXPECT_EQ(EnCola(1), cliente);
    EXPECT_EQ(EnCola(2), cliente);
    EXPECT_EQ(EnCola(3), kTurnoVacio);
}

TEST_F(GestorRedJuegoMultiTest, AClientSendsOneOrderMessagePerUpdateToTheServer) {
    Cliente();
    Encolar(Pausa(1));
    Encolar(Pausa(1));
    for (int i = 0; i < 4; i++) {
        gestor.Actualizar();
    }
    ASSERT_EQ(Transporte().envios.size(), 3u);
    EXPECT_EQ(Transporte().envios[0].receptor, 1);
    EXPECT_EQ(Enviado(0), Pausa(1));
    EXPECT_EQ(Enviado(1), Pausa(1));
    EXPECT_EQ(Enviado(2), (TBytes{MSG_ORDEN, 1, ORDEN_NINGUNA}));
}

TEST_F(GestorRedJuegoMultiTest, TheFirstWorldStepRunsNoPacketAndTheNextWaitsForOne) {
    Cliente();
    EXPECT_TRUE(gestor.HayTurno(0));
    EXPECT_FALSE(gestor.EjecutarTurno(0));
    EXPECT_FALSE(gestor.HayTurno(1));
    // A stamped packet: the 8 bytes after the flag are skipped.
    Llega(1, {MSG_TURNO, 1, 9, 9, 9, 9, 9, 9, 9, 9, 2, 4, 0, 24, 4, 1, 24});
    EXPECT_EQ(gestor.DarRechazados(), 0);
    EXPECT_TRUE(gestor.HayTurno(1));
    EXPECT_TRUE(gestor.EjecutarTurno(1));
    EXPECT_EQ(gestor.DarTurnosEjecutados(), 1);
    EXPECT_EQ(gestor.DarNumTurnosEnCola(), 0);
    EXPECT_FALSE(gestor.HayTurno(2));
}

// Each bad message is dropped and counted, and changes nothing else.
TEST_F(GestorRedJuegoMultiTest, BadContentIsDroppedAndCounted) {
    struct TCaso {
        const char* que;
        bool comoHost;
        int32_t emisor;
        TBytes bytes;
    };
    const TCaso casos[] = {
        {"a turn from a member that is not the server", false, 3, kTurnoVacio},
        {"a turn naming a player not in the game", false, 1, {10, 0, 2, 4, 0, 24, 4, 5, 24}},
        {"n unequal to the players", false, 1, {10, 0, 3, 4, 0, 24, 4, 1, 24, 4, 1, 24}},
        {"a cut packet", false, 1, {10, 0, 2, 4, 0, 24, 4, 1}},
        {"a cut stamp", false, 1, {10, 1, 9, 9}},
        {"bytes left over", false, 1, {10, 0, 2, 4, 0, 24, 4, 1, 24, 0}},
        {"an entry of type 70", false, 1, {10, 0, 2, 4, 0, 70, 4, 1, 24}},
        {"order 66 in a client's entry", false, 1, {10, 0, 2, 4, 0, 24, 4, 1, 66, 0, 0}},
        {"players in another order", false, 1, {10, 0, 2, 4, 1, 24, 4, 0, 24}},
        {"a clock naming another id", false, 1, Reloj(3, 5)},
        {"a clock from a member that is not host", false, 3, Reloj(3, 5)},
        {"a second announcement", false, 1, {MSG_ANUNCIO_SERVIDOR}},
        {"an order with another player's sender byte", true, 2, Pausa(0)},
        {"an order from the host's own id", true, 1, Pausa(0)},
        {"two orders in one message", true, 2, {4, 1, ORDEN_PAUSA, 1, ORDEN_PAUSA, 1}},
        {"a client's departure order", true, 2, {4, 1, 66, 0, 0}},
        {"a second arrival of one name", true, 2, Nombre(MSG_LLEGADA_JUGADOR, u"Bea")},
        {"an arrival under another's name", true, 2, Nombre(MSG_LLEGADA_JUGADOR, u"Ana")},
        {"a start from a client", true, 2, {MSG_EMPEZAR_PARTIDA}},
    };
    for (const TCaso& caso : casos) {
        TearDown();
        SetUp();
        if (caso.comoHost) {
            Host();
        } else {
            Cliente();
        }
        const int32_t servidor = gestor.DarServidor();
        Llega(caso.emisor, caso.bytes);
        EXPECT_EQ(gestor.DarRechazados(), 1) << caso.que;
        EXPECT_EQ(gestor.DarNumTurnosEnCola(), 0) << caso.que;
        EXPECT_EQ(gestor.DarInterfaz(0)->DarNumOrdenes(), 0) << caso.que;
        EXPECT_EQ(gestor.DarLlegadas(), 2) << caso.que;
        EXPECT_EQ(gestor.DarServidor(), servidor) << caso.que;
        EXPECT_FALSE(gestor.EstaReteniendo()) << caso.que;
        EXPECT_EQ(modo.cargas, 1) << caso.que;
    }
}

TEST_F(GestorRedJuegoMultiTest, ANewHostBuildsNoTurnUntilTheClientsConfirmedItsClock) {
    // Ana hosted and left; Bea (id 2, player 1) takes over; Cid (id 3) stays.
    ClienteDeTres(2);
    // The session: Ana gone, Bea host.
    Transporte().LlegaSistema(kMensajeSistemaJugadorDestruido, 1);
    Transporte().LlegaSistema(kMensajeSistemaHost, 2);
    Transporte().idHost = 2;
    EXPECT_NE(gestor.RecibirMensajes(), 0);
    gestor.Actualizar();
    EXPECT_TRUE(gestor.EsServidor());
    EXPECT_EQ(gestor.DarCuentaAtras(), 1);
    EXPECT_EQ(gestor.DarRelojTick(), 2);
    ASSERT_EQ(Transporte().envios.size(), 1u);
    EXPECT_EQ(Enviado(0), Reloj(2, 2));
    gestor.Actualizar();
    EXPECT_EQ(gestor.DarNumTurnosEnCola(), 1);  // no turn built while counting down
    Llega(3, {MSG_CUENTA_ATRAS});
    EXPECT_EQ(gestor.DarCuentaAtras(), 0);
    EXPECT_EQ(Transporte().envios.back().datos, (TBytes{MSG_LIBERAR_ORDENES}));
    gestor.Actualizar();
    ASSERT_EQ(gestor.DarNumTurnosEnCola(), 2);
    // The new host's order: its own entry first, then its peers in setup order.
    EXPECT_EQ(EnCola(1), (TBytes{10, 0, 3, 4, 1, 24, 4, 0, 24, 4, 2, 24}));
}

// The new host may see the old one leave before this machine does: its clock waits for this
// machine's session to name it host, and is dropped once that can no longer happen.
TEST_F(GestorRedJuegoMultiTest, ANewHostsEarlyClockWaitsForTheSessionToNameItHost) {
    struct TCaso {
        const char* que;
        std::vector<int32_t> idos;
        int32_t host;  // the session's host once they are gone
        bool cuenta;
    };
    const TCaso casos[] = {
        {"Bea named host", {1}, 2, true},
        {"Bea gone too", {1, 2}, 3, false},
    };
    for (const TCaso& caso : casos) {
        TearDown();
        SetUp();
        ClienteDeTres(3);
        Llega(2, Reloj(2, 2));
        gestor.Actualizar();
        EXPECT_EQ(gestor.DarRechazados(), 0) << caso.que;
        EXPECT_FALSE(gestor.EstaReteniendo()) << caso.que;
        EXPECT_EQ(gestor.DarServidor(), 1) << caso.que;
        for (int32_t id : caso.idos) {
            SeVa(id);
        }
        Transporte().idHost = caso.host;
        gestor.Actualizar();
        EXPECT_EQ(gestor.EstaReteniendo(), caso.cuenta) << caso.que;
        EXPECT_EQ(gestor.DarServidor(), caso.cuenta ? 2 : 1) << caso.que;
        EXPECT_EQ(gestor.DarRelojTick(), caso.cuenta ? 2 : 0) << caso.que;
        EXPECT_EQ(gestor.DarRechazados(), caso.cuenta ? 0 : 1) << caso.que;
    }
}

TEST_F(GestorRedJuegoMultiTest, AHostChangeThatCannotCompleteEndsTheGame) {
    Cliente();
    modo.reloj = 100;
    Transporte().LlegaSistema(kMensajeSistemaJugadorDestruido, 1);
    Transporte().LlegaSistema(kMensajeSistemaHost, 2);
    Transporte().idHost = 2;
    EXPECT_NE(gestor.RecibirMensajes(), 0);
    gestor.Actualizar();
    ASSERT_TRUE(gestor.EsServidor());
    // Alone now: nobody to confirm, so nothing to wait for.
    EXPECT_EQ(gestor.DarCuentaAtras(), 0);
    EXPECT_TRUE(modo.abandono.empty());
}

TEST_F(GestorRedJuegoMultiTest, AHoldingClientPastTheNewClockGivesTheGameUp) {
    Cliente();
    for (int i = 0; i < 3; i++) {
        mundo.Actualizar();
    }
    Transporte().idHost = 1;
    Llega(1, Reloj(1, 2));
    EXPECT_EQ(modo.abandono, kTextoPartidaRedPerdida);
}

// Each machine learns of a departure on its own; the host and a client may see it on either side
// of the start. The host's packets then list the players its own view kept, and the client reads
// every one of them.
TEST_F(GestorRedJuegoMultiTest, ADepartureAroundTheStartLeavesEveryPacketReadable) {
    struct TCaso {
        const char* que;
        int32_t idLocal;
        bool seVaAntes;  // this machine sees the player leave before the start
        int32_t ido;
        TBytes turno;
    };
    const TCaso casos[] = {
        {"the host dropped Cid before the start, Bea after it", 2, false, 3,
         {10, 0, 2, 4, 0, 24, 4, 1, ORDEN_PAUSA, 1}},
        {"Cid dropped Bea before the start, the host after it", 3, true, 2,
         {10, 0, 3, 4, 0, 24, 4, 1, 24, 4, 2, ORDEN_PAUSA, 1}},
    };
    for (const TCaso& caso : casos) {
        TearDown();
        SetUp();
        ClienteDeTresSinEmpezar(caso.idLocal);
        if (caso.seVaAntes) {
            SeVa(caso.ido);
        }
        Llega(1, {MSG_EMPEZAR_PARTIDA});
        ASSERT_TRUE(gestor.EstaIniciado()) << caso.que;
        Llega(1, caso.turno);
        SeVa(caso.ido);
        gestor.Actualizar();
        Llega(1, caso.turno);
        EXPECT_EQ(gestor.DarRechazados(), 0) << caso.que;
        ASSERT_EQ(gestor.DarNumTurnosEnCola(), 2) << caso.que;
        EXPECT_TRUE(gestor.EjecutarTurno(1)) << caso.que;
        EXPECT_TRUE(gestor.EjecutarTurno(2)) << caso.que;
        // The local player's entry comes last: it ran only when every entry before it found its
        // executor.
        EXPECT_EQ(modo.pausas, 2) << caso.que;
    }
}

// Orders a client sent to a host that left before putting them in a turn reach the new host;
// those a turn already carried are not sent again.
TEST_F(GestorRedJuegoMultiTest, OrdersSentAcrossAHostChangeReachTheNewHost) {
    ClienteDeTres(3);
    const TBytes primera = {MSG_ORDEN, 2, ORDEN_PAUSA, 1};
    const TBytes segunda = {MSG_ORDEN, 2, ORDEN_PAUSA, 0};
    const TBytes tercera = {MSG_ORDEN, 2, ORDEN_PAUSA, 1};
    gestor.Actualizar();  // the first update after the start sends nothing
    Encolar(primera);
    Encolar(segunda);
    gestor.Actualizar();
    gestor.Actualizar();
    ASSERT_EQ(Transporte().envios.size(), 2u);
    // Ana's last turn carries the first; then she is gone, and Cid's third order goes out to
    // her before Cid learns it.
    Llega(1, {10, 0, 3, 4, 0, 24, 4, 1, 24, 4, 2, ORDEN_PAUSA, 1});
    Encolar(tercera);
    gestor.Actualizar();
    SeVa(1);
    Transporte().idHost = 2;
    Llega(2, Reloj(2, 3));
    ASSERT_TRUE(gestor.EstaReteniendo());
    Transporte().envios.clear();
    gestor.Actualizar();
    EXPECT_TRUE(Transporte().envios.empty());
    gestor.ConfirmarReloj();
    Llega(2, {MSG_LIBERAR_ORDENES});
    for (int i = 0; i < 3; i++) {
        gestor.Actualizar();
    }
    ASSERT_EQ(Transporte().envios.size(), 4u);
    EXPECT_EQ(Enviado(0), (TBytes{MSG_CUENTA_ATRAS}));
    for (size_t i = 1; i < 4; i++) {
        EXPECT_EQ(Transporte().envios[i].receptor, 2);
    }
    EXPECT_EQ(Enviado(1), segunda);
    EXPECT_EQ(Enviado(2), tercera);
    EXPECT_EQ(Enviado(3), (TBytes{MSG_ORDEN, 2, ORDEN_NINGUNA}));
}

}  // namespace
