// A computer player's debug view as the developer sees it: the influence of a fight's cell area,
// drawn through the render context the game draws with, in a window of a real X display (Xvfb in
// the test run), read back from the screen and compared with a reference picture checked by eye:
// blue squares where the own side's troop reaches, red where the enemy's does, dark grey where
// neither does, each with its value.
#include <gtest/gtest.h>

#include <chrono>

#include "ai/analysis/MapaInfluenciaArea.h"
#include "base/Celda.h"
#include "map/MapaLogico.h"
#include "map/MapaLogicoReducido.h"
#include "render/draw/gl/ImagenReferencia.h"
#include "render/draw/gl/PresentarFotograma.h"
#include "render/draw/gl/PruebaGl.h"
#include "world/Mundo.h"
// Last: Xlib's short macros would rename GoogleTest's and the game's own names.
#include "tests/render/draw/gl/FotogramaEnPantallaX.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kPlazo = 60s;
constexpr int32_t kLadoMapa = 32;
constexpr int32_t kAliada = 1;

class VistasIAGlTest : public prueba::CPruebaFotogramaGl {
protected:
    void SetUp() override {
        CPruebaFotogramaGl::SetUp();
        ASSERT_EQ(pantalla.display.EndScene(), 0);
        pantalla.ventana.Show();
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, kLadoMapa, kLadoMapa), 0);
        ASSERT_EQ(reducido.Init(&mundo.DarMapa()), 0);
    }
    void TearDown() override {
        mundo.Descargar();
        CPruebaFotogramaGl::TearDown();
    }

    CMundo mundo;
    CMapaLogicoReducido reducido;
};

TEST_F(VistasIAGlTest, TheFightAreasInfluenceReachesTheScreenTintedBySide) {
    // 12 x 4 cells from (4, 4): 6 x 2 value cells. An own troop in the first reaches five value
    // cells along its row; a weaker enemy in the last reaches only its own; the cell above the
    // enemy is reached by neither.
    CMapaInfluenciaArea vista;
    ASSERT_EQ(vista.Iniciar(&reducido, TCelda{4, 4}, 12, 4), 0);
    vista.Limpiar();
    const TClaseMovimiento clase{0, 1u << BLOQUEADO, 0};
    vista.Esparcir(1000.0f, 0.2f, TCelda{4, 4}, clase, kAliada, false);
    vista.Esparcir(500.0f, 0.2f, TCelda{14, 6}, clase, 0, false);
    // Looking down on the area's middle from above and a little behind.
    ASSERT_EQ(Contexto().DarVista()->MirarDesde(CrearVector3(10, 9, 1), CrearVector3(10, 0, 6),
                                                CrearVector3(0, 1, 0)),
              0);
    const auto presentar = [&] {
        return prueba::PresentarFotograma(pantalla, 0xFF000000, [&](CRenderContext* contexto) {
            vista.DibujarDepuracion(contexto);
        });
    };
    prueba::TImagen vistaPantalla;
    ASSERT_TRUE(prueba::FotogramaEnPantallaX(presentar, &vistaPantalla, kPlazo));
    EXPECT_TRUE(prueba::IgualQueReferencia("vista-ia-influencia-area", vistaPantalla));
}

}  // namespace
