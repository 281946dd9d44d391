// Every widget kind drawn on the recording display with a style that has the test font: each
// reaches the device, draws nothing hidden, and gives back the viewport it found.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/BotonGUI.h"
#include "gui/CeldaTextoGrid.h"
#include "gui/CheckBoxGUI.h"
#include "gui/EditBoxGUI.h"
#include "gui/GridGUI.h"
#include "gui/ListBoxGUI.h"
#include "gui/SliderGUI.h"
#include "gui/StaticGUI.h"
#include "gui/StaticHipertextoGUI.h"
#include "tests/gui/WidgetsPrueba.h"

namespace {

// Lends one style and the test font to all widgets under the scene's root. The font and colour are
// filled in by SetUp, before a test creates a widget.
class DibujoWidgetsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(grafico.Iniciar(), 0);
        estilo.fuente = &fuente;
        estilo.colorFondo = 0xff102030;
    }
    void TearDown() override {
        // Ends the widgets while the style they point to is still alive: it is declared after the
        // scene and so is destroyed before it.
        escena.raiz->End();
    }
    template <class T>
    CConEstilo<T>* Nuevo(uint32_t flags = ST_NORMAL) {
        auto* widget = NuevoControl<CConEstilo<T>>(escena.raiz, "w", 20, 20, 120, 40, flags);
        widget->UsarEstilo(&estilo);
        return widget;
    }

    CFuentePrueba grafico;
    // References into grafico, which must stay declared above them because members are initialised
    // in order.
    CFuente& fuente = grafico.fuente;
    CRenderContext& contexto = grafico.pantalla.contexto;
    CEscenaPrueba escena;
    CEstiloGUI estilo = EstiloPrueba(F_TEXTWRAP);
};

TEST_F(DibujoWidgetsTest, EveryKindDrawsAndGivesBackTheViewport) {
    // Lives outside the table because the grid only gets its address and reads it when drawn.
    CCeldaTextoGrid celda;
    celda.PonerTexto(u"CELDA", &estilo);
    // The table holds functions, so each widget is created in its own turn of the loop.
    const std::vector<std::pair<const char*, std::function<CControlGUI*()>>> casos = {
        {"boton", [&] { auto* b = Nuevo<CBotonGUI>(); b->PonerTexto("ACEPTAR"); return b; }},
        {"casilla", [&] { auto* c = Nuevo<CCheckBoxGUI>(); c->Marcar(true); return c; }},
        {"slider", [&] { return Nuevo<CSliderGUI>(); }},
        {"edit", [&] {
             auto* e = Nuevo<CEditBoxGUI>(F_HASFOCUS | ST_NORMAL);
             e->PonerTextoW(u"texto");
             e->MoverCursor(1, true);
             return e;
         }},
        {"static", [&] {
             auto* s = Nuevo<CStaticGUI>();
             s->PonerTextoW(u"uno dos tres cuatro cinco seis");
             return s;
         }},
        {"lista", [&] {
             auto* l = Nuevo<CListBoxGUI>();
             l->AnyadirLinea(CrearLineaListBox(u"LINEA", nullptr, 0));
             return l;
         }},
        {"grid", [&] {
             // Built by hand because NuevoControl passes no parameters, and the grid needs its row
             // and column text. Its style comes in through the cell.
             auto* g = new CGridGUI;
             const int32_t rect[4] = {0, 0, 100, 40};
             (void)g->Init(DescPrueba(escena.raiz, "g", rect), ST_NORMAL,
                           "R=0xff000000,>0 C=0xffffffff,>0");
             escena.raiz->AnyadirHijo(g);
             g->PonerCelda(0, 0, &celda);
             return g;
         }},
        {"hipertexto", [&] {
             auto* h = Nuevo<CStaticHipertextoGUI>();
             h->PonerTextoW(u"HOLA\nADIOS");
             return h;
         }},
    };
    for (const auto& [nombre, crear] : casos) {
        CControlGUI* widget = crear();
        TRectViewport antes;
        contexto.DarViewport(&antes);
        prueba::Dibujos().clear();
        // The widget is drawn directly and not through the root, so those of earlier rounds add
        // nothing to the record.
        widget->Dibujar(&contexto, 0, 0);
        EXPECT_FALSE(prueba::Dibujos().empty()) << nombre;
        TRectViewport despues;
        contexto.DarViewport(&despues);
        EXPECT_EQ(despues.x, antes.x) << nombre;
        EXPECT_EQ(despues.ancho, antes.ancho) << nombre;
        EXPECT_EQ(despues.alto, antes.alto) << nombre;

        widget->AnyadirFlags(F_HIDDEN);
        // Without this the draws of the visible pass would still be in the list and hide the
        // result.
        prueba::Dibujos().clear();
        widget->Dibujar(&contexto, 0, 0);
        EXPECT_TRUE(prueba::Dibujos().empty()) << nombre;
        widget->QuitarFlags(F_HIDDEN);
    }
}

}  // namespace
