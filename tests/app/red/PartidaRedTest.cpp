// Network games in lock-step between forked processes on 127.0.0.1: each peer plays the sample
// mission with a setup of that many human players, issues orders for its own troops at its own
// ticks, and writes its world's checksum after every turn; the peers' checksums must agree turn
// by turn, also when a client or the host drops out. Each child is bounded to its turns or 90 s.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/SistemaFicheros.h"
#include "orders/Aleatorio.h"
#include "orders/ConexionDirectPlay.h"
#include "orders/CopiaTexto.h"
#include "orders/Diplomacia.h"
#include "orders/GestorRedJuegoMulti.h"
#include "orders/IModoRed.h"
#include "platform/NetTransport.h"
#include "platform/Time.h"
#include "tests/app/RedLoopback.h"
#include "tests/app/SumaMundo.h"
#include "tests/world/PruebaMisionMuestra.h"
#include "troops/Unidad.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kTurnos = 300;
constexpr int32_t kTurnoCaida = 150;
constexpr uint32_t kLimiteHijoMs = 90000;
// The parent waits longer than any child lives.
constexpr uint32_t kLimitePadreMs = 150000;
constexpr const char* kMision = "Misiones\\Romanos\\Romanos01.MSS";
constexpr int32_t kTropasIniciales = 3;
const char16_t* const kNombres[] = {u"P0", u"P1", u"P2"};
constexpr float kInicios[][2] = {{12.0f, 26.0f}, {24.0f, 26.0f}, {30.0f, 18.0f}};
const char* const kTiposTropa[] = {"VELITE", "LEGIONARIO", "VELITE"};

struct TOpcionesRed {
    int32_t peers = 2;
    std::vector<int32_t> equipos;
    int32_t cae = -1;      // this peer dies at the drop turn without a word
    bool hostCae = false;  // the host stops at the drop turn and the parent kills it
    int32_t seVa = -1;     // this peer leaves as soon as the host announces the game
};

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

// The troops' sum: the world block still holds each peer's own view of its troops (their view
// marks), which the whole-world sum cannot clear from outside the troop yet.
using suma_mundo::SumaTropas;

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
        : indice(indice), opciones(opciones), carpeta(carpeta), raiz("partida_red") {
        configuracion.dificultad = 1;
        configuracion.jugadores.assign(size_t(opciones.peers), TJugadorPartida{});
        configuracion.tropas.assign(size_t(opciones.peers), {});
        for (int32_t i = 0; i < opciones.peers; i++) {
            TJugadorPartida& jugador = configuracion.jugadores[size_t(i)];
            CopiarTextoW(jugador.nombre, kNombres[i], kLongTextoJugadorPartida);
            std::strcpy(jugador.raza, "Romanos");
            jugador.color = i;
            jugador.equipo = opciones.equipos.empty() ? i + 1 : opciones.equipos[size_t(i)];
            jugador.posicion[0] = kInicios[i][0];
            jugador.posicion[1] = kInicios[i][1];
            for (const char* tipo : kTiposTropa) {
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
        if (const int resultado = mundo.CargarMision(kMision, this); resultado != 0) {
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
    uint32_t DarMilisegundos() const override { return plat::TickCount(); }

    // The child's whole life; its exit code.
    int Jugar(uint16_t puerto) {
        PonerSemillaAleatorio(1);
        if (!raiz.Lista() || !Conectar(puerto) || gestor.Init(this, this) != 0) {
            return 2;
        }
        if (!Reunir() || !Empezar()) {
            return 3;
        }
        const uint32_t inicio = plat::TickCount();
        while (gestor.DarTurnosEjecutados() < kTurnos && plat::TickCount() - inicio < kLimiteHijoMs) {
            Bombear();
            // Nothing to run yet: give the other peers the processor while their turns come.
            if (!Pasos()) {
                plat::SleepMs(1);
            }
            if (opciones.hostCae && !EsHost() && gestor.DarTurnosEjecutados() == kTurnoCaida) {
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
        return gestor.DarTurnosEjecutados() >= kTurnos ? 0 : 4;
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
                                      (void)gestor.RecibirMensajes();
                                      return NumJugadores() == opciones.peers && TodosVistos();
                                  });
            AnotarIds();
            return reunidos;
        }
        const bool unido =
            Hasta(kLimiteHijoMs, [] { return EnumerarSesiones() == 0 && NumSesiones() > 0; }) &&
            UnirseASesion(kNombres[indice], 0) == 0 && Hasta(kLimiteHijoMs, [this] {
                (void)gestor.RecibirMensajes();
                return NumJugadores() == opciones.peers;
            });
        if (unido) {
            AnotarIds();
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
    // turn, so its clients stop right there.
    void Bombear() {
        const int32_t construidos = gestor.DarTurnosEjecutados() + gestor.DarNumTurnosEnCola();
        const bool parado = (opciones.hostCae && indice == 0 && construidos >= kTurnoCaida) ||
                            gestor.DarNumTurnosEnCola() > 1;
        if (EsHost() && !parado) {
            gestor.Actualizar();
        } else if (EsHost()) {
            gestor.ComprobarJugadoresPerdidos();
        }
        while (gestor.RecibirMensajes() == 0) {
        }
        if (!EsHost()) {
            gestor.Actualizar();
        }
    }
    // World steps as far as the turns allow; false when none ran.
    bool Pasos() {
        bool alguno = false;
        for (int paso = 0; paso < 4 && gestor.EstaIniciado(); paso++) {
            const int32_t tick = mundo.DarTicks();
            if (gestor.EstaReteniendo() && tick == gestor.DarRelojTick() && !gestor.HayTurno(tick)) {
                gestor.ConfirmarReloj();
            }
            if (gestor.DarTurnosEjecutados() >= kTurnos || !gestor.HayTurno(tick) ||
                EsperandoCaida()) {
                return alguno;
            }
            alguno = true;
            DarOrdenes(tick);
            mundo.Actualizar();
            if (gestor.EjecutarTurno(tick)) {
                sumas << gestor.DarTurnosEjecutados() << ' ' << SumaTropas(mundo) << '\n';
                if (opciones.cae == indice && gestor.DarTurnosEjecutados() == kTurnoCaida) {
                    Informe();
                    _exit(0);
                }
            }
        }
        return alguno;
    }
    // A survivor of a peer that dies goes on only once it has seen it go, so that what follows
    // the departure happens within the game.
    bool EsperandoCaida() {
        if (opciones.cae < 0 || opciones.cae == indice ||
            gestor.DarTurnosEjecutados() != kTurnoCaida) {
            return false;
        }
        CCivilizacion* caida = mundo.BuscarCivilizacionPorNombre(kNombres[opciones.cae]);
        const TJugador* jugador = DarJugadorDeCivilizacion(caida);
        return jugador && !jugador->desconectado;
    }
    // Move, attitude and formation orders for an own troop, every 15 ticks from the peer's own
    // offset.
    void DarOrdenes(int32_t tick) {
        CCivilizacion* propia = DarCivilizacionLocal(0);
        if (!propia || tick >= kTurnos - 20 || tick % 15 != (4 * indice) % 15) {
            return;
        }
        const int32_t ronda = tick / 15;
        int32_t n = 0;
        CTropa* tropa = nullptr;
        for (auto* nodo = propia->DarTropas().DarCabeza(); nodo; nodo = nodo->siguiente, n++) {
            if (n == ronda % kTropasIniciales) {
                tropa = nodo->elemento;
            }
        }
        if (!tropa) {
            return;
        }
        TEntradaSeleccion entrada{tropa->DarHandle(), 1};
        TListaSeleccion seleccion;
        (void)seleccion.Anyadir(&entrada);
        if (ronda % 3 == 0) {
            const TVector2D destino = CrearVector2D(kInicios[indice][0] + float(ronda % 5 - 2),
                                                    kInicios[indice][1] + float(ronda % 7 - 3));
            gestor.DarOrdenMoverTropas(destino, 0, -1, 0.0f, 0.0f, &seleccion);
        } else if (ronda % 3 == 1) {
            gestor.DarOrdenCambioActitud(ronda % 2 == 0, &seleccion);
        } else {
            gestor.DarOrdenCambioFormaSiguiente(&seleccion);
        }
    }
    void Marcar(const std::string& nombre) {
        const fs::path ruta = carpeta / (nombre + std::to_string(indice));
        if (!fs::exists(ruta)) {
            EscribirFichero(ruta, "");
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
        texto << "red " << DarMensajesEnviados() << ' ' << DarBytesEnviados() << ' '
              << DarMensajesRecibidos() << ' ' << DarBytesRecibidos() << '\n';
        EscribirFichero(carpeta / ("peer" + std::to_string(indice)), texto.str());
    }

    int32_t indice;
    TOpcionesRed opciones;
    fs::path carpeta;
    CRaizMisionMuestra raiz;
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
    CConfiguracionRed configuracion;
    CMundo mundo;
    CGestorRedJuegoMulti gestor;
    bool esperando = true;
    std::ostringstream sumas;
};

// What a peer reported: its checksum after each turn and the setup's troop counts.
struct TInforme {
    std::map<int32_t, uint64_t> sumas;
    std::vector<int32_t> tropas;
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
    }

    // Forks the peers (the host first), lets them play and reads what each reported.
    std::vector<TInforme> Jugar(const TOpcionesRed& opciones) {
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
                              const std::vector<int32_t>& hastaElFinal) {
        for (int32_t i : hastaElFinal) {
            ASSERT_EQ(informes[size_t(i)].sumas.size(), size_t(kTurnos)) << "peer " << i;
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

    fs::path carpeta;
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

TEST_F(PartidaRedTest, AClientThatDiesLeavesItsTroopsToItsTeamMate) {
    TOpcionesRed opciones;
    opciones.peers = 3;
    opciones.equipos = {1, 2, 2};
    opciones.cae = 2;
    const std::vector<TInforme> informes = Jugar(opciones);
    ExpectIguales(informes, {0, 1});
    EXPECT_EQ(informes[2].sumas.size(), size_t(kTurnoCaida));
    ASSERT_EQ(informes[1].tropas.size(), 3u);
    EXPECT_EQ(informes[1].tropas[2], 0);
    EXPECT_GE(informes[1].tropas[1], kTropasIniciales);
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

}  // namespace
