// Sample models drawn by mesh kind on the OpenGL device into a 128 x 96 back buffer, read back
// and compared with reference pictures made by this renderer and checked by eye.
#include <gtest/gtest.h>

#include <string>

#include "engine3d/models/DespachoMallas.h"
#include "engine3d/models/LectorPTX.h"
#include "engine3d/models/Modelo.h"
#include "engine3d/models/ObjetoGrafico.h"
#include "render/draw/gl/ImagenReferencia.h"
#include "render/draw/gl/PruebaGl.h"
#include "render/textures/CacheTexturas.h"
#include "render/textures/GestorTexturas.h"

namespace {

// Drives one model at a time through load, pose, draw and read-back. The same modelo and objeto
// serve each call of Comprobar, so a test that makes several calls loads one model after another
// into them.
class ModelosGlTest : public prueba::CPruebaFotogramaGl {
protected:
    // The base set-up comes first because the cache is given the render device and DirectDraw held
    // by pantalla.
    void SetUp() override {
        CPruebaFotogramaGl::SetUp();
        DarGestorTexturas()->Reiniciar();
        ASSERT_EQ(cache.Init(&lector, pantalla.DarRenderDevice(),
                             pantalla.display.DarDirectDraw(), 0),
                  0);
    }
    // Undone from user to used: the instance, the model it was set on, then the cache that model
    // was loaded through, and the base's tear-down last.
    void TearDown() override {
        objeto.DarInstancia().End();
        modelo.End();
        cache.End();
        DarGestorTexturas()->Reiniciar();
        CPruebaFotogramaGl::TearDown();
    }

    // The sample model's mesh at the origin, seen from the front left and a little above, at
    // the frame of an animation (none for an empty name).
    testing::AssertionResult Comprobar(const std::string& referencia, const char* nombre,
                                       const char* malla, const char* animacion, int32_t frame,
                                       float distancia) {
        if (CargarModeloPBA(&modelo, ".\\OBJ\\", nombre, &cache, pantalla.DarRenderDevice(),
                            pantalla.display.DarDirectDraw(), nullptr, 0) != 0) {
            return testing::AssertionFailure() << nombre << " does not load";
        }
        (void)objeto.Init(&modelo, nullptr);
        objeto.PonerObjetoPorNombre(malla);
        objeto.PonerAnimacionPorNombre(animacion, frame, true, 1.0f);
        objeto.PonerTransformacion(TCuaternion{}, TVector3{});
        // The eye scales with the distance, so the angle stays nearly the same: 3.2 puts it at
        // (-1.92, 1.44, -3.2), looking at a point 0.8 above the origin.
        const TVector3 ojo = CrearVector3(-0.6f * distancia, 0.45f * distancia, -distancia);
        // The view is set before the frame is opened; if it is refused, Activar is not called.
        if (Contexto().DarVista()->MirarDesde(ojo, CrearVector3(0, 0.8f, 0),
                                               CrearVector3(0, 1, 0)) != 0 ||
            Contexto().Activar(true, 0xFF406080, true, 1.0f) != 0) {
            return testing::AssertionFailure() << "no view";
        }
        if (DibujarInstancia(&objeto.DarInstancia(), &Contexto(), kFiltroTodas) != kDibujoHecho) {
            return testing::AssertionFailure() << nombre << " is not drawn";
        }
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value; the comparison still runs after a failure here.
        EXPECT_EQ(Contexto().PonerViewport(0, 0, kAncho, kAlto), 0);
        return prueba::IgualQueReferencia(referencia, prueba::CapturarOpaca(Contexto()));
    }

    // Members are destroyed in reverse order, so the reader outlives the cache that was given its
    // address.
    CLectorPTX lector;
    CCacheTexturas cache;
    CModelo modelo;
    CObjetoGrafico objeto;
};

TEST_F(ModelosGlTest, ALegionaryStandingAndWalking) {
    EXPECT_TRUE(Comprobar("modelo-legionario", "legionario", "cuerpo", "", 0, 3.2f));
    EXPECT_TRUE(Comprobar("modelo-legionario-andar", "legionario", "cuerpo", "ANDAR", 330, 3.2f));
}

// A picture that differs does not stop the test, so one run reports on all four models.
TEST_F(ModelosGlTest, TheRiderTheMachinesAndTheWolf) {
    EXPECT_TRUE(Comprobar("modelo-jinete", "jinete_germano", "jinete", "", 0, 4.5f));
    EXPECT_TRUE(Comprobar("modelo-catapulta", "catapulta", "maquina", "", 0, 4.5f));
    EXPECT_TRUE(Comprobar("modelo-ariete", "ariete", "maquina", "EMBESTIR", 495, 4.5f));
    EXPECT_TRUE(Comprobar("modelo-lobo", "lobo", "cuerpo", "ANDAR", 165, 2.5f));
}

}  // namespace
