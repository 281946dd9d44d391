#pragma once
// What several benchmarks set up alike: a folder of the run's own for sample data, a window with
// a display and a context in a scene over its back buffer, and the skip of a benchmark whose
// fixture could not be made.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/SistemaFicheros.h"
#include "platform/GfxRecording.h"
#include "platform/Window.h"
#include "render/device/DisplayDevice.h"
#include "render/device/RenderBuffer.h"
#include "render/draw/RenderContext.h"
#include "render/draw/Vista.h"

// Skips the benchmark with the error when its fixture could not be made; whether it was made.
inline bool ListoBanco(benchmark::State& state, bool listo, const char* error) {
    if (!listo) {
        state.SkipWithError(error);
    }
    return listo;
}

// A folder "varnholt_bench_<nombre>_<pid>" under the temporary folder, removed with it. As the
// data root it is the root while it lives, and the root before comes back after.
class CCarpetaBanco {
public:
    CCarpetaBanco(const char* nombre, bool raizDatos)
        : raiz(std::filesystem::temp_directory_path() /
               ("varnholt_bench_" + std::string(nombre) + "_" + std::to_string(::getpid()))),
          esRaizDatos(raizDatos) {
        if (esRaizDatos) {
            const char* anterior = DarRaizDatos();
            raizAnterior = anterior ? anterior : "";
            PonerRaizDatos(raiz.string().c_str());
        }
    }
    ~CCarpetaBanco() {
        if (esRaizDatos) {
            PonerRaizDatos(raizAnterior.c_str());
        }
        std::error_code codigo;
        std::filesystem::remove_all(raiz, codigo);
    }
    CCarpetaBanco(const CCarpetaBanco&) = delete;
    CCarpetaBanco& operator=(const CCarpetaBanco&) = delete;

    std::filesystem::path raiz;

private:
    bool esRaizDatos;
    std::string raizAnterior;
};

// A window with the display and a context in a scene over its back buffer: on OpenGL (the run's
// own display), or on the recording graphics backend over SDL's dummy video driver, so that what
// is measured is the engine's own work. The recording backend is put back to the default after.
class CPantallaBanco {
public:
    explicit CPantallaBanco(bool opengl) : grabando(!opengl) {
        if (grabando) {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            plat::SetGfxBackend(&plat::RecordingGfxBackend());
            plat::RecordingGfx::Reset();
        } else {
            unsetenv("SDL_VIDEODRIVER");
            plat::SetGfxBackend(nullptr);
        }
    }
    ~CPantallaBanco() {
        contexto.End();
        display.End();
        ventana.Destroy();
        if (grabando) {
            plat::RecordingGfx::Reset();
            plat::SetGfxBackend(nullptr);
        }
    }
    CPantallaBanco(const CPantallaBanco&) = delete;
    CPantallaBanco& operator=(const CPantallaBanco&) = delete;

    // The window of that size, its display and the context's scene, cleared to fondo; false when
    // any of them fails.
    bool AbrirPantalla(const char* nombre, int ancho, int alto, uint32_t fondo) {
        return ventana.Create(nombre, ancho, alto) == 0 &&
               display.Init(&ventana, nullptr, plat::kGuidTnLHalDevice, nullptr, 0, 15) == 0 &&
               contexto.Init(&display, display.DarBackBuffer(),
                             CrearVistaPorDefecto(float(alto) / float(ancho))) == 0 &&
               display.BeginScene() == 0 && contexto.Activar(true, fondo, true, 1.0f) == 0;
    }

    plat::Window ventana;
    CDisplayDevice display;
    CRenderContext contexto;

private:
    bool grabando;
};
