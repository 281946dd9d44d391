#pragma once
// The network layer: one per program, started at program start and ended at its end. The front
// end lists providers, addresses and sessions, creates or joins one and talks through it; the
// multiplayer manager sends and receives game messages and reads its players. Sessions travel
// through a transport the shell plugs in (CTransporteDirectPlay); without one the layer starts
// but offers no provider. Everything runs on the main thread and is polled, never waited on.
#include <cstddef>
#include <cstdint>

#include "orders/BufferMensaje.h"
#include "orders/ColaRetardo.h"
#include "orders/TransporteDirectPlay.h"

// Provider kinds.
constexpr int32_t kProveedorTCPIP = 0;
constexpr int32_t kProveedorIPX = 1;

// Where sessions are looked for when the address text names no address, and their port when it
// names none.
constexpr const char* kDireccionDifusion = "255.255.255.255";
constexpr uint16_t kPuertoSesion = 2350;
// Flags of every session this program creates: the host migrates, keep-alives, guaranteed
// protocol, latency first.
constexpr uint32_t kFlagsSesion = 0xA044;
// The version every copy of the program puts in its sessions.
constexpr uint32_t kVersionAplicacion = 1;
// Room of an address text of the form "DIRECCION:a.b.c.d".
constexpr size_t kTamTextoDireccion = 32;

struct TProveedorRed {
    uint8_t guid[16] = {};
    char16_t nombre[kMaxNombreRed] = {};
    int32_t flags = 0;
    int32_t tipo = 0;
};

// A listed session and how many enumerations in a row have missed it.
struct TRegistroSesion {
    int32_t edad = 0;
    TSesionRed descripcion;
};

using TCrearTransporteDirectPlay = CTransporteDirectPlay* (*)();

// The shell's way of making the transport; the layer owns and deletes what it returns. Null:
// no transport.
void PonerCreadorTransporteDirectPlay(TCrearTransporteDirectPlay creador);
// The clock of the statistics and the delayed queue; null puts the system tick back.
void PonerRelojRed(TRelojRed reloj);
// The application id of this program's sessions.
const uint8_t* DarAplicacionRed();

// Ends any previous state and starts the layer; 0, or 1 when the transport cannot be made. Opens
// no socket.
[[nodiscard]] int32_t IniciarDirectPlay();
// Leaves the session and releases everything; safe when nothing was started.
void TerminarDirectPlay();
// No lobby service exists here: the program is never started by one. Returns 1.
int32_t ConectarPorLobby();
bool RedIniciada();
bool EsHost();
// Where the session this machine hosts listens: its IPv4 address (0: every interface) and port.
// False outside a session or when another machine hosts it.
bool DarEscuchaSesion(uint32_t* direccion, uint16_t* puerto);
// The player id of the session's host: this machine's own while it hosts; 0 outside a session
// or when the transport cannot tell.
int32_t DarIdHostSesion();
bool LanzadoPorLobby();
bool EnSesionRed();
// Whether the session has just made this machine its host; reading it clears it.
bool HostCambiado();

// Providers and addresses.
[[nodiscard]] int32_t EnumerarProveedores();
int32_t NumProveedores();
const TProveedorRed* DarProveedor(int32_t indice);
int32_t DarTipoProveedor(int32_t indice);
const char16_t* DarNombreProveedor(int32_t indice);
const TProveedorRed* BuscarProveedorPorTipo(int32_t tipo);
bool ProveedorUsaDireccion(int32_t tipo);
int32_t NumIPsLocales();
const char* DarDireccionLocal(int32_t indice);
// The address text of the classful broadcast address of an IPv4 address, into destino of tamano
// bytes.
void DarDireccionBroadcast(char* destino, size_t tamano, const char* ip);
// Initialises the first provider of the kind, when there is one. Always 0.
int32_t InicializarConexionPorTipo(int32_t tipo, const char* texto);
// Readies the provider for the address text ("DIRECCION:a.b.c.d PUERTO:n", both parts
// optional); 0, or 1 when the provider or the text cannot be used.
[[nodiscard]] int32_t InicializarConexion(const TProveedorRed* proveedor, const char* texto);
// The address after "DIRECCION:" up to a space or the end, into salida of tamano bytes: 0 when
// it is digits and dots (or when the text names none: then empty), 1 otherwise.
int32_t LeerDireccion(const char* texto, char* salida, size_t tamano);
// The port after "PUERTO:": 0 with the number (0 when the text names none), 1 when it is not
// a decimal number up to 65535.
int32_t LeerPuerto(const char* texto, int32_t* puerto);

// Sessions.
[[nodiscard]] int32_t EnumerarSesiones();
int32_t NumSesiones();
const TRegistroSesion* DarSesion(int32_t indice);
const char16_t* DarNombreSesion(int32_t indice);
bool SesionCerrada(int32_t indice);
[[nodiscard]] int32_t CrearSesion(const char16_t* nombreSesion, const char16_t* nombreJugador,
                                  int32_t maxJugadores);
[[nodiscard]] int32_t UnirseASesion(const char16_t* nombreJugador, int32_t indice);
void CerrarSesionRed();
// Closes the session to newcomers (true) or opens it again; true when that fails.
bool PonerSesionCerrada(bool cerrada);

// Players.
void CambiarNombreJugador(const char16_t* nombre);
int32_t DarIdJugadorLocal();
const char16_t* DarNombreJugadorLocal();
int32_t EnumerarJugadores();
int32_t NumJugadores();
const char16_t* DarNombreJugador(int32_t indice);
int32_t DarIdJugador(int32_t indice);
int32_t NumJugadoresPerdidos();
const char16_t* DarNombreJugadorPerdido(int32_t indice);
int32_t DarIdJugadorPerdido(int32_t indice);
void VaciarJugadoresPerdidos();

// Messages.
// Sends the buffer's data to a player or to every other one (kIdTodos). 0, or 1 (a failed send)
// when it cannot be sent, including a buffer that lost a write.
int32_t EnviarMensajeRed(int32_t receptor, const CBufferMensaje& buffer, bool garantizado);
// Delivers the next ready player message into the buffer with its sender: 0, or 1 when none
// is ready. System messages met on the way are handled.
int32_t RecibirMensajesRed(int32_t* emisor, CBufferMensaje& buffer);
// Acts on a system message: a player created refreshes the players, a player destroyed moves to
// the lost players, the host role makes this machine the host.
void ProcesarMensajeSistema(const uint8_t* datos, int32_t tamano);

// Statistics.
int32_t DarMensajesEnviados();
int32_t DarMensajesRecibidos();
int32_t DarEnviosFallidos();
int32_t DarRecepcionesFallidas();
int32_t DarBytesEnviados();
int32_t DarBytesRecibidos();
int32_t DarBytesPorSegundoEnviados();
int32_t DarBytesPorSegundoRecibidos();
int32_t DarMensajesPorSegundoEnviados();
int32_t DarMensajesPorSegundoRecibidos();

// The delayed queue, whose settings the in-game network dialog changes.
CColaRetardo& DarColaRetardo();
