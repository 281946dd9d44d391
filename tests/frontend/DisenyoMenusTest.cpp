// The sample tree's menu layouts load with the front end's factories without a message, every
// screen is built as its class, and each menu holds the controls the menus answer to.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Escritorio.h"
#include "base/SistemaFicheros.h"
#include "frontend/FabricaMenus.h"
#include "frontend/MenuCargarConfig.h"
#include "frontend/MenuFinalDemo.h"
#include "frontend/MenuPartidaSingle.h"
#include "frontend/MenuPerfiles.h"
#include "gui/DialogoPopupGUI.h"
#include "gui/LectorGUI.h"
#include "gui/VentanaGUI.h"
#include "tests/CarpetasPrueba.h"

namespace fs = std::filesystem;

namespace {

// Takes the place of the desktop so that a message box raised while loading is kept as text and
// answered with Aceptar at once. The tests can then demand an empty list.
class CEscritorioAnotado : public CEscritorio {
public:
    TRespuestaCaja MostrarCaja(const TCajaMensaje& caja) override {
        mensajes.push_back(caja.texto);
        return TRespuestaCaja::Aceptar;
    }
    std::vector<std::string> mensajes;
};

class DisenyoMenus : public testing::Test {
protected:
    void SetUp() override {
        // The old root may be null. It is copied into a string before the new one is set, a null
        // becoming an empty string, which TearDown hands back.
        const char* raiz = DarRaizDatos();
        raizAnterior = raiz != nullptr ? raiz : "";
        PonerRaizDatos(VARNHOLT_DATA);
        InstalarEscritorio(&escritorio);
    }
    void TearDown() override {
        // The installed desktop is a member of this fixture, so it is taken out before the fixture
        // and its member go away.
        InstalarEscritorio(nullptr);
        PonerRaizDatos(raizAnterior.c_str());
    }

    CEscritorioAnotado escritorio;
    CFabricaMenus menus;
    CFabricaControlesMenu controles;
    std::string raizAnterior;
};

TEST_F(DisenyoMenus, EveryMenuLayoutLoadsAndBuildsEachOfItsScreens) {
    int32_t leidos = 0;
    for (const auto& entrada : fs::directory_iterator(fs::path(VARNHOLT_DATA) / "GUI" / "Menus")) {
        const std::string relativo =
            fs::relative(entrada.path(), fs::path(VARNHOLT_DATA)).generic_string();
        // A new reader for each layout keeps the screens of one file from being counted in the
        // next. The path it gets is relative to the data root set in SetUp.
        CLectorGUI lector;
        ASSERT_EQ(lector.Cargar(relativo.c_str(), &menus, &controles), 0) << relativo;
        for (auto* nodo = lector.DarPantallas().DarCabeza(); nodo; nodo = nodo->siguiente) {
            // The window belongs to the test and is destroyed at the end of each turn, before the
            // reader that built it.
            std::unique_ptr<CVentanaGUI> pantalla(
                lector.CrearPantalla(nullptr, nodo->elemento->nombre, nullptr));
            EXPECT_NE(pantalla, nullptr) << relativo << " " << nodo->elemento->nombre;
        }
        ++leidos;
    }
    // Without a minimum, an empty folder would pass with nothing loaded.
    EXPECT_GE(leidos, 4);
    // The streamed text is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(escritorio.mensajes.empty()) << escritorio.mensajes.front();
}

struct TMenuEsperado {
    const char* nombre;
    std::vector<const char*> hijos;
};

// Only the main layout file is loaded, and it must supply all seven screens in the table. Extra
// controls in a screen do not fail the test; a missing one does, with menu and control named.
TEST_F(DisenyoMenus, EachMenuHasItsClassAndTheControlsItAnswersTo) {
    CLectorGUI lector;
    ASSERT_EQ(lector.Cargar("GUI\\Menus\\MenuPrincipal.GUI", &menus, &controles), 0);
    const TMenuEsperado esperados[] = {
        {"MenuPrincipal", {"SinglePlayer", "MultiPlayer", "Credits", "Opciones", "Salir"}},
        {"MenuSinglePlayer",
         {"NuevaPartida", "CargarMision", "Skirmish", "CargarPartida", "CargarSecuencia",
          "CargarSecuenciaSIN", "Salir"}},
        {"MenuCredits", {"Salir"}},
        {"MenuPerfiles",
         {"ListaPerfiles", "PerfilActual", "EditBox", "CrearPerfil", "UsarPerfil", "Borrar",
          "Salir", "SalirJuego", "LogoRating"}},
        {"MenuPartidaSingle", {"ListaMisiones", "ListaNiveles", "DescMis", "Aceptar", "Salir"}},
        {"MenuCargarConfig", {"ListaFicheros", "Aceptar", "Salir"}},
        {"MenuFinalDemo", {"Screenshot"}},
    };
    for (const TMenuEsperado& menu : esperados) {
        std::unique_ptr<CVentanaGUI> pantalla(lector.CrearPantalla(nullptr, menu.nombre, nullptr));
        // A missing screen ends the test here, because the search for children below goes through
        // the pointer.
        ASSERT_NE(pantalla, nullptr) << menu.nombre;
        for (const char* hijo : menu.hijos) {
            EXPECT_NE(pantalla->BuscarHijo(hijo), nullptr) << menu.nombre << " " << hijo;
        }
    }
    TDescEstiloGUI estilo;
    EXPECT_EQ(lector.DarDescEstilo(&estilo, "EstiloPantallaFondo"), 0);
    EXPECT_EQ(lector.DarDescEstilo(&estilo, "RT_EstiloDemoScreenshots"), 0);
    // The factory is asked directly and the cast shows which class it really made. The names in
    // all lower and all upper case show that it ignores case.
    std::unique_ptr<CControlGUI> perfiles(menus.Crear("menuperfiles"));
    EXPECT_NE(dynamic_cast<CMenuPerfiles*>(perfiles.get()), nullptr);
    std::unique_ptr<CControlGUI> campanya(menus.Crear("MenuPartidaSingle"));
    EXPECT_NE(dynamic_cast<CMenuPartidaSingle*>(campanya.get()), nullptr);
    std::unique_ptr<CControlGUI> ficheros(menus.Crear("MENUCARGARCONFIG"));
    EXPECT_NE(dynamic_cast<CMenuCargarConfig*>(ficheros.get()), nullptr);
    std::unique_ptr<CControlGUI> final(menus.Crear("MenuFinalDemo"));
    EXPECT_NE(dynamic_cast<CMenuFinalDemo*>(final.get()), nullptr);
    std::unique_ptr<CControlGUI> popup(menus.Crear("DialogoPopup"));
    EXPECT_NE(dynamic_cast<CDialogoPopupGUI*>(popup.get()), nullptr);
    std::unique_ptr<CControlGUI> dialogo(menus.Crear("Dialogo"));
    EXPECT_NE(dynamic_cast<CVentanaGUI*>(dialogo.get()), nullptr);
    std::unique_ptr<CControlGUI> boton(controles.Crear("PUSHBUTTON"));
    EXPECT_NE(boton, nullptr);
}

// A player's colour button is filled with the colour under its face: the face is clear whether
// the button has the focus or not. Its dialogue base's opaque focused face hid the colour of a
// button just clicked, so a player stepping through the colours saw none of them.
TEST_F(DisenyoMenus, APlayersColourButtonShowsItsColourWithOrWithoutTheFocus) {
    CLectorGUI lector;
    ASSERT_EQ(lector.Cargar("GUI\\Menus\\MenuPrincipal.GUI", &menus, &controles), 0);
    TDescEstiloGUI estilo;
    ASSERT_EQ(lector.DarDescEstilo(&estilo, "EstiloBotonColor"), 0);
    // The top byte of a colour is its alpha. Shifted down by 24 it must be 0, fully clear:
    // 0x00FF8040 would pass and 0xFFFF8040 would not.
    EXPECT_EQ(estilo.valores.colorFondo >> 24, 0u) << "the face hides the colour";
    EXPECT_EQ(estilo.valores.colorFondoSeleccion >> 24, 0u) << "the focused face hides the colour";
}

}  // namespace
