// Ends a test process whose current test runs past its own timeout, naming the test: the gl tests
// of one suite share a process, whose own timeout would name the suite alone and give one slow
// test the time of all the others. The seconds come from VARNHOLT_TEST_TIMEOUT; without it, or
// with 0, a test has no timeout of its own. A child forked by a test keeps no alarm.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

// Written before the alarm is set and read by the handler, which may only call what is safe in
// a signal handler.
char gPrueba[1024];
size_t gLargo = 0;

extern "C" void PlazoVencido(int) {
    static const char kAviso[] = "\ntest past its timeout: ";
    static_cast<void>(write(STDERR_FILENO, kAviso, sizeof(kAviso) - 1));
    static_cast<void>(write(STDERR_FILENO, gPrueba, gLargo));
    static_cast<void>(write(STDERR_FILENO, "\n", 1));
    _exit(124);
}

class CPlazoPorPrueba : public testing::EmptyTestEventListener {
public:
    explicit CPlazoPorPrueba(unsigned segundos) : segundos(segundos) {}

private:
    void OnTestStart(const testing::TestInfo& prueba) override {
        const std::string nombre = std::string(prueba.test_suite_name()) + "." + prueba.name();
        gLargo = std::min(nombre.size(), sizeof(gPrueba));
        std::memcpy(gPrueba, nombre.data(), gLargo);
        alarm(segundos);
    }
    void OnTestEnd(const testing::TestInfo&) override { alarm(0); }

    unsigned segundos;
};

// Registered before GoogleTest's main runs the tests.
[[maybe_unused]] const bool gRegistrado = [] {
    const char* valor = std::getenv("VARNHOLT_TEST_TIMEOUT");
    const unsigned segundos = valor ? unsigned(std::strtoul(valor, nullptr, 10)) : 0;
    if (segundos == 0) return false;
    struct sigaction accion = {};
    accion.sa_handler = PlazoVencido;
    sigemptyset(&accion.sa_mask);
    sigaction(SIGALRM, &accion, nullptr);
    testing::UnitTest::GetInstance()->listeners().Append(new CPlazoPorPrueba(segundos));
    return true;
}();

}  // namespace
