/*
 * Sets up the players of a network game and brings the machines to a common start. IniciarPartida
 * turns the human rows of the setup into numbered executors: propia for this machine, interfaces
 * for the peers, idas for those already gone. The host then announces itself, clients load the
 * mission and answer with their name, and the host starts the game once its arrival count covers
 * itself and its peers. Incoming messages pass through ProcesarMensaje, which reads the type byte
 * and leaves the rest to a handler. The executors must exist before arrivals are handled, because
 * senders are looked up among them and the count is compared with their number.
 */
#include "orders/GestorRedJuegoMulti.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "orders/BufferMensaje.h"
#include "orders/ConexionDirectPlay.h"
#include "orders/CopiaTexto.h"
#include "orders/Diplomacia.h"
#include "orders/IModoRed.h"
#include "troops/Civilizacion.h"
#include "world/IConfiguracionJuego.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace {

constexpr int32_t kTamMensaje = 256;
constexpr int32_t kLongNombre = 256;

// Null counts as an empty name, so two nulls match; a string view must not be built from a null
// pointer.
bool MismoNombre(const char16_t* a, const char16_t* b) {
    return std::u16string_view(a ? a : u"") == std::u16string_view(b ? b : u"");
}

// The sequence a network game replays: the mission file's name without its folder, cut at its
// first ".", with ".sec".
std::string SecuenciaDeMision(const char* mision) {
    // For example, "maps\norte.v2.mis" loses its folder, is cut to "norte" and becomes
    // "norte.sec". A name without a "." is kept whole, and null gives just ".sec".
    std::string nombre = mision ? mision : "";
    const size_t barra = nombre.find_last_of("\\/");
    if (barra != std::string::npos) {
        nombre.erase(0, barra + 1);
    }
    nombre = nombre.substr(0, nombre.find('.'));
    return nombre + ".sec";
}

}  // namespace

// Closes the session while the peers and queues still exist; once this destructor ends, those
// members are gone.
CGestorRedJuegoMulti::~CGestorRedJuegoMulti() { End(); }

int CGestorRedJuegoMulti::Init(IModoJuego* nuevoModo, IModoRed* nuevaRed) {
    // Ends an earlier game first, while its peers and session are still intact. On a fresh manager
    // this returns at once.
    End();
    const int resultado = CGestorRedJuego::Init(nuevoModo);
    red = nuevaRed;
    interfaces.clear();
    idas.clear();
    enviadas.clear();
    turnos.clear();
    llegadas = 0;
    iniciado = reteniendo = abandonada = false;
    relojTick = cuentaAtras = ultimoEnvio = ultimaConstruccion = turnosEjecutados = 0;
    servidor = ultimaLlegadaTurno = intervaloTurnos = rechazados = 0;
    relojEnEsperaId = relojEnEsperaTick = 0;
    llegados.clear();
    confirmados.clear();
    idosAntes.clear();
    multijugador = true;
    if (resultado != 0) {
        End();
    }
    return resultado;
}

void CGestorRedJuegoMulti::End() {
    // Makes a repeated End harmless, such as the destructor's after an explicit one.
    if (!EstaInicializado()) {
        return;
    }
    if (EstaConectado()) {
        CerrarSesionRed();
    }
    interfaces.clear();
    idas.clear();
    enviadas.clear();
    turnos.clear();
    CGestorRedJuego::End();
}

bool CGestorRedJuegoMulti::EstaConectado() { return RedIniciada() && EnSesionRed(); }

int32_t CGestorRedJuegoMulti::Enviar(int32_t jugador, CBufferMensaje* buffer, bool garantizado) {
    // A null buffer is ignored, and the result of the send is dropped: callers get 0 in either
    // case.
    if (buffer) {
        (void)EnviarMensajeRed(jugador, *buffer, garantizado);
    }
    return 0;
}

int32_t CGestorRedJuegoMulti::RecibirMensajes() {
    if (!RedIniciada()) {
        return 1;
    }
    CBufferMensaje buffer;
    int32_t emisor = 0;
    const int32_t resultado = RecibirMensajesRed(&emisor, buffer);
    // Handles at most one message per call. A nonzero result from the session goes back unchanged,
    // and the buffer is then left unread.
    return resultado == 0 ? ProcesarMensaje(emisor, &buffer) : resultado;
}

int32_t CGestorRedJuegoMulti::ProcesarMensaje(int32_t emisor, CBufferMensaje* buffer) {
    // The type byte is consumed here, so a handler starts reading at the content that follows it.
    buffer->EmpezarLectura();
    switch (buffer->LeerByte()) {
    case MSG_NINGUNO: break;
    case MSG_ANUNCIO_SERVIDOR: RecibirAnuncio(emisor); break;
    case MSG_LLEGADA_JUGADOR: RecibirLlegada(emisor, buffer); break;
    case MSG_EMPEZAR_PARTIDA: RecibirEmpezar(emisor); break;
    case MSG_ORDEN: RecibirOrden(emisor, buffer); break;
    case MSG_TURNO: RecibirTurno(emisor, buffer); break;
    case MSG_RELOJ_SERVIDOR: RecibirReloj(emisor, buffer); break;
    case MSG_CUENTA_ATRAS: RecibirCuentaAtras(emisor); break;
    case MSG_LIBERAR_ORDENES: RecibirLiberar(emisor); break;
    case MSG_JUGADOR_LLEGADO: RecibirJugadorLlegado(emisor, buffer); break;
    default: return 1;
    }
    return 0;
}

bool CGestorRedJuegoMulti::EsServidor() const {
    // Id 0 stands for no server recorded yet, so it must not match a local id that is also 0.
    return servidor != 0 && servidor == DarIdJugadorLocal();
}

// --- the game start ---

void CGestorRedJuegoMulti::IniciarPartida() {
    CMundo* mundo = DarMundo();
    IConfiguracionJuego* configuracion = mundo ? mundo->DarConfiguracion() : nullptr;
    // This comes before the list of players is read below, so the loop sees the setup as it is
    // after the release.
    if (configuracion && configuracion->DarSecuenciaRed() == 2) {
        configuracion->LiberarJugadoresPartida();
        if (red) {
            red->ReproducirSecuenciaRed(
                SecuenciaDeMision(configuracion->DarFicheroMisionPartida()).c_str());
        }
    }
    CGestorRedJuego::IniciarPartida();
    if (!mundo) {
        return;
    }
    mundo->CrearMapasVisibilidad(true, mundo->DarCivilizaciones().DarNumElementos());
    interfaces.clear();
    idas.clear();
    const TJugadorPartida* jugadores = configuracion ? configuracion->DarJugadoresPartida() : nullptr;
    // Without a setup list the count is 0 and the loop makes no executors.
    const int32_t cuenta = jugadores ? configuracion->DarNumJugadoresPartida() : 0;
    // Numbers go to human rows alone: human, cpu, human gives 0 and 1. Orders and turns name
    // players by these numbers, so the machines must walk the same list in the same order, and a
    // departed player still uses one up.
    int32_t numero = 0;
    for (int32_t i = 0; i < cuenta; i++) {
        const TJugadorPartida& jugador = jugadores[i];
        if (jugador.cpu) {
            continue;
        }
        CCivilizacion* civilizacion = mundo->BuscarCivilizacionPorNombre(jugador.nombre);
        TJugador* registro = RegistroDeJugador(jugador.nombre);
        CInterfazRed* interfaz = &propia;
        const bool ido = std::find(idosAntes.begin(), idosAntes.end(), jugador.idMaquina) !=
                         idosAntes.end();
        if (ido) {
            // Left before this machine loaded: out of the game, but keeps its number.
            idas.push_back(NuevaInterfazRed(jugador.idMaquina, numero, jugador.nombre));
            interfaz = idas.back().get();
        } else if (!MismoNombre(jugador.nombre, DarNombreJugadorLocal())) {
            interfaz = CrearInterfazRed(jugador.idMaquina, numero, jugador.nombre);
        } else {
            PonerJugadorLocal(registro);
            IInterfazJuego* pantalla = modo ? modo->DarInterfaz() : nullptr;
            if (pantalla && civilizacion) {
                pantalla->PonerCivilizacion(civilizacion);
            }
            (void)propia.Init(uint32_t(DarIdJugadorLocal()), numero);
            propia.PonerNombre(jugador.nombre);
            propia.PonerControlador(controlador);
            // Orders encoded on this machine carry this number as their sender, so it must equal
            // the one propia was given.
            codificador.PonerEmisor(uint8_t(numero));
        }
        // Done for departed players as well. The record is null when no civilization bears the
        // player's name.
        EnlazarJugador(interfaz, registro);
        numero++;
    }
}

void CGestorRedJuegoMulti::EnlazarPartidaCargada() {
    // Numbers, nodes and names survive the load; the name is the key to the new record, since the
    // old record pointers no longer apply.
    if (propia.EstaInicializada()) {
        TJugador* registro = RegistroDeJugador(propia.DarNombre());
        PonerJugadorLocal(registro);
        EnlazarJugador(&propia, registro);
    }
    // Departed players are linked again too, because BuscarEjecutor can still return their
    // executors.
    for (const auto* lista : {&interfaces, &idas}) {
        for (const auto& interfaz : *lista) {
            EnlazarJugador(interfaz.get(), RegistroDeJugador(interfaz->DarNombre()));
        }
    }
}

void CGestorRedJuegoMulti::EnlazarJugador(CInterfazRed* interfaz, TJugador* registro) {
    interfaz->PonerRegistroJugador(registro);
    // Each executor acts only on its own player's entities.
    interfaz->RetenerAJugador(registro);
}

TJugador* CGestorRedJuegoMulti::RegistroDeJugador(const char16_t* nombre) {
    CMundo* mundo = DarMundo();
    return DarJugadorDeCivilizacion(mundo ? mundo->BuscarCivilizacionPorNombre(nombre) : nullptr);
}

std::unique_ptr<CInterfazRed> CGestorRedJuegoMulti::NuevaInterfazRed(int32_t nodo, int32_t jugador,
                                                                      const char16_t* nombre) {
    auto interfaz = std::make_unique<CInterfazRed>();
    (void)interfaz->Init(uint32_t(nodo), jugador);
    interfaz->PonerNombre(nombre);
    interfaz->PonerControlador(controlador);
    return interfaz;
}

CInterfazRed* CGestorRedJuegoMulti::CrearInterfazRed(int32_t nodo, int32_t jugador,
                                                      const char16_t* nombre) {
    interfaces.push_back(NuevaInterfazRed(nodo, jugador, nombre));
    // The list keeps ownership. The returned pointer stays valid when the list grows, because the
    // executor lives on the heap, but not after interfaces is cleared.
    return interfaces.back().get();
}

CInterfazRed* CGestorRedJuegoMulti::BuscarInterfazPorJugador(int32_t jugador) {
    if (propia.EstaInicializada() && propia.DarJugador() == jugador) {
        return &propia;
    }
    for (auto& interfaz : interfaces) {
        if (interfaz->DarJugador() == jugador) {
            return interfaz.get();
        }
    }
    // Players in idas are deliberately not found here; BuscarEjecutor covers them.
    return nullptr;
}

CInterfazRed* CGestorRedJuegoMulti::BuscarEjecutor(int32_t jugador) {
    // Players still in the game come first; idas is searched when none of them has the number.
    if (CInterfazRed* interfaz = BuscarInterfazPorJugador(jugador)) {
        return interfaz;
    }
    for (auto& ida : idas) {
        if (ida->DarJugador() == jugador) {
            return ida.get();
        }
    }
    return nullptr;
}

int32_t CGestorRedJuegoMulti::NumEjecutores() const {
    // With propia set up, two peers and one departed player, this gives 4.
    return (propia.EstaInicializada() ? 1 : 0) + DarNumInterfaces() + int32_t(idas.size());
}

CInterfazRed* CGestorRedJuegoMulti::BuscarInterfazPorNodo(int32_t nodo) {
    if (propia.EstaInicializada() && propia.DarNodo() == uint32_t(nodo)) {
        return &propia;
    }
    for (auto& interfaz : interfaces) {
        if (interfaz->DarNodo() == uint32_t(nodo)) {
            return interfaz.get();
        }
    }
    return nullptr;
}

CInterfazRed* CGestorRedJuegoMulti::BuscarInterfazPorNombre(const char16_t* nombre) {
    if (propia.EstaInicializada() && MismoNombre(propia.DarNombre(), nombre)) {
        return &propia;
    }
    for (auto& interfaz : interfaces) {
        if (MismoNombre(interfaz->DarNombre(), nombre)) {
            return interfaz.get();
        }
    }
    return nullptr;
}

// --- the start handshake ---

int32_t CGestorRedJuegoMulti::AnunciarServidor() {
    (void)PonerSesionCerrada(true);
    EnviarTipo(kIdTodos, MSG_ANUNCIO_SERVIDOR);
    servidor = DarIdJugadorLocal();
    const int32_t resultado = red ? red->CargarMisionRed() : 0;
    // The host counts as arrived from the outset. Its number is entered in llegados as well, so
    // the list and the count start level.
    llegadas = 1;
    llegados.assign(1, propia.DarJugador());
    // Alone in the session, the host has no arrival to wait for, and it is an arrival that
    // otherwise triggers the start.
    if (NumJugadores() < 2) {
        if (red) {
            red->MostrarInicioRed(false);
        }
        EmpezarPartida();
    } else if (red) {
        red->MarcarJugadorListo(propia.DarNombre());
    }
    return resultado;
}

void CGestorRedJuegoMulti::RegistrarLlegada(const char16_t* nombre) {
    EnviarNombre(kIdTodos, MSG_JUGADOR_LLEGADO, nombre);
    if (red) {
        red->MarcarJugadorListo(nombre);
    }
    llegadas++;
    // The extra 1 is the host itself. With two peers the count begins at 1 and the second arrival
    // brings it to 3, which starts the game.
    if (llegadas >= DarNumInterfaces() + 1) {
        EmpezarPartida();
    }
}

void CGestorRedJuegoMulti::EmpezarPartida() {
    // Clients run this function too, from RecibirEmpezar, and must not send the start message on.
    if (EsServidor()) {
        EnviarTipo(kIdTodos, MSG_EMPEZAR_PARTIDA);
    }
    if (red) {
        red->EmpezarJuegoRed();
    }
    iniciado = true;
    // Steps are counted from the common start, so whatever ran while waiting is discarded.
    actualizaciones = 0;
    // Brings the count to its full value on a client too, whatever notices it has received by
    // then.
    llegadas = DarNumInterfaces() + 1;
}

// --- receiving: each message counts only from whom it may come ---

void CGestorRedJuegoMulti::RecibirAnuncio(int32_t emisor) {
    // One announcement is accepted, from the session's host and before the start; a later one
    // cannot replace the recorded server.
    if (emisor == kIdSistema || emisor != DarIdHostSesion() || servidor != 0 || iniciado) {
        Rechazar();
        return;
    }
    servidor = emisor;
    const int32_t resultado = red ? red->CargarMisionRed() : 0;
    // A client that could not load sends no arrival, so the server does not count it as ready.
    if (resultado != 0) {
        return;
    }
    if (red) {
        red->MarcarJugadorListo(propia.DarNombre());
    }
    const TJugador* local = DarJugadorLocal();
    EnviarNombre(servidor, MSG_LLEGADA_JUGADOR, local ? local->nombre : DarNombreJugadorLocal());
}

void CGestorRedJuegoMulti::RecibirLlegada(int32_t emisor, CBufferMensaje* buffer) {
    char16_t nombre[kLongNombre] = {};
    (void)buffer->LeerCadenaW(nombre, kLongNombre);
    CInterfazRed* interfaz = BuscarInterfazPorNodo(emisor);
    // The sender must be a peer known by its node and must give that peer's own name. HaLlegado
    // stops repeats: with two peers, one of them arriving twice would lift the count from 1 to 3
    // and start the game without the other.
    if (!EsServidor() || iniciado || !interfaz || interfaz == &propia ||
        !MismoNombre(interfaz->DarNombre(), nombre) || HaLlegado(interfaz->DarJugador())) {
        Rechazar();
        return;
    }
    llegados.push_back(interfaz->DarJugador());
    RegistrarLlegada(nombre);
}

void CGestorRedJuegoMulti::RecibirEmpezar(int32_t emisor) {
    // A second start message is refused because EmpezarPartida would set the step counter back to
    // 0 in a running game.
    if (emisor != servidor || EsServidor() || iniciado) {
        Rechazar();
        return;
    }
    // A player who left before the start is out of the game before its first turn is read.
    ComprobarJugadoresPerdidos();
    // Comes after the check for departures, so the arrival count is taken from the peers that
    // remain.
    EmpezarPartida();
}

void CGestorRedJuegoMulti::RecibirJugadorLlegado(int32_t emisor, CBufferMensaje* buffer) {
    char16_t nombre[kLongNombre] = {};
    (void)buffer->LeerCadenaW(nombre, kLongNombre);
    if (emisor != servidor || EsServidor()) {
        Rechazar();
        return;
    }
    // The server's notice goes to all, including the player it names, and RecibirAnuncio has
    // already marked this machine's player as ready.
    if (red && !MismoNombre(nombre, propia.DarNombre())) {
        red->MarcarJugadorListo(nombre);
    }
    // On a client the count starts nothing; the start waits for the server's message.
    llegadas++;
}

bool CGestorRedJuegoMulti::HaLlegado(int32_t jugador) const {
    return std::find(llegados.begin(), llegados.end(), jugador) != llegados.end();
}

// --- sending ---

void CGestorRedJuegoMulti::EnviarTipo(int32_t jugador, uint8_t tipo) {
    CBufferMensaje mensaje;
    // If the buffer cannot be set up, nothing is sent and the caller is not told.
    if (mensaje.Init(kTamMensaje) != 0) {
        return;
    }
    mensaje.EscribirByte(tipo);
    (void)Enviar(jugador, &mensaje, true);
}

void CGestorRedJuegoMulti::EnviarNombre(int32_t jugador, uint8_t tipo, const char16_t* nombre) {
    CBufferMensaje mensaje;
    if (mensaje.Init(kTamMensaje) != 0) {
        return;
    }
    // The type goes first, since ProcesarMensaje reads it before the handler reads the name.
    mensaje.EscribirByte(tipo);
    mensaje.EscribirCadenaW(nombre);
    (void)Enviar(jugador, &mensaje, true);
}
