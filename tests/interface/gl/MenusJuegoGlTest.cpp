// The in-game menu of a mission and of a skirmish, and the quit confirmation over the game, drawn
// by the in-game menu controller from the sample layouts over a grey view on the OpenGL device;
// the area of each is compared with a reference picture made by this renderer and checked by eye.
#include <gtest/gtest.h>

#include <string>

#include "base/TablaTextos.h"
#include "frontend/Configuracion.h"
#include "gui/VentanaGUI.h"
#include "gui/WidgetsGUI.h"
#include "interface/ControladorMenusJuego.h"
#include "render/draw/gl/ImagenReferencia.h"
#include "render/draw/gl/PruebaGl.h"
#include "tests/gui/GUIPrueba.h"
#include "tests/gui/gl/VideoGlPrueba.h"
#include "tests/interface/ModoJuegoInterfazPrueba.h"

namespace {

constexpr uint32_t kGrisJuego = 0xFF707880;

// The pixels of the control's area of the frame.
prueba::TImagen AreaDe(const prueba::TImagen& imagen, const CControlGUI& control) {
    int x = control.DarX();
    int y = control.DarY();
    if (control.DarPadre() != nullptr) control.DarPadre()->ClienteAPantalla(&x, &y);
    prueba::TImagen area;
    area.ancho = uint32_t(control.DarAncho());
    area.alto = uint32_t(control.DarAlto());
    for (uint32_t fila = 0; fila < area.alto; fila++) {
        const auto inicio = imagen.pixels.begin() + std::ptrdiff_t((size_t(y) + fila) * imagen.ancho + size_t(x));
        area.pixels.insert(area.pixels.end(), inicio, inicio + std::ptrdiff_t(area.ancho));
    }
    return area;
}

class MenusJuegoGlTest : public testing::Test {
public:
    static void SetUpTestSuite() { prueba::IniciarVideoGlConCarpeta("menus-juego"); }

protected:
    void SetUp() override {
        ASSERT_EQ(CargarTextos("Textos\\"), 0);
        shell.ancho = 640;
        shell.alto = 480;
        ASSERT_EQ(pantalla.IniciarGl(640, 480), 0);
        tipoAnterior = DarConfiguracion()->TipoPartida;
        // The focused button's highlight blinks with the clock: held lit, pictures compare.
        const uint32_t encendido = 0x80;
        FijarTiempoParpadeoGUI(&encendido);
    }
    void TearDown() override {
        FijarTiempoParpadeoGUI(nullptr);
        menu.End();
        DescargarTextos();
        DarConfiguracion()->TipoPartida = tipoAnterior;
    }
    void Abrir(int32_t tipoPartida, const char* nombre) {
        DarConfiguracion()->TipoPartida = tipoPartida;
        ASSERT_EQ(menu.Iniciar(&modo, nombre, &pantalla.display), 0);
        ASSERT_NE(menu.DarMenuActual(), nullptr);
    }
    // The control's area of the menu drawn over the game's grey, against "menus-juego/<nombre>".
    testing::AssertionResult Comprobar(const CControlGUI& control, const std::string& nombre) {
        menu.Tick(0);
        pantalla.contexto.DibujarRectangulo({0.0f, 0.0f}, {640.0f, 480.0f}, kGrisJuego, true);
        menu.Actualizar(&pantalla.contexto, 1.0f);
        menu.Dibujar(&pantalla.contexto);
        return prueba::IgualQueReferencia("menus-juego/" + nombre,
                                          AreaDe(prueba::CapturarOpaca(pantalla.contexto), control));
    }

    CServiciosGUIPrueba servicios;
    CServiciosShellPrueba shell;
    CRaizDatosJuego raiz;
    prueba::CPantallaPrueba pantalla;
    CModoJuegoInterfazPrueba modo;
    CControladorMenusJuego menu;
    int32_t tipoAnterior = 0;
};

TEST_F(MenusJuegoGlTest, TheMenuOfAMission) {
    Abrir(kPartidaMision, "MenuInGame");
    EXPECT_TRUE(Comprobar(*menu.DarMenuActual(), "mision"));
}

TEST_F(MenusJuegoGlTest, TheMenuOfASkirmish) {
    Abrir(kTipoPartidaSecuencia, "MenuInGame");
    EXPECT_TRUE(Comprobar(*menu.DarMenuActual(), "escaramuza"));
}

// The popup over the dimmed game, with a margin of the dimmed screen around it.
TEST_F(MenusJuegoGlTest, TheQuitConfirmation) {
    Abrir(kPartidaMision, nullptr);
    menu.MostrarDialogo(true, DIALOGO_SALIDA_JUEGO);
    const CVentanaGUI* popup = menu.DarMenuActual()->DarDialogoActivo();
    ASSERT_NE(popup, nullptr);
    CControlGUI marco;
    const int32_t rect[4] = {popup->DarX() - 20, popup->DarY() - 20, popup->DarAncho() + 40,
                             popup->DarAlto() + 40};
    TDescControlGUI desc;
    desc.rect = rect;
    ASSERT_EQ(marco.Init(desc, ST_NORMAL, nullptr), 0);
    EXPECT_TRUE(Comprobar(marco, "salida"));
}

}  // namespace
