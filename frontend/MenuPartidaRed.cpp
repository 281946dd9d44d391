/*
 * Runs the setup room of a network game, where the machines agree on players, map, colours, races,
 * teams and ready marks. The host decides: a client sends its wish, and its list changes when the
 * host's settled result comes back. Tick drives the room by taking in messages, comparing the list
 * with the session's players at intervals and stepping the countdown. Until a host is known, which
 * idHost and aceptado record, a client drops most messages. When the host's countdown runs out,
 * Empezar builds and sends the game's players, and LeerPartida stores them on a client.
 */
#include "frontend/MenuPartidaRed.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include "base/TablaTextos.h"
#include "base/Texto.h"
#include "frontend/BotonColorGUI.h"
#include "frontend/Configuracion.h"
#include "frontend/ServiciosShell.h"
#include "gui/EditBoxGUI.h"
#include "gui/EstiloGUI.h"
#include "gui/ListBoxGUI.h"
#include "orders/BufferMensaje.h"
#include "orders/ConexionDirectPlay.h"
#include "platform/Net.h"

namespace {

constexpr const char* kChatEdit = "ChatEdit";
constexpr const char* kChatList = "ChatList";
constexpr const char* kTextoStart = "LTEXT_GUI_START";
constexpr const char* kTextoStop = "LTEXT_GUI_STOP";
constexpr const char* kCuenta[] = {"CountDownI", "CountDownII", "CountDownIII", "CountDownIV",
                                   "CountDownV"};
// The sequence choices of "GrabaCarga" in the order a click walks them; each one's index is the
// sequence setting it stands for: none, record, replay (which the game manager acts on).
constexpr const char16_t* kGrabaciones[] = {u"NG/NC", u"Grabar", u"Cargar"};
// Room of a message of the setup: names and races are at most 255 characters.
constexpr int32_t kTamMensaje = 1200;
// Characters of a chat line, colour codes included.
constexpr size_t kMaxLineaChat = 256;
// Ids of the client's own labels (waiting for the host, the host's map) and of the host's.
constexpr int32_t kIdsCliente[] = {6, 7};
constexpr int32_t kIdsHost[] = {8, 9};

char16_t Hex(uint32_t nibble) {
    // Takes a value from 0 to 15: 7 gives '7' and 12 gives 'C'.
    return char16_t(nibble < 10 ? u'0' + nibble : u'A' + (nibble - 10));
}

// The inline colour code of a player colour: backspace, red, green and blue as one hexadecimal
// digit each, and a minus sign.
std::u16string CodigoColor(int32_t indice) {
    const uint32_t argb = DarServiciosShell()->DarColorJugador(indice);
    // Only the high digit of each channel is kept, and alpha is dropped: 0xFFC08040 gives a
    // backspace followed by "C84-".
    std::u16string codigo(1, u'\b');
    codigo += Hex((argb >> 20) & 0xF);
    codigo += Hex((argb >> 12) & 0xF);
    codigo += Hex((argb >> 4) & 0xF);
    codigo += u'-';
    return codigo;
}

void PonerVisibilidad(CControlGUI* control, bool mostrar) {
    if (control != nullptr) {
        mostrar ? control->QuitarFlags(F_HIDDEN) : control->AnyadirFlags(F_HIDDEN);
    }
}

}  // namespace

// --- Start, roles and the periodic work ---

void CMenuPartidaRed::HijosCreados() {
    // The base class builds its part first. The role is then read once and the shared state reset
    // before anything is sent, so a room opened again starts with no host, no local player and no
    // countdown.
    CMenuJugadores::HijosCreados();
    CConfiguracion* config = DarConfiguracion();
    config->LiberarJugadoresPartida();
    PonerGrabacion(0);
    PrepararFilas();
    local = nullptr;
    idHost = -1;
    segundosCuenta = 0;
    etapaCuenta = 0;
    eraHost = SoyHost();
    // A host needs nobody's acceptance. A client starts unaccepted, and ProcesarConfiguracion
    // holds back most messages until that changes.
    aceptado = eraHost;
    red = DarReceptorRedMenu();
    if (red != nullptr) {
        // Set before the greeting below goes out, so that this menu is the one that gets the
        // answers when Tick collects messages.
        red->PonerReceptor(this);
    }
    if (eraHost) {
        idHost = DarIdJugadorLocal();
        // Asks SincronizarJugadores to add the saved computer players once, after the first pass
        // over the session's humans.
        primeraSincronizacion = true;
        const std::string fichero = ElegirMapa(config->FASE_MP);
        MostrarMapaHost(fichero.c_str(), true);
        AnunciarEscucha();
    } else {
        RellenarListaMapas(Hijo<CListBoxGUI>("ListaMisiones"));
        // A client merely looks at maps here; the host's own map arrives later in a CFG_MAPA
        // message.
        PrevisualizarMapa(FicheroLinea(-1).c_str());
    }
    MostrarCuenta(false);
    PonerControlesRol();
    if (!eraHost) {
        TMensajeConfiguracion hola;
        hola.subtipo = CFG_HOLA;
        // Sent to everybody because idHost is still -1. Machines that are not the host ignore it
        // in RecibirHola.
        Enviar(kIdTodos, hola);
    }
}

void CMenuPartidaRed::End() {
    // Another receiver may have been set since, and that one must stay in place.
    if (red != nullptr && red->DarReceptor() == this) {
        red->PonerReceptor(nullptr);
    }
    red = nullptr;
    local = nullptr;
    // Set by RecibirKick, which leaves without passing through Salir. The session is closed here
    // instead, once the receiver has been taken off.
    if (sesionAbandonada) {
        CerrarSesionRed();
    }
    CMenuJugadores::End();
}

bool CMenuPartidaRed::SoyHost() const {
    return RedIniciada() && EsHost();
}

void CMenuPartidaRed::PonerControlesRol() {
    const bool host = SoyHost();
    MostrarHijo("AddCPU", host);
    for (int32_t fila = 0; fila < DarFilasUsadas(); fila++) {
        PonerVisibilidad(DarControlFila(fila, COL_MARCO_KICK), host);
        CControlGUI* kick = DarControlFila(fila, COL_KICK);
        PonerVisibilidad(kick, host);
        if (kick != nullptr) {
            // The host sees a kick button on its own row too, but disabled, as it cannot expel
            // itself.
            const bool propia = DarJugadorFila(fila) == local;
            propia ? kick->AnyadirFlags(F_DISABLED) : kick->QuitarFlags(F_DISABLED);
        }
    }
    for (CIteradorLista<CControlGUI*> it(&DarHijos()); !it.Terminado(); it.Siguiente()) {
        CControlGUI* hijo = it.DarElemento();
        for (int32_t id : kIdsCliente) {
            if (hijo->DarId() == id) PonerVisibilidad(hijo, !host);
        }
        for (int32_t id : kIdsHost) {
            // Labels 8 and 9 are hidden in either role, whereas 6 and 7 depend on it.
            if (hijo->DarId() == id) PonerVisibilidad(hijo, false);
        }
    }
    ReevaluarBotones();
}

void CMenuPartidaRed::ReevaluarBotones() {
    // Does nothing on a client, so callers shared by both roles need not test the role first.
    if (SoyHost()) {
        CMenuJugadores::ReevaluarBotones();
    }
}

bool CMenuPartidaRed::OkVisible(const TJugadorMenu& jugador) const {
    return jugador.listo;
}

void CMenuPartidaRed::Tick(uint32_t tiempo) {
    CMenuJugadores::Tick(tiempo);
    if (red != nullptr) {
        // Messages come before synchronization and countdown, so a withdrawn ready mark can stop
        // the countdown before this tick steps it.
        static_cast<void>(red->RecibirMensajes());
    }
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 it gives
    // 32.
    if (tiempo - ultimaSincronizacion > kPeriodoSincronizacion) {
        Sincronizar(tiempo);
    }
    if (segundosCuenta > 0) {
        PasoCuenta();
        // Every machine steps its own countdown, but only the host acts on its end. A client goes
        // on when the start message reaches it.
        if (segundosCuenta == 0 && SoyHost()) {
            Empezar();
        }
    }
    auto* chat = Hijo<CEditBoxGUI>(kChatEdit);
    const CEditBoxGUI* cambio = DarCambioNombre();
    // Typing goes to the chat by default. The focus is left alone while a control holds the
    // capture, while the rename box is open, or when the chat box is hidden.
    if (chat != nullptr && DarHijoCapturado() == nullptr && DarHijoFoco() != chat &&
        (cambio == nullptr || cambio->TieneFlags(F_HIDDEN)) && !chat->TieneFlags(F_HIDDEN)) {
        PonerFocoHijo(chat);
    }
}

void CMenuPartidaRed::Sincronizar(uint32_t tiempo) {
    // Returning before the time is stored means a client without a host tries again on the next
    // tick instead of waiting a whole period.
    if (!RedIniciada() || (!SoyHost() && idHost == -1)) {
        return;
    }
    ultimaSincronizacion = tiempo;
    if (EnumerarJugadores() == 0) {
        // Lost players go first, so the rows they held are free for newcomers in the same pass.
        QuitarJugadoresPerdidos();
        SincronizarJugadores();
        if (!SoyHost()) {
            PedirEstadosDesconocidos();
        }
    }
    // Checked even when the enumeration failed, since taking over as host does not depend on the
    // list.
    if (HostCambiado()) {
        HacerseHost();
    }
}

void CMenuPartidaRed::QuitarJugadoresPerdidos() {
    for (int32_t i = 0; i < NumJugadoresPerdidos(); i++) {
        if (TJugadorMenu* jugador = BuscarHumano(DarIdJugadorPerdido(i))) {
            QuitarJugador(jugador);
        }
    }
    // Emptied once handled, so the same losses are not gone through again at the next
    // synchronization.
    VaciarJugadoresPerdidos();
    ReevaluarBotones();
}

void CMenuPartidaRed::PedirEstadosDesconocidos() {
    for (int32_t i = 0; i < DarNumJugadores(); i++) {
        const TJugadorMenu* jugador = DarJugador(i);
        // The request is repeated at each synchronization until RecibirEstado marks the player as
        // known, so a lost answer delays the state but does not lose it.
        if (!jugador->conocido) {
            TMensajeConfiguracion pedido;
            pedido.subtipo = CFG_ESTADO;
            CopiarAncho(pedido.nombre, jugador->nombre, kLongTextoJugadorMenu);
            pedido.id = jugador->duenyo;
            Enviar(idHost, pedido);
        }
    }
}

void CMenuPartidaRed::HacerseHost() {
    // Announces the new role before sending the map: receivers take CFG_MAPA only from the host
    // they know, and the announcement is what changes their idHost.
    idHost = DarIdJugadorLocal();
    aceptado = true;
    TMensajeConfiguracion aviso;
    aviso.subtipo = CFG_NUEVO_HOST;
    aviso.id = idHost;
    Enviar(kIdTodos, aviso);
    PonerControlesRol();
    EnviarMapa(kIdTodos);
}

// --- Players of the session ---

TJugadorMenu* CMenuPartidaRed::BuscarHumano(int32_t duenyo) const {
    for (int32_t i = 0; i < DarNumJugadores(); i++) {
        TJugadorMenu* jugador = DarJugador(i);
        if (!jugador->cpu && jugador->duenyo == duenyo) {
            return jugador;
        }
    }
    return nullptr;
}

TJugadorMenu* CMenuPartidaRed::BuscarRegistro(const char16_t* nombre, int32_t duenyo) const {
    for (int32_t i = 0; i < DarNumJugadores(); i++) {
        TJugadorMenu* jugador = DarJugador(i);
        // Computer players carry the id of the machine that owns them, so the id alone cannot tell
        // them from the human there; the name is needed as well.
        if (jugador->duenyo == duenyo && CompararAnchoSinMayusculas(jugador->nombre, nombre) == 0) {
            return jugador;
        }
    }
    // A human may have been renamed since the message was written, so the owner's id is enough
    // here. Callers that need a computer player must check cpu on the result.
    return BuscarHumano(duenyo);
}

TJugadorMenu* CMenuPartidaRed::BuscarHumanoSincronizando(int32_t duenyo) {
    TJugadorMenu* jugador = BuscarHumano(duenyo);
    // A message can arrive before the periodic pass has listed its player. The session is then
    // enumerated once and the search repeated; null means the player is still not found.
    if (jugador == nullptr && EnumerarJugadores() == 0) {
        SincronizarJugadores();
        jugador = BuscarHumano(duenyo);
    }
    return jugador;
}

TJugadorMenu* CMenuPartidaRed::BuscarRegistroSincronizando(const char16_t* nombre,
                                                           int32_t duenyo) {
    TJugadorMenu* jugador = BuscarRegistro(nombre, duenyo);
    if (jugador == nullptr && EnumerarJugadores() == 0) {
        SincronizarJugadores();
        jugador = BuscarRegistro(nombre, duenyo);
    }
    return jugador;
}

void CMenuPartidaRed::SincronizarJugadores() {
    // Reads the result of the last EnumerarJugadores, so callers run that first and come here only
    // if it returned 0.
    for (int32_t i = 0; i < NumJugadores(); i++) {
        const char16_t* nombre = DarNombreJugador(i);
        const int32_t id = DarIdJugador(i);
        if (TJugadorMenu* jugador = BuscarHumano(id)) {
            // Accepted renames reach the list here, through the session's own names. A difference
            // in case alone does not count, and a null name keeps the old one.
            if (nombre != nullptr && CompararAnchoSinMayusculas(nombre, jugador->nombre) != 0) {
                CopiarAncho(jugador->nombre, nombre, kLongTextoJugadorMenu);
                MostrarFilaJugador(jugador);
            }
        } else if (DarFilasUsadas() >= kMaxJugadoresMenu) {
            // All rows are taken. The host turns the extra player away, while a client leaves the
            // matter to the host.
            if (SoyHost()) {
                TMensajeConfiguracion kick;
                kick.subtipo = CFG_KICK;
                kick.id = id;
                Enviar(kIdTodos, kick);
            }
        } else {
            AnyadirJugadorSesion(nombre, id);
        }
    }
    // The humans found in the first pass already have their rows, so saved computer players fill
    // just what is left.
    if (SoyHost() && primeraSincronizacion) {
        primeraSincronizacion = false;
        AnyadirCPUGuardados();
    }
}

void CMenuPartidaRed::AnyadirJugadorSesion(const char16_t* nombre, int32_t id) {
    TJugadorMenu* jugador = NuevoJugador();
    if (jugador == nullptr) {
        return;
    }
    jugador->PonerRaza(PrimeraRaza());
    jugador->duenyo = id;
    // The host sets the player's state itself, so it has nothing to ask. On a client the player
    // stays unknown and PedirEstadosDesconocidos asks for it.
    jugador->conocido = SoyHost();
    const bool propio = id == DarIdJugadorLocal();
    if (propio) {
        local = jugador;
    }
    // The new player is left out, otherwise its own name, team and colour would count as taken in
    // the checks below.
    const CJugadoresMenu otros = [&] {
        CJugadoresMenu lista = Lista();
        std::erase(lista, jugador);
        return lista;
    }();
    // A client shows the name with a first race for now; colour, team and the real race come from
    // the host.
    if (!SoyHost()) {
        CopiarAncho(jugador->nombre, nombre, kLongTextoJugadorMenu);
        MostrarEnFilaNueva(jugador, false);
        return;
    }
    HacerNombreUnico(otros, nombre, nullptr, jugador->nombre);
    // The unique name had to differ from the session's. The host renames itself directly, whereas
    // another machine is told its new name and changes it itself.
    if (nombre != nullptr && CompararAnchoSinMayusculas(nombre, jugador->nombre) != 0) {
        TMensajeConfiguracion nuevo;
        nuevo.subtipo = CFG_NOMBRE;
        CopiarAncho(nuevo.nombre, jugador->nombre, kLongTextoJugadorMenu);
        propio ? CambiarNombreJugador(jugador->nombre) : Enviar(id, nuevo);
    }
    CConfiguracion* config = DarConfiguracion();
    if (propio) {
        // The host's saved colour is set before the search for a free one, which starts from it.
        jugador->color = config->COLOR_MP;
        if (config->RAZA_MP[0] != '\0') {
            jugador->PonerRaza(config->RAZA_MP);
        }
    }
    jugador->equipo = PrimerEquipoLibre(otros);
    static_cast<void>(BuscarColorLibre(otros, jugador->color, true, &jugador->color));
    MostrarEnFilaNueva(jugador, true);
    PonerControlesRol();
    ActualizarEquipos();
}

void CMenuPartidaRed::AnyadirCPUGuardados() {
    const CConfiguracion* config = DarConfiguracion();
    // Stops at the saved count or when the room is full, and does nothing without a saved array.
    for (int32_t i = 0; config->JugadoresCPURed != nullptr && i < config->MP_NUM_CPU &&
                        DarNumJugadores() < kMaxJugadoresMenu;
         i++) {
        const TJugadorPartida& guardado = config->JugadoresCPURed[i];
        TJugadorMenu* jugador = NuevoJugador();
        if (jugador == nullptr) {
            return;
        }
        jugador->TomarCPUGuardado(guardado);
        // Nobody presses the button for a computer player, so it is ready from the start and does
        // not hold back the countdown.
        jugador->conocido = jugador->listo = true;
        jugador->duenyo = idHost;
        MostrarEnFilaNueva(jugador, true);
        EnviarEstadoCPU(kIdTodos, *jugador);
    }
    ActualizarEquipos();
    ReevaluarBotones();
}

void CMenuPartidaRed::MostrarFilaJugador(TJugadorMenu* jugador) {
    const int32_t fila = FilaDeJugador(jugador);
    if (fila >= 0) {
        PintarFila(fila);
    }
}

void CMenuPartidaRed::AnularListo(TJugadorMenu* jugador) {
    // Clears the mark on this machine alone and accepts null. Where others would not clear it
    // themselves, the caller follows with EnviarListo.
    if (jugador != nullptr) {
        jugador->listo = false;
        MostrarFilaJugador(jugador);
    }
}

// --- Sending ---

void CMenuPartidaRed::Enviar(int32_t destino, const TMensajeConfiguracion& mensaje) const {
    // Without a receiver, or if the buffer cannot be set up, the message is dropped and the caller
    // is not told.
    if (red == nullptr) {
        return;
    }
    CBufferMensaje buffer;
    if (buffer.Init(kTamMensaje) != 0) {
        return;
    }
    EscribirConfiguracion(buffer, mensaje);
    static_cast<void>(red->Enviar(destino, &buffer, true));
}

void CMenuPartidaRed::EnviarEstadoCPU(int32_t destino, const TJugadorMenu& jugador) const {
    TMensajeConfiguracion estado;
    estado.subtipo = CFG_CPU;
    // The name travels with the state because the id is the owner's, which several computer
    // players may share.
    CopiarAncho(estado.nombre, jugador.nombre, kLongTextoJugadorMenu);
    estado.id = jugador.duenyo;
    CopiarTextoCortado(estado.raza, sizeof estado.raza, jugador.raza);
    estado.color = uint8_t(jugador.color);
    estado.equipo = uint8_t(jugador.equipo);
    Enviar(destino, estado);
}

void CMenuPartidaRed::EnviarListo(int32_t destino, const TJugadorMenu& jugador) const {
    TMensajeConfiguracion listo;
    listo.subtipo = CFG_LISTO;
    listo.id = jugador.duenyo;
    listo.listo = jugador.listo ? 1 : 0;
    Enviar(destino, listo);
}

void CMenuPartidaRed::EnviarMapa(int32_t destino) const {
    TMensajeConfiguracion mapa;
    mapa.subtipo = CFG_MAPA;
    // The map's file travels in the text field otherwise used for the race. It is read from FASE,
    // so a new map must be stored there before this call.
    CopiarTextoCortado(mapa.raza, sizeof mapa.raza, DarConfiguracion()->FASE);
    mapa.mostrar = 1;
    Enviar(destino, mapa);
}

// A human player's colour, race and team, each as a forward step the receiver takes as it is.
void CMenuPartidaRed::EnviarJugadorA(int32_t destino, const TJugadorMenu& jugador) const {
    TMensajeConfiguracion mensaje;
    mensaje.id = jugador.duenyo;
    mensaje.adelante = 1;
    mensaje.subtipo = CFG_COLOR;
    mensaje.color = uint8_t(jugador.color);
    // A negative colour means none yet: -1 would go out as 255 and be taken for a real colour, so
    // that message is skipped.
    if (jugador.color >= 0) {
        Enviar(destino, mensaje);
    }
    mensaje.subtipo = CFG_RAZA;
    CopiarTextoCortado(mensaje.raza, sizeof mensaje.raza, jugador.raza);
    Enviar(destino, mensaje);
    mensaje.subtipo = CFG_EQUIPO;
    mensaje.equipo = uint8_t(jugador.equipo);
    Enviar(destino, mensaje);
}

// --- Ready marks and the countdown ---

void CMenuPartidaRed::ComprobarListos() {
    // Called after a change to the players or their marks. One player who is not ready is enough
    // to stop a running countdown.
    bool todos = true;
    for (int32_t i = 0; i < DarNumJugadores(); i++) {
        todos = todos && DarJugador(i)->listo;
    }
    if (!todos) {
        if (segundosCuenta > 0) {
            ParaCuenta();
        }
        return;
    }
    // Zero seconds means no countdown is running, so this is the moment everybody became ready.
    if (segundosCuenta == 0) {
        // A countdown started again starts at its first stage.
        segundosCuenta = kSegundosCuenta;
        contadorCuenta = 0;
        etapaCuenta = 0;
        PonerTextoHijo("Aceptar", ::DarTexto(kTextoStop));
        return;
    }
    // Everybody is ready and the countdown already runs, as when the host presses "Aceptar" again:
    // that counts as a stop. Sending the host's withdrawn mark makes the clients find somebody not
    // ready and stop too.
    if (SoyHost() && local != nullptr) {
        PonerTextoHijo("Aceptar", ::DarTexto(kTextoStart));
        AnularListo(local);
        EnviarListo(kIdTodos, *local);
        ParaCuenta();
    }
}

void CMenuPartidaRed::ParaCuenta() {
    segundosCuenta = 0;
    PonerTextoHijo("Aceptar", ::DarTexto(kTextoStart));
    MostrarCuenta(false);
}

void CMenuPartidaRed::MostrarCuenta(bool mostrar) {
    for (const char* nombre : kCuenta) {
        MostrarHijo(nombre, mostrar);
    }
}

void CMenuPartidaRed::PasoCuenta() {
    contadorCuenta++;
    // f is the part of the current second that has passed, from 0 to just under 1. The pictures
    // grow with it from 0.3 to nearly 1.3 times their size: at 0.5 they are 102 by 204.
    const float f = float(contadorCuenta) / float(kPasosSegundo) -
                    std::floor(float(contadorCuenta) / float(kPasosSegundo));
    const float s = f + 0.3f;
    const int32_t ancho = int32_t(128.0f * s);
    const int32_t alto = int32_t(256.0f * s);
    const int32_t espacio = int32_t(120.0f * s);
    const int32_t cx = DarAncho() / 2;
    const int32_t y = DarAlto() / 2 - alto / 2;
    // Hides all five first, so pictures of the stage before do not stay behind the new ones.
    MostrarCuenta(false);
    auto poner = [&](int32_t indice, int32_t centro) {
        if (CControlGUI* imagen = BuscarHijo(kCuenta[indice])) {
            imagen->PonerPosicion(centro - ancho / 2, y);
            imagen->PonerTamano(ancho, alto);
            imagen->QuitarFlags(F_HIDDEN);
        }
    };
    // The first stage shows three pictures side by side, the second two around the centre, and
    // later ones a single picture in the middle.
    if (etapaCuenta == 0) {
        poner(0, cx - espacio);
        poner(1, cx);
        poner(2, cx + espacio);
    } else if (etapaCuenta == 1) {
        poner(3, cx - espacio / 2);
        poner(4, cx + espacio / 2);
    } else {
        poner(1, cx);
    }
    // Fades in along a sine until 0.4, stays full until 0.8 and then falls evenly: about 157 at
    // 0.2, 255 at 0.5 and 127 at 0.9.
    const float alfa = f < 0.4f ? std::sin(3.3333f * f) * 255.0f
                                : (f < 0.8f ? 255.0f : 255.0f * (1.0f - f) / 0.2f);
    // Each picture has its own style (its own image): they fade together.
    const uint32_t a = uint32_t(std::max(0.0f, std::min(255.0f, alfa)));
    for (const char* nombre : kCuenta) {
        const CControlGUI* imagen = BuscarHijo(nombre);
        if (imagen != nullptr && imagen->DarEstilo() != nullptr) {
            // The opacity goes in the top byte over white, which leaves the picture's own colours
            // as they are.
            imagen->DarEstilo()->colorFondo = (a << 24) | 0x00FFFFFFu;
        }
    }
    // A stage ends on the first step past kPasosSegundo and takes one second off. Tick sees the
    // count reach zero straight after this call.
    if (contadorCuenta > kPasosSegundo) {
        etapaCuenta++;
        contadorCuenta = 0;
        segundosCuenta--;
        if (segundosCuenta == 0) {
            MostrarCuenta(false);
        }
    }
}

void CMenuPartidaRed::Empezar() {
    IServiciosShell* shell = DarServiciosShell();
    shell->PonerDescartarRetraso(true);
    shell->CambiarModoAplicacion(1);
    CConfiguracion* config = DarConfiguracion();
    config->TipoPartida = kTipoPartidaRed;
    // Remembered for the next room, where HijosCreados offers FASE_MP as the first map. The race
    // and colour below are read again in the same way.
    CopiarTextoCortado(config->FASE_MP, sizeof config->FASE_MP, config->FASE);
    if (local != nullptr) {
        CopiarTextoCortado(config->RAZA_MP, sizeof config->RAZA_MP, local->raza);
        CopiarAncho(config->NOMBRE_SKIRMISH, local->nombre, CConfiguracion::kLongTexto);
        config->COLOR_MP = local->color;
    }
    config->MisionCampanya = nullptr;
    // The array of an earlier game is released before its pointer is replaced.
    config->LiberarJugadoresPartida();
    const CJugadoresMenu lista = Lista();
    // Positions match the list by index, so both must come from the same copy of it. Random
    // choices are made here on the host, and the clients receive the outcome instead of drawing
    // their own.
    const std::vector<TPosicionInicial> posiciones = AsignarPosicionesIniciales(
        std::vector<const TJugadorMenu*>(lista.begin(), lista.end()), DarPosiciones(), aleatorio);
    config->jugadoresPartida = NuevoArrayJugadores(int32_t(lista.size()));
    // If the array could not be made the count is zero, and the loop below does not touch it.
    config->numJugadoresPartida = config->jugadoresPartida != nullptr ? int32_t(lista.size()) : 0;
    for (int32_t i = 0; i < config->numJugadoresPartida; i++) {
        static_cast<void>(LlenarJugadorPartida(*lista[size_t(i)], posiciones[size_t(i)], aleatorio,
                                               &config->jugadoresPartida[i]));
    }
    config->CopiarJugadoresCPUMultijugador();
    CBufferMensaje buffer;
    if (red != nullptr && buffer.Init(kTamMensaje) == 0) {
        EscribirEmpezar(buffer, uint8_t(config->ModoGrabacionRed), config->jugadoresPartida,
                        config->numJugadoresPartida);
        static_cast<void>(red->Enviar(kIdTodos, &buffer, true));
    }
    // Closed after the start message has been sent to the players already in the session.
    static_cast<void>(PonerSesionCerrada(true));
}

int32_t CMenuPartidaRed::LeerPartida(int32_t emisor, CBufferMensaje* buffer) {
    // Only the known host starts a game.
    if (SoyHost() || emisor != idHost || buffer == nullptr) {
        return 1;
    }
    uint8_t modo = 0;
    TJugadorPartida* jugadores = nullptr;
    int32_t numJugadores = 0;
    // The whole message is read before the configuration is touched, so one that cannot be read
    // leaves the previous settings in place.
    if (LeerEmpezar(*buffer, &modo, &jugadores, &numJugadores) != 0) {
        return 1;
    }
    CConfiguracion* config = DarConfiguracion();
    config->ModoGrabacionRed = modo;
    config->LiberarJugadoresPartida();
    // The configuration takes over the array and releases it later through
    // LiberarJugadoresPartida; it must not be freed here.
    config->jugadoresPartida = jugadores;
    config->numJugadoresPartida = numJugadores;
    config->MisionCampanya = nullptr;
    CopiarTextoCortado(config->FASE_MP, sizeof config->FASE_MP, config->FASE);
    for (int32_t i = 0; i < numJugadores; i++) {
        const TJugadorPartida& jugador = jugadores[i];
        // Picks out this machine's human so that the name, race and colour it ends up with are
        // kept for the next room.
        if (jugador.idMaquina == DarIdJugadorLocal() && !jugador.cpu) {
            CopiarAncho(config->NOMBRE_SKIRMISH, jugador.nombre, CConfiguracion::kLongTexto);
            CopiarTextoCortado(config->RAZA_MP, sizeof config->RAZA_MP, jugador.raza);
            config->COLOR_MP = jugador.color;
        }
    }
    return 0;
}

// --- Messages received ---

bool CMenuPartidaRed::EmisorValido(const TMensajeConfiguracion& mensaje, int32_t emisor) const {
    switch (mensaje.subtipo) {
    // A human player's changes: on the host only its own machine may ask them.
    case CFG_COLOR:
    case CFG_RAZA:
    case CFG_LISTO:
    case CFG_EQUIPO:
        // A client takes these from its known host alone, whoever the player in the message is.
        return !SoyHost() ? emisor == idHost : emisor == mensaje.id;
    case CFG_MAPA:
    case CFG_CPU:
    case CFG_KICK:
    // These are the host's orders, so the host itself ignores them.
    case CFG_QUITAR_CPU: return !SoyHost() && emisor == idHost;
    case CFG_ACEPTADO:
    // Checked against the session's host and not idHost, because these are the messages that set
    // idHost.
    case CFG_NUEVO_HOST: return emisor == DarIdHostSesion();
    case CFG_NOMBRE: return SoyHost() || emisor == idHost;
    // On the host this is a question, which any machine may ask; on a client it is the answer.
    case CFG_ESTADO: return SoyHost() || emisor == idHost;
    // Greetings and map requests are tested for the role where they are handled, and chat from an
    // unlisted sender is dropped there.
    default: return true;
    }
}

void CMenuPartidaRed::ProcesarConfiguracion(int32_t emisor, CBufferMensaje* buffer) {
    if (buffer == nullptr) {
        return;
    }
    TMensajeConfiguracion m;
    LeerConfiguracion(*buffer, &m);
    const bool antesDeAceptar =
        m.subtipo == CFG_HOLA || m.subtipo == CFG_ACEPTADO || m.subtipo == CFG_NUEVO_HOST;
    // Before acceptance a client takes just the three kinds that can tell it who the host is; the
    // rest would change a list it has not yet been given.
    if ((!SoyHost() && !aceptado && !antesDeAceptar) || !EmisorValido(m, emisor)) {
        return;
    }
    switch (m.subtipo) {
    case CFG_ESTADO: RecibirEstado(emisor, m); break;
    case CFG_HOLA: RecibirHola(emisor); break;
    case CFG_PEDIR_MAPA:
        if (SoyHost()) EnviarMapa(emisor);
        break;
    case CFG_ACEPTADO: RecibirAceptado(emisor); break;
    case CFG_COLOR: RecibirColor(m); break;
    case CFG_RAZA: RecibirRaza(m); break;
    case CFG_LISTO: RecibirListo(m); break;
    case CFG_EQUIPO: RecibirEquipo(m); break;
    case CFG_MAPA: RecibirMapa(m); break;
    case CFG_NOMBRE: RecibirNombre(emisor, m); break;
    case CFG_CPU: RecibirCPU(m); break;
    case CFG_KICK: RecibirKick(m); break;
    case CFG_CHAT: RecibirChat(emisor, m); break;
    case CFG_QUITAR_CPU: RecibirQuitarCPU(m); break;
    case CFG_NUEVO_HOST:
        idHost = m.id;
        aceptado = true;
        break;
    default: break;
    }
}

void CMenuPartidaRed::RecibirEstado(int32_t emisor, const TMensajeConfiguracion& m) {
    TJugadorMenu* jugador = BuscarRegistroSincronizando(m.nombre, m.id);
    if (jugador == nullptr) {
        return;
    }
    // The host answers the asking machine alone, with its own record and not the values in the
    // question.
    if (SoyHost()) {
        TMensajeConfiguracion estado;
        estado.subtipo = CFG_ESTADO;
        estado.respuesta = true;
        CopiarAncho(estado.nombre, jugador->nombre, kLongTextoJugadorMenu);
        estado.id = jugador->duenyo;
        estado.color = uint8_t(jugador->color);
        estado.equipo = uint8_t(jugador->equipo);
        CopiarTextoCortado(estado.raza, sizeof estado.raza, jugador->raza);
        estado.listo = jugador->listo ? 1 : 0;
        Enviar(emisor, estado);
        return;
    }
    jugador->conocido = true;
    jugador->color = m.color % kNumColoresMenu;
    // One step forward and one back, so that the stored team is a value PasoEquipo itself gives
    // and not the raw byte.
    jugador->equipo = PasoEquipo(PasoEquipo(m.equipo, true), false);
    jugador->PonerRaza(m.raza);
    jugador->listo = m.listo != 0;
    if (FilaDeJugador(jugador) < 0) {
        MostrarEnFilaNueva(jugador, false);
    }
    MostrarFilaJugador(jugador);
    ComprobarListos();
}

void CMenuPartidaRed::RecibirHola(int32_t emisor) {
    if (!SoyHost()) {
        return;
    }
    TMensajeConfiguracion aceptado;
    aceptado.subtipo = CFG_ACEPTADO;
    // Acceptance goes first, because a client drops the player messages that follow until it has
    // been accepted.
    Enviar(emisor, aceptado);
    // The newcomer may not be listed yet, so the session is read again before the list is sent. If
    // that fails, the players already known are still sent.
    if (EnumerarJugadores() == 0) {
        SincronizarJugadores();
    }
    for (int32_t i = 0; i < DarNumJugadores(); i++) {
        const TJugadorMenu& jugador = *DarJugador(i);
        jugador.cpu ? EnviarEstadoCPU(emisor, jugador) : EnviarJugadorA(emisor, jugador);
    }
}

void CMenuPartidaRed::RecibirAceptado(int32_t emisor) {
    // A repeated acceptance from the same host is ignored, otherwise the client would ask for the
    // map and send its preferences again.
    if (SoyHost() || (aceptado && emisor == idHost)) {
        return;
    }
    idHost = emisor;
    aceptado = true;
    TMensajeConfiguracion pedir;
    pedir.subtipo = CFG_PEDIR_MAPA;
    Enviar(kIdTodos, pedir);
    const CConfiguracion* config = DarConfiguracion();
    TMensajeConfiguracion propio;
    propio.id = DarIdJugadorLocal();
    // The saved colour and race go out as requests and are not set here; they take effect when the
    // host sends them back.
    propio.adelante = 1;
    propio.subtipo = CFG_COLOR;
    propio.color = uint8_t(config->COLOR_MP);
    Enviar(idHost, propio);
    if (config->RAZA_MP[0] != '\0') {
        propio.subtipo = CFG_RAZA;
        CopiarTextoCortado(propio.raza, sizeof propio.raza, config->RAZA_MP);
        Enviar(idHost, propio);
    }
}

void CMenuPartidaRed::RecibirColor(const TMensajeConfiguracion& m) {
    TJugadorMenu* jugador = BuscarHumanoSincronizando(m.id);
    if (jugador == nullptr) {
        return;
    }
    int32_t color = m.color;
    if (SoyHost()) {
        // The search starts at the wanted colour and goes the way the player clicked. If none is
        // free, the old colour stays and nobody is told.
        if (!BuscarColorLibre(Lista(), m.color, m.adelante != 0, &color)) {
            return;
        }
        TMensajeConfiguracion aviso = m;
        aviso.color = uint8_t(color);
        Enviar(kIdTodos, aviso);
    }
    jugador->color = color % kNumColoresMenu;
    // The ready mark falls on every machine that handles the change, so no separate CFG_LISTO
    // message is needed.
    AnularListo(jugador);
    ComprobarListos();
}

void CMenuPartidaRed::RecibirRaza(const TMensajeConfiguracion& m) {
    if (SoyHost()) {
        // Passed on before the player is looked up, so the clients get the change even if this
        // list does not hold the player yet.
        Enviar(kIdTodos, m);
    }
    TJugadorMenu* jugador = BuscarHumanoSincronizando(m.id);
    if (jugador == nullptr) {
        return;
    }
    jugador->PonerRaza(m.raza);
    AnularListo(jugador);
    ComprobarListos();
}

void CMenuPartidaRed::RecibirListo(const TMensajeConfiguracion& m) {
    if (SoyHost()) {
        Enviar(kIdTodos, m);
    }
    if (TJugadorMenu* jugador = BuscarHumano(m.id)) {
        jugador->listo = m.listo != 0;
        MostrarFilaJugador(jugador);
    }
    ComprobarListos();
}

void CMenuPartidaRed::RecibirEquipo(const TMensajeConfiguracion& m) {
    TJugadorMenu* jugador = BuscarHumanoSincronizando(m.id);
    if (jugador == nullptr) {
        return;
    }
    if (SoyHost()) {
        // The host steps from the team it holds and ignores the one in the request. The clients
        // get the result and take it without stepping.
        jugador->equipo = PasoEquipo(jugador->equipo, m.adelante != 0);
        TMensajeConfiguracion aviso = m;
        aviso.equipo = uint8_t(jugador->equipo);
        Enviar(kIdTodos, aviso);
    } else {
        jugador->equipo = PasoEquipo(PasoEquipo(m.equipo, true), false);
    }
    AnularListo(jugador);
    ActualizarEquipos();
    ComprobarListos();
}

void CMenuPartidaRed::RecibirMapa(const TMensajeConfiguracion& m) {
    CConfiguracion* config = DarConfiguracion();
    // FASE follows the host's map, so that LeerPartida can store it as the last one played.
    CopiarTextoCortado(config->FASE, sizeof config->FASE, m.raza);
    PonerEtiquetaMapa(m.raza);
    if (m.mostrar != 0) {
        MostrarMapaHost(m.raza, true);
    }
}

void CMenuPartidaRed::RecibirNombre(int32_t emisor, const TMensajeConfiguracion& m) {
    if (!SoyHost()) {
        // The host's answer becomes this machine's name in the session. The row changes at a later
        // synchronization, when the names are compared.
        CambiarNombreJugador(m.nombre);
        return;
    }
    const TJugadorMenu* jugador = BuscarHumano(emisor);
    if (jugador == nullptr) {
        return;
    }
    TMensajeConfiguracion respuesta;
    respuesta.subtipo = CFG_NOMBRE;
    // The asking player is left out of the comparison, so keeping its own name does not count as a
    // clash. The host's record is not changed here.
    HacerNombreUnico(Lista(), m.nombre, jugador, respuesta.nombre);
    Enviar(emisor, respuesta);
}

void CMenuPartidaRed::RecibirCPU(const TMensajeConfiguracion& m) {
    TJugadorMenu* jugador = BuscarRegistro(m.nombre, m.id);
    if (jugador != nullptr && !jugador->cpu) {
        return;
    }
    if (jugador == nullptr) {
        if (DarNumJugadores() >= kMaxJugadoresMenu || (jugador = NuevoJugador()) == nullptr) {
            return;
        }
        CopiarAncho(jugador->nombre, m.nombre, kLongTextoJugadorMenu);
        jugador->conocido = jugador->cpu = jugador->listo = true;
        jugador->duenyo = idHost;
        MostrarEnFilaNueva(jugador, false);
        ComprobarListos();
    }
    jugador->PonerRaza(m.raza);
    jugador->color = m.color % kNumColoresMenu;
    jugador->equipo = PasoEquipo(PasoEquipo(m.equipo, true), false);
    MostrarFilaJugador(jugador);
    ActualizarEquipos();
}

void CMenuPartidaRed::RecibirKick(const TMensajeConfiguracion& m) {
    if (m.id == DarIdJugadorLocal()) {
        // The event goes straight to the controller, past this menu's Salir, so the flag leaves
        // the closing of the session to End.
        sesionAbandonada = true;
        if (CControlGUI* salir = BuscarHijo("Salir")) {
            static_cast<void>(PasarAlControlador({salir, kEventoWidget, 1}));
        }
        return;
    }
    ActualizarEquipos();
}

void CMenuPartidaRed::RecibirChat(int32_t emisor, const TMensajeConfiguracion& m) {
    // Lines from a sender without a row are dropped, as there is no name or colour to show them
    // with. The text travels in the name field.
    if (const TJugadorMenu* autor = BuscarHumano(emisor)) {
        AnyadirLineaChat(*autor, m.nombre);
    }
}

void CMenuPartidaRed::RecibirQuitarCPU(const TMensajeConfiguracion& m) {
    TJugadorMenu* jugador = BuscarRegistro(m.nombre, m.id);
    // The search can fall back on the human with the same owner id, who must not be removed in
    // place of a computer player.
    if (jugador != nullptr && jugador->cpu) {
        QuitarJugador(jugador);
    }
    ActualizarEquipos();
    AnularListo(local);
    ComprobarListos();
}

// --- The player's own clicks ---

bool CMenuPartidaRed::EventoFila(const TEventoGUI& evento) {
    const int32_t fila = FilaDeControl(evento.origen);
    TJugadorMenu* jugador = DarJugadorFila(fila);
    if (fila < 0 || jugador == nullptr) {
        return false;
    }
    const int32_t id = evento.origen->DarId();
    const bool propio = jugador == local;
    if (id == kIdKick) {
        // Returns true even when the click is not allowed, so an event of a known row control does
        // not go on to the controller.
        if (SoyHost() && !propio && EsActivacion(evento)) Expulsar(fila);
        return true;
    }
    if (id == kIdJugador) {
        if (propio && EsActivacion(evento)) AbrirCambioNombre(fila);
        return true;
    }
    if (id == kIdColor || id == kIdEquipo || id == kIdRaza) {
        // An activation steps forward and another event of the same control steps back. Players
        // change their own row, and the host also those of the computer players.
        if (propio || (SoyHost() && jugador->cpu)) CambiarFila(fila, id, EsActivacion(evento));
        return true;
    }
    return false;
}

void CMenuPartidaRed::CambiarFila(int32_t fila, int32_t id, bool adelante) {
    TJugadorMenu* jugador = DarJugadorFila(fila);
    if (!SoyHost()) {
        TMensajeConfiguracion pedido;
        pedido.id = jugador->duenyo;
        pedido.adelante = adelante ? 1 : 0;
        pedido.color = uint8_t(jugador->color);
        pedido.equipo = uint8_t(jugador->equipo);
        pedido.subtipo = id == kIdColor ? CFG_COLOR : (id == kIdEquipo ? CFG_EQUIPO : CFG_RAZA);
        if (id == kIdRaza) {
            const char* raza = PasoRaza(jugador->textoRaza, adelante);
            CopiarTextoCortado(pedido.raza, sizeof pedido.raza, raza != nullptr ? raza : kRazaAleatoria);
            TJugadorMenu etiqueta;
            etiqueta.PonerRaza(raza);
            // The race label changes at once, before the host answers. A temporary record turns
            // the race into its text, so the player's own record stays as the host last set it.
            if (CControlGUI* boton = DarControlFila(fila, COL_RAZA)) {
                boton->PonerTextoW(etiqueta.textoRaza);
            }
        }
        Enviar(idHost, pedido);
        return;
    }
    if (id == kIdColor) PasoColor(fila, adelante);
    if (id == kIdEquipo) PasoEquipoFila(fila, adelante);
    if (id == kIdRaza) PasoRazaFila(fila, adelante);
    if (jugador->cpu) {
        EnviarEstadoCPU(kIdTodos, *jugador);
    } else {
        TMensajeConfiguracion aviso;
        aviso.id = jugador->duenyo;
        aviso.adelante = adelante ? 1 : 0;
        aviso.subtipo = id == kIdColor ? CFG_COLOR : (id == kIdEquipo ? CFG_EQUIPO : CFG_RAZA);
        aviso.color = uint8_t(jugador->color);
        aviso.equipo = uint8_t(jugador->equipo);
        CopiarTextoCortado(aviso.raza, sizeof aviso.raza, jugador->raza);
        // The clients take a colour or team as it is sent: the host has already stepped it.
        Enviar(kIdTodos, aviso);
        // Receivers clear the mark themselves on these three messages, so here it is cleared
        // without sending CFG_LISTO.
        AnularListo(jugador);
        ComprobarListos();
    }
}

void CMenuPartidaRed::Expulsar(int32_t fila) {
    TJugadorMenu* jugador = DarJugadorFila(fila);
    TMensajeConfiguracion mensaje;
    // Name and id are copied first, because a computer player's record is gone by the time the
    // message is sent.
    CopiarAncho(mensaje.nombre, jugador->nombre, kLongTextoJugadorMenu);
    mensaje.id = jugador->duenyo;
    mensaje.subtipo = jugador->cpu ? CFG_QUITAR_CPU : CFG_KICK;
    if (jugador->cpu) {
        QuitarJugador(jugador);
        ActualizarEquipos();
        ReevaluarBotones();
        ComprobarListos();
    }
    // A human's row stays for now: that machine leaves on reading the message, and the row goes
    // once the session reports the player lost.
    Enviar(kIdTodos, mensaje);
}

void CMenuPartidaRed::Renombrar(const TEventoGUI& evento) {
    std::u16string nuevo;
    bool enter = false;
    // Leaves unless the rename box has closed with a name to apply and there is a local player to
    // give it to.
    if (!CerrarCambioNombre(evento, &nuevo, &enter) || local == nullptr) {
        return;
    }
    if (!SoyHost()) {
        TMensajeConfiguracion pedido;
        pedido.subtipo = CFG_NOMBRE;
        CopiarAncho(pedido.nombre, nuevo.c_str(), kLongTextoJugadorMenu);
        Enviar(idHost, pedido);
        return;
    }
    // The local player is left out of the comparison, and the result is written straight into its
    // record. The session's name is then set to match, so the next synchronization finds no
    // difference.
    HacerNombreUnico(Lista(), nuevo.c_str(), local, local->nombre);
    CambiarNombreJugador(local->nombre);
    MostrarFilaJugador(local);
}

void CMenuPartidaRed::PulsarAceptar() {
    if (local == nullptr) {
        return;
    }
    if (SoyHost()) {
        // The host's button always marks it ready; if a countdown is running, ComprobarListos
        // takes the second press as a stop.
        local->listo = true;
        MostrarFilaJugador(local);
        EnviarListo(kIdTodos, *local);
        ComprobarListos();
        return;
    }
    const CControlGUI* aceptar = BuscarHijo("Aceptar");
    // The caption tells a client what the press means: with the start text it asks to be ready,
    // with the stop text to withdraw. Its own mark waits for the host's message.
    const bool listo = aceptar != nullptr && aceptar->DarTexto() != nullptr &&
                       CompararAnchoSinMayusculas(aceptar->DarTexto(), ::DarTexto(kTextoStart)) == 0;
    TMensajeConfiguracion pedido;
    pedido.subtipo = CFG_LISTO;
    pedido.id = local->duenyo;
    pedido.listo = listo ? 1 : 0;
    Enviar(idHost, pedido);
}

void CMenuPartidaRed::MostrarMapaHost(const char* fichero, bool tomarLimite) {
    int32_t limite = 0;
    if (!LeerMapa(fichero, tomarLimite, &limite) || info.minimapa[0] == '\0') {
        return;
    }
    MostrarHijo("MiniMapa", true);
    MostrarHijo("MiniMapaSombra", true);
    // The preview lies over the map, in its shadow's dark style: the host's map takes its place.
    MostrarHijo("MiniMapaConsulta", false);
    CargarMiniMapa(fichero, "MiniMapa", "RT_EstiloMiniMapaSombra");
    // On a client the description keeps to the map being previewed, which may differ from the
    // host's.
    if (SoyHost()) {
        MostrarDescripcion(limite);
    }
}

void CMenuPartidaRed::PrevisualizarMapa(const char* fichero) {
    int32_t limite = 0;
    if (LeerMapa(fichero, false, &limite)) {
        // Lays the preview over the host's picture and changes no setting, so either role may look
        // at any map.
        MostrarHijo("MiniMapaConsulta", true);
        CargarMiniMapa(fichero, "MiniMapaConsulta", "RT_EstiloMiniMapaConsultaSombra");
        MostrarDescripcion(limite);
    }
}

void CMenuPartidaRed::ElegirLinea() {
    const auto* lista = Hijo<CListBoxGUI>("ListaMisiones");
    const std::string fichero = FicheroLinea(lista != nullptr ? lista->DarSeleccion() : -1);
    if (fichero.empty()) {
        return;
    }
    if (!SoyHost()) {
        PrevisualizarMapa(fichero.c_str());
        return;
    }
    CConfiguracion* config = DarConfiguracion();
    CopiarTextoCortado(config->FASE, sizeof config->FASE, fichero);
    PonerEtiquetaMapa(fichero.c_str());
    // The host's ready mark is withdrawn, so nobody starts on a map changed under them. The
    // message stops the clients' countdowns, and ComprobarListos at the end stops this one.
    if (local != nullptr && local->listo) {
        AnularListo(local);
        EnviarListo(kIdTodos, *local);
    }
    EnviarMapa(kIdTodos);
    MostrarMapaHost(fichero.c_str(), true);
    ComprobarListos();
}

// The setting is what the button walks from, so that its text and the setting never part.
void CMenuPartidaRed::CambiarGrabacion() {
    const int32_t actual = DarConfiguracion()->ModoGrabacionRed;
    const bool conocida = actual >= 0 && actual < int32_t(std::size(kGrabaciones));
    // Goes round the three choices: 0, 1, 2 and back to 0. A setting outside them starts again at
    // 0.
    PonerGrabacion(conocida ? (actual + 1) % int32_t(std::size(kGrabaciones)) : 0);
}

void CMenuPartidaRed::PonerGrabacion(int32_t modo) {
    DarConfiguracion()->ModoGrabacionRed = modo;
    if (CControlGUI* boton = BuscarHijo("GrabaCarga")) {
        // Indexes the table directly, so modo must be 0, 1 or 2; the callers here pass zero or a
        // value already wrapped.
        boton->PonerTextoW(kGrabaciones[modo]);
    }
}

void CMenuPartidaRed::AnyadirCPU() {
    if (!SoyHost() || DarNumJugadores() >= kMaxJugadoresMenu) {
        return;
    }
    TJugadorMenu* jugador = NuevoJugadorCPU();
    if (jugador == nullptr) {
        return;
    }
    jugador->conocido = jugador->listo = true;
    jugador->duenyo = idHost;
    MostrarEnFilaNueva(jugador, true);
    ActualizarEquipos();
    ReevaluarBotones();
    // A new opponent changes the game, so the host must confirm again, and a running countdown
    // stops as it does for a new map.
    if (local != nullptr && local->listo) {
        AnularListo(local);
        EnviarListo(kIdTodos, *local);
    }
    EnviarEstadoCPU(kIdTodos, *jugador);
    ComprobarListos();
}

void CMenuPartidaRed::AnyadirLineaChat(const TJugadorMenu& autor, const char16_t* texto) {
    AnyadirLineaLista(CodigoColor(autor.color) + u" " + autor.nombre + u": \b- " +
                      std::u16string(texto != nullptr ? texto : u""));
}

void CMenuPartidaRed::AnunciarEscucha() {
    uint32_t direccion = 0;
    uint16_t puerto = 0;
    // Without a listening address there is nothing to tell the host, and no line is added.
    if (!DarEscuchaSesion(&direccion, &puerto)) {
        return;
    }
    // Addresses and port numbers are plain ASCII.
    const std::string ip = plat::FormatIPv4(direccion);
    const std::string numero = std::to_string(puerto);
    std::u16string linea = u"Partida abierta en ";
    linea += direccion == 0 ? u"todas las direcciones de esta máquina"
                            : std::u16string(ip.begin(), ip.end());
    linea += u", puerto " + std::u16string(numero.begin(), numero.end());
    AnyadirLineaLista(std::move(linea));
}

void CMenuPartidaRed::AnyadirLineaLista(std::u16string linea) {
    auto* lista = Hijo<CListBoxGUI>(kChatList);
    if (lista == nullptr) {
        return;
    }
    // The limit counts the colour codes too, so a long author name leaves less room for the text.
    linea.resize(std::min(linea.size(), kMaxLineaChat));
    lista->AnyadirLinea(CrearLineaListBox(linea.c_str(), nullptr, 0));
    lista->Seleccionar(lista->DarNumLineas() - 1, true);
    lista->QuitarFlags(F_HIDDEN);
}

void CMenuPartidaRed::EnviarChat() {
    auto* chat = Hijo<CEditBoxGUI>(kChatEdit);
    const char16_t* texto = chat != nullptr ? chat->DarTexto() : nullptr;
    if (texto == nullptr || texto[0] == u'\0' || local == nullptr) {
        return;
    }
    TMensajeConfiguracion linea;
    linea.subtipo = CFG_CHAT;
    // The text is cut to the size of the name field it travels in. The local line below shows that
    // cut copy, so the author reads what was sent.
    CopiarAncho(linea.nombre, texto, kLongTextoJugadorMenu);
    Enviar(kIdTodos, linea);
    AnyadirLineaChat(*local, linea.nombre);
    // Cleared last, after the text, which belongs to the box, has been copied into the message.
    chat->PonerTextoW(u"");
}

void CMenuPartidaRed::Salir(const TEventoGUI& evento) {
    // Started from a lobby, the room has no earlier screen worth keeping and the application ends;
    // otherwise the session is closed before the controller moves on.
    if (LanzadoPorLobby()) {
        DarServiciosShell()->SalirAplicacion();
    } else {
        CerrarSesionRed();
    }
    static_cast<void>(PasarAlControlador(evento));
}

bool CMenuPartidaRed::NotificarEvento(const TEventoGUI& evento) {
    // Returning true means the event ends here. The rename box, the rows, the chat box and the map
    // list keep their events whatever the type, while the buttons take activations alone and leave
    // the rest to the controller.
    if (evento.origen == nullptr) {
        return PasarAlControlador(evento);
    }
    if (evento.origen == DarCambioNombre()) {
        Renombrar(evento);
        return true;
    }
    if (EventoFila(evento)) {
        return true;
    }
    if (DeControl(evento, kChatEdit)) {
        if (evento.tipo == kEventoAceptar) EnviarChat();
        return true;
    }
    if (DeControl(evento, "ListaMisiones")) {
        ElegirLinea();
        return true;
    }
    const bool clic = EsActivacion(evento);
    if (DeControl(evento, "Mision") && clic) {
        PrevisualizarMapa(SeleccionarMapaDeEtiqueta().c_str());
        return true;
    }
    if (DeControl(evento, "Aceptar") && clic) {
        PulsarAceptar();
        return true;
    }
    if (DeControl(evento, "GrabaCarga") && clic) {
        CambiarGrabacion();
        return true;
    }
    if (DeControl(evento, "AddCPU") && clic) {
        AnyadirCPU();
        return true;
    }
    if (DeControl(evento, "Reorganize") && clic) {
        Reorganizar();
        return true;
    }
    if (DeControl(evento, "Salir") && clic) {
        Salir(evento);
        return true;
    }
    return PasarAlControlador(evento);
}
