// The sample map's decoration and a troop of legionaries drawn on the OpenGL device into a
// 320 x 240 back buffer from a fixed camera, read back and compared with a reference picture made
// by this renderer and checked by eye; and the ground under a blob shadow darker than without it.
#include <gtest/gtest.h>

#include "../tools/MapaObjetosMuestra.h"
#include "engine3d/scenery/ObjetoGraficoConMemoria.h"
#include "render/draw/gl/ImagenReferencia.h"
#include "tests/engine3d/gl/EscenarioGlPrueba.h"

namespace {

class ObjetosGlTest : public prueba::CEscenarioGlPrueba {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(AbrirPantalla());
        PonerFlagsMotor(kMotorSinNubes);
        ASSERT_NO_FATAL_FAILURE(CargarEscenario());
        ASSERT_EQ(escenario.CargarMapaObjetos(mapa_objetos_muestra::kFicheroMapaObjetos), 0);
        Revelar(0);
    }

    CObjetoGrafico* Legionario(float x, float z) {
        const int32_t id = escenario.CrearObjetoGrafico(".\\OBJ\\", "legionario");
        CObjetoGrafico* objeto = escenario.DarObjetoGrafico(id);
        EXPECT_NE(objeto, nullptr);
        objeto->PonerTransformacion(TCuaternion{}, CrearVector3(x, alturas.DarAltura(x, z), z));
        objeto->PonerVisible(true);
        objeto->PonerSombras(0, 0);
        objeto->PonerTamanyoSombra(0.4f, 0.4f);
        return objeto;
    }
    prueba::TImagen Dibujar() {
        EXPECT_EQ(pantalla.contexto.Activar(true, kColorFondo, true, 1.0f), 0);
        escenario.Preparar(&pantalla.contexto, 0.0f, false);
        escenario.Render(&pantalla.contexto, 0);
        return prueba::CapturarOpaca(pantalla.contexto);
    }
};

TEST_F(ObjetosGlTest, TheCampWithItsDecorationAndATroopOfLegionaries) {
    // Eight standing, eight caught mid-stride, by the cart and the bushes of the camp.
    for (int32_t i = 0; i < 16; i++) {
        CObjetoGrafico* l = Legionario(12.0f + float(i % 4) * 0.9f, 15.0f + float(i / 4) * 0.9f);
        if (i >= 8) {
            l->PonerAnimacionPorNombre("ANDAR", 330, true, 1.0f);
        }
    }
    Mirar(CrearVector3(15, 9, 4), CrearVector3(15, 0, 14));
    EXPECT_TRUE(prueba::IgualQueReferencia("objetos-campamento", Dibujar()));
}

TEST_F(ObjetosGlTest, ARememberedHutWithItsBandOnUnseenGroundAndATintedSilhouette) {
    // The hut's ground, west of x = 50, is unseen: it shows darkened, lit by the ambient alone.
    Revelar(50);
    const int32_t id = escenario.CrearObjetoConMemoria(".\\OBJMAPA\\", "choza", false);
    CObjetoGraficoConMemoria* choza = escenario.DarObjetoConMemoria(id);
    ASSERT_NE(choza, nullptr);
    choza->PonerVisible(true);
    choza->PonerTransformacion(TCuaternion{}, CrearVector3(46, alturas.DarAltura(46, 44), 44));
    choza->PonerTipoSombra(128);
    choza->PonerTamanoSombra(1.1f, 0.75f);
    choza->Sincronizar();
    // A hidden soldier's flat silhouette beside the seen hut.
    Legionario(53.5f, 44.5f)->PonerTinte(int32_t(0xC0FF4040u));
    Mirar(CrearVector3(50, 9, 36), CrearVector3(50, 0, 45));
    EXPECT_TRUE(prueba::IgualQueReferencia("objetos-memoria-tintado", Dibujar()));
    EXPECT_TRUE(choza->IsRecordado());
}

TEST_F(ObjetosGlTest, TheGroundUnderABlobShadowIsDarker) {
    Mirar(CrearVector3(26, 8, 20), CrearVector3(26, 0, 27));
    const TVector3 suelo = CrearVector3(26.7f, alturas.DarAltura(26.7f, 26.7f), 26.7f);
    const int32_t sin = Brillo(Dibujar(), suelo);
    CObjetoGrafico* l = Legionario(26, 27);
    l->PonerTamanyoSombra(1.0f, 1.0f);
    l->PonerVisible(true);
    const int32_t con = Brillo(Dibujar(), suelo);
    ASSERT_GT(sin, 0);
    ASSERT_GE(con, 0) << "the point left the frame";
    EXPECT_LT(con, sin);
}

}  // namespace
