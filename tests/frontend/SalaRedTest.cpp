// Two network lobbies on 127.0.0.1, the client in a forked process, each with its own network
// layer and menus: the host creates a session, the client types the address and joins; a colour
// click of the client onto a taken colour, a rename onto a taken name, the ready marks, an
// un-ready that stops the countdown, and the start, which gives both machines the same setup.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "base/SistemaFicheros.h"
#include "base/TablaTextos.h"
#include "frontend/Configuracion.h"
#include "frontend/GestorMenus.h"
#include "frontend/MensajesPartidaRed.h"
#include "frontend/MenuPartidaRed.h"
#include "frontend/MenuPartidas.h"
#include "frontend/ReceptorRedMenu.h"
#include "frontend/ShellPrueba.h"
#include "orders/BufferMensaje.h"
#include "orders/ConexionDirectPlay.h"
#include "platform/NetTransport.h"
#include "platform/Time.h"
#include "tests/app/RedLoopback.h"
#include "world/DefinicionesMuestra.h"

namespace {

constexpr uint32_t kLimiteMs = 20000;

// One machine: its settings, menus and receiver, ticked with the clock.
class CMaquina {
public:
    CMaquina() {
        shell.perfil = "Jugador";
        EXPECT_EQ(receptor.Init(nullptr), 0);
        EXPECT_EQ(gestor.Init(nullptr, nullptr), 0);
        gestor.Tick(plat::TickCount());
    }
    ~CMaquina() {
        gestor.End();
        receptor.End();
    }
    void Ir(const char* menu, int32_t codigo) {
        gestor.PedirMenu(menu, codigo);
        Paso();
    }
    void Paso() {
        gestor.Tick(plat::TickCount());
        plat::SleepMs(5);
    }
    bool Hasta(const std::function<bool()>& hecho) {
        return red_loopback::Hasta(kLimiteMs, [&] {
            Paso();
            return hecho();
        });
    }
    CVentanaGUI* Menu() const { return gestor.DarMenuActual(); }
    CMenuPartidaRed* Sala() const { return dynamic_cast<CMenuPartidaRed*>(Menu()); }
    void Clic(const char* control) {
        CVentanaGUI* menu = Menu();
        CControlGUI* origen = menu != nullptr ? menu->BuscarHijo(control) : nullptr;
        if (origen != nullptr) {
            static_cast<void>(menu->NotificarEvento({origen, kEventoWidget, 1}));
        }
    }
    void Escribir(const char* control, const char16_t* texto) {
        if (CControlGUI* edit = Menu() != nullptr ? Menu()->BuscarHijo(control) : nullptr) {
            edit->PonerTextoW(texto);
        }
    }
    // The player of that machine's own row in this lobby.
    const TJugadorMenu* Jugador(const char16_t* nombre) const {
        const CMenuPartidaRed* sala = Sala();
        for (int32_t i = 0; sala != nullptr && i < sala->DarNumJugadores(); i++) {
            if (std::u16string(sala->DarJugador(i)->nombre) == nombre) {
                return sala->DarJugador(i);
            }
        }
        return nullptr;
    }

    CShellPrueba shell;
    CReceptorRedMenu receptor;
    CGestorMenus gestor;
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

// The network layer started over the loopback and a free port; the text a client types.
std::string EmpezarRed() {
    PonerCreadorTransporteDirectPlay(plat::CreateNetTransport);
    EXPECT_EQ(IniciarDirectPlay(), 0);
    char puerto[16];
    std::snprintf(puerto, sizeof puerto, "%u", red_loopback::PuertoLibre());
    return std::string("127.0.0.1 PUERTO:") + puerto;
}

// This process hosts a session of that player.
void Hospedar(CMaquina& m, const std::string& ip, const char16_t* jugador) {
    ASSERT_EQ(EnumerarProveedores(), 0);
    ASSERT_EQ(InicializarConexion(BuscarProveedorPorTipo(kProveedorTCPIP),
                                  ("DIRECCION:" + ip).c_str()),
              0);
    ASSERT_EQ(CrearSesion(u"Sala", jugador, 8), 0);
    m.Ir("MenuPartidaRed", MENU_PARTIDA_RED);
    ASSERT_NE(m.Sala(), nullptr);
}

// The client types the address, joins as Bea and waits in the lobby until it was accepted and
// knows both players. 0, or how far it got.
int Unirse(CMaquina& m, const std::string& ip) {
    m.Ir("MenuMultiplayer", MENU_MULTIPLAYER);
    const std::u16string texto(ip.begin(), ip.end());
    m.Escribir("EdIP", texto.c_str());
    m.Clic("Aceptar");
    if (!m.Hasta([&] { return m.gestor.DarCodigoActual() == MENU_PARTIDAS; })) return 2;
    m.Escribir("EdNombreMaquina", u"Bea");
    if (!m.Hasta([&] { return NumSesiones() > 0 && dynamic_cast<CMenuPartidas*>(m.Menu()) &&
                              dynamic_cast<CMenuPartidas*>(m.Menu())->DarSeleccion() >= 0; })) {
        return 3;
    }
    m.Clic("Unir");
    return m.Hasta([&] { return m.Sala() != nullptr && m.Sala()->Aceptado() && m.Jugador(u"Bea") &&
                                m.Jugador(u"Ana") && m.Jugador(u"Bea")->color == 2; })
               ? 0
               : 4;
}

// The client's side; its exit code tells how far it got.
int Cliente(const std::string& ip, int tuberia) {
    CMaquina m;
    DarConfiguracion()->COLOR_MP = 2;
    if (const int paso = Unirse(m, ip); paso != 0) return paso;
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

TEST(SalaRed, TwoLobbiesAgreeOnColoursNamesReadyMarksAndTheStart) {
    const char* raiz = DarRaizDatos();
    const std::string raizAnterior = raiz != nullptr ? raiz : "";
    CDefinicionesMuestra definiciones;
    PonerRaizDatos(VARNHOLT_DATA);
    ASSERT_EQ(CargarTextos("Textos"), 0);
    DarConfiguracion()->Vaciar();
    const std::string ip = EmpezarRed();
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
        EXPECT_EQ(DarConfiguracion()->tipoPartida, kTipoPartidaRed);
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
    TerminarDirectPlay();
    PonerCreadorTransporteDirectPlay(nullptr);
    DescargarTextos();
    DarConfiguracion()->Vaciar();
    PonerRaizDatos(raizAnterior.c_str());
}

TEST(SalaRed, AKickedClientGoesBackToTheSessionList) {
    const char* raiz = DarRaizDatos();
    const std::string raizAnterior = raiz != nullptr ? raiz : "";
    CDefinicionesMuestra definiciones;
    PonerRaizDatos(VARNHOLT_DATA);
    DarConfiguracion()->Vaciar();
    const std::string ip = EmpezarRed();
    const pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        CMaquina m;
        DarConfiguracion()->COLOR_MP = 2;
        if (const int paso = Unirse(m, ip); paso != 0) _exit(paso);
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
    TerminarDirectPlay();
    PonerCreadorTransporteDirectPlay(nullptr);
    DarConfiguracion()->Vaciar();
    PonerRaizDatos(raizAnterior.c_str());
}

}  // namespace
