// The program idle at its first menu on OpenGL (run under Xvfb with Mesa's software renderer):
// the whole program runs in this process as its entry runs it, from a folder of the run's own
// whose "Data" holds the sample tree (its profiles copied, the rest linked) and with settings of
// its own, so the start is a first start's: the intro, then the first menu. Once the menu has
// shown for a second, the process's CPU time is read over a span of the main loop's frames, paced
// as the program paces them, and then the program is asked to quit. Counters: the share of one
// core the program takes (the CPU time of all its threads, the renderer's included, over the wall
// time) and the frames the loop ran a second. The sample data must be built (sample_data).
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "Banco.h"
#include "app/Aplicacion.h"
#include "app/ServiciosAplicacion.h"
#include "frontend/ModoAplicacionMenu.h"
#include "platform/MessageBox.h"
#include "tests/CarpetasPrueba.h"

namespace {

namespace fs = std::filesystem;
using Reloj = std::chrono::steady_clock;

// The menu's first second loads what its first frames draw; the span after it is measured.
constexpr auto kCalentamiento = std::chrono::seconds(1);
constexpr auto kSpanMedido = std::chrono::seconds(5);

double SegundosCpuProceso() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The span at the menu: started a second after the menu's first frame, ended kSpanMedido later.
class CMedidaMenus {
public:
    // Called after each frame the menu mode rendered; true once the span is over.
    bool Frame() {
        const Reloj::time_point ahora = Reloj::now();
        if (!primerFrame) {
            primerFrame = ahora;
        } else if (!inicio) {
            if (ahora - *primerFrame >= kCalentamiento) {
                inicio = ahora;
                cpuInicio = SegundosCpuProceso();
            }
        } else if (!Terminada()) {
            frames++;
            if (ahora - *inicio >= kSpanMedido) {
                segundos = std::chrono::duration<double>(ahora - *inicio).count();
                cpu = SegundosCpuProceso() - cpuInicio;
            }
        }
        return Terminada();
    }
    bool Terminada() const { return segundos > 0.0; }

    double segundos = 0.0;
    double cpu = 0.0;
    int64_t frames = 0;

private:
    std::optional<Reloj::time_point> primerFrame;
    std::optional<Reloj::time_point> inicio;
    double cpuInicio = 0.0;
};

CMedidaMenus* g_medida = nullptr;

// The front end's menu mode as the program makes it; after each frame it renders the span reads
// its clock, and once the span is over the program is asked to quit as a user would.
class CMenuMedido final : public CModoAplicacionMenu {
public:
    using CModoAplicacionMenu::CModoAplicacionMenu;
    void Render() override {
        CModoAplicacionMenu::Render();
        if (g_medida->Frame() && !salida) {
            salida = true;
            SalirAplicacion();
        }
    }
    static CModoAplicacion* Crear(CDisplayDevice* display) { return new CMenuMedido(display); }

private:
    bool salida = false;
};

// A variable set for the folder's life and put back after.
class CVariableEntorno {
public:
    CVariableEntorno(const char* nombre, const std::string& valor) : nombre(nombre) {
        if (const char* anterior = std::getenv(nombre)) {
            valorAnterior = anterior;
        }
        setenv(nombre, valor.c_str(), 1);
    }
    ~CVariableEntorno() {
        if (valorAnterior) {
            setenv(nombre, valorAnterior->c_str(), 1);
        } else {
            unsetenv(nombre);
        }
    }
    CVariableEntorno(const CVariableEntorno&) = delete;
    CVariableEntorno& operator=(const CVariableEntorno&) = delete;

private:
    const char* nombre;
    std::optional<std::string> valorAnterior;
};

// The program's folder: "Data" with the sample tree's entries linked and its profiles copied, so
// that what the program writes stays here; the settings and the runtime folder (the single-copy
// lock) are its own. The program starts in it, and the folder the bench started in comes back.
class CCarpetaPrograma {
public:
    CCarpetaPrograma()
        : carpeta("menus", false),
          configuracion("XDG_CONFIG_HOME", (carpeta.raiz / "config").string()),
          runtime("XDG_RUNTIME_DIR", (carpeta.raiz / "runtime").string()) {
        std::error_code codigo;
        anterior = fs::current_path(codigo);
        lista = !codigo && Llenar();
    }
    ~CCarpetaPrograma() {
        std::error_code codigo;
        fs::current_path(anterior, codigo);
    }
    CCarpetaPrograma(const CCarpetaPrograma&) = delete;
    CCarpetaPrograma& operator=(const CCarpetaPrograma&) = delete;

    bool lista = false;

private:
    bool Llenar() {
        std::error_code codigo;
        const fs::path datos = carpeta.raiz / "Data";
        fs::create_directories(datos, codigo);
        fs::create_directories(carpeta.raiz / "config", codigo);
        fs::create_directories(carpeta.raiz / "runtime", codigo);
        fs::permissions(carpeta.raiz / "runtime", fs::perms::owner_all, codigo);
        for (const fs::directory_entry& entrada : fs::directory_iterator(VARNHOLT_DATA, codigo)) {
            const fs::path destino = datos / entrada.path().filename();
            if (entrada.path().filename() == "Perfiles") {
                fs::copy(entrada.path(), destino, fs::copy_options::recursive, codigo);
            } else {
                fs::create_symlink(entrada.path(), destino, codigo);
            }
            if (codigo) {
                return false;
            }
        }
        fs::current_path(carpeta.raiz, codigo);
        return !codigo;
    }

    CCarpetaBanco carpeta;
    CVariableEntorno configuracion;
    CVariableEntorno runtime;
    fs::path anterior;
};

void BM_MenusInactivos(benchmark::State& state) {
    CCarpetaPrograma carpeta;
    if (!ListoBanco(state, carpeta.lista, "the program's folder could not be made")) {
        return;
    }
    std::string cajas;
    plat::SetMessageBoxHook([&](const plat::MessageBoxRequest& caja) {
        cajas += caja.text + "; ";
        return plat::MessageAnswer::Ok;
    });
    TServiciosAplicacion& servicios = DarServiciosAplicacion();
    const TServiciosAplicacion anteriores = servicios;
    servicios.crearModoMenu = CMenuMedido::Crear;
    CMedidaMenus medida;
    g_medida = &medida;
    int codigo = 0;
    for (auto _ : state) {
        codigo = WinMain(nullptr, "");
        state.SetIterationTime(medida.segundos);
    }
    g_medida = nullptr;
    servicios = anteriores;
    plat::SetMessageBoxHook(nullptr);
    if (codigo != 0 || !medida.Terminada()) {
        state.SkipWithError(("the program did not sit at its menu (no OpenGL display, or the "
                             "sample data not built): " +
                             cajas)
                                .c_str());
        return;
    }
    state.counters["cpu_nucleo_pct"] = 100.0 * medida.cpu / medida.segundos;
    state.counters["frames_por_s"] = double(medida.frames) / medida.segundos;
}
BENCHMARK(BM_MenusInactivos)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
