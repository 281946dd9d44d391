// The saved game and sequence browser over the sample layout and a "Savegame" folder of the
// test's own: names made safe or refused, saving over a file only when confirmed, folders, the
// preview's picture and header, the order of the list, loading and deleting.
#include "frontend/MenuFicheros.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frontend/MenuCargarPartida.h"
#include "frontend/MenuCargarSecuencia.h"
#include "frontend/MenuCargarSecuenciaSIN.h"
#include "frontend/MenuGrabarSecuenciaFinal.h"
#include "frontend/MenusPrueba.h"
#include "frontend/PartidaGuardadaPrueba.h"
#include "frontend/ShellPrueba.h"
#include "gui/DialogoPopupGUI.h"
#include "gui/ListBoxGUI.h"

namespace fs = std::filesystem;

namespace {

// The menus hand the chosen path to the shell, so this one keeps each path in order of arrival and
// loads nothing. Tests compare the two lists to see what was asked for and how often.
class CShellFicheros : public CShellPrueba {
public:
    void PedirCargarPartida(const char* ruta) override { partidas.emplace_back(ruta); }
    void PedirReproducirSecuencia(const char* ruta) override { secuencias.emplace_back(ruta); }
    std::vector<std::string> partidas;
    std::vector<std::string> secuencias;
};

// Reads the file as bytes, so line ends and zero bytes come back unchanged. A file that cannot be
// opened gives an empty string, the same as an empty file.
std::string Leer(const fs::path& ruta) {
    std::ifstream entrada(ruta, std::ios::binary);
    return {std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The folder has to exist already, because the stream does not create
// it.
void Escribir(const fs::path& ruta, const std::string& bytes) {
    std::ofstream salida(ruta, std::ios::binary);
    salida << bytes;
}

class MenuFicheros : public MenusPrueba {
protected:
    void SetUp() override {
        MenusPrueba::SetUp();
        // The folder carries the test's name, so tests do not see each other's saves. Whatever an
        // aborted run left there is removed before a menu can list it.
        raiz = fs::path(testing::TempDir()) /
               ("ficheros_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(raiz);
        fs::create_directories(raiz / "Savegame");
        // Set after the base's SetUp, so the test's own folder is the data root by the time a menu
        // is opened.
        PonerRaizDatos(raiz.string().c_str());
        // The settings are shared and some tests here change the type of game, so each test starts
        // from the same one.
        DarConfiguracion()->TipoPartida = kPartidaMision;
    }
    void TearDown() override {
        // The base is taken down first, while the folder its menus worked in still exists.
        MenusPrueba::TearDown();
        fs::remove_all(raiz);
    }

    fs::path Savegame(const std::string& nombre) const { return raiz / "Savegame" / nombre; }
    // Puts the text in the box directly, without key events, so it works whether or not the box
    // has the focus.
    void Teclear(const char16_t* texto) { Hijo<CControlGUI>("EditBox")->PonerTextoW(texto); }
    std::u16string Edicion() const { return Hijo<CControlGUI>("EditBox")->DarTexto(); }
    // The open popup's kind; -1 when none.
    int32_t Popup() const {
        // The cast gives null both when no dialogue is open and when the open one is of another
        // class, so -1 covers the two cases.
        auto* popup = dynamic_cast<CDialogoPopupGUI*>(menu->DarDialogoActivo());
        return popup != nullptr ? popup->DarValor() : -1;
    }
    std::vector<std::u16string> Lineas() const {
        std::vector<std::u16string> lineas;
        const auto* lista = Hijo<CListBoxGUI>("ListaFicheros");
        for (int32_t i = 0; i < lista->DarNumLineas(); i++) lineas.emplace_back(lista->DarTextoLinea(i));
        return lineas;
    }
    // The line chosen in the list: a click (value 1) or a double click (2).
    void Elegir(const std::u16string& linea, int32_t valor = 1) {
        // The event carries just the control and the value, not the line. The selection is
        // therefore set first, so that the menu finds the line already chosen when the event
        // arrives.
        auto* lista = Hijo<CListBoxGUI>("ListaFicheros");
        const int32_t indice = lista->BuscarLineaW(linea.c_str(), true);
        // A failed assertion leaves this helper only; the test that called it goes on with nothing
        // chosen.
        ASSERT_GE(indice, 0);
        lista->Seleccionar(indice, false);
        Enviar("ListaFicheros", valor);
    }
    void DobleClick(const std::u16string& linea) { Elegir(linea, 2); }

    CShellFicheros shell;
    fs::path raiz;
};

// A typed text, whether it is accepted, and the name that must come out. A refused text must leave
// an empty name, so the name is compared in both cases.
struct TCasoNombre {
    const char16_t* texto;
    bool valido;
    const char* nombre;
};

TEST(NombresFicheros, AreTrimmedCutAtCommentsAndMadeSafe) {
    // As many letters as the buffer has places, which leaves no room for the terminator. Such a
    // name is refused whole instead of being cut.
    const std::u16string largo(CMenuFicheros::kLongRutaPendiente, u'a');
    // Each forbidden character becomes one underscore: after the z, the seven characters *?"<>|.
    // give seven of them. The dot is among them, so typed text cannot bring its own extension.
    // Cutting "nombre // nota" at the slashes leaves a space at the end, so trimming has to cover
    // what remains after the cut.
    const TCasoNombre casos[] = {
        {u"partida", true, "partida"},
        {u"  a:b  ", true, "a_b"},
        {u"x\\y/z*?\"<>|.w", true, "x_y_z_______w"},
        {u"nombre // nota", true, "nombre"},
        {u"     ", false, ""},
        {u"", false, ""},
        {largo.c_str(), false, ""},
    };
    for (const TCasoNombre& caso : casos) {
        char nombre[CMenuFicheros::kLongRutaPendiente];
        EXPECT_EQ(CMenuFicheros::LimpiarNombre(caso.texto, nombre, sizeof nombre), caso.valido)
            << caso.nombre;
        EXPECT_STREQ(nombre, caso.nombre);
    }
}

TEST(NombresFicheros, TimesAndThePathTextAreFormatted) {
    char texto[64];
    // Time is counted in fifteenths of a second: 3725 seconds are 3600 + 120 + 5, that is 1 hour,
    // 2 minutes and 5 seconds.
    CMenuFicheros::FormatearTiempo(15 * 3725, texto, sizeof texto);
    EXPECT_STREQ(texto, "01:02:05");
    CMenuFicheros::FormatearTiempo(0, texto, sizeof texto);
    EXPECT_STREQ(texto, "00:00:00");
    // The part before the first backslash is dropped, and the text shown starts at that backslash.
    CMenuFicheros::TextoRuta("raiz\\Savegame\\", texto, sizeof texto);
    EXPECT_STREQ(texto, "\\Savegame\\");
    // Without the root the path has 39 characters. It keeps the first 34 and takes three dots, 37
    // in all, so the cut comes from a limit of the text itself and not from the buffer of 64.
    CMenuFicheros::TextoRuta("raiz\\una\\ruta\\mucho\\mas\\larga\\que\\la\\barra\\", texto, sizeof texto);
    EXPECT_STREQ(texto, "\\una\\ruta\\mucho\\mas\\larga\\que\\la\\b...");
}

TEST_F(MenuFicheros, ANameOfSpacesIsRefusedAndAColonIsSavedAsAnUnderscore) {
    // These are the bytes the save menu writes to the file, so the test can recognise them
    // afterwards.
    DarConfiguracion()->SecuenciaGrabada = {1, 2, 3};
    ASSERT_NE(Abrir<CMenuGrabarSecuenciaFinal>("MenuGrabarSecuenciaFinal"), nullptr);
    Teclear(u"   ");
    Pulsar("Aceptar");
    EXPECT_EQ(Popup(), CMenuFicheros::kPopupError);
    // A refused name must leave no operation waiting, otherwise accepting the error popup could
    // carry it out.
    EXPECT_EQ(static_cast<CMenuFicheros*>(menu.get())->DarModo() & CMenuFicheros::kModoPendiente, 0u);
    Pulsar("AceptarDialogo");
    EXPECT_EQ(Popup(), -1);
    Teclear(u"a:b");
    Pulsar("Aceptar");
    EXPECT_EQ(Popup(), -1);
    // The menu adds the extension itself. The length is given so that the expected bytes are
    // compared as three bytes and not as text up to a terminator.
    EXPECT_EQ(Leer(Savegame("a_b.sec")), std::string("\x01\x02\x03", 3));
    // The box takes the cleaned name, so the player sees what the file is really called.
    EXPECT_EQ(Edicion(), u"a_b");
}

TEST_F(MenuFicheros, SavingOverAFileAsksAndCancellingLeavesItUnchanged) {
    DarConfiguracion()->SecuenciaGrabada = {7, 7};
    Escribir(Savegame("vieja.sec"), "antes");
    ASSERT_NE(Abrir<CMenuGrabarSecuenciaFinal>("MenuGrabarSecuenciaFinal"), nullptr);
    Teclear(u"vieja");
    Pulsar("Aceptar");
    EXPECT_EQ(Popup(), CMenuFicheros::kPopupConfirmar);
    Pulsar("CancelarDialogo");
    EXPECT_EQ(Popup(), -1);
    // Cancelling must leave the old content on disk, and it also empties the name box. That is why
    // the name is typed again before the second attempt.
    EXPECT_EQ(Leer(Savegame("vieja.sec")), "antes");
    EXPECT_EQ(Edicion(), u"");
    Teclear(u"vieja");
    Pulsar("Aceptar");
    Pulsar("AceptarDialogo");
    // The two new bytes replace the five old ones completely; a write over the start of the file
    // would leave "tes" behind them.
    EXPECT_EQ(Leer(Savegame("vieja.sec")), std::string("\x07\x07", 2));
}

// Keys reach the name box as the menu shows: saving, the typed name replaces the one the list
// put there; loading, the box waits for a click.
TEST_F(MenuFicheros, ASaveMenuTakesTypingInItsNameBoxAtOnce) {
    Escribir(Savegame("vieja.sec"), "antes");
    // Sends each character to the menu rather than to the box, unlike Teclear, so the text arrives
    // only if the menu has given the box the focus.
    const auto teclear = [this](const char16_t* texto) {
        for (const char16_t* c = texto; *c != u'\0'; c++) {
            static_cast<void>(menu->Caracter(*c, 0));
        }
    };
    DarConfiguracion()->SecuenciaGrabada = {7};
    ASSERT_NE(Abrir<CMenuGrabarSecuenciaFinal>("MenuGrabarSecuenciaFinal"), nullptr);
    // The one listed file has put its name in the box. The first key must replace it, or the
    // result would be "viejanueva".
    ASSERT_EQ(Edicion(), u"vieja");
    teclear(u"nueva");
    EXPECT_EQ(Edicion(), u"nueva");
    // The loading menu fills its box from the same file, but the key sent to it must change
    // nothing.
    ASSERT_NE(Abrir<CMenuCargarSecuenciaSIN>("MenuCargarSecuenciaSIN"), nullptr);
    ASSERT_EQ(Edicion(), u"vieja");
    teclear(u"x");
    EXPECT_EQ(Edicion(), u"vieja");
}

TEST_F(MenuFicheros, TheTopFolderListsNoParentAndASubFoldersParentGoesBackUp) {
    fs::create_directories(Savegame("campanya"));
    Escribir(Savegame("campanya/dentro.gam"), "x");
    Escribir(Savegame("fuera.gam"), "x");
    auto* ficheros = Abrir<CMenuCargarPartida>("MenuCargarPartida");
    ASSERT_NE(ficheros, nullptr);
    // Folders come before files and carry the "<DIR> " mark, while files lose their extension.
    // There is no ".." line here, so the list offers no way above Savegame.
    EXPECT_EQ(Lineas(), (std::vector<std::u16string>{u"<DIR> campanya", u"fuera"}));
    DobleClick(u"<DIR> campanya");
    // The folder is kept relative to the data root and ends in a backslash, so a file name can be
    // added straight to it.
    EXPECT_STREQ(ficheros->DarCarpeta(), "Savegame\\campanya\\");
    EXPECT_EQ(Lineas(), (std::vector<std::u16string>{u"<DIR> ..", u"dentro"}));
    DobleClick(u"<DIR> ..");
    EXPECT_STREQ(ficheros->DarCarpeta(), "Savegame\\");
    EXPECT_EQ(Lineas().size(), 2u);
}

TEST_F(MenuFicheros, AFolderWhosePathWouldNotFitIsRefused) {
    // Its line still shows it whole, but the data root, the top folder and it pass 256 bytes.
    const std::string largo(200, 'c');
    // Checks the premise of the test: 10 + 200 + 1 characters make 211, so the root needs at least
    // 46. The fixture's prefix and this test's name give 45 of them before the temporary folder is
    // counted.
    ASSERT_GT(raiz.string().size() + std::strlen("\\Savegame\\") + largo.size() + 1, 256u);
    fs::create_directories(Savegame(largo));
    auto* ficheros = Abrir<CMenuCargarPartida>("MenuCargarPartida");
    ASSERT_NE(ficheros, nullptr);
    DobleClick(u"<DIR> " + std::u16string(largo.begin(), largo.end()));
    // The refusal must leave the menu in the folder it was in, not in one with a shortened path.
    EXPECT_STREQ(ficheros->DarCarpeta(), "Savegame\\");
    EXPECT_EQ(Popup(), CMenuFicheros::kPopupError);
}

TEST_F(MenuFicheros, FilesAreListedNewestFirst) {
    const auto ahora = fs::file_time_type::clock::now();
    const char* nombres[] = {"antigua", "nueva", "media"};
    // Hours of age, in the order of the names above. The expected order, 1, 2, 3, differs from
    // both the order of writing and the alphabetical one, so neither can pass for it.
    const int horas[] = {3, 1, 2};
    for (int i = 0; i < 3; i++) {
        const fs::path ruta = Savegame(std::string(nombres[i]) + ".gam");
        Escribir(ruta, "x");
        // The times are set by hand because files written one after another may get the same one.
        fs::last_write_time(ruta, ahora - std::chrono::hours(horas[i]));
    }
    ASSERT_NE(Abrir<CMenuCargarPartida>("MenuCargarPartida"), nullptr);
    EXPECT_EQ(Lineas(), (std::vector<std::u16string>{u"nueva", u"media", u"antigua"}));
}

TEST_F(MenuFicheros, TheFilePictureIsTheLastBytesOfTheSavedGameOrBlack) {
    const TCabeceraPartida cabecera = prueba::CabeceraPrueba("Asedio", 10, {u"Ana"});
    ASSERT_TRUE(prueba::EscribirPartidaGuardada(Savegame("con.gam").string(), cabecera, 0x00FF00));
    const std::vector<uint8_t> imagen = prueba::BytesMiniatura(0x00FF00);
    // The cases: a saved game with a picture, one too short to hold it, a sequence that has a
    // saved game of the same name and one that has none. The sequence "con" must show the picture
    // of con.gam.
    Escribir(Savegame("corta.gam"), std::string(100, 'z'));
    Escribir(Savegame("sola.zzs"), "secuencia");
    Escribir(Savegame("con.zzs"), "secuencia");
    CMenuFicheros::CLectorMiniatura lector;
    int32_t ancho = 0;
    int32_t alto = 0;
    int32_t bits = 0;
    // The size is given even for a name that belongs to no file, since it is the same for each
    // picture. The caller can set its buffer aside before reading.
    ASSERT_EQ(lector.DarInfo("x", &ancho, &alto, &bits), 0);
    EXPECT_EQ(ancho * alto * bits / 8, kBytesMiniatura);
    struct TCaso {
        std::string fichero;
        bool conImagen;
    };
    for (const TCaso& caso : {TCaso{"con.gam", true}, TCaso{"con.zzs", true},
                              TCaso{"corta.gam", false}, TCaso{"sola.zzs", false},
                              TCaso{"falta.gam", false}}) {
        // Filled with a value that is neither the picture nor black, so a reader that leaves the
        // buffer untouched fails the test.
        std::vector<uint8_t> pixeles(kBytesMiniatura, 0xAB);
        // Named as the list names it: under the data root.
        const std::string relativa = "Savegame\\" + caso.fichero;
        // Reading reports success even for "falta.gam", which does not exist: a missing picture is
        // a black one, not an error.
        ASSERT_EQ(lector.Leer(relativa.c_str(), pixeles.data()), 0);
        if (caso.conImagen) {
            EXPECT_TRUE(pixeles == imagen) << caso.fichero;
        } else {
            EXPECT_TRUE(pixeles == std::vector<uint8_t>(kBytesMiniatura, 0)) << caso.fichero;
        }
    }
}

TEST_F(MenuFicheros, ASequenceWithoutItsSavedGameShowsNoHeader) {
    Escribir(Savegame("sola.zzs"), "secuencia");
    ASSERT_NE(Abrir<CMenuCargarSecuencia>("MenuCargarSecuencia"), nullptr);
    EXPECT_EQ(Lineas(), std::vector<std::u16string>{u"sola"});
    EXPECT_EQ(Edicion(), u"sola");
    // The sequence is listed and named, but these texts come from the saved game beside it.
    // Without that file they must be empty.
    for (const char* texto : {"NombreMision", "TiempoMision", "Fecha", "Hora"}) {
        EXPECT_EQ(std::u16string(Hijo<CControlGUI>(texto)->DarTexto()), u"") << texto;
    }
    EXPECT_EQ(Hijo<CListBoxGUI>("ListaJugadores")->DarNumLineas(), 0);
}

TEST_F(MenuFicheros, ASavedGamesPreviewShowsItsHeaderAndThePlayersOutsideACampaign) {
    ASSERT_TRUE(prueba::EscribirPartidaGuardada(
        Savegame("asedio.gam").string(),
        prueba::CabeceraPrueba("Asedio", 100, {u"Ana", u"Bruno"}), 0));
    // This type is not the campaign's, so the list of players is visible. The 100 given to the
    // header is in seconds and shows as 1 minute and 40.
    DarConfiguracion()->TipoPartida = kTipoPartidaSecuencia;
    ASSERT_NE(Abrir<CMenuCargarPartida>("MenuCargarPartida"), nullptr);
    EXPECT_EQ(std::u16string(Hijo<CControlGUI>("NombreMision")->DarTexto()), u"Asedio");
    EXPECT_EQ(std::u16string(Hijo<CControlGUI>("TiempoMision")->DarTexto()), u"00:01:40");
    EXPECT_EQ(std::u16string(Hijo<CControlGUI>("Fecha")->DarTexto()), u"14/12/2026");
    EXPECT_EQ(std::u16string(Hijo<CControlGUI>("Hora")->DarTexto()), u"13:45:10");
    auto* jugadores = Hijo<CListBoxGUI>("ListaJugadores");
    EXPECT_EQ(jugadores->DarNumLineas(), 2);
    EXPECT_FALSE(jugadores->TieneFlags(F_HIDDEN));
    EXPECT_FALSE(Hijo<CControlGUI>("Screenshot")->TieneFlags(F_HIDDEN));
    EXPECT_TRUE(Hijo<CControlGUI>("MiniMapa")->TieneFlags(F_HIDDEN));
    // The menu is opened again so that it takes the new type of game; in a mission the list of
    // players is hidden.
    DarConfiguracion()->TipoPartida = kPartidaMision;
    ASSERT_NE(Abrir<CMenuCargarPartida>("MenuCargarPartida"), nullptr);
    EXPECT_TRUE(Hijo<CListBoxGUI>("ListaJugadores")->TieneFlags(F_HIDDEN));
}

TEST_F(MenuFicheros, LoadingAGameAsksTheShellAndAMissingOneSaysSo) {
    Escribir(Savegame("guardada.gam"), "x");
    ASSERT_NE(Abrir<CMenuCargarPartida>("MenuCargarPartida"), nullptr);
    Teclear(u"no esta");
    Pulsar("Aceptar");
    // The popup for a missing file is of the same kind as the one that asks before saving over a
    // file, but here accepting it just closes it.
    EXPECT_EQ(Popup(), CMenuFicheros::kPopupConfirmar);
    EXPECT_TRUE(shell.partidas.empty());
    Pulsar("AceptarDialogo");
    EXPECT_EQ(Popup(), -1);
    // Set to another type so that the change to a mission made by loading can be seen.
    DarConfiguracion()->TipoPartida = kTipoPartidaRed;
    Teclear(u"guardada");
    Pulsar("Aceptar");
    ASSERT_EQ(shell.partidas.size(), 1u);
    // The shell gets the full path with the data root in front, not the relative one the menu
    // works with.
    EXPECT_EQ(shell.partidas[0], raiz.string() + "\\Savegame\\guardada.gam");
    EXPECT_EQ(shell.modosPedidos, std::vector<int32_t>{1});
    EXPECT_EQ(DarConfiguracion()->TipoPartida, kPartidaMision);
}

// The replay screen shows the play time of the sequence being loaded: the one its preview showed,
// or none, never the time of a sequence loaded before.
TEST_F(MenuFicheros, LoadingASequenceKeepsThePlayTimeItsPreviewShowed) {
    ASSERT_TRUE(prueba::EscribirPartidaGuardada(
        Savegame("asedio.gam").string(), prueba::CabeceraPrueba("Asedio", 100, {u"Ana"}), 0));
    Escribir(Savegame("asedio.zzs"), "secuencia");
    Escribir(Savegame("sola.zzs"), "secuencia");
    struct TCaso {
        const char16_t* nombre;
        const char* tiempo;
    };
    for (const TCaso caso : {TCaso{u"asedio", "00:01:40"}, TCaso{u"sola", ""}}) {
        // Stands for the time of an earlier sequence. Choosing "sola", which has no saved game,
        // must clear it and not leave it for the replay screen.
        std::snprintf(DarConfiguracion()->TiempoSecuencia, CConfiguracion::kLongTexto, "anterior");
        ASSERT_NE(Abrir<CMenuCargarSecuencia>("MenuCargarSecuencia"), nullptr);
        Elegir(caso.nombre);
        Pulsar("Aceptar");
        EXPECT_STREQ(DarConfiguracion()->TiempoSecuencia, caso.tiempo);
    }
    EXPECT_EQ(shell.secuencias.size(), 2u);
    // Emptied because the settings outlive this test.
    DarConfiguracion()->TiempoSecuencia[0] = '\0';
}

TEST_F(MenuFicheros, DeletingAsksAndRemovesOnlyTheConfirmedFile) {
    Escribir(Savegame("uno.gam"), "x");
    Escribir(Savegame("dos.gam"), "x");
    ASSERT_NE(Abrir<CMenuCargarPartida>("MenuCargarPartida"), nullptr);
    Teclear(u"uno");
    Pulsar("Borrar");
    EXPECT_EQ(Popup(), CMenuFicheros::kPopupBorrar);
    Pulsar("CancelarDialogo");
    EXPECT_TRUE(fs::exists(Savegame("uno.gam")));
    // The name is typed again because the cancelled question ended the first attempt.
    Teclear(u"uno");
    Pulsar("Borrar");
    Pulsar("AceptarDialogo");
    EXPECT_FALSE(fs::exists(Savegame("uno.gam")));
    EXPECT_TRUE(fs::exists(Savegame("dos.gam")));
    // The list must be read again after the deletion, or it would still offer the removed file.
    EXPECT_EQ(Lineas(), std::vector<std::u16string>{u"dos"});
}

TEST_F(MenuFicheros, SalirPutsBackTheSettingsOfWhenTheMenuWasShown) {
    DarConfiguracion()->VEL_SCROLL = 4;
    ASSERT_NE(Abrir<CMenuCargarPartida>("MenuCargarPartida"), nullptr);
    // Changed while the menu is open, so Salir has to put back the 4 it found on opening. The
    // players' statistics are left out of that and keep their two entries.
    DarConfiguracion()->VEL_SCROLL = 9;
    DarConfiguracion()->EstadisticasJugadores.resize(2);
    Pulsar("Salir");
    EXPECT_EQ(DarConfiguracion()->VEL_SCROLL, 4);
    EXPECT_EQ(DarConfiguracion()->EstadisticasJugadores.size(), 2u);
}

}  // namespace
