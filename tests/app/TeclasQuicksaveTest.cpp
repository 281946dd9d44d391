// The game screen's quick-save keys over the headless game mode on the sample mission, in a data
// root whose path holds a dot: Ctrl+S rotates through ten saves, Ctrl+L asks the mode for the
// newest, both stop once the game has ended, and Ctrl+Insert lays a rotating camera track.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "interface/GestorEventos.h"
#include "interface/PantallaJuego.h"
#include "tests/app/PartidaPrueba.h"
#include "tests/interface/EventosPrueba.h"

namespace partida_prueba {

class TeclasQuicksaveTest : public GrabadorTest {
protected:
    // Ctrl with the key, as the window sends them to the mode's event manager.
    void ConCtrl(CModoAplicacionJuego& modo, SDL_Keycode tecla, SDL_Scancode lugar) {
        Tecla(modo, SDLK_LCTRL, SDL_SCANCODE_LCTRL, true);
        Tecla(modo, tecla, lugar, true);
        Tecla(modo, tecla, lugar, false);
        Tecla(modo, SDLK_LCTRL, SDL_SCANCODE_LCTRL, false);
    }
    void Tecla(CModoAplicacionJuego& modo, SDL_Keycode tecla, SDL_Scancode lugar, bool abajo) {
        SDL_Event evento = prueba::EventoVacio();
        evento.type = abajo ? SDL_KEYDOWN : SDL_KEYUP;
        evento.key.state = abajo ? SDL_PRESSED : SDL_RELEASED;
        evento.key.keysym.sym = tecla;
        evento.key.keysym.scancode = lugar;
        evento.key.keysym.mod = KMOD_LCTRL;
        prueba::EnviarEvento(evento, entrada, modo.DarGestorEventos());
    }
    // The write times of the saved games' folder, by file name.
    std::map<std::string, fs::file_time_type> Fechas() const {
        std::map<std::string, fs::file_time_type> fechas;
        for (const fs::directory_entry& fichero : fs::directory_iterator(raiz / "Savegame")) {
            fechas[fichero.path().filename().string()] = fs::last_write_time(fichero.path());
        }
        return fechas;
    }
    // The files written since the times were taken.
    std::vector<std::string> Escritos(const std::map<std::string, fs::file_time_type>& antes) const {
        std::vector<std::string> escritos;
        for (const auto& [nombre, fecha] : Fechas()) {
            const auto visto = antes.find(nombre);
            if (visto == antes.end() || visto->second != fecha) escritos.push_back(nombre);
        }
        return escritos;
    }

    plat::InputState entrada;
};

TEST_F(TeclasQuicksaveTest, ElevenQuickSavesRotateAndTheQuickLoadAsksForTheNewest) {
    CModoAplicacionJuego modo;
    Empezar(modo);
    JugarEscena(modo);
    ASSERT_NE(modo.DarGestorEventos(), nullptr);
    ConCtrl(modo, SDLK_l, SDL_SCANCODE_L);
    EXPECT_EQ(modo.DarTipoPeticion(), PETICION_NINGUNA) << "no quick save to load";

    // Each written file is dated after the one before, as a real clock would.
    const fs::file_time_type inicio = fs::file_time_type::clock::now() - std::chrono::hours(1);
    std::vector<std::string> escritos;
    for (int i = 0; i < 11; i++) {
        const auto antes = Fechas();
        ConCtrl(modo, SDLK_s, SDL_SCANCODE_S);
        const std::vector<std::string> nuevos = Escritos(antes);
        ASSERT_EQ(nuevos.size(), 1u) << "save " << i;
        escritos.push_back(nuevos.front());
        fs::last_write_time(raiz / "Savegame" / nuevos.front(), inicio + std::chrono::seconds(i));
    }
    std::vector<std::string> esperados;
    for (int n = 0; n < 10; n++) esperados.push_back("QuicksaveGAM" + std::to_string(n) + ".gam");
    esperados.push_back("QuicksaveGAM0.gam");
    EXPECT_EQ(escritos, esperados);

    ConCtrl(modo, SDLK_l, SDL_SCANCODE_L);
    EXPECT_EQ(modo.DarTipoPeticion(), PETICION_CARGAR_PARTIDA);
    EXPECT_EQ(std::string(modo.DarNombrePeticion()), RutaJuego("Savegame\\QuicksaveGAM0.gam"));
    EXPECT_EQ(modo.DarValorPeticion(), -1);

    // Once the game has ended neither key does anything.
    static_cast<void>(modo.PonerPeticion(PETICION_NINGUNA, "", 0));
    modo.FinalizarMision(true);
    const auto antes = Fechas();
    ConCtrl(modo, SDLK_s, SDL_SCANCODE_S);
    ConCtrl(modo, SDLK_l, SDL_SCANCODE_L);
    EXPECT_TRUE(Escritos(antes).empty());
    EXPECT_EQ(modo.DarTipoPeticion(), PETICION_NINGUNA);
}

TEST_F(TeclasQuicksaveTest, CtrlInsertTwiceLaysTwoStepsInOneRotatingCameraFile) {
    CModoAplicacionJuego modo;
    Empezar(modo);
    JugarEscena(modo);
    std::ofstream(raiz / "Savegame" / "Quicksave4.cam") << "// .CAM\r\n";
    fs::last_write_time(raiz / "Savegame" / "Quicksave4.cam",
                        fs::file_time_type::clock::now() - std::chrono::hours(1));
    const auto antes = Fechas();
    ConCtrl(modo, SDLK_INSERT, SDL_SCANCODE_INSERT);
    ConCtrl(modo, SDLK_INSERT, SDL_SCANCODE_INSERT);
    ASSERT_EQ(Escritos(antes), std::vector<std::string>{"Quicksave5.cam"});
    std::ifstream fichero(raiz / "Savegame" / "Quicksave5.cam");
    std::vector<std::string> lineas;
    for (std::string linea; std::getline(fichero, linea);) lineas.push_back(linea);
    ASSERT_EQ(lineas.size(), 3u);
    EXPECT_EQ(lineas[0], "// .CAM\r");

    // The same series named by its full path: the root's dot is no extension.
    char nombre[kTamTextoPartida];
    const std::string serie = RutaJuego("Savegame\\Quicksave.cam");
    ASSERT_NE(serie.find('.'), serie.rfind('.'));
    CPantallaJuego::SiguienteNombreQuicksave(serie.c_str(), nombre, sizeof nombre);
    EXPECT_EQ(std::string(nombre), RutaJuego("Savegame\\Quicksave6.cam"));
}

}  // namespace partida_prueba
