// Fire, chimney smoke and impact puffs drawn by the effects list on the OpenGL device into a
// 128 x 96 back buffer with the sample particle textures, read back and compared with reference
// pictures made by this renderer and checked by eye. The particles' draws are seeded; the puffs'
// directions also follow how many burst updaters the process has made, so each test's frame is
// the one of a process of its own, as the test run starts every test.
#include <gtest/gtest.h>

#include <string>

#include "engine3d/effects/EfectoFuegoConHumoPradera.h"
#include "engine3d/effects/GestorEfectos.h"
#include "engine3d/effects/ListaEfectos.h"
#include "render/AleatorioPresentacion.h"
#include "render/draw/gl/ImagenReferencia.h"
#include "render/draw/gl/PruebaGl.h"
#include "render/textures/CacheTexturas.h"
#include "render/textures/GestorTexturas.h"
#include "render/textures/LectorImagenes.h"

namespace {

class EfectosGlTest : public prueba::CPruebaFotogramaGl {
protected:
    void SetUp() override {
        CPruebaFotogramaGl::SetUp();
        DarGestorTexturas()->Reiniciar();
        lector.Init();
        ASSERT_EQ(cache.Init(&lector, pantalla.DarRenderDevice(),
                             pantalla.display.DarDirectDraw(), 0),
                  0);
        ASSERT_EQ(lista.Init(nullptr, &cache, pantalla.DarRenderDevice(),
                             pantalla.display.DarDirectDraw()),
                  0);
        // Seeded once the pools are built: building draws too (the water rings' phases).
        PonerSemillaAleatorioPresentacion(1234);
    }
    void TearDown() override {
        lista.End();
        cache.End();
        lector.End();
        DarGestorTexturas()->Reiniciar();
        CPruebaFotogramaGl::TearDown();
    }

    CEfecto* Lanzar(int32_t tipo, const TVector3& punto) {
        THandleEfecto handle;
        CEfecto* efecto = lista.DarGestor()->LanzarEfecto(tipo, &handle, &punto, nullptr, 0);
        EXPECT_NE(efecto, nullptr);
        if (efecto) {
            EXPECT_EQ(efecto->Configurar(&lista, nullptr, nullptr), 0);
            efecto->Registrar();
            efecto->Colocar(punto);
        }
        return efecto;
    }

    // The effects seen from the front and a little above, blended at the end of the tick and
    // drawn in the scenery's pass order.
    testing::AssertionResult Comprobar(const std::string& referencia) {
        if (Contexto().DarVista()->MirarDesde(CrearVector3(0, 1.2f, -4.0f),
                                               CrearVector3(0, 0.8f, 0),
                                               CrearVector3(0, 1, 0)) != 0 ||
            Contexto().Activar(true, 0xFF406080, true, 1.0f) != 0) {
            return testing::AssertionFailure() << "no view";
        }
        lista.Interpolar(nullptr, 1.0f);
        for (int32_t pasada : {2, 0, 1}) {
            lista.DibujarPasada(&Contexto(), pasada);
        }
        EXPECT_EQ(Contexto().PonerViewport(0, 0, kAncho, kAlto), 0);
        return prueba::IgualQueReferencia(referencia, prueba::CapturarOpaca(Contexto()));
    }

    CLectorImagenes lector;
    CCacheTexturas cache;
    CListaEfectos lista;
};

TEST_F(EfectosGlTest, AFireAndChimneySmokeAfterThirtyTicks) {
    Lanzar(EFECTO_FUEGO, CrearVector3(-0.7f, 0.0f, 0.0f));
    Lanzar(EFECTO_HUMO_CHIMENEA, CrearVector3(0.8f, 0.6f, 0.0f));
    for (int tick = 0; tick < 30; tick++) {
        lista.Actualizar();
    }
    EXPECT_TRUE(Comprobar("efectos-fuego-humo"));
}

TEST_F(EfectosGlTest, ImpactPuffsSixTicksAfterTheirBurst) {
    CEfecto* humo = Lanzar(EFECTO_HUMO_IMPACTO, CrearVector3(0.0f, 0.3f, 0.0f));
    ASSERT_NE(humo, nullptr);
    humo->Estallar();
    for (int tick = 0; tick < 6; tick++) {
        lista.Actualizar();
    }
    EXPECT_TRUE(Comprobar("efectos-bocanadas"));
}

TEST_F(EfectosGlTest, AFireWithBlackSmokeAfterFortyTicks) {
    CEfecto* fuego = Lanzar(EFECTO_FUEGO_CON_HUMO_NEGRO, CrearVector3(0.0f, 0.0f, 0.0f));
    ASSERT_NE(fuego, nullptr);
    fuego->Activar(true);
    for (int tick = 0; tick < 40; tick++) {
        lista.Actualizar();
    }
    EXPECT_TRUE(Comprobar("efectos-fuego-humo-negro"));
}

TEST_F(EfectosGlTest, ABurningMeadowPatchOfThreeCells) {
    auto* pradera = static_cast<CEfectoFuegoConHumoPradera*>(
        Lanzar(EFECTO_FUEGO_CON_HUMO_PRADERA, CrearVector3(-1.0f, -1.0f, -1.0f)));
    ASSERT_NE(pradera, nullptr);
    TPuntoEfecto celdas[3];
    for (int i = 0; i < 3; i++) {
        celdas[i].posicion = CrearVector3(-1.2f + 1.2f * float(i), 0.0f, 0.5f * float(i % 2));
        celdas[i].intensidad = 0.6f + 0.2f * float(i);
        pradera->AgregarCelda(&celdas[i]);
    }
    for (int tick = 0; tick < 30; tick++) {
        lista.Actualizar();
    }
    EXPECT_TRUE(Comprobar("efectos-pradera"));
}

TEST_F(EfectosGlTest, DebrisAndPuffsFourTicksAfterTheirBurst) {
    CEfecto* impacto = Lanzar(EFECTO_HUMO_IMPACTO_CON_PIEZAS, CrearVector3(0.0f, 0.3f, 0.0f));
    ASSERT_NE(impacto, nullptr);
    impacto->Estallar();
    for (int tick = 0; tick < 4; tick++) {
        lista.Actualizar();
    }
    EXPECT_TRUE(Comprobar("efectos-piezas"));
}

}  // namespace
