// The network layer over a transport in memory: start and end, providers and addresses, address
// texts, the session list, creating and joining, players and system messages, sends and
// receives with their statistics, and the simulated conditions on an injected clock.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orders/ConexionDirectPlay.h"
#include "tests/orders/TransporteMemoria.h"

namespace {

// The transport last made by CrearTransporte. The tests use it to script answers and to look at
// what the layer did, and they never delete it.
CTransporteMemoria* g_transporte = nullptr;
uint32_t g_ahora = 0;

CTransporteDirectPlay* CrearTransporte() {
    g_transporte = new CTransporteMemoria();
    return g_transporte;
}

// A creator that yields no transport. The layer treats this as a failed start, unlike having no
// creator at all.
CTransporteDirectPlay* CrearNada() {
    return nullptr;
}

uint32_t Reloj() {
    return g_ahora;
}

// Builds a session as a transport would list it. The copy writes no terminating zero, so the end
// of the name rests on the zeros the structure starts with. The application id and version are
// left as they are by default.
TSesionRed Sesion(const char16_t* nombre, uint32_t flags = kFlagsSesion) {
    TSesionRed sesion;
    std::u16string(nombre).copy(sesion.nombre, kMaxNombreRed - 1);
    sesion.flags = flags;
    sesion.maxJugadores = 4;
    return sesion;
}

TJugadorRed Jugador(int32_t id, const char16_t* nombre) {
    TJugadorRed jugador;
    jugador.id = id;
    std::u16string(nombre).copy(jugador.nombre, kMaxNombreRed - 1);
    return jugador;
}

// Reads the list by index, so a comparison with the result checks the order of the sessions as
// well as their names.
std::vector<std::u16string> NombresSesiones() {
    std::vector<std::u16string> nombres;
    for (int32_t i = 0; i < NumSesiones(); i++) {
        nombres.emplace_back(DarNombreSesion(i));
    }
    return nombres;
}

std::vector<int32_t> IdsJugadores() {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < NumJugadores(); i++) {
        ids.push_back(DarIdJugador(i));
    }
    return ids;
}

class ConexionDirectPlayTest : public ::testing::Test {
protected:
    // The clock and the creator must be in place before IniciarDirectPlay, because the start is
    // what calls the creator. Clearing g_transporte first lets the last check prove that this
    // start made a new transport.
    void SetUp() override {
        g_transporte = nullptr;
        g_ahora = 1000;
        PonerRelojRed(Reloj);
        PonerCreadorTransporteDirectPlay(CrearTransporte);
        ASSERT_EQ(IniciarDirectPlay(), 0);
        ASSERT_NE(g_transporte, nullptr);
    }
    // The layer ends while its clock and creator are still set. Both are global to the layer, so
    // they are put back to null for the tests that run without this fixture.
    void TearDown() override {
        TerminarDirectPlay();
        PonerCreadorTransporteDirectPlay(nullptr);
        PonerRelojRed(nullptr);
    }

    // Valid only between SetUp and TearDown, since it dereferences the pointer without a check.
    CTransporteMemoria& Transporte() { return *g_transporte; }

    // Opens a session with this machine as host. The transport's player list is filled first, with
    // id 1, the id the tests then expect for the local player.
    void Anfitrion() {
        Transporte().jugadores = {Jugador(1, u"Ana")};
        ASSERT_EQ(CrearSesion(u"Partida", u"Ana", 4), 0);
    }

    // Every player message ready now, as sender and first byte.
    std::vector<std::pair<int32_t, uint8_t>> RecibirTodo() {
        std::vector<std::pair<int32_t, uint8_t>> recibidos;
        CBufferMensaje buffer;
        int32_t emisor = -2;
        // A result of 0 means that a message was delivered, and anything else ends the loop.
        // Messages the simulated conditions still hold back count as not ready, so the result can
        // be empty while some are waiting.
        while (RecibirMensajesRed(&emisor, buffer) == 0) {
            recibidos.emplace_back(emisor, buffer.LeerByte());
        }
        return recibidos;
    }
};

TEST(ConexionDirectPlaySinTransporte, StartsWithoutATransportButOffersNothing) {
    // With no creator the start still succeeds, but everything that needs a transport then answers
    // 1 or an empty list instead of failing on a null pointer.
    PonerCreadorTransporteDirectPlay(nullptr);
    ASSERT_EQ(IniciarDirectPlay(), 0);
    EXPECT_TRUE(RedIniciada());
    EXPECT_EQ(EnumerarProveedores(), 1);
    EXPECT_EQ(NumProveedores(), 0);
    EXPECT_EQ(NumIPsLocales(), 0);
    EXPECT_EQ(EnumerarSesiones(), 1);
    EXPECT_EQ(CrearSesion(u"Partida", u"Ana", 4), 1);
    EXPECT_FALSE(EnSesionRed());
    CBufferMensaje buffer;
    int32_t emisor = 0;
    // Receiving without a session answers 1, the same as when no message is ready.
    EXPECT_EQ(RecibirMensajesRed(&emisor, buffer), 1);
    TerminarDirectPlay();
    EXPECT_FALSE(RedIniciada());
}

TEST(ConexionDirectPlaySinTransporte, ATransportThatCannotBeMadeFailsTheStart) {
    // Here a creator exists but returns null, so the start itself fails and the layer stays off.
    // That is why this test has no matching TerminarDirectPlay.
    PonerCreadorTransporteDirectPlay(CrearNada);
    EXPECT_EQ(IniciarDirectPlay(), 1);
    EXPECT_FALSE(RedIniciada());
    PonerCreadorTransporteDirectPlay(nullptr);
}

TEST_F(ConexionDirectPlayTest, TheOneProviderIsTcpIpOfKindZero) {
    ASSERT_EQ(EnumerarProveedores(), 0);
    ASSERT_EQ(NumProveedores(), 1);
    EXPECT_EQ(std::u16string(DarNombreProveedor(0)), u"TCP/IP");
    EXPECT_EQ(DarTipoProveedor(0), kProveedorTCPIP);
    // An index past the end is answered with -1 for a number and null for a text.
    EXPECT_EQ(DarTipoProveedor(1), -1);
    EXPECT_EQ(DarNombreProveedor(1), nullptr);
    EXPECT_EQ(BuscarProveedorPorTipo(kProveedorTCPIP), DarProveedor(0));
    // IPX is a known kind but is not in the list, so the search finds nothing.
    EXPECT_EQ(BuscarProveedorPorTipo(kProveedorIPX), nullptr);
    EXPECT_TRUE(ProveedorUsaDireccion(kProveedorTCPIP));
    EXPECT_FALSE(ProveedorUsaDireccion(kProveedorIPX));
    // Enumerating again does not duplicate it.
    ASSERT_EQ(EnumerarProveedores(), 0);
    EXPECT_EQ(NumProveedores(), 1);
}

TEST_F(ConexionDirectPlayTest, LocalAddressesComeFromTheTransport) {
    ASSERT_EQ(NumIPsLocales(), 2);
    EXPECT_STREQ(DarDireccionLocal(0), "192.168.1.20");
    EXPECT_STREQ(DarDireccionLocal(1), "10.1.2.3");
    // There are two addresses, so index 2 is the first one outside the list.
    EXPECT_EQ(DarDireccionLocal(2), nullptr);
}

TEST_F(ConexionDirectPlayTest, NoLobbyEverStartsTheProgram) {
    EXPECT_EQ(ConectarPorLobby(), 1);
    EXPECT_FALSE(LanzadoPorLobby());
}

TEST(ConexionDirectPlayDirecciones, BroadcastAddressesFollowTheAddressClass) {
    struct Caso {
        const char* ip;
        const char* esperado;
    };
    const Caso casos[] = {
        {"10.1.2.3", "DIRECCION:10.255.255.255"},
        {"172.16.5.4", "DIRECCION:172.16.255.255"},
        {"192.168.1.20", "DIRECCION:192.168.1.255"},
        {"127.0.0.1", "DIRECCION:127.0.0.255"},
        {"", "DIRECCION:0.0.0.255"},
        {"999999999999.1", "DIRECCION:100000.1.0.255"},
    };
    for (const Caso& caso : casos) {
        char texto[kTamTextoDireccion];
        DarDireccionBroadcast(texto, sizeof texto, caso.ip);
        EXPECT_STREQ(texto, caso.esperado) << caso.ip;
    }
}

TEST(ConexionDirectPlayDirecciones, AddressTextsGiveAddressAndPort) {
    struct Caso {
        const char* texto;
        int32_t resultadoDireccion;
        const char* direccion;
        int32_t resultadoPuerto;
        int32_t puerto;
    };
    // Address and port are read from the same text by separate calls, each with its own result. A
    // part that is absent is no error and gives an empty text or 0. A malformed part gives 1 and
    // the same cleared output: port 65536 is one above the highest 16-bit value, and 23a ends in a
    // letter.
    const Caso casos[] = {
        {"DIRECCION:10.0.0.1 PUERTO:2300", 0, "10.0.0.1", 0, 2300},
        {"DIRECCION:10.0.0.x", 1, "", 0, 0},
        {"DIRECCION:127.0.0.1", 0, "127.0.0.1", 0, 0},
        {"PUERTO:2400", 0, "", 0, 2400},
        {"", 0, "", 0, 0},
        {"DIRECCION:1.2.3.4 PUERTO:65536", 0, "1.2.3.4", 1, 0},
        {"DIRECCION:1.2.3.4 PUERTO:23a", 0, "1.2.3.4", 1, 0},
        {"DIRECCION:1111111111111111111111111111111111.1", 1, "", 0, 0},
    };
    for (const Caso& caso : casos) {
        char direccion[kTamTextoDireccion];
        // Starting at -1 shows that LeerPuerto writes 0 both when the text has no port and when
        // the port is refused.
        int32_t puerto = -1;
        EXPECT_EQ(LeerDireccion(caso.texto, direccion, sizeof direccion), caso.resultadoDireccion)
            << caso.texto;
        EXPECT_STREQ(direccion, caso.direccion) << caso.texto;
        EXPECT_EQ(LeerPuerto(caso.texto, &puerto), caso.resultadoPuerto) << caso.texto;
        EXPECT_EQ(puerto, caso.puerto) << caso.texto;
    }
}

TEST_F(ConexionDirectPlayTest, TheConnectionKeepsTheTextsAddressAndPortOrTheDefaults) {
    ASSERT_EQ(EnumerarProveedores(), 0);
    const TProveedorRed* tcpip = DarProveedor(0);
    ASSERT_EQ(InicializarConexion(tcpip, "DIRECCION:127.0.0.1 PUERTO:2400"), 0);
    EXPECT_EQ(Transporte().direccion, "127.0.0.1");
    EXPECT_EQ(Transporte().puerto, 2400);
    // A null text is accepted and selects the broadcast address and the standard session port,
    // replacing those of the call before.
    ASSERT_EQ(InicializarConexion(tcpip, nullptr), 0);
    EXPECT_EQ(Transporte().direccion, kDireccionDifusion);
    EXPECT_EQ(Transporte().puerto, kPuertoSesion);

    // A marker no call would write: if it is still there below, none of the refused calls reached
    // the transport's address.
    Transporte().direccion = "sin tocar";
    EXPECT_EQ(InicializarConexion(tcpip, "DIRECCION:10.0.0.x"), 1);
    EXPECT_EQ(InicializarConexion(nullptr, "DIRECCION:10.0.0.1"), 1);
    TProveedorRed ipx;
    ipx.tipo = kProveedorIPX;
    EXPECT_EQ(InicializarConexion(&ipx, "DIRECCION:10.0.0.1"), 1);
    // By kind, a provider that uses no address answers 0 and leaves the transport alone. The same
    // kind passed as a provider structure, just above, is an error.
    EXPECT_EQ(InicializarConexionPorTipo(kProveedorIPX, "DIRECCION:10.0.0.1"), 0);
    EXPECT_EQ(Transporte().direccion, "sin tocar");
    EXPECT_EQ(InicializarConexionPorTipo(kProveedorTCPIP, "DIRECCION:10.0.0.1"), 0);
    EXPECT_EQ(Transporte().direccion, "10.0.0.1");
}

TEST_F(ConexionDirectPlayTest, ListedSessionsMergeByNameAndLeaveWhenMissedTooOften) {
    const TSesionRed a = Sesion(u"A");
    const TSesionRed b = Sesion(u"B");
    // Same name as the first A but different flags: the second answer has to update the entry
    // already listed, not add another.
    TSesionRed aCerrada = Sesion(u"A", kFlagsSesion | kSesionUnionDesactivada);
    // Enumeration by enumeration: A answers twice (closed the second time), B once.
    Transporte().respuestas = {{a}, {aCerrada, b}, {}, {}, {}, {}};
    // One list per enumeration. A answers in the first two and is still listed after two misses,
    // in the third and fourth, then goes at the fifth. B answers only in the second and goes at
    // the sixth.
    const std::vector<std::vector<std::u16string>> esperado = {
        {u"A"}, {u"A", u"B"}, {u"A", u"B"}, {u"A", u"B"},
        {u"B"},  // A missed three times in a row
        {},      // B, just added, missed four times
    };
    for (size_t i = 0; i < esperado.size(); i++) {
        ASSERT_EQ(EnumerarSesiones(), 0);
        EXPECT_EQ(NombresSesiones(), esperado[i]) << i;
        // The merged entry has taken the flags of the latest answer, so A now reads as closed,
        // while B was listed open.
        if (i == 1) {
            EXPECT_TRUE(SesionCerrada(0));
            EXPECT_FALSE(SesionCerrada(1));
        }
    }
    EXPECT_EQ(Transporte().enumeraciones, 6);
    // Only this program's sessions are sought.
    EXPECT_EQ(std::memcmp(Transporte().buscadas[0].aplicacion, DarAplicacionRed(), 16), 0);
    EXPECT_EQ(Transporte().buscadas[0].version, kVersionAplicacion);
    // The list is empty by now, so index 0 is out of range. Such an index reads as closed, and its
    // session is null.
    EXPECT_TRUE(SesionCerrada(0));
    EXPECT_EQ(DarSesion(0), nullptr);
}

TEST_F(ConexionDirectPlayTest, CreatingASessionMakesThisMachineItsHost) {
    Anfitrion();
    // The description the layer handed to the transport, which shows that the layer filled in the
    // flags, the application id and the version itself.
    const TSesionRed& abierta = Transporte().sesion;
    EXPECT_EQ(std::u16string(abierta.nombre), u"Partida");
    EXPECT_EQ(abierta.flags, kFlagsSesion);
    EXPECT_EQ(abierta.maxJugadores, 4);
    EXPECT_EQ(std::memcmp(abierta.aplicacion, DarAplicacionRed(), 16), 0);
    EXPECT_EQ(abierta.version, kVersionAplicacion);
    // False for a session that was created, true for one that was joined.
    EXPECT_FALSE(Transporte().unido);
    EXPECT_EQ(Transporte().jugador, u"Ana");

    EXPECT_TRUE(EnSesionRed());
    EXPECT_TRUE(EsHost());
    EXPECT_EQ(DarIdJugadorLocal(), 1);
    EXPECT_EQ(std::u16string(DarNombreJugadorLocal()), u"Ana");
    EXPECT_EQ(IdsJugadores(), std::vector<int32_t>{1});
    EXPECT_EQ(NombresSesiones(), std::vector<std::u16string>{u"Partida"});
    // One session at a time.
    EXPECT_EQ(CrearSesion(u"Otra", u"Ana", 4), 1);
}

// PonerSesionCerrada returns true on failure, the reverse of what its bool suggests, so the
// successful calls are the ones checked with EXPECT_FALSE.
TEST_F(ConexionDirectPlayTest, ClosingTheSessionToNewcomersGoesThroughTheTransport) {
    EXPECT_TRUE(PonerSesionCerrada(true));  // no session yet
    Anfitrion();
    EXPECT_FALSE(PonerSesionCerrada(true));
    EXPECT_EQ(Transporte().sesion.flags, kFlagsSesion | kSesionUnionDesactivada);
    EXPECT_FALSE(PonerSesionCerrada(false));
    EXPECT_EQ(Transporte().sesion.flags, kFlagsSesion);
    // When the transport refuses the change, the call reports failure and the session keeps its
    // open flags.
    Transporte().resultadoSesion = 1;
    EXPECT_TRUE(PonerSesionCerrada(true));
    EXPECT_EQ(Transporte().sesion.flags, kFlagsSesion);
}

TEST_F(ConexionDirectPlayTest, JoiningTakesThePlayersFromTheSession) {
    Transporte().respuestas = {{Sesion(u"Partida")}};
    // UnirseASesion takes an index into the enumerated list, so a session can only be joined after
    // an enumeration. With one session listed, index 1 is already outside.
    ASSERT_EQ(EnumerarSesiones(), 0);
    EXPECT_EQ(UnirseASesion(u"Bea", 1), 1);  // no such session
    // The id and players that the transport will report are set before joining, because the layer
    // takes them over during the call.
    Transporte().idLocal = 2;
    Transporte().jugadores = {Jugador(1, u"Ana"), Jugador(2, u"Bea")};
    ASSERT_EQ(UnirseASesion(u"Bea", 0), 0);
    EXPECT_TRUE(Transporte().unido);
    // Sesion left the application id unset, yet the session that is joined must carry this
    // program's id.
    EXPECT_EQ(std::memcmp(Transporte().sesion.aplicacion, DarAplicacionRed(), 16), 0);
    EXPECT_TRUE(EnSesionRed());
    EXPECT_FALSE(EsHost());
    EXPECT_EQ(DarIdJugadorLocal(), 2);
    EXPECT_EQ(IdsJugadores(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(std::u16string(DarNombreJugador(0)), u"Ana");
    EXPECT_EQ(DarIdJugador(2), -1);
    EXPECT_EQ(DarNombreJugador(2), nullptr);

    CerrarSesionRed();
    EXPECT_EQ(Transporte().cierres, 1);
    EXPECT_FALSE(EnSesionRed());
    EXPECT_EQ(NumJugadores(), 0);
    // 0 stands for no local player.
    EXPECT_EQ(DarIdJugadorLocal(), 0);
    // Closing again without a session does nothing: the count of closings in the transport stays
    // at 1.
    CerrarSesionRed();
    EXPECT_EQ(Transporte().cierres, 1);
}

TEST_F(ConexionDirectPlayTest, AJoinThatFailsLeavesNoSessionAndNoLocalPlayer) {
    Transporte().respuestas = {{Sesion(u"Partida")}};
    ASSERT_EQ(EnumerarSesiones(), 0);
    // The transport refuses the join, and the layer must be left as if it had never been tried: no
    // session, local id 0 and an empty player list.
    Transporte().resultadoSesion = 1;
    EXPECT_EQ(UnirseASesion(u"Bea", 0), 1);
    EXPECT_FALSE(EnSesionRed());
    EXPECT_EQ(DarIdJugadorLocal(), 0);
    EXPECT_EQ(NumJugadores(), 0);
}

TEST_F(ConexionDirectPlayTest, RenamingChangesTheLocalPlayerAndItsEntry) {
    Transporte().jugadores = {Jugador(1, u"Ana"), Jugador(2, u"Bea")};
    ASSERT_EQ(CrearSesion(u"Partida", u"Ana", 4), 0);
    // Brings Bea into the list as well, so that the rename can be seen to touch only the entry
    // with the local id.
    ASSERT_EQ(EnumerarJugadores(), 0);
    CambiarNombreJugador(u"Ania");
    EXPECT_EQ(Transporte().jugador, u"Ania");
    EXPECT_EQ(std::u16string(DarNombreJugadorLocal()), u"Ania");
    EXPECT_EQ(std::u16string(DarNombreJugador(0)), u"Ania");
    EXPECT_EQ(std::u16string(DarNombreJugador(1)), u"Bea");
}

// System messages are handled inside RecibirMensajesRed and never handed to the caller. Each call
// works through the queue up to the next player message, so the caller sees the players and the
// host as they were when that message came.
TEST_F(ConexionDirectPlayTest, SystemMessagesKeepPlayersAndHostInArrivalOrder) {
    Transporte().idLocal = 2;
    Transporte().jugadores = {Jugador(1, u"Ana"), Jugador(2, u"Bea")};
    Transporte().respuestas = {{Sesion(u"Partida")}};
    ASSERT_EQ(EnumerarSesiones(), 0);
    ASSERT_EQ(UnirseASesion(u"Bea", 0), 0);

    // Ana stays in the transport's list for the whole test, so when she leaves the layer's list it
    // is because of the message about her.
    Transporte().jugadores = {Jugador(1, u"Ana"), Jugador(2, u"Bea"), Jugador(3, u"Cai")};
    Transporte().LlegaSistema(kMensajeSistemaJugadorCreado, 3);
    Transporte().Llega(1, {0x41});
    Transporte().LlegaSistema(kMensajeSistemaJugadorDestruido, 1);
    Transporte().LlegaSistema(kMensajeSistemaHost, 2);
    Transporte().Llega(3, {0x43});
    Transporte().Llega(kIdSistema, {0x05, 0x00});  // too short to mean anything
    Transporte().LlegaSistema(0x999, 3);            // not one the layer knows

    CBufferMensaje buffer;
    int32_t emisor = 0;
    // The first call passes the creation of player 3 and stops at Ana's message. Her departure and
    // the change of host are still behind it, so the list holds all three and this machine is not
    // host yet.
    ASSERT_EQ(RecibirMensajesRed(&emisor, buffer), 0);
    EXPECT_EQ(emisor, 1);
    EXPECT_EQ(buffer.LeerByte(), 0x41);
    EXPECT_EQ(IdsJugadores(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_FALSE(EsHost());

    // On the way to Cai's message this call handles Ana's departure and then the change of host to
    // id 2, the local player.
    ASSERT_EQ(RecibirMensajesRed(&emisor, buffer), 0);
    EXPECT_EQ(emisor, 3);
    EXPECT_EQ(IdsJugadores(), (std::vector<int32_t>{2, 3}));
    ASSERT_EQ(NumJugadoresPerdidos(), 1);
    EXPECT_EQ(DarIdJugadorPerdido(0), 1);
    // The name is still available after the player has left the list, until
    // VaciarJugadoresPerdidos is called.
    EXPECT_EQ(std::u16string(DarNombreJugadorPerdido(0)), u"Ana");
    EXPECT_TRUE(EsHost());
    // Reading HostCambiado clears it, so one change of host is reported to one caller only.
    EXPECT_TRUE(HostCambiado());
    EXPECT_FALSE(HostCambiado());

    // The two messages left, one too short and one of an unknown type, are dropped without any
    // change to the players, and the call answers 1 because no player message follows.
    EXPECT_EQ(RecibirMensajesRed(&emisor, buffer), 1);
    EXPECT_EQ(IdsJugadores(), (std::vector<int32_t>{2, 3}));
    VaciarJugadoresPerdidos();
    EXPECT_EQ(NumJugadoresPerdidos(), 0);
    EXPECT_EQ(DarIdJugadorPerdido(0), -1);
}

TEST_F(ConexionDirectPlayTest, SendsGoToTheTransportAndAreCounted) {
    CBufferMensaje buffer;
    ASSERT_EQ(buffer.Init(16), 0);
    buffer.EscribirEntero(0x01020304);
    // This refusal is counted too. It is the first of the two failed sends expected at the end.
    EXPECT_EQ(EnviarMensajeRed(kIdTodos, buffer, true), 1);  // no session, no local player

    Anfitrion();
    EXPECT_EQ(EnviarMensajeRed(kIdTodos, buffer, true), 0);
    EXPECT_EQ(EnviarMensajeRed(3, buffer, false), 0);
    ASSERT_EQ(Transporte().envios.size(), 2u);
    EXPECT_EQ(Transporte().envios[0].receptor, kIdTodos);
    EXPECT_TRUE(Transporte().envios[0].garantizado);
    EXPECT_EQ(Transporte().envios[1].receptor, 3);
    EXPECT_FALSE(Transporte().envios[1].garantizado);
    // The integer travels with its lowest byte first, so 0x01020304 becomes 4, 3, 2, 1.
    EXPECT_EQ(Transporte().envios[1].datos, (std::vector<uint8_t>{4, 3, 2, 1}));

    Transporte().resultadoEnvio = 1;
    EXPECT_EQ(EnviarMensajeRed(3, buffer, true), 1);
    // Only sends the transport accepted count as sent: two messages of 4 bytes make 8. The refused
    // one goes to the failures.
    EXPECT_EQ(DarMensajesEnviados(), 2);
    EXPECT_EQ(DarBytesEnviados(), 8);
    EXPECT_EQ(DarEnviosFallidos(), 2);
}

TEST_F(ConexionDirectPlayTest, ABufferThatLostAWriteIsNeverSent) {
    Anfitrion();
    CBufferMensaje buffer;
    ASSERT_EQ(buffer.Init(16), 0);
    buffer.EscribirByte(4);
    const uint8_t pocos[1] = {};
    // With one byte already written, the total would be 1 + (INT32_MAX - 1) = INT32_MAX bytes. The
    // test relies on the buffer refusing this before it reads pocos, which holds a single byte.
    buffer.Escribir(pocos, INT32_MAX - 1);
    ASSERT_TRUE(buffer.EscrituraPerdida());
    // The message would go out incomplete, so the layer refuses it before the transport sees it
    // and counts it as a failed send.
    EXPECT_EQ(EnviarMensajeRed(2, buffer, true), 1);
    EXPECT_TRUE(Transporte().envios.empty());
    EXPECT_EQ(DarEnviosFallidos(), 1);
    EXPECT_EQ(DarMensajesEnviados(), 0);
}

TEST_F(ConexionDirectPlayTest, ReceivesAreCountedAndFailedOnesDropped) {
    Anfitrion();
    // Two receives fail before the message arrives. They are counted, but they do not end the
    // pass, so the message behind them still comes out in the same drain.
    Transporte().fallidasPendientes = 2;
    Transporte().Llega(2, {0x10, 0x11, 0x12});
    EXPECT_EQ(RecibirTodo(), (std::vector<std::pair<int32_t, uint8_t>>{{2, 0x10}}));
    EXPECT_EQ(DarRecepcionesFallidas(), 2);
    EXPECT_EQ(DarMensajesRecibidos(), 1);
    EXPECT_EQ(DarBytesRecibidos(), 3);
}

TEST_F(ConexionDirectPlayTest, RatesAreTakenOverAtLeastASecond) {
    Anfitrion();
    CBufferMensaje buffer;
    ASSERT_EQ(buffer.Init(100), 0);
    const std::vector<uint8_t> cien(100, 7);
    buffer.Escribir(cien.data(), 100);
    // The first computation takes the totals as they are.
    for (int i = 0; i < 10; i++) {
        ASSERT_EQ(EnviarMensajeRed(2, buffer, true), 0);
    }
    // Only the first of the ten sends computes a rate, when the totals were 100 bytes and one
    // message. The other nine fall within the same second and just add up.
    EXPECT_EQ(DarBytesPorSegundoEnviados(), 100);
    EXPECT_EQ(DarMensajesPorSegundoEnviados(), 1);
    g_ahora += 999;
    ASSERT_EQ(EnviarMensajeRed(2, buffer, true), 0);
    // Only 999 ms have passed, so the old rate stands while the bytes go on adding up.
    EXPECT_EQ(DarBytesPorSegundoEnviados(), 100);
    g_ahora += 1001;
    ASSERT_EQ(EnviarMensajeRed(2, buffer, true), 0);
    // Since the last computation 999 + 1001 = 2000 ms have passed and 9 + 1 + 1 = 11 messages of
    // 100 bytes were sent. That gives 550 bytes per second, and 5 messages per second after
    // integer division.
    EXPECT_EQ(DarBytesPorSegundoEnviados(), 1100 * 1000 / 2000);
    EXPECT_EQ(DarMensajesPorSegundoEnviados(), 11 * 1000 / 2000);

    Transporte().Llega(2, {1, 2});
    int32_t emisor = 0;
    ASSERT_EQ(RecibirMensajesRed(&emisor, buffer), 0);
    EXPECT_EQ(DarBytesPorSegundoRecibidos(), 2);
    EXPECT_EQ(DarMensajesPorSegundoRecibidos(), 1);
    // Every pass computes again once a second has gone by: nothing came since.
    EXPECT_EQ(RecibirMensajesRed(&emisor, buffer), 1);
    EXPECT_EQ(DarBytesPorSegundoRecibidos(), 0);
}

// Counted from the start, the first message arrives at 0 and is due at 500, the second arrives at
// 200 and is due at 700. The drains at 499 and 699 must still be empty, and those at 500 and 700
// bring one message each.
TEST_F(ConexionDirectPlayTest, LatencyHoldsEachMessageAndThoseBehindIt) {
    Anfitrion();
    DarColaRetardo().PonerLatencia(500);
    using Recibidos = std::vector<std::pair<int32_t, uint8_t>>;
    Transporte().Llega(2, {1});
    EXPECT_TRUE(RecibirTodo().empty());
    g_ahora += 200;
    Transporte().Llega(3, {2});
    EXPECT_TRUE(RecibirTodo().empty());
    g_ahora += 299;
    EXPECT_TRUE(RecibirTodo().empty());
    g_ahora += 1;
    EXPECT_EQ(RecibirTodo(), (Recibidos{{2, 1}}));
    g_ahora += 199;
    EXPECT_TRUE(RecibirTodo().empty());
    g_ahora += 1;
    EXPECT_EQ(RecibirTodo(), (Recibidos{{3, 2}}));
}

// With a period of 1000 ms, the even seconds let messages through and the odd ones hold them,
// until 10000 ms have gone by. Held messages are delayed and not thrown away: those sent from 1000
// to 1900 come out in the drain at 2000, ahead of the one sent then.
TEST_F(ConexionDirectPlayTest, LossAlternatesEverySecondForItsDuration) {
    Anfitrion();
    DarColaRetardo().PonerPerdida(1000, 10000);
    const uint32_t inicio = g_ahora;
    std::vector<uint8_t> orden;
    uint8_t siguiente = 0;
    // A message every 100 ms for 12 s; everything received is taken at once.
    for (uint32_t transcurrido = 0; transcurrido <= 12000; transcurrido += 100) {
        g_ahora = inicio + transcurrido;
        Transporte().Llega(2, {siguiente++});
        const auto recibidos = RecibirTodo();
        // At 10000 the even second already lets messages pass, and from 10100 on the duration is
        // over, so second 11 passes although it is odd.
        const bool pasa = (transcurrido / 1000) % 2 == 0 || transcurrido > 10000;
        EXPECT_EQ(!recibidos.empty(), pasa) << transcurrido;
        for (const auto& [emisor, byte] : recibidos) {
            orden.push_back(byte);
        }
    }
    // Steps of 100 from 0 to 12000 make 121 messages. That fits in a byte, so each message's byte
    // equals its place in the order, and a lost, repeated or swapped one would show.
    ASSERT_EQ(orden.size(), siguiente);
    for (size_t i = 0; i < orden.size(); i++) {
        EXPECT_EQ(orden[i], i);
    }
}

TEST_F(ConexionDirectPlayTest, LagHoldsEverythingUntilItHasPassed) {
    Anfitrion();
    DarColaRetardo().PonerLag(300);
    Transporte().Llega(2, {9});
    // No receive is made before this moment, one millisecond short of the lag; the drain at 300 ms
    // then delivers the message.
    g_ahora += 299;
    EXPECT_TRUE(RecibirTodo().empty());
    g_ahora += 1;
    EXPECT_EQ(RecibirTodo().size(), 1u);
}

}  // namespace
