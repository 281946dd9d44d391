// Every layout of the sample data tree loads with the in-game factories without a message, and
// the in-game factories know their words in any letter case and leave the rest to the toolkit.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Escritorio.h"
#include "gui/DialogoPopupGUI.h"
#include "gui/LectorGUI.h"
#include "gui/VentanaGUI.h"
#include "interface/FabricaControlesJuego.h"
#include "interface/FabricaPantallas.h"
#include "tests/CarpetasPrueba.h"
#include "tests/interface/ModoJuegoInterfazPrueba.h"

namespace fs = std::filesystem;

namespace {

// Writes down every message box the loads show.
class CEscritorioAnotado : public CEscritorio {
public:
    // The list is borrowed, not owned, so it must outlive this object.
    explicit CEscritorioAnotado(std::vector<std::string>* mensajes) : mensajes(mensajes) {}
    // Accepting at once lets a load that shows a box run on to its end, so one pass gathers the
    // messages of all the layouts.
    TRespuestaCaja MostrarCaja(const TCajaMensaje& caja) override {
        mensajes->push_back(caja.texto);
        return TRespuestaCaja::Aceptar;
    }

private:
    std::vector<std::string>* mensajes;
};

TEST(DisenyosGUI, EveryLayoutOfTheDataTreeLoadsWithoutAMessage) {
    CRaizDatosJuego raiz;
    std::vector<std::string> mensajes;
    CEscritorioAnotado escritorio{&mensajes};
    InstalarEscritorio(&escritorio);
    // Counted so that an empty or misplaced GUI folder fails the test instead of passing with
    // nothing loaded.
    int32_t leidos = 0;
    for (const auto& entrada : fs::recursive_directory_iterator(fs::path(VARNHOLT_DATA) / "GUI")) {
        if (entrada.path().extension() != ".GUI") continue;
        // The name keeps its GUI/ prefix because it is taken from the data root, not from the
        // folder being walked.
        const std::string relativo =
            fs::relative(entrada.path(), fs::path(VARNHOLT_DATA)).generic_string();
        CLectorGUI lector;
        EXPECT_EQ(lector.Cargar(relativo.c_str(), DarFabricaPantallas(),
                                DarFabricaControlesJuego()),
                  0)
            << relativo;
        // Reading a layout and building its screens are separate steps, so each screen is also
        // created by name; it is destroyed before the next one, while the reader still lives.
        for (auto* nodo = lector.DarPantallas().DarCabeza(); nodo; nodo = nodo->siguiente) {
            std::unique_ptr<CVentanaGUI> pantalla(
                lector.CrearPantalla(nullptr, nodo->elemento->nombre, nullptr));
            EXPECT_NE(pantalla, nullptr) << relativo << " " << nodo->elemento->nombre;
        }
        ++leidos;
    }
    // The installed desktop is a local of this test, so it is taken out before it goes out of
    // scope.
    InstalarEscritorio(nullptr);
    EXPECT_GE(leidos, 5);
    // front() is evaluated only when the check fails, that is, when the list holds a message.
    EXPECT_TRUE(mensajes.empty()) << mensajes.front();
}

TEST(FabricasJuego, GameWordsInAnyCaseAndTheToolkitsForTheRest) {
    std::unique_ptr<CControlGUI> juego(DarFabricaPantallas()->Crear("pantallajuego"));
    EXPECT_NE(dynamic_cast<CVentanaGUI*>(juego.get()), nullptr);
    std::unique_ptr<CControlGUI> popup(DarFabricaPantallas()->Crear("DIALOGOPOPUP"));
    EXPECT_NE(dynamic_cast<CDialogoPopupGUI*>(popup.get()), nullptr);
    std::unique_ptr<CControlGUI> orden(DarFabricaControlesJuego()->Crear("orden"));
    EXPECT_NE(orden, nullptr);
    // The toolkit's own factory does not know this word, which shows that the control above came
    // from the game's factory; PUSHBUTTON below goes the other way, through the game's factory.
    std::unique_ptr<CControlGUI> generico(DarFabricaControles()->Crear("ORDEN"));
    EXPECT_EQ(generico, nullptr);
    std::unique_ptr<CControlGUI> boton(DarFabricaControlesJuego()->Crear("PUSHBUTTON"));
    EXPECT_NE(boton, nullptr);
}

}  // namespace
