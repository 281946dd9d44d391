// Network lobbies on 127.0.0.1, the clients in forked processes, each with its own network layer
// and menus: the host creates a session, the client types the address and joins; a colour click of
// the client onto a taken colour, a rename onto a taken name, the ready marks, an un-ready that
// stops the countdown, and the start, which gives both machines the same setup; the host's map on
// the client, not the client's dark preview; a kick; and the
// host leaving a lobby of three, after which the remaining member with the lowest number takes over
// and tells the other; and a host's start, after which a newcomer sees the session closed and is
// refused.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/SistemaFicheros.h"
#include "base/TablaTextos.h"
#include "frontend/Configuracion.h"
#include "frontend/MensajesPartidaRed.h"
#include "frontend/MenuPartidaRed.h"
#include "gui/ListBoxGUI.h"
#include "orders/BufferMensaje.h"
#include "orders/ConexionDirectPlay.h"
#include "tests/CarpetasPrueba.h"
#include "tests/app/RedLoopback.h"
#include "tests/frontend/SalaRedPrueba.h"
#include "world/DefinicionesMuestra.h"

namespace {

using sala_prueba::CMaquina;
using sala_prueba::EmpezarRed;
using sala_prueba::Hospedar;
using sala_prueba::kLimiteMs;
using sala_prueba::Unirse;

// A lobby test's machine: the data tree with its sample definitions, an empty configuration and
// the network layer on a free port, all left as they were found; the texts a test loads go too.
class SalaRed : public testing::Test {
protected:
    void SetUp() override {
        PonerRaizDatos(VARNHOLT_DATA);
        DarConfiguracion()->Vaciar();
        ip = EmpezarRed();
    }
    void TearDown() override {
        sala_prueba::TerminarRed();
        DescargarTextos();
        DarConfiguracion()->Vaciar();
        PonerRaizDatos(raizAnterior.c_str());
    }

    const std::string raizAnterior = DarRaizDatos() != nullptr ? DarRaizDatos() : "";
    CDefinicionesMuestra definiciones;
    std::string ip;
};

// The game setup as one line, to compare the machines'.
std::string Resumen() {
    const CConfiguracion* config = DarConfiguracion();
    std::string texto;
    for (int32_t i = 0; i < config->numJugadoresPartida; i++) {
        const TJugadorPartida& j = config->jugadoresPartida[i];
        char linea[512];
        char nombre[256];
        std::snprintf(linea, sizeof linea, "%s %s c%d e%d cpu%d id%d (%.1f %.1f) t%d;",
                      AEstrechoN(nombre, j.nombre, 256), j.raza, j.color, j.equipo, j.cpu ? 1 : 0,
                      j.idMaquina, double(j.posicion[0]), double(j.posicion[1]), j.numTropas);
        texto += linea;
    }
    return texto;
}

// The client's side; its exit code tells how far it got.
int Cliente(const std::string& ip, int tuberia) {
    CMaquina m;
    DarConfiguracion()->COLOR_MP = 2;
    if (const int paso = Unirse(m, ip, u"Bea"); paso != 0) return paso;
    // Colour 3 is the host's: the click ends on 4.
    const int32_t fila = m.Sala()->DarNumJugadores() > 1 && m.Sala()->DarJugadorFila(1) == m.Jugador(u"Bea") ? 1 : 0;
    CControlGUI* color = m.Sala()->DarControlFila(fila, CMenuJugadores::COL_COLOR);
    static_cast<void>(m.Sala()->NotificarEvento({color, kEventoWidget, 1}));
    if (!m.Hasta([&] { return m.Jugador(u"Bea") && m.Jugador(u"Bea")->color == 4; })) return 5;
    // A colour request for the host's player, which is not this machine's: the host drops it.
    TMensajeConfiguracion ajeno;
    ajeno.subtipo = CFG_COLOR;
    ajeno.id = m.Sala()->DarIdHost();
    ajeno.color = 6;
    ajeno.adelante = 1;
    CBufferMensaje buffer;
    if (buffer.Init(64) != 0) return 13;
    EscribirConfiguracion(buffer, ajeno);
    if (EnviarMensajeRed(m.Sala()->DarIdHost(), buffer, true) != 0) return 14;
    // The rename onto the host's name comes back with a digit.
    static_cast<void>(m.Sala()->NotificarEvento(
        {m.Sala()->DarControlFila(fila, CMenuJugadores::COL_JUGADOR), kEventoWidget, 1}));
    m.Escribir("CambioNombre", u"Ana");
    static_cast<void>(
        m.Sala()->NotificarEvento({m.Menu()->BuscarHijo("CambioNombre"), kEventoAceptar, 1}));
    if (!m.Hasta([&] { return m.Jugador(u"Ana1") != nullptr; })) return 6;
    // Ready once the host is; then not ready while the countdown runs; then ready again.
    if (!m.Hasta([&] { return m.Jugador(u"Ana") && m.Jugador(u"Ana")->listo; })) return 7;
    m.Clic("Aceptar");
    if (!m.Hasta([&] { return m.Sala()->DarSegundosCuenta() > 0; })) return 8;
    m.Clic("Aceptar");
    if (!m.Hasta([&] { return m.Sala()->DarSegundosCuenta() == 0; })) return 9;
    if (!m.Hasta([&] { return m.Jugador(u"Ana") && m.Jugador(u"Ana")->listo; })) return 10;
    m.Clic("Aceptar");
    if (!m.Hasta([&] { return !m.shell.modosPedidos.empty(); })) return 11;
    const std::string resumen = Resumen() + "\n";
    if (write(tuberia, resumen.data(), resumen.size()) != ssize_t(resumen.size())) return 12;
    return 0;
}

TEST_F(SalaRed, TwoLobbiesAgreeOnColoursNamesReadyMarksAndTheStart) {
    ASSERT_EQ(CargarTextos("Textos"), 0);
    int tuberia[2];
    ASSERT_EQ(pipe(tuberia), 0);
    // Forked before the session opens: its service thread must not hold a lock the child keeps.
    const pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        close(tuberia[0]);
        _exit(Cliente(ip, tuberia[1]));
    }
    close(tuberia[1]);
    {
        CMaquina m;
        DarConfiguracion()->COLOR_MP = 3;
        Hospedar(m, ip, u"Ana");
        ASSERT_TRUE(m.Hasta([&] { return m.Jugador(u"Bea") && m.Jugador(u"Bea")->color == 4; }));
        EXPECT_EQ(m.Jugador(u"Ana")->color, 3);
        ASSERT_TRUE(m.Hasta([&] { return m.Jugador(u"Ana1") != nullptr; }));
        EXPECT_EQ(m.Jugador(u"Ana")->color, 3) << "a request for another machine's player";
        m.Clic("Aceptar");
        // The client's un-ready stops the countdown; its next ready runs it to the start.
        ASSERT_TRUE(m.Hasta([&] { return m.Sala()->DarSegundosCuenta() > 0; }));
        ASSERT_TRUE(m.Hasta([&] { return m.Sala()->DarSegundosCuenta() == 0; }));
        EXPECT_TRUE(m.shell.modosPedidos.empty());
        ASSERT_TRUE(m.Hasta([&] { return !m.shell.modosPedidos.empty(); }));
        EXPECT_EQ(DarConfiguracion()->TipoPartida, kTipoPartidaRed);
        const std::string propio = Resumen();
        EXPECT_NE(propio.find("Ana1"), std::string::npos) << propio;
        std::string ajeno;
        char bloque[256];
        ssize_t leidos = 0;
        while ((leidos = read(tuberia[0], bloque, sizeof bloque)) > 0) {
            ajeno.append(bloque, size_t(leidos));
        }
        int estado = 0;
        ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
        EXPECT_EQ(WEXITSTATUS(estado), 0);
        EXPECT_EQ(ajeno, propio + "\n");
    }
    close(tuberia[0]);
}

TEST_F(SalaRed, AKickedClientGoesBackToTheSessionList) {
    const pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        CMaquina m;
        DarConfiguracion()->COLOR_MP = 2;
        if (const int paso = Unirse(m, ip, u"Bea"); paso != 0) _exit(paso);
        const bool vuelto = m.Hasta([&] { return m.gestor.DarCodigoActual() == MENU_PARTIDAS; });
        _exit(vuelto && !EnSesionRed() ? 0 : 5);
    }
    {
        CMaquina m;
        Hospedar(m, ip, u"Ana");
        // The client is in once its colour request came through.
        ASSERT_TRUE(m.Hasta([&] { return m.Jugador(u"Bea") && m.Jugador(u"Bea")->color == 2; }));
        int32_t fila = 0;
        while (m.Sala()->DarJugadorFila(fila) != m.Jugador(u"Bea")) fila++;
        CControlGUI* kick = m.Sala()->DarControlFila(fila, CMenuJugadores::COL_KICK);
        ASSERT_NE(kick, nullptr);
        EXPECT_FALSE(kick->TieneFlags(F_HIDDEN));
        static_cast<void>(m.Sala()->NotificarEvento({kick, kEventoWidget, 1}));
        int estado = 0;
        ASSERT_TRUE(m.Hasta([&] { return waitpid(hijo, &estado, WNOHANG) == hijo; }));
        EXPECT_EQ(WEXITSTATUS(estado), 0);
        // The kicked player leaves the session, and the lobby drops its row.
        EXPECT_TRUE(m.Hasta([&] { return m.Jugador(u"Bea") == nullptr; }));
    }
}

// The host's lobby says in its chat where the session listens: the address the player typed.
TEST_F(SalaRed, TheHostsLobbySaysWhereItListens) {
    CMaquina m;
    Hospedar(m, ip, u"Ana");
    const auto* chat = dynamic_cast<CListBoxGUI*>(m.Menu()->BuscarHijo("ChatList"));
    ASSERT_NE(chat, nullptr);
    ASSERT_EQ(chat->DarNumLineas(), 1);
    const std::string puerto = ip.substr(ip.find(':') + 1);
    const std::u16string esperada = u"Partida abierta en 127.0.0.1, puerto " +
                                    std::u16string(puerto.begin(), puerto.end());
    EXPECT_EQ(std::u16string(chat->DarTextoLinea(0)), esperada);
}

// A client shows the map the host chose as the host does: its preview of its own list, which
// lies over the map in a dark style, goes once the host's map came.
TEST_F(SalaRed, TheClientShowsTheHostsMapPictureNotItsDarkPreview) {
    const pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        CMaquina m;
        if (const int paso = Unirse(m, ip, u"Bea"); paso != 0) _exit(paso);
        const CControlGUI* etiqueta = m.Menu()->BuscarHijo("Mision");
        const CControlGUI* mapa = m.Menu()->BuscarHijo("MiniMapa");
        const CControlGUI* consulta = m.Menu()->BuscarHijo("MiniMapaConsulta");
        if (etiqueta == nullptr || mapa == nullptr || consulta == nullptr) _exit(10);
        if (!m.Hasta([&] { return etiqueta->DarTexto()[0] != u'\0'; })) _exit(11);
        if (mapa->TieneFlags(F_HIDDEN)) _exit(12);
        _exit(consulta->TieneFlags(F_HIDDEN) ? 0 : 13);
    }
    CMaquina m;
    Hospedar(m, ip, u"Ana");
    int estado = 0;
    ASSERT_TRUE(m.Hasta([&] { return waitpid(hijo, &estado, WNOHANG) == hijo; }));
    EXPECT_EQ(WEXITSTATUS(estado), 0);
    EXPECT_FALSE(m.Menu()->BuscarHijo("MiniMapa")->TieneFlags(F_HIDDEN));
}

// What a client of the host-leaving test saw, as the line it sends back.
std::string Relato(const CMaquina& m, int32_t hostAnterior) {
    char linea[512];
    char mapa[256];
    const CControlGUI* etiqueta = m.Menu()->BuscarHijo("Mision");
    std::snprintf(linea, sizeof linea, "local=%d host=%d antes=%d mapa=%s\n", DarIdJugadorLocal(),
                  m.Sala()->DarIdHost(), hostAnterior,
                  AEstrechoN(mapa, etiqueta != nullptr ? etiqueta->DarTexto() : u"", 256));
    return linea;
}

// A client that waits in the lobby of three, blanks its map label, says so, and after the host
// left tells who it is, whom it takes for the host and the map its label shows again.
int ClienteDeTres(const std::string& ip, const char16_t* nombre, int tuberia) {
    CMaquina m;
    if (const int paso = Unirse(m, ip, nombre); paso != 0) return paso;
    if (!m.Hasta([&] { return m.Sala()->DarNumJugadores() == 3; })) return 20;
    CControlGUI* etiqueta = m.Menu()->BuscarHijo("Mision");
    if (etiqueta == nullptr) return 21;
    if (!m.Hasta([&] { return etiqueta->DarTexto()[0] != u'\0'; })) return 22;
    etiqueta->PonerTextoW(u"");
    const int32_t hostAnterior = m.Sala()->DarIdHost();
    if (write(tuberia, "listo\n", 6) != 6) return 23;
    const bool tomado = m.Hasta([&] {
        const int32_t host = m.Sala()->DarIdHost();
        const bool propio = host == DarIdJugadorLocal();
        return host != hostAnterior && m.Jugador(u"Ana") == nullptr &&
               (propio || etiqueta->DarTexto()[0] != u'\0');
    });
    if (!tomado) return 24;
    const std::string relato = Relato(m, hostAnterior);
    return write(tuberia, relato.data(), relato.size()) == ssize_t(relato.size()) ? 0 : 25;
}

// The lines a child wrote so far, read without blocking.
void LeerDisponible(int fd, std::string* texto) {
    char bloque[256];
    ssize_t leidos = 0;
    while ((leidos = read(fd, bloque, sizeof bloque)) > 0) {
        texto->append(bloque, size_t(leidos));
    }
}

int32_t Campo(const std::string& relato, const char* nombre) {
    const size_t en = relato.find(nombre);
    return en == std::string::npos ? -1 : std::atoi(relato.c_str() + en + std::strlen(nombre));
}

TEST_F(SalaRed, WhenTheHostLeavesTheLowestMemberTakesOverAndAnnouncesItselfAndTheMap) {
    ASSERT_EQ(CargarTextos("Textos"), 0);
    const char16_t* nombres[2] = {u"Bea", u"Cid"};
    int tuberias[2][2];
    pid_t hijos[2];
    for (int i = 0; i < 2; i++) {
        ASSERT_EQ(pipe(tuberias[i]), 0);
        hijos[i] = fork();
        ASSERT_GE(hijos[i], 0);
        if (hijos[i] == 0) {
            close(tuberias[i][0]);
            DarConfiguracion()->COLOR_MP = 4 + i;
            _exit(ClienteDeTres(ip, nombres[i], tuberias[i][1]));
        }
        close(tuberias[i][1]);
        ASSERT_EQ(fcntl(tuberias[i][0], F_SETFL, O_NONBLOCK), 0);
    }
    std::string relatos[2];
    {
        CMaquina m;
        Hospedar(m, ip, u"Ana");
        // Both guests are in and have blanked their labels: the host leaves.
        ASSERT_TRUE(m.Hasta([&] {
            LeerDisponible(tuberias[0][0], &relatos[0]);
            LeerDisponible(tuberias[1][0], &relatos[1]);
            return relatos[0] == "listo\n" && relatos[1] == "listo\n";
        }));
        m.Clic("Salir");
        EXPECT_FALSE(EnSesionRed());
    }
    for (int i = 0; i < 2; i++) {
        int estado = 0;
        ASSERT_TRUE(red_loopback::Hasta(kLimiteMs, [&] {
            LeerDisponible(tuberias[i][0], &relatos[i]);
            return waitpid(hijos[i], &estado, WNOHANG) == hijos[i];
        }));
        LeerDisponible(tuberias[i][0], &relatos[i]);
        EXPECT_EQ(WEXITSTATUS(estado), 0) << "guest " << i;
        close(tuberias[i][0]);
    }
    // One guest hosts now; the other took it for the host from its announcement and shows the
    // map it sent.
    const int32_t locales[2] = {Campo(relatos[0], "local="), Campo(relatos[1], "local=")};
    const int32_t hosts[2] = {Campo(relatos[0], "host="), Campo(relatos[1], "host=")};
    EXPECT_EQ(hosts[0], hosts[1]) << relatos[0] << relatos[1];
    EXPECT_EQ(hosts[0], std::min(locales[0], locales[1])) << relatos[0] << relatos[1];
    const int otro = hosts[0] == locales[0] ? 1 : 0;
    EXPECT_NE(relatos[otro].find("mapa=") + 5, relatos[otro].find('\n')) << relatos[otro];
}

TEST_F(SalaRed, CreatingASessionFromTheSessionMenuSavesTheProfileAndOpensTheLobby) {
    {
        CMaquina m;
        ASSERT_TRUE(sala_prueba::IrASesiones(m, ip));
        m.Escribir("EdNombreSesion", u" Sala ");
        m.Escribir("EdNombreMaquina", u"Ana");
        m.Clic("CrearPartida");
        ASSERT_TRUE(m.Hasta([&] { return m.Sala() != nullptr; }));
        EXPECT_EQ(m.shell.perfilesGuardados, 1);
        EXPECT_EQ(std::u16string(DarConfiguracion()->PARTIDA_MP), u"Sala");
        EXPECT_EQ(std::u16string(DarConfiguracion()->NOMBRE_SKIRMISH), u"Ana");
    }
}

// The sequence button shows the setting the game is started with: none when the lobby opens,
// then record, replay and none again, a click at a time.
TEST_F(SalaRed, TheSequenceButtonShowsTheSettingItSets) {
    CMaquina m;
    DarConfiguracion()->ModoGrabacionRed = 2;
    Hospedar(m, ip, u"Ana");
    const CControlGUI* boton = m.Menu()->BuscarHijo("GrabaCarga");
    ASSERT_NE(boton, nullptr);
    const auto estado = [&] {
        char texto[64] = "";
        if (boton->DarTexto() != nullptr) {
            AEstrechoN(texto, boton->DarTexto(), int(sizeof texto));
        }
        return std::string(texto) + " " + std::to_string(DarConfiguracion()->ModoGrabacionRed);
    };
    EXPECT_EQ(estado(), "NG/NC 0");
    for (const char* esperado : {"Grabar 1", "Cargar 2", "NG/NC 0"}) {
        m.Clic("GrabaCarga");
        EXPECT_EQ(estado(), esperado);
    }
}

// A newcomer's side of the closed-session test: it looks for the session, says when it saw it
// open, then waits until it shows as closed and tries to join. 0 when the join was refused.
int Recien(const std::string& ip, int tuberia) {
    const std::string direccion = "DIRECCION:" + ip;
    if (EnumerarProveedores() != 0 ||
        InicializarConexion(BuscarProveedorPorTipo(kProveedorTCPIP), direccion.c_str()) != 0) {
        return 2;
    }
    const auto verSesion = [](bool cerrada) {
        return red_loopback::Hasta(kLimiteMs, [&] {
            return EnumerarSesiones() == 0 && NumSesiones() > 0 && SesionCerrada(0) == cerrada;
        });
    };
    if (!verSesion(false)) return 3;
    if (write(tuberia, "abierta\n", 8) != 8) return 4;
    if (!verSesion(true)) return 5;
    return UnirseASesion(u"Bea", 0) != 0 && !EnSesionRed() ? 0 : 6;
}

TEST_F(SalaRed, TheHostsStartClosesTheSessionToNewcomers) {
    int tuberia[2];
    ASSERT_EQ(pipe(tuberia), 0);
    ASSERT_EQ(fcntl(tuberia[0], F_SETFL, O_NONBLOCK), 0);
    const pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        close(tuberia[0]);
        _exit(Recien(ip, tuberia[1]));
    }
    close(tuberia[1]);
    {
        CMaquina m;
        Hospedar(m, ip, u"Ana");
        std::string visto;
        ASSERT_TRUE(m.Hasta([&] {
            LeerDisponible(tuberia[0], &visto);
            return !visto.empty();
        }));
        // Alone and ready, the host counts down and starts.
        m.Clic("Aceptar");
        ASSERT_TRUE(m.Hasta([&] { return !m.shell.modosPedidos.empty(); }));
        int estado = 0;
        ASSERT_TRUE(m.Hasta([&] { return waitpid(hijo, &estado, WNOHANG) == hijo; }));
        EXPECT_EQ(WEXITSTATUS(estado), 0);
    }
    close(tuberia[0]);
}

}  // namespace
