// The menu mode's frame on the OpenGL device with the cursor manager's arrow over it, and a tooltip
// in the sample font, all read from the sample data tree, compared with reference pictures made
// by this renderer and checked by eye.
#include <gtest/gtest.h>

#include <string>

#include "app/GestorCursores.h"
#include "app/Ventana.h"
#include "base/SistemaFicheros.h"
#include "frontend/ModoAplicacionMenu.h"
#include "render/draw/gl/ImagenReferencia.h"
#include "render/draw/gl/PruebaGl.h"
#include "tests/CarpetasPrueba.h"
#include "tests/gui/gl/VideoGlPrueba.h"
#include "render/text/Fuente.h"

namespace {

// Stands in the manager's place as the shell's cursor service and reads the frame back right
// after the manager has drawn, before the frame is shown.
class CCursoresCaptura : public IGestorCursores {
public:
    explicit CCursoresCaptura(CGestorCursores& gestor) : gestor(gestor) {
        PonerServicioCursores(this);
    }
    ~CCursoresCaptura() override { PonerServicioCursores(nullptr); }

    void PonerFlags(int32_t flags) override { gestor.PonerFlags(flags); }
    int32_t PonerImagenCursor(CLectorImagenes* fuente) override {
        return gestor.PonerImagenCursor(fuente);
    }
    void CargarFichero(const char* nombre) override { gestor.CargarFichero(nombre); }
    void PonerCursor(const char* nombre) override { gestor.PonerCursor(nombre); }
    void Dibujar(CRenderContext* contexto) override {
        gestor.Dibujar(contexto);
        captura = prueba::CapturarOpaca(*contexto);
    }
    void PonerOculto(bool oculto) override { gestor.PonerOculto(oculto); }
    bool EstaOculto() const override { return gestor.EstaOculto(); }
    void PonerSeguirRaton(bool sigue) override { gestor.PonerSeguirRaton(sigue); }

    CGestorCursores& gestor;
    prueba::TImagen captura;
};

class MenuFlechaGlTest : public testing::Test {
protected:
    static void SetUpTestSuite() { prueba::IniciarVideoGlConCarpeta("gui"); }

    void SetUp() override {
        raizAnterior = DarRaizDatos();
        PonerRaizDatos(VARNHOLT_DATA);
        ASSERT_EQ(ventana.Crear(nullptr, 160, 120, true), 0) << SDL_GetError();
        ASSERT_EQ(display.Init(&ventana.DarVentanaPlataforma(), nullptr,
                               plat::kGuidTnLHalDevice, nullptr, 0, 15),
                  0);
        ventana.PonerDisplayDevice(&display);
        ASSERT_EQ(gestor.Init(0), 0);
        ASSERT_EQ(modo.Init(0), 0);
        gestor.PonerPosicion(60, 40);
    }
    void TearDown() override {
        (void)modo.End();
        fuente.End();
        gestor.End();
        ventana.PonerDisplayDevice(nullptr);
        display.End();
        ventana.Destruir();
        PonerRaizDatos(raizAnterior.c_str());
    }

    // One frame of the menu mode against the reference "gui/<nombre>".
    testing::AssertionResult Comprobar(const std::string& nombre) {
        modo.Render();
        return prueba::IgualQueReferencia("gui/" + nombre, servicio.captura);
    }

    std::string raizAnterior;
    CVentana& ventana = *DarVentana();
    CDisplayDevice display;
    CGestorCursores gestor;
    CCursoresCaptura servicio{gestor};
    CModoAplicacionMenu modo{&display};
    CFuente fuente;
};

// The menus' own arrow ("FLECHA_MENU" of the menu cursor set), its hot spot at the mouse.
TEST_F(MenuFlechaGlTest, TheMenuFrameWithItsArrow) {
    EXPECT_TRUE(Comprobar("menu-flecha"));
}

// A tooltip in its colours, its box ending beside its anchor, under the arrow.
TEST_F(MenuFlechaGlTest, ATooltipInTheSampleFont) {
    ASSERT_EQ(fuente.Cargar("Fonts\\Arial_10.FNB", true, display.DarRenderDevice(),
                            display.DarDirectDraw()),
              0)
        << fuente.DarError();
    (void)gestor.PonerTooltip(u"Guardar la partida", 120, 90, 0xFF203048, 0xFFC0A040, 0xFFFFFFFF);
    gestor.PonerFuenteTooltip(&fuente);
    EXPECT_TRUE(Comprobar("tooltip"));
}

}  // namespace
