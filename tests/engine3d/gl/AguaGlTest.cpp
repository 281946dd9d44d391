// The sample map's water and meadow drawn on the OpenGL device into a 320 x 240 back buffer from
// fixed cameras with a fixed seed, read back and compared with reference pictures made by this
// renderer and checked by eye: the river after twenty ticks with its west bank unseen, the waves
// and foam at the ford, a patch of meadow, and the mist drifting over the river south of the ford.
#include <gtest/gtest.h>

#include <string>

#include "../tools/AguaMuestra.h"
#include "../tools/NieblaMuestra.h"
#include "engine3d/atmosphere/Niebla.h"
#include "render/draw/gl/ImagenReferencia.h"
#include "tests/engine3d/gl/EscenarioGlPrueba.h"

namespace {

constexpr uint32_t kTicks = 20;

class AguaGlTest : public prueba::CEscenarioGlPrueba {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(AbrirPantalla());
        PonerFlagsMotor(kMotorSinNubes);
        ASSERT_NO_FATAL_FAILURE(CargarEscenario(66, 21));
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
    // The sum of the three channels under a point of the water.
    int32_t BrilloAgua(const prueba::TImagen& imagen, float x, float z) {
        return Brillo(imagen, CrearVector3(x, agua_muestra::kAlturaAgua, z));
    }
};

TEST_F(AguaGlTest, TheRiverAfterTwentyTicksLitWithItsWestBankUnseen) {
    const int32_t centro = escenario_muestra::CentroRio(32);
    Revelar(centro);
    ASSERT_EQ(escenario.CargarMapaRios(agua_muestra::kFicheroRios), 0);
    Mirar(CrearVector3(float(centro) + 0.5f, 14, 18), CrearVector3(float(centro) + 0.5f, 0, 34));
    const prueba::TImagen imagen = Jugar(kTicks);
    EXPECT_TRUE(prueba::IgualQueReferencia("agua-rio", imagen));
    // The water two columns west of the middle lies on unseen cells, two east on seen ones.
    int32_t comprobadas = 0;
    for (int32_t z = 26; z <= 38; z++) {
        const float x = float(escenario_muestra::CentroRio(z));
        const int32_t oculta = BrilloAgua(imagen, x - 1.5f, float(z) + 0.5f);
        const int32_t vista = BrilloAgua(imagen, x + 2.5f, float(z) + 0.5f);
        if (oculta < 0 || vista < 0) continue;
        comprobadas++;
        EXPECT_LT(oculta, vista) << "row " << z;
    }
    EXPECT_GT(comprobadas, 5);
}

TEST_F(AguaGlTest, TheWavesAndFoamAtTheFord) {
    Revelar(0);
    ASSERT_EQ(escenario.CargarMapaRios(agua_muestra::kFicheroRios), 0);
    ASSERT_EQ(escenario.CargarMapaOlas(agua_muestra::kFicheroOlas), 0);
    Mirar(CrearVector3(29, 7, 24), CrearVector3(23.5f, 0, 32));
    EXPECT_TRUE(prueba::IgualQueReferencia("agua-olas-vado", Jugar(kTicks)));
}

TEST_F(AguaGlTest, APatchOfMeadow) {
    Revelar(0);
    ASSERT_EQ(escenario.CargarPradera(escenario_muestra::kModeloPradera), 0);
    THierbaPradera hierba;
    hierba.color[0] = 170;
    hierba.color[1] = 230;
    hierba.color[2] = 200;
    for (int32_t z = 10; z <= 16; z++) {
        for (int32_t x = 36; x <= 44; x++) {
            hierba.modelo = (x + z) % agua_muestra::kTuftsPradera;
            hierba.alturaBase = alturas.DarAltura(float(x) + 0.5f, float(z) + 0.5f);
            escenario.PonerHierbaPradera(x, z, hierba);
        }
    }
    Mirar(CrearVector3(40, 5, 5), CrearVector3(40, 0, 14));
    EXPECT_TRUE(prueba::IgualQueReferencia("pradera-muestra", Jugar(kTicks)));
}

TEST_F(AguaGlTest, TheSampleMistOverTheRiver) {
    Revelar(0);
    ASSERT_EQ(escenario.CargarMapaRios(agua_muestra::kFicheroRios), 0);
    ASSERT_EQ(escenario.CargarMapaNiebla(niebla_muestra::kFicheroNiebla), 0);
    ASSERT_EQ(escenario.DarNiebla()->DarParches().size(), 2u);
    Mirar(CrearVector3(33, 9, 0), CrearVector3(25, 0, 16));
    EXPECT_TRUE(prueba::IgualQueReferencia("niebla-rio", Jugar(kTicks)));
}

}  // namespace
