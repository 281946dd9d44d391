// Static texts, list boxes, grids and hypertext: wrapping and the scroll bar measured with the
// two-page test font on the recording display, list keys and clicks, grid layout by bands, the
// hypertext's lines and justification.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/CeldaTextoGrid.h"
#include "gui/GridGUI.h"
#include "gui/ListBoxGUI.h"
#include "gui/SliderGUI.h"
#include "gui/StaticGUI.h"
#include "gui/StaticHipertextoGUI.h"
#include "platform/KeyCodes.h"
#include "tests/gui/WidgetsPrueba.h"

namespace {

// Members are destroyed in reverse order, so grafico, declared first, keeps the font alive after
// the style and the scene that use it are gone.
class StaticGUITest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(grafico.Iniciar(), 0);
        estilo.fuente = &fuente;
        alto = fuente.DarAltoLinea();
        ASSERT_GT(alto, 0);
        texto = new CConEstilo<CStaticGUI>;
        // The height comes from the font, so exactly three lines fit whatever its line height; the
        // tests of the bar count on that three.
        const int32_t rect[4] = {0, 0, 100, 3 * alto};
        ASSERT_EQ(texto->Init(DescPrueba(escena.raiz, "texto", rect), ST_NORMAL, nullptr), 0);
        escena.raiz->AnyadirHijo(texto);
        // This comes after Init and after estilo.fuente is set, because UsarEstilo measures the
        // visible lines of a static at once.
        texto->UsarEstilo(&estilo);
    }
    void TearDown() override {
        // The root ends here and not with the members: estilo is declared after escena and would
        // be destroyed before it, while texto still pointed to it.
        escena.raiz->End();
    }
    // Width of each line of the static's text.
    std::vector<int32_t> AnchosLineas() const {
        std::vector<int32_t> anchos;
        std::u16string todo = texto->DarTexto();
        size_t inicio = 0;
        for (;;) {
            const size_t fin = todo.find(u'\n', inicio);
            // On the last line fin is npos, and substr clips the huge count to the end of the
            // text. For "ab\ncd" the first pass takes 2 characters from 0 and the second takes
            // "cd" from 3. An empty text still gives one line.
            const std::u16string linea = todo.substr(inicio, fin - inicio);
            int32_t minX = 0, ancho = 0;
            fuente.MedirTextoW(0, 0, &minX, nullptr, &ancho, nullptr, TEstiloTexto{},
                               linea.c_str());
            // The offset minX is added to the width, so the result is how far the line reaches
            // from the origin, which is what must stay clear of the bar.
            anchos.push_back(minX + ancho);
            if (fin == std::u16string::npos) return anchos;
            inicio = fin + 1;
        }
    }

    CFuentePrueba grafico;
    CFuente& fuente = grafico.fuente;
    CEscenaPrueba escena;
    CEstiloGUI estilo = EstiloPrueba(F_TEXTWRAP);
    int32_t alto = 0;
    CConEstilo<CStaticGUI>* texto = nullptr;
};

TEST_F(StaticGUITest, AFittingTextHasNoScrollBar) {
    ASSERT_EQ(texto->DarLineasVisibles(), 3);
    texto->PonerTextoW(u"uno\ndos\ntres");
    EXPECT_EQ(texto->ContarLineas(), 3);
    EXPECT_FALSE(texto->BarraVisible());
    // The bar exists even when it is not needed; F_HIDDEN is what keeps it out of sight.
    EXPECT_TRUE(texto->DarBarra()->TieneFlags(F_HIDDEN));
}

TEST_F(StaticGUITest, OneLineMoreShowsTheBarAndWrapsToTheNarrowerWidth) {
    texto->PonerTextoW(u"una frase de palabras cortas que no cabe en tres lineas");
    ASSERT_GT(texto->ContarLineas(), 3);
    EXPECT_TRUE(texto->BarraVisible());
    EXPECT_EQ(texto->DarBarra()->DarMaximo(), texto->ContarLineas() - 3);
    // A text wrapped to the full 100 pixels would run under the bar, so once the bar shows the
    // lines must fit in what it and the margin leave.
    const int32_t anchoUtil = 100 - texto->DarBarra()->DarAncho() - CStaticGUI::kMargenAjuste;
    for (int32_t ancho : AnchosLineas()) {
        EXPECT_LE(ancho, anchoUtil);
    }
    // The bar scrolls the text.
    EXPECT_TRUE(texto->RuedaRaton(10, 10, 0, -1, true));
    EXPECT_EQ(texto->DarPrimeraLinea(), 1);
}

TEST_F(StaticGUITest, ATextWithoutWrapKeepsItsLines) {
    // The widget holds a pointer to estilo, so clearing the flags here, before the text is set, is
    // enough to turn wrapping off.
    estilo.flags = 0;
    texto->PonerTextoW(u"una frase de palabras cortas que no cabe en tres lineas");
    EXPECT_EQ(texto->ContarLineas(), 1);
    EXPECT_FALSE(texto->BarraVisible());
}

TEST_F(StaticGUITest, AWrappingListSplitsLongLinesAndCutsWordsTooWide) {
    auto* lista = NuevoControl<CConEstilo<CListBoxGUI>>(escena.raiz, "lista", 0, 0, 80, 60,
                                                        ST_NORMAL);
    lista->UsarEstilo(&estilo);
    lista->AnyadirLinea(CrearLineaListBox(u"uno dos tres cuatro", u"v", 7));
    lista->AnyadirLinea(CrearLineaListBox(u"palabrademasiadolarga", nullptr, 8));
    ASSERT_GT(lista->DarNumLineas(), 3);
    EXPECT_EQ(std::u16string(lista->DarTextoLinea(0)).substr(0, 4), u"uno ");
    EXPECT_EQ(std::u16string(lista->DarValorLinea(1)), u"v");
    EXPECT_EQ(lista->DarDatoLinea(1), 7);
    std::u16string palabra;
    for (int32_t i = 0; i < lista->DarNumLineas(); i++) {
        // The datum 8 picks out the pieces of the long word. Joined, they must give the word back:
        // cutting loses no character and adds no hyphen.
        if (lista->DarDatoLinea(i) == 8) palabra += lista->DarTextoLinea(i);
    }
    EXPECT_EQ(palabra, u"palabrademasiadolarga");
}

class ListBoxGUITest : public testing::Test {
protected:
    void SetUp() override {
        // Without a font: lines of 10 pixels inside paddings of 1, five of them.
        lista = NuevoControl<CListBoxGUI>(escena.raiz, "lista", 0, 0, 100, 52, ST_NORMAL);
        ASSERT_EQ(lista->DarLineasVisibles(), 5);
    }
    // Line i reads "linea i" and carries the datum 100 + i, so a test can tell which line it got.
    // The digit is a single character, so n must not pass 10.
    void Anyadir(int32_t n) {
        for (int32_t i = 0; i < n; i++) {
            const std::u16string linea = u"linea " + std::u16string(1, char16_t(u'0' + i));
            lista->AnyadirLinea(CrearLineaListBox(linea.c_str(), nullptr, 100 + i));
        }
    }

    CEscenaPrueba escena;
    CListBoxGUI* lista = nullptr;
};

TEST_F(ListBoxGUITest, TheFirstLineAddedIsSelectedAndUpOnItSendsNothing) {
    Anyadir(1);
    EXPECT_EQ(lista->DarSeleccion(), 0);
    // The key counts as handled even though the selection cannot move, and no event is sent
    // because nothing changed.
    EXPECT_TRUE(lista->TeclaPulsada(plat::VK_UP, 0));
    EXPECT_EQ(lista->DarSeleccion(), 0);
    EXPECT_TRUE(escena.receptor.eventos.empty());
}

TEST_F(ListBoxGUITest, KeysAndClicksTellWhatChangedTheSelection) {
    Anyadir(8);
    (void)lista->TeclaPulsada(plat::VK_DOWN, 0);
    (void)lista->TeclaPulsada(plat::VK_END, 0);
    EXPECT_EQ(lista->DarSeleccion(), 7);
    EXPECT_EQ(lista->DarPrimeraLinea(), 3);
    (void)lista->TeclaPulsada(plat::VK_RETURN, 0);
    (void)escena.gestor.BotonRaton(20, 1 + 10 * 2 + 5, 1, kBotonIzquierdo);
    (void)escena.gestor.BotonRaton(20, 1 + 10 * 2 + 5, 0, kBotonIzquierdo);
    EXPECT_EQ(lista->DarSeleccion(), 5);
    // Down and End send one key event each, Return the activation and the press and release
    // together one click. The automatic selection of the first line added sends nothing.
    EXPECT_EQ(escena.ValoresWidget(),
              (std::vector<int32_t>{kListaTecla, kListaTecla, kListaActivada, kListaClick}));
    // An index of -1 means the selected line, here 5, whose datum is 105. With no selection the
    // same call returns -1.
    EXPECT_EQ(lista->DarDatoLinea(-1), 105);
    EXPECT_EQ(lista->BuscarLinea("linea 2", true), 2);
    EXPECT_EQ(lista->BuscarPorDato(42), -1);
}

TEST_F(ListBoxGUITest, OperationsOutsideTheListChangeNothing) {
    EXPECT_EQ(lista->DarTextoLinea(3), nullptr);
    EXPECT_EQ(lista->DarDatoLinea(-1), -1);
    lista->Seleccionar(4, true);
    EXPECT_EQ(lista->DarSeleccion(), -1);
    Anyadir(3);
    // An index past the end selects the last line, 2; on the empty list above, the selection stays
    // at -1.
    lista->Seleccionar(40, false);
    EXPECT_EQ(lista->DarSeleccion(), 2);
    lista->PonerPrimeraLinea(CListBoxGUI::kAlFinal);
    // Three lines fit in the five visible, so going to the end leaves the first line at 0 rather
    // than at a negative index.
    EXPECT_EQ(lista->DarPrimeraLinea(), 0);
    lista->Vaciar();
    EXPECT_EQ(lista->DarNumLineas(), 0);
}

// Records the rectangle each cell was drawn in.
class CCeldaPrueba : public CCeldaGrid {
public:
    // The cell keeps a pointer and not a vector of its own, so copies of one cell all record into
    // the same list.
    explicit CCeldaPrueba(std::vector<std::vector<int32_t>>* destino) : rects(destino) {}
    void Dibujar(CRenderContext*, const CGridGUI&, int32_t px, int32_t py, int32_t ancho,
                 int32_t alto, const TBandaGrid&, const TBandaGrid&) override {
        rects->push_back({px, py, ancho, alto});
    }
    std::vector<std::vector<int32_t>>* rects;
};

// A grid of those bands in the scene, with a recording cell in every slot, drawn once: the
// rectangles its cells were drawn in, row by row.
std::vector<std::vector<int32_t>> DibujarGrid(CEscenaPrueba* escena, CGridGUI* grid,
                                              const int32_t rect[4], const char* bandas) {
    EXPECT_EQ(grid->Init(DescPrueba(escena->raiz, "grid", rect), ST_NORMAL, bandas), 0);
    escena->raiz->AnyadirHijo(grid);
    std::vector<std::vector<int32_t>> rects;
    // The cells live only until this function returns, and the grid is left with pointers to them:
    // callers may read its bands but must not draw it again.
    std::vector<CCeldaPrueba> celdas(size_t(grid->DarNumCeldas()), CCeldaPrueba(&rects));
    for (int32_t i = 0; i < grid->DarNumFilas() * grid->DarNumColumnas(); i++) {
        // Slots are numbered row by row: with 3 columns, slot 4 is row 1, column 1.
        grid->PonerCelda(i / grid->DarNumColumnas(), i % grid->DarNumColumnas(),
                         &celdas[size_t(i)]);
    }
    grid->Dibujar(nullptr, 0, 0);
    return rects;
}

TEST(GridGUITest, TwoHalfRowsByColumnsOfAHundredAHundredAndTheRestGiveSixCells) {
    CEscenaPrueba escena;
    auto* grid = new CGridGUI;
    const int32_t rect[4] = {10, 20, 400, 200};
    // Half of 200 makes each row 100 high; the two fixed columns take 200 of the 400 pixels and
    // ">0" gets the 200 left. The starts then add up from the corner (10, 20).
    const std::vector<std::vector<int32_t>> rects = DibujarGrid(
        &escena, grid, rect, "R=0xff0000ff,%50 R=0xff00ff00,%50 C=-1,100 C=0,100 C=0,>0");
    ASSERT_EQ(grid->DarNumCeldas(), 6);
    EXPECT_EQ(grid->DarFila(0).color, 0xff0000ffu);
    // The colour -1 reads as all bits set, opaque white.
    EXPECT_EQ(grid->DarColumna(0).color, 0xffffffffu);
    const std::vector<std::vector<int32_t>> esperados = {
        {10, 20, 100, 100},  {110, 20, 100, 100},  {210, 20, 200, 100},
        {10, 120, 100, 100}, {110, 120, 100, 100}, {210, 120, 200, 100}};
    EXPECT_EQ(rects, esperados);
}

// Band sizes of a layout file are clamped to what a screen can show, so the bands' starts add
// up within range.
TEST(GridGUITest, BandSizesBeyondAScreenAreClamped) {
    CEscenaPrueba escena;
    auto* grid = new CGridGUI;
    const int32_t rect[4] = {0, 0, 400, 200};
    const std::vector<std::vector<int32_t>> rects = DibujarGrid(
        &escena, grid, rect, "R=0,2000000000 R=0,2000000000 C=0,-99999999999 C=0,%2000000000");
    // Each row size fits in 32 bits but their sum, 4000000000, does not. The first column's size
    // does not fit even alone, and is clamped with its sign kept.
    EXPECT_EQ(grid->DarFila(0).tam, kMaxMedidaGUI);
    EXPECT_EQ(grid->DarColumna(0).tam, -kMaxMedidaGUI);
    EXPECT_EQ(grid->DarColumna(1).tam, kMaxMedidaGUI);
    ASSERT_EQ(rects.size(), 4u);
    // Entry 3 is row 1, column 1, so its y is the clamped height of row 0.
    EXPECT_EQ(rects[3][1], kMaxMedidaGUI);
}

TEST(GridGUITest, ParametersWithoutBandsGiveOneEmptySlot) {
    CEscenaPrueba escena;
    CGridGUI grid;
    const int32_t rect[4] = {0, 0, 10, 10};
    ASSERT_EQ(grid.Init(DescPrueba(escena.raiz, "grid", rect), ST_NORMAL, "Otra=1"), 0);
    EXPECT_EQ(grid.DarNumCeldas(), 1);
    EXPECT_EQ(grid.DarCelda(0, 0), nullptr);
    // Each channel is averaged and rounded down, alpha included: 0xff and 0x7f give 0xbf, and 0xff
    // with 0 gives 0x7f.
    EXPECT_EQ(CCeldaTextoGrid::MezclarColores(0xff0000ff, 0x7f00ff00), 0xbf007f7fu);
}

TEST(HipertextoGUITest, JustificationAddsAtMostTwoPixelsAGap) {
    struct TCaso {
        int32_t sobrante, caracteres, esperado;
    };
    // The figures fit the spare pixels shared among caracteres - 1 gaps, rounded up and capped at
    // 2: 10 over 9 gaps gives 2, and 3 over one gap is cut to 2. With fewer than two characters
    // there is no gap, and a negative spare adds nothing.
    const TCaso casos[] = {{0, 10, 0}, {9, 10, 1}, {10, 10, 2}, {100, 10, 2},
                           {5, 1, 0},  {5, 0, 0},  {-3, 5, 0}, {3, 2, 2}};
    for (const TCaso& c : casos) {
        EXPECT_EQ(CStaticHipertextoGUI::EspacioJustificado(c.sobrante, c.caracteres), c.esperado)
            << c.sobrante << " " << c.caracteres;
    }
}

TEST(HipertextoGUITest, ALineBreakAlwaysStartsALineAndUnknownTagsAreDropped) {
    CEscenaPrueba escena;
    auto* hiper = new CStaticHipertextoGUI;
    const int32_t rect[4] = {0, 0, 100, 100};
    ASSERT_EQ(hiper->Init(DescPrueba(escena.raiz, "h", rect), ST_NORMAL, nullptr), 0);
    escena.raiz->AnyadirHijo(hiper);
    hiper->PonerTextoW(u"uno <B>dos\n\ntres\tcuatro");
    // The tokens are "uno ", "dos", two breaks, "tres", the tab and "cuatro"; the tag leaves none.
    ASSERT_EQ(hiper->DarNumTokens(), 7);
    EXPECT_EQ(std::u16string(hiper->DarToken(0).palabra), u"uno ");
    EXPECT_EQ(hiper->DarToken(2).tipo, kTokenSalto);
    EXPECT_EQ(hiper->DarToken(5).tipo, kTokenTabulador);
    ASSERT_EQ(hiper->DarNumLineas(), 3);
    EXPECT_EQ(hiper->DarLinea(1).numTokens, 1);
    EXPECT_TRUE(hiper->DarLinea(1).terminaEnSalto);
    EXPECT_EQ(hiper->DarLinea(2).primero, 4);
}

}  // namespace
