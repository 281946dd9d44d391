#pragma once
// The whole program run in this process on the recording graphics backend, from a folder of its
// own whose "Data" folder is a copy of the sample data tree; message boxes are answered OK and
// noted, and the menus the program goes back to end the run at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/Aplicacion.h"
#include "app/BucleAplicacion.h"
#include "app/ModoAplicacion.h"
#include "app/ServiciosPrueba.h"
#include "platform/GfxRecording.h"
#include "platform/MessageBox.h"
#include "tests/CarpetasPrueba.h"

class CMenusQueTerminan final : public CModoAplicacion {
public:
    int32_t Init(int32_t argumento) override {
        SalirAplicacion();
        return CModoAplicacion::Init(argumento);
    }
    static CModoAplicacion* Crear(CDisplayDevice*) { return new CMenusQueTerminan(); }
};

class ProgramaEnCarpeta : public testing::Test {
protected:
    // The folder is named after the prefix.
    explicit ProgramaEnCarpeta(const char* nuevoPrefijo) : prefijo(nuevoPrefijo) {}

    void SetUp() override {
        namespace fs = std::filesystem;
        opciones = DarOpcionesAplicacion();
        limites = {DarLimiteInferiorPasos(), DarLimiteSuperiorPasos()};
        anterior = fs::current_path();
        carpeta = fs::path(testing::TempDir()) / (prefijo + std::to_string(getpid()));
        fs::remove_all(carpeta);
        fs::create_directories(carpeta / "runtime");
        fs::permissions(carpeta / "runtime", fs::perms::owner_all);
        fs::copy(VARNHOLT_DATA, carpeta / "Data", fs::copy_options::recursive);
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) runtimeAnterior = runtime;
        setenv("XDG_RUNTIME_DIR", (carpeta / "runtime").c_str(), 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        fs::current_path(carpeta);
        plat::SetMessageBoxHook([this](const plat::MessageBoxRequest& caja) {
            cajas.push_back(caja.text);
            return plat::MessageAnswer::Ok;
        });
        servicios->crearModoMenu = CMenusQueTerminan::Crear;
    }
    void TearDown() override {
        PonerOpcionesAplicacion(opciones);
        PonerLimitesPasos(limites.first, limites.second);
        // A resynchronisation asked for in the run's last step (a load, say) was taken by no frame.
        static_cast<void>(TomarResincronizacion());
        plat::RecordingGfx::Reset();
        plat::SetMessageBoxHook(nullptr);
        unsetenv("SDL_VIDEODRIVER");
        if (runtimeAnterior.empty()) {
            unsetenv("XDG_RUNTIME_DIR");
        } else {
            setenv("XDG_RUNTIME_DIR", runtimeAnterior.c_str(), 1);
        }
        std::filesystem::current_path(anterior);
        std::filesystem::remove_all(carpeta);
    }

    std::string prefijo;
    uint32_t opciones = 0;
    std::pair<int32_t, int32_t> limites;
    std::filesystem::path anterior;
    std::filesystem::path carpeta;
    std::string runtimeAnterior;
    std::vector<std::string> cajas;
    CServiciosPrueba servicios;
};
