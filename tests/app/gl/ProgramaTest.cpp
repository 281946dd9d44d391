// The real program on the sample data tree: it starts, opens its window, runs frames, refuses a
// second copy and ends cleanly when its window is asked to close. The close request is SIGTERM:
// SDL turns it into a quit event, which the window handles like its close button.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// The program's environment: this one, with a leak suppression for SDL's D-Bus connection, whose
// library state only a D-Bus shutdown that SDL never calls would free.
std::vector<std::string> Entorno() {
    const std::string supresiones = testing::TempDir() + "varnholt_lsan.supp";
    std::ofstream(supresiones) << "leak:libdbus-1.so\n";
    std::vector<std::string> entorno;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::strncmp(*variable, "LSAN_OPTIONS=", 13) != 0) {
            entorno.emplace_back(*variable);
        }
    }
    entorno.push_back("LSAN_OPTIONS=suppressions=" + supresiones + ":print_suppressions=0");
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

// Starts the program in the data tree with the options; its process id, or -1.
pid_t Lanzar(const std::vector<std::string>& opciones) {
    std::vector<std::string> argumentos = {std::string(VARNHOLT_BIN) + "/varnholt"};
    argumentos.insert(argumentos.end(), opciones.begin(), opciones.end());
    std::vector<char*> argv = Punteros(argumentos);
    std::vector<std::string> entorno = Entorno();
    std::vector<char*> envp = Punteros(entorno);
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addchdir_np(&acciones, VARNHOLT_DATA);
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

TEST(Programa, CorreYTerminaAlCerrarLaVentana) {
    const pid_t pid = Lanzar({"-nonStop"});
    ASSERT_GT(pid, 0);
    // Still running after a while: it started and loops over its frames.
    EXPECT_EQ(Esperar(pid, 1500ms), -1);

    // A second copy brings the first forward and ends at once, with code 0.
    const pid_t segunda = Lanzar({"-nonStop"});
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
    ASSERT_NE(estado, -1) << "the program did not end after the close request";
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 0);
}

}  // namespace
