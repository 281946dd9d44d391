// Network games in lock-step between forked processes on 127.0.0.1: each peer plays the sample
// mission or the sample battle with a setup of that many human players, issues orders for its
// own troops at its own ticks, and writes its world's checksum after every turn; the peers'
// checksums must agree turn by turn, also when a client or the host drops out; a peer that sends
// what it may not, and a game every peer saves and loads again, change nothing. Each child is
// bounded to its turns or a time only a hang reaches.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/SistemaFicheros.h"
#include "orders/Aleatorio.h"
#include "orders/BufferMensaje.h"
#include "orders/CodificadorOrdenes.h"
#include "orders/ConexionDirectPlay.h"
#include "orders/CopiaTexto.h"
#include "orders/Diplomacia.h"
#include "orders/GestorRedJuegoMulti.h"
#include "orders/GrabadorReproductor.h"
#include "orders/IModoRed.h"
#include "platform/NetTransport.h"
#include "platform/Time.h"
#include "structures/Estructura.h"
#include "tests/app/RedLoopback.h"
#include "tests/app/SumaMundo.h"
#include "tests/world/PruebaMisionMuestra.h"
#include "troops/Unidad.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kTurnos = 300;
constexpr int32_t kTurnoCaida = 150;
// The battle runs five times as long, and a player leaves it halfway.
constexpr int32_t kTurnosBatalla = 1500;
constexpr int32_t kTurnoCaidaBatalla = 750;
// Enough for the forging peer to send each kind of message once, twice over.
constexpr int32_t kTurnosForja = 250;
// A battle saved in the thick of it and played on for a few hundred turns.
constexpr int32_t kTurnoGuardado = 150;
constexpr int32_t kTurnosTrasGuardar = 300;
// Only a hang reaches these bounds: a battle's 1,500 turns on three sanitized peers sharing two
// loaded cores take minutes, and the red tests' own timeout is longer still.
constexpr uint32_t kLimiteHijoMs = 360000;
// The parent waits longer than any child lives.
constexpr uint32_t kLimitePadreMs = 420000;
constexpr const char* kMision = "Misiones\\Romanos\\Romanos01.MSS";
constexpr const char* kMisionBatalla = "Misiones\\Batalla\\Vado.MSS";
constexpr int32_t kTropasIniciales = 3;
constexpr int32_t kMaxPeers = 4;
const char16_t* const kNombres[kMaxPeers] = {u"P0", u"P1", u"P2", u"P3"};

// A player of the setup: its people, where it starts and its troops.
struct TJugadorRed {
    const char* raza;
    float inicio[2];
    const char* tropas[kTropasIniciales];
};
// The first three start on the west bank, away from the Gauls' guard on the east bank at
// (33, 17), so that the dying peer's troops mostly live to be handed over.
constexpr TJugadorRed kJugadoresMision[kMaxPeers] = {
    {"Romanos", {12.0f, 26.0f}, {"VELITE", "LEGIONARIO", "VELITE"}},
    {"Romanos", {24.0f, 26.0f}, {"VELITE", "LEGIONARIO", "VELITE"}},
    {"Romanos", {18.0f, 20.0f}, {"VELITE", "LEGIONARIO", "VELITE"}},
    {"Romanos", {30.0f, 18.0f}, {"VELITE", "LEGIONARIO", "VELITE"}},
};
// At the ford: Romans with their catapult on the west bank, Gauls on the east bank, Gauls by the
// village (the Romans' allies when the teams say so), and Romans down the west bank.
constexpr TJugadorRed kJugadoresBatalla[kMaxPeers] = {
    {"Romanos", {14.0f, 31.0f}, {"LEGIONARIO", "SAGITARIO", "CATAPULTA_ROMANA"}},
    {"Barbaros", {33.0f, 31.0f}, {"GUERRERO_GALO", "ARQUERO_BARBARO", "HACHERO_GERMANO"}},
    {"Barbaros", {33.0f, 24.0f}, {"GUERRERO_GALO", "HACHERO_GERMANO", "ARQUERO_BARBARO"}},
    {"Romanos", {16.0f, 36.0f}, {"LEGIONARIO", "SAGITARIO", "LEGIONARIO"}},
};
// The ability each people's first troop uses.
const char* HabilidadDe(const char* raza) {
    return std::strcmp(raza, "Romanos") == 0 ? "PILUM" : "FRENESI";
}

// What the peers of a paced game share across their processes. A client notes, once per turn it
// ran, how many messages it had sent by then; the host builds the next turn only when every
// client ran the last one and all those messages are in, so an order joins the same turn in
// every run and two runs can be compared turn by turn.
struct TCompas {
    std::atomic<int32_t> id[kMaxPeers];
    std::atomic<int32_t> turnos[kMaxPeers];
    std::atomic<int32_t> enviados[kMaxPeers];
};

struct TOpcionesRed {
    int32_t peers = 2;
    std::vector<int32_t> equipos;
    int32_t cae = -1;      // this peer dies at the drop turn without a word
    bool hostCae = false;  // the host stops at the drop turn and the parent kills it
    int32_t seVa = -1;     // this peer leaves as soon as the host announces the game
    bool batalla = false;  // the sample battle, with its setup and orders
    int32_t turnos = kTurnos;
    int32_t turnoCaida = kTurnoCaida;
    int32_t forjador = -1;  // this peer also sends what it may not
    int32_t turnoGuardado = -1;  // every peer saves its game after this turn and loads it
    TCompas* compas = nullptr;  // the game is paced (see TCompas)
};

TOpcionesRed OpcionesBatalla() {
    TOpcionesRed opciones;
    opciones.peers = 3;
    opciones.batalla = true;
    opciones.turnos = kTurnosBatalla;
    opciones.turnoCaida = kTurnoCaidaBatalla;
    return opciones;
}

using red_loopback::Hasta;
using red_loopback::PuertoLibre;

void EscribirFichero(const fs::path& ruta, const std::string& texto) {
    const fs::path temporal = ruta.string() + ".tmp";
    {
        std::ofstream salida(temporal, std::ios::trunc);
        salida << texto;
    }
    fs::rename(temporal, ruta);
}

// Of the troops the dying peer started with, at one turn: how many are on the map and how many of
// those another player holds. Counted by troop, since fights decide how many survive.
struct TTraspaso {
    int32_t turno = -1;
    int32_t vivas = 0;
    int32_t ajenas = 0;
};

class CConfiguracionRed : public CConfiguracionPrueba {
public:
    int32_t DarNumJugadoresPartida() const override { return int32_t(jugadores.size()); }
    const TJugadorPartida* DarJugadoresPartida() const override { return jugadores.data(); }
    std::vector<TJugadorPartida> jugadores;
    std::vector<std::vector<TTropaInicial>> tropas;
};

// One peer's game: the mode the manager calls back, the world and the setup.
class CPeer : public IModoJuego, public IModoRed {
public:
    CPeer(int32_t indice, const TOpcionesRed& opciones, const fs::path& carpeta)
        : indice(indice),
          opciones(opciones),
          carpeta(carpeta),
          jugadores(opciones.batalla ? kJugadoresBatalla : kJugadoresMision),
          raiz("partida_red", {"Misiones/Batalla/Vado.MSS", "Misiones/Batalla/Vado.scr"}) {
        configuracion.dificultad = 1;
        configuracion.jugadores.assign(size_t(opciones.peers), TJugadorPartida{});
        configuracion.tropas.assign(size_t(opciones.peers), {});
        for (int32_t i = 0; i < opciones.peers; i++) {
            TJugadorPartida& jugador = configuracion.jugadores[size_t(i)];
            CopiarTextoW(jugador.nombre, kNombres[i], kLongTextoJugadorPartida);
            std::strcpy(jugador.raza, jugadores[i].raza);
            jugador.color = i;
            jugador.equipo = opciones.equipos.empty() ? i + 1 : opciones.equipos[size_t(i)];
            jugador.posicion[0] = jugadores[i].inicio[0];
            jugador.posicion[1] = jugadores[i].inicio[1];
            for (const char* tipo : jugadores[i].tropas) {
                TTropaInicial tropa{};
                std::strcpy(tropa.nombre, tipo);
                tropa.valor = 6;
                configuracion.tropas[size_t(i)].push_back(tropa);
            }
            jugador.tropas = configuracion.tropas[size_t(i)].data();
            jugador.numTropas = kTropasIniciales;
        }
    }

    uint32_t DarFlagsDepuracion() const override { return 0; }
    ICamara* DarCamara() override { return nullptr; }
    IInterfazJuego* DarInterfaz() override { return nullptr; }
    void ReiniciarTemporizacion() override {}
    CMundo* DarMundoJuego() override { return &mundo; }

    int32_t CargarMisionRed() override {
        if (opciones.seVa == indice) {
            CerrarSesionRed();
            TerminarDirectPlay();
            _exit(0);
        }
        mundo.PonerConfiguracion(&configuracion);
        const char* mision = opciones.batalla ? kMisionBatalla : kMision;
        if (const int resultado = mundo.CargarMision(mision, this); resultado != 0) {
            return resultado;
        }
        gestor.IniciarPartida();
        (void)IniciarAlianzas();
        ReconstruirEquipos();
        gestor.EstablecerAlianzasPorEquipo();
        gestor.CrearJugadoresIA();
        esperando = true;
        return 0;
    }
    void EmpezarJuegoRed() override {
        esperando = false;
        (void)mundo.Iniciar();
    }
    bool EsperandoInicioRed() const override { return esperando; }
    void RefrescarTrasCarga() override { gestor.EnlazarPartidaCargada(); }
    uint32_t DarMilisegundos() const override { return plat::TickCount(); }

    // The child's whole life; its exit code.
    int Jugar(uint16_t puerto) {
        PonerSemillaAleatorio(1);
        if (!raiz.Lista() || !Conectar(puerto) || gestor.Init(this, this) != 0 ||
            grabador.Init(&mundo, this) != 0) {
            return 2;
        }
        if (!Reunir() || !Empezar()) {
            return 3;
        }
        const uint32_t inicio = plat::TickCount();
        while (gestor.DarTurnosEjecutados() < opciones.turnos &&
               plat::TickCount() - inicio < kLimiteHijoMs) {
            Bombear();
            // Nothing to run yet: give the other peers the processor while their turns come.
            if (!Pasos()) {
                plat::SleepMs(1);
            }
            if (opciones.hostCae && !EsHost() &&
                gestor.DarTurnosEjecutados() == opciones.turnoCaida) {
                Marcar("en150");
            }
        }
        Informe();
        Hasta(kLimiteHijoMs, [this] {
            Bombear();
            return fs::exists(carpeta / "fin");
        });
        gestor.End();
        TerminarDirectPlay();
        return gestor.DarTurnosEjecutados() >= opciones.turnos ? 0 : 4;
    }

private:
    bool Conectar(uint16_t puerto) {
        char texto[64];
        std::snprintf(texto, sizeof texto, "DIRECCION:127.0.0.1 PUERTO:%u", puerto);
        PonerCreadorTransporteDirectPlay(plat::CreateNetTransport);
        return IniciarDirectPlay() == 0 && EnumerarProveedores() == 0 &&
               InicializarConexion(BuscarProveedorPorTipo(kProveedorTCPIP), texto) == 0;
    }
    // The host opens the session and waits until everybody sees everybody, as the menus'
    // setup does before a game starts; a client joins it.
    bool Reunir() {
        if (indice == 0) {
            const bool reunidos = CrearSesion(u"Prueba", kNombres[0], 8) == 0 &&
                                  Hasta(kLimiteHijoMs, [this] {
                                      Recibir();
                                      return NumJugadores() == opciones.peers && TodosVistos();
                                  });
            AnotarIds();
            return reunidos;
        }
        const bool unido =
            Hasta(kLimiteHijoMs, [] { return EnumerarSesiones() == 0 && NumSesiones() > 0; }) &&
            UnirseASesion(kNombres[indice], 0) == 0 && Hasta(kLimiteHijoMs, [this] {
                Recibir();
                return NumJugadores() == opciones.peers;
            });
        if (unido) {
            AnotarIds();
            if (opciones.compas) {
                opciones.compas->id[indice] = DarIdJugadorLocal();
            }
            Marcar("todos");
        }
        return unido;
    }
    // The menus give each setup entry its player's session id once everybody is in.
    void AnotarIds() {
        for (TJugadorPartida& jugador : configuracion.jugadores) {
            for (int32_t i = 0; i < NumJugadores(); i++) {
                if (std::u16string_view(DarNombreJugador(i)) == jugador.nombre) {
                    jugador.idMaquina = DarIdJugador(i);
                }
            }
        }
    }
    bool TodosVistos() const {
        for (int32_t i = 1; i < opciones.peers; i++) {
            if (!fs::exists(carpeta / ("todos" + std::to_string(i)))) {
                return false;
            }
        }
        return true;
    }
    bool Empezar() {
        if (indice == 0 && gestor.AnunciarServidor() != 0) {
            return false;
        }
        return Hasta(kLimiteHijoMs, [this] {
            Bombear();
            return gestor.EstaIniciado();
        });
    }
    // The host's logic step updates the manager and its frame takes every message; a client's
    // the other way round. Like the game's logic step, the host builds a turn only while its own
    // world keeps up with the turns it built. A host that is to die builds no turn past the drop
    // turn, so its clients stop right there. A paced host takes the messages first and builds a
    // turn only when its clients are with it.
    void Bombear() {
        const int32_t construidos = gestor.DarTurnosEjecutados() + gestor.DarNumTurnosEnCola();
        if (opciones.compas && EsHost()) {
            while (Recibir()) {
            }
        }
        const bool parado =
            (opciones.hostCae && indice == 0 && construidos >= opciones.turnoCaida) ||
            gestor.DarNumTurnosEnCola() > 1 ||
            (opciones.compas && (gestor.DarNumTurnosEnCola() > 0 || !ClientesAlDia()));
        if (EsHost() && !parado) {
            gestor.Actualizar();
        } else if (EsHost()) {
            gestor.ComprobarJugadoresPerdidos();
        }
        while (Recibir()) {
        }
        if (!EsHost() && (!opciones.compas || hablado != gestor.DarTurnosEjecutados())) {
            hablado = gestor.DarTurnosEjecutados();
            gestor.Actualizar();
            Anotar();
        } else if (!EsHost()) {
            // Silent while it waits, but it learns who left, as the game's client does each
            // frame.
            gestor.ComprobarJugadoresPerdidos();
        }
    }
    // One message into the manager, counted by its sender; false when none was ready.
    bool Recibir() {
        CBufferMensaje buffer;
        int32_t emisor = 0;
        if (!RedIniciada() || RecibirMensajesRed(&emisor, buffer) != 0) {
            return false;
        }
        recibidos[emisor]++;
        (void)gestor.ProcesarMensaje(emisor, &buffer);
        return true;
    }
    // A paced client notes the messages it had sent once it ran a turn.
    void Anotar() {
        TCompas* compas = opciones.compas;
        if (compas && compas->turnos[indice] != gestor.DarTurnosEjecutados()) {
            compas->enviados[indice] = DarMensajesEnviados();
            compas->turnos[indice] = gestor.DarTurnosEjecutados();
        }
    }
    // Every client still in the game ran the turns built so far and every message it had sent by
    // then is in.
    bool ClientesAlDia() {
        for (int32_t i = 1; i < opciones.peers; i++) {
            if (HaSalido(i)) {
                continue;
            }
            const int32_t turnos = opciones.compas->turnos[i];
            const int32_t enviados = opciones.compas->enviados[i];
            if (turnos < gestor.DarTurnosEjecutados() ||
                recibidos[opciones.compas->id[i]] < enviados) {
                return false;
            }
        }
        return true;
    }
    // World steps as far as the turns allow; false when none ran.
    bool Pasos() {
        bool alguno = false;
        for (int paso = 0; paso < 4 && gestor.EstaIniciado(); paso++) {
            const int32_t tick = mundo.DarTicks();
            if (gestor.EstaReteniendo() && tick == gestor.DarRelojTick() && !gestor.HayTurno(tick)) {
                gestor.ConfirmarReloj();
            }
            if (gestor.DarTurnosEjecutados() >= opciones.turnos || !gestor.HayTurno(tick) ||
                EsperandoCaida()) {
                return alguno;
            }
            alguno = true;
            AnotarTropasDeLaCaida();
            DarOrdenes(tick);
            mundo.Actualizar();
            if (gestor.EjecutarTurno(tick)) {
                sumas << gestor.DarTurnosEjecutados() << ' ' << suma_mundo::Suma(mundo) << '\n';
                AnotarTraspaso();
                if (gestor.DarTurnosEjecutados() == opciones.turnoGuardado && !GuardarYCargar()) {
                    Informe();
                    _exit(5);
                }
                if (opciones.cae == indice &&
                    gestor.DarTurnosEjecutados() == opciones.turnoCaida) {
                    Informe();
                    _exit(0);
                }
            }
        }
        return alguno;
    }
    // The game saved into the peer's own file and that file loaded into the running world.
    bool GuardarYCargar() {
        const std::string partida = (carpeta / ("partida" + std::to_string(indice))).string();
        return grabador.GuardarPartida(partida.c_str()) == 0 &&
               grabador.CargarPartida(partida.c_str()) == 0;
    }
    // A survivor of a peer that dies goes on only once it has seen it go, so that what follows
    // the departure happens within the game.
    bool EsperandoCaida() {
        if (opciones.cae < 0 || opciones.cae == indice ||
            gestor.DarTurnosEjecutados() != opciones.turnoCaida) {
            return false;
        }
        return JugadorDe(opciones.cae) && !HaSalido(opciones.cae);
    }
    // The game's record of that peer's player; null before the mission is loaded.
    const TJugador* JugadorDe(int32_t peer) {
        return DarJugadorDeCivilizacion(mundo.BuscarCivilizacionPorNombre(kNombres[peer]));
    }
    // This peer's game has seen that peer leave.
    bool HaSalido(int32_t peer) {
        const TJugador* jugador = JugadorDe(peer);
        return jugador && jugador->desconectado;
    }
    void DarOrdenes(int32_t tick) {
        if (tick >= opciones.turnos - 20) {
            return;
        }
        if (opciones.forjador == indice) {
            Forjar(tick);
        }
        if (opciones.batalla) {
            DarOrdenesBatalla(tick);
        } else {
            DarOrdenesMision(tick);
        }
    }
    // The n-th troop of a civilization; null when it has fewer.
    static CTropa* Tropa(CCivilizacion* civilizacion, int32_t n) {
        auto* nodo = civilizacion ? civilizacion->DarTropas().DarCabeza() : nullptr;
        for (; nodo && n > 0; nodo = nodo->siguiente, n--) {
        }
        return nodo ? nodo->elemento : nullptr;
    }
    // Move, attitude and formation orders for an own troop, every 15 ticks from the peer's own
    // offset.
    void DarOrdenesMision(int32_t tick) {
        if (tick % 15 != (4 * indice) % 15) {
            return;
        }
        const int32_t ronda = tick / 15;
        CTropa* tropa = Tropa(DarCivilizacionLocal(0), ronda % kTropasIniciales);
        if (!tropa) {
            return;
        }
        TEntradaSeleccion entrada{tropa->DarHandle(), 1};
        TListaSeleccion seleccion;
        (void)seleccion.Anyadir(&entrada);
        if (ronda % 3 == 0) {
            gestor.DarOrdenMoverTropas(Cerca(ronda), 0, -1, 0.0f, 0.0f, &seleccion);
        } else if (ronda % 3 == 1) {
            gestor.DarOrdenCambioActitud(ronda % 2 == 0, &seleccion);
        } else {
            gestor.DarOrdenCambioFormaSiguiente(&seleccion);
        }
    }
    // A point a few cells from the peer's start, by the round.
    TVector2D Cerca(int32_t ronda) const {
        return CrearVector2D(jugadores[indice].inicio[0] + float(ronda % 5 - 2),
                             jugadores[indice].inicio[1] + float(ronda % 7 - 3));
    }
    // Every 10 ticks from the peer's own offset, one order in turn: a move, a formation change,
    // an attack on an enemy troop, the first troop's ability, the third troop (the Romans'
    // catapult) at an enemy, and the first troop into the village.
    void DarOrdenesBatalla(int32_t tick) {
        if (tick < 10 || tick % 10 != (3 * indice) % 10) {
            return;
        }
        const int32_t ronda = tick / 10;
        const int32_t clase = ronda % 6;
        const int32_t numero = clase == 3 || clase == 5 ? 0 : clase == 4 ? 2 : ronda % 3;
        CTropa* tropa = Tropa(DarCivilizacionLocal(0), numero);
        if (!tropa) {
            return;
        }
        TEntradaSeleccion entrada{tropa->DarHandle(), ENTRADA_TROPA};
        TListaSeleccion seleccion;
        (void)seleccion.Anyadir(&entrada);
        const CTropa* enemiga = Enemiga(ronda);
        const int32_t objetivo = enemiga ? enemiga->DarHandle() : -1;
        switch (clase) {
        case 0: gestor.DarOrdenMoverTropas(Cerca(ronda), 0, -1, 0.0f, 0.0f, &seleccion); break;
        case 1: gestor.DarOrdenCambioFormaSiguiente(&seleccion); break;
        case 3:
            gestor.DarOrdenEjecutarHabilidad(HabilidadDe(jugadores[indice].raza), objetivo,
                                             enemiga ? enemiga->DarPosicion2D() : Cerca(ronda),
                                             0, &seleccion);
            break;
        case 5: gestor.DarOrdenInteractuarEstructura(Aldea(), 0, &seleccion); break;
        default:
            if (enemiga) {
                gestor.DarOrdenAtacar(objetivo, 0, &seleccion);
            }
            break;
        }
    }
    // A troop of a side that is not this peer's nor allied to it, by the round.
    CTropa* Enemiga(int32_t ronda) {
        CCivilizacion* propia = DarCivilizacionLocal(0);
        std::vector<CTropa*> enemigas;
        CVectorDinamico<CCivilizacion*>& civilizaciones = mundo.DarCivilizaciones();
        for (int i = 0; propia && i < civilizaciones.DarNumElementos(); i++) {
            CCivilizacion* otra = civilizaciones[i];
            if (otra == propia || CivilizacionesAliadas(otra, propia)) {
                continue;
            }
            for (auto* t = otra->DarTropas().DarCabeza(); t; t = t->siguiente) {
                enemigas.push_back(t->elemento);
            }
        }
        return enemigas.empty() ? nullptr : enemigas[size_t(ronda) % enemigas.size()];
    }
    // Every 10 ticks from its fifth, what a peer may not send, one kind after another: a move of
    // the host's player, a move of another side's troop under its own name, a cut order, an
    // unknown order type, a selection that claims more entries than it carries, a departure
    // order, a turn packet, clocks, the host's handshake messages and an unknown message type.
    void Forjar(int32_t tick) {
        if (tick < 15 || tick % 10 != 5) {
            return;
        }
        const uint8_t propio = uint8_t(indice);
        const int32_t host = DarIdHostSesion();
        CTropa* ajena = Tropa(mundo.BuscarCivilizacionPorNombre(kNombres[0]), 0);
        TEntradaSeleccion entrada{ajena ? ajena->DarHandle() : -1, ENTRADA_TROPA};
        TListaSeleccion seleccion;
        (void)seleccion.Anyadir(&entrada);
        switch ((tick / 10) % 11) {
        case 0: Enviar(host, OrdenMover(0, &seleccion)); break;
        case 1:
            gestor.DarOrdenMoverTropas(CrearVector2D(2.0f, 2.0f), 0, -1, 0.0f, 0.0f, &seleccion);
            break;
        case 2: {
            std::vector<uint8_t> cortada = OrdenMover(propio, &seleccion);
            cortada.resize(cortada.size() / 2);
            Enviar(host, cortada);
            break;
        }
        case 3: Enviar(host, {MSG_ORDEN, propio, 200}); break;
        case 4: {
            // The count byte comes before the one entry's kind and id.
            std::vector<uint8_t> inflada = OrdenMover(propio, &seleccion);
            inflada[inflada.size() - 6] = 255;
            Enviar(host, inflada);
            break;
        }
        case 5: Enviar(host, {MSG_ORDEN, propio, ORDEN_CEDER_TROPAS, 0, 1, 0, 0, 0}); break;
        case 6:
            Enviar(kIdTodos, {MSG_TURNO, 0, 1, MSG_ORDEN, 0, ORDEN_NINGUNA});
            Enviar(kIdTodos, {MSG_TURNO, 1, 0, 0});
            break;
        case 7:
            Enviar(kIdTodos, Reloj(DarIdJugadorLocal(), tick + 2));
            Enviar(kIdTodos, Reloj(host, tick + 2));
            break;
        case 8:
            Enviar(kIdTodos, {MSG_LIBERAR_ORDENES});
            Enviar(host, {MSG_CUENTA_ATRAS});
            break;
        case 9:
            Enviar(kIdTodos, {MSG_EMPEZAR_PARTIDA});
            Enviar(kIdTodos, {MSG_ANUNCIO_SERVIDOR});
            Enviar(host, {MSG_LLEGADA_JUGADOR, 'P', 0, '3', 0, 0, 0});
            Enviar(kIdTodos, {MSG_JUGADOR_LLEGADO, 'P', 0});
            break;
        default: Enviar(kIdTodos, {99, 1, 2, 3}); break;
        }
    }
    // A move order under that player's number, as the order code writes it.
    std::vector<uint8_t> OrdenMover(uint8_t jugador, TListaSeleccion* seleccion) {
        CCodificadorOrdenes codificador;
        (void)codificador.Init(false);
        codificador.PonerEmisor(jugador);
        CBufferMensaje buffer;
        TVector2D destino = CrearVector2D(2.0f, 2.0f);
        int32_t flags = 0;
        int32_t muralla = -1;
        float orientacion = 0.0f;
        float valor = 0.0f;
        (void)codificador.CodificarMoverTropas(&destino, &flags, &muralla, &orientacion, &valor,
                                               seleccion, &buffer, true);
        return {buffer.DarDatos(), buffer.DarDatos() + buffer.DarLongitud()};
    }
    static std::vector<uint8_t> Reloj(int32_t id, int32_t tick) {
        std::vector<uint8_t> mensaje{MSG_RELOJ_SERVIDOR};
        for (int32_t valor : {id, tick}) {
            for (int byte = 0; byte < 4; byte++) {
                mensaje.push_back(uint8_t(uint32_t(valor) >> (8 * byte)));
            }
        }
        return mensaje;
    }
    static void Enviar(int32_t receptor, const std::vector<uint8_t>& bytes) {
        CBufferMensaje buffer;
        if (buffer.InitDesde(bytes.data(), int32_t(bytes.size())) == 0) {
            (void)EnviarMensajeRed(receptor, buffer, true);
        }
    }
    int32_t Aldea() {
        for (int i = 0; i < mundo.DarIdsEstructuras().DarNumElementos(); i++) {
            const int32_t id = mundo.DarIdsEstructuras()[i];
            const CEnte* estructura = mundo.DarTablaEntes().BuscarHandle(id);
            if (estructura && std::strcmp(estructura->DarNombre(), "Aldea") == 0) {
                return id;
            }
        }
        return -1;
    }
    void Marcar(const std::string& nombre) {
        const fs::path ruta = carpeta / (nombre + std::to_string(indice));
        if (!fs::exists(ruta)) {
            EscribirFichero(ruta, "");
        }
    }
    // The troops of the peer that is to die, as the world first holds them.
    void AnotarTropasDeLaCaida() {
        if (opciones.cae < 0 || !tropasDeLaCaida.empty()) {
            return;
        }
        CCivilizacion* caida = mundo.BuscarCivilizacionPorNombre(kNombres[opciones.cae]);
        for (auto* nodo = caida ? caida->DarTropas().DarCabeza() : nullptr; nodo;
             nodo = nodo->siguiente) {
            tropasDeLaCaida.push_back(nodo->elemento->DarHandle());
        }
    }
    // Of the dying peer's troops: how many are still on the map, and how many of those another
    // player holds.
    TTraspaso ContarTropasDeLaCaida() const {
        CCivilizacion* caida = mundo.BuscarCivilizacionPorNombre(kNombres[opciones.cae]);
        TTraspaso cuenta;
        cuenta.turno = gestor.DarTurnosEjecutados();
        for (int32_t handle : tropasDeLaCaida) {
            const CEnte* tropa = mundo.DarTablaEntes().BuscarHandle(handle);
            cuenta.vivas += tropa ? 1 : 0;
            cuenta.ajenas += tropa && tropa->DarCivilizacion() != caida ? 1 : 0;
        }
        return cuenta;
    }
    // A survivor's count at the drop turn, and at the first turn after it in which another player
    // holds one of the dying peer's troops: the turn of the handover.
    void AnotarTraspaso() {
        if (tropasDeLaCaida.empty() || opciones.cae == indice || traspaso.turno >= 0) {
            return;
        }
        const TTraspaso cuenta = ContarTropasDeLaCaida();
        if (cuenta.turno == opciones.turnoCaida) {
            enLaCaida = cuenta;
        }
        if (cuenta.ajenas > 0) {
            traspaso = cuenta;
        }
    }
    void InformeTraspaso(std::ostringstream& texto) const {
        for (const auto& [palabra, cuenta] : {std::pair{"caida", enLaCaida},
                                              std::pair{"traspaso", traspaso}}) {
            texto << palabra << ' ' << cuenta.turno << ' ' << cuenta.vivas << ' ' << cuenta.ajenas
                  << '\n';
        }
    }
    // The checksums, then each setup civilization's troop count.
    void Informe() {
        std::ostringstream texto;
        texto << sumas.str();
        for (const TJugadorPartida& jugador : configuracion.jugadores) {
            CCivilizacion* civ = mundo.BuscarCivilizacionPorNombre(jugador.nombre);
            texto << "tropas " << (civ ? civ->DarTropas().DarNumElementos() : -1) << '\n';
        }
        InformeTraspaso(texto);
        texto << "red " << DarMensajesEnviados() << ' ' << DarBytesEnviados() << ' '
              << DarMensajesRecibidos() << ' ' << DarBytesRecibidos() << '\n';
        EscribirFichero(carpeta / ("peer" + std::to_string(indice)), texto.str());
    }

    int32_t indice;
    TOpcionesRed opciones;
    std::vector<int32_t> tropasDeLaCaida;
    TTraspaso enLaCaida;
    TTraspaso traspaso;
    fs::path carpeta;
    const TJugadorRed* jugadores;
    // Messages taken, by sender.
    std::map<int32_t, int32_t> recibidos;
    // The turn after which a paced client last spoke. It speaks once per turn, as the game's
    // client does once per frame: empty orders sent at the pace of this loop while it waits
    // could fill the host's inbox on a loaded machine, and a message the host never takes would
    // stall the pacing for good.
    int32_t hablado = 0;
    CRaizMisionMuestra raiz;
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
    CConfiguracionRed configuracion;
    CMundo mundo;
    CGestorRedJuegoMulti gestor;
    CGrabadorReproductor grabador;
    bool esperando = true;
    std::ostringstream sumas;
};

// What a peer reported: its checksum after each turn and the setup's troop counts.
struct TInforme {
    std::map<int32_t, uint64_t> sumas;
    std::vector<int32_t> tropas;
    // The dying peer's troops at the drop turn and at the handover's.
    TTraspaso caida;
    TTraspaso traspaso;
    // The layer's counters: messages and bytes sent, then received.
    int64_t red[4] = {};
};

TInforme LeerInforme(const fs::path& ruta) {
    TInforme informe;
    std::ifstream entrada(ruta);
    std::string palabra;
    while (entrada >> palabra) {
        if (palabra == "red") {
            entrada >> informe.red[0] >> informe.red[1] >> informe.red[2] >> informe.red[3];
        } else if (palabra == "caida" || palabra == "traspaso") {
            TTraspaso& cuenta = palabra == "caida" ? informe.caida : informe.traspaso;
            entrada >> cuenta.turno >> cuenta.vivas >> cuenta.ajenas;
        } else if (palabra == "tropas") {
            int32_t n = 0;
            entrada >> n;
            informe.tropas.push_back(n);
        } else {
            uint64_t suma = 0;
            entrada >> suma;
            informe.sumas[std::stoi(palabra)] = suma;
        }
    }
    return informe;
}

class PartidaRedTest : public ::testing::Test {
protected:
    void SetUp() override {
        carpeta = fs::path(testing::TempDir()) /
                  ("partida_red_" + std::to_string(getpid()) + "_" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(carpeta);
        fs::create_directories(carpeta);
    }
    void TearDown() override {
        std::error_code codigo;
        fs::remove_all(carpeta, codigo);
        if (compas) {
            munmap(compas, sizeof(TCompas));
        }
    }

    // The pacing the children share, zeroed; null when it cannot be mapped.
    TCompas* Compas() {
        if (compas) {
            munmap(compas, sizeof(TCompas));
        }
        void* memoria = mmap(nullptr, sizeof(TCompas), PROT_READ | PROT_WRITE,
                             MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        compas = memoria == MAP_FAILED ? nullptr : new (memoria) TCompas{};
        return compas;
    }

    // Forks the peers (the host first), lets them play and reads what each reported.
    std::vector<TInforme> Jugar(const TOpcionesRed& opciones) {
        fs::remove_all(carpeta);
        fs::create_directories(carpeta);
        const uint16_t puerto = PuertoLibre();
        std::vector<pid_t> hijos;
        for (int32_t i = 0; i < opciones.peers; i++) {
            const pid_t hijo = fork();
            if (hijo == 0) {
                CPeer peer(i, opciones, carpeta);
                _exit(peer.Jugar(puerto));
            }
            hijos.push_back(hijo);
        }
        if (opciones.hostCae) {
            // Both clients hold every turn the host sent before it goes.
            const bool listos = Hasta(kLimitePadreMs, [&] {
                return fs::exists(carpeta / "en1501") && fs::exists(carpeta / "en1502");
            });
            EXPECT_TRUE(listos);
            kill(hijos[0], SIGKILL);
        }
        EXPECT_TRUE(Hasta(kLimitePadreMs, [&] {
            for (int32_t i = 0; i < opciones.peers; i++) {
                if (i != opciones.seVa && !(opciones.hostCae && i == 0) &&
                    !fs::exists(carpeta / ("peer" + std::to_string(i)))) {
                    return false;
                }
            }
            return true;
        }));
        EscribirFichero(carpeta / "fin", "");
        for (pid_t hijo : hijos) {
            int estado = 0;
            waitpid(hijo, &estado, 0);
            if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
                std::printf("peer process %d ended with status %d\n", int(hijo), estado);
            }
        }
        std::vector<TInforme> informes;
        for (int32_t i = 0; i < opciones.peers; i++) {
            informes.push_back(LeerInforme(carpeta / ("peer" + std::to_string(i))));
            MostrarPorTurno(i, informes.back());
        }
        return informes;
    }

    // The layer's counters of a peer divided by the turns it ran.
    static void MostrarPorTurno(int32_t peer, const TInforme& informe) {
        const double turnos = double(std::max<size_t>(informe.sumas.size(), 1));
        std::printf("peer %d: per turn sent %.2f messages %.1f bytes, received %.2f messages "
                    "%.1f bytes\n",
                    peer, double(informe.red[0]) / turnos, double(informe.red[1]) / turnos,
                    double(informe.red[2]) / turnos, double(informe.red[3]) / turnos);
    }

    // Every pair of the peers agrees at every turn both reached; the survivors reached the end.
    static void ExpectIguales(const std::vector<TInforme>& informes,
                              const std::vector<int32_t>& hastaElFinal,
                              int32_t turnos = kTurnos) {
        for (int32_t i : hastaElFinal) {
            ASSERT_EQ(informes[size_t(i)].sumas.size(), size_t(turnos)) << "peer " << i;
        }
        for (size_t a = 0; a < informes.size(); a++) {
            for (size_t b = a + 1; b < informes.size(); b++) {
                int32_t comparadas = 0;
                for (const auto& [turno, suma] : informes[a].sumas) {
                    auto otra = informes[b].sumas.find(turno);
                    if (otra != informes[b].sumas.end()) {
                        ASSERT_EQ(suma, otra->second) << "peers " << a << ", " << b << " turn "
                                                      << turno;
                        comparadas++;
                    }
                }
                EXPECT_GT(comparadas, 0);
            }
        }
    }

    // Each of the first peers of one paced run has the checksums of the other run's, turn by
    // turn.
    static void ExpectMismasPartidas(const std::vector<TInforme>& una,
                                     const std::vector<TInforme>& otra, size_t peers) {
        for (size_t peer = 0; peer < peers; peer++) {
            for (const auto& [turno, suma] : una[peer].sumas) {
                const auto misma = otra[peer].sumas.find(turno);
                ASSERT_NE(misma, otra[peer].sumas.end()) << "peer " << peer << " turn " << turno;
                ASSERT_EQ(misma->second, suma) << "peer " << peer << " turn " << turno;
            }
        }
    }

    fs::path carpeta;
    TCompas* compas = nullptr;
};

TEST_F(PartidaRedTest, TwoPeersStayEqualForThreeHundredTurns) {
    TOpcionesRed opciones;
    opciones.peers = 2;
    ExpectIguales(Jugar(opciones), {0, 1});
}

TEST_F(PartidaRedTest, ThreePeersStayEqualForThreeHundredTurns) {
    TOpcionesRed opciones;
    opciones.peers = 3;
    ExpectIguales(Jugar(opciones), {0, 1, 2});
}

// Paced, so the handover comes at the same turn in every run: in that turn every troop of the
// dead client still on the map goes to another player.
TEST_F(PartidaRedTest, AClientThatDiesLeavesItsTroopsToItsTeamMate) {
    TOpcionesRed opciones;
    opciones.peers = 3;
    opciones.equipos = {1, 2, 2};
    opciones.cae = 2;
    opciones.compas = Compas();
    ASSERT_NE(opciones.compas, nullptr);
    const std::vector<TInforme> informes = Jugar(opciones);
    ExpectIguales(informes, {0, 1});
    EXPECT_EQ(informes[2].sumas.size(), size_t(kTurnoCaida));
    ASSERT_EQ(informes[1].tropas.size(), 3u);
    EXPECT_EQ(informes[1].tropas[2], 0);
    for (int32_t superviviente : {0, 1}) {
        SCOPED_TRACE("peer " + std::to_string(superviviente));
        const TInforme& informe = informes[size_t(superviviente)];
        std::printf("peer %d: %d of the dead client's troops at the drop; at turn %d, %d on the "
                    "map, %d of them held by others\n",
                    superviviente, informe.caida.vivas, informe.traspaso.turno,
                    informe.traspaso.vivas, informe.traspaso.ajenas);
        EXPECT_EQ(informe.caida.turno, kTurnoCaida);
        EXPECT_GT(informe.caida.vivas, 0);
        EXPECT_EQ(informe.caida.ajenas, 0);
        EXPECT_GT(informe.traspaso.turno, kTurnoCaida) << "no troop changed hands";
        EXPECT_EQ(informe.traspaso.ajenas, informe.traspaso.vivas);
    }
}

TEST_F(PartidaRedTest, TheLowestClientTakesOverFromADeadHost) {
    TOpcionesRed opciones;
    opciones.peers = 3;
    opciones.hostCae = true;
    const std::vector<TInforme> informes = Jugar(opciones);
    ExpectIguales({informes[1], informes[2]}, {0, 1});
}

TEST_F(PartidaRedTest, APlayerLeavingBeforeTheStartLetsTheOthersPlay) {
    TOpcionesRed opciones;
    opciones.peers = 3;
    opciones.seVa = 2;
    const std::vector<TInforme> informes = Jugar(opciones);
    ExpectIguales({informes[0], informes[1]}, {0, 1});
}

TEST_F(PartidaRedTest, ThreePeersPlayTheBattleWithEveryKindOfOrder) {
    const TOpcionesRed opciones = OpcionesBatalla();
    ExpectIguales(Jugar(opciones), {0, 1, 2}, opciones.turnos);
}

TEST_F(PartidaRedTest, APlayerLeavingTheBattleHalfwayLeavesTheOthersEqual) {
    TOpcionesRed opciones = OpcionesBatalla();
    opciones.equipos = {1, 2, 1};
    opciones.cae = 2;
    const std::vector<TInforme> informes = Jugar(opciones);
    ExpectIguales(informes, {0, 1}, opciones.turnos);
    EXPECT_EQ(informes[2].sumas.size(), size_t(opciones.turnoCaida));
}

// The same paced battle with a fourth peer that plays its own side, once honestly and once also
// sending what it may not: the honest peers' worlds are the same, turn by turn.
TEST_F(PartidaRedTest, AForgingPeerChangesNothingForTheOthers) {
    TOpcionesRed opciones = OpcionesBatalla();
    opciones.peers = 4;
    opciones.turnos = kTurnosForja;
    opciones.compas = Compas();
    ASSERT_NE(opciones.compas, nullptr);
    const std::vector<TInforme> limpios = Jugar(opciones);
    ExpectIguales(limpios, {0, 1, 2, 3}, opciones.turnos);
    opciones.compas = Compas();
    ASSERT_NE(opciones.compas, nullptr);
    opciones.forjador = 3;
    const std::vector<TInforme> forjados = Jugar(opciones);
    ExpectIguales(forjados, {0, 1, 2, 3}, opciones.turnos);
    ExpectMismasPartidas(limpios, forjados, 3);
}

// Every peer saves the paced battle at one turn, loads it into its running game and plays on:
// turn by turn, the worlds are those of a run that was never saved.
TEST_F(PartidaRedTest, ThreePeersLoadTheirSavedBattleAndPlayOnAsIfNeverSaved) {
    TOpcionesRed opciones = OpcionesBatalla();
    opciones.turnos = kTurnoGuardado + kTurnosTrasGuardar;
    opciones.compas = Compas();
    ASSERT_NE(opciones.compas, nullptr);
    const std::vector<TInforme> seguidos = Jugar(opciones);
    ExpectIguales(seguidos, {0, 1, 2}, opciones.turnos);
    opciones.compas = Compas();
    ASSERT_NE(opciones.compas, nullptr);
    opciones.turnoGuardado = kTurnoGuardado;
    const std::vector<TInforme> cargados = Jugar(opciones);
    ExpectIguales(cargados, {0, 1, 2}, opciones.turnos);
    ExpectMismasPartidas(seguidos, cargados, 3);
}

}  // namespace
