#pragma once
// What the network layer (ConexionDirectPlay) needs of the machinery that carries its sessions:
// DirectPlay's role. The shell plugs in an implementation over the network; tests plug in one in
// memory. Player ids are given by the session: 0 stands for the system, -1 for every player.
#include <cstdint>
#include <string>
#include <vector>

// Room of a session or player name, terminator included.
constexpr int32_t kMaxNombreRed = 256;
constexpr int32_t kIdSistema = 0;
constexpr int32_t kIdTodos = -1;

// Session flag: the session refuses new players.
constexpr uint32_t kSesionUnionDesactivada = 0x20;

// System messages (sender kIdSistema): u32 type, i32 the player concerned, little-endian.
constexpr uint32_t kMensajeSistemaJugadorCreado = 3;
constexpr uint32_t kMensajeSistemaJugadorDestruido = 5;
constexpr uint32_t kMensajeSistemaHost = 0x101;
constexpr int32_t kTamMensajeSistema = 8;

// A session as it is listed, created and joined.
struct TSesionRed {
    char16_t nombre[kMaxNombreRed] = {};
    uint32_t flags = 0;
    int32_t maxJugadores = 0;
    int32_t jugadoresActuales = 0;
    // Every session of this program carries the same application id and version.
    uint8_t aplicacion[16] = {};
    uint32_t version = 0;
    // Where its host answers: IPv4 as a.b.c.d = a << 24 | b << 16 | c << 8 | d, and port.
    uint32_t direccion = 0;
    uint16_t puerto = 0;
};

struct TJugadorRed {
    int32_t id = 0;
    char16_t nombre[kMaxNombreRed] = {};
};

// A received message: its sender as bound by the session, never as the data claims.
struct TMensajeRed {
    int32_t emisor = 0;
    int32_t receptor = 0;
    std::vector<uint8_t> datos;
};

enum class ERecepcionRed {
    Ninguna,   // nothing waits
    Mensaje,   // a message was taken
    Fallida,   // something arrived that could not be taken; it is dropped
};

class CTransporteDirectPlay {
public:
    virtual ~CTransporteDirectPlay() = default;

    // Where enumeration probes go and the port a hosted session listens on. 0, or 1 when the
    // address is no IPv4 address.
    virtual int32_t InicializarConexion(const char* direccion, uint16_t puerto) = 0;
    // This machine's IPv4 addresses as "a.b.c.d".
    virtual void DarDireccionesLocales(std::vector<std::string>& direcciones) = 0;
    // The sessions of the sought one's application (and version) that answered since the last
    // call; then probes again and returns at once. 0, or 1 when the probe cannot be sent.
    virtual int32_t EnumerarSesiones(const TSesionRed& buscada,
                                     std::vector<TSesionRed>& sesiones) = 0;
    // Opens the session as its host, or joins a listed one, with the local player of that name;
    // gives the player's id. 0, or 1 when it cannot be done.
    virtual int32_t CrearSesion(const TSesionRed& sesion, const char16_t* jugador, int32_t* id) = 0;
    virtual int32_t UnirseASesion(const TSesionRed& sesion, const char16_t* jugador,
                                  int32_t* id) = 0;
    // Leaves the session; the other players see the local one go.
    virtual void CerrarSesion() = 0;
    // The session's description as it stands; setting it is the host's. 0, or 1.
    virtual int32_t DarDescripcion(TSesionRed& sesion) = 0;
    virtual int32_t PonerDescripcion(const TSesionRed& sesion) = 0;
    // The session's players, the local one included, by ascending id. 0, or 1 outside a session.
    virtual int32_t EnumerarJugadores(std::vector<TJugadorRed>& jugadores) = 0;
    virtual int32_t PonerNombreJugador(const char16_t* nombre) = 0;
    // Sends to a player or to every other player (kIdTodos); guaranteed messages arrive, in
    // order, the others may not. 0, or 1 when the message cannot be sent.
    virtual int32_t Enviar(int32_t receptor, const uint8_t* datos, int32_t tamano,
                           bool garantizado) = 0;
    // Takes the oldest received message, player or system message alike.
    virtual ERecepcionRed Recibir(TMensajeRed& mensaje) = 0;
    // The player that hosts the session as this member knows it; 0 when unknown.
    virtual int32_t DarIdHost() { return 0; }
};

// The bytes of a system message.
inline std::vector<uint8_t> CrearMensajeSistema(uint32_t tipo, int32_t jugador) {
    const auto id = static_cast<uint32_t>(jugador);
    return {uint8_t(tipo),      uint8_t(tipo >> 8), uint8_t(tipo >> 16), uint8_t(tipo >> 24),
            uint8_t(id),        uint8_t(id >> 8),   uint8_t(id >> 16),   uint8_t(id >> 24)};
}
