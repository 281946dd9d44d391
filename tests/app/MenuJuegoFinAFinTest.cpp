// The in-game menu end to end on the sample mission, from window events only: Escape opens it,
// the save browser writes the typed name and play resumes, the load browser asks the game for the
// saved file, and leaving the game through its confirmation goes back to the menus.
#include <gtest/gtest.h>

#include <string>

#include "app/ModoAplicacion.h"
#include "gui/ControlGUI.h"
#include "gui/GestorPantallas.h"
#include "gui/VentanaGUI.h"
#include "interface/ControladorMenusJuego.h"
#include "orders/GrabadorReproductor.h"
#include "tests/app/JugadorEnVentana.h"
#include "tests/app/PartidaPrueba.h"
#include "tests/app/ServiciosPrueba.h"

namespace partida_prueba {

class MenuJuegoFinAFinTest : public GrabadorTest {
protected:
    void TearDown() override {
        modo.End();
        GrabadorTest::TearDown();
    }

    void Tecla(SDL_Keycode tecla, SDL_Scancode lugar) { jugador.Tecla(tecla, lugar); }
    void Escribir(const char* texto) { jugador.Escribir(texto); }
    // The open menu's screen on top.
    CVentanaGUI* Pantalla() const {
        CControladorMenusJuego* menu = modo.DarMenuJuego();
        return menu != nullptr ? menu->DarPantallas()->DarCima() : nullptr;
    }
    // A left click in the middle of the named control of the screen on top.
    testing::AssertionResult Clic(const char* nombre) {
        CVentanaGUI* pantalla = Pantalla();
        CControlGUI* control = pantalla != nullptr ? pantalla->BuscarHijo(nombre) : nullptr;
        if (control == nullptr) return testing::AssertionFailure() << "no " << nombre;
        jugador.Clic(*control);
        return testing::AssertionSuccess();
    }
    std::string NombrePantalla() const {
        CControladorMenusJuego* menu = modo.DarMenuJuego();
        return menu != nullptr ? menu->DarPantalla() : "";
    }

    CModoAplicacionJuego modo;
    CJugadorEnVentana jugador{modo};
};

TEST_F(MenuJuegoFinAFinTest, SavingUnderATypedNameWritesItAndLoadingItAsksTheGame) {
    Empezar(modo);
    JugarEscena(modo);
    Tecla(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    ASSERT_EQ(NombrePantalla(), "MenuInGame");

    // Save under a typed name: the file is written and play resumes.
    ASSERT_TRUE(Clic("GuardarPartida"));
    modo.Actualizar(0);
    ASSERT_TRUE(Clic("EditBox"));
    Escribir("Tarde");
    ASSERT_TRUE(Clic("Aceptar"));
    modo.Actualizar(0);
    EXPECT_TRUE(fs::exists(Ruta("Savegame", "Tarde.gam")));
    EXPECT_EQ(modo.DarMenuJuego(), nullptr);

    // Load it: the game mode is asked for the file.
    Tecla(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(Clic("CargarPartida"));
    modo.Actualizar(0);
    ASSERT_TRUE(Clic("EditBox"));
    Escribir("Tarde");
    ASSERT_TRUE(Clic("Aceptar"));
    EXPECT_EQ(modo.DarTipoPeticion(), PETICION_CARGAR_PARTIDA);
}

// The sequence so far is saved from the menu while the game runs, and the sequence browser asks
// the game to replay it with its orders.
TEST_F(MenuJuegoFinAFinTest, SavingTheSequenceMidGameWritesItAndPlayingItAsksForTheReplay) {
    Empezar(modo);
    JugarEscena(modo);
    Tecla(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(Clic("GuardarSecuencia"));
    modo.Actualizar(0);
    ASSERT_TRUE(Clic("EditBox"));
    Escribir("Vuelta");
    ASSERT_TRUE(Clic("Aceptar"));
    modo.Actualizar(0);
    EXPECT_EQ(modo.DarMenuJuego(), nullptr);
    const std::string secuencia = Bytes(Ruta("Savegame", "Vuelta.sec"));
    EXPECT_EQ(ComprobarSecuencia(reinterpret_cast<const uint8_t*>(secuencia.data()),
                                 int32_t(secuencia.size()), nullptr),
              0);

    Tecla(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(Clic("CargarSecuencia"));
    modo.Actualizar(0);
    ASSERT_TRUE(Clic("EditBox"));
    Escribir("Vuelta");
    ASSERT_TRUE(Clic("Aceptar"));
    EXPECT_EQ(modo.DarTipoPeticion(), PETICION_SECUENCIA);
    EXPECT_TRUE(modo.DarVueltaPedida());
}

TEST_F(MenuJuegoFinAFinTest, LeavingTheGameThroughItsConfirmationGoesBackToTheMenus) {
    Empezar(modo);
    JugarEscena(modo);
    Tecla(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    ASSERT_EQ(NombrePantalla(), "MenuInGame");
    ASSERT_TRUE(Clic("AbortarPartida"));
    ASSERT_TRUE(Clic("AceptarDialogo"));
    EXPECT_TRUE(CambioModoPedido());
}

}  // namespace partida_prueba
