// The saved game's preview on the OpenGL device: the sample map's scenery, in a world, drawn
// through a game view whose projection leaves room for the interface panel. The preview is the
// whole frame of that view at 160 x 120, read back from its render texture: the ground where the
// view drawn full-frame into a back buffer of that size shows it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../tools/TerrenoMuestra.h"
#include "base/SistemaFicheros.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "engine3d/terrain/TerrenoVisual.h"
#include "orders/GrabadorReproductor.h"
#include "render/draw/MiniaturaPartidaRender.h"
#include "render/draw/Vista.h"
#include "render/draw/gl/PruebaGl.h"
#include "render/textures/GestorTexturas.h"
#include "tests/CarpetasPrueba.h"
#include "world/FicheroTerreno.h"
#include "world/Mundo.h"

namespace {

constexpr uint32_t kColorFondo = 0xFF000000;
constexpr int32_t kLado = 64;

class MiniaturaPartidaGlTest : public testing::Test {
protected:
    static void SetUpTestSuite() { prueba::IniciarVideoGl(); }

    void SetUp() override {
        raizAnterior = DarRaizDatos();
        PonerRaizDatos(VARNHOLT_DATA);
        ASSERT_EQ(pantalla.IniciarGl(kAnchoMiniatura, kAltoMiniatura), 0);
        DarGestorTexturas()->Reiniciar();
        ASSERT_EQ(LeerAlturasTerreno(escenario_muestra::kFicheroTerreno,
                                     &mundo.DarAlturasTerreno()),
                  0);
        ASSERT_EQ(escenario.Init(&pantalla.display, 66, false), 0);
        ASSERT_EQ(escenario.CargarEscenarioVisual(escenario_muestra::kFicheroTerreno, 0), 0);
        pantalla.display.DarParametrosMotor()->flagsMotor = kMotorSinNubes;
        CTerrenoVisual* terreno = escenario.DarTerrenoVisual();
        for (int32_t z = 0; z < kLado; z++) {
            for (int32_t x = 0; x < kLado; x++) {
                terreno->PonerCeldaVisible(x, z, true);
            }
        }
        terreno->MarcarCambiado();
        mundo.PonerEscenarioVisual(&escenario);
        mundo.PonerListo(true);
    }
    void TearDown() override {
        mundo.PonerEscenarioVisual(nullptr);
        escenario.End();
        DarGestorTexturas()->Reiniciar();
        PonerRaizDatos(raizAnterior.c_str());
    }

    // The game's view of the map, its projection squeezed above a panel.
    CVista VistaJuego() {
        CVista vista = *pantalla.contexto.DarVista();
        EXPECT_EQ(vista.MirarDesde(CrearVector3(32, 26, -6), CrearVector3(32, 0, 26),
                                   CrearVector3(0, 1, 0)),
                  0);
        vista.PonerVentana(-1.0f, 1.0f, 1.0f, -0.5f);
        return vista;
    }

    std::string raizAnterior;
    prueba::CPantallaPrueba pantalla;
    CMundo mundo;
    CEscenarioVisual escenario{&pantalla.display, &mundo.DarAlturasTerreno()};
};

TEST_F(MiniaturaPartidaGlTest, ThePreviewIsTheWholeFrameOfTheGamesView) {
    const CVista vista = VistaJuego();
    CRenderContext& contexto = pantalla.contexto;
    *contexto.DarVista() = vista;
    contexto.DarVista()->PonerVentana(-1.0f, 1.0f, 1.0f, -1.0f);
    ASSERT_EQ(contexto.Activar(true, kColorFondo, true, 1.0f), 0);
    escenario.Preparar(&contexto, 0.0f, false);
    mundo.Render(&contexto);
    const prueba::TImagen pantallaCompleta = prueba::CapturarOpaca(contexto);
    contexto.Desactivar();

    CMiniaturaPartidaRender miniatura(&pantalla.display, &vista);
    std::vector<uint32_t> pixeles(size_t(kPixelesMiniatura), 0u);
    ASSERT_TRUE(miniatura.Dibujar(&mundo, kAnchoMiniatura, kAltoMiniatura, pixeles.data()));

    // The alpha channel is whatever the blending left there; the picture is its colours. The
    // ground covers about the same pixels as in the full frame drawn directly (the render texture's
    // own context differs from the back buffer's in shading, not in what it shows).
    std::set<uint32_t> colores;
    size_t sueloComun = 0;
    for (size_t i = 0; i < pixeles.size(); i++) {
        colores.insert(pixeles[i] & 0xFFFFFF);
        const bool suelo = (pixeles[i] & 0xFFFFFF) != 0;
        sueloComun += suelo == ((pantallaCompleta.pixels[i] & 0xFFFFFF) != 0) ? 1 : 0;
    }
    EXPECT_GT(colores.size(), 50u);
    EXPECT_GT(sueloComun, pixeles.size() * 85 / 100);
}

TEST_F(MiniaturaPartidaGlTest, NoWorldNoViewOrNoPixelsGiveNoPreview) {
    const CVista vista = VistaJuego();
    std::vector<uint32_t> pixeles(size_t(kPixelesMiniatura), 7u);
    EXPECT_FALSE(CMiniaturaPartidaRender(&pantalla.display, &vista)
                     .Dibujar(nullptr, kAnchoMiniatura, kAltoMiniatura, pixeles.data()));
    EXPECT_FALSE(CMiniaturaPartidaRender(&pantalla.display, nullptr)
                     .Dibujar(&mundo, kAnchoMiniatura, kAltoMiniatura, pixeles.data()));
    EXPECT_FALSE(CMiniaturaPartidaRender(nullptr, &vista)
                     .Dibujar(&mundo, kAnchoMiniatura, kAltoMiniatura, pixeles.data()));
    EXPECT_FALSE(CMiniaturaPartidaRender(&pantalla.display, &vista)
                     .Dibujar(&mundo, 0, kAltoMiniatura, pixeles.data()));
    EXPECT_EQ(pixeles, std::vector<uint32_t>(size_t(kPixelesMiniatura), 7u));
}

}  // namespace
