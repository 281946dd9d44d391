// The multiplayer manager's turns: orders sent to the server, turn packets built, checked, queued
// and run, the host change's clock handshake, departed players and the statistics.
#include <algorithm>
#include <cstdio>

#include "map/IRenderContext.h"
#include "orders/BufferMensaje.h"
#include "orders/ConexionDirectPlay.h"
#include "orders/Diplomacia.h"
#include "orders/GestorRedJuegoMulti.h"
#include "orders/IModoRed.h"
#include "world/Mundo.h"

namespace {

constexpr int32_t kTamMensaje = 256;
// The stamp a turn packet may carry: two i32 a reader skips.
constexpr int32_t kTamSello = 8;
// The highest order type a network message may carry.
constexpr int32_t kUltimaOrdenRed = ORDEN_CEDER_TROPAS;
constexpr uint32_t kColorEstadistica = 0xFFFFFFFF;
// Type, server id, clock tick.
constexpr int32_t kTamMensajeReloj = 9;

bool QuedaByte(const CBufferMensaje* buffer) {
    return buffer->DarPosicion() < buffer->DarLongitud();
}

bool AlFinal(const CBufferMensaje* buffer) {
    return buffer->DarPosicion() == buffer->DarLongitud();
}

// The sender byte of the order message at the buffer's position, without reading it; -1 when
// the buffer ends first.
int32_t EmisorEnPosicion(const CBufferMensaje* buffer) {
    const int32_t emisor = buffer->DarPosicion() + 1;
    return emisor < buffer->DarLongitud() ? buffer->DarDatos()[emisor] : -1;
}

// The buffer's copy, ready to be read from its start; null when out of memory.
std::unique_ptr<CBufferMensaje> Copiar(const CBufferMensaje& mensaje) {
    auto copia = std::make_unique<CBufferMensaje>();
    if (copia->InitDesde(mensaje.DarDatos(), mensaje.DarLongitud()) != 0) {
        return nullptr;
    }
    return copia;
}

}  // namespace

void CGestorRedJuegoMulti::Actualizar() {
    ComprobarJugadoresPerdidos();
    ResolverRelojEnEspera();
    if (HostCambiado() && EsHost()) {
        EnviarReloj();
    }
    if (cuentaAtras != 0 && red && red->DarMilisegundos() - inicioReloj > kLimiteCambioHostMs) {
        Abandonar();
    }
    if (EnSesionRed() && iniciado) {
        if (actualizaciones != ultimoEnvio) {
            ultimoEnvio = actualizaciones;
            if (!reteniendo) {
                EnviarOrdenes();
            }
        }
        if (actualizaciones != ultimaConstruccion) {
            ultimaConstruccion = actualizaciones;
            if (cuentaAtras == 0) {
                ConstruirTurno();
            }
        }
    }
    actualizaciones++;
}

// --- orders and turns ---

void CGestorRedJuegoMulti::EscribirOrdenVacia(CBufferMensaje* buffer, uint8_t jugador) {
    buffer->EscribirByte(MSG_ORDEN);
    buffer->EscribirByte(jugador);
    buffer->EscribirByte(ORDEN_NINGUNA);
}

void CGestorRedJuegoMulti::EnviarOrdenes() {
    if (EsServidor() || servidor == 0) {
        return;
    }
    if (std::unique_ptr<CBufferMensaje> orden{SacarSaliente()}) {
        (void)Enviar(servidor, orden.get(), true);
        // Kept until a packet carries it back: a server that leaves first may never have had it.
        enviadas.push_back(std::move(orden));
        return;
    }
    CBufferMensaje vacia;
    if (vacia.Init(kTamMensaje) == 0) {
        EscribirOrdenVacia(&vacia, codificador.DarEmisor());
        (void)Enviar(servidor, &vacia, true);
    }
}

void CGestorRedJuegoMulti::ConfirmarEnviada(const std::vector<uint8_t>& entrada) {
    auto igual = [&entrada](const std::unique_ptr<CBufferMensaje>& orden) {
        return std::equal(entrada.begin(), entrada.end(), orden->DarDatos(),
                          orden->DarDatos() + orden->DarLongitud());
    };
    // Orders the server dropped never come back: the one carried is the first that matches.
    auto llevada = std::find_if(enviadas.begin(), enviadas.end(), igual);
    if (llevada != enviadas.end()) {
        enviadas.erase(enviadas.begin(), llevada + 1);
    }
}

void CGestorRedJuegoMulti::DevolverEnviadas() {
    std::vector<CBufferMensaje*> pendientes;
    while (CBufferMensaje* orden = SacarSaliente()) {
        pendientes.push_back(orden);
    }
    for (auto& orden : enviadas) {
        EncolarOrden(orden.release());
    }
    enviadas.clear();
    for (CBufferMensaje* orden : pendientes) {
        EncolarOrden(orden);
    }
}

void CGestorRedJuegoMulti::ConstruirTurno() {
    if (!EsServidor()) {
        return;
    }
    CBufferMensaje turno;
    if (turno.Init(kTamMensaje) != 0) {
        return;
    }
    turno.EscribirByte(MSG_TURNO);
    turno.EscribirByte(0);
    turno.EscribirByte(uint8_t(DarNumInterfaces() + 1));
    auto entrada = [&turno](CBufferMensaje* orden, int32_t jugador) {
        if (orden) {
            turno.Anyadir(*orden);
            delete orden;
        } else {
            EscribirOrdenVacia(&turno, uint8_t(jugador));
        }
    };
    entrada(SacarSaliente(), codificador.DarEmisor());
    for (auto& interfaz : interfaces) {
        entrada(interfaz->SacarOrden(), interfaz->DarJugador());
    }
    if (turno.EscrituraPerdida()) {
        return;
    }
    CopiarAlaCola(turno);
    (void)Enviar(kIdTodos, &turno, true);
}

void CGestorRedJuegoMulti::CopiarAlaCola(const CBufferMensaje& mensaje) {
    if (std::unique_ptr<CBufferMensaje> copia = Copiar(mensaje)) {
        turnos.push_back(std::move(copia));
    }
}

bool CGestorRedJuegoMulti::HayTurno(int32_t tick) const {
    return tick == turnosEjecutados || !turnos.empty();
}

bool CGestorRedJuegoMulti::EjecutarTurno(int32_t tick) {
    if (!EnSesionRed() || !iniciado || tick == turnosEjecutados || turnos.empty()) {
        return false;
    }
    turnosEjecutados++;
    ProcesarTurno();
    return true;
}

void CGestorRedJuegoMulti::ProcesarTurno() {
    if (turnos.empty()) {
        return;
    }
    std::unique_ptr<CBufferMensaje> turno = std::move(turnos.front());
    turnos.pop_front();
    turno->EmpezarLectura();
    (void)turno->LeerByte();
    if (turno->LeerByte() != 0) {
        (void)turno->LeerEntero();
        (void)turno->LeerEntero();
    }
    const int32_t n = turno->LeerByte();
    for (int32_t i = 0; i < n && QuedaByte(turno.get()); i++) {
        (void)turno->LeerByte();
        CInterfazRed* interfaz = BuscarEjecutor(turno->LeerByte());
        // Checked packets always name a known player; a packet of our own making too.
        if (!interfaz || !interfaz->EjecutarOrden(turno.get())) {
            return;
        }
    }
}

// --- what arrives: orders at the server, packets at the clients ---

void CGestorRedJuegoMulti::RecibirOrden(int32_t emisor, CBufferMensaje* buffer) {
    CInterfazRed* interfaz = BuscarInterfazPorNodo(emisor);
    if (!EsServidor() || !interfaz || interfaz == &propia) {
        Rechazar();
        return;
    }
    // Checked on a copy read from its start: it is the copy that joins the peer's queue.
    std::unique_ptr<CBufferMensaje> copia = Copiar(*buffer);
    if (!copia || !OrdenValida(copia.get(), interfaz->DarJugador(), false) ||
        !AlFinal(copia.get())) {
        Rechazar();
        return;
    }
    // The empty order carries nothing: the server writes it itself.
    if (copia->DarLongitud() == 3 && copia->DarDatos()[2] == ORDEN_NINGUNA) {
        return;
    }
    if (interfaz->EncolarOrden(copia.get())) {
        (void)copia.release();
    }
}

bool CGestorRedJuegoMulti::OrdenValida(CBufferMensaje* buffer, int32_t jugador, bool deServidor) {
    if (!QuedaByte(buffer) || buffer->LeerByte() != MSG_ORDEN || !QuedaByte(buffer) ||
        buffer->LeerByte() != jugador || !QuedaByte(buffer)) {
        return false;
    }
    const int32_t tipo = buffer->LeerByte();
    if (tipo > kUltimaOrdenRed) {
        return false;
    }
    // Only the server settles departed players.
    if (!deServidor && (tipo == ORDEN_ABANDONO_JUGADOR || tipo == ORDEN_CEDER_TROPAS)) {
        return false;
    }
    return CCodificadorOrdenes::SaltarOrden(buffer, tipo) == 0;
}

void CGestorRedJuegoMulti::RecibirTurno(int32_t emisor, CBufferMensaje* buffer) {
    std::vector<uint8_t> entrada;
    if (emisor != servidor || EsServidor() || !TurnoValido(buffer, &entrada)) {
        Rechazar();
        return;
    }
    ConfirmarEnviada(entrada);
    CopiarAlaCola(*buffer);
    intervaloTurnos = actualizaciones - ultimaLlegadaTurno;
    ultimaLlegadaTurno = actualizaciones;
}

// The type byte is read already.
bool CGestorRedJuegoMulti::TurnoValido(CBufferMensaje* buffer,
                                       std::vector<uint8_t>* entradaPropia) {
    if (!QuedaByte(buffer)) {
        return false;
    }
    if (buffer->LeerByte() != 0) {
        if (buffer->DarLongitud() - buffer->DarPosicion() < kTamSello) {
            return false;
        }
        (void)buffer->LeerEntero();
        (void)buffer->LeerEntero();
    }
    const CInterfazRed* delServidor = BuscarInterfazPorNodo(servidor);
    if (!delServidor || !QuedaByte(buffer)) {
        return false;
    }
    const int32_t n = buffer->LeerByte();
    if (n < 1 || n > NumEjecutores()) {
        return false;
    }
    // The server's entry first, then the others in setup order, which every machine shares.
    const int32_t delServidorNumero = delServidor->DarJugador();
    int32_t anterior = -1;
    for (int32_t i = 0; i < n; i++) {
        const int32_t inicio = buffer->DarPosicion();
        const int32_t jugador = i == 0 ? delServidorNumero : EmisorEnPosicion(buffer);
        const bool enOrden = i == 0 || (jugador > anterior && jugador != delServidorNumero &&
                                        BuscarEjecutor(jugador));
        if (!enOrden || !OrdenValida(buffer, jugador, i == 0)) {
            return false;
        }
        anterior = i == 0 ? anterior : jugador;
        if (propia.EstaInicializada() && jugador == propia.DarJugador()) {
            entradaPropia->assign(buffer->DarDatos() + inicio,
                                  buffer->DarDatos() + buffer->DarPosicion());
        }
    }
    return AlFinal(buffer);
}

// --- the host change ---

void CGestorRedJuegoMulti::EnviarReloj() {
    // What the old server never carried goes into this machine's own entries now.
    DevolverEnviadas();
    servidor = DarIdJugadorLocal();
    reteniendo = false;
    // The world tick at which a machine that holds every turn this one holds has run them all:
    // the first world step runs no packet.
    relojTick = turnosEjecutados + DarNumTurnosEnCola() + 1;
    cuentaAtras = PeersConectados();
    confirmados.clear();
    inicioReloj = red ? red->DarMilisegundos() : 0;
    CBufferMensaje mensaje;
    if (mensaje.Init(kTamMensaje) != 0) {
        return;
    }
    mensaje.EscribirByte(MSG_RELOJ_SERVIDOR);
    mensaje.EscribirEntero(servidor);
    mensaje.EscribirEntero(relojTick);
    (void)Enviar(kIdTodos, &mensaje, true);
}

int32_t CGestorRedJuegoMulti::PeersConectados() const {
    int32_t conectados = 0;
    for (const auto& interfaz : interfaces) {
        const auto* registro = static_cast<const TJugador*>(interfaz->DarRegistroJugador());
        const bool enSesion = EnSesion(int32_t(interfaz->DarNodo()));
        conectados += enSesion && !(registro && registro->desconectado) ? 1 : 0;
    }
    return conectados;
}

bool CGestorRedJuegoMulti::EnSesion(int32_t id) {
    for (int32_t i = 0; i < NumJugadores(); i++) {
        if (DarIdJugador(i) == id) {
            return true;
        }
    }
    return false;
}

void CGestorRedJuegoMulti::RecibirReloj(int32_t emisor, CBufferMensaje* buffer) {
    const bool entero = buffer->DarLongitud() == kTamMensajeReloj;
    const int32_t id = buffer->LeerEntero();
    const int32_t tick = buffer->LeerEntero();
    if (!entero || id != emisor || emisor == kIdSistema) {
        Rechazar();
    } else if (DarIdHostSesion() == emisor) {
        AplicarReloj(id, tick);
    } else if (PuedeEsperarReloj(emisor)) {
        // Each machine learns of the old host's departure on its own: the new host may have
        // seen it first. Dropping its clock would leave both waiting for each other.
        if (relojEnEsperaId != 0) {
            Rechazar();
        }
        relojEnEsperaId = id;
        relojEnEsperaTick = tick;
    } else {
        Rechazar();
    }
}

bool CGestorRedJuegoMulti::PuedeEsperarReloj(int32_t emisor) {
    const CInterfazRed* interfaz = BuscarInterfazPorNodo(emisor);
    return servidor != 0 && emisor != servidor && DarIdHostSesion() == servidor && interfaz &&
           interfaz != &propia && EnSesion(emisor);
}

void CGestorRedJuegoMulti::ResolverRelojEnEspera() {
    if (relojEnEsperaId == 0) {
        return;
    }
    const int32_t id = relojEnEsperaId;
    if (DarIdHostSesion() == id) {
        relojEnEsperaId = 0;
        AplicarReloj(id, relojEnEsperaTick);
    } else if (!PuedeEsperarReloj(id)) {
        relojEnEsperaId = 0;
        Rechazar();
    }
}

void CGestorRedJuegoMulti::AplicarReloj(int32_t id, int32_t tick) {
    if (id != servidor) {
        DevolverEnviadas();
    }
    servidor = id;
    reteniendo = true;
    relojTick = tick;
    CMundo* mundo = DarMundo();
    // This machine ran turns the new host never had: the game cannot be kept equal.
    if (mundo && mundo->DarTicks() > relojTick) {
        Abandonar();
    }
}

void CGestorRedJuegoMulti::ConfirmarReloj() {
    if (!reteniendo) {
        return;
    }
    EnviarTipo(servidor, MSG_CUENTA_ATRAS);
    reteniendo = false;
}

void CGestorRedJuegoMulti::RecibirCuentaAtras(int32_t emisor) {
    CInterfazRed* interfaz = BuscarInterfazPorNodo(emisor);
    if (!EsServidor() || cuentaAtras == 0 || !interfaz || interfaz == &propia ||
        std::find(confirmados.begin(), confirmados.end(), emisor) != confirmados.end()) {
        Rechazar();
        return;
    }
    confirmados.push_back(emisor);
    if (--cuentaAtras == 0) {
        EnviarTipo(kIdTodos, MSG_LIBERAR_ORDENES);
    }
}

void CGestorRedJuegoMulti::RecibirLiberar(int32_t emisor) {
    if (emisor != servidor || EsServidor()) {
        Rechazar();
        return;
    }
    reteniendo = false;
}

void CGestorRedJuegoMulti::Abandonar() {
    cuentaAtras = 0;
    if (abandonada) {
        return;
    }
    abandonada = true;
    if (red) {
        red->AbandonarPartidaRed(kTextoPartidaRedPerdida);
    }
}

// --- departed players ---

void CGestorRedJuegoMulti::ComprobarJugadoresPerdidos() {
    for (int32_t i = 0; i < NumJugadoresPerdidos(); i++) {
        const int32_t id = DarIdJugadorPerdido(i);
        CInterfazRed* interfaz = BuscarInterfazPorNodo(id);
        if (interfaz && interfaz != &propia && interfaz->DarRegistroJugador()) {
            PerderJugador(interfaz);
        } else if (!interfaz && !iniciado && servidor == 0) {
            idosAntes.push_back(id);
        }
    }
    VaciarJugadoresPerdidos();
}

void CGestorRedJuegoMulti::PerderJugador(CInterfazRed* interfaz) {
    if (iniciado || (red && !red->EsperandoInicioRed())) {
        JugadorDesconectado(static_cast<TJugador*>(interfaz->DarRegistroJugador()));
        llegadas--;
        return;
    }
    char16_t nombre[kLongitudNombreInterfazRed];
    std::copy(interfaz->DarNombre(), interfaz->DarNombre() + kLongitudNombreInterfazRed, nombre);
    // Only an arrival that counted is taken back.
    const int32_t jugador = interfaz->DarJugador();
    if (HaLlegado(jugador)) {
        llegados.erase(std::find(llegados.begin(), llegados.end(), jugador));
        llegadas--;
    }
    // Out of the game, but a server that sees it go only after the start still lists it.
    auto ida = std::find_if(interfaces.begin(), interfaces.end(),
                            [interfaz](const auto& p) { return p.get() == interfaz; });
    idas.push_back(std::move(*ida));
    interfaces.erase(ida);
    if (red) {
        red->MarcarJugadorListo(nombre);
    }
    if (EsServidor()) {
        EnviarNombre(kIdTodos, MSG_JUGADOR_LLEGADO, nombre);
        if (llegadas >= DarNumInterfaces() + 1) {
            EmpezarPartida();
        }
    }
}

// --- statistics ---

void CGestorRedJuegoMulti::DarEstadisticaRed(IRenderContext* contexto) const {
    if (!contexto) {
        return;
    }
    int32_t ordenesPeers = 0;
    for (const auto& interfaz : interfaces) {
        ordenesPeers += interfaz->DarNumOrdenes();
    }
    const bool servidorLocal = EsServidor();
    struct TLinea {
        int32_t y;
        const char* formato;
        int32_t valor;
    };
    const TLinea lineas[] = {
        {10, "Paquetes en la cola para procesar: %d", DarNumTurnosEnCola()},
        {25, "Interfaces de red: %d", DarNumInterfaces()},
        {40, "Mensajes por enviar: %d", DarNumOrdenesPendientes()},
        {55, servidorLocal ? "Mensajes de interfaces: %d" : "Tiempo entre paquetes del servidor: %d",
         servidorLocal ? ordenesPeers : intervaloTurnos},
        {70, "Tiempo 1 - Tiempo 0: %d", red ? red->DarTiempoFrameMenosPaso() : 0},
        {85, "Mensajes rechazados: %d", rechazados},
    };
    char texto[96];
    for (const TLinea& linea : lineas) {
        std::snprintf(texto, sizeof texto, linea.formato, linea.valor);
        contexto->ImprimirTexto(10, linea.y, kColorEstadistica, texto);
    }
}
