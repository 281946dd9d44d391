// The .GUI reader: style descriptions, screen trees built through the factories, failed records,
// and the files of resource names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/SistemaFicheros.h"
#include "base/TablaTextos.h"
#include "base/Texto.h"
#include "base/ZipFixture.h"
#include "gui/BotonGUI.h"
#include "gui/CheckBoxGUI.h"
#include "gui/DialogoPopupGUI.h"
#include "gui/EditBoxGUI.h"
#include "gui/EditBoxHistoricoGUI.h"
#include "gui/FabricaGUI.h"
#include "gui/GridGUI.h"
#include "gui/LectorGUI.h"
#include "gui/ListBoxGUI.h"
#include "gui/SliderGUI.h"
#include "gui/StaticGUI.h"
#include "gui/StaticHipertextoGUI.h"
#include "gui/VentanaGUI.h"
#include "tests/CarpetasPrueba.h"
#include "tests/gui/GUIPrueba.h"

namespace {

// Layout files keep CRLF line ends: a comment ends only at a carriage return.
std::string Crlf(const std::string& texto) {
    std::string salida;
    for (char c : texto) {
        // Puts the carriage return before each line feed, so "a\nb" becomes "a\r\nb". Text that
        // already has CRLF would get a second one, so callers pass plain line feeds.
        if (c == '\n') {
            salida += '\r';
        }
        salida += c;
    }
    return salida;
}

// Makes test controls for "PRUEBA" and test windows for every screen word, noting the words.
class CFabricaPrueba : public CFabricaGUI {
public:
    explicit CFabricaPrueba(bool pantallas) : pantallas(pantallas) {}
    CControlGUI* Crear(const char* tipo) override {
        // Noted before the choice below, so a word the factory turns down is still in the list.
        pedidos.push_back(tipo);
        if (pantallas) {
            return new CPantallaPrueba;
        }
        return CompararSinMayusculas(tipo, "PRUEBA") == 0 ? new CControlPrueba : nullptr;
    }
    bool pantallas;
    std::vector<std::string> pedidos;
};

// Each test works in a temporary folder set as the data root, so the paths in layouts and loads
// are relative to it. One factory class serves both roles, and its flag decides whether it makes
// windows or controls.
class LectorGUITest : public testing::Test {
protected:
    // An empty text table, as the program has before any layout: texts that are no key stay.
    void SetUp() override {
        // The root comes first because CargarTextos is given a path relative to it.
        PonerRaizDatos(carpeta.Ruta().c_str());
        carpeta.Escribir("Textos/Leeme.txt", "");
        ASSERT_EQ(CargarTextos("Textos"), 0);
    }
    void TearDown() override {
        // The reader ends before the texts are unloaded, and the root, which is shared by the
        // whole process, is put back for the tests that follow.
        lector.End();
        DescargarTextos();
        PonerRaizDatos("");
    }

    // Writes the file under the data root and loads it with the test factories.
    int32_t Cargar(const std::string& texto, const std::string& nombre = "GUI/Prueba.GUI") {
        carpeta.Escribir(nombre, Crlf(texto));
        return lector.Cargar(nombre.c_str(), &fabricaPantallas, &fabricaControles);
    }
    // Uses EXPECT because a function that returns a value cannot use ASSERT. A failed lookup is
    // reported with the style's name, and the description is returned as it stands.
    TDescEstiloGUI Estilo(const char* nombre) {
        TDescEstiloGUI estilo;
        EXPECT_EQ(lector.DarDescEstilo(&estilo, nombre), 0) << nombre;
        return estilo;
    }
    static std::vector<std::string> Nombres(const CVentanaGUI* ventana) {
        std::vector<std::string> nombres;
        for (auto* nodo = ventana->DarHijos().DarCabeza(); nodo; nodo = nodo->siguiente) {
            nombres.push_back(nodo->elemento->DarNombre());
        }
        return nombres;
    }
    // The control and every control below it.
    static int32_t Contar(const CControlGUI* control) {
        // A plain control counts 1; a window adds the totals of its children. A window with two
        // controls gives 3.
        int32_t cuenta = 1;
        if (const auto* ventana = dynamic_cast<const CVentanaGUI*>(control)) {
            for (auto* nodo = ventana->DarHijos().DarCabeza(); nodo; nodo = nodo->siguiente) {
                cuenta += Contar(nodo->elemento);
            }
        }
        return cuenta;
    }
    static void EsperarRect(const CControlGUI* control, int32_t x, int32_t y, int32_t w,
                            int32_t h) {
        // A failed ASSERT leaves only this helper, not the test that called it, so a null control
        // is reported without being read here.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->DarX(), x) << control->DarNombre();
        EXPECT_EQ(control->DarY(), y) << control->DarNombre();
        EXPECT_EQ(control->DarAncho(), w) << control->DarNombre();
        EXPECT_EQ(control->DarAlto(), h) << control->DarNombre();
    }

    prueba::CarpetaTemporal carpeta;
    CServiciosGUIPrueba servicios;
    CFabricaPrueba fabricaPantallas{true};
    CFabricaPrueba fabricaControles{false};
    // Declared last, so it is destroyed before the factories whose addresses it was given.
    CLectorGUI lector;
};

// The second "base" repeats a name in other letters. "Hijo" sets two values before its base and
// one after it. "Roto" has a keyword without its value, "Huerfano" names a base that does not
// exist, and "Vacio" holds only an unknown keyword.
const char* const kEstilos = R"({
// The first style of a name is the one found.
*ESTILO "Base" { *CLRBACK 0x11223344 *clrtext 255 *FONTNAME "Arial_10" *SOUNDDOWN "CLIC"
                 *MUSIC "M1" *FLAGS { F_TEXTCENTER f_glow NO_EXISTE } *MARCOTEXTO 1 2 3 -4
                 *SCALEX 0.5 *TEXBLOCKW 0x20 *ESTILOCOMPLEMENTARIO "Lista" }
*ESTILO "base" { *CLRBACK 0xff0000ff }
*ESTILO "Hijo" { *CLRBACK 0xffabcdef *CLRHIGHLIGHT 0x1 *ESTILOBASE "Base" *CLRTEXT 0xff00ff00 }
*ESTILO "Roto" { *CLRBACK }
*ESTILO "Huerfano" { *ESTILOBASE "Nadie" }
*ESTILO "Vacio" { *DESCONOCIDA 12 }
}
)";

TEST_F(LectorGUITest, StylesKeepTheFirstOfANameAndABaseOverwritesEarlierValues) {
    ASSERT_EQ(Cargar(kEstilos), 0);
    // Six styles are read and two fail, "Roto" and "Huerfano". The repeated "base" is stored and
    // counted, although a lookup never reaches it.
    EXPECT_EQ(lector.DarNumEstilos(), 4);

    const TDescEstiloGUI base = Estilo("BASE");
    EXPECT_STREQ(base.nombre, "Base");
    EXPECT_EQ(base.valores.colorFondo, 0x11223344u);
    EXPECT_EQ(base.valores.colorTexto, 255u);
    // The style does not set this colour, so this is the reader's default, and "Hijo" is checked
    // against it below.
    EXPECT_EQ(base.valores.colorResaltado, 0xff808080u);
    EXPECT_EQ(base.valores.sonidoAbajo, CodigoSonidoPrueba("CLIC"));
    // The characters are packed from the lowest byte up: 'M' is 0x4D and '1' is 0x31, which gives
    // 0x314D.
    EXPECT_EQ(base.valores.musica, uint32_t('M' | '1' << 8));
    // Flag words match in either letter case, and a word that is no flag adds nothing and does not
    // fail the style.
    EXPECT_EQ(base.valores.flags, F_TEXTCENTER | F_GLOW);
    EXPECT_EQ(base.valores.marcoTexto[3], -4);
    EXPECT_EQ(base.valores.escalaX, 0.5f);
    EXPECT_EQ(base.valores.escalaY, 1.0f);
    EXPECT_EQ(base.valores.anchoBloque, 0x20);
    EXPECT_STREQ(base.fuente, "Arial_10");
    EXPECT_STREQ(base.estiloComplementario, "Lista");
    EXPECT_EQ(base.imagen, nullptr);

    const TDescEstiloGUI hijo = Estilo("hijo");
    EXPECT_STREQ(hijo.nombre, "Hijo");
    // The base copies all its values over what was read before it, so 0xffabcdef is lost. The
    // highlight 0x1 is lost too, to a default that "Base" never wrote itself. Only what follows
    // *ESTILOBASE, here the text colour, survives, so the order of keywords in a layout matters.
    EXPECT_EQ(hijo.valores.colorFondo, 0x11223344u);
    EXPECT_EQ(hijo.valores.colorResaltado, 0xff808080u);
    EXPECT_EQ(hijo.valores.colorTexto, 0xff00ff00u);
    EXPECT_STREQ(hijo.fuente, "Arial_10");

    const TDescEstiloGUI vacio = Estilo("Vacio");
    // The unknown keyword and its number are skipped, and the style keeps the reader's defaults.
    EXPECT_EQ(vacio.valores.colorFondo, 0xff000000u);
    EXPECT_EQ(vacio.valores.colorFondoTooltip, 0xffffffffu);
    EXPECT_EQ(vacio.valores.sombraOffsetY, 1.0f);

    TDescEstiloGUI ninguno;
    EXPECT_EQ(lector.DarDescEstilo(&ninguno, "Roto"), 1);
    EXPECT_EQ(lector.DarDescEstilo(&ninguno, "Huerfano"), 1);
}

// The rectangles mix plain numbers with the marks >, ^ and %, which are resolved only when a
// screen is created inside a parent or the display. "Pie" stands before "Menu" and is used in it
// as "pie", so instances are found without regard to case.
const char* const kPantallas = R"({
*PANTALLA PRUEBA "Nada" { *NOMBRE "Pie" *RECT 0 >20 %100 20
    *CONTROL PRUEBA "Nada" { *NOMBRE "Texto" *RECT 0 0 10 10 *GFLAGS { ST_NORMAL } } }
*pantalla dialogo "Nada" {
    *NOMBRE "Menu" *ID 7 *RECT 0 0 640 480 *FLAGS 0x400000
    *CONTROL prueba "Nada" { *NOMBRE "Aceptar" *RECT 10 ^0 >20 40 *ID 3 *TOOLTIP "Pulsa aqui"
        *GFLAGS { ST_NORMAL F_USEENTER } }
    *CONTROL PRUEBA "Nada" { *NOMBRE "Inerte" *RECT 0 0 50 50 }
    *CONTROL DESCONOCIDO "Nada" { *NOMBRE "Nadie" *RECT 0 0 5 5 *GFLAGS { ST_NORMAL } }
    *INSTANCIA "NoExiste"
    *INSTANCIA "pie"
    *PANTALLA PANEL "Nada" { *NOMBRE "Panel" *RECT %50 0 %25 %10 *NPTOS_SILUETA 3
        *PTO_SILUETA 0 0 0 *PTO_SILUETA 1 10 0 *PTO_SILUETA 2 0.5 10 *PTO_SILUETA 3 9 9
        *PTO_SILUETA -1 9 9 }
}
*PANTALLA VENTANA "Nada" { *NOMBRE "Arriba" *RECT %50 0 %25 %10 }
}
)";

TEST_F(LectorGUITest, AScreenIsBuiltInFileOrderThroughTheFactories) {
    ASSERT_EQ(Cargar(kPantallas), 0);
    // Only screens at the top level count: "Pie", "Menu" and "Arriba". "Panel" is part of "Menu".
    EXPECT_EQ(lector.DarNumPantallas(), 3);
    CVentanaGUI* menu = lector.CrearPantalla(nullptr, "MENU", nullptr);
    ASSERT_NE(menu, nullptr);

    EXPECT_EQ(menu->DarFlags(), kFlagsInicialesPantalla | F_DIALOG);
    EXPECT_EQ(menu->DarId(), 7);
    EXPECT_STREQ(menu->DarNombreEstilo(), "Nada");
    // The control the factory does not know and the instance of no screen are missing.
    EXPECT_EQ(Nombres(menu), (std::vector<std::string>{"Aceptar", "Inerte", "Pie", "Panel"}));
    // The words arrive as the file spells them, in file order. The last one is the control inside
    // the instance of "Pie". It appears once, so loading by itself asks the factory for nothing.
    EXPECT_EQ(fabricaControles.pedidos,
              (std::vector<std::string>{"prueba", "PRUEBA", "DESCONOCIDO", "PRUEBA"}));

    const CControlGUI* aceptar = menu->BuscarHijo("Aceptar");
    // Inside 640 x 480, ^0 centres the control: (480 - 40) / 2 = 220. The width >20 stops 20 short
    // of the right edge: 640 - 10 - 20 = 610.
    EsperarRect(aceptar, 10, 220, 610, 40);
    EXPECT_EQ(aceptar->DarFlags(), ST_NORMAL | F_USEENTER);
    EXPECT_EQ(aceptar->DarId(), 3);
    EXPECT_EQ(std::u16string(aceptar->DarTooltipTexto()), u"Pulsa aqui");
    EXPECT_EQ(aceptar->DarRetardoTooltip(), kRetardoTooltipLayout);

    // The instance is a window of its own measured inside the menu, its control inside it.
    EsperarRect(menu->BuscarHijo("Pie"), 0, 440, 640, 20);
    EXPECT_NE(dynamic_cast<CVentanaGUI*>(menu->BuscarHijo("Pie")), nullptr);
    EXPECT_NE(menu->BuscarHijo("Texto"), nullptr);

    // Outline points outside the reserved count are not kept.
    const CControlGUI* panel = menu->BuscarHijo("Panel");
    // Percentages are taken of the parent: 50% and 25% of 640 are 320 and 160, and 10% of 480 is
    // 48.
    EsperarRect(panel, 320, 0, 160, 48);
    ASSERT_EQ(panel->DarNumPuntosSilueta(), 3);
    EXPECT_EQ(panel->DarSilueta()[2].x, 0.5f);
    // The second number of an outline point goes to z, not to y.
    EXPECT_EQ(panel->DarSilueta()[2].z, 10.0f);
    // A screen created without a stack belongs to the caller.
    delete menu;

    // A root screen is measured against the display.
    servicios.anchoPantalla = 800;
    servicios.altoPantalla = 600;
    CVentanaGUI* arriba = lector.CrearPantalla(nullptr, "Arriba", nullptr);
    // The same percentages now apply to 800 x 600: 400 and 200 across, 60 down.
    EsperarRect(arriba, 400, 0, 200, 60);
    delete arriba;
    // "Texto" exists, but as a control, and only screens can be created by name.
    EXPECT_EQ(lector.CrearPantalla(nullptr, "Texto", nullptr), nullptr);
}

TEST_F(LectorGUITest, AControlWithoutTheNormalStateIsNeitherHitNorClicked) {
    ASSERT_EQ(Cargar(kPantallas), 0);
    CGestorPantallas pila;
    (void)pila.Init(nullptr);
    CVentanaGUI* menu = lector.CrearPantalla(&pila, "Menu", nullptr);
    ASSERT_NE(menu, nullptr);
    // From here the stack owns the menu, which is why this test does not delete it.
    pila.Apilar(menu);
    auto* inerte = dynamic_cast<CControlPrueba*>(menu->BuscarHijo("Inerte"));
    ASSERT_NE(inerte, nullptr);
    EXPECT_FALSE(inerte->Inicializado());

    // The point lies inside the 50 x 50 of "Inerte" and of no other child, so null means that the
    // control itself was passed over.
    EXPECT_EQ(menu->DarHijoBajoRaton(5, 5), nullptr);
    (void)pila.BotonRaton(5, 5, 1, kBotonIzquierdo);
    (void)pila.BotonRaton(5, 5, 0, kBotonIzquierdo);
    EXPECT_EQ(inerte->clicks, 0);
    auto* aceptar = dynamic_cast<CControlPrueba*>(menu->BuscarHijo("Aceptar"));
    (void)pila.BotonRaton(20, 230, 1, kBotonIzquierdo);
    // The point (20, 230) is inside "Aceptar", which covers 10 to 620 and 220 to 260. The press
    // alone counts as a click; no release was sent.
    EXPECT_EQ(aceptar->clicks, 1);
}

TEST_F(LectorGUITest, FailedRecordsAreNotStoredAndTheLastRecordDecidesTheLoad) {
    // Each case gives the text, the result of the load, and the styles and screens left after it.
    // A short or non-numeric *RECT, a screen without a style name, an *ID without a number and
    // *GFLAGS without braces all fail their record. *TOOLTIP and the outline keywords may stand
    // without values.
    const struct {
        const char* texto;
        int32_t resultado;
        int32_t estilos;
        int32_t pantallas;
    } casos[] = {
        // A failed screen before a good style: the load succeeds without the screen.
        {"{ *PANTALLA V \"E\" { *NOMBRE \"A\" *RECT 1 2 3 } *ESTILO \"E\" { } }", 0, 1, 0},
        // The same screen last fails the load, which keeps nothing.
        {"{ *ESTILO \"E\" { } *PANTALLA V \"E\" { *NOMBRE \"A\" *RECT 1 2 3 } }", 1, 0, 0},
        {"{ *PANTALLA V \"E\" { *RECT 1 2 x3 4 } }", 1, 0, 0},
        {"{ *PANTALLA V { *NOMBRE \"A\" } }", 1, 0, 0},
        {"{ *PANTALLA V \"E\" { *CONTROL B \"E\" { *ID } } }", 1, 0, 0},
        {"{ *PANTALLA V \"E\" { *GFLAGS ST_NORMAL } }", 1, 0, 0},
        {"{ *PANTALLA V \"E\" { *TOOLTIP *NPTOS_SILUETA *PTO_SILUETA } }", 0, 0, 1},
        {"{ *INCLUDE \"GUI/NoExiste.GUI\" }", 1, 0, 0},
        {"{ *INCLUDE }", 1, 0, 0},
        {"{ }", 0, 0, 0},
    };
    // One reader runs through all the cases, so each load must first drop what the last one held:
    // the second case expects no styles right after the first left one.
    for (const auto& caso : casos) {
        EXPECT_EQ(Cargar(caso.texto), caso.resultado) << caso.texto;
        EXPECT_EQ(lector.EstaCargado(), caso.resultado == 0) << caso.texto;
        EXPECT_EQ(lector.DarNumEstilos(), caso.estilos) << caso.texto;
        EXPECT_EQ(lector.DarNumPantallas(), caso.pantallas) << caso.texto;
    }
    // A file that does not exist gives the same result as a failed record.
    EXPECT_EQ(lector.Cargar("GUI/Falta.GUI", nullptr, nullptr), 1);
}

TEST_F(LectorGUITest, IncludesReadInPlaceAndAScreenHoldingItselfStops) {
    carpeta.Escribir("GUI/Estilos.GUI", Crlf("{\n*ESTILO \"E\" { *CLRBACK 0x5 }\n}\n"));
    // A file that includes itself ends at the include bound instead of the stack's.
    carpeta.Escribir("GUI/Bucle.GUI", Crlf("{\n*INCLUDE \"GUI\\Bucle.GUI\"\n}\n"));
    // Includes name their files with a backslash, although the test writes them with a slash, so
    // both must lead to the same file.
    ASSERT_EQ(Cargar("{\n*INCLUDE \"GUI\\Estilos.GUI\"\n*ESTILO \"E\" { }\n"
                     "*PANTALLA V \"E\" { *NOMBRE \"Eco\" *INSTANCIA \"Eco\" }\n"
                     "*PANTALLA V \"E\" { *NOMBRE \"Doble\" *INSTANCIA \"Doble\" "
                     "*INSTANCIA \"Doble\" }\n}\n"),
              0);
    // The included "E" is read at the place of the *INCLUDE, before the "E" written after it, and
    // so it is the first of its name. Were includes read last, the default colour would be found
    // here.
    EXPECT_EQ(Estilo("E").valores.colorFondo, 5u);
    EXPECT_EQ(lector.DarNumEstilos(), 2);

    CVentanaGUI* eco = lector.CrearPantalla(nullptr, "Eco", nullptr);
    ASSERT_NE(eco, nullptr);
    int32_t ventanas = 0;
    // "Eco" holds only itself, so each window has at most one child, and following the first child
    // visits them all. The walk ends at the window that got no instance.
    for (const CVentanaGUI* v = eco; v != nullptr;) {
        ventanas++;
        v = v->DarNumHijos() > 0 ? dynamic_cast<CVentanaGUI*>(v->DarHijos().DarCabeza()->elemento)
                                 : nullptr;
    }
    // The root counts as the first level, so the chain has exactly as many windows as the bound.
    EXPECT_EQ(ventanas, kMaxProfundidadElementos);
    delete eco;

    // Two instances of itself would double at every level: the screen stops at its bound.
    CVentanaGUI* doble = lector.CrearPantalla(nullptr, "Doble", nullptr);
    ASSERT_NE(doble, nullptr);
    // The bound is on the whole tree, the root included, and is reached exactly.
    EXPECT_EQ(Contar(doble), kMaxElementosPantalla);
    delete doble;

    // Running into the include bound fails the load; the nested file is not just skipped.
    EXPECT_EQ(Cargar("{\n*INCLUDE \"GUI\\Bucle.GUI\"\n}\n"), 1);
}

// The size includes the terminator. "Fonts\Aria.FNB" has 14 characters and fills 15 bytes: the
// name is cut so that the extension still fits. With 11 bytes, the folder (6), the extension (4)
// and the terminator (1) leave no room for the name, so the call fails. A font name that has its
// extension gets neither folder nor extension added, and a picture name that has a folder is kept
// as written.
TEST_F(LectorGUITest, ResourceFilesAreCutToTheirOutput) {
    const struct {
        bool fuente;
        const char* nombre;
        int tamano;
        bool hecho;
        const char* ruta;
    } casos[] = {
        {true, "Arial_10", 300, true, "Fonts\\Arial_10.FNB"},
        {true, "Arial_10", 15, true, "Fonts\\Aria.FNB"},
        {true, "Arial_10", 11, false, ""},
        {true, "Fonts\\Otra.fnb", 300, true, "Fonts\\Otra.fnb"},
        {true, "Otra.fnb", 5, true, "Otra"},
        {false, "Boton.tga", 300, true, "Imagenes\\Boton.tga"},
        {false, "Boton.tga", 14, true, "Imagenes\\Boto"},
        {false, "Boton.tga", 10, false, ""},
        {false, "Mapas\\Uno.tga", 8, true, "Mapas\\U"},
    };
    for (const auto& caso : casos) {
        // Eight extra bytes of '#' follow the size the reader is told, and they must still be
        // there afterwards.
        std::string salida(size_t(caso.tamano) + 8, '#');
        const bool hecho = caso.fuente ? lector.RutaFuente(salida.data(), caso.nombre, caso.tamano)
                                       : lector.RutaImagen(salida.data(), caso.nombre, caso.tamano);
        EXPECT_EQ(hecho, caso.hecho) << caso.nombre << " " << caso.tamano;
        if (hecho) {
            // Compared as a C string, so it ends at the terminator the reader wrote and not at the
            // end of the buffer.
            EXPECT_STREQ(salida.c_str(), caso.ruta);
        }
        // Nothing is written past the output.
        EXPECT_EQ(salida.substr(size_t(caso.tamano)), std::string(8, '#')) << caso.nombre;
    }
}

// Reads the sample data of the program and not a temporary folder, so a change to the sample
// styles shows up here, including a change in their number.
TEST(EstilosMuestraTest, TheSampleStylesGiveEveryWidgetAndThePopupTheSampleFont) {
    PonerRaizDatos(VARNHOLT_DATA);
    CLectorGUI lector;
    ASSERT_EQ(lector.Cargar("GUI\\Estilos.GUI", nullptr, nullptr), 0);
    for (const char* nombre :
         {"EstiloDialogoPopup", "EstiloTextoDialogo", "EstiloBotonDialogo", "EstiloBoton",
          "EstiloCheckBox", "EstiloEditBox", "EstiloEditBoxHistorico", "EstiloStatic",
          "EstiloStaticHipertexto", "EstiloListBox", "EstiloGrid"}) {
        TDescEstiloGUI estilo;
        ASSERT_EQ(lector.DarDescEstilo(&estilo, nombre), 0) << nombre;
        EXPECT_STREQ(estilo.fuente, "Arial_10") << nombre;
    }
    // The slider draws no text; it and the scroll bar share their cells and their size.
    TDescEstiloGUI barra;
    ASSERT_EQ(lector.DarDescEstilo(&barra, "EstiloBarraScroll"), 0);
    EXPECT_EQ(barra.valores.anchoBloque, 16);
    EXPECT_STREQ(barra.textura, "WidgetsGUI.tga");
    EXPECT_EQ(lector.DarNumEstilos(), 25);
    EXPECT_EQ(lector.DarNumPantallas(), 0);
    PonerRaizDatos("");
}

template <class T>
bool Es(const CControlGUI* control) {
    // A cast of null gives null, so a factory that made nothing fails this check without being
    // read.
    return dynamic_cast<const T*>(control) != nullptr;
}

// The popup is left out explicitly, so that a factory answering each word with a popup would not
// pass as making plain windows.
bool EsVentanaSimple(const CControlGUI* control) {
    return Es<CVentanaGUI>(control) && !Es<CDialogoPopupGUI>(control);
}

// A type word and the class the factory is to make of it.
struct TCasoFabrica {
    const char* tipo;
    bool (*esperado)(const CControlGUI*);
};

// The created object belongs to the caller; deleting null, after a word the factory does not know,
// does nothing.
void ComprobarFabrica(CFabricaGUI* fabrica, std::initializer_list<TCasoFabrica> casos) {
    for (const TCasoFabrica& caso : casos) {
        CControlGUI* creado = fabrica->Crear(caso.tipo);
        EXPECT_TRUE(caso.esperado(creado)) << caso.tipo;
        delete creado;
    }
}

TEST(FabricaGUITest, GenericFactoriesMatchTypeWordsWithoutRegardToCase) {
    ComprobarFabrica(DarFabricaControles(), {
                                                {"pushbutton", Es<CBotonGUI>},
                                                {"CheckBox", Es<CCheckBoxGUI>},
                                                {"SLIDER", Es<CSliderGUI>},
                                                {"editbox", Es<CEditBoxGUI>},
                                                {"EditBoxHistorico", Es<CEditBoxHistoricoGUI>},
                                                {"ListBox", Es<CListBoxGUI>},
                                                {"static", Es<CStaticGUI>},
                                                {"StaticHyperText", Es<CStaticHipertextoGUI>},
                                                {"grid", Es<CGridGUI>},
                                            });
    // The two factories treat unknown words differently: this one gives null, while the one for
    // screens makes a plain window.
    EXPECT_EQ(DarFabricaControles()->Crear("NO_EXISTE"), nullptr);
    ComprobarFabrica(DarFabricaPantallasGUI(), {
                                                   {"DialogoPopup", Es<CDialogoPopupGUI>},
                                                   {"CUALQUIERA", EsVentanaSimple},
                                               });
}

TEST_F(LectorGUITest, ALayoutWithoutFactoriesUsesTheGenericOnes) {
    carpeta.Escribir("GUI/Generico.GUI",
                     Crlf("{\n*PANTALLA VENTANA \"E\" { *NOMBRE \"P\" *RECT 0 0 100 100\n"
                          "*CONTROL pushbutton \"E\" { *NOMBRE \"B\" *RECT 0 0 10 10 "
                          "*GFLAGS { ST_NORMAL } } }\n}\n"));
    ASSERT_EQ(lector.Cargar("GUI\\Generico.GUI", nullptr, nullptr), 0);
    CVentanaGUI* pantalla = lector.CrearPantalla(nullptr, "P", nullptr);
    ASSERT_NE(pantalla, nullptr);
    // The test factories never make a CBotonGUI, so finding one shows that the null arguments
    // chose the generic factories.
    EXPECT_NE(dynamic_cast<CBotonGUI*>(pantalla->BuscarHijo("B")), nullptr);
    delete pantalla;
}

}  // namespace
