// The option menus over the sample layout: what each control shows of the settings, and what
// "Salir", "Atras" and "Default" leave in them and ask of the shell.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frontend/MenuOpciones.h"
#include "frontend/MenuOpcionesAvanzadasVideo.h"
#include "frontend/MenuOpcionesJuego.h"
#include "frontend/MenuOpcionesSonido.h"
#include "frontend/MenuOpcionesVideo.h"
#include "frontend/MenusPrueba.h"
#include "frontend/ShellPrueba.h"
#include "gui/CheckBoxGUI.h"
#include "gui/ListBoxGUI.h"
#include "gui/SliderGUI.h"

namespace {

// A device id of the test's own (the sound library, which makes real ones, is not linked here).
TSoundDeviceID Id(uint32_t n) {
    // The number is written at both ends of the id, in datos1 and in the last byte of datos4. The
    // cast keeps only the low byte, so two ids are equal throughout only when their whole n is
    // equal.
    TSoundDeviceID id;
    id.datos1 = n;
    id.datos4[7] = uint8_t(n);
    return id;
}

// Compares every byte of the two structures, so an id with a change in just one field counts as a
// different device.
bool Igual(const TSoundDeviceID& a, const TSoundDeviceID& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The shell as the option menus use it: it records the music volume each time the sound
// settings are applied (what is heard), the profile saves, the special-keys lock and the running
// game's requests; it lists two sound devices.
class CShellOpciones : public CShellPrueba {
public:
    // Only counts the call and reports 0. Tests use the count to tell the buttons that save the
    // profile from those that merely change the settings.
    int32_t GuardarPerfil() override {
        ++perfilesGuardados;
        return 0;
    }
    bool SonidoIniciado() const override { return sonido; }
    // Stores the volume found in the settings at the moment of the call, not just the fact of the
    // call. A menu that applied the sound before writing its new value would therefore leave the
    // old number here.
    void AplicarOpcionesSonido() override { musicaOida.push_back(DarConfiguracion()->VOL_MUSICA); }
    // Rows and ids run in step: row 0 is "Altavoces" with Id(1), row 1 is "Auriculares" with
    // Id(2). The tests on the device list rely on this pairing.
    int32_t ListarDispositivosSonido(std::vector<TDispositivoSonido>* lista) override {
        lista->clear();
        uint32_t n = 1;
        for (const char* nombre : {"Altavoces", "Auriculares"}) {
            TDispositivoSonido dispositivo;
            // The extra 1 copies the terminating zero into the name as well, so "Altavoces", nine
            // letters, gives ten elements.
            dispositivo.nombre.assign(nombre, nombre + std::string(nombre).size() + 1);
            dispositivo.id = Id(n++);
            lista->push_back(dispositivo);
        }
        return 0;
    }
    void ProtegerTeclasEspeciales(bool proteger) override { teclas.push_back(proteger); }
    uint32_t DarOpcionesGraficasDetectadas() const override { return graficos; }
    // A fixed value that the "Default" button of the advanced video menu is expected to copy into
    // FLAGS_INIT_D3D.
    uint32_t DarFlagsD3DDetectados() const override { return 0x84; }
    bool HayJuego() const override { return juego; }
    // Type and value go into two parallel vectors, where the same index means the same request.
    // The text argument is not recorded.
    void PonerPeticionJuego(int32_t tipo, const char*, int32_t valor) override {
        peticiones.push_back(tipo);
        valoresPeticion.push_back(valor);
    }
    // Each call is recorded, even one with no bit changed, so "told that nothing changed" ({0})
    // differs from "never told" (an empty vector).
    void AplicarFlagsMotor(uint32_t cambiados) override { flagsCambiados.push_back(cambiados); }

    bool sonido = true;
    bool juego = false;
    uint32_t graficos = 0;
    int perfilesGuardados = 0;
    std::vector<int32_t> musicaOida;
    std::vector<bool> teclas;
    std::vector<int32_t> peticiones;
    std::vector<int32_t> valoresPeticion;
    std::vector<uint32_t> flagsCambiados;
};

class MenusOpciones : public MenusPrueba {
protected:
    // Runs before each test and gives the settings known values: resolution position 2, 16 bits,
    // no engine bits, music at 30 and a zeroed device id. Fields not set here, such as VEL_SCROLL,
    // must be set by the test that depends on their starting value.
    void SetUp() override {
        MenusPrueba::SetUp();
        CConfiguracion& config = *DarConfiguracion();
        config.GAME_RES = 2;
        config.GAME_BPP = 16;
        config.FLAGS_ENGINE = 0;
        config.VOL_MUSICA = 30;
        config.SOUND_CARD_ID = TSoundDeviceID{};
    }
    // Both box helpers work on the menu opened last and use the control directly, so the name must
    // be that of a check box in that menu.
    bool Marcado(const char* nombre) const { return Hijo<CCheckBoxGUI>(nombre)->Marcado(); }
    void Marcar(const char* nombre, bool marcado) const {
        Hijo<CCheckBoxGUI>(nombre)->Marcar(marcado);
    }
    CSliderGUI* Slider(const char* nombre) const { return Hijo<CSliderGUI>(nombre); }

    // gtest builds a new fixture for each test, so the counters start at zero and the vectors
    // empty. A test that loops over several cases shares this one shell among them and must clear
    // what it compares.
    CShellOpciones shell;
};

// The shell's answer is set before each opening, and the menu is opened afresh for both values.
// The video entry is checked in both passes to show that only the sound entry depends on it.
TEST_F(MenusOpciones, TheRootDisablesTheSoundOptionsWhileTheSoundIsNotStarted) {
    for (const bool sonido : {true, false}) {
        shell.sonido = sonido;
        ASSERT_NE(Abrir<CMenuOpciones>("MenuOpciones"), nullptr);
        EXPECT_EQ(Hijo<CControlGUI>("OpcionesSonido")->TieneFlags(F_DISABLED), !sonido);
        EXPECT_FALSE(Hijo<CControlGUI>("OpcionesVideo")->TieneFlags(F_DISABLED));
    }
}

TEST_F(MenusOpciones, SoundIsHeardAsTheSlidersMoveAndAtrasRestoresWhatWasHeardBefore) {
    ASSERT_NE(Abrir<CMenuOpcionesSonido>("MenuOpcionesSonido"), nullptr);
    EXPECT_EQ(Slider("SlMusicVol")->DarPosicion(), 30);
    Slider("SlMusicVol")->PonerPosicion(80);
    // The test sends no slider message here; one tick is all the menu gets before the new volume
    // has to be both heard and stored.
    menu->Tick(0);
    // Stops the test here if nothing was applied, since back() on an empty vector is undefined.
    ASSERT_FALSE(shell.musicaOida.empty());
    EXPECT_EQ(shell.musicaOida.back(), 80);
    EXPECT_EQ(DarConfiguracion()->VOL_MUSICA, 80);
    Pulsar("Atras");
    EXPECT_EQ(DarConfiguracion()->VOL_MUSICA, 30);
    // Restoring the setting is not enough: the sound must be applied again, or the last volume
    // heard would still be 80.
    EXPECT_EQ(shell.musicaOida.back(), 30);
    EXPECT_EQ(shell.perfilesGuardados, 0);
}

TEST_F(MenusOpciones, SoundSalirSavesTheProfileAndDefaultKeepsTheDevice) {
    CConfiguracion& config = *DarConfiguracion();
    config.SOUND_MUTED = true;
    // A device other than the zeroed one from SetUp, so that a "Default" which reset the device
    // would be noticed.
    config.SOUND_CARD_ID = Id(2);
    ASSERT_NE(Abrir<CMenuOpcionesSonido>("MenuOpcionesSonido"), nullptr);
    EXPECT_TRUE(Marcado("CHKMute"));
    // In this menu "Default" writes to the settings at once, applies the sound and refreshes the
    // controls, all before "Salir" is pressed. The video menu behaves differently.
    Pulsar("Default");
    EXPECT_EQ(config.VOL_MUSICA, 50);
    EXPECT_EQ(config.VOL_INTERFAZ, 50);
    EXPECT_FALSE(config.SOUND_MUTED);
    EXPECT_TRUE(config.SOUND_HQ);
    EXPECT_TRUE(config.ACK_ACTIVADO);
    EXPECT_FALSE(Marcado("CHKMute"));
    EXPECT_EQ(Slider("SlEfectosVol")->DarPosicion(), 50);
    EXPECT_TRUE(Igual(config.SOUND_CARD_ID, Id(2)));
    EXPECT_EQ(shell.musicaOida.back(), 50);
    Pulsar("Salir");
    // The count covers both presses, so "Default" and "Salir" together save the profile exactly
    // once.
    EXPECT_EQ(shell.perfilesGuardados, 1);
}

TEST_F(MenusOpciones, TheDeviceListSelectsTheSettingsDeviceAndAClickChoosesAnother) {
    CConfiguracion& config = *DarConfiguracion();
    config.SOUND_CARD_ID = Id(1);
    auto* sonido = Abrir<CMenuOpcionesSonido>("MenuOpcionesSonido");
    ASSERT_NE(sonido, nullptr);
    auto* lista = Hijo<CListBoxGUI>("ListaSoundCards");
    ASSERT_EQ(lista->DarNumLineas(), 2);
    EXPECT_EQ(std::u16string(lista->DarTextoLinea(1)), u"Auriculares");
    EXPECT_EQ(lista->DarSeleccion(), 0);
    // The row is selected first and the list's message sent by hand afterwards; the menu must then
    // store the id of row 1, which is Id(2).
    lista->Seleccionar(1, false);
    Enviar("ListaSoundCards", 1);
    EXPECT_TRUE(Igual(config.SOUND_CARD_ID, Id(2)));
    sonido->Desactivar();
    // Deactivating the menu drops its device list, so the rows can no longer be matched to ids
    // after that point.
    EXPECT_EQ(sonido->DarNumDispositivos(), 0);
}

// Id(9) matches neither listed device. Both rows still appear, but the selection is -1 and does
// not fall back to the first row.
TEST_F(MenusOpciones, ADeviceThatIsNoLongerThereLeavesTheListUnselected) {
    DarConfiguracion()->SOUND_CARD_ID = Id(9);
    ASSERT_NE(Abrir<CMenuOpcionesSonido>("MenuOpcionesSonido"), nullptr);
    auto* lista = Hijo<CListBoxGUI>("ListaSoundCards");
    EXPECT_EQ(lista->DarNumLineas(), 2);
    EXPECT_EQ(lista->DarSeleccion(), -1);
}

// The slider counts from 0 and the speed from 1, so a speed of 2 is shown as position 1. A speed
// of 0 would give -1 but is shown as 0, and "Salir" stores 0 + 1 = 1: opening and leaving the menu
// does not preserve a zero.
TEST_F(MenusOpciones, AScrollSpeedOfZeroShowsPositionZeroAndIsSavedBackAsOne) {
    CConfiguracion& config = *DarConfiguracion();
    config.VEL_SCROLL = 0;
    config.DISABLE_SPECIAL_KEYS = true;
    ASSERT_NE(Abrir<CMenuOpcionesJuego>("MenuOpcionesJuego"), nullptr);
    EXPECT_EQ(Slider("SlVelocidadScroll")->DarPosicion(), 0);
    EXPECT_TRUE(Marcado("CHKSpecialKeys"));
    Marcar("CHKSpecialKeys", false);
    Marcar("CHKShowXtraInfo", true);
    Pulsar("Salir");
    EXPECT_EQ(config.VEL_SCROLL, 1);
    EXPECT_FALSE(config.DISABLE_SPECIAL_KEYS);
    EXPECT_TRUE(config.SHOW_XTRA_INFO);
    // Exactly one call is expected, with the new value of the setting; opening the menu must not
    // touch the lock.
    EXPECT_EQ(shell.teclas, std::vector<bool>{false});
}

TEST_F(MenusOpciones, GameDefaultKeepsTheMouseInversionAndAtrasPutsTheSnapshotBack) {
    CConfiguracion& config = *DarConfiguracion();
    config.VEL_SCROLL = 5;
    config.INVERT_MOUSE = true;
    config.GROUP_BAR = false;
    config.DISABLE_SPECIAL_KEYS = true;
    config.DISTANCIA_CAMARA = 7;
    ASSERT_NE(Abrir<CMenuOpcionesJuego>("MenuOpcionesJuego"), nullptr);
    // The camera distance is shown unchanged, 7 as 7, without the offset of one that the scroll
    // speed has.
    EXPECT_EQ(Slider("SlCameraDistance")->DarPosicion(), 7);
    Pulsar("Default");
    EXPECT_EQ(config.VEL_SCROLL, 2);
    EXPECT_TRUE(config.INVERT_MOUSE);
    EXPECT_TRUE(config.GROUP_BAR);
    EXPECT_TRUE(config.MOUSE_EXPLORER);
    EXPECT_FALSE(config.DISABLE_SPECIAL_KEYS);
    EXPECT_EQ(config.DISTANCIA_CAMARA, 0);
    EXPECT_EQ(Slider("SlVelocidadScroll")->DarPosicion(), 1);
    Pulsar("Atras");
    EXPECT_EQ(config.VEL_SCROLL, 5);
    EXPECT_FALSE(config.GROUP_BAR);
    EXPECT_TRUE(config.DISABLE_SPECIAL_KEYS);
    EXPECT_EQ(config.DISTANCIA_CAMARA, 7);
    // One save is expected from "Default" and "Atras" together. In the sound menu, "Atras" on its
    // own leaves this count at 0.
    EXPECT_EQ(shell.perfilesGuardados, 1);
    // The lock follows the setting both ways: released by "Default", taken again by "Atras". The
    // outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(shell.teclas, (std::vector<bool>{false, true}));
}

// One engine box and its bit. marcadaConBit tells the sense of the box: true when a set bit shows
// it checked, false when a set bit shows it unchecked.
struct TCasoMotor {
    const char* casilla;
    uint32_t bit;
    bool marcadaConBit;
};

TEST_F(MenusOpciones, EachEngineBoxShowsItsBitAndWritesItBack) {
    const TCasoMotor casos[] = {
        {"CHKHQAgua", 0x40, true},         {"CHKFX", 0x20, true},
        {"CHKBlending", 0x1, false},       {"CHKLowQualityMesh", 0x2, false},
        {"CHKAlfaTest", 0x4, false},       {"CHKFXAtm", 0x8, false},
        {"CHKNubes", 0x10, false},
    };
    CConfiguracion& config = *DarConfiguracion();
    for (const TCasoMotor& caso : casos) {
        for (const bool conBit : {true, false}) {
            // A bit that belongs to no box in the table; it must come through "Salir" untouched.
            const uint32_t otros = 0x80000000;
            config.FLAGS_ENGINE = otros | (conBit ? caso.bit : 0);
            ASSERT_NE(Abrir<CMenuOpcionesVideo>("MenuOpcionesVideo"), nullptr);
            // For CHKBlending, whose sense is inverted, 0x80000001 opens the box unchecked.
            // Checking it and pressing "Salir" must leave 0x80000000; starting from 0x80000000
            // gives the opposite result.
            EXPECT_EQ(Marcado(caso.casilla), conBit == caso.marcadaConBit) << caso.casilla;
            Marcar(caso.casilla, !Marcado(caso.casilla));
            Pulsar("Salir");
            EXPECT_EQ(config.FLAGS_ENGINE, otros | (conBit ? 0 : caso.bit)) << caso.casilla;
        }
    }
}

TEST_F(MenusOpciones, TheResolutionLabelFollowsTheSlider) {
    const char16_t* etiquetas[] = {u"640x480", u"800x600", u"1024x768", u"1280x960", u""};
    ASSERT_NE(Abrir<CMenuOpcionesVideo>("MenuOpcionesVideo"), nullptr);
    EXPECT_EQ(std::u16string(Hijo<CControlGUI>("STResolucion")->DarTexto()), u"1024x768");
    for (int32_t posicion = 0; posicion < 4; posicion++) {
        Slider("SlResolucion")->PonerPosicion(posicion);
        // Moving the slider from code is followed by its message, sent by hand, before the label
        // is read.
        Enviar("SlResolucion", kSliderMovido);
        EXPECT_EQ(std::u16string(Hijo<CControlGUI>("STResolucion")->DarTexto()),
                  etiquetas[posicion]);
    }
    for (int32_t posicion = 0; posicion < 5; posicion++) {
        // The function returns narrow text, so the expected label is narrowed one character at a
        // time, which loses nothing because the labels are plain ASCII. It is also asked for
        // position 4, one beyond those the slider is moved to above.
        EXPECT_EQ(std::string(CMenuOpcionesVideo::DarTextoResolucion(posicion)),
                  std::string(etiquetas[posicion], etiquetas[posicion] +
                                                       std::u16string(etiquetas[posicion]).size()));
    }
}

// Here "Default" fills only the controls from what the shell detected, and the settings wait for
// "Salir". That is why the slider shows 1 while GAME_RES is still 2, and why "Atras" has nothing
// to undo.
TEST_F(MenusOpciones, VideoDefaultChangesOnlyTheBoxesAndAtrasKeepsTheOldSettings) {
    CConfiguracion& config = *DarConfiguracion();
    config.FLAGS_ENGINE = 0x40;
    shell.graficos = 0x20 | 0x4 | 0x80 | 0x200;
    ASSERT_NE(Abrir<CMenuOpcionesVideo>("MenuOpcionesVideo"), nullptr);
    Pulsar("Default");
    EXPECT_TRUE(Marcado("CHKHQAgua"));
    EXPECT_TRUE(Marcado("CHKFX"));
    EXPECT_TRUE(Marcado("CHKBlending"));
    EXPECT_TRUE(Marcado("CHK32Bit"));
    EXPECT_EQ(Slider("SlResolucion")->DarPosicion(), 1);
    EXPECT_EQ(config.FLAGS_ENGINE, 0x40u);
    EXPECT_EQ(config.GAME_BPP, 16);
    EXPECT_EQ(config.GAME_RES, 2);
    Pulsar("Atras");
    EXPECT_EQ(config.FLAGS_ENGINE, 0x40u);
    EXPECT_EQ(config.GAME_RES, 2);
    EXPECT_TRUE(shell.peticiones.empty());
}

// One way of leaving the video menu and what the shell should receive. quitarAlfa and aguaAlta act
// only when true; false leaves the box as the menu opened it.
struct TCasoSalirVideo {
    bool juego;
    int32_t resolucion;
    bool color32;
    bool quitarAlfa;
    bool aguaAlta;
    std::vector<int32_t> peticiones;
    uint32_t flagsCambiados;  // the engine bits the scenery is told to rebuild for
};

TEST_F(MenusOpciones, VideoSalirInAGameAsksForTheDisplayModeOnlyWhenItChanged) {
    // The starting point is resolution 2 at 16 bits, so the first two cases each change one half
    // of the display mode and expect a request. The next three change engine bits alone and expect
    // none. The last changes the resolution without a running game: the setting is stored but
    // nothing is requested.
    const TCasoSalirVideo casos[] = {
        {true, 1, false, false, false, {CMenuOpcionesVideo::kPeticionResolucion}, 0},
        {true, 2, true, false, false, {CMenuOpcionesVideo::kPeticionResolucion}, 0},
        {true, 2, false, true, false, {}, CMenuOpcionesVideo::kMotorAlfaTest},
        {true, 2, false, false, true, {}, CMenuOpcionesVideo::kMotorAguaAltaCalidad},
        {true, 2, false, true, true, {},
         CMenuOpcionesVideo::kMotorAlfaTest | CMenuOpcionesVideo::kMotorAguaAltaCalidad},
        {false, 1, false, false, false, {}, 0},
    };
    CConfiguracion& config = *DarConfiguracion();
    for (const TCasoSalirVideo& caso : casos) {
        // "Salir" in the previous case wrote to these settings, so they are put back before the
        // menu opens and reads them.
        config.GAME_RES = 2;
        config.GAME_BPP = 16;
        config.FLAGS_ENGINE = 0;
        shell.juego = caso.juego;
        shell.peticiones.clear();
        shell.valoresPeticion.clear();
        shell.flagsCambiados.clear();
        ASSERT_NE(Abrir<CMenuOpcionesVideo>("MenuOpcionesVideo"), nullptr);
        Slider("SlResolucion")->PonerPosicion(caso.resolucion);
        Marcar("CHK32Bit", caso.color32);
        // With no engine bits set, CHKAlfaTest opens checked and CHKHQAgua unchecked, so
        // unchecking the first and checking the second each set a bit.
        if (caso.quitarAlfa) Marcar("CHKAlfaTest", false);
        if (caso.aguaAlta) Marcar("CHKHQAgua", true);
        Pulsar("Salir");
        EXPECT_EQ(shell.peticiones, caso.peticiones);
        // The request carries the chosen resolution, which the game mode takes as the setting.
        EXPECT_EQ(shell.valoresPeticion,
                  caso.peticiones.empty() ? std::vector<int32_t>{}
                                          : std::vector<int32_t>{caso.resolucion});
        // The scenery is told once in every case, even with no game running or no bit changed; the
        // expected vector then holds a single 0 and is not empty.
        EXPECT_EQ(shell.flagsCambiados, std::vector<uint32_t>{caso.flagsCambiados});
        EXPECT_EQ(config.GAME_RES, caso.resolucion);
        EXPECT_EQ(config.GAME_BPP, caso.color32 ? 32 : 16);
    }
}

TEST_F(MenusOpciones, AdvancedBoxesAreCheckedWhileTheirBitIsClear) {
    CConfiguracion& config = *DarConfiguracion();
    // The starting value is 0x103. Unchecking the colour cursor sets 0x4 and checking the flip box
    // clears 0x100, while 0x2 and 0x1 stay, which gives 0x7 after "Salir".
    config.FLAGS_INIT_D3D = 0x2 | 0x100 | 0x1;
    ASSERT_NE(Abrir<CMenuOpcionesAvanzadasVideo>("MenuOpcionesAvanzadasVideo"), nullptr);
    EXPECT_TRUE(Marcado("CHK_COLORCURSOR"));
    EXPECT_FALSE(Marcado("CHK_HWCURSOR"));
    EXPECT_TRUE(Marcado("CHK_HQTEXTURES"));
    EXPECT_FALSE(Marcado("CHK_FLIPFULLSCREEN"));
    Marcar("CHK_COLORCURSOR", false);
    Marcar("CHK_FLIPFULLSCREEN", true);
    Pulsar("Salir");
    EXPECT_EQ(config.FLAGS_INIT_D3D, 0x2u | 0x4u | 0x1u);
    Pulsar("Default");
    // "Default" stores the shell's detected flags directly, without waiting for "Salir", and the
    // boxes are refreshed to match.
    EXPECT_EQ(config.FLAGS_INIT_D3D, 0x84u);
    EXPECT_FALSE(Marcado("CHK_COLORCURSOR"));
    EXPECT_FALSE(Marcado("CHK_HQTEXTURES"));
    Pulsar("Atras");
    // The value restored is the one from when the menu was opened, 0x103, not the 0x7 stored by
    // "Salir" in between: saving does not renew the snapshot.
    EXPECT_EQ(config.FLAGS_INIT_D3D, 0x2u | 0x100u | 0x1u);
}

}  // namespace

namespace {

// A menu of the layout and the controls that must be found in it by name.
struct TMenuEsperado {
    const char* nombre;
    std::vector<const char*> hijos;
};

// The layout names the menus answer to, for every menu of this family.
TEST_F(MenusOpciones, EachOptionBrowserAndResultMenuHasItsControls) {
    const TMenuEsperado esperados[] = {
        {"MenuOpciones", {"OpcionesJuego", "OpcionesSonido", "OpcionesVideo", "Perfiles", "Salir"}},
        {"MenuOpcionesJuego",
         {"SlVelocidadScroll", "CHKMouseInvert", "CHKMouseExplorer", "CHKGroupbar", "CHKTooltips",
          "CHKSpecialKeys", "CHKCivilizationColors", "CHKShowXtraInfo", "SlCameraDistance",
          "Salir", "Atras", "Default"}},
        {"MenuOpcionesSonido",
         {"SlMusicVol", "SlEfectosVol", "SlAmbienteVol", "SlVozVol", "SlInterfazVol",
          "CHKSwitchChannels", "CHKAckEnabled", "CHKMute", "CHKSoundHQ", "ListaSoundCards",
          "Salir", "Atras", "Default"}},
        {"MenuOpcionesVideo",
         {"SlResolucion", "STResolucion", "CHKFullscreen", "CHK32Bit", "CHKHQAgua", "CHKFX",
          "CHKBlending", "CHKLowQualityMesh", "CHKAlfaTest", "CHKFXAtm", "CHKNubes",
          "AdvancedOptions", "Salir", "Atras", "Default"}},
        {"MenuOpcionesAvanzadasVideo",
         {"CHK_COLORCURSOR", "CHK_HWCURSOR", "CHK_HQTEXTURES", "CHK_FLIPFULLSCREEN", "Salir",
          "Atras", "Default"}},
        {"MenuCargarPartida",
         {"ListaFicheros", "EditBox", "BarraPath", "Screenshot", "MiniMapa", "NombreMision",
          "TiempoMision", "Fecha", "Hora", "ListaJugadores", "Aceptar", "Borrar", "Salir"}},
        {"MenuCargarSecuencia", {"ListaFicheros", "EditBox", "Aceptar", "Salir"}},
        {"MenuCargarSecuenciaSIN", {"ListaFicheros", "EditBox", "MiniMapa", "Salir"}},
        {"MenuGrabarSecuenciaFinal", {"ListaFicheros", "EditBox", "Aceptar", "Salir"}},
        {"MenuEstadisticas",
         {"Resultado0", "Resultado7", "NombreJugador", "Kills", "Losses", "Trained", "Villages",
          "Experience", "Playtime", "VICTORY", "FAILURE", "SaveSequence", "Salir"}},
        {"MenuEstadisticasSingle",
         {"EstadoObjetivos", "NombreMision", "NombreJugador", "Kills", "Playtime", "VICTORY",
          "FAILURE", "Salir"}},
    };
    for (const TMenuEsperado& esperado : esperados) {
        // Each menu is built straight from the layout reader, and reset frees the previous one. A
        // menu that cannot be built ends the test, since its controls could not be searched.
        menu.reset(lector.CrearPantalla(nullptr, esperado.nombre, nullptr));
        ASSERT_NE(menu, nullptr) << esperado.nombre;
        EXPECT_NE(dynamic_cast<CMenuVentana*>(menu.get()), nullptr) << esperado.nombre;
        for (const char* hijo : esperado.hijos) {
            // A missing control does not stop the loop, so one run reports all the absent names,
            // each with its menu.
            EXPECT_NE(menu->BuscarHijo(hijo), nullptr) << esperado.nombre << " " << hijo;
        }
    }
}

}  // namespace
