// The game on screen, the whole program run in this process on the sample data tree with the
// recording graphics backend: started with "-juego -mision:" on the sample mission, the mission
// plays and is drawn, the client's waiting screen is shown, Escape through the window opens the in-game menu and Escape again resumes,
// a failed scene begin still shows its frame, a mission ended by FinalizarMision shows its dialog
// and Enter there goes back to the menus; in recording mode every frame is saved, skipping names
// that exist.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/Aplicacion.h"
#include "app/BucleAplicacion.h"
#include "app/ModoAplicacion.h"
#include "app/ModoAplicacionJuego.h"
#include "app/ProgramaEnCarpeta.h"
#include "app/ServiciosPrueba.h"
#include "app/Ventana.h"
#include "interface/ControladorMenusJuego.h"
#include "interface/InterfazJuego.h"
#include "platform/GfxRecording.h"
#include "platform/KeyCodes.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "world/Mundo.h"

namespace fs = std::filesystem;

namespace {

// What the guided game saw, step by step.
struct TVistoPartida {
    bool misionCargada = false;
    bool menuAbierto = false;
    std::string pantallaMenu;
    bool interfazOcultaConMenu = false;
    bool menuCerrado = false;
    bool interfazVisibleTrasMenu = false;
    size_t presentadosAntesFallo = 0;
    size_t presentadosTrasFallo = 0;
    int32_t dialogoFinal = -1;
    bool menusTrasDialogo = false;
    int32_t framesDibujados = 0;
    bool esperaPresentada = false;
};

size_t Presentados() {
    return plat::RecordingGfx::Calls("Flip").size() + plat::RecordingGfx::Calls("Blt").size();
}

void Tecla(uint32_t tecla, intptr_t datos = 0) {
    DarVentana()->Procesar(plat::Message{plat::msg::KeyDown, tecla, datos});
}

// The player's hand: at fixed steps it presses keys through the window and notes what it sees.
class CPartidaGuiada final : public CModoAplicacionJuego {
public:
    static inline TVistoPartida visto;
    // Steps after the one that opened the menu at which the device fails.
    static constexpr int32_t kPasosHastaFallo = 3;
    enum class EDispositivo { Bien, Fallando, Devuelto, Recuperado, Terminado };

    bool Actualizar(uint32_t tiempo) override {
        const bool cuenta = CModoAplicacionJuego::Actualizar(tiempo);
        Guion();
        // A game that never gets this far fails instead of hanging.
        if (DarPasos() > 400) SalirAplicacion();
        return cuenta;
    }
    // Frames, not logic steps, meet the failing device: a loaded machine may run several steps
    // in one frame, so the device comes back only after a frame met the failure.
    void Render() override {
        const size_t antes = Presentados();
        CModoAplicacionJuego::Render();
        if (DarMundo() != nullptr && DarMundo()->EstaCargado()) ++visto.framesDibujados;
        if (dispositivo == EDispositivo::Fallando) {
            plat::RecordingGfx::Fail("BeginScene", plat::gfxerr::Ok);
            dispositivo = EDispositivo::Devuelto;
        } else if (dispositivo == EDispositivo::Devuelto && Presentados() > antes) {
            dispositivo = EDispositivo::Recuperado;
        }
    }
    static CModoAplicacionJuego* Crear() { return new CPartidaGuiada(); }

private:
    void Guion() {
        const int32_t paso = DarPasos();
        CInterfazJuego* interfaz = DarInterfazJuego();
        if (paso == 1) {
            visto.misionCargada = DarMundo()->EstaCargado();
        } else if (paso == 2) {
            // The client's waiting screen is one frame of its own.
            const size_t antes = Presentados();
            DibujarEsperaServidor();
            visto.esperaPresentada = Presentados() == antes + 1;
        } else if (pasoMenu < 0 && !interfaz->EstaBloqueada()) {
            // The keys reach the game once the mission's opening scene has handed it back.
            pasoMenu = paso;
            Tecla(plat::VK_ESCAPE);
            visto.menuAbierto = DarMenuJuego() != nullptr;
            visto.pantallaMenu = visto.menuAbierto ? DarMenuJuego()->DarPantalla() : "";
            visto.interfazOcultaConMenu = interfaz->IsOculta();
            // Held down, the key repeats into the menu; pressed again, it resumes play.
            Tecla(plat::VK_ESCAPE, plat::kKeyDataWasDown);
            Tecla(plat::VK_ESCAPE);
        } else if (pasoMenu >= 0 && paso == pasoMenu + 1) {
            visto.menuCerrado = DarMenuJuego() == nullptr;
            visto.interfazVisibleTrasMenu = !interfaz->IsOculta();
        } else if (pasoMenu >= 0 && paso == pasoMenu + kPasosHastaFallo) {
            visto.presentadosAntesFallo = Presentados();
            plat::RecordingGfx::Fail("BeginScene", plat::gfxerr::Generic);
            dispositivo = EDispositivo::Fallando;
        } else if (dispositivo == EDispositivo::Recuperado) {
            visto.presentadosTrasFallo = Presentados();
            FinalizarMision(true);
            dispositivo = EDispositivo::Terminado;
        } else if (dispositivo == EDispositivo::Terminado && DarMenuJuego() != nullptr &&
                   visto.dialogoFinal < 0) {
            visto.dialogoFinal = DarMenuJuego()->DarDialogo();
            Tecla(plat::VK_RETURN);
            visto.menusTrasDialogo = CambioModoPedido();
        }
    }

    EDispositivo dispositivo = EDispositivo::Bien;
    int32_t pasoMenu = -1;
};

// The menus the game goes back to end the run.
// A recording run of a few frames.
class CPartidaGrabada final : public CModoAplicacionJuego {
public:
    bool Actualizar(uint32_t tiempo) override {
        const bool cuenta = CModoAplicacionJuego::Actualizar(tiempo);
        if (DarPasos() > 400) SalirAplicacion();
        return cuenta;
    }
    void Render() override {
        CModoAplicacionJuego::Render();
        if (DarMundo() != nullptr && DarMundo()->EstaCargado() && ++frames == 3) {
            SalirAplicacion();
        }
    }
    static CModoAplicacionJuego* Crear() { return new CPartidaGrabada(); }

private:
    int32_t frames = 0;
};

// The run starts in a folder of its own whose "Data" folder is a copy of the sample data tree.
class PartidaEnPantalla : public ProgramaEnCarpeta {
protected:
    PartidaEnPantalla() : ProgramaEnCarpeta("partida_pantalla_") {}
};

TEST_F(PartidaEnPantalla, TheMissionPlaysTheMenuOpensAndResumesAndTheEndLeavesToTheMenus) {
    servicios->crearModoJuego = CPartidaGuiada::Crear;
    CPartidaGuiada::visto = TVistoPartida{};
    EXPECT_EQ(WinMain(nullptr, "-juego -mision:Misiones\\Romanos\\Romanos01.MSS"), 0);
    const TVistoPartida& visto = CPartidaGuiada::visto;
    EXPECT_TRUE(cajas.empty()) << cajas.front();
    EXPECT_TRUE(visto.misionCargada);
    EXPECT_GT(visto.framesDibujados, 0);
    EXPECT_TRUE(visto.esperaPresentada);
    EXPECT_TRUE(visto.menuAbierto);
    EXPECT_EQ(visto.pantallaMenu, "MenuInGame");
    EXPECT_TRUE(visto.interfazOcultaConMenu);
    EXPECT_TRUE(visto.menuCerrado);
    EXPECT_TRUE(visto.interfazVisibleTrasMenu);
    EXPECT_GT(visto.presentadosTrasFallo, visto.presentadosAntesFallo);
    EXPECT_EQ(visto.dialogoFinal, DIALOGO_VICTORIA);
    EXPECT_TRUE(visto.menusTrasDialogo);
    // The mission's scenery is drawn: the frame clears to black and the terrain draws on it.
    bool negro = false;
    for (const std::string& limpieza : plat::RecordingGfx::Calls("Clear")) {
        negro = negro || limpieza.find("0xff000000") != std::string::npos;
    }
    EXPECT_TRUE(negro);
    EXPECT_FALSE(plat::RecordingGfx::Calls("DrawIndexedPrimitiveVB").empty());
}

TEST_F(PartidaEnPantalla, RecordingSavesEveryFrameSkippingNamesThatExist) {
    servicios->crearModoJuego = CPartidaGrabada::Crear;
    fs::create_directories(carpeta / "Data" / "Capturas");
    std::vector<fs::path> ocupadas;
    for (int i = 0; i < 100; i++) {
        char nombre[32];
        std::snprintf(nombre, sizeof nombre, "Varnholt%05d.tga", i);
        ocupadas.push_back(carpeta / "Data" / "Capturas" / nombre);
        std::ofstream(ocupadas.back()) << "x";
    }
    EXPECT_EQ(WinMain(nullptr,
                      "-juego -mision:Misiones\\Romanos\\Romanos01.MSS -recordGameplay:Varnholt"),
              0);
    EXPECT_TRUE(cajas.empty()) << cajas.front();
    for (const fs::path& ocupada : ocupadas) {
        std::ifstream fichero(ocupada);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(fichero), {}), "x") << ocupada;
    }
    const auto capturas = std::distance(fs::directory_iterator(carpeta / "Data" / "Capturas"),
                                        fs::directory_iterator());
    EXPECT_GE(capturas, 100 + 3);
    PonerNombreGrabacion(nullptr);
}

}  // namespace
