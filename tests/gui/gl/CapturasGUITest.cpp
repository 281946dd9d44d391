// Every widget kind and the popup dialog drawn in the sample styles (GUI\Estilos.GUI, the sample
// font and widget cells) on the OpenGL device, read back and compared with reference pictures made
// by this renderer and checked by eye.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "base/SistemaFicheros.h"
#include "gui/BotonGUI.h"
#include "gui/CeldaTextoGrid.h"
#include "gui/CheckBoxGUI.h"
#include "gui/DialogoPopupGUI.h"
#include "gui/EditBoxGUI.h"
#include "gui/GestorPantallas.h"
#include "gui/GestorRecursosGUI.h"
#include "gui/GridGUI.h"
#include "gui/LectorGUI.h"
#include "gui/ListBoxGUI.h"
#include "gui/SliderGUI.h"
#include "gui/StaticGUI.h"
#include "gui/StaticHipertextoGUI.h"
#include "render/draw/gl/ImagenReferencia.h"
#include "render/draw/gl/PruebaGl.h"
#include "tests/CarpetasPrueba.h"
#include "tests/gui/gl/VideoGlPrueba.h"
#include "tests/gui/GUIPrueba.h"

namespace {

// A widget's frame: room for the widget at (8, 8) and a border of the cleared background.
constexpr int32_t kAnchoWidget = 128;
constexpr int32_t kAltoWidget = 64;

// A screen stack over the sample styles on a back buffer of the test's size, cleared to black.
class CapturasGUITest : public testing::Test {
public:
    static void SetUpTestSuite() { prueba::IniciarVideoGlConCarpeta("gui"); }

    void SetUp() override {
        raizAnterior = DarRaizDatos();
        PonerRaizDatos(VARNHOLT_DATA);
    }
    void TearDown() override {
        pila.End();
        recursos.End();
        lector.End();
        PonerRaizDatos(raizAnterior.c_str());
    }

    void Iniciar(int32_t ancho, int32_t alto) {
        ASSERT_EQ(pantalla.IniciarGl(ancho, alto), 0);
        ASSERT_EQ(lector.Cargar("GUI\\Estilos.GUI", nullptr, nullptr), 0);
        ASSERT_EQ(recursos.Init(&lector, pantalla.DarRenderDevice(),
                                pantalla.display.DarDirectDraw()),
                  0);
        ASSERT_EQ(pila.Init(&recursos), 0);
        raiz = NuevaVentana<CVentanaGUI>(&pila, nullptr, "raiz", 0, 0, ancho, alto,
                                         ST_NORMAL | F_PANTALLA | F_DIALOG);
        pila.Apilar(raiz);
    }

    // A widget of the style at (8, 8) in the root screen, started with the layout parameters.
    template <class T>
    T* Nuevo(const char* estilo, int32_t ancho, int32_t alto, const char* parametros = nullptr) {
        auto* widget = new T;
        const int32_t rect[4] = {8, 8, ancho, alto};
        TDescControlGUI desc = DescPrueba(raiz, "widget", rect);
        desc.nombreEstilo = estilo;
        EXPECT_EQ(widget->Init(desc, ST_NORMAL, parametros), 0) << estilo;
        raiz->AnyadirHijo(widget);
        return widget;
    }

    // The stack drawn over the cleared back buffer against the reference "gui/<nombre>".
    testing::AssertionResult Comprobar(const std::string& nombre) {
        pila.Dibujar(&pantalla.contexto);
        return prueba::IgualQueReferencia("gui/" + nombre,
                                          prueba::CapturarOpaca(pantalla.contexto));
    }

    std::string raizAnterior;
    CServiciosGUIPrueba servicios;
    prueba::CPantallaPrueba pantalla;
    // The grid's cells, which it draws but does not own.
    CCeldaTextoGrid celdas[4];
    CLectorGUI lector;
    CGestorRecursosGUI recursos;
    CGestorPantallas pila;
    CVentanaGUI* raiz = nullptr;
};

// One widget kind: the reference's name and how the widget is made in the root screen.
struct TCasoWidget {
    const char* nombre;
    void (*crear)(CapturasGUITest&);
};

void PrintTo(const TCasoWidget& caso, std::ostream* salida) {
    *salida << caso.nombre;
}

void CrearGrid(CapturasGUITest& t) {
    auto* grid = t.Nuevo<CGridGUI>("EstiloGrid", 112, 48,
                                   "R=0xff4a5868,%50 R=0xff303840,>0 C=0xffffffff,48 "
                                   "C=0xffc0c8d0,>0");
    CEstiloGUI* estilo = t.recursos.DarEstilo("EstiloGrid");
    const char16_t* textos[4] = {u"Tropa", u"Bajas", u"Lanzas", u"12"};
    for (int32_t i = 0; i < 4; i++) {
        t.celdas[i].PonerTexto(textos[i], estilo);
        grid->PonerCelda(i / 2, i % 2, &t.celdas[i]);
    }
}

const TCasoWidget kCasosWidget[] = {
    {"boton",
     [](CapturasGUITest& t) {
         t.Nuevo<CBotonGUI>("EstiloBoton", 96, 24)->PonerTexto("Aceptar");
     }},
    {"casilla",
     [](CapturasGUITest& t) {
         auto* casilla = t.Nuevo<CCheckBoxGUI>("EstiloCheckBox", 16, 16);
         casilla->Marcar(true);
     }},
    {"slider",
     [](CapturasGUITest& t) {
         t.Nuevo<CSliderGUI>("EstiloSlider", 112, 16)->PonerPosicion(30);
     }},
    {"edit",
     [](CapturasGUITest& t) {
         t.Nuevo<CEditBoxGUI>("EstiloEditBox", 112, 18)->PonerTextoW(u"Varnholt 12");
     }},
    {"static",
     [](CapturasGUITest& t) {
         t.Nuevo<CStaticGUI>("EstiloStatic", 112, 48)
             ->PonerTextoW(u"Las tropas cruzan el puente al amanecer del tercer dia");
     }},
    {"lista",
     [](CapturasGUITest& t) {
         auto* lista = t.Nuevo<CListBoxGUI>("EstiloListBox", 112, 48);
         for (const char16_t* linea : {u"Norte", u"Puente", u"Colina", u"Bosque", u"Rio"}) {
             lista->AnyadirLinea(CrearLineaListBox(linea, nullptr, 0));
         }
         lista->Seleccionar(1, false);
     }},
    {"grid", CrearGrid},
    {"hipertexto",
     [](CapturasGUITest& t) {
         t.Nuevo<CStaticHipertextoGUI>("EstiloStaticHipertexto", 112, 48)
             ->PonerTextoW(u"El puente cae si\nlas tropas no llegan antes");
     }},
};

class CapturaWidgetTest : public CapturasGUITest,
                          public testing::WithParamInterface<TCasoWidget> {};

TEST_P(CapturaWidgetTest, TheWidgetDrawsInItsSampleStyle) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(kAnchoWidget, kAltoWidget));
    GetParam().crear(*this);
    EXPECT_TRUE(Comprobar(GetParam().nombre));
}

INSTANTIATE_TEST_SUITE_P(Widgets, CapturaWidgetTest, testing::ValuesIn(kCasosWidget),
                         [](const testing::TestParamInfo<TCasoWidget>& info) {
                             return std::string(info.param.nombre);
                         });

// A one-button popup centred in its disabled owner, with its text and its button.
TEST_F(CapturasGUITest, APopupDialogOverItsOwner) {
    ASSERT_NO_FATAL_FAILURE(Iniciar(CDialogoPopupGUI::kAncho + 8, CDialogoPopupGUI::kAlto + 8));
    auto* popup = new CDialogoPopupGUI;
    TDescControlGUI desc;
    desc.padre = raiz;
    ASSERT_EQ(popup->InitPopup(nullptr, desc, 1, 1, ST_NORMAL | F_DIALOG,
                               u"Abandonar la partida sin guardar?"),
              0);
    popup->Mostrar(true, nullptr);
    // The focused button blinks with the clock: the picture shows it without the focus.
    CControlGUI* aceptar = popup->BuscarHijo("AceptarDialogo");
    ASSERT_NE(aceptar, nullptr);
    aceptar->QuitarFlags(F_HASFOCUS);
    EXPECT_TRUE(Comprobar("popup"));
}

}  // namespace
