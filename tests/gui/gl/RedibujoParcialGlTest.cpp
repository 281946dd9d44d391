// The blinks of an idle menu (the edit box's caret, the colour of focused controls) on the OpenGL
// device: each frame the display draws again only where it changed shows, pixel for pixel, the
// picture of the same frame drawn whole, in its buffer and on the screen, where only the changed
// area was sent.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "base/SistemaFicheros.h"
#include "gui/BotonGUI.h"
#include "gui/EditBoxGUI.h"
#include "gui/GestorPantallas.h"
#include "gui/GestorRecursosGUI.h"
#include "gui/LectorGUI.h"
#include "gui/StaticGUI.h"
#include "gui/VentanaGUI.h"
#include "gui/WidgetsGUI.h"
#include "tests/CarpetasPrueba.h"
#include "tests/gui/GUIPrueba.h"
#include "tests/gui/gl/VideoGlPrueba.h"
// Last: Xlib's short macros would rename GoogleTest's and the game's own names.
#include "tests/platform/PantallaX.h"

namespace {

constexpr int32_t kAncho = 320;
constexpr int32_t kAlto = 240;
constexpr uint32_t kFondo = 0xFF203040;
// How long the screen may take to show a frame on a loaded machine before the test gives up.
constexpr auto kPlazo = std::chrono::seconds(60);

// A screen of the sample styles with a focused edit box and a focused button, drawn frame by
// frame as the menus draw theirs, at a blink time the test sets.
class RedibujoParcialGlTest : public testing::Test {
public:
    static void SetUpTestSuite() { prueba::IniciarVideoGlConCarpeta("gui"); }

    void SetUp() override {
        raizAnterior = DarRaizDatos();
        PonerRaizDatos(VARNHOLT_DATA);
        ASSERT_EQ(pantalla.IniciarGl(kAncho, kAlto), 0);
        // The frames begin their own scenes.
        pantalla.contexto.Desactivar();
        ASSERT_EQ(pantalla.display.EndScene(), 0);
        ASSERT_EQ(lector.Cargar("GUI\\Estilos.GUI", nullptr, nullptr), 0);
        ASSERT_EQ(recursos.Init(&lector, pantalla.DarRenderDevice(),
                                pantalla.display.DarDirectDraw()),
                  0);
        ASSERT_EQ(pila.Init(&recursos), 0);
        raiz = NuevaVentana<CVentanaGUI>(&pila, nullptr, "raiz", 0, 0, kAncho, kAlto,
                                         ST_NORMAL | F_PANTALLA | F_DIALOG);
        pila.Apilar(raiz);
        Nuevo<CStaticGUI>("EstiloStatic", 16, 16, 200, 32)
            ->PonerTextoW(u"Escribe el nombre del jugador");
        edit = Nuevo<CEditBoxGUI>("EstiloEditBox", 16, 56, 160, 18);
        edit->PonerTextoW(u"Varnholt 12");
        edit->AnyadirFlags(F_HASFOCUS);
        auto* aceptar = Nuevo<CBotonGUI>("EstiloBoton", 200, 180, 96, 24);
        aceptar->PonerTexto("Aceptar");
        aceptar->AnyadirFlags(F_HASFOCUS);
        Nuevo<CBotonGUI>("EstiloBoton", 16, 180, 96, 24)->PonerTexto("Volver");
    }
    void TearDown() override {
        FijarTiempoParpadeoGUI(nullptr);
        pila.End();
        recursos.End();
        lector.End();
        PonerRaizDatos(raizAnterior.c_str());
    }

    template <class T>
    T* Nuevo(const char* estilo, int32_t x, int32_t y, int32_t ancho, int32_t alto) {
        auto* widget = new T;
        const int32_t rect[4] = {x, y, ancho, alto};
        const std::string nombre = "widget" + std::to_string(++widgets);
        TDescControlGUI desc = DescPrueba(raiz, nombre.c_str(), rect);
        desc.nombreEstilo = estilo;
        EXPECT_EQ(widget->Init(desc, ST_NORMAL, nullptr), 0) << estilo;
        raiz->AnyadirHijo(widget);
        return widget;
    }

    // The frame at that blink time, drawn if it changed. The edit box takes the time at its
    // tick, the other controls when they draw.
    TFrameGrabado Frame(uint32_t tiempo) {
        FijarTiempoParpadeoGUI(&tiempo);
        edit->Tick(tiempo);
        CRenderContext& contexto = pantalla.contexto;
        return pantalla.display.DibujarSiCambia([&] {
            EXPECT_EQ(contexto.Activar(true, kFondo, true, 1.0f), 0);
            pila.Dibujar(&contexto);
            contexto.Desactivar();
        });
    }

    std::string raizAnterior;
    CServiciosGUIPrueba servicios;
    prueba::CPantallaPrueba pantalla;
    CLectorGUI lector;
    CGestorRecursosGUI recursos;
    CGestorPantallas pila;
    CVentanaGUI* raiz = nullptr;
    CEditBoxGUI* edit = nullptr;
    int widgets = 0;
};

bool operator==(const prueba::TImagen& a, const prueba::TImagen& b) {
    return a.ancho == b.ancho && a.alto == b.alto && a.pixels == b.pixels;
}

// The pixels where the screen's capture differs from the picture; -1 when their sizes differ.
int Diferentes(const prueba::TCapturaX& captura, const prueba::TImagen& imagen) {
    if (uint32_t(captura.ancho) != imagen.ancho || uint32_t(captura.alto) != imagen.alto)
        return -1;
    int diferentes = 0;
    for (size_t i = 0; i < imagen.pixels.size(); ++i)
        diferentes += captura.pixeles[i] != (imagen.pixels[i] & 0xFFFFFFu) ? 1 : 0;
    return diferentes;
}

// Whether the screen over the test's window comes to show the picture; with none, whether the
// window comes to be shown at all.
testing::AssertionResult EnPantalla(const prueba::TImagen* imagen) {
    const prueba::PantallaX pantallaX;
    if (!pantallaX.Abierta()) return testing::AssertionFailure() << "no X display";
    const auto fin = std::chrono::steady_clock::now() + kPlazo;
    int diferentes = -1;
    prueba::TCapturaX captura;
    do {
        const Window ventana = pantallaX.BuscarVentana("contexto");
        if (ventana != 0 && pantallaX.Capturar(ventana, captura)) {
            if (imagen == nullptr) return testing::AssertionSuccess();
            diferentes = Diferentes(captura, *imagen);
            if (diferentes == 0) return testing::AssertionSuccess();
        }
    } while (std::chrono::steady_clock::now() < fin);
    if (imagen == nullptr) return testing::AssertionFailure() << "the window never showed";
    return testing::AssertionFailure()
           << "the screen never showed the frame: " << diferentes << " pixels differ ("
           << captura.ancho << " x " << captura.alto << " captured for " << imagen->ancho << " x "
           << imagen->alto << ")";
}

TEST_F(RedibujoParcialGlTest, ABlinkDrawnOnlyWhereItChangesShowsTheWholeFramesPicture) {
    // What reaches a window before it is shown is lost.
    pantalla.ventana.Show();
    ASSERT_TRUE(EnPantalla(nullptr));
    ASSERT_EQ(Frame(0x180), TFrameGrabado::Mostrado);
    prueba::TImagen anterior = prueba::CapturarOpaca(pantalla.contexto);
    // Caret and focus colour on; then one of them changes at a time: the focus colour goes off,
    // the caret goes off, the focus colour comes back, the caret comes back.
    for (const uint32_t tiempo : {0x100u, 0x000u, 0x080u, 0x180u}) {
        SCOPED_TRACE(tiempo);
        ASSERT_EQ(Frame(tiempo), TFrameGrabado::Parcial);
        const prueba::TImagen parcial = prueba::CapturarOpaca(pantalla.contexto);
        EXPECT_FALSE(parcial == anterior);
        ASSERT_TRUE(EnPantalla(&parcial));
        pantalla.display.OlvidarPantalla();
        ASSERT_EQ(Frame(tiempo), TFrameGrabado::Mostrado);
        const prueba::TImagen entera = prueba::CapturarOpaca(pantalla.contexto);
        EXPECT_TRUE(parcial == entera);
        anterior = entera;
    }
}

}  // namespace
