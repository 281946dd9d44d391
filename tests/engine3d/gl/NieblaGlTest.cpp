// The sample map's mist drawn on the OpenGL device into a 320 x 240 back buffer from a fixed
// camera with a fixed seed, read back and compared with a reference picture made by this
// renderer and checked by eye: the two patches lying over the river north and south of the ford,
// thickest over the water, after twenty ticks of drift.
#include <gtest/gtest.h>

#include <string>

#include "../tools/AguaMuestra.h"
#include "../tools/NieblaMuestra.h"
#include "../tools/TerrenoMuestra.h"
#include "base/SistemaFicheros.h"
#include "engine3d/atmosphere/Niebla.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "engine3d/terrain/TerrenoVisual.h"
#include "render/AleatorioPresentacion.h"
#include "render/draw/gl/ImagenReferencia.h"
#include "render/draw/gl/PruebaGl.h"
#include "render/textures/GestorTexturas.h"
#include "world/AlturasTerreno.h"
#include "world/FicheroTerreno.h"

namespace {

constexpr int kAncho = 320;
constexpr int kAlto = 240;
constexpr uint32_t kColorFondo = 0xFF406080;
constexpr uint32_t kTicks = 20;

class NieblaGlTest : public testing::Test {
protected:
    static void SetUpTestSuite() { prueba::IniciarVideoGl(); }

    void SetUp() override {
        raizAnterior = DarRaizDatos();
        PonerRaizDatos(VARNHOLT_DATA);
        ASSERT_EQ(pantalla.IniciarGl(kAncho, kAlto), 0);
        DarGestorTexturas()->Reiniciar();
        pantalla.display.DarParametrosMotor()->flagsMotor = kMotorSinNubes;
        ASSERT_EQ(LeerAlturasTerreno(escenario_muestra::kFicheroTerreno, &alturas), 0);
        ASSERT_EQ(escenario.Init(&pantalla.display, 66, false), 0);
        // Seeded once the effect pools are built: building draws too.
        PonerSemillaAleatorioPresentacion(21);
        ASSERT_EQ(escenario.CargarEscenarioVisual(escenario_muestra::kFicheroTerreno, 0), 0);
    }
    void TearDown() override {
        escenario.End();
        DarGestorTexturas()->Reiniciar();
        PonerRaizDatos(raizAnterior.c_str());
    }

    CRenderContext& Contexto() { return pantalla.contexto; }
    // The ticks, each frame prepared, then the last frame drawn and read back.
    prueba::TImagen Jugar(uint32_t ticks) {
        for (uint32_t tick = 1; tick <= ticks; tick++) {
            escenario.Update(tick);
            escenario.Preparar(&Contexto(), 0.5f, false);
        }
        EXPECT_EQ(Contexto().Activar(true, kColorFondo, true, 1.0f), 0);
        escenario.Preparar(&Contexto(), 0.5f, false);
        escenario.Render(&Contexto(), 0);
        return prueba::CapturarOpaca(Contexto());
    }

    std::string raizAnterior;
    prueba::CPantallaPrueba pantalla;
    CAlturasTerreno alturas;
    CEscenarioVisual escenario{&pantalla.display, &alturas};
};

TEST_F(NieblaGlTest, TheSampleMistOverTheRiver) {
    ASSERT_EQ(escenario.CargarMapaRios(agua_muestra::kFicheroRios), 0);
    ASSERT_EQ(escenario.CargarMapaNiebla(niebla_muestra::kFicheroNiebla), 0);
    ASSERT_EQ(escenario.DarNiebla()->DarParches().size(), 2u);
    ASSERT_EQ(Contexto().DarVista()->MirarDesde(CrearVector3(33, 9, 0), CrearVector3(25, 0, 16),
                                                CrearVector3(0, 1, 0)),
              0);
    EXPECT_TRUE(prueba::IgualQueReferencia("niebla-rio", Jugar(kTicks)));
}

}  // namespace
