// Arbitrary lock-step traffic handed to a three-player network game (Ana id 1 player 0, Bea id 2
// player 1, Cid id 3 player 2), played as its host or as one of its clients: announcements,
// arrivals and starts, order messages, turn packets, clocks of a new host and their count-downs,
// releases, system messages of the session, departures and host changes, with the game mode's
// network rounds running the turns between them. Nothing may crash, trip a sanitizer, leak or
// allocate by an unchecked count, and no round runs a turn that was not queued.
//
// Input: a byte choosing the role (bit 0 clear: Ana hosts; set: this machine is Bea, or Cid with
// bit 1), then records of a control byte and, for messages, a length byte and the bytes.
// Control bits 0-1 name the sender (0 the session itself) and bits 6-7 the record:
//   0  a message from the sender, through the session;
//   1  this machine's own next order (a message of the given bytes);
//   2  the session names the sender host (0: no host);
//   3  a logic step: the manager's update, then the game mode's network rounds.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/PasoRed.h"
#include "orders/BufferMensaje.h"
#include "orders/ConexionDirectPlay.h"
#include "orders/Diplomacia.h"
#include "orders/GestorRedJuegoLocal.h"
#include "orders/GestorRedJuegoMulti.h"
#include "orders/IModoRed.h"
#include "tests/CarpetasPrueba.h"
#include "tests/fuzz/PartidaFuzz.h"
#include "tests/orders/TransporteMemoria.h"
#include "tests/world/ModoJuegoPrueba.h"
#include "troops/Civilizacion.h"
#include "world/Mundo.h"

namespace {

using TBytes = std::vector<uint8_t>;

constexpr int32_t kJugadores = 3;
const char16_t* const kNombres[kJugadores] = {u"Ana", u"Bea", u"Cid"};
const char* const kBandos[kJugadores] = {"Romanos", "Barbaros", "Egipcios"};
// Each logic step moves the clock on, so a host change that never settles runs out of time.
constexpr uint32_t kMsPorPaso = 700;
constexpr int32_t kRegistroMensaje = 0;
constexpr int32_t kRegistroOrdenPropia = 1;
constexpr int32_t kRegistroHost = 2;

CTransporteMemoria* g_transporte = nullptr;
CTransporteDirectPlay* CrearTransporte() {
    g_transporte = new CTransporteMemoria();
    return g_transporte;
}

// The game mode around the manager: the world is loaded once the host announced the game, and
// starts when the manager says so.
class CModoRedFuzz : public CModoJuegoMudo, public IModoRed {
public:
    explicit CModoRedFuzz(CMundo* mundo) : mundo(mundo) {}
    CMundo* DarMundoJuego() override { return mundo; }
    int32_t CargarMisionRed() override { return 0; }
    void EmpezarJuegoRed() override { esperando = false; }
    bool EsperandoInicioRed() const override { return esperando; }
    uint32_t DarMilisegundos() const override { return reloj; }

    uint32_t reloj = 0;

private:
    CMundo* mundo;
    bool esperando = true;
};

// The rounds over the manager, with a world step that only moves the tick on: the turns' orders
// find no troop in this world, only its sides and players.
class CRondasFuzz : public IRondasRed {
public:
    explicit CRondasFuzz(CGestorRedJuegoMulti* gestor) : gestor(gestor) {}
    int32_t DarTick() const override { return tick; }
    void PasoMundo() override { tick++; }
    bool HayTurno(int32_t t) override { return gestor->HayTurno(t); }
    bool EjecutarTurno(int32_t t) override { return gestor->EjecutarTurno(t); }

private:
    CGestorRedJuegoMulti* gestor;
    int32_t tick = 0;
};

CBufferMensaje* NuevoMensaje(const uint8_t* datos, size_t tamano) {
    auto* buffer = new CBufferMensaje;
    if (buffer->InitDesde(datos, int32_t(tamano)) != 0) {
        delete buffer;
        return nullptr;
    }
    return buffer;
}

// One game of the input, set up as a game mode sets it up before the announcement.
class CPartidaRedFuzz {
public:
    CPartidaRedFuzz() : modo(&mundo), rondas(&gestor) {
        mundo.PonerModoJuego(&modo);
        IniciarDiplomacia();
        for (const char* nombre : kBandos) {
            CCivilizacion* civilizacion = mundo.NuevaCivilizacion(nombre);
            if (mundo.AnyadirCivilizacion(civilizacion)) {
                AnyadirJugadorDeCivilizacion(civilizacion);
                bandos.push_back(civilizacion);
            }
        }
    }
    ~CPartidaRedFuzz() {
        gestor.End();
        TerminarDirectPlay();
        TerminarDiplomacia();
        mundo.PonerModoJuego(nullptr);
    }
    CPartidaRedFuzz(const CPartidaRedFuzz&) = delete;
    CPartidaRedFuzz& operator=(const CPartidaRedFuzz&) = delete;

    // The session and the manager's executors for the role; false when the session fails.
    bool Empezar(uint8_t rol) {
        if (IniciarDirectPlay() != 0) {
            return false;
        }
        CTransporteMemoria& transporte = *g_transporte;
        transporte.jugadores = {{1, u"Ana"}, {2, u"Bea"}, {3, u"Cid"}};
        const bool host = (rol & 1) == 0;
        const int32_t idLocal = host ? 1 : 2 + ((rol >> 1) & 1);
        transporte.idLocal = idLocal;
        transporte.idHost = 1;
        if (host) {
            if (CrearSesion(u"Partida", kNombres[0], 4) != 0) {
                return false;
            }
            EnumerarJugadores();
        } else {
            transporte.respuestas = {{TSesionRed{}}};
            if (EnumerarSesiones() != 0 || UnirseASesion(kNombres[idLocal - 1], 0) != 0) {
                return false;
            }
        }
        if (gestor.Init(&modo, &modo) != 0) {
            return false;
        }
        for (int32_t jugador = 0; jugador < kJugadores; jugador++) {
            Ejecutor(jugador, idLocal);
        }
        return !host || gestor.AnunciarServidor() == 0;
    }

    void Registro(uint8_t control, const uint8_t* datos, size_t tamano) {
        const int32_t emisor = control & 3;
        switch (control >> 6) {
        case kRegistroMensaje:
            g_transporte->Llega(emisor, TBytes(datos, datos + tamano));
            while (gestor.RecibirMensajes() == 0) {
            }
            break;
        case kRegistroOrdenPropia:
            if (CBufferMensaje* orden = NuevoMensaje(datos, tamano)) {
                gestor.EncolarOrden(orden);
            }
            break;
        case kRegistroHost: g_transporte->idHost = emisor; break;
        default: PasoLogico(); break;
        }
    }

    // The game mode's network step: the manager's update, then its rounds.
    void PasoLogico() {
        modo.reloj += kMsPorPaso;
        gestor.Actualizar();
        const int32_t n = CalcularPasosRed(gestor.DarTurnosEjecutados(), gestor.DarNumTurnosEnCola(),
                                           rondas.DarTick(), NumJugadores());
        if (DebeConfirmarReloj(n, !gestor.EsServidor(), gestor.EstaReteniendo(), rondas.DarTick(),
                               gestor.DarRelojTick())) {
            gestor.ConfirmarReloj();
        }
        const int32_t enCola = gestor.DarNumTurnosEnCola();
        const int32_t ejecutados = gestor.DarTurnosEjecutados();
        static_cast<void>(EjecutarRondasRed(rondas, n, false, NumJugadores() > 1, &pasos));
        fuzz::Exigir(gestor.DarTurnosEjecutados() - ejecutados <= enCola,
                     "a round ran a turn that was not queued");
        // The mode counts its logic steps with the turns run.
        pasos++;
    }

private:
    // The executor of a player, held to its side's player as the game start holds it.
    void Ejecutor(int32_t jugador, int32_t idLocal) {
        const int32_t id = jugador + 1;
        CInterfazRed* interfaz = nullptr;
        if (id == idLocal) {
            interfaz = &gestor.DarInterfazPropia();
            static_cast<void>(interfaz->Init(uint32_t(id), jugador));
            interfaz->PonerNombre(kNombres[jugador]);
            interfaz->PonerControlador(gestor.DarControlador());
            gestor.DarCodificador().PonerEmisor(uint8_t(jugador));
        } else {
            interfaz = gestor.CrearInterfazRed(id, jugador, kNombres[jugador]);
        }
        if (size_t(jugador) < bandos.size()) {
            TJugador* registro = DarJugadorDeCivilizacion(bandos[size_t(jugador)]);
            interfaz->PonerRegistroJugador(registro);
            interfaz->RetenerAJugador(registro);
            if (id == idLocal) {
                PonerJugadorLocal(registro);
            }
        }
    }

    CMundo mundo;
    CModoRedFuzz modo;
    CGestorRedJuegoMulti gestor;
    CRondasFuzz rondas;
    std::vector<CCivilizacion*> bandos;
    int32_t pasos = 0;
};


// --- seeds: the sample battle's orders, in the network form, carried as a game carries them ---

// A manager whose outgoing orders the seed writer takes.
class CGestorOrdenesBatalla : public CGestorRedJuegoLocal {
public:
    using CGestorRedJuego::SacarSaliente;
};

// The sample battle's orders as order messages: the battle started headless and each order given
// at its tick through a manager of its own. That manager plays none of them, so the troops never
// close: the orders given once they do have no moment here.
std::vector<TBytes> OrdenesBatalla() {
    PonerRaizDatos(VARNHOLT_DATA);
    fuzz::Exigir(CargarDefinicionesJuego() == 0, "the sample definitions do not load");
    std::vector<TBytes> ordenes;
    {
        batalla_muestra::CPartidaBatalla partida;
        CGestorOrdenesBatalla gestor;
        fuzz::Exigir(partida.Preparar() == 0 && partida.Empezar() == 0 && gestor.Init(&partida) == 0,
               "the sample battle does not start");
        for (const batalla_muestra::TOrdenBatalla& orden : batalla_muestra::kOrdenes) {
            if (orden.cerca > 0.0f) {
                continue;
            }
            while (partida.Mundo().DarTicks() < orden.tick) {
                partida.Paso();
            }
            fuzz::Exigir(batalla_muestra::DarOrden(&partida, orden, &gestor), "a battle order is lost");
            std::unique_ptr<CBufferMensaje> mensaje{gestor.SacarSaliente()};
            fuzz::Exigir(mensaje != nullptr, "a battle order is refused");
            ordenes.emplace_back(mensaje->DarDatos(), mensaje->DarDatos() + mensaje->DarLongitud());
        }
        gestor.End();
    }
    LiberarDefiniciones();
    LiberarFormaciones();
    return ordenes;
}

// An order message as the player sends it: its sender byte is the player's number.
TBytes DelJugador(TBytes orden, uint8_t jugador) {
    orden[1] = jugador;
    return orden;
}

// A seed being written: the role byte, then its records.
class CSemilla {
public:
    explicit CSemilla(uint8_t rol) : bytes{rol} {}
    CSemilla& Mensaje(int32_t emisor, const TBytes& mensaje) {
        return Registro(uint8_t(kRegistroMensaje << 6 | emisor), mensaje);
    }
    CSemilla& OrdenPropia(const TBytes& orden) {
        return Registro(uint8_t(kRegistroOrdenPropia << 6), orden);
    }
    CSemilla& Host(int32_t id) {
        bytes.push_back(uint8_t(kRegistroHost << 6 | id));
        bytes.push_back(0);
        return *this;
    }
    CSemilla& Pasos(int32_t n) {
        bytes.insert(bytes.end(), size_t(n), uint8_t(3 << 6));
        return *this;
    }
    void Escribir(const char* carpeta, const char* nombre) const {
        fuzz::EscribirSemilla(carpeta, nombre, bytes);
    }

private:
    CSemilla& Registro(uint8_t control, const TBytes& mensaje) {
        fuzz::Exigir(mensaje.size() < 256, "a seed's message does not fit its length byte");
        bytes.push_back(control);
        bytes.push_back(uint8_t(mensaje.size()));
        bytes.insert(bytes.end(), mensaje.begin(), mensaje.end());
        return *this;
    }

    TBytes bytes;
};

TBytes ConNombre(uint8_t tipo, const char16_t* nombre) {
    CBufferMensaje buffer;
    fuzz::Exigir(buffer.Init(64) == 0, "a seed's message is not made");
    buffer.EscribirByte(tipo);
    buffer.EscribirCadenaW(nombre);
    return TBytes(buffer.DarDatos(), buffer.DarDatos() + buffer.DarLongitud());
}

TBytes Reloj(int32_t id, int32_t tick) {
    CBufferMensaje buffer;
    fuzz::Exigir(buffer.Init(16) == 0, "a seed's message is not made");
    buffer.EscribirByte(MSG_RELOJ_SERVIDOR);
    buffer.EscribirEntero(id);
    buffer.EscribirEntero(tick);
    return TBytes(buffer.DarDatos(), buffer.DarDatos() + buffer.DarLongitud());
}

// A turn packet of the server Ana with each player's entry: the order given, else the empty one.
TBytes Turno(const TBytes* entradas[kJugadores]) {
    TBytes turno = {MSG_TURNO, 0, kJugadores};
    for (int32_t jugador = 0; jugador < kJugadores; jugador++) {
        const TBytes vacia = {MSG_ORDEN, uint8_t(jugador), ORDEN_NINGUNA};
        const TBytes& entrada = entradas[jugador] ? *entradas[jugador] : vacia;
        turno.insert(turno.end(), entrada.begin(), entrada.end());
    }
    return turno;
}

// The host's game, where Bea and Cid arrive and send the battle's orders; Bea's game, where Ana's
// packets carry them and Cid takes over when Ana leaves.
void GuardarSemillas(const char* carpeta) {
    const std::vector<TBytes> ordenes = OrdenesBatalla();
    CSemilla host(0);
    host.Mensaje(2, ConNombre(MSG_LLEGADA_JUGADOR, kNombres[1]))
        .Mensaje(3, ConNombre(MSG_LLEGADA_JUGADOR, kNombres[2]))
        .Pasos(2);
    CSemilla cliente(1);
    cliente.Mensaje(1, {MSG_ANUNCIO_SERVIDOR}).Mensaje(1, {MSG_EMPEZAR_PARTIDA});
    for (size_t i = 0; i < ordenes.size(); i++) {
        const uint8_t jugador = uint8_t(i % kJugadores);
        const TBytes orden = DelJugador(ordenes[i], jugador);
        if (jugador == 0) {
            host.OrdenPropia(orden);
        } else {
            host.Mensaje(jugador + 1, orden);
        }
        host.Pasos(1);
        const TBytes* entradas[kJugadores] = {};
        entradas[jugador] = &orden;
        if (jugador == 1) {
            cliente.OrdenPropia(orden);
        }
        cliente.Mensaje(1, Turno(entradas)).Pasos(1);
    }
    host.Escribir(carpeta, "batalla_host");
    const TBytes salida = CrearMensajeSistema(kMensajeSistemaJugadorDestruido, 1);
    cliente.Mensaje(0, salida)
        .Host(3)
        .Mensaje(3, Reloj(3, int32_t(ordenes.size()) + 1))
        .Pasos(3)
        .Mensaje(3, {MSG_LIBERAR_ORDENES})
        .Pasos(2);
    cliente.Escribir(carpeta, "batalla_cliente");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    fuzz::IniciarPartidaFuzz(GuardarSemillas);
    PonerCreadorTransporteDirectPlay(CrearTransporte);
    if (tamano == 0) {
        return 0;
    }
    CPartidaRedFuzz partida;
    if (!partida.Empezar(datos[0])) {
        return 0;
    }
    size_t i = 1;
    while (i < tamano) {
        const uint8_t control = datos[i++];
        if ((control >> 6) == 3) {
            partida.Registro(control, nullptr, 0);
            continue;
        }
        if (i >= tamano) {
            break;
        }
        const size_t longitud = std::min<size_t>(datos[i], tamano - i - 1);
        i++;
        partida.Registro(control, datos + i, longitud);
        i += longitud;
    }
    return 0;
}
