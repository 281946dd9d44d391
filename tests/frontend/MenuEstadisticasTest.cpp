// The result screens over the sample layout: a row for each statistics record up to eight, the
// banners won and lost, the results consumed by the first showing, the campaign's next mission
// and its end video.
#include "frontend/MenuEstadisticas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/CatalogoMisiones.h"
#include "frontend/MenuEstadisticasSingle.h"
#include "frontend/MenusPrueba.h"
#include "frontend/ShellPrueba.h"
#include "gui/ListBoxGUI.h"
#include "orders/Diplomacia.h"
#include "render/textures/LectorImagenes.h"
#include "../tools/ResultadosMuestra.h"

namespace {

// Counts the saves of the profile and reports success, so a test can tell that leaving a result
// screen saved it.
class CShellResultados : public CShellPrueba {
public:
    int32_t GuardarPerfil() override {
        ++perfilesGuardados;
        return 0;
    }
    int perfilesGuardados = 0;
};

// Makes a record whose figures can be foretold on the screen. The kills are 10 plus the colour, so
// colour 3 shows 13. The end tick is 15 * 61 = 915, which at 15 ticks a second is 61 seconds,
// shown as 00:01:01.
TEstadisticaJugador Registro(const char16_t* nombre, int32_t color, bool ganador, bool local) {
    TEstadisticaJugador registro;
    // copy() writes no terminator, so the end of the name depends on what the new record already
    // holds after it. The name has to be shorter than the field.
    std::u16string(nombre).copy(registro.nombre, std::u16string(nombre).size());
    registro.muertes = 10 + color;
    registro.bajas = 3;
    registro.entrenadas = 20;
    registro.pueblos = 2;
    registro.tickFin = 15 * 61;
    registro.experiencia = 500;
    registro.color = color;
    registro.ganador = ganador ? 1 : 0;
    registro.local = local ? 1 : 0;
    return registro;
}

class MenusResultados : public MenusPrueba {
protected:
    void TearDown() override {
        // The catalogue is shared by the whole process. It is emptied here so that missions loaded
        // by one test are not there in the next.
        DarCatalogoMisiones()->Vaciar();
        MenusPrueba::TearDown();
    }
    CVentanaGUI* Fila(int32_t n) const {
        return Hijo<CVentanaGUI>(("Resultado" + std::to_string(n)).c_str());
    }
    // Searches inside the window it is given, because each row has controls of the same names. A
    // missing control fails the test but still gives an empty text, so the caller need not check
    // for null.
    std::u16string Texto(const CVentanaGUI& ventana, const char* nombre) const {
        const CControlGUI* control = ventana.BuscarHijo(nombre);
        EXPECT_NE(control, nullptr) << nombre;
        return control != nullptr && control->DarTexto() != nullptr ? control->DarTexto() : u"";
    }
    // The control has to exist in the layout: its pointer is used without a check.
    bool Visible(const char* nombre) const { return !Hijo<CControlGUI>(nombre)->TieneFlags(F_HIDDEN); }

    CShellResultados shell;
};

// The three records fill the rows in their own order, and the remaining rows stay hidden. The
// banner style follows the record's colour, so Ana with colour 3 gets EstiloPendon3, while an
// unused row keeps the style of the layout.
TEST_F(MenusResultados, ThreeRecordsShowRowsZeroToTwoWithTheirBannersAndHideTheRest) {
    CConfiguracion& config = *DarConfiguracion();
    config.EstadisticasJugadores = {Registro(u"Ana", 3, true, true), Registro(u"Bruno", 5, false, false),
                              Registro(u"Ciro", 0, false, false)};
    config.victoria = true;
    ASSERT_NE(Abrir<CMenuEstadisticas>("MenuEstadisticas"), nullptr);
    for (int32_t fila = 0; fila < CMenuEstadisticas::kMaxFilas; fila++) {
        EXPECT_EQ(Fila(fila)->TieneFlags(F_HIDDEN), fila >= 3) << fila;
    }
    EXPECT_EQ(Texto(*Fila(0), "NombreJugador"), u"Ana");
    EXPECT_EQ(Texto(*Fila(0), "Kills"), u"13");
    EXPECT_EQ(Texto(*Fila(1), "Losses"), u"3");
    EXPECT_EQ(Texto(*Fila(2), "Playtime"), u"00:01:01");
    EXPECT_STREQ(Fila(0)->DarNombreEstilo(), "EstiloPendon3");
    EXPECT_STREQ(Fila(1)->DarNombreEstilo(), "EstiloPendon5");
    EXPECT_STREQ(Fila(5)->DarNombreEstilo(), "EstiloFilaResultado");
    char imagen[64];
    // The picture's name is put together from the outcome and the colour, and written into the
    // caller's buffer.
    CMenuEstadisticas::DarImagenPendon(3, true, imagen, sizeof imagen);
    EXPECT_STREQ(imagen, "GUI\\Menus\\Graficos\\PlayerWin3.tga");
    CMenuEstadisticas::DarImagenPendon(5, false, imagen, sizeof imagen);
    EXPECT_STREQ(imagen, "GUI\\Menus\\Graficos\\PlayerLose5.tga");
    EXPECT_TRUE(Visible("VICTORY"));
    EXPECT_FALSE(Visible("FAILURE"));
    // Nothing was recorded in this game, so there is no sequence to save.
    EXPECT_FALSE(Visible("SaveSequence"));
    // Opening the screen takes the records out of the configuration; the rows keep showing their
    // texts.
    EXPECT_TRUE(config.EstadisticasJugadores.empty());
}

// The banner is drawn stretched over its row: its picture has the row's proportions, so its
// wreath stays round on the screen, and the wreath's gold lies left of the player's name, under no
// column.
TEST_F(MenusResultados, TheWinnersBannerFitsItsRow) {
    CConfiguracion& config = *DarConfiguracion();
    config.EstadisticasJugadores = {Registro(u"Ana", 3, true, true)};
    ASSERT_NE(Abrir<CMenuEstadisticas>("MenuEstadisticas"), nullptr);
    const CVentanaGUI* fila = Fila(0);
    ASSERT_NE(fila, nullptr);
    EXPECT_EQ(fila->DarAncho(), resultados::kAnchoFila);
    EXPECT_EQ(fila->DarAlto(), resultados::kAltoFila);
    // How much the picture is stretched across and down when it fills the row. Equal factors keep
    // a circle round, so their quotient has to lie within 0.2 of 1. A picture drawn at twice its
    // width and twice its height gives exactly 1.
    const float estirado = float(fila->DarAncho()) / float(resultados::kAnchoPendon);
    const float alzado = float(fila->DarAlto()) / float(resultados::kAltoPendon);
    EXPECT_NEAR(estirado / alzado, 1.0f, 0.2f) << "the banner is drawn out of its proportions";

    const CControlGUI* nombre = fila->BuscarHijo("NombreJugador");
    ASSERT_NE(nombre, nullptr);
    // The wreath's gold inside the border, as far right as it reaches on the screen.
    constexpr int kBorde = 3;
    const std::vector<uint8_t> pendon = resultados::Pendon(3, true);
    // Starts below any real position, so a banner without a single gold pixel fails the check
    // after the loop.
    int derecha = -1;
    for (int y = kBorde; y < resultados::kAltoPendon - kBorde; y++) {
        for (int x = kBorde; x < resultados::kAnchoPendon - kBorde; x++) {
            // The pixels lie row by row with four bytes each, and i is the first byte of this one.
            const size_t i = (size_t(y) * resultados::kAnchoPendon + size_t(x)) * 4;
            const bool oro = pendon[i + 2] == 230 && pendon[i + 1] == 190 && pendon[i] == 60;
            // The right edge of the pixel, x + 1, is brought from picture to row coordinates so
            // that it can be compared with the name's position. On a row twice as wide as the
            // picture, pixel 9 ends at 20.
            if (oro) derecha = std::max(derecha, (x + 1) * fila->DarAncho() / resultados::kAnchoPendon);
        }
    }
    EXPECT_GT(derecha, 0) << "no wreath";
    EXPECT_LE(derecha, nombre->DarX()) << "the wreath lies under the name";
}

// The first showing uses up the results, so the same menu opened again has no records left and
// hides every row. The configuration is not filled in between.
TEST_F(MenusResultados, ASecondShowingAfterOneGameShowsEmptyRows) {
    CConfiguracion& config = *DarConfiguracion();
    config.EstadisticasJugadores = {Registro(u"Ana", 1, true, true)};
    config.ObjetivosResultado.resize(2);
    // One recorded byte is enough for the button that saves the sequence to appear.
    config.SecuenciaGrabada = {1};
    config.victoria = false;
    ASSERT_NE(Abrir<CMenuEstadisticas>("MenuEstadisticas"), nullptr);
    EXPECT_FALSE(Fila(0)->TieneFlags(F_HIDDEN));
    EXPECT_TRUE(Visible("SaveSequence"));
    EXPECT_TRUE(Visible("FAILURE"));
    EXPECT_TRUE(config.ObjetivosResultado.empty());
    ASSERT_NE(Abrir<CMenuEstadisticas>("MenuEstadisticas"), nullptr);
    for (int32_t fila = 0; fila < CMenuEstadisticas::kMaxFilas; fila++) {
        EXPECT_TRUE(Fila(fila)->TieneFlags(F_HIDDEN)) << fila;
    }
}

// Of eleven records the first eight fill the rows. The other three are dropped and not kept for a
// later showing, since the list ends up empty. The colours wrap round after 7.
TEST_F(MenusResultados, RecordsBeyondEightHaveNoRow) {
    CConfiguracion& config = *DarConfiguracion();
    for (int32_t i = 0; i < 11; i++) config.EstadisticasJugadores.push_back(Registro(u"J", i % 8, false, false));
    ASSERT_NE(Abrir<CMenuEstadisticas>("MenuEstadisticas"), nullptr);
    for (int32_t fila = 0; fila < CMenuEstadisticas::kMaxFilas; fila++) {
        EXPECT_FALSE(Fila(fila)->TieneFlags(F_HIDDEN)) << fila;
    }
    EXPECT_TRUE(config.EstadisticasJugadores.empty());
}

// Adds the campaign to the result screens: the sample catalogue is loaded and its first mission is
// the one just played. At least two missions are needed, because winning the first must lead to
// the second. The pointer goes into the catalogue and is of use only until TearDown empties it.
class MenusCampanya : public MenusResultados {
protected:
    void SetUp() override {
        MenusResultados::SetUp();
        ASSERT_EQ(DarCatalogoMisiones()->Cargar("Def\\MisionesSingle.dat"), 0);
        ASSERT_GE(DarCatalogoMisiones()->DarNumMisiones(), 2);
        primera = DarCatalogoMisiones()->DarMision(0);
        DarConfiguracion()->MisionCampanya = primera;
    }
    TMision* primera = nullptr;
};

TEST_F(MenusCampanya, ObjectivesAreColouredByStateAndTheLocalPlayerIsShown) {
    CConfiguracion& config = *DarConfiguracion();
    config.ObjetivosResultado.resize(3);
    const int32_t estados[] = {RESULTADO_OBJETIVO_CUMPLIDO, RESULTADO_OBJETIVO_FRACASADO,
                               RESULTADO_OBJETIVO_PENDIENTE};
    for (int i = 0; i < 3; i++) {
        config.ObjetivosResultado[size_t(i)].texto[0] = u'o';
        config.ObjetivosResultado[size_t(i)].resultado = estados[i];
    }
    config.EstadisticasJugadores = {Registro(u"Rival", 2, true, false), Registro(u"Yo", 4, false, true)};
    config.victoria = false;
    ASSERT_NE(Abrir<CMenuEstadisticasSingle>("MenuEstadisticasSingle"), nullptr);
    auto* lista = Hijo<CListBoxGUI>("EstadoObjetivos");
    ASSERT_EQ(lista->DarNumLineas(), 3);
    // A fulfilled objective and a failed one each get a colour mark before the text, a backspace
    // character and four more characters. A pending one is shown with no mark.
    EXPECT_EQ(std::u16string(lista->DarTextoLinea(0)), u"\bF2F4o");
    EXPECT_EQ(std::u16string(lista->DarTextoLinea(1)), u"\bFF20o");
    EXPECT_EQ(std::u16string(lista->DarTextoLinea(2)), u"o");
    // The second record is shown because it is the local one, although the first belongs to the
    // winner. Its colour is 4, so the kills are 14.
    EXPECT_EQ(Texto(*menu, "NombreJugador"), u"Yo");
    EXPECT_EQ(Texto(*menu, "Kills"), u"14");
    EXPECT_EQ(Texto(*menu, "NombreMision"), std::u16string(primera->nombre));
    EXPECT_TRUE(Visible("FAILURE"));
    EXPECT_TRUE(config.ObjetivosResultado.empty());
    EXPECT_TRUE(config.EstadisticasJugadores.empty());
}

// The next mission is chosen when the screen is left, not when it opens, so each turn calls
// Desactivar before looking. After a win the name and the mission file in the configuration must
// be those of the second mission.
TEST_F(MenusCampanya, ALostMissionStaysSelectedAndAWonOneSelectsTheNext) {
    CConfiguracion& config = *DarConfiguracion();
    for (const bool victoria : {false, true}) {
        // The mission is set anew in each turn, so both outcomes start from the first one.
        config.MisionCampanya = primera;
        config.victoria = victoria;
        auto* resultado = Abrir<CMenuEstadisticasSingle>("MenuEstadisticasSingle");
        ASSERT_NE(resultado, nullptr);
        resultado->Desactivar();
        const TMision* esperada = victoria ? DarCatalogoMisiones()->DarMision(1) : primera;
        EXPECT_EQ(config.MisionCampanya, esperada) << victoria;
        if (victoria) {
            EXPECT_EQ(std::u16string(config.GAME_SP), std::u16string(esperada->nombre));
            EXPECT_STREQ(config.FASE, esperada->ficheroMision);
        }
    }
    // One save for each turn, the lost game included.
    EXPECT_EQ(shell.perfilesGuardados, 2);
}

// Leaves the screen twice, first with no end video and then with one. The catalogue entry is
// changed for the test and put back at each step, so its own pointer is kept aside first.
TEST_F(MenusCampanya, AnEntryWithoutAnEndVideoGoesStraightBack) {
    CConfiguracion& config = *DarConfiguracion();
    char* video = primera->videoDespues;
    primera->videoDespues = nullptr;
    auto* resultado = Abrir<CMenuEstadisticasSingle>("MenuEstadisticasSingle");
    ASSERT_NE(resultado, nullptr);
    resultado->Desactivar();
    EXPECT_TRUE(shell.videos.empty());
    primera->videoDespues = video;
    // Used only if the entry has no video of its own. It is a local array, so the entry must not
    // keep pointing to it once the test ends; the last line sees to that.
    char final[] = "Final.avi";
    if (video == nullptr) primera->videoDespues = final;
    config.MisionCampanya = primera;
    resultado = Abrir<CMenuEstadisticasSingle>("MenuEstadisticasSingle");
    ASSERT_NE(resultado, nullptr);
    resultado->Desactivar();
    // The list must hold just this one video, which also shows that the first showing added none.
    EXPECT_EQ(shell.videos, std::vector<std::string>{primera->videoDespues});
    if (video == nullptr) primera->videoDespues = nullptr;
}

// Writes the sample pictures to a temporary folder and reads them back with the game's own reader,
// in both formats, tga and dds. The sizes are compared first and then the pixels are read.
TEST(PinturasResultados, TheBannersAndDecorationsAreReadByTheImageReader) {
    const std::filesystem::path raiz = std::filesystem::path(testing::TempDir()) / "resultados";
    std::string error;
    ASSERT_TRUE(resultados::Generar(raiz, error)) << error;
    CLectorImagenes lector;
    struct TCaso {
        std::filesystem::path fichero;
        int32_t ancho;
        int32_t alto;
    };
    const TCaso casos[] = {
        {raiz / "GUI/Menus/Graficos/PlayerWin0.tga", 512, 32},
        {raiz / "GUI/Menus/Graficos/PlayerLose7.tga", 512, 32},
        {raiz / "Imagenes/Single/MisionDecor_1.dds", 128, 64},
        {raiz / "Imagenes/Single/MisionDecor_2.dds", 128, 64},
    };
    for (const TCaso& caso : casos) {
        int32_t ancho = 0;
        int32_t alto = 0;
        int32_t bits = 0;
        ASSERT_EQ(lector.DarInfo(caso.fichero.string().c_str(), &ancho, &alto, &bits), 0)
            << caso.fichero;
        EXPECT_EQ(ancho, caso.ancho);
        EXPECT_EQ(alto, caso.alto);
        EXPECT_EQ(bits, 32);
        // Four bytes for each pixel, in line with the 32 bits just checked. A banner of 512 by 32
        // needs 65536 bytes.
        std::vector<uint8_t> pixeles(size_t(ancho) * size_t(alto) * 4);
        EXPECT_EQ(lector.Leer(caso.fichero.string().c_str(), pixeles.data()), 0) << caso.fichero;
    }
    std::filesystem::remove_all(raiz);
}

}  // namespace
