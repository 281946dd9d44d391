// The real program on a copy of the sample data tree, started from the folder that holds it as the
// run command does (its "data" folder is the data root): it starts, opens its window, runs
// frames, refuses a second copy and ends cleanly when the system asks it to quit (SIGTERM, which
// SDL turns into a quit event), even while its settings lock the close button. When the X server
// goes away under it, it ends at once with a message.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The program's environment: this one with the given variables replaced, and without the leak
// checker. The program draws its frames through the GL driver: on llvmpipe the driver's compiled
// code deadlocks the slow unwinder the GL tests' leak settings ask for, and with the fast one (or
// on softpipe) the driver's allocations outlive its unloading at exit, where no suppression can
// match them. The shell's own leaks are checked by its unit tests; here the sanitizers' other
// checks stay on.
std::vector<std::string> Entorno(std::vector<std::string> cambios) {
    cambios.emplace_back("LSAN_OPTIONS=detect_leaks=0");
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

void Acabar(pid_t pid) {
    if (Esperar(pid, 0ms) == -1) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

std::string LeerFichero(const std::string& ruta) {
    std::ifstream fichero(ruta);
    std::ostringstream texto;
    texto << fichero.rdbuf();
    return texto.str();
}

// A folder of the run's own, as the run command's: the sample data tree copied into its "data"
// folder, and a registry that names a profile of the tree, which may lock the system key
// combinations.
class EntornoPrograma {
public:
    explicit EntornoPrograma(bool teclasProtegidas)
        : base_(fs::path(testing::TempDir()) / ("programa_" + std::to_string(getpid()))) {
        fs::remove_all(base_);
        fs::create_directories(base_ / "config" / "varnholt");
        fs::copy(VARNHOLT_DATA, base_ / "data", fs::copy_options::recursive);
        // Without the intro: the test is about running and ending, not about the video.
        fs::remove_all(base_ / "data" / "Videos");
        std::ofstream(base_ / "config" / "varnholt" / "registry")
            << "VARNHOLT-REGISTRY 1\n[Software\\Quendel\\Varnholt\\Config]\nPerfil=s:Prueba\n";
        fs::create_directories(base_ / "data" / "Perfiles");
        std::ofstream(base_ / "data" / "Perfiles" / "Prueba.usr", std::ios::binary)
            << "{\r\n\t*VERSION 5\r\n\t*DISABLE_SPECIAL_KEYS " << (teclasProtegidas ? 1 : 0)
            << "\r\n}\r\n";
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

private:
    fs::path base_;
};

TEST(Programa, CorreYTerminaCuandoElSistemaLoPide) {
    for (bool teclasProtegidas : {false, true}) {
        SCOPED_TRACE(teclasProtegidas ? "system keys locked" : "system keys free");
        const EntornoPrograma entorno(teclasProtegidas);
        const TLanzamiento lanzamiento = entorno.Lanzamiento({}, "");
        const pid_t pid = Lanzar(lanzamiento);
        ASSERT_GT(pid, 0);
        // Still running after a while: it started and loops over its frames.
        EXPECT_EQ(Esperar(pid, 1500ms), -1);

        // A second copy brings the first forward and ends at once, with code 0.
        const pid_t segunda = Lanzar(lanzamiento);
        ASSERT_GT(segunda, 0);
        const int estadoSegunda = Esperar(segunda, 10s);
        Acabar(segunda);
        ASSERT_NE(estadoSegunda, -1);
        EXPECT_TRUE(WIFEXITED(estadoSegunda));
        EXPECT_EQ(WEXITSTATUS(estadoSegunda), 0);
        EXPECT_EQ(Esperar(pid, 0ms), -1);

        ASSERT_EQ(kill(pid, SIGTERM), 0);
        const int estado = Esperar(pid, 10s);
        Acabar(pid);
        ASSERT_NE(estado, -1) << "the program did not end when the system asked it to";
        ASSERT_TRUE(WIFEXITED(estado));
        EXPECT_EQ(WEXITSTATUS(estado), 0);
    }
}

// An X server of the test's own on the first free display number; it goes away when asked to or
// when the object does.
class ServidorX {
public:
    ServidorX() {
        for (int numero = 90; numero < 190 && pid_ <= 0; ++numero) {
            Arrancar(numero);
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

    // Starts Xvfb on the display when it is free, and waits for its socket.
    void Arrancar(int numero) {
        if (fs::exists(Socket(numero)) ||
            fs::exists("/tmp/.X" + std::to_string(numero) + "-lock")) {
            return;
        }
        std::string pantalla = ":" + std::to_string(numero);
        std::vector<std::string> argumentos = {"Xvfb", pantalla, "-screen", "0", "1024x768x24",
                                               "-nolisten", "tcp"};
        std::vector<char*> argv = Punteros(argumentos);
        posix_spawn_file_actions_t acciones;
        posix_spawn_file_actions_init(&acciones);
        posix_spawn_file_actions_addopen(&acciones, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const bool lanzado =
            posix_spawnp(&pid, "Xvfb", &acciones, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&acciones);
        if (!lanzado) {
            return;
        }
        const auto fin = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < fin && Esperar(pid, 0ms) == -1) {
            if (fs::exists(Socket(numero))) {
                pid_ = pid;
                numero_ = numero;
                return;
            }
            std::this_thread::sleep_for(20ms);
        }
        // Another server took the number first, or this one never came up.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }

    pid_t pid_ = -1;
    int numero_ = -1;
};

// Without its display the program cannot go on: it says so and ends, instead of hanging in its
// shut-down over the dead connection. A hang came in about one run in three: three runs.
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
        EXPECT_EQ(Esperar(pid, 1500ms), -1) << LeerFichero(errores);
        servidor.Matar();
        const int estado = Esperar(pid, 10s);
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
