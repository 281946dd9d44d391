/*
 * Runs one network session over a replaceable transport, with its state in the single g_red.
 * IniciarDirectPlay makes the transport; a session is then created, or picked from the enumerated
 * list and joined, and either way ends with a local player and a player list. Outgoing messages go
 * straight to the transport, while incoming ones pass through the delayed queue, where system
 * messages are acted on and the others reach the caller. CerrarSesionRed leaves the session but
 * keeps the transport, and TerminarDirectPlay drops both.
 */
#include "orders/ConexionDirectPlay.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/OrdenBytes.h"
#include "base/VectorDinamico.h"
#include "platform/Time.h"

namespace {

// The TCP/IP service provider's id, {36E95EE0-8577-11CF-960C-0080C7534E82}, in its stored form.
constexpr uint8_t kGuidTCPIP[16] = {0xE0, 0x5E, 0xE9, 0x36, 0x77, 0x85, 0xCF, 0x11,
                                    0x96, 0x0C, 0x00, 0x80, 0xC7, 0x53, 0x4E, 0x82};
// This program's application id: sessions of other programs are neither listed nor joined.
constexpr uint8_t kAplicacion[16] = {0x5A, 0x1E, 0x7C, 0x93, 0x0B, 0x44, 0x4D, 0x2F,
                                     0x8E, 0x61, 0xC3, 0x27, 0x9D, 0x05, 0xB8, 0x4A};
// A listed session leaves when it has been missed by more enumerations than this.
constexpr int32_t kEdadMaximaSesion = 3;
// These labels are both written and parsed here: DarDireccionBroadcast produces text that
// LeerDireccion can read back.
constexpr char kEtiquetaDireccion[] = "DIRECCION:";
constexpr char kEtiquetaPuerto[] = "PUERTO:";
// Room of "a.b.c.d" with its terminator.
constexpr size_t kTamIPv4 = 16;

// The zero fill matters: DarIPLocal copies characters without a terminator and relies on the zeros
// after them.
struct TDireccionLocal {
    char texto[kTamIPv4] = {};
};

// Totals and rates of one direction. Totals wrap like the 32-bit counters they are.
struct TTrafico {
    uint32_t mensajes = 0;
    uint32_t bytes = 0;
    // Failures are counted apart and add nothing to the message and byte totals above.
    uint32_t fallidos = 0;
    // The totals and time of the last rate computation, and its rates.
    uint32_t mensajesAntes = 0;
    // Zero means that no baseline has been taken yet; ActualizarTasa tests for it.
    uint32_t bytesAntes = 0;
    uint32_t tiempoAntes = 0;
    int32_t bytesPorSegundo = 0;
    int32_t mensajesPorSegundo = 0;
};

// Two rules hold between these fields: enSesion is true only while transporte is set, and
// hayJugadorLocal is true only inside a session. Functions that test one of the flags therefore
// use the transport without a null check.
struct TEstadoRed {
    bool iniciada = false;
    bool host = false;
    // Stays set until HostCambiado reads it or the network is terminated.
    bool hostCambiado = false;
    CTransporteDirectPlay* transporte = nullptr;
    bool enSesion = false;
    TSesionRed sesion;
    bool hayJugadorLocal = false;
    TJugadorRed jugadorLocal;
    CVectorDinamico<TProveedorRed> proveedores;
    CVectorDinamico<TDireccionLocal> direcciones;
    // Outlives the session: closing one leaves this list as it was.
    CVectorDinamico<TRegistroSesion> sesiones;
    CVectorDinamico<TJugadorRed> jugadores;
    // Players that left, kept with name and id so that the caller can still report them. Emptied
    // on request and when the session closes.
    CVectorDinamico<TJugadorRed> perdidos;
    TTrafico envio;
    TTrafico recepcion;
    CColaRetardo cola;
};

TEstadoRed g_red;
// The creator and the clock sit outside g_red because they are set before starting and survive
// TerminarDirectPlay.
TCrearTransporteDirectPlay g_creador = nullptr;
TRelojRed g_reloj = plat::TickCount;

// A null origin gives an empty name, and a long one is cut to kMaxNombreRed - 1 characters so that
// the terminator fits.
void CopiarNombre(char16_t (&destino)[kMaxNombreRed], const char16_t* origen) {
    const std::u16string_view texto = origen ? origen : u"";
    const size_t n = std::min<size_t>(texto.size(), kMaxNombreRed - 1);
    texto.copy(destino, n);
    destino[n] = u'\0';
}

// Compares up to the terminators, so leftovers after them in the fixed arrays do not count. Case
// matters.
bool MismoNombre(const char16_t* a, const char16_t* b) {
    return std::u16string_view(a) == std::u16string_view(b);
}

// Appends at the end; false when out of memory.
template <class T>
[[nodiscard]] bool Anyadir(CVectorDinamico<T>& lista, const T& elemento) {
    return lista.Insertar(elemento, -1) == 0;
}

// Bounds check shared by the getters that take an index: a negative or too large one gives null,
// which they turn into null or -1. The pointer aims into the list, so do not keep it across a
// change of that list.
template <class T>
const T* Elemento(const CVectorDinamico<T>& lista, int32_t indice) {
    return indice >= 0 && indice < lista.DarNumElementos() ? &lista[indice] : nullptr;
}

// A number at the start of a text, as far as its digits go; 0 when there are none. Kept below a
// size that cannot overflow: any value over 255 names no address part anyway.
int32_t NumeroInicial(const char* texto) {
    int32_t valor = 0;
    for (; texto && *texto >= '0' && *texto <= '9'; texto++) {
        // The largest value before clamping is 100000 * 10 + 9 = 1000009, which fits easily in 32
        // bits.
        valor = std::min(valor * 10 + (*texto - '0'), 100000);
    }
    return valor;
}

// The text after the n-th dot, or null.
const char* TrasPunto(const char* texto, int n) {
    for (int i = 0; i < n && texto; i++) {
        texto = std::strchr(texto, '.');
        texto = texto ? texto + 1 : nullptr;
    }
    return texto;
}

// The value after a label up to a space or the end; null when the label is not in the text.
const char* BuscarValor(const char* texto, const char* etiqueta, size_t* largo) {
    const char* valor = texto ? std::strstr(texto, etiqueta) : nullptr;
    if (!valor) {
        return nullptr;
    }
    valor += std::strlen(etiqueta);
    *largo = std::strcspn(valor, " ");
    return valor;
}

// Recomputes the rates at most once a second. It runs only when a message is sent or reception is
// polled, so a rate keeps its last value while nobody calls.
void ActualizarTasa(TTrafico& trafico) {
    const uint32_t ahora = g_reloj();
    // With no baseline, the totals so far stand in as the rates and become the baseline.
    if (trafico.bytesAntes == 0) {
        trafico.bytesAntes = trafico.bytes;
        trafico.mensajesAntes = trafico.mensajes;
        trafico.bytesPorSegundo = static_cast<int32_t>(trafico.bytes);
        trafico.mensajesPorSegundo = static_cast<int32_t>(trafico.mensajes);
        return;
    }
    const uint32_t transcurrido = ahora - trafico.tiempoAntes;
    // Besides giving a window of at least one second, this keeps the divisor below from being
    // zero.
    if (transcurrido <= 999) {
        return;
    }
    // For example, 3000 new bytes in 1500 ms give 3000 * 1000 / 1500 = 2000. The product is taken
    // in 64 bits because it passes 32 bits from about 4.3 million bytes on. The unsigned
    // difference stays right when the total wraps.
    trafico.bytesPorSegundo =
        static_cast<int32_t>(uint64_t{trafico.bytes - trafico.bytesAntes} * 1000 / transcurrido);
    trafico.mensajesPorSegundo = static_cast<int32_t>(
        uint64_t{trafico.mensajes - trafico.mensajesAntes} * 1000 / transcurrido);
    trafico.bytesAntes = trafico.bytes;
    trafico.mensajesAntes = trafico.mensajes;
    trafico.tiempoAntes = ahora;
}

void ReiniciarTrafico() {
    g_red.envio = TTrafico{};
    g_red.recepcion = TTrafico{};
    // Both directions start timing now; left at 0, the first window would stretch back to the
    // clock's origin.
    g_red.envio.tiempoAntes = g_red.recepcion.tiempoAntes = g_reloj();
}

void DarIPLocal() {
    std::vector<std::string> direcciones;
    g_red.transporte->DarDireccionesLocales(direcciones);
    for (const std::string& texto : direcciones) {
        TDireccionLocal direccion;
        if (texto.size() >= kTamIPv4) {
            continue;
        }
        texto.copy(direccion.texto, texto.size());
        if (!Anyadir(g_red.direcciones, direccion)) {
            return;
        }
    }
}

// The transport makes the player together with the session; this keeps it as the local player
// with its entry in the players. False when out of memory.
bool CrearJugadorLocal(int32_t id, const char16_t* nombre) {
    g_red.jugadorLocal.id = id;
    CopiarNombre(g_red.jugadorLocal.nombre, nombre);
    g_red.hayJugadorLocal = true;
    return Anyadir(g_red.jugadores, g_red.jugadorLocal);
}

// Sessions carry this program's application id and version; a newcomer states its own, which
// the host checks.
void MarcarAplicacion(TSesionRed& sesion) {
    std::memcpy(sesion.aplicacion, kAplicacion, sizeof sesion.aplicacion);
    sesion.version = kVersionAplicacion;
}

void DestruirJugadorLocal() {
    g_red.jugadorLocal = TJugadorRed{};
    g_red.hayJugadorLocal = false;
}

// Merges the sessions of one enumeration into the list: names identify them; a listed one that
// answered is refreshed, every listed one ages, the too old leave, the new ones are appended.
// False when out of memory.
bool ActualizarListaSesiones(const std::vector<TSesionRed>& vistas) {
    CVectorDinamico<TRegistroSesion>& lista = g_red.sesiones;
    for (const TSesionRed& vista : vistas) {
        for (int32_t i = 0; i < lista.DarNumElementos(); i++) {
            if (MismoNombre(lista[i].descripcion.nombre, vista.nombre)) {
                lista[i].descripcion = vista;
                lista[i].edad = 0;
            }
        }
    }
    // Goes backwards so that removing an entry does not shift one still to be visited. An entry
    // refreshed above finishes this pass at age 1, and reaches 4 and leaves on the third
    // enumeration in a row without it.
    for (int32_t i = lista.DarNumElementos() - 1; i >= 0; i--) {
        if (++lista[i].edad > kEdadMaximaSesion) {
            lista.QuitarEn(i);
        }
    }
    // Appending comes after the ageing, so new entries start at 0. Each search covers entries just
    // added too, so a name that answered twice is listed once.
    for (const TSesionRed& vista : vistas) {
        bool listada = false;
        for (int32_t i = 0; i < lista.DarNumElementos() && !listada; i++) {
            listada = MismoNombre(lista[i].descripcion.nombre, vista.nombre);
        }
        if (!listada && !Anyadir(lista, TRegistroSesion{0, vista})) {
            return false;
        }
    }
    return true;
}

// Takes everything the transport has received into the delayed queue, counting it.
void DrenarTransporte() {
    TTrafico& recepcion = g_red.recepcion;
    TMensajeRed mensaje;
    // The bound keeps a transport that never runs dry from trapping the caller; what is left waits
    // for the next call.
    for (int32_t i = 0; i < kMaxMensajesRetenidos; i++) {
        const ERecepcionRed resultado = g_red.transporte->Recibir(mensaje);
        if (resultado == ERecepcionRed::Ninguna) {
            return;
        }
        const auto tamano = static_cast<int32_t>(mensaje.datos.size());
        if (resultado == ERecepcionRed::Fallida ||
            g_red.cola.Encolar(mensaje.datos.data(), tamano, mensaje.emisor, mensaje.receptor) !=
                0) {
            // The message has already left the transport, so one the queue refuses is lost, and
            // only this count shows it.
            recepcion.fallidos++;
            continue;
        }
        recepcion.mensajes++;
        recepcion.bytes += static_cast<uint32_t>(tamano);
    }
}

void MoverAPerdidos(int32_t id) {
    for (int32_t i = 0; i < g_red.jugadores.DarNumElementos(); i++) {
        if (g_red.jugadores[i].id == id) {
            // The player is removed only once the copy is stored: when memory runs out it stays
            // among the players instead of vanishing from both lists.
            if (Anyadir(g_red.perdidos, g_red.jugadores[i])) {
                g_red.jugadores.QuitarEn(i);
            }
            return;
        }
    }
}

}  // namespace

void PonerCreadorTransporteDirectPlay(TCrearTransporteDirectPlay creador) {
    g_creador = creador;
}

// The queue gets the same clock, so that rates and delays agree. Times already stored come from
// the old clock and are not converted, so change it before starting.
void PonerRelojRed(TRelojRed reloj) {
    g_reloj = reloj ? reloj : plat::TickCount;
    g_red.cola.PonerReloj(g_reloj);
}

const uint8_t* DarAplicacionRed() {
    return kAplicacion;
}

// Starting again is allowed, since everything is torn down first. With no creator set it still
// succeeds, but without a transport, and the calls that need one then fail. A creator that returns
// null makes the start fail, with iniciada left false.
int32_t IniciarDirectPlay() {
    TerminarDirectPlay();
    if (g_creador) {
        g_red.transporte = g_creador();
        if (!g_red.transporte) {
            return 1;
        }
    }
    g_red.cola.Init();
    ReiniciarTrafico();
    g_red.iniciada = true;
    ConectarPorLobby();
    if (g_red.transporte) {
        // TerminarDirectPlay emptied the address list above, so a restart does not list addresses
        // twice.
        DarIPLocal();
    }
    return 0;
}

void TerminarDirectPlay() {
    // Must come before the transport is deleted, because closing a session calls into it.
    CerrarSesionRed();
    g_red.direcciones.End();
    g_red.proveedores.End();
    g_red.sesiones.End();
    g_red.jugadores.End();
    g_red.perdidos.End();
    g_red.cola.End();
    delete g_red.transporte;
    g_red.transporte = nullptr;
    g_red.hostCambiado = false;
    g_red.iniciada = false;
}

int32_t ConectarPorLobby() {
    return 1;
}

bool RedIniciada() {
    return g_red.iniciada;
}

bool EsHost() {
    return g_red.host;
}

// Only the host of a current session has an answer; otherwise the result is false and the outputs
// are left untouched.
bool DarEscuchaSesion(uint32_t* direccion, uint16_t* puerto) {
    if (!g_red.enSesion || !g_red.host) {
        return false;
    }
    *direccion = g_red.sesion.direccion;
    *puerto = g_red.sesion.puerto;
    return true;
}

// The host's player id: the local player when hosting, else whatever the transport reports. 0
// without a session.
int32_t DarIdHostSesion() {
    if (!g_red.enSesion || !g_red.transporte) {
        return 0;
    }
    return g_red.host ? g_red.jugadorLocal.id : g_red.transporte->DarIdHost();
}

bool LanzadoPorLobby() {
    return false;
}

bool EnSesionRed() {
    return g_red.enSesion;
}

// Reading clears the flag, so one change of host is reported to one caller only.
bool HostCambiado() {
    const bool cambiado = g_red.hostCambiado;
    g_red.hostCambiado = false;
    return cambiado;
}

// Rebuilds the list from nothing, so pointers from DarProveedor or BuscarProveedorPorTipo must not
// be kept across this call. Without a transport the list stays empty and the result is 1.
int32_t EnumerarProveedores() {
    g_red.proveedores.End();
    if (!g_red.transporte) {
        return 1;
    }
    TProveedorRed tcpip;
    std::memcpy(tcpip.guid, kGuidTCPIP, sizeof tcpip.guid);
    CopiarNombre(tcpip.nombre, u"TCP/IP");
    tcpip.tipo = kProveedorTCPIP;
    return Anyadir(g_red.proveedores, tcpip) ? 0 : 1;
}

int32_t NumProveedores() {
    return g_red.proveedores.DarNumElementos();
}

const TProveedorRed* DarProveedor(int32_t indice) {
    return Elemento(g_red.proveedores, indice);
}

int32_t DarTipoProveedor(int32_t indice) {
    const TProveedorRed* proveedor = DarProveedor(indice);
    return proveedor ? proveedor->tipo : -1;
}

const char16_t* DarNombreProveedor(int32_t indice) {
    const TProveedorRed* proveedor = DarProveedor(indice);
    return proveedor ? proveedor->nombre : nullptr;
}

const TProveedorRed* BuscarProveedorPorTipo(int32_t tipo) {
    for (int32_t i = 0; i < NumProveedores(); i++) {
        if (g_red.proveedores[i].tipo == tipo) {
            return &g_red.proveedores[i];
        }
    }
    return nullptr;
}

bool ProveedorUsaDireccion(int32_t tipo) {
    return tipo == kProveedorTCPIP;
}

int32_t NumIPsLocales() {
    return g_red.direcciones.DarNumElementos();
}

const char* DarDireccionLocal(int32_t indice) {
    const TDireccionLocal* direccion = Elemento(g_red.direcciones, indice);
    return direccion ? direccion->texto : nullptr;
}

void DarDireccionBroadcast(char* destino, size_t tamano, const char* ip) {
    if (!destino || tamano == 0) {
        return;
    }
    const int32_t a = NumeroInicial(ip);
    const int32_t b = NumeroInicial(TrasPunto(ip, 1));
    const int32_t c = NumeroInicial(TrasPunto(ip, 2));
    if (a >= 1 && a <= 126) {
        std::snprintf(destino, tamano, "%s%d.255.255.255", kEtiquetaDireccion, a);
    } else if (a >= 128 && a <= 191) {
        std::snprintf(destino, tamano, "%s%d.%d.255.255", kEtiquetaDireccion, a, b);
    } else {
        std::snprintf(destino, tamano, "%s%d.%d.%d.255", kEtiquetaDireccion, a, b, c);
    }
}

// A missing label is no error: the result is 0 with an empty output, which InicializarConexion
// takes as no address given. 1 means no room or a character that is neither digit nor dot. Only
// the characters are checked, not the shape of the address.
int32_t LeerDireccion(const char* texto, char* salida, size_t tamano) {
    if (!salida || tamano == 0) {
        return 1;
    }
    salida[0] = '\0';
    size_t largo = 0;
    const char* valor = BuscarValor(texto, kEtiquetaDireccion, &largo);
    if (!valor) {
        return 0;
    }
    // A length equal to tamano is refused too, since the terminator needs one more place.
    if (largo >= tamano || std::strspn(valor, "0123456789.") < largo) {
        return 1;
    }
    std::memcpy(salida, valor, largo);
    salida[largo] = '\0';
    return 0;
}

// Gives 0 in puerto both when the label is missing and when its value is empty. Returns 1 for
// anything but digits and for values above 65535.
int32_t LeerPuerto(const char* texto, int32_t* puerto) {
    *puerto = 0;
    size_t largo = 0;
    const char* valor = BuscarValor(texto, kEtiquetaPuerto, &largo);
    if (!valor) {
        return 0;
    }
    if (std::strspn(valor, "0123456789") < largo) {
        return 1;
    }
    int32_t numero = 0;
    for (size_t i = 0; i < largo; i++) {
        numero = numero * 10 + (valor[i] - '0');
        // Tested at each digit, so numero never exceeds 65535 * 10 + 9 before the exit and a long
        // run of digits cannot overflow it.
        if (numero > 0xFFFF) {
            return 1;
        }
    }
    *puerto = numero;
    return 0;
}

// Returns 0 even when the type is unknown or the connection fails; a caller that needs the outcome
// must use InicializarConexion.
int32_t InicializarConexionPorTipo(int32_t tipo, const char* texto) {
    const TProveedorRed* proveedor = BuscarProveedorPorTipo(tipo);
    if (proveedor) {
        (void)InicializarConexion(proveedor, texto);
    }
    return 0;
}

int32_t InicializarConexion(const TProveedorRed* proveedor, const char* texto) {
    if (!proveedor || !g_red.transporte || proveedor->tipo != kProveedorTCPIP) {
        return 1;
    }
    char direccion[kTamTextoDireccion];
    int32_t puerto = 0;
    if (LeerDireccion(texto, direccion, sizeof direccion) != 0 ||
        LeerPuerto(texto, &puerto) != 0) {
        return 1;
    }
    // Without an address the connection aims at the broadcast address, and a port of 0 means the
    // default session port.
    const char* destino = direccion[0] ? direccion : kDireccionDifusion;
    const auto puertoSesion = static_cast<uint16_t>(puerto != 0 ? puerto : kPuertoSesion);
    return g_red.transporte->InicializarConexion(destino, puertoSesion) == 0 ? 0 : 1;
}

// When the transport fails, the list is left alone and its entries do not age, so a failed search
// does not push sessions out.
int32_t EnumerarSesiones() {
    TSesionRed buscada;
    MarcarAplicacion(buscada);
    std::vector<TSesionRed> vistas;
    if (!g_red.transporte || g_red.transporte->EnumerarSesiones(buscada, vistas) != 0) {
        return 1;
    }
    return ActualizarListaSesiones(vistas) ? 0 : 1;
}

int32_t NumSesiones() {
    return g_red.sesiones.DarNumElementos();
}

const TRegistroSesion* DarSesion(int32_t indice) {
    return Elemento(g_red.sesiones, indice);
}

const char16_t* DarNombreSesion(int32_t indice) {
    const TRegistroSesion* registro = DarSesion(indice);
    return registro ? registro->descripcion.nombre : nullptr;
}

// An index out of range counts as closed, so callers will not offer it for joining.
bool SesionCerrada(int32_t indice) {
    const TRegistroSesion* registro = DarSesion(indice);
    return !registro || (registro->descripcion.flags & kSesionUnionDesactivada) != 0;
}

// Fails if a session is already open; it must be closed first.
int32_t CrearSesion(const char16_t* nombreSesion, const char16_t* nombreJugador,
                    int32_t maxJugadores) {
    if (!g_red.transporte || g_red.enSesion) {
        return 1;
    }
    DestruirJugadorLocal();
    TSesionRed sesion;
    CopiarNombre(sesion.nombre, nombreSesion);
    sesion.flags = kFlagsSesion;
    sesion.maxJugadores = maxJugadores;
    MarcarAplicacion(sesion);
    int32_t id = 0;
    if (g_red.transporte->CrearSesion(sesion, nombreJugador, &id) != 0) {
        return 1;
    }
    (void)g_red.transporte->DarDescripcion(sesion);
    // Stored only after DarDescripcion, so that what the transport writes into the description is
    // kept for DarEscuchaSesion.
    g_red.sesion = sesion;
    // Set before the steps that can still fail, because CerrarSesionRed does nothing without it
    // and the transport's session would stay open.
    g_red.enSesion = true;
    g_red.host = true;
    if (!CrearJugadorLocal(id, nombreJugador) ||
        !Anyadir(g_red.sesiones, TRegistroSesion{0, sesion})) {
        CerrarSesionRed();
        return 1;
    }
    return 0;
}

int32_t UnirseASesion(const char16_t* nombreJugador, int32_t indice) {
    const TRegistroSesion* registro = DarSesion(indice);
    if (!registro || !g_red.transporte || g_red.enSesion) {
        return 1;
    }
    DestruirJugadorLocal();
    // A copy, so the listed entry keeps what the host announced while this one is stamped with our
    // own application id and version.
    TSesionRed sesion = registro->descripcion;
    MarcarAplicacion(sesion);
    int32_t id = 0;
    if (g_red.transporte->UnirseASesion(sesion, nombreJugador, &id) != 0) {
        return 1;
    }
    g_red.sesion = sesion;
    g_red.enSesion = true;
    // CrearJugadorLocal adds our own entry, and EnumerarJugadores then replaces the whole list
    // with the transport's. The latter needs enSesion, which is why that is set first.
    if (!CrearJugadorLocal(id, nombreJugador) || EnumerarJugadores() != 0) {
        CerrarSesionRed();
        return 1;
    }
    return 0;
}

// Does nothing outside a session, so it can be called twice. It also drops the lost players, so
// read those before closing.
void CerrarSesionRed() {
    if (!g_red.enSesion) {
        return;
    }
    g_red.transporte->CerrarSesion();
    DestruirJugadorLocal();
    g_red.jugadores.End();
    g_red.perdidos.End();
    g_red.sesion = TSesionRed{};
    g_red.enSesion = false;
    g_red.host = false;
}

// The result is reversed from what one might expect: false means the change was made, true that
// there is no session or the transport refused.
bool PonerSesionCerrada(bool cerrada) {
    if (!g_red.enSesion) {
        return true;
    }
    TSesionRed sesion = g_red.sesion;
    sesion.flags = cerrada ? sesion.flags | kSesionUnionDesactivada
                           : sesion.flags & ~kSesionUnionDesactivada;
    // Works on a copy until the transport accepts, so a refusal leaves the stored description
    // unchanged.
    if (g_red.transporte->PonerDescripcion(sesion) != 0) {
        return true;
    }
    g_red.sesion = sesion;
    return false;
}

void CambiarNombreJugador(const char16_t* nombre) {
    if (!g_red.hayJugadorLocal || g_red.transporte->PonerNombreJugador(nombre) != 0) {
        return;
    }
    for (int32_t i = 0; i < NumJugadores(); i++) {
        // The entry is found by the old name, so the local player's own copy must be changed last.
        if (MismoNombre(g_red.jugadores[i].nombre, g_red.jugadorLocal.nombre)) {
            CopiarNombre(g_red.jugadores[i].nombre, nombre);
            break;
        }
    }
    CopiarNombre(g_red.jugadorLocal.nombre, nombre);
}

int32_t DarIdJugadorLocal() {
    return g_red.jugadorLocal.id;
}

const char16_t* DarNombreJugadorLocal() {
    return g_red.jugadorLocal.nombre;
}

// Replaces the list only after the transport has answered; if that fails, the old one stays.
// Running out of memory midway leaves a partial list and returns 1.
int32_t EnumerarJugadores() {
    std::vector<TJugadorRed> jugadores;
    if (!g_red.enSesion || g_red.transporte->EnumerarJugadores(jugadores) != 0) {
        return 1;
    }
    g_red.jugadores.End();
    for (const TJugadorRed& jugador : jugadores) {
        if (!Anyadir(g_red.jugadores, jugador)) {
            return 1;
        }
    }
    return 0;
}

int32_t NumJugadores() {
    return g_red.jugadores.DarNumElementos();
}

const char16_t* DarNombreJugador(int32_t indice) {
    const TJugadorRed* jugador = Elemento(g_red.jugadores, indice);
    return jugador ? jugador->nombre : nullptr;
}

int32_t DarIdJugador(int32_t indice) {
    const TJugadorRed* jugador = Elemento(g_red.jugadores, indice);
    return jugador ? jugador->id : -1;
}

int32_t NumJugadoresPerdidos() {
    return g_red.perdidos.DarNumElementos();
}

const char16_t* DarNombreJugadorPerdido(int32_t indice) {
    const TJugadorRed* jugador = Elemento(g_red.perdidos, indice);
    return jugador ? jugador->nombre : nullptr;
}

int32_t DarIdJugadorPerdido(int32_t indice) {
    const TJugadorRed* jugador = Elemento(g_red.perdidos, indice);
    return jugador ? jugador->id : -1;
}

void VaciarJugadoresPerdidos() {
    g_red.perdidos.End();
}

int32_t EnviarMensajeRed(int32_t receptor, const CBufferMensaje& buffer, bool garantizado) {
    TTrafico& envio = g_red.envio;
    // The tests run in order and stop at the first that fails, so Enviar is not reached without a
    // transport and a local player, or with a buffer that reports a lost write. Any of these
    // counts as a failed send.
    const bool enviado = g_red.transporte && g_red.hayJugadorLocal &&
                         !buffer.EscrituraPerdida() &&
                         g_red.transporte->Enviar(receptor, buffer.DarDatos(),
                                                  buffer.DarLongitud(), garantizado) == 0;
    if (enviado) {
        envio.mensajes++;
        envio.bytes += static_cast<uint32_t>(buffer.DarLongitud());
    } else {
        envio.fallidos++;
    }
    ActualizarTasa(envio);
    return enviado ? 0 : 1;
}

// Hands over at most one message per call, so call it until it returns 1, which means that nothing
// is ready now.
int32_t RecibirMensajesRed(int32_t* emisor, CBufferMensaje& buffer) {
    if (!g_red.transporte) {
        return 1;
    }
    DrenarTransporte();
    ActualizarTasa(g_red.recepcion);
    TMensajeRetenido mensaje;
    // System messages are handled at their place in the queue, so a player's departure takes
    // effect only after the messages queued before it.
    while (g_red.cola.Sacar(mensaje)) {
        if (mensaje.emisor == kIdSistema) {
            ProcesarMensajeSistema(mensaje.datos, mensaje.tamano);
            LiberarMensajeRetenido(mensaje);
            continue;
        }
        const int32_t resultado = buffer.InitDesde(mensaje.datos, mensaje.tamano);
        // Released whether or not the buffer accepted the data; this function owns it since Sacar.
        // A refused message is counted and the next one is tried.
        LiberarMensajeRetenido(mensaje);
        if (resultado != 0) {
            g_red.recepcion.fallidos++;
            continue;
        }
        *emisor = mensaje.emisor;
        return 0;
    }
    return 1;
}

// Data that is null or too short is ignored, as are unknown types.
void ProcesarMensajeSistema(const uint8_t* datos, int32_t tamano) {
    if (!datos || tamano < kTamMensajeSistema) {
        return;
    }
    const uint32_t tipo = ValorLE32(datos);
    const auto jugador = static_cast<int32_t>(ValorLE32(datos + 4));
    if (tipo == kMensajeSistemaJugadorCreado) {
        // The whole list is fetched again, so the id in the message is not needed here.
        EnumerarJugadores();
    } else if (tipo == kMensajeSistemaJugadorDestruido) {
        MoverAPerdidos(jugador);
    } else if (tipo == kMensajeSistemaHost) {
        // This machine is now the host: DarIdHostSesion gives the local id from here on, and
        // HostCambiado reports the change once.
        g_red.host = true;
        g_red.hostCambiado = true;
    }
}

int32_t DarMensajesEnviados() {
    return static_cast<int32_t>(g_red.envio.mensajes);
}

// Counted on entering the queue, so it includes system messages and those still held back.
int32_t DarMensajesRecibidos() {
    return static_cast<int32_t>(g_red.recepcion.mensajes);
}

int32_t DarEnviosFallidos() {
    return static_cast<int32_t>(g_red.envio.fallidos);
}

// Adds up failed receptions, messages the queue refused and messages the buffer refused. The last
// kind also appears among the messages received.
int32_t DarRecepcionesFallidas() {
    return static_cast<int32_t>(g_red.recepcion.fallidos);
}

int32_t DarBytesEnviados() {
    return static_cast<int32_t>(g_red.envio.bytes);
}

int32_t DarBytesRecibidos() {
    return static_cast<int32_t>(g_red.recepcion.bytes);
}

int32_t DarBytesPorSegundoEnviados() {
    return g_red.envio.bytesPorSegundo;
}

int32_t DarBytesPorSegundoRecibidos() {
    return g_red.recepcion.bytesPorSegundo;
}

int32_t DarMensajesPorSegundoEnviados() {
    return g_red.envio.mensajesPorSegundo;
}

int32_t DarMensajesPorSegundoRecibidos() {
    return g_red.recepcion.mensajesPorSegundo;
}

// Gives direct access for setting loss, latency and lag. Set them after IniciarDirectPlay, whose
// Init clears them.
CColaRetardo& DarColaRetardo() {
    return g_red.cola;
}
