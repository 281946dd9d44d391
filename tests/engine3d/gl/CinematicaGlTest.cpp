// The sample cinematic drawn by its player on the OpenGL device, read back and compared with a
// reference picture made by this renderer and checked by eye: the red and gold banner waving in
// flight and the grey stone following it, in each of its two blocks.
#include <gtest/gtest.h>

#include "engine3d/FuenteCinematicaPrueba.h"
#include "engine3d/scenery/ReproductorCinematica.h"
#include "render/draw/gl/ImagenReferencia.h"
#include "render/draw/gl/PruebaGl.h"

namespace {

class CinematicaGlTest : public prueba::CPruebaFotogramaGl {
protected:
    void SetUp() override {
        CPruebaFotogramaGl::SetUp();
        prueba::guion = &datos;
        prueba::GuionMuestra(datos);
        ASSERT_EQ(reproductor.Init("Cinematica01.csg", pantalla.DarRenderDevice(),
                                   pantalla.display.DarDirectDraw()),
                  0);
        reproductor.Tocar();
        ASSERT_TRUE(reproductor.EstaTocando());
    }
    void TearDown() override {
        reproductor.End();
        prueba::guion = nullptr;
        CPruebaFotogramaGl::TearDown();
    }

    // The frame after that many ticks, seen from the south of the flight path.
    testing::AssertionResult Comprobar(const std::string& referencia, int32_t ticks,
                                       float x) {
        for (int32_t i = 0; i < ticks; i++) {
            reproductor.Actualizar();
        }
        if (Contexto().DarVista()->MirarDesde(CrearVector3(x, 7.0f, 24.0f),
                                               CrearVector3(x, 6.0f, 30.0f),
                                               CrearVector3(0, 1, 0)) != 0 ||
            Contexto().Activar(true, 0xFF406080, true, 1.0f) != 0) {
            return testing::AssertionFailure() << "no view";
        }
        reproductor.Dibujar(&Contexto());
        EXPECT_EQ(Contexto().PonerViewport(0, 0, kAncho, kAlto), 0);
        return prueba::IgualQueReferencia(referencia, prueba::CapturarOpaca(Contexto()));
    }

    prueba::TGuion datos;
    CReproductorCinematica reproductor{prueba::CrearFuentePrueba, nullptr, nullptr};
};

TEST_F(CinematicaGlTest, TheBannerAndTheStoneFlyOverTheValleyInBothBlocks) {
    EXPECT_TRUE(Comprobar("cinematica-primer-bloque", 8, 23.5f));
    EXPECT_TRUE(Comprobar("cinematica-segundo-bloque", 16, 34.5f));
    EXPECT_EQ(reproductor.DarIndiceActual(), 1);
}

}  // namespace
