// The real program on a copy of the sample data tree, started from the folder that holds it as the
// run command does (its "data" folder is the data root): it starts, opens its window, plays its
// intro where the user sees it, refuses a second copy and ends cleanly when the system asks it to
// quit (SIGTERM, which SDL turns into a quit event), even while its settings lock the close button
// or a message box is open, whose window's close button also ends it. When the X server goes
// away under it, it ends at once with a message.
#include <fcntl.h>
#include <gtest/gtest.h>

#include "../tools/MuertosMuestra.h"
#include "../tools/TablaModelosMuestra.h"
// After GoogleTest: Xlib's short macros would rename its names.
#include "tests/CarpetasPrueba.h"
#include "tests/platform/PantallaX.h"
#include "tests/app/gl/SueloMuestra.h"
#include "tests/app/gl/VistaGuardada.h"
#include <X11/keysym.h>
#include "tests/video/MediosPrueba.h"
#include "render/draw/ImagenPrueba.h"
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The program's environment: this one with the given variables replaced. The program keeps the
// GL tests' leak checker settings.
std::vector<std::string> Entorno(const std::vector<std::string>& cambios) {
    std::vector<std::string> entorno;
    const auto cambiada = [&](const char* variable) {
        for (const std::string& cambio : cambios) {
            const size_t igual = cambio.find('=') + 1;
            if (std::strncmp(variable, cambio.c_str(), igual) == 0) return true;
        }
        return false;
    };
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (!cambiada(*variable)) {
            entorno.emplace_back(*variable);
        }
    }
    entorno.insert(entorno.end(), cambios.begin(), cambios.end());
    return entorno;
}

std::vector<char*> Punteros(std::vector<std::string>& textos) {
    std::vector<char*> punteros;
    for (std::string& texto : textos) {
        punteros.push_back(texto.data());
    }
    punteros.push_back(nullptr);
    return punteros;
}

struct TLanzamiento {
    std::vector<std::string> opciones;
    std::vector<std::string> entorno;  // variables that replace this process's
    std::string salidaErrores;         // file that receives standard error (empty: this one's)
    std::string carpeta;               // where it starts: its data root is "data" there
};

// Starts the program; its process id, or -1.
pid_t Lanzar(const TLanzamiento& lanzamiento) {
    std::vector<std::string> argumentos = {std::string(VARNHOLT_BIN) + "/varnholt"};
    argumentos.insert(argumentos.end(), lanzamiento.opciones.begin(),
                      lanzamiento.opciones.end());
    std::vector<char*> argv = Punteros(argumentos);
    std::vector<std::string> entorno = Entorno(lanzamiento.entorno);
    std::vector<char*> envp = Punteros(entorno);
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addchdir_np(&acciones, lanzamiento.carpeta.c_str());
    if (!lanzamiento.salidaErrores.empty()) {
        posix_spawn_file_actions_addopen(&acciones, STDERR_FILENO,
                                         lanzamiento.salidaErrores.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &acciones, nullptr, argv.data(), envp.data()) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&acciones);
    return pid;
}

// Waits up to the limit for the process to end; its wait status, or -1 while it still runs.
int Esperar(pid_t pid, std::chrono::milliseconds limite) {
    const auto fin = std::chrono::steady_clock::now() + limite;
    do {
        int estado = 0;
        if (waitpid(pid, &estado, WNOHANG) == pid) {
            return estado;
        }
        std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < fin);
    return -1;
}

// Whether the process still runs; an ended one is left to Esperar to collect.
bool Vive(pid_t pid) {
    siginfo_t estado{};
    return waitid(P_PID, id_t(pid), &estado, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           estado.si_pid == 0;
}

void Acabar(pid_t pid) {
    if (Esperar(pid, 0ms) == -1) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

// Ends a started program that still runs when the test leaves early (a failed assertion): left
// running after its test, a copy whose display went away can spin, and it keeps the test's output
// open, so ctest waits for it past the test's end.
class CFinPrograma {
public:
    explicit CFinPrograma(const pid_t& pid) : pid_(pid) {}
    ~CFinPrograma() {
        if (pid_ > 0 && Vive(pid_)) Acabar(pid_);
    }
    CFinPrograma(const CFinPrograma&) = delete;
    CFinPrograma& operator=(const CFinPrograma&) = delete;

private:
    const pid_t& pid_;
};

std::string LeerFichero(const std::string& ruta) {
    std::ifstream fichero(ruta);
    std::ostringstream texto;
    texto << fichero.rdbuf();
    return texto.str();
}

// How long a state may take to come on a machine under full load before the test gives up.
constexpr auto kPlazo = 60s;

// Waits for a mapped window of the title on the display while the program runs; 0 when it never
// came.
Window EsperarVentana(const prueba::PantallaX& pantalla, pid_t pid, const std::string& titulo) {
    const auto fin = std::chrono::steady_clock::now() + kPlazo;
    while (std::chrono::steady_clock::now() < fin && Vive(pid)) {
        if (const Window ventana = pantalla.BuscarVentana(titulo)) return ventana;
        std::this_thread::sleep_for(20ms);
    }
    return 0;
}

// Sends the signal and waits for the end; the wait status, or -1 when the program did not end.
int TerminarCon(pid_t pid, int senal) {
    EXPECT_EQ(kill(pid, senal), 0);
    const int estado = Esperar(pid, kPlazo);
    Acabar(pid);
    return estado;
}

// How the profile asks the program to show itself: in a window, the test profile's own way, or in
// full screen at the 1024 x 768 a new player's profile holds.
enum class Pantalla { Ventana, Completa };

// A folder of the run's own, as the run command's: the sample data tree copied into its "data"
// folder, and a registry that names a profile of the tree, which may lock the system key
// combinations.
class EntornoPrograma {
public:
    explicit EntornoPrograma(bool teclasProtegidas, Pantalla pantalla = Pantalla::Ventana)
        : base_(fs::path(testing::TempDir()) / ("programa_" + std::to_string(getpid()))) {
        fs::remove_all(base_);
        fs::create_directories(base_ / "config" / "varnholt");
        fs::copy(VARNHOLT_DATA, base_ / "data", fs::copy_options::recursive);
        std::ofstream(base_ / "config" / "varnholt" / "registry")
            << "VARNHOLT-REGISTRY 1\n[Software\\Quendel\\Varnholt\\Config]\nPerfil=s:Prueba\n";
        fs::create_directories(base_ / "data" / "Perfiles");
        perfil_ << "{\r\n\t*VERSION 5\r\n\t*DISABLE_SPECIAL_KEYS " << (teclasProtegidas ? 1 : 0)
                << "\r\n"
                << (pantalla == Pantalla::Completa
                        ? "\t*GAMEFS 1\r\n\t*GAME_RES 2\r\n\t*GAME_BPP 16\r\n"
                        : "");
        EscribirPerfil();
    }
    ~EntornoPrograma() { fs::remove_all(base_); }
    EntornoPrograma(const EntornoPrograma&) = delete;
    EntornoPrograma& operator=(const EntornoPrograma&) = delete;

    // A start of the program in this folder.
    TLanzamiento Lanzamiento(std::vector<std::string> entorno, std::string salidaErrores) const {
        entorno.push_back("XDG_CONFIG_HOME=" + (base_ / "config").string());
        return TLanzamiento{{"-nonStop"}, std::move(entorno), std::move(salidaErrores),
                            base_.string()};
    }
    fs::path Datos() const { return base_ / "data"; }
    // The profile's single-player level; with none the profile plays level 0.
    void PonerNivelUnJugador(int nivel) {
        perfil_ << "\t*LEVEL_SP " << nivel << "\r\n";
        EscribirPerfil();
    }

private:
    void EscribirPerfil() const {
        std::ofstream(base_ / "data" / "Perfiles" / "Prueba.usr", std::ios::binary)
            << perfil_.str() << "}\r\n";
    }

    fs::path base_;
    std::ostringstream perfil_;  // the profile's keys, without the closing brace
};

// The X core fonts of Debian's xfonts-base. With them on its font path, the server lets SDL draw
// its own message box; with only the server's built-in fonts, SDL runs an outside box program.
constexpr const char* kFuentesX = "/usr/share/fonts/X11/misc";
enum class FuentesX { Integradas, Nucleo };

// An X server of the test's own on the first free display number; it goes away when asked to or
// when the object does. Its font path is set, so what kind of box a program gets on it does not
// depend on the fonts the machine holds.
class ServidorX {
public:
    explicit ServidorX(const std::string& pantalla = "1024x768x24",
                       FuentesX fuentes = FuentesX::Integradas)
        : rutaFuentes_(fuentes == FuentesX::Nucleo ? std::string(kFuentesX) + ",built-ins"
                                                   : "built-ins") {
        for (int numero = 90; numero < 190 && pid_ <= 0; ++numero) {
            Arrancar(numero, pantalla);
        }
    }
    ~ServidorX() { Matar(); }
    ServidorX(const ServidorX&) = delete;
    ServidorX& operator=(const ServidorX&) = delete;

    bool Funciona() const { return pid_ > 0; }
    std::string Pantalla() const { return ":" + std::to_string(numero_); }
    // SIGTERM lets the server take its lock file and socket away, so later runs find the
    // number free again.
    void Matar() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    static fs::path Socket(int numero) {
        return "/tmp/.X11-unix/X" + std::to_string(numero);
    }

    // Starts Xvfb on the display when it is free, and waits until it accepts clients. The server
    // writes its number on the pipe only once it holds the display: the socket alone may be
    // another test's server that took the number first, and that one goes away with its test.
    void Arrancar(int numero, const std::string& tamano) {
        if (fs::exists(Socket(numero)) ||
            fs::exists("/tmp/.X" + std::to_string(numero) + "-lock")) {
            return;
        }
        int tubo[2];
        if (pipe2(tubo, O_CLOEXEC) != 0) {
            return;
        }
        std::string pantalla = ":" + std::to_string(numero);
        // No reset when the last client leaves: the program and the screen captures connect
        // one after another, and one connecting in that moment was refused.
        std::vector<std::string> argumentos = {"Xvfb",    pantalla, "-displayfd", "3",
                                               "-screen", "0",      tamano,       "-nolisten",
                                               "tcp",     "-fp",    rutaFuentes_, "-noreset"};
        std::vector<char*> argv = Punteros(argumentos);
        posix_spawn_file_actions_t acciones;
        posix_spawn_file_actions_init(&acciones);
        posix_spawn_file_actions_addopen(&acciones, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&acciones, tubo[1], 3);
        pid_t pid = -1;
        const bool lanzado =
            posix_spawnp(&pid, "Xvfb", &acciones, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&acciones);
        close(tubo[1]);
        const bool suyo = lanzado && NumeroEscrito(tubo[0]);
        close(tubo[0]);
        if (suyo) {
            pid_ = pid;
            numero_ = numero;
        } else if (lanzado) {
            // Another server took the number first, or this one never came up.
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    // Whether the server wrote its display number on the pipe within a while; an end of the
    // pipe first means it ended. The number and its line end come in two writes, and a server
    // whose second write finds the pipe closed ends with a fatal error: read up to the line end.
    static bool NumeroEscrito(int lectura) {
        pollfd espera{lectura, POLLIN, 0};
        char letra = '\0';
        while (letra != '\n') {
            if (poll(&espera, 1, 10000) != 1 || read(lectura, &letra, 1) != 1) {
                return false;
            }
        }
        return true;
    }

    std::string rutaFuentes_;
    pid_t pid_ = -1;
    int numero_ = -1;
};

// The status of a program that ended by itself with the code.
void ComprobarSalida(int estado, int codigo) {
    ASSERT_NE(estado, -1) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(estado)) << "ended by signal " << WTERMSIG(estado);
    EXPECT_EQ(WEXITSTATUS(estado), codigo);
}

TEST(Programa, CorreYTerminaCuandoElSistemaLoPide) {
    const prueba::PantallaX pantalla;
    ASSERT_TRUE(pantalla.Abierta()) << "no X display";
    const std::string errores = testing::TempDir() + "varnholt_segunda_" +
                                std::to_string(getpid()) + ".txt";
    for (bool teclasProtegidas : {false, true}) {
        SCOPED_TRACE(teclasProtegidas ? "system keys locked" : "system keys free");
        const EntornoPrograma entorno(teclasProtegidas);
        const pid_t pid = Lanzar(entorno.Lanzamiento({}, ""));
        ASSERT_GT(pid, 0);
        ASSERT_NE(EsperarVentana(pantalla, pid, "Varnholt"), 0u) << "no window";

        // A second copy brings the first forward and ends at once, says so, with code 0.
        const pid_t segunda = Lanzar(entorno.Lanzamiento({}, errores));
        ASSERT_GT(segunda, 0);
        const int estadoSegunda = Esperar(segunda, kPlazo);
        Acabar(segunda);
        ComprobarSalida(estadoSegunda, 0);
        EXPECT_NE(LeerFichero(errores).find("already running"), std::string::npos)
            << LeerFichero(errores);
        EXPECT_TRUE(Vive(pid));

        ComprobarSalida(TerminarCon(pid, SIGTERM), 0);
    }
    fs::remove(errores);
}

bool EsRojo(uint32_t pixel) {
    return prueba::Rojo(pixel) > 200 && prueba::Verde(pixel) < 60 && prueba::Azul(pixel) < 60;
}

bool EsBlanco(uint32_t pixel) {
    return prueba::Rojo(pixel) > 200 && prueba::Verde(pixel) > 200 && prueba::Azul(pixel) > 200;
}

// Captures the window as the X server shows it until the condition holds for one capture, while
// the program runs; false when it never did. Captures come a little apart, as the other waits
// poll: back to back, they and the server took a core the program needs to get there. A wait
// for a state that stays on the screen a while may capture less often.
template <typename Condicion>
bool EsperarCaptura(const prueba::PantallaX& pantalla, Window ventana, pid_t pid,
                    Condicion condicion, std::chrono::milliseconds plazo = kPlazo,
                    std::chrono::milliseconds pausa = 20ms) {
    const auto fin = std::chrono::steady_clock::now() + plazo;
    prueba::TCapturaX captura;
    while (std::chrono::steady_clock::now() < fin && Vive(pid)) {
        if (pantalla.Capturar(ventana, captura) && condicion(captura)) return true;
        std::this_thread::sleep_for(pausa);
    }
    return false;
}

// What the user sees, read from the X server as a screenshot tool reads it: the intro's frames
// (here a red one), then the menu's frame with the game's white arrow, in a window that lies
// wholly on the screen smaller than the window the game asks for.
TEST(Programa, LaIntroYElMenuLleganALaPantalla) {
    ServidorX servidor("800x600x24");
    ASSERT_TRUE(servidor.Funciona()) << "no Xvfb could be started";
    const prueba::PantallaX pantalla(servidor.Pantalla().c_str());
    ASSERT_TRUE(pantalla.Abierta());
    const EntornoPrograma entorno(false);
    prueba::EscribirAvi((entorno.Datos() / "Videos" / "logos.avi").string(), 4.0);
    const pid_t pid = Lanzar(entorno.Lanzamiento({"DISPLAY=" + servidor.Pantalla()}, ""));
    ASSERT_GT(pid, 0);
    const CFinPrograma fin(pid);
    const Window ventana = EsperarVentana(pantalla, pid, "Varnholt");
    ASSERT_NE(ventana, 0u) << "no window";

    const auto mitadRoja = [](const prueba::TCapturaX& c) {
        return c.Contar(EsRojo) > c.ancho * c.alto / 2;
    };
    EXPECT_TRUE(EsperarCaptura(pantalla, ventana, pid, mitadRoja)) << "the intro never showed";
    const auto menu = [](const prueba::TCapturaX& c) {
        return c.Contar(EsRojo) == 0 && c.Contar(EsBlanco) > 20;
    };
    EXPECT_TRUE(EsperarCaptura(pantalla, ventana, pid, menu)) << "no menu frame with the arrow";

    int x = 0, y = 0, ancho = 0, alto = 0;
    ASSERT_TRUE(pantalla.Geometria(ventana, x, y, ancho, alto));
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_LE(x + ancho, 800);
    EXPECT_LE(y + alto, 600);
    ComprobarSalida(TerminarCon(pid, SIGTERM), 0);
}

// The share of a rectangle's pixels (from the first corner up to the second) that meet a
// condition on their position, in percent.
template <typename Condicion>
int PorcentajeEnZona(int x0, int y0, int x1, int y1, Condicion condicion) {
    int cumplen = 0;
    int total = 0;
    for (int y = y0; y < y1; y++) {
        for (int x = x0; x < x1; x++) {
            cumplen += condicion(x, y) ? 1 : 0;
            total++;
        }
    }
    return total > 0 ? cumplen * 100 / total : 0;
}

// The share of the middle third's pixels that meet a condition on their position, in percent.
template <typename Condicion>
int PorcentajeEnMedio(const prueba::TCapturaX& c, Condicion condicion) {
    return PorcentajeEnZona(c.ancho / 3, c.alto / 3, 2 * c.ancho / 3, 2 * c.alto / 3, condicion);
}

int SueloEnMedio(const prueba::TCapturaX& c) {
    return PorcentajeEnMedio(c, [&c](int x, int y) { return prueba::EsSuelo(c.Pixel(x, y)); });
}

// Whether two pixels differ by more than a little (the clouds' shadows drift over the ground).
bool Distintos(uint32_t a, uint32_t b) {
    return std::abs(prueba::Rojo(a) - prueba::Rojo(b)) > 40 ||
           std::abs(prueba::Verde(a) - prueba::Verde(b)) > 40 ||
           std::abs(prueba::Azul(a) - prueba::Azul(b)) > 40;
}

// The middle third's pixels that differ from another capture's, in percent.
int CambioEnMedio(const prueba::TCapturaX& c, const prueba::TCapturaX& antes) {
    return PorcentajeEnMedio(
        c, [&](int x, int y) { return Distintos(c.Pixel(x, y), antes.Pixel(x, y)); });
}

// The interface panel's own colour where nothing is drawn over it.
bool EsPanel(uint32_t pixel) {
    return std::abs(prueba::Rojo(pixel) - 0x20) < 12 && std::abs(prueba::Verde(pixel) - 0x28) < 12 &&
           std::abs(prueba::Azul(pixel) - 0x30) < 12;
}

// The share of the rows from one height to another whose pixels meet the condition, in percent.
template <typename Condicion>
int PorcentajeEnFilas(const prueba::TCapturaX& c, int desde, int hasta, Condicion condicion) {
    int cumplen = 0;
    for (int y = desde; y < hasta; y++) {
        for (int x = 0; x < c.ancho; x++) cumplen += condicion(c.Pixel(x, y)) ? 1 : 0;
    }
    return (hasta - desde) * c.ancho > 0 ? cumplen * 100 / ((hasta - desde) * c.ancho) : 0;
}

// Black, or nearly: the band is drawn black over the view as it comes in.
bool EsOscuro(uint32_t pixel) {
    return prueba::Rojo(pixel) < 16 && prueba::Verde(pixel) < 16 && prueba::Azul(pixel) < 16;
}

// Rows at the top and the bottom of the view that the scene's bands cover once they are in.
constexpr int kFilasBanda = 8;

// The sample mission's opening scene on the screen: its black bands over the top and the bottom
// of the view, the ground between them.
bool ConBandas(const prueba::TCapturaX& c) {
    return PorcentajeEnFilas(c, 0, kFilasBanda, EsOscuro) > 90 &&
           PorcentajeEnFilas(c, c.alto - kFilasBanda, c.alto, EsOscuro) > 90 && SueloEnMedio(c) > 50;
}

// The mission as the player plays it: the interface panel back along the bottom, where the
// scene's band was.
bool SinBandas(const prueba::TCapturaX& c) {
    return PorcentajeEnFilas(c, c.alto - kFilasBanda, c.alto, EsPanel) > 50;
}

// The program started from the command line on an X server of its own, with its window: on the
// sample mission unless other options are given.
struct TMisionEnPantalla {
    ServidorX servidor;
    prueba::PantallaX pantalla;
    EntornoPrograma entorno;
    pid_t pid = -1;
    CFinPrograma fin{pid};
    Window ventana = 0;

    explicit TMisionEnPantalla(const std::string& tamano = "1024x768x24",
                               Pantalla modo = Pantalla::Ventana)
        : servidor(tamano), pantalla(servidor.Pantalla().c_str()), entorno(false, modo) {}

    void Empezar() { Empezar({"-juego", "-mision:Misiones/Romanos/Romanos01.MSS"}); }
    // With other options: none leaves the program at its menus.
    void Empezar(const std::vector<std::string>& opciones) {
        ASSERT_TRUE(servidor.Funciona()) << "no Xvfb could be started";
        ASSERT_TRUE(pantalla.Abierta());
        TLanzamiento lanzamiento = entorno.Lanzamiento({"DISPLAY=" + servidor.Pantalla()}, "");
        lanzamiento.opciones.insert(lanzamiento.opciones.end(), opciones.begin(), opciones.end());
        pid = Lanzar(lanzamiento);
        ASSERT_GT(pid, 0);
        ventana = EsperarVentana(pantalla, pid, "Varnholt");
        ASSERT_NE(ventana, 0u) << "no window";
    }
    // Waits for the mission's view, then for its opening scene to hand the game to the player,
    // each in the time a state may take; false when either never came.
    bool EsperarFinEscena() const {
        return EsperarVista() && EsperarCaptura(pantalla, ventana, pid, SinBandas);
    }
    // Waits for the mission's view: ground over a good part of the window.
    bool EsperarVista() const {
        const auto mision = [](const prueba::TCapturaX& c) {
            return c.Contar(prueba::EsSuelo) > c.ancho * c.alto / 4;
        };
        return EsperarCaptura(pantalla, ventana, pid, mision);
    }
};

// The sample mission started from the command line plays on the screen; once its opening scene
// is over, Escape pressed on the window opens the in-game menu over the middle of the view, and
// Escape again resumes play.
TEST(Programa, LaMisionSeJuegaYEscapeAbreYCierraElMenu) {
    TMisionEnPantalla programa;
    ASSERT_NO_FATAL_FAILURE(programa.Empezar());
    const prueba::PantallaX& pantalla = programa.pantalla;
    const pid_t pid = programa.pid;
    const Window ventana = programa.ventana;
    ASSERT_TRUE(programa.EsperarFinEscena()) << "the mission never played";

    // The view of the mission: ground over the middle. The capture is kept to compare the menu
    // with, and the menu's to see it go.
    prueba::TCapturaX juego;
    const auto mision = [&juego](const prueba::TCapturaX& c) {
        juego = c;
        return c.Contar(prueba::EsSuelo) > c.ancho * c.alto / 4 && SueloEnMedio(c) > 50;
    };
    ASSERT_TRUE(EsperarCaptura(pantalla, ventana, pid, mision)) << "the mission never showed";
    prueba::TCapturaX menu;
    // The menu covers part of the middle: less ground there than in play, the camera's easing
    // aside.
    const auto menuEnMedio = [&juego, &menu](const prueba::TCapturaX& c) {
        menu = c;
        return c.ancho == juego.ancho && c.alto == juego.alto && CambioEnMedio(c, juego) > 20 &&
               SueloEnMedio(c) < SueloEnMedio(juego) - 15;
    };
    ASSERT_TRUE(pantalla.PulsarTecla(ventana, XK_Escape));
    EXPECT_TRUE(EsperarCaptura(pantalla, ventana, pid, menuEnMedio)) << "no in-game menu";
    ASSERT_TRUE(pantalla.PulsarTecla(ventana, XK_Escape));
    const auto vuelta = [&menu](const prueba::TCapturaX& c) {
        return c.ancho == menu.ancho && c.alto == menu.alto && CambioEnMedio(c, menu) > 20 &&
               SueloEnMedio(c) > 50;
    };
    EXPECT_TRUE(EsperarCaptura(pantalla, ventana, pid, vuelta)) << "play did not resume";
    ComprobarSalida(TerminarCon(pid, SIGTERM), 0);
}

// A lit pixel of the Romans' red cloth: red well above green and blue, as neither the ground,
// the wood nor the deer are.
bool EsTelaRomana(uint32_t pixel) {
    return prueba::Rojo(pixel) > 90 && prueba::Verde(pixel) * 2 < prueba::Rojo(pixel) &&
           prueba::Azul(pixel) * 2 < prueba::Rojo(pixel);
}

// The Romans' red pixels of the view above the panel, and how many colours they have.
struct TTelaRomana {
    int pixeles = 0;
    size_t colores = 0;
};

TTelaRomana TelaRomanaEnVista(const prueba::TCapturaX& c) {
    constexpr int kAltoPanel = 150;
    TTelaRomana tela;
    std::vector<uint32_t> colores;
    for (int y = 0; y < c.alto - kAltoPanel; y++) {
        for (int x = 0; x < c.ancho; x++) {
            if (EsTelaRomana(c.Pixel(x, y))) {
                tela.pixeles++;
                colores.push_back(c.Pixel(x, y));
            }
        }
    }
    std::sort(colores.begin(), colores.end());
    tela.colores = size_t(std::unique(colores.begin(), colores.end()) - colores.begin());
    return tela;
}

// The player's army in the view: the soldiers' models cover a good part of it in the many shades
// of their lit cloth, not a few marks. The last capture looked at is kept.
struct TEjercitoEnVista {
    prueba::TCapturaX* vista;
    bool operator()(const prueba::TCapturaX& c) const {
        *vista = c;
        const TTelaRomana tela = TelaRomanaEnVista(c);
        return tela.pixeles > c.ancho * c.alto / 100 && tela.colores > 50;
    }
};

// The player's army on the screen at each window size: once the sample mission's opening scene
// has handed it the game, X selects every troop of the player's and Space brings the camera over
// them; the soldiers' models then show. The capture is kept in the build's "render-vistas" folder
// for a person to look at.
class TropasEnPantalla : public testing::TestWithParam<const char*> {};

TEST_P(TropasEnPantalla, LosSoldadosDelJugadorSeVenConSusModelos) {
    TMisionEnPantalla programa(std::string(GetParam()) + "x24");
    ASSERT_NO_FATAL_FAILURE(programa.Empezar());
    const prueba::PantallaX& pantalla = programa.pantalla;
    const pid_t pid = programa.pid;
    const Window ventana = programa.ventana;
    ASSERT_TRUE(programa.EsperarFinEscena()) << "the mission never played";
    prueba::TCapturaX vista;
    const TEjercitoEnVista ejercito{&vista};
    ASSERT_TRUE(pantalla.PulsarTecla(ventana, XK_x));
    ASSERT_TRUE(pantalla.PulsarTecla(ventana, XK_space));
    const bool visto = EsperarCaptura(pantalla, ventana, pid, ejercito);
    GuardarCaptura(std::string("programa-tropas-") + GetParam(), vista);
    EXPECT_TRUE(visto) << "the army's soldiers never showed: " << TelaRomanaEnVista(vista).pixeles
                       << " red pixels in " << TelaRomanaEnVista(vista).colores << " colours";
    ComprobarSalida(TerminarCon(pid, SIGTERM), 0);
}

INSTANTIATE_TEST_SUITE_P(Programa, TropasEnPantalla, testing::Values("1024x768", "1280x1024"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string("En") + info.param;
                         });

// Keys pressed during the sample mission's opening scene (select all, jump to the selection) do
// not stop it: its band goes as the script says, and the army stands in the view the flight ends
// on.
TEST(Programa, LasTeclasDuranteLaEscenaNoLaDetienen) {
    constexpr auto kTrasLaEscena = 10s;
    TMisionEnPantalla programa;
    ASSERT_NO_FATAL_FAILURE(programa.Empezar());
    const prueba::PantallaX& pantalla = programa.pantalla;
    const pid_t pid = programa.pid;
    const Window ventana = programa.ventana;
    ASSERT_TRUE(programa.EsperarVista()) << "the mission never showed";
    ASSERT_TRUE(EsperarCaptura(pantalla, ventana, pid, ConBandas)) << "no scene seen";
    ASSERT_TRUE(pantalla.PulsarTecla(ventana, XK_x));
    ASSERT_TRUE(pantalla.PulsarTecla(ventana, XK_space));
    ASSERT_TRUE(EsperarCaptura(pantalla, ventana, pid, SinBandas)) << "the scene never ended";
    prueba::TCapturaX vista;
    const bool visto = EsperarCaptura(pantalla, ventana, pid, TEjercitoEnVista{&vista},
                                      kTrasLaEscena);
    GuardarCaptura("programa-tropas-tras-escena", vista);
    EXPECT_TRUE(visto) << "the army never showed after the scene: "
                       << TelaRomanaEnVista(vista).pixeles << " red pixels";
    ComprobarSalida(TerminarCon(pid, SIGTERM), 0);
}

// On a screen larger than the layouts were drawn for, the sample mission's interface panel lies
// along the bottom edge of the window over its whole width, with no band of the bare frame
// under it, and none of it floats where a 1024 x 768 window's bottom would be.
TEST(Programa, ElPanelDeLaMisionOcupaElBordeInferiorA1280x1024) {
    TMisionEnPantalla programa("1280x1024x24");
    ASSERT_NO_FATAL_FAILURE(programa.Empezar());
    const prueba::PantallaX& pantalla = programa.pantalla;
    const pid_t pid = programa.pid;
    const Window ventana = programa.ventana;
    ASSERT_TRUE(programa.EsperarFinEscena()) << "the mission never played";

    prueba::TCapturaX ultima;
    const auto panelAbajo = [&ultima](const prueba::TCapturaX& c) {
        ultima = c;
        return c.ancho == 1280 && c.alto == 1024 &&
               PorcentajeEnFilas(c, c.alto - 80, c.alto, EsPanel) > 70 &&
               PorcentajeEnFilas(c, 700, 760, EsPanel) < 10;
    };
    EXPECT_TRUE(EsperarCaptura(pantalla, ventana, pid, panelAbajo))
        << "no panel along the bottom of the " << ultima.ancho << " x " << ultima.alto
        << " window; panel colour in its bottom rows "
        << (ultima.alto > 80 ? PorcentajeEnFilas(ultima, ultima.alto - 80, ultima.alto, EsPanel) : 0)
        << "%";
    ComprobarSalida(TerminarCon(pid, SIGTERM), 0);
}

// The menus' background colour.
bool EsFondoMenus(uint32_t pixel) {
    return std::abs(prueba::Rojo(pixel) - 0x88) < 8 && std::abs(prueba::Verde(pixel) - 0x88) < 8 &&
           prueba::Azul(pixel) > 240;
}

// A point of the window.
struct TPuntoX {
    int x = 0;
    int y = 0;
    bool operator==(const TPuntoX&) const = default;
};

// A menu's panel: its layout's size, centred on the window.
struct TMenuX {
    int ancho;
    int alto;
};
constexpr TMenuX kMenuPrincipal{300, 300};
constexpr TMenuX kMenuUnJugador{300, 380};
constexpr TMenuX kMenuCampanya{600, 440};
constexpr TMenuX kMenuSecuencias{620, 450};

// The point of the window at a place of the menu's panel.
TPuntoX EnMenu(const prueba::TCapturaX& c, TMenuX menu, int x, int y) {
    return TPuntoX{(c.ancho - menu.ancho) / 2 + x, (c.alto - menu.alto) / 2 + y};
}

// Whether the menu's panel is the one shown: its top left corner lies on the menus' background
// just outside and on the panel just inside.
bool MenuAbierto(const prueba::TCapturaX& c, TMenuX menu) {
    const TPuntoX esquina = EnMenu(c, menu, 0, 0);
    return esquina.x >= 3 && esquina.y >= 3 &&
           EsFondoMenus(c.Pixel(esquina.x - 3, esquina.y - 3)) &&
           !EsFondoMenus(c.Pixel(esquina.x + 3, esquina.y + 3));
}

// From the main menu Enter alone leads into the sample mission: one player, the campaign, its
// first mission.
TEST(Programa, LosMenusLlevanALaMisionDeMuestra) {
    ServidorX servidor;
    ASSERT_TRUE(servidor.Funciona()) << "no Xvfb could be started";
    const prueba::PantallaX pantalla(servidor.Pantalla().c_str());
    ASSERT_TRUE(pantalla.Abierta());
    const EntornoPrograma entorno(false);
    const pid_t pid = Lanzar(entorno.Lanzamiento({"DISPLAY=" + servidor.Pantalla()}, ""));
    ASSERT_GT(pid, 0);
    const CFinPrograma fin(pid);
    const Window ventana = EsperarVentana(pantalla, pid, "Varnholt");
    ASSERT_NE(ventana, 0u) << "no window";
    // Each menu takes its key once it shows: a key pressed before would go to the one before.
    for (const TMenuX menu : {kMenuPrincipal, kMenuUnJugador, kMenuCampanya}) {
        const auto abierto = [menu](const prueba::TCapturaX& c) { return MenuAbierto(c, menu); };
        ASSERT_TRUE(EsperarCaptura(pantalla, ventana, pid, abierto))
            << "no " << menu.ancho << " x " << menu.alto << " menu";
        ASSERT_TRUE(pantalla.PulsarTecla(ventana, XK_Return));
    }
    const auto mision = [](const prueba::TCapturaX& c) {
        return c.Contar(prueba::EsSuelo) > c.ancho * c.alto / 4 && SueloEnMedio(c) > 50;
    };
    EXPECT_TRUE(EsperarCaptura(pantalla, ventana, pid, mision)) << "the mission never showed";
    ComprobarSalida(TerminarCon(pid, SIGTERM), 0);
}

// --- the first view and the mouse in the sample mission ---

// The frame of the badge an own troop shows over its head while it is selected or the pointer is
// near it.
bool EsIconoPropio(uint32_t pixel) {
    const auto cerca = [](int canal) { return std::abs(canal - 0xC8) < 6; };
    return cerca(prueba::Rojo(pixel)) && cerca(prueba::Verde(pixel)) && cerca(prueba::Azul(pixel));
}

bool EsNegro(uint32_t pixel) {
    return pixel == 0;
}

int Distancia(const TPuntoX& a, const TPuntoX& b) {
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

// A group of pixels that meet a condition, each within a distance of the group's first pixel.
struct TGrupoX {
    TPuntoX centro;
    int pixeles = 0;
};

// The groups of at least the minimum of pixels meeting the condition in the rows above the height
// given, in the order of their first pixels, top to bottom.
template <typename Condicion>
std::vector<TGrupoX> Grupos(const prueba::TCapturaX& c, int alto, Condicion condicion, int radio,
                            int minimo) {
    struct TGrupo {
        TPuntoX primero;
        int sumaX = 0;
        int sumaY = 0;
        int cuenta = 0;
    };
    std::vector<TGrupo> grupos;
    for (int y = 0; y < alto; y++) {
        for (int x = 0; x < c.ancho; x++) {
            if (!condicion(c.Pixel(x, y))) continue;
            auto grupo = std::find_if(grupos.begin(), grupos.end(), [&](const TGrupo& g) {
                return Distancia(g.primero, TPuntoX{x, y}) < radio;
            });
            if (grupo == grupos.end()) grupo = grupos.insert(grupos.end(), TGrupo{{x, y}});
            grupo->sumaX += x;
            grupo->sumaY += y;
            grupo->cuenta++;
        }
    }
    std::vector<TGrupoX> encontrados;
    for (const TGrupo& g : grupos) {
        if (g.cuenta >= minimo) {
            encontrados.push_back({TPuntoX{g.sumaX / g.cuenta, g.sumaY / g.cuenta}, g.cuenta});
        }
    }
    return encontrados;
}

// The centres of the own troops' badges (their light grey frames) in the capture, top to bottom.
std::vector<TPuntoX> IconosPropios(const prueba::TCapturaX& c) {
    std::vector<TPuntoX> centros;
    for (const TGrupoX& grupo : Grupos(c, c.alto, EsIconoPropio, 40, 60)) {
        centros.push_back(grupo.centro);
    }
    return centros;
}

// Whether an own troop's square shows within the distance of the point, and where.
std::optional<TPuntoX> IconoCerca(const prueba::TCapturaX& c, const TPuntoX& punto,
                                  int distancia) {
    for (const TPuntoX& icono : IconosPropios(c)) {
        if (Distancia(icono, punto) <= distancia) return icono;
    }
    return std::nullopt;
}

// The mission's bottom panel, and its map panel at its left end.
constexpr int kAltoPanelMision = 136;
constexpr int kAnchoPanelMapa = 176;

// The orders panel at the bottom panel's right end.
constexpr int kAnchoOrdenes = 220;

// The pixels of the interface's info zone (the bottom panel between the map panel and the
// orders panel) that differ from another capture's, in percent.
int CambioEnZonaInfo(const prueba::TCapturaX& c, const prueba::TCapturaX& antes) {
    if (c.ancho != antes.ancho || c.alto != antes.alto) return 0;
    return PorcentajeEnZona(
        kAnchoPanelMapa, c.alto - kAltoPanelMision, c.ancho - kAnchoOrdenes, c.alto,
        [&](int x, int y) { return Distintos(c.Pixel(x, y), antes.Pixel(x, y)); });
}

// The orders panel's pixels of a lit colour, in percent: the icons of its buttons (arrows,
// shields, an anchor on blue) have them; its grey face, its tabs and the white text that says a
// selection has no orders have none.
int ColorEnPanelOrdenes(const prueba::TCapturaX& c) {
    return PorcentajeEnZona(c.ancho - kAnchoOrdenes, c.alto - kAltoPanelMision, c.ancho, c.alto,
                            [&](int x, int y) {
                                const uint32_t p = c.Pixel(x, y);
                                const int alto = std::max({prueba::Rojo(p), prueba::Verde(p),
                                                           prueba::Azul(p)});
                                const int bajo = std::min({prueba::Rojo(p), prueba::Verde(p),
                                                           prueba::Azul(p)});
                                return alto > 120 && alto - bajo > 60;
                            });
}

// Whether the tooltip of what lies under the pointer shows next to it: light text, which the
// ground never is.
bool HayRotulo(const prueba::TCapturaX& c, const TPuntoX& puntero) {
    int claros = 0;
    for (int y = std::max(puntero.y - 80, 0); y < std::min(puntero.y + 40, c.alto); y++) {
        for (int x = std::max(puntero.x - 120, 0); x < std::min(puntero.x + 120, c.ancho); x++) {
            claros += EsBlanco(c.Pixel(x, y)) ? 1 : 0;
        }
    }
    return claros >= 30;
}

// The sample mission at the screen's size, played with the mouse as the X server hands it on.
class PrimeraVista : public testing::TestWithParam<const char*> {};

// After the opening flight the view rests over the player's army, not past the map's edge; a
// click on a soldier selects its troop (its square stays with the pointer away) and a right click
// on open ground walks it there.
TEST_P(PrimeraVista, TrasElVueloSeVeElEjercitoUnClicLoSeleccionaYOtroLoMueve) {
    TMisionEnPantalla programa(std::string(GetParam()) + "x24");
    ASSERT_NO_FATAL_FAILURE(programa.Empezar());
    const prueba::PantallaX& pantalla = programa.pantalla;
    const pid_t pid = programa.pid;
    const Window ventana = programa.ventana;

    // The pointer starts in the middle, so the troops under it show their squares. The flight is
    // over when they stand still on the screen for a second and a half.
    prueba::TCapturaX vista;
    std::vector<TPuntoX> previos;
    auto desde = std::chrono::steady_clock::now();
    const auto enReposo = [&](const prueba::TCapturaX& c) {
        vista = c;
        const std::vector<TPuntoX> iconos = IconosPropios(c);
        const auto ahora = std::chrono::steady_clock::now();
        if (iconos.empty() || iconos != previos) {
            previos = iconos;
            desde = ahora;
            return false;
        }
        return ahora - desde >= 1500ms;
    };
    // The flight is slow on a loaded machine with a software renderer.
    const bool reposo = EsperarCaptura(pantalla, ventana, pid, enReposo, 2 * kPlazo);
    GuardarCaptura(std::string("primera_vista_") + GetParam(), vista);
    EXPECT_LT(vista.Contar(EsNegro), vista.ancho * vista.alto / 3) << "mostly black";
    ASSERT_TRUE(reposo) << "the view never rested over the player's troops";
    const TPuntoX medio{vista.ancho / 2, vista.alto / 2};
    const TPuntoX tropa = *std::min_element(
        previos.begin(), previos.end(),
        [&](const TPuntoX& a, const TPuntoX& b) {
            return Distancia(a, medio) < Distancia(b, medio);
        });

    // With the pointer away only the selected troop shows its square. The soldier stands under
    // its troop's square: the first point there that selects it will do.
    const TPuntoX lejos{vista.ancho * 85 / 100, vista.alto * 20 / 100};
    const auto sinIcono = [&](const prueba::TCapturaX& c) { return !IconoCerca(c, tropa, 60); };
    const auto conIcono = [&](const prueba::TCapturaX& c) { return IconoCerca(c, tropa, 60); };
    ASSERT_TRUE(pantalla.MoverPuntero(ventana, lejos.x, lejos.y));
    ASSERT_TRUE(EsperarCaptura(pantalla, ventana, pid, sinIcono)) << "nothing selected at first";
    // A click is taken where the last frame saw the pointer: the pointer rests on the point until
    // the tooltip of the soldier under it shows, as a hand does. A square that stays a second and a half
    // after the pointer went away is a selection's, not the pointer's.
    auto desdeIcono = std::chrono::steady_clock::now();
    const auto iconoQueSeQueda = [&](const prueba::TCapturaX& c) {
        if (!conIcono(c)) {
            desdeIcono = std::chrono::steady_clock::now();
            return false;
        }
        return std::chrono::steady_clock::now() - desdeIcono >= 1500ms;
    };
    bool seleccionada = false;
    for (const TPuntoX& desvio : {TPuntoX{0, 16}, TPuntoX{12, 20}, TPuntoX{-12, 20},
                                  TPuntoX{0, 28}, TPuntoX{16, 10}, TPuntoX{-16, 10}}) {
        const TPuntoX punto{tropa.x + desvio.x, tropa.y + desvio.y};
        ASSERT_TRUE(pantalla.MoverPuntero(ventana, punto.x, punto.y));
        const auto rotulo = [&](const prueba::TCapturaX& c) { return HayRotulo(c, punto); };
        if (!EsperarCaptura(pantalla, ventana, pid, rotulo, 5s)) continue;
        ASSERT_TRUE(pantalla.Clic(ventana, punto.x, punto.y, 1));
        ASSERT_TRUE(pantalla.MoverPuntero(ventana, lejos.x, lejos.y));
        desdeIcono = std::chrono::steady_clock::now();
        if (EsperarCaptura(pantalla, ventana, pid, iconoQueSeQueda, 5s)) {
            seleccionada = true;
            break;
        }
        ASSERT_TRUE(EsperarCaptura(pantalla, ventana, pid, sinIcono));
    }
    ASSERT_TRUE(seleccionada) << "no click under the square selected its troop";

    // The info zone shows the selected troop where it showed nothing before the click: its name
    // alone changes more than 1 % of the zone (on a loaded machine the portrait may come later).
    prueba::TCapturaX info;
    const auto conInfo = [&](const prueba::TCapturaX& c) {
        info = c;
        return c.ancho == vista.ancho && c.alto == vista.alto && CambioEnZonaInfo(c, vista) > 1;
    };
    const bool infoVista = EsperarCaptura(pantalla, ventana, pid, conInfo);
    GuardarCaptura(std::string("zona_info_") + GetParam(), info);
    EXPECT_TRUE(infoVista) << "the info zone did not show the troop: "
                           << CambioEnZonaInfo(info, vista) << "% of it changed";
    // The orders panel showed no button before the click; now the troop's order buttons show
    // their icons.
    EXPECT_EQ(ColorEnPanelOrdenes(vista), 0) << "order icons with nothing selected";
    prueba::TCapturaX ordenes;
    const auto conOrdenes = [&](const prueba::TCapturaX& c) {
        ordenes = c;
        return ColorEnPanelOrdenes(c) >= 3;
    };
    EXPECT_TRUE(EsperarCaptura(pantalla, ventana, pid, conOrdenes))
        << "the orders panel shows no icons: " << ColorEnPanelOrdenes(ordenes) << "% lit";

    // A right click on open ground left of the troop, then the selected square walks away.
    prueba::TCapturaX antes;
    ASSERT_TRUE(pantalla.Capturar(ventana, antes));
    const TPuntoX destino{tropa.x - vista.ancho / 8, tropa.y + vista.alto / 10};
    ASSERT_TRUE(prueba::EsSuelo(antes.Pixel(destino.x, destino.y)))
        << "no open ground to send it to";
    ASSERT_TRUE(pantalla.Clic(ventana, destino.x, destino.y, 3));
    ASSERT_TRUE(pantalla.MoverPuntero(ventana, lejos.x, lejos.y));
    const auto movida = [&](const prueba::TCapturaX& c) {
        const std::vector<TPuntoX> iconos = IconosPropios(c);
        return iconos.size() == 1 && Distancia(iconos[0], tropa) > 12;
    };
    EXPECT_TRUE(EsperarCaptura(pantalla, ventana, pid, movida)) << "the troop did not walk";
    ComprobarSalida(TerminarCon(pid, SIGTERM), 0);
}

INSTANTIATE_TEST_SUITE_P(Programa, PrimeraVista, testing::Values("1024x768", "1280x1024"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// --- a recorded game replayed through the menus ---

// Clicks the menu's button with its centre at that place of the panel until the next menu shows,
// as a user clicks again a button that did not take; false when it never did.
bool PulsarEnMenu(const prueba::PantallaX& pantalla, Window ventana, pid_t pid, TMenuX menu,
                  TPuntoX centro, TMenuX siguiente) {
    const auto abierto = [menu](const prueba::TCapturaX& c) { return MenuAbierto(c, menu); };
    const auto llegado = [siguiente](const prueba::TCapturaX& c) {
        return MenuAbierto(c, siguiente);
    };
    for (int vez = 0; vez < 3; vez++) {
        prueba::TCapturaX c;
        if (!EsperarCaptura(pantalla, ventana, pid, abierto) || !pantalla.Capturar(ventana, c)) {
            return false;
        }
        const TPuntoX boton = EnMenu(c, menu, centro.x, centro.y);
        if (pantalla.Clic(ventana, boton.x, boton.y, 1) &&
            EsperarCaptura(pantalla, ventana, pid, llegado, 10s)) {
            return true;
        }
    }
    return false;
}

// From the main menu into the sequence browser, whose load button starts the first sequence
// kept, the only one; returns once the replay's view shows.
void ReproducirLaSecuenciaGuardada(const TMisionEnPantalla& programa) {
    const prueba::PantallaX& pantalla = programa.pantalla;
    const pid_t pid = programa.pid;
    const Window ventana = programa.ventana;
    ASSERT_TRUE(PulsarEnMenu(pantalla, ventana, pid, kMenuPrincipal, {150, 65}, kMenuUnJugador))
        << "no single-player menu";
    ASSERT_TRUE(PulsarEnMenu(pantalla, ventana, pid, kMenuUnJugador, {150, 265}, kMenuSecuencias))
        << "no sequence browser";
    prueba::TCapturaX navegador;
    ASSERT_TRUE(pantalla.Capturar(ventana, navegador));
    const TPuntoX cargar = EnMenu(navegador, kMenuSecuencias, 110, 415);
    ASSERT_TRUE(pantalla.Clic(ventana, cargar.x, cargar.y, 1));
    const auto mision = [](const prueba::TCapturaX& c) {
        return c.Contar(prueba::EsSuelo) > c.ancho * c.alto / 4;
    };
    ASSERT_TRUE(EsperarCaptura(pantalla, ventana, pid, mision)) << "the replay never showed";
}

// How long the replay of the winning game (about 2,450 steps) may take to reach its end: within
// the time the program's tests are given.
constexpr auto kPlazoReproduccion = 540s;
// Captures a quarter of a second apart: taken every 20 ms, they cost the test nearly as much
// processor time as the replay cost the program.
constexpr auto kPausaCapturas = 250ms;

// The results shown once a game is over.
constexpr TMenuX kMenuResultados{620, 460};
// Where the results' verdict line lies on their panel.
constexpr int kFilaVeredicto = 38;
constexpr int kAltoVeredicto = 30;

// The colour of the verdict's "victory" text (its "defeat" is red).
bool EsTextoVictoria(uint32_t pixel) {
    return std::abs(prueba::Rojo(pixel) - 0x80) < 12 && prueba::Verde(pixel) > 0xF0 &&
           std::abs(prueba::Azul(pixel) - 0x80) < 12;
}

// Whether the results show, their verdict a victory. The victory's announcement over the view
// before them lasts 75 frames, which a quiet machine draws between two captures; the results stay.
bool ResultadosConVictoria(const prueba::TCapturaX& c) {
    if (!MenuAbierto(c, kMenuResultados)) return false;
    const TPuntoX veredicto = EnMenu(c, kMenuResultados, 0, kFilaVeredicto);
    int pixeles = 0;
    for (int y = veredicto.y; y < veredicto.y + kAltoVeredicto; y++) {
        for (int x = veredicto.x; x < veredicto.x + kMenuResultados.ancho; x++) {
            pixeles += EsTextoVictoria(c.Pixel(x, y)) ? 1 : 0;
        }
    }
    return pixeles > 20;
}

// The winning game of the sample mission, kept as a sequence, replayed from the menus' "watch a
// sequence" browser with the interface on the screen, reaches the results, their verdict a
// victory. The screen is small, so the software renderer keeps up with the replay.
TEST(Programa, LaSecuenciaGanadoraSeReproduceHastaLaVictoria) {
    TMisionEnPantalla programa("800x600x24");
    // A sequence does not hold the level it was played at: it replays at the player's, so the
    // player's is the one the winning game was recorded at.
    programa.entorno.PonerNivelUnJugador(1);
    fs::create_directories(programa.entorno.Datos() / "Savegame");
    fs::copy_file(fs::path(VARNHOLT_FIXTURES) / "victoria/Romanos01.sec",
                  programa.entorno.Datos() / "Savegame" / "Victoria.sec");
    ASSERT_NO_FATAL_FAILURE(programa.Empezar({}));
    ASSERT_NO_FATAL_FAILURE(ReproducirLaSecuenciaGuardada(programa));
    const prueba::PantallaX& pantalla = programa.pantalla;
    const pid_t pid = programa.pid;
    const Window ventana = programa.ventana;

    prueba::TCapturaX ultima;
    const auto victoria = [&ultima](const prueba::TCapturaX& c) {
        ultima = c;
        return ResultadosConVictoria(c);
    };
    const bool ganada =
        EsperarCaptura(pantalla, ventana, pid, victoria, kPlazoReproduccion, kPausaCapturas);
    GuardarCaptura("secuencia_victoria", ultima);
    EXPECT_TRUE(ganada) << "no victory";
    ComprobarSalida(TerminarCon(pid, SIGTERM), 0);
}

// --- the sample battle replayed through the menus ---

// A sample model's colour, 0xRRGGBB.
uint32_t ColorModelo(const std::string& nombre) {
    for (const modelos_muestra::TModeloMuestra& modelo : modelos_muestra::Modelos()) {
        if (nombre == modelo.nombre) return modelo.color & 0xFFFFFFu;
    }
    ADD_FAILURE() << "no sample model " << nombre;
    return 0;
}

// The least share of its colour a lit thing shows: a model's face turned from the light, and a
// picture on the ground, which takes the ground's light, under a cloud's shadow.
constexpr float kCaraEnSombra = 0.35f;
constexpr float kSueloEnSombra = 0.55f;

// Whether the pixel is the colour as the scenery lights it: each channel the same share of the
// colour's, from the least given to a little over full light, within rounding.
bool EsTonoDe(uint32_t pixel, uint32_t color, float minimo = kCaraEnSombra) {
    const auto mayor = [](uint32_t p) {
        return std::max({prueba::Rojo(p), prueba::Verde(p), prueba::Azul(p)});
    };
    const float k = float(mayor(pixel)) / float(std::max(mayor(color), 1));
    if (k < minimo || k > 1.25f) return false;
    const auto cerca = [k](int canal, int deColor) {
        return std::abs(float(canal) - k * float(deColor)) <= 5.0f;
    };
    return cerca(prueba::Rojo(pixel), prueba::Rojo(color)) &&
           cerca(prueba::Verde(pixel), prueba::Verde(color)) &&
           cerca(prueba::Azul(pixel), prueba::Azul(color));
}

// A pixel of the projectiles' model: arrows and stones.
bool EsProyectil(uint32_t pixel) {
    static const uint32_t color = ColorModelo("proyectiles");
    return EsTonoDe(pixel, color);
}

// A pixel of the catapult's wood.
bool EsMaderaCatapulta(uint32_t pixel) {
    static const uint32_t color = ColorModelo("catapulta");
    return EsTonoDe(pixel, color);
}

// A lit pixel of the Gauls' green cloth: green well above red and blue, which are alike, where
// the grass's blue lies well below its red.
bool EsTelaGala(uint32_t pixel) {
    const int rojo = prueba::Rojo(pixel);
    const int azul = prueba::Azul(pixel);
    return prueba::Verde(pixel) > rojo + 15 && prueba::Verde(pixel) > azul + 15 &&
           std::abs(azul - rojo) <= 3 + rojo / 20;
}

// A pixel of the colour of a Roman's or a Gaul's corpse picture (the first eight cells of the
// corpses' atlas) as the ground lights it: darker, the flat faces of the scenery in shade would
// pass for the Gauls' green.
bool EsColorCaido(uint32_t pixel) {
    return std::any_of(std::begin(muertos_muestra::kColores),
                       std::begin(muertos_muestra::kColores) + 8,
                       [pixel](uint32_t color) {
                           return EsTonoDe(pixel, color, kSueloEnSombra);
                       });
}

// The centre of the view's pixels (above the panel) that meet the condition, when at least the
// minimum do.
template <typename Condicion>
std::optional<TPuntoX> CentroEnVista(const prueba::TCapturaX& c, Condicion condicion,
                                     int minimo) {
    int64_t sumaX = 0;
    int64_t sumaY = 0;
    int cuenta = 0;
    for (int y = 0; y < c.alto - kAltoPanelMision; y++) {
        for (int x = 0; x < c.ancho; x++) {
            if (!condicion(c.Pixel(x, y))) continue;
            sumaX += x;
            sumaY += y;
            cuenta++;
        }
    }
    if (cuenta < minimo) return std::nullopt;
    return TPuntoX{int(sumaX / cuenta), int(sumaY / cuenta)};
}

// An arrow or a stone on the screen: a group of the projectiles' colour of this size.
constexpr int kRadioProyectil = 24;
constexpr int kPixelesProyectil = 40;

std::vector<TGrupoX> Proyectiles(const prueba::TCapturaX& c) {
    return Grupos(c, c.alto - kAltoPanelMision, EsProyectil, kRadioProyectil, kPixelesProyectil);
}

// The projectiles in flight along the line between the Romans and the Gauls: those not where one
// lay in the capture before (what lies still is not flying), between the centres of the two
// armies' cloth and nearer the line that joins them than a quarter of its length.
int ProyectilesEntreEjercitos(const prueba::TCapturaX& c, const prueba::TCapturaX& antes) {
    constexpr int kTelaEjercito = 500;
    const std::optional<TPuntoX> romanos = CentroEnVista(c, EsTelaRomana, kTelaEjercito);
    const std::optional<TPuntoX> galos = CentroEnVista(c, EsTelaGala, kTelaEjercito);
    if (!romanos || !galos || *romanos == *galos) return 0;
    const float dx = float(galos->x - romanos->x);
    const float dy = float(galos->y - romanos->y);
    const float largo2 = dx * dx + dy * dy;
    const std::vector<TGrupoX> previos = Proyectiles(antes);
    int entre = 0;
    for (const TGrupoX& proyectil : Proyectiles(c)) {
        const bool quieto = std::any_of(previos.begin(), previos.end(), [&](const TGrupoX& p) {
            return Distancia(p.centro, proyectil.centro) <= 6;
        });
        const float px = float(proyectil.centro.x - romanos->x);
        const float py = float(proyectil.centro.y - romanos->y);
        const float a = (px * dx + py * dy) / largo2;
        const float lado = std::abs(px * dy - py * dx) / largo2;
        entre += !quieto && a >= 0.0f && a <= 1.0f && lado <= 0.25f ? 1 : 0;
    }
    return entre;
}

// The view's pixels (above the panel) in the flat pictures the fallen leave on the ground: runs
// of at least eight pixels of one same colour, a corpse's, where the lit models and the ground
// change from pixel to pixel.
int PixelesCaidos(const prueba::TCapturaX& c) {
    constexpr int kTramo = 8;
    int pixeles = 0;
    for (int y = 0; y < c.alto - kAltoPanelMision; y++) {
        for (int x = 0; x < c.ancho;) {
            int fin = x + 1;
            while (fin < c.ancho && c.Pixel(fin, y) == c.Pixel(x, y)) fin++;
            if (fin - x >= kTramo && EsColorCaido(c.Pixel(x, y))) pixeles += fin - x;
            x = fin;
        }
    }
    return pixeles;
}

// Whether the catapult stands in view with its crew: a group of its wood the size of the machine,
// and the Romans' cloth of the crew by it.
bool CatapultaConDotacion(const prueba::TCapturaX& c) {
    constexpr int kRadio = 80;
    for (const TGrupoX& maquina :
         Grupos(c, c.alto - kAltoPanelMision, EsMaderaCatapulta, kRadio, 500)) {
        int tela = 0;
        for (int y = std::max(maquina.centro.y - kRadio, 0);
             y < std::min(maquina.centro.y + kRadio, c.alto); y++) {
            for (int x = std::max(maquina.centro.x - kRadio, 0);
                 x < std::min(maquina.centro.x + kRadio, c.ancho); x++) {
                tela += EsTelaRomana(c.Pixel(x, y)) ? 1 : 0;
            }
        }
        if (tela >= 30) return true;
    }
    return false;
}

// Where the minimap shows a troop in combat: the centre of the pure red its mark blinks in.
std::optional<TPuntoX> CombateEnMiniMapa(const prueba::TCapturaX& c) {
    int sumaX = 0;
    int sumaY = 0;
    int cuenta = 0;
    for (int y = c.alto - kAltoPanelMision; y < c.alto; y++) {
        for (int x = 0; x < kAnchoPanelMapa; x++) {
            if (c.Pixel(x, y) != 0xFF0000u) continue;
            sumaX += x;
            sumaY += y;
            cuenta++;
        }
    }
    if (cuenta == 0) return std::nullopt;
    return TPuntoX{sumaX / cuenta, sumaY / cuenta};
}

// How long the battle's fight may take on the screen: about 300 steps, one a frame.
constexpr auto kPlazoBatalla = 200s;
// Corpse pictures' pixels that tell a corpse in view: a few rows of one.
constexpr int kPixelesCaidos = 40;

// The sample battle at the ford, kept as a sequence, replayed from the menus' sequence browser,
// its panels shown by the player. When the minimap's map shows the first troops in combat, a click there brings the view over the
// ford, as a player looks at a fight; the arrows and stones then fly between the two armies, the
// fallen leave their pictures on the ground, and the catapult stands by with its crew. The
// captures of the arrows and the fallen are kept in the build's "render-vistas" folder for a
// person to look at. The profile asks for full screen, as a new player's does: where the screen
// offers none of the menus' and the game's sizes, both keep the one it has.
class BatallaEnPantalla : public testing::TestWithParam<const char*> {};

TEST_P(BatallaEnPantalla, LasFlechasVuelanEntreLosEjercitosYLosCaidosQuedanEnElSuelo) {
    TMisionEnPantalla programa(std::string(GetParam()) + "x24", Pantalla::Completa);
    const fs::path partidas = programa.entorno.Datos() / "Savegame";
    fs::create_directories(partidas);
    fs::copy_file(programa.entorno.Datos() / "Misiones" / "Batalla" / "Vado.sec",
                  partidas / "Vado.sec");
    ASSERT_NO_FATAL_FAILURE(programa.Empezar({}));
    ASSERT_NO_FATAL_FAILURE(ReproducirLaSecuenciaGuardada(programa));
    const prueba::PantallaX& pantalla = programa.pantalla;
    const pid_t pid = programa.pid;
    const Window ventana = programa.ventana;
    // A replay starts with its panels hidden: the player shows them to watch the minimap.
    ASSERT_TRUE(pantalla.PulsarTecla(ventana, XK_Tab));

    // The crew walk round their machine as they load it: it is seen with them in any capture of
    // the mission's view, at the start or over the ford.
    bool catapulta = false;
    const auto mirarCatapulta = [&catapulta](const prueba::TCapturaX& c) {
        catapulta = catapulta || CatapultaConDotacion(c);
    };
    prueba::TCapturaX antes;
    std::optional<TPuntoX> combate;
    const auto enCombate = [&](const prueba::TCapturaX& c) {
        antes = c;
        mirarCatapulta(c);
        combate = CombateEnMiniMapa(c);
        return combate.has_value();
    };
    ASSERT_TRUE(EsperarCaptura(pantalla, ventana, pid, enCombate)) << "no combat on the minimap";
    EXPECT_EQ(std::to_string(antes.ancho) + "x" + std::to_string(antes.alto), GetParam())
        << "the game does not fill the screen";
    ASSERT_TRUE(pantalla.Clic(ventana, combate->x, combate->y, 1));
    // The view has moved when most of its middle changed, and rests when little more does.
    prueba::TCapturaX anterior = antes;
    const auto sobreElVado = [&](const prueba::TCapturaX& c) {
        const bool movida = c.ancho == antes.ancho && c.alto == antes.alto &&
                            CambioEnMedio(c, antes) > 40 && CambioEnMedio(c, anterior) < 25;
        anterior = c;
        return movida;
    };
    ASSERT_TRUE(EsperarCaptura(pantalla, ventana, pid, sobreElVado)) << "the view did not move";
    // Nobody has fallen yet.
    EXPECT_LT(PixelesCaidos(anterior), kPixelesCaidos) << "corpse pictures before the fight";

    int flechas = 0;
    int caidos = 0;
    prueba::TCapturaX conFlechas;
    prueba::TCapturaX conCaidos;
    const auto batalla = [&](const prueba::TCapturaX& c) {
        // The battle's end leaves the mission's view for the results: nothing more to see.
        if (c.ancho != anterior.ancho || c.alto != anterior.alto ||
            c.Contar(prueba::EsSuelo) < c.ancho * c.alto / 4) {
            return true;
        }
        if (const int entre = ProyectilesEntreEjercitos(c, anterior); entre > flechas) {
            flechas = entre;
            conFlechas = c;
        }
        if (const int pixeles = PixelesCaidos(c); pixeles > caidos) {
            caidos = pixeles;
            conCaidos = c;
        }
        mirarCatapulta(c);
        anterior = c;
        return flechas >= 3 && caidos >= kPixelesCaidos && catapulta;
    };
    EsperarCaptura(pantalla, ventana, pid, batalla, kPlazoBatalla);
    GuardarCaptura(std::string("batalla_flechas-") + GetParam(), conFlechas);
    GuardarCaptura(std::string("batalla_caidos-") + GetParam(), conCaidos);
    EXPECT_GE(flechas, 3) << "arrows in flight between the armies";
    EXPECT_GE(caidos, kPixelesCaidos) << "pixels of the fallen's pictures";
    EXPECT_TRUE(catapulta) << "no catapult with its crew";
    ComprobarSalida(TerminarCon(pid, SIGTERM), 0);
}

INSTANTIATE_TEST_SUITE_P(Programa, BatallaEnPantalla, testing::Values("1024x768", "1280x1024"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string("En") + info.param;
                         });

// A box that stays open until it is answered: where the X server has no fonts for SDL's own box,
// SDL runs "zenity", which this one stands in for. It marks that it is up and never answers.
// Where the server has the fonts, SDL draws the box itself, a window of the box's title, and never
// calls this one.
class CajaSinRespuesta {
public:
    CajaSinRespuesta()
        : carpeta_(fs::path(testing::TempDir()) / ("caja_" + std::to_string(getpid()))) {
        fs::create_directories(carpeta_);
        std::ofstream(carpeta_ / "zenity") << "#!/bin/sh\necho $$ > \"" << Marca().string()
                                            << "\"\nexec sleep 600\n";
        fs::permissions(carpeta_ / "zenity", fs::perms::owner_all);
    }
    ~CajaSinRespuesta() { fs::remove_all(carpeta_); }
    CajaSinRespuesta(const CajaSinRespuesta&) = delete;
    CajaSinRespuesta& operator=(const CajaSinRespuesta&) = delete;

    std::string Ruta() const {
        const char* ruta = std::getenv("PATH");
        return "PATH=" + carpeta_.string() + ":" + (ruta != nullptr ? ruta : "/usr/bin:/bin");
    }
    fs::path Marca() const { return carpeta_ / "abierta"; }
    void Cerrar() const { fs::remove(Marca()); }
    // Whether the stand-in that marked itself up still runs (a zombie has ended).
    bool SigueAbierta() const {
        pid_t pid = 0;
        if (!(std::ifstream(Marca()) >> pid) || pid <= 0) return false;
        std::string estado;
        std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/stat"), estado);
        const size_t cierre = estado.rfind(')');
        return cierre != std::string::npos && cierre + 2 < estado.size() &&
               estado[cierre + 2] != 'Z';
    }

private:
    fs::path carpeta_;
};

// Waits while the program runs for its box: SDL's own (a window of the box's title) or the
// stand-in. Which one came, or nothing when none came.
enum class Caja { Ninguna, Propia, Externa };
Caja EsperarCaja(const prueba::PantallaX& pantalla, pid_t pid, const CajaSinRespuesta& caja,
                 const std::string& titulo) {
    const auto fin = std::chrono::steady_clock::now() + kPlazo;
    while (std::chrono::steady_clock::now() < fin && Vive(pid)) {
        if (fs::exists(caja.Marca())) return Caja::Externa;
        if (pantalla.BuscarVentana(titulo) != 0) return Caja::Propia;
        std::this_thread::sleep_for(20ms);
    }
    return Caja::Ninguna;
}

// Whether the box went with the program: a box left on the screen would tell of a program that
// is gone.
bool EsperarQueLaCajaSeVaya(const prueba::PantallaX& pantalla, const CajaSinRespuesta& caja,
                            const std::string& titulo) {
    const auto fin = std::chrono::steady_clock::now() + kPlazo;
    while (pantalla.BuscarVentana(titulo) != 0 || caja.SigueAbierta()) {
        if (std::chrono::steady_clock::now() >= fin) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// The sample mission cut short, as a copy that broke off: what it holds up to the cut would read
// as a mission of no sides.
void CortarMision(const fs::path& datos) {
    const std::string entera = LeerFichero((datos / "Misiones/Romanos/Romanos01.MSS").string());
    std::ofstream(datos / "Misiones/Cortada.MSS", std::ios::binary) << entera.substr(0, 1500);
}

// A failure the user must read holds the program in its box, whichever kind the display gives:
// SDL's own where the X server has the core fonts, the outside box program where it has not. The
// system's request to end, and the window's close button, still end it, and the status tells the
// failure. Nothing is made where the data tree is missing.
class CajaAbierta : public testing::TestWithParam<FuentesX> {};

TEST_P(CajaAbierta, UnaCajaAbiertaNoImpideTerminarYElFalloSeVeEnElEstado) {
    if (GetParam() == FuentesX::Nucleo) {
        ASSERT_TRUE(fs::exists(fs::path(kFuentesX) / "fonts.dir"))
            << "no X core fonts: scripts/install-deps installs xfonts-base";
    }
    ServidorX servidor("1024x768x24", GetParam());
    ASSERT_TRUE(servidor.Funciona()) << "no Xvfb could be started";
    const prueba::PantallaX pantalla(servidor.Pantalla().c_str());
    ASSERT_TRUE(pantalla.Abierta());
    const CajaSinRespuesta caja;
    const Caja esperada = GetParam() == FuentesX::Nucleo ? Caja::Propia : Caja::Externa;
    const std::string errores = testing::TempDir() + "varnholt_caja_" +
                                std::to_string(getpid()) + ".txt";
    // The start's box comes before the window; the mission's comes over it.
    enum class Fin { Senal, CierreVentana };
    const struct {
        const char* nombre;
        bool sinDatos;
        std::vector<std::string> opciones;
        const char* titulo;
        Fin fin;
    } casos[] = {
        {"no data folder, ended by the system", true, {}, "Error", Fin::Senal},
        {"a mission that is not there, the window closed",
         false,
         {"-juego", "-mision:Misiones/NoEsta.MSS"},
         "ERROR!!!!!!!!",
         Fin::CierreVentana},
        {"a mission cut short, ended by the system",
         false,
         {"-juego", "-mision:Misiones/Cortada.MSS"},
         "ERROR!!!!!!!!",
         Fin::Senal},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        caja.Cerrar();
        const EntornoPrograma entorno(false);
        if (caso.sinDatos) {
            fs::remove_all(entorno.Datos());
        } else {
            CortarMision(entorno.Datos());
        }
        TLanzamiento lanzamiento =
            entorno.Lanzamiento({"DISPLAY=" + servidor.Pantalla(), caja.Ruta()}, errores);
        lanzamiento.opciones.insert(lanzamiento.opciones.end(), caso.opciones.begin(),
                                    caso.opciones.end());
        const pid_t pid = Lanzar(lanzamiento);
        ASSERT_GT(pid, 0);
        const Caja vista = EsperarCaja(pantalla, pid, caja, caso.titulo);
        EXPECT_EQ(vista, esperada) << "0: no box, 1: SDL's own, 2: the outside program";
        if (vista != Caja::Ninguna) {
            if (caso.fin == Fin::Senal) {
                EXPECT_EQ(kill(pid, SIGTERM), 0);
            } else {
                const Window ventana = pantalla.BuscarVentana("Varnholt");
                EXPECT_NE(ventana, 0u) << "no window under the box";
                EXPECT_TRUE(pantalla.PedirCierre(ventana));
            }
        }
        const int estado = Esperar(pid, kPlazo);
        Acabar(pid);
        SCOPED_TRACE("standard error: " + LeerFichero(errores));
        ComprobarSalida(estado, 1);
        EXPECT_TRUE(EsperarQueLaCajaSeVaya(pantalla, caja, caso.titulo))
            << "the box outlived the program";
        if (caso.sinDatos) {
            EXPECT_FALSE(fs::exists(entorno.Datos()));
        }
    }
    fs::remove(errores);
}

INSTANTIATE_TEST_SUITE_P(Programa, CajaAbierta,
                         testing::Values(FuentesX::Integradas, FuentesX::Nucleo),
                         [](const testing::TestParamInfo<FuentesX>& info) {
                             return info.param == FuentesX::Nucleo ? "CajaDibujadaPorSdl"
                                                                   : "CajaDeProgramaExterno";
                         });

// Without its display the program cannot go on: it says so and ends, instead of hanging in its
// shut-down over the dead connection. A hang came in about one run in three: three runs, each
// killing the server once the window is there.
TEST(Programa, TerminaConUnMensajeSiElServidorXDesaparece) {
    const std::string errores = testing::TempDir() + "varnholt_sin_x_" +
                                std::to_string(getpid()) + ".txt";
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        SCOPED_TRACE("run " + std::to_string(vuelta));
        ServidorX servidor;
        ASSERT_TRUE(servidor.Funciona()) << "no Xvfb could be started";
        const EntornoPrograma entorno(false);
        const pid_t pid = Lanzar(entorno.Lanzamiento({"DISPLAY=" + servidor.Pantalla()}, errores));
        ASSERT_GT(pid, 0);
        const CFinPrograma fin(pid);
        {
            const prueba::PantallaX pantalla(servidor.Pantalla().c_str());
            ASSERT_NE(EsperarVentana(pantalla, pid, "Varnholt"), 0u) << LeerFichero(errores);
        }
        servidor.Matar();
        const int estado = Esperar(pid, kPlazo);
        Acabar(pid);
        ASSERT_NE(estado, -1) << "the program did not end after its X server went away";
        EXPECT_TRUE(WIFEXITED(estado));
        EXPECT_NE(LeerFichero(errores).find("connection to the display server was lost"),
                  std::string::npos)
            << LeerFichero(errores);
    }
    fs::remove(errores);
}

}  // namespace
