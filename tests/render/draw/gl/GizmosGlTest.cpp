// A set of world-space gizmos drawn on the OpenGL device into a 128 x 96 back buffer in a hidden
// window, read back and compared with a reference picture made by this renderer and checked by
// eye.
#include <gtest/gtest.h>

#include <vector>

#include "render/draw/gl/ImagenReferencia.h"
#include "render/draw/gl/PruebaGl.h"

namespace {

class GizmosGlTest : public prueba::CPruebaFotogramaGl {
protected:
    // A 32-bit texture of squares of four texels, the two colours alternating.
    void CrearTablero(CTextura* textura, uint32_t lado, uint32_t a, uint32_t b) {
        std::vector<uint32_t> pixels(size_t(lado) * lado);
        for (uint32_t y = 0; y < lado; y++) {
            for (uint32_t x = 0; x < lado; x++) {
                pixels[y * lado + x] = (x / 4 + y / 4) % 2 == 0 ? a : b;
            }
        }
        CrearTextura(textura, lado, lado, pixels);
    }
};

TEST_F(GizmosGlTest, AGizmoSet) {
    // Looking down at the ground ahead from above and behind.
    ASSERT_EQ(Contexto().DarVista()->MirarDesde(CrearVector3(0, 5, -3), CrearVector3(0, 0, 7),
                                                CrearVector3(0, 1, 0)),
              0);
    ASSERT_EQ(Contexto().Activar(true, 0xFF000000, true, 1.0f), 0);
    CTextura tablero;
    CrearTablero(&tablero, 32, 0xFFE0C080, 0xFF604020);
    const TVector3 suelo[4] = {CrearVector3(-6, 0, 12), CrearVector3(6, 0, 12),
                               CrearVector3(6, 0, 0), CrearVector3(-6, 0, 0)};
    Contexto().DibujarQuadMundo(suelo, &tablero);
    Contexto().DibujarRectanguloMapa(CrearVector3(-4, 0.01f, 2), 3, 2, 0xFF40A0FF, false);
    Contexto().DibujarDisco(CrearVector3(3, 0.02f, 4), 1.2f, TCuaternion{}, 0xC0FF4040);
    TCuaternion giro;
    giro.DesdeEjeAngulo(0.5f, CrearVector3(0, 1, 0));
    Contexto().DibujarCajaEjes(CrearVector3(-2, 1, 8), giro, 1, 1, 1.5f, 0xFFFFFF00,
                               kEjesMaximoX | kEjesMaximoY | kEjesMaximoZ);
    Contexto().DibujarEsfera(CrearVector3(3, 1.5f, 9), 1.2f, 0xFF40FFFF);
    Contexto().DibujarTetraedro(giro, CrearVector3(0, 1.5f, 5), 1.5f, 0xFFFF80FF);
    Contexto().DibujarCajaAlambreLocal(CrearVector3(-0.5f, 0, -0.5f), CrearVector3(0.5f, 2, 0.5f),
                                       giro, CrearVector3(4.5f, 0, 6), 0xFFFFFFFF);
    Contexto().DibujarArco3D(CrearVector3(0, 0.05f, 9), 2.0f, TCuaternion{}, 0xFF80FF80, 0.0f,
                             3.14159265f);
    EXPECT_TRUE(prueba::IgualQueReferencia("gizmos", prueba::CapturarOpaca(Contexto())));
    tablero.Liberar();
}

}  // namespace
