// The interface over a small map of structures, seen through a recording display looking
// straight down: the fade that closes a mission, what the bands hide and show again, the cell
// overlay, the replay switches, and a village's siege notice that lasts as long as the siege.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/Configuracion.h"
#include "frontend/IGestorCursores.h"
#include "gui/VentanaGUI.h"
#include "interface/Cinemascope.h"
#include "interface/InterfazJuego.h"
#include "troops/Civilizacion.h"
#include "tests/interface/ModoJuegoInterfazPrueba.h"
#include "tests/interface/VistaDesdeArriba.h"
#include "tests/render/draw/PantallaPrueba.h"
#include "combat/ComportamientoTropa.h"
#include "structures/Pueblo.h"
#include "tests/structures/EstructurasPrueba.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "troops/Tropa.h"

namespace {

constexpr float kCentroCine = 10.5f;

// A game mode that keeps its debug word and writes down its requests.
class CModoReplayPrueba : public CModoJuegoInterfazPrueba {
public:
    // Keeps the word where the tests can both set it beforehand and read it back.
    void PonerFlagsDepuracion(uint32_t flags) override { depuracion = flags; }
    // A request without a name is recorded with the space that comes before it, as in "peticion 2
    // ". The name must not be null, since it is appended to a string.
    int32_t PonerPeticion(int32_t tipo, const char* nombre, int32_t) override {
        llamadas.push_back("peticion " + std::to_string(tipo) + " " + nombre);
        return 0;
    }
};

// A village without a definition, placed nowhere.
class CPuebloAsediado : public CPueblo {
public:
    // The qualified call runs CEstructura's own Init() whatever CPueblo may override, so the type
    // is set by hand for the object to count as a village.
    int Iniciar(CMundo* mundo) {
        const int resultado = CEstructura::Init(mundo);
        PonerTipoEstructura(PUEBLO);
        return resultado;
    }
};

// A structure's drawn model that tells whether it is shown highlighted.
class CObjetoResaltadoPrueba : public prueba::CObjetoConMemoriaPrueba {
public:
    void PonerResaltado(bool valor) override { resaltado = valor; }
    bool resaltado = false;
};

class CEscenarioResaltadoPrueba : public prueba::CEscenarioEstructurasPrueba {
public:
    // Gives out highlightable models in place of the base's. The number returned is the position
    // in the list, so the first model made is number 0.
    int32_t CrearObjetoConMemoria(const char*, const char*, bool) override {
        objetos.push_back(std::make_unique<CObjetoResaltadoPrueba>());
        return int32_t(objetos.size()) - 1;
    }
    CObjetoResaltadoPrueba* Resaltable(int32_t id) {
        // The cast relies on the model having been made by CrearObjetoConMemoria() above; it does
        // no check of its own.
        return static_cast<CObjetoResaltadoPrueba*>(Objeto(id));
    }
};

class CineInterfazTest : public prueba::EstructurasPrueba {
protected:
    // The mode gets its world and its drawing context before Init(), and the display is already
    // recording by then. The first side is made local, so it is the one the interface plays.
    void SetUp() override {
        prueba::EstructurasPrueba::SetUp();
        DarConfiguracion()->GAME_RES = 2;
        mundo.DarCivilizaciones()[0]->PonerLocal(true);
        mundo.PonerCargado(true);
        ASSERT_EQ(prueba::GrabarDesdeArriba(pantalla, kCentroCine), 0);
        modo.mundo = &mundo;
        modo.contexto = &pantalla.contexto;
        ASSERT_EQ(interfaz.Init(&modo, 0), 0);
        interfaz.Iniciar();
    }
    void TearDown() override {
        interfaz.Liberar();
        DarConfiguracion()->GAME_RES = 0;
        prueba::EstructurasPrueba::TearDown();
    }
    CControlGUI* Hijo(const char* nombre) const {
        return interfaz.DarPantallaJuego()->BuscarHijo(nombre);
    }
    // A control that does not exist counts as not hidden, so a test that expects "not hidden" must
    // first make sure that the control is there.
    bool Oculto(const char* nombre) const {
        return Hijo(nombre) != nullptr && (Hijo(nombre)->DarFlags() & F_HIDDEN) != 0;
    }

    CDefinicionesTropaPrueba definicionesTropa;
    CServiciosShellPrueba shell;
    CRaizDatosJuego raiz;
    CEscenarioResaltadoPrueba escenario;
    prueba::CPantallaPrueba pantalla;
    CModoReplayPrueba modo;
    // Declared last so that it is destroyed first, before the mode, the display and the scenery
    // declared above it.
    CInterfazJuego interfaz;
};

TEST_F(CineInterfazTest, AMissionClosingWithTheFadeEndsTheGameOnceItIsIn) {
    // Decides which ending the mode records at the close of the fade.
    modo.victoria = true;
    interfaz.ActivarCinemascopeFinMision();
    const auto* fundido = dynamic_cast<const CCinemascope*>(Hijo(CCinemascope::kNombre));
    ASSERT_NE(fundido, nullptr);
    EXPECT_TRUE(fundido->Fundido());
    EXPECT_TRUE(interfaz.IsOculta());
    // Nineteen scene steps are not enough to bring the fade in, and no game end is asked for
    // during them.
    for (int i = 0; i < 19; i++) {
        EXPECT_EQ(interfaz.PasoEscena(), -1);
        interfaz.Tick();
    }
    EXPECT_TRUE(modo.llamadas.empty()) << "the fade is not in yet";
    // The twentieth scene step completes the fade. Two ticks follow, yet the end is recorded once,
    // and the flag that was waiting for it is cleared.
    interfaz.PasoEscena();
    interfaz.Tick();
    interfaz.Tick();
    EXPECT_EQ(modo.llamadas, std::vector<std::string>{"finalizar victoria menus"});
    EXPECT_EQ(interfaz.DarFlags() & IJ_FIN_CON_CINE, 0u);
}

TEST_F(CineInterfazTest, TheBandsHideTheChatAndLockTheInterfaceAndGivingThemUpShowsTheList) {
    // Needed because Oculto() answers false for a control that does not exist, which would let the
    // later check pass without a list.
    ASSERT_NE(Hijo("ChatMensajes"), nullptr);
    interfaz.ActivarCinemascope(true, false);
    EXPECT_TRUE(Oculto("ChatMensajes"));
    EXPECT_TRUE(Oculto(CInterfazJuego::kChatEdit));
    EXPECT_TRUE(interfaz.EstaBloqueada());
    EXPECT_FALSE(interfaz.MuestraPanelXtraInfo());
    EXPECT_NE(interfaz.DarFlags() & IJ_CINEMASCOPE, 0u);
    interfaz.ActivarCinemascope(false, false);
    EXPECT_FALSE(Oculto("ChatMensajes"));
    EXPECT_TRUE(Oculto(CInterfazJuego::kChatEdit)) << "the prompt stays closed";
    EXPECT_FALSE(interfaz.EstaBloqueada());
    EXPECT_FALSE(interfaz.IsOculta());
    EXPECT_EQ(interfaz.DarFlags() & IJ_CINEMASCOPE, 0u);
}

// The shell's cursor manager as far as hiding goes.
class CCursoresOcultables final : public IGestorCursores {
public:
    // Puts itself in place as the cursor service for as long as it lives, and the destructor
    // withdraws it, so no pointer to it remains after the test.
    CCursoresOcultables() { PonerServicioCursores(this); }
    ~CCursoresOcultables() override { PonerServicioCursores(nullptr); }
    void PonerFlags(int32_t) override {}
    int32_t PonerImagenCursor(CLectorImagenes*) override { return 0; }
    void CargarFichero(const char*) override {}
    void PonerCursor(const char*) override {}
    void Dibujar(CRenderContext*) override {}
    void PonerOculto(bool valor) override { oculto = valor; }
    bool EstaOculto() const override { return oculto; }
    void PonerSeguirRaton(bool) override {}
    bool oculto = false;
};

// The window resized in the middle of a scene (as it is when the game starts on one) lays the
// screens out again, which ends any drag; the scene's cursor stays hidden all the same.
TEST_F(CineInterfazTest, AResizeDuringTheBandsKeepsTheCursorHiddenUntilTheyAreGivenUp) {
    // Made before the bands come on, so that their request to hide the cursor reaches it.
    CCursoresOcultables cursores;
    interfaz.ActivarCinemascope(true, false);
    ASSERT_TRUE(cursores.oculto);
    interfaz.Redimensionar(800, 600);
    EXPECT_TRUE(cursores.oculto) << "the resize brought the cursor back into the scene";
    interfaz.ActivarCinemascope(false, false);
    EXPECT_FALSE(cursores.oculto);
    // With the bands given up, the same resize leaves the cursor visible: hiding it again depends
    // on the bands and not on the new layout.
    interfaz.Redimensionar(1024, 768);
    EXPECT_FALSE(cursores.oculto);
}

TEST_F(CineInterfazTest, TheBandsHideASelectedStructuresMarkAndTheWorldsMarkersOnly) {
    // The scenery has to be in place before the structure is made, so that the structure gets its
    // model from it, as number 0.
    mundo.PonerEscenarioVisual(&escenario);
    Definicion("CASA", 100);
    CEstructura* casa = Crear("CASA", kCentroCine, kCentroCine);
    ASSERT_NE(casa, nullptr);
    // The structure is registered with the interface before it is selected.
    interfaz.RegistrarEnte(casa->DarHandle(), TIPO_EA, 1);
    interfaz.SeleccionarEnte(casa, true);
    CObjetoResaltadoPrueba* modelo = escenario.Resaltable(0);
    ASSERT_NE(modelo, nullptr);
    ASSERT_TRUE(modelo->resaltado);
    interfaz.ActivarCinemascope(true, false);
    // The highlight is kept in two places: the drawn model loses it under the bands, while the
    // structure's own flag stays set. That is how the mark can come back when the bands go,
    // without selecting again.
    EXPECT_FALSE(modelo->resaltado);
    EXPECT_NE(casa->DarPresentacion() & kPresentacionResaltada, 0u) << "it stays selected";
    EXPECT_TRUE(mundo.EnModoCinematica());
    interfaz.ActivarCinemascope(false, false);
    EXPECT_TRUE(modelo->resaltado);
    EXPECT_FALSE(mundo.EnModoCinematica());
}

TEST_F(CineInterfazTest, TheCellOverlayOverAStructureNeverSeenDescribesTheGroundCell) {
    Definicion("CASA", 100);
    CEstructura* casa = Crear("CASA", kCentroCine, kCentroCine);
    ASSERT_NE(casa, nullptr);
    // With nothing seen of it, the structure must not show up in the overlay, although it stands
    // under the point asked about.
    casa->PonerVista(0, 0, 0);
    const std::vector<std::string> lineas = interfaz.DarLineasInfoCasilla(320.0f, 240.0f);
    ASSERT_EQ(lineas.size(), 5u);
    // A search from the end limited to position 0 is a "starts with" check. The 10.5 is the centre
    // the view was set on.
    EXPECT_EQ(lineas[0].rfind("Casilla (10.5", 0), 0u) << lineas[0];
    EXPECT_EQ(lineas[1], std::string("Terreno:       ") + DarNombreTerreno(prueba::kPalabraSuelo));
    EXPECT_EQ(lineas[2].rfind("TerrenoExtra:  ", 0), 0u);
    EXPECT_EQ(lineas[3].rfind("Flags:         ", 0), 0u);
    EXPECT_EQ(lineas[4].rfind("FlagsExtra:    ", 0), 0u);

    // Once the structure has been seen, the same screen point describes it instead of the ground.
    casa->PonerVista(0, kEstructuraVista, 100);
    EXPECT_EQ(interfaz.DarLineasInfoCasilla(320.0f, 240.0f)[0].rfind("Estructura ", 0), 0u);
}

TEST_F(CineInterfazTest, TheReplaySwitchesPauseSpeedUpAndAskForARestartOrAReplay) {
    constexpr uint32_t kActiva = 0x8;
    struct TCaso {
        int32_t tipo;
        uint32_t depuracion;
        uint32_t modoAntes;
        uint32_t depuracionDespues;
        uint32_t modoDespues;
    };
    // Kind 0 sets 0x200 in the debug word and 0x40 in the mode's flags, and with the debug switch
    // on a second press clears both: 0x41 becomes 0x01, so other mode bits survive. Pausing also
    // drops 0x400. Kind 1 flips 0x10, but only with the switch on, and kind 4 changes neither
    // word.
    const TCaso casos[] = {
        {0, 0, 0, 0x200, 0x40},
        {0, kActiva | 0x400, 0, kActiva | 0x200, 0x40},
        {0, kActiva | 0x200, 0x41, kActiva, 0x01},
        {0, 0x200, 0x40, 0x200, 0x40},  // without the debug switch the pause only goes on
        {1, kActiva | 0x10, 0, kActiva, 0},
        {1, 0x10, 0, 0x10, 0},
        {1, kActiva, 0, kActiva | 0x10, 0},
        {4, kActiva, 0, kActiva, 0},
    };
    for (const TCaso& caso : casos) {
        // Both words are set afresh for each row, since the call changes them.
        modo.depuracion = caso.depuracion;
        modo.flagsModo = caso.modoAntes;
        interfaz.ConmutarModoJuego(caso.tipo);
        EXPECT_EQ(modo.depuracion, caso.depuracionDespues) << caso.tipo << " " << caso.depuracion;
        EXPECT_EQ(modo.flagsModo, caso.modoDespues) << caso.tipo << " " << caso.depuracion;
    }
    // None of the kinds above asks the mode for anything; kinds 2 and 3 do, each with its own
    // number and an empty name.
    EXPECT_TRUE(modo.llamadas.empty());
    interfaz.ConmutarModoJuego(2);
    interfaz.ConmutarModoJuego(3);
    EXPECT_EQ(modo.llamadas, (std::vector<std::string>{"peticion 2 ", "peticion 3 "}));
}

TEST_F(CineInterfazTest, TheReplayScreensButtonsWorkTheReplaySwitches) {
    interfaz.AbrirReproduccion();
    auto* pantalla = dynamic_cast<CVentanaGUI*>(
        interfaz.DarPantallaInterfaz()->BuscarHijo("PantallaReproduccionSecuencias"));
    ASSERT_NE(pantalla, nullptr);
    // Sends the screen the event of a pressed button. The ASSERT leaves only this lambda, so after
    // an absent button the test goes on with its next step.
    const auto pulsar = [&](const char* boton) {
        CControlGUI* control = pantalla->BuscarHijo(boton);
        ASSERT_NE(control, nullptr) << boton;
        static_cast<void>(pantalla->NotificarEvento(TEventoGUI{control, kEventoWidget, 0}));
    };
    pulsar("PausarSecuencia");
    EXPECT_EQ(modo.depuracion, 0x200u);
    EXPECT_EQ(modo.flagsModo, 0x40u);
    // Cleared so that the word holds nothing but the bit set by the next button.
    modo.depuracion = 0;
    pulsar("CommutarVision");
    EXPECT_EQ(modo.depuracion, uint32_t(DEPURACION_TERRENO_DESCUBIERTO));
    // The same request as kind 2 of the replay switches.
    pulsar("RebobinarSecuencia");
    EXPECT_EQ(modo.llamadas, (std::vector<std::string>{"peticion 2 "}));
    // Outside a playback the view stays; the name shown is the shown side's.
    CCivilizacion* galia = mundo.DarCivilizaciones()[1];
    interfaz.PonerCivilizacion(galia);
    pulsar("CiclarCivilizacion");
    EXPECT_EQ(interfaz.DarCivilizacion(), galia);
    EXPECT_EQ(std::u16string(pantalla->BuscarHijo("NombreJugador")->DarTexto()),
              std::u16string(galia->DarNombreAncho()));
}

TEST_F(CineInterfazTest, AVillageSiegeNoticeStaysWhileTheSiegeLastsAndGoesTheTickAfter) {
    // The unit and the race must be defined before the troop is made from them.
    CDefinicionesTropaPrueba::Unidad("SOLDADO", "INFANTERIA_LIGERA", -1, "CUADRO");
    CDefinicionesTropaPrueba::Raza("Romanos", nullptr);
    CTropa* sitiadores = mundo.CrearTropa(mundo.DarCivilizaciones()[0], 0.0f,
                                          CrearVector3(5.0f, 0.0f, 5.0f), 2, "SOLDADO", "CUADRO",
                                          false);
    ASSERT_NE(sitiadores, nullptr);
    CPuebloAsediado pueblo;
    ASSERT_EQ(pueblo.Iniciar(&mundo), 0);
    // The siege takes two things: the troop is listed as an attacker and it is in combat. The end
    // of the test takes away just the second.
    pueblo.AnyadirAtacante(sitiadores->DarHandle());
    sitiadores->DarComportamiento()->PonerEnCombateRaiz(true);
    TAvisoJuego asedio;
    asedio.tipo = AVISO_ASEDIO;
    asedio.vida = 225;
    asedio.destello = 50;
    // The handle ties the notice to this village, which is what lets each tick ask whether it is
    // still under siege.
    asedio.idEnte = pueblo.DarHandle();
    asedio.valor = 2;
    interfaz.AnyadirAviso(asedio);
    // More ticks than the notice's life of 225 and its flash of 50, so both must have been renewed
    // for it to be there still.
    for (int i = 0; i < 400; i++) interfaz.Tick();
    ASSERT_EQ(interfaz.DarAvisos().size(), 1u) << "renewed while besieged";
    EXPECT_GT(interfaz.DarAvisos()[0]->destello, 0);
    // The troop stays on the village's list, but out of combat it no longer besieges, and the next
    // tick removes the notice whatever life it has left.
    sitiadores->DarComportamiento()->PonerEnCombateRaiz(false);
    interfaz.Tick();
    EXPECT_TRUE(interfaz.DarAvisos().empty());
}

}  // namespace
