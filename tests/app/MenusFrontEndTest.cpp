// The front end's menus over the shell's real profile services, on a copy of the sample tree's
// definitions, layout, texts and missions with a profiles folder of its own, driven through the
// menu mode's window receiver as the player's mouse and keys would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/Aplicacion.h"
#include "app/PerfilJugador.h"
#include "app/ServiciosShellAplicacion.h"
#include "base/Registro.h"
#include "base/SistemaFicheros.h"
#include "base/TablaTextos.h"
#include "frontend/CatalogoMisiones.h"
#include "frontend/Configuracion.h"
#include "frontend/MenuPartidaSingle.h"
#include "frontend/ModoAplicacionMenu.h"
#include "gui/DialogoPopupGUI.h"
#include "gui/ListBoxGUI.h"
#include "gui/StaticGUI.h"
#include "gui/VentanaGUI.h"
#include "platform/KeyCodes.h"
#include "tests/CarpetasPrueba.h"

namespace fs = std::filesystem;

namespace {

// The shell's profile services as they are; the mode switches, backlog drops and videos recorded.
class CShellMenus : public IServiciosShell {
public:
    // The instance registers itself as the program's shell services and clears them again when
    // destroyed. The global holds its address, which is why copying is deleted below.
    CShellMenus() { PonerServiciosShell(this); }
    ~CShellMenus() override { PonerServiciosShell(nullptr); }
    CShellMenus(const CShellMenus&) = delete;
    CShellMenus& operator=(const CShellMenus&) = delete;

    // Only noted, never carried out, so the menus stay up after a mission is accepted and a test
    // can read which mode was asked for.
    void CambiarModoAplicacion(int32_t tipo) override { modos.push_back(tipo); }
    void PonerDescartarRetraso(bool descartar) override { descartes.push_back(descartar); }
    // The names are copied into strings, so the record does not depend on the caller's array
    // outliving the call.
    void ReproducirVideos(const char* const* ficheros, int32_t n) override {
        for (int32_t i = 0; i < n; i++) videos.emplace_back(ficheros[i]);
    }
    // The profile calls go straight to the real services, so profile files and the stored profile
    // name really change and the tests can check them on disk.
    const char* DarNombrePerfil() const override { return real->DarNombrePerfil(); }
    int32_t UsarPerfil(const char16_t* nombre) override { return real->UsarPerfil(nombre); }
    int32_t LeerPerfil(const char* nombre, CConfiguracion* destino) override {
        return real->LeerPerfil(nombre, destino);
    }
    int32_t CrearPerfil(const char16_t* nombre) override { return real->CrearPerfil(nombre); }
    int32_t BorrarPerfil(const char16_t* nombre) override { return real->BorrarPerfil(nombre); }

    // Fetched when the fixture is built and not owned: nothing here deletes it.
    CServiciosShellAplicacion* real = DarServiciosShellAplicacion();
    std::vector<int32_t> modos;
    std::vector<bool> descartes;
    std::vector<std::string> videos;
};

// Keeps only the low byte of each unit, enough for comparing menu texts in a test: 0x0141 becomes
// 0x41, the same as 'A'. A null text gives an empty string.
std::string Narrow(const char16_t* texto) {
    std::string salida;
    for (; texto != nullptr && *texto != u'\0'; ++texto) salida.push_back(char(*texto));
    return salida;
}

// Each test gets a fresh menu mode, data root and configuration file, while the configuration,
// profile, catalogue and texts are shared by the process and therefore filled in SetUp and emptied
// in TearDown. Tests call Empezar first, send input through the helpers, then call Paso where a
// menu change has to take effect.
class MenusFrontEnd : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name make the folder unique among tests running at once.
        // Anything left there by an earlier run is removed before use.
        raiz = fs::path(testing::TempDir()) /
               ("menus_" + std::to_string(getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(raiz);
        fs::create_directories(raiz / "Perfiles");
        // Links are enough for what is only read. Perfiles is a real folder, so profiles written
        // by a test stay inside raiz, and remove_all in TearDown deletes the links without
        // following them into the sample tree.
        for (const char* carpeta : {"Def", "GUI", "Textos", "Misiones"}) {
            fs::create_directory_symlink(fs::path(VARNHOLT_DATA) / carpeta, raiz / carpeta);
        }
        // The previous root is kept as a string of the fixture's own, with null kept as empty,
        // because the root is replaced just below.
        const char* anterior = DarRaizDatos();
        raizAnterior = anterior != nullptr ? anterior : "";
        PonerRaizDatos(raiz.c_str());
        // The registry file of this test alone: shards of this suite run side by side, and each
        // rewrites the whole file when it writes a value.
        const char* carpetaConfig = std::getenv("XDG_CONFIG_HOME");
        // The optional tells a variable that was unset from one set to nothing, so TearDown can
        // restore either. The copy is needed because setenv may invalidate the pointer getenv
        // returned.
        configAnterior =
            carpetaConfig ? std::optional<std::string>(carpetaConfig) : std::nullopt;
        setenv("XDG_CONFIG_HOME", (raiz / "config").c_str(), 1);
        // Opened only after XDG_CONFIG_HOME points into raiz, so the values land in this test's
        // folder. A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_EQ(CRegistro::Abrir("Software\\Quendel\\VarnholtPruebasMenus"), 0);
        static_cast<void>(CRegistro::EscribirTexto("Config", "Perfil", ""));
        // Texts and catalogue are named relative to the data root, so they load after
        // PonerRaizDatos.
        ASSERT_EQ(CargarTextos("Textos\\"), 0);
        DarCatalogoMisiones()->Cargar("Def\\MisionesSingle.dat");
        CConfiguracion* config = DarConfiguracion();
        // The profile works on the same configuration object the tests read through
        // DarConfiguracion. The defaults then overwrite whatever an earlier test in this process
        // left in it.
        DarPerfilJugador()->Vincular("", config, true);
        config->PonerValoresDefecto("", 0, 0);
    }
    void TearDown() override {
        // The menus end first, while the profile, configuration, catalogue and texts they use are
        // still filled.
        static_cast<void>(modo.End());
        DarPerfilJugador()->Reiniciar();
        DarConfiguracion()->Vaciar();
        DarCatalogoMisiones()->Vaciar();
        DescargarTextos();
        // Closed before the environment is restored and before raiz, which holds its file, is
        // deleted.
        CRegistro::Cerrar();
        if (configAnterior) {
            setenv("XDG_CONFIG_HOME", configAnterior->c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        PonerRaizDatos(raizAnterior.c_str());
        fs::remove_all(raiz);
    }

    // Init alone is not enough for a test to look at the menu; the first step follows it. A failed
    // ASSERT leaves only this helper, not the calling test.
    void Empezar() {
        ASSERT_EQ(modo.Init(0), 0);
        Paso();
    }
    // Advances a clock of the fixture's own, so the run does not depend on real time: the first
    // step is at 66, the second at 132. The clock keeps rising even when a test ends the mode and
    // starts it again.
    void Paso() {
        tiempo += 66;
        EXPECT_TRUE(modo.Actualizar(tiempo));
    }
    // Asked of the manager on every call, so after a menu change the helpers below see the new
    // menu without any update.
    CVentanaGUI* Menu() { return modo.DarGestorMenus().DarMenuActual(); }
    std::string NombreMenu() { return Menu() != nullptr ? Menu()->DarNombre() : ""; }
    CControlGUI* Hijo(const char* nombre) {
        return Menu() != nullptr ? Menu()->BuscarHijo(nombre) : nullptr;
    }
    // Null when the control is missing or is not a list. Tests use the result directly, so the
    // name must belong to a list of the current menu.
    CListBoxGUI* Lista(const char* nombre) { return dynamic_cast<CListBoxGUI*>(Hijo(nombre)); }
    // Null when there is no menu, no active dialog, or a dialog of another type; tests use null to
    // mean that no popup is open.
    CDialogoPopupGUI* Popup() {
        return Menu() != nullptr ? dynamic_cast<CDialogoPopupGUI*>(Menu()->DarDialogoActivo())
                                 : nullptr;
    }
    // Packs a screen point as a mouse message does, x in the low 16 bits and y in the high ones. A
    // parentless control at (100, 50) sized 40 by 20 gives the centre (120, 60), packed as 60 *
    // 65536 + 120 = 3932280. A nonzero dy replaces half the height, to aim at one line of a list;
    // zero means the middle, not the top edge. The masks keep a negative x from spilling into y.
    static uint32_t Posicion(const CControlGUI* control, int32_t dy = 0) {
        int32_t x = control->DarX() + control->DarAncho() / 2;
        int32_t y = control->DarY() + (dy != 0 ? dy : control->DarAlto() / 2);
        if (control->DarPadre() != nullptr) control->DarPadre()->ClienteAPantalla(&x, &y);
        return uint32_t(x & 0xFFFF) | (uint32_t(y & 0xFFFF) << 16);
    }
    // Moves the pointer there before pressing, as a real mouse would. The point is worked out
    // once, so press and release fall on the same spot even if the press changes the control.
    void Clic(const CControlGUI* control, int32_t dy = 0) {
        ASSERT_NE(control, nullptr);
        CReceptorEventosMenu& receptor = modo.DarReceptorEventos();
        const uint32_t posicion = Posicion(control, dy);
        receptor.MovimientoRaton(0, posicion);
        receptor.BotonIzqPulsado(1, posicion);
        receptor.BotonIzqSoltado(0, posicion);
    }
    // Looks only from the current menu; a popup's buttons are passed as controls found through
    // Popup().
    void Clic(const char* nombre) { Clic(Hijo(nombre)); }
    // The click gives the edit box the keys. Nothing is erased, so calls add up: "An" and then "a"
    // leave "Ana". The cast to uint8_t keeps characters above 127 from becoming negative.
    void Escribir(const char* texto) {
        Clic("EditBox");
        for (const char* c = texto; *c != '\0'; ++c) {
            modo.DarReceptorEventos().Caracter(uint8_t(*c), 0);
        }
    }
    // Goes to whatever control has the keys at that moment, so its effect depends on the menu and
    // on what was clicked before.
    void Enter() {
        modo.DarReceptorEventos().TeclaPulsada(plat::VK_RETURN, 0);
        modo.DarReceptorEventos().TeclaSoltada(plat::VK_RETURN, 0);
    }
    // Writes a minimal profile by hand, with the name as its length followed by its character
    // codes: "Ana" becomes 3 65 110 97. Binary mode leaves the written line ends untouched. The
    // tests show version 5 loading and version 4 being refused.
    void EscribirPerfil(const char* fichero, const char* jugador, int version) {
        std::ofstream salida(raiz / "Perfiles" / (std::string(fichero) + ".usr"), std::ios::binary);
        salida << "{\r\n\t*VERSION " << version << "\r\n\t*NOMBRE_JUGADOR " << std::strlen(jugador);
        for (const char* c = jugador; *c != '\0'; ++c) salida << ' ' << int(*c);
        salida << "\r\n}\r\n";
    }
    // Reads the stored value itself instead of asking the profile services, so a test sees what
    // has really been written to the registry file.
    std::string PerfilRegistro() {
        char nombre[CPerfilJugador::kLongNombre] = "";
        CRegistro::LeerTexto("Config", "Perfil", nombre, sizeof(nombre));
        return nombre;
    }
    // Both flag helpers use the control without a null check, so the name must exist in the
    // current menu.
    bool Oculto(const char* nombre) { return Hijo(nombre)->TieneFlags(F_HIDDEN); }
    bool Deshabilitado(const char* nombre) { return Hijo(nombre)->TieneFlags(F_DISABLED); }
    // A profile made through the menus, then the main menu.
    void CrearPerfil(const char* nombre) {
        // Needs the profiles menu to be open. For a new name Enter brings up a dialog rather than
        // creating at once; accepting it makes the profile, and the step after it brings the main
        // menu.
        Escribir(nombre);
        Enter();
        ASSERT_NE(Popup(), nullptr);
        Clic(Popup()->BuscarHijo("AceptarDialogo"));
        Paso();
        ASSERT_EQ(NombreMenu(), "MenuPrincipal");
    }
    // Requests the menu directly, without its buttons. The request takes effect in the following
    // step, hence the Paso before the check.
    void IrA(const char* menu, int32_t codigo) {
        modo.DarGestorMenus().PedirMenu(menu, codigo);
        Paso();
        ASSERT_EQ(NombreMenu(), menu);
    }

    // Declared before modo so that it is built first and destroyed last: the shell services are in
    // place for the menu mode's whole life.
    CShellMenus shell;
    CModoAplicacionMenu modo{nullptr};
    fs::path raiz;
    std::string raizAnterior;
    std::optional<std::string> configAnterior;
    uint32_t tiempo = 0;
};

TEST_F(MenusFrontEnd, TheFirstStartOffersToQuitAndNothingToUseOrDelete) {
    Empezar();
    ASSERT_EQ(NombreMenu(), "MenuPerfiles");
    EXPECT_FALSE(Oculto("SalirJuego"));
    EXPECT_FALSE(Oculto("LogoRating"));
    EXPECT_TRUE(Oculto("Salir"));
    EXPECT_TRUE(Deshabilitado("UsarPerfil"));
    EXPECT_TRUE(Deshabilitado("Borrar"));
    EXPECT_TRUE(Deshabilitado("CrearPerfil"));
    EXPECT_EQ(Narrow(Hijo("PerfilActual")->DarTexto()),
              Narrow(DarTexto("LTEXT_MSG_NO_TEXTO_PERFIL")));
}

TEST_F(MenusFrontEnd, TypingAnExistingNameDisablesCreateAndEnterLoadsIt) {
    // Written before Empezar, so the file is already there when the menu fills its list.
    EscribirPerfil("Ana", "Ana", 5);
    Empezar();
    ASSERT_EQ(Lista("ListaPerfiles")->DarNumLineas(), 1);
    // "An" is only the beginning of an existing name, so creating is still allowed; the "a" typed
    // next completes "Ana" and the button goes off.
    Escribir("An");
    EXPECT_FALSE(Deshabilitado("CrearPerfil"));
    Escribir("a");
    EXPECT_TRUE(Deshabilitado("CrearPerfil"));
    // An existing name loads at once, without the dialog a new name brings. The profile is current
    // before the step; only the menu change waits for Paso.
    Enter();
    EXPECT_STREQ(DarNombrePerfil(), "Ana");
    EXPECT_EQ(PerfilRegistro(), "Ana");
    Paso();
    EXPECT_EQ(NombreMenu(), "MenuPrincipal");
}

TEST_F(MenusFrontEnd, DeletingTheCurrentProfileLeavesNone) {
    Empezar();
    CrearPerfil("Bea");
    EXPECT_STREQ(DarNombrePerfil(), "Bea");
    EXPECT_TRUE(fs::exists(raiz / "Perfiles" / "Bea.usr"));
    EXPECT_EQ(PerfilRegistro(), "Bea");
    // Coming back with a profile in use shows the opposite buttons from the first start: Salir is
    // visible, while SalirJuego and the rating logo are hidden.
    IrA("MenuPerfiles", 13);
    EXPECT_FALSE(Oculto("Salir"));
    EXPECT_TRUE(Oculto("SalirJuego"));
    EXPECT_TRUE(Oculto("LogoRating"));
    // The only profile is already selected on opening, so Borrar can be clicked without choosing a
    // line.
    ASSERT_EQ(Lista("ListaPerfiles")->DarSeleccion(), 0);
    Clic("Borrar");
    ASSERT_NE(Popup(), nullptr);
    // The value tells this question apart from the version message, whose dialog carries 129.
    EXPECT_EQ(Popup()->DarValor(), 128);
    Clic(Popup()->BuscarHijo("AceptarDialogo"));
    EXPECT_FALSE(fs::exists(raiz / "Perfiles" / "Bea.usr"));
    EXPECT_STREQ(DarNombrePerfil(), "");
    EXPECT_EQ(PerfilRegistro(), "");
    Paso();
    EXPECT_EQ(Lista("ListaPerfiles")->DarNumLineas(), 0);
    // The next start opens the profiles again.
    static_cast<void>(modo.End());
    Empezar();
    EXPECT_EQ(NombreMenu(), "MenuPerfiles");
}

// A typed name that would climb out of the profiles folder makes no profile anywhere.
TEST_F(MenusFrontEnd, ANameThatIsNoPlainFileNameMakesNoProfile) {
    Empezar();
    // Seen from Perfiles this name points at Fuera.usr in raiz, the path checked below.
    Escribir("..\\Fuera");
    Clic("CrearPerfil");
    EXPECT_STREQ(DarNombrePerfil(), "");
    EXPECT_EQ(PerfilRegistro(), "");
    EXPECT_FALSE(fs::exists(raiz / "Fuera.usr"));
    // Also catches a file whose name literally contains the backslash, which a Linux file system
    // would accept.
    EXPECT_TRUE(fs::is_empty(raiz / "Perfiles"));
    Paso();
    EXPECT_EQ(NombreMenu(), "MenuPerfiles");
}

TEST_F(MenusFrontEnd, AProfileOfAnotherVersionIsRefusedWithItsMessage) {
    EscribirPerfil("Vieja", "Vieja", 4);
    Empezar();
    ASSERT_EQ(Lista("ListaPerfiles")->DarNumLineas(), 1);
    // A line is selected explicitly so that UsarPerfil has a profile to try; the refusal comes
    // from the file's version, not from a missing selection.
    Lista("ListaPerfiles")->Seleccionar(0, false);
    Clic("UsarPerfil");
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Popup()->DarValor(), 129);
    EXPECT_EQ(Narrow(Popup()->DarTextoHijo()->DarTexto()),
              Narrow(DarTexto("LTEXT_MSG_BAD_VERSION")));
    EXPECT_STREQ(DarNombrePerfil(), "");
    Clic(Popup()->BuscarHijo("AceptarDialogo"));
    EXPECT_EQ(Popup(), nullptr);
    Paso();
    EXPECT_EQ(NombreMenu(), "MenuPerfiles");
}

TEST_F(MenusFrontEnd, TheCampaignListsMissionsUpToTheFirstOneStillToWin) {
    Empezar();
    CrearPerfil("Carla");
    IrA("MenuPartidaSingle", 10);
    CListBoxGUI* misiones = Lista("ListaMisiones");
    ASSERT_EQ(misiones->DarNumLineas(), 1);
    TMision* primera = DarCatalogoMisiones()->DarMision(0);
    EXPECT_EQ(Narrow(misiones->DarTextoLinea(0)), Narrow(primera->nombre));
    EXPECT_EQ(Lista("ListaNiveles")->DarNumLineas(), primera->variantes.DarNumElementos());
    // One level won is enough to open the next mission. The flag is changed in the catalogue in
    // memory, and the list shows it only after Activar fills it again.
    primera->variantes[1].flags |= kVarianteCompletada;
    Menu()->Activar();
    ASSERT_EQ(misiones->DarNumLineas(), 2);
    // The second is the siege of Alesia, which starts on its own mission file.
    TMision* segunda = DarCatalogoMisiones()->DarMision(1);
    EXPECT_EQ(Narrow(misiones->DarTextoLinea(1)), Narrow(segunda->nombre));
    segunda->variantes[0].flags |= kVarianteCompletada;
    Menu()->Activar();
    EXPECT_EQ(misiones->DarNumLineas(), 3);
    Clic(misiones, misiones->DarAltoLinea() + misiones->DarAltoLinea() / 2 + 2);
    ASSERT_EQ(misiones->DarSeleccion(), 1);
    Clic("Aceptar");
    EXPECT_EQ(DarConfiguracion()->MisionCampanya, segunda);
    EXPECT_STREQ(DarConfiguracion()->FASE, "Misiones\\Romanos\\Romanos02.MSS");
}

// Each later mission of the campaign is listed once the ones before it are won, with its own
// mission file and minimap; accepting it starts that file, and winning it lists the next.
TEST_F(MenusFrontEnd, EachLaterMissionIsListedOnceTheOnesBeforeItAreWonAndOpensTheNext) {
    struct Caso {
        int32_t indice;
        const char* fichero;
        const char* mapaMini;
    };
    const Caso casos[] = {
        {2, "Misiones\\Barbaros\\Barbaros01.MSS", "Mapas\\Barbaros01\\Barbaros01_minimapa.tga"},
        {3, "Misiones\\Barbaros\\Barbaros02.MSS", "Mapas\\Barbaros02\\Barbaros02_minimapa.tga"},
        // The cart mission plays on the first mission's map.
        {4, "Misiones\\Egipcios\\Egipcios01.MSS", "Mapas\\Romanos01\\Romanos01_minimapa.tga"},
        {5, "Misiones\\Egipcios\\Egipcios02.MSS", "Mapas\\Egipcios02\\Egipcios02_minimapa.tga"},
    };
    Empezar();
    CrearPerfil("Carla");
    IrA("MenuPartidaSingle", 10);
    CListBoxGUI* misiones = Lista("ListaMisiones");
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.fichero);
        // Rewrites the first level's won flag of every mission, so a case does not depend on the
        // one before. For index 3, missions 0 to 2 are won and the rest are not, which lists 4
        // lines. The other flag bits are kept.
        for (int32_t i = 0; i < DarCatalogoMisiones()->DarNumMisiones(); i++) {
            int32_t& flags = DarCatalogoMisiones()->DarMision(i)->variantes[0].flags;
            flags = i < caso.indice ? (flags | kVarianteCompletada) : (flags & ~kVarianteCompletada);
        }
        Menu()->Activar();
        ASSERT_EQ(misiones->DarNumLineas(), caso.indice + 1);
        TMision* mision = DarCatalogoMisiones()->DarMision(caso.indice);
        EXPECT_EQ(Narrow(misiones->DarTextoLinea(caso.indice)), Narrow(mision->nombre));
        EXPECT_STREQ(mision->ficheroMision, caso.fichero);
        EXPECT_STREQ(mision->mapaMini, caso.mapaMini);
        Clic(misiones, caso.indice * misiones->DarAltoLinea() + misiones->DarAltoLinea() / 2 + 2);
        ASSERT_EQ(misiones->DarSeleccion(), caso.indice);
        Clic("Aceptar");
        EXPECT_EQ(DarConfiguracion()->MisionCampanya, mision);
        EXPECT_STREQ(DarConfiguracion()->FASE, caso.fichero);
        // Any level won counts: the hardest here.
        mision->variantes[2].flags |= kVarianteCompletada;
        Menu()->Activar();
        const int32_t total = DarCatalogoMisiones()->DarNumMisiones();
        // Winning adds one line unless this was the last mission: index 2 gives 4 lines, while the
        // minimum caps the count at the catalogue's size.
        ASSERT_EQ(misiones->DarNumLineas(), std::min(caso.indice + 2, total));
        if (caso.indice + 1 < total) {
            EXPECT_EQ(Narrow(misiones->DarTextoLinea(caso.indice + 1)),
                      Narrow(DarCatalogoMisiones()->DarMision(caso.indice + 1)->nombre));
        }
        // The reset at the top of the loop touches only the first level, so this one is cleared
        // here, leaving the cases free of any order.
        mision->variantes[2].flags &= ~kVarianteCompletada;
    }
}

TEST_F(MenusFrontEnd, AcceptingWithoutALevelStoresTheMissionAndStartsNothing) {
    Empezar();
    CrearPerfil("Dario");
    IrA("MenuPartidaSingle", 10);
    // The list keeps a line selected while it has lines: only an empty one has no selection.
    Lista("ListaNiveles")->Vaciar();
    // Accepting still records the mission and its file, but without a level it stops before asking
    // for the mode switch, so modos stays empty.
    Clic("Aceptar");
    EXPECT_EQ(DarConfiguracion()->MisionCampanya, DarCatalogoMisiones()->DarMision(0));
    EXPECT_STREQ(DarConfiguracion()->FASE, "Misiones\\Romanos\\Romanos01.MSS");
    EXPECT_TRUE(shell.modos.empty());
}

TEST_F(MenusFrontEnd, ADifficultyOutsideTheNamedOnesShowsTheHardest) {
    EXPECT_STREQ(CMenuPartidaSingle::DarClaveDificultad(0), "LTEXT_LEVEL_VERY_EASY");
    EXPECT_STREQ(CMenuPartidaSingle::DarClaveDificultad(5), "LTEXT_LEVEL_EXTREME");
    EXPECT_STREQ(CMenuPartidaSingle::DarClaveDificultad(-1), "LTEXT_LEVEL_EXTREME");
    Empezar();
    CrearPerfil("Elena");
    DarCatalogoMisiones()->DarMision(0)->variantes[2].id = 9;
    IrA("MenuPartidaSingle", 10);
    EXPECT_EQ(Narrow(Lista("ListaNiveles")->DarTextoLinea(2)),
              Narrow(DarTexto("LTEXT_LEVEL_EXTREME")));
}

TEST_F(MenusFrontEnd, AMissionFileStartsAsASinglePlayerMission) {
    Empezar();
    CrearPerfil("Fede");
    IrA("MenuCargarConfig", 16);
    CListBoxGUI* ficheros = Lista("ListaFicheros");
    // The campaign's .MSS files lie in subfolders of Misiones and are not listed. The line shows
    // the bare file name, and accepting puts the folder in front of it.
    ASSERT_EQ(ficheros->DarNumLineas(), 1);
    EXPECT_EQ(Narrow(ficheros->DarTextoLinea(0)), "Rubicon.mis");
    Clic("Aceptar");
    EXPECT_STREQ(DarConfiguracion()->FASE, "Misiones\\Rubicon.mis");
    EXPECT_STREQ(DarConfiguracion()->FASE_SP, "Misiones\\Rubicon.mis");
    EXPECT_EQ(DarConfiguracion()->TipoPartida, kPartidaMision);
    // A mission picked as a file belongs to no campaign entry, so the pointer is null although the
    // game type is the same as for a campaign mission.
    EXPECT_EQ(DarConfiguracion()->MisionCampanya, nullptr);
    EXPECT_EQ(shell.modos, std::vector<int32_t>{1});
    EXPECT_EQ(shell.descartes, std::vector<bool>{true});
}

TEST_F(MenusFrontEnd, WithoutMissionFilesTheListIsEmptyAndAcceptDoesNothing) {
    // Misiones is a link here, so this removes the link and leaves the sample tree's missions
    // alone; an empty real folder takes its place. The catalogue was already loaded in SetUp.
    fs::remove(raiz / "Misiones");
    fs::create_directories(raiz / "Misiones");
    Empezar();
    CrearPerfil("Gala");
    IrA("MenuCargarConfig", 16);
    EXPECT_EQ(Lista("ListaFicheros")->DarNumLineas(), 0);
    Clic("Aceptar");
    EXPECT_TRUE(shell.modos.empty());
}

// From the first start to the game: a new profile, the main menu, one player, the campaign, the
// first mission at its third level, accepted.
TEST_F(MenusFrontEnd, TheRoadIntoTheSampleMission) {
    Empezar();
    ASSERT_EQ(NombreMenu(), "MenuPerfiles");
    CrearPerfil("Hugo");
    // Each button only asks for the next menu, so a step follows every click before the new menu's
    // controls are looked up.
    Clic("SinglePlayer");
    Paso();
    ASSERT_EQ(NombreMenu(), "MenuSinglePlayer");
    Clic("NuevaPartida");
    Paso();
    ASSERT_EQ(NombreMenu(), "MenuPartidaSingle");
    CListBoxGUI* niveles = Lista("ListaNiveles");
    ASSERT_EQ(niveles->DarNumLineas(), 3);
    Clic(niveles, niveles->DarAltoLinea() * 2 + niveles->DarAltoLinea() / 2 + 2);
    ASSERT_EQ(niveles->DarSeleccion(), 2);
    Clic("Aceptar");
    EXPECT_EQ(shell.modos, std::vector<int32_t>{1});
    EXPECT_EQ(shell.descartes, std::vector<bool>{true});
    EXPECT_STREQ(DarConfiguracion()->FASE, "Misiones\\Romanos\\Romanos01.MSS");
    EXPECT_EQ(DarConfiguracion()->TipoPartida, kPartidaMision);
    // The level is stored counting from zero, so the third line gives 2.
    EXPECT_EQ(DarConfiguracion()->LEVEL_SP, 2);
    EXPECT_EQ(DarConfiguracion()->MisionCampanya, DarCatalogoMisiones()->DarMision(0));
}

// Enter alone leads from the main menu into the game: each menu's first control has the keys.
TEST_F(MenusFrontEnd, TheKeyboardAloneLeadsIntoTheGame) {
    Empezar();
    CrearPerfil("Ines");
    // The step after each Enter brings up the next menu, whose first control then receives the
    // following Enter.
    for (const char* siguiente : {"MenuSinglePlayer", "MenuPartidaSingle"}) {
        Enter();
        Paso();
        ASSERT_EQ(NombreMenu(), siguiente);
    }
    // No step is needed after this one: the mode switch is requested while the key is being
    // handled.
    Enter();
    EXPECT_EQ(shell.modos, std::vector<int32_t>{1});
    EXPECT_STREQ(DarConfiguracion()->FASE, "Misiones\\Romanos\\Romanos01.MSS");
}

}  // namespace
