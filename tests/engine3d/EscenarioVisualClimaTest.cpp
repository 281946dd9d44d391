// The scenery's weather over a recording display: made once, its drop picture loaded, stepped
// after the wind (whose phase runs faster in full rain), handing its gust to the effects, moved
// with the camera and drawn as a veil and streaks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EscenarioPrueba.h"
#include "../tools/EfectosEscenarioMuestra.h"
#include "../tools/GotasClimaMuestra.h"
#include "../tools/ParticulasFxMuestra.h"
#include "../tools/TerrenoMuestra.h"
#include "base/SistemaFicheros.h"
#include "base/ZipFixture.h"
#include "engine3d/atmosphere/Clima.h"
#include "engine3d/atmosphere/Viento.h"
#include "engine3d/effects/ListaEfectos.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "render/AleatorioPresentacion.h"
#include "render/device/Textura.h"
#include "render/draw/PantallaPrueba.h"
#include "render/textures/GestorTexturas.h"
#include "world/AlturasTerreno.h"
#include "world/FicheroTerreno.h"

namespace {

constexpr int32_t kPeriodos[4] = {300, 600, 300, 600};

class EscenarioVisualClimaTest : public prueba::EscenarioPrueba {
protected:
    bool GenerarDatos(std::string& error) override {
        return gotas_clima::Generar(carpeta.Ruta(), error);
    }
    void SetUp() override {
        prueba::EscenarioPrueba::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        IniciarEscenario(7);
        CargarTerrenoMuestra();
    }

    // Full weather at once, held for long.
    CClima* Lleno(int32_t modo) {
        IEscenarioVisual& mundo = escenario;
        mundo.CrearLluvia(modo, kPeriodos, 0.0f);
        CClima* clima = escenario.DarClima();
        EXPECT_NE(clima, nullptr);
        if (clima) {
            clima->PonerEstado(TEstadoClima{kEstadoClimaAplicarCantidad, 1.0f, 1.0f, 1.0f, 0.0f,
                                            100000});
        }
        return clima;
    }
    std::vector<prueba::TDibujo> Frame() {
        EXPECT_EQ(pantalla.contexto.DarVista()->MirarDesde(CrearVector3(28, 30, -6),
                                                           CrearVector3(28, 0, 28),
                                                           CrearVector3(0, 1, 0)),
                  0);
        escenario.ActualizarLluvia(CrearVector3(28, 30, -6), CrearVector3(0, -0.7f, 0.7f), 0.5f,
                                   0.5f);
        escenario.Preparar(&pantalla.contexto, 0.5f, false);
        prueba::Dibujos().clear();
        escenario.Render(&pantalla.contexto, 0);
        return prueba::Dibujos();
    }
};

TEST_F(EscenarioVisualClimaTest, TheWeatherIsMadeOnceWithItsDropPicture) {
    IEscenarioVisual& mundo = escenario;
    EXPECT_EQ(mundo.DarLluvia(), nullptr);
    mundo.IniciarLluvia(1, kPeriodos, 0.5f);
    CClima* clima = escenario.DarClima();
    ASSERT_NE(clima, nullptr);
    EXPECT_EQ(mundo.DarLluvia(), clima);
    EXPECT_EQ(clima->DarTipo(), kClimaNieve);
    ASSERT_NE(clima->DarTexturaGota(), nullptr);
    EXPECT_EQ(clima->DarTexturaGota()->DarAncho(), 64u);
    mundo.CrearLluvia(0, kPeriodos, 0.5f);
    EXPECT_EQ(escenario.DarClima(), clima) << "a second call keeps the first weather";
    escenario.End();
    EXPECT_EQ(escenario.DarClima(), nullptr);
}

TEST_F(EscenarioVisualClimaTest, FullRainSpeedsTheWindAndDrawsTheVeilAndStreaks) {
    CClima* clima = Lleno(0);
    ASSERT_NE(clima, nullptr);
    EXPECT_EQ(clima->DarTexturaGota()->DarAncho(), 16u);
    const CViento* viento = escenario.DarViento();
    ASSERT_NE(viento, nullptr);
    for (uint32_t tick = 1; tick <= 4; tick++) {
        escenario.Update(tick);
    }
    EXPECT_NEAR(viento->DarFase(), 1.2f, 1e-4f) << "0.3 a tick in full rain";
    EXPECT_EQ(escenario.DarListaEfectos()->DarViento().x, 0.0f) << "rain never blows";
    bool velo = false, gotas = false;
    for (const prueba::TDibujo& dibujo : Frame()) {
        if (dibujo.formato == kFormatoPantalla && dibujo.NumVertices() == 4) {
            velo = dibujo.Vertice<TVerticePantalla>(0).color == 48u << 24;
        }
        gotas = gotas || (dibujo.formato == kFormatoXyzColorTex &&
                          dibujo.tipo == plat::Primitive::TriangleList &&
                          dibujo.NumVertices() == 3000 && dibujo.indices.empty());
    }
    EXPECT_TRUE(velo);
    EXPECT_TRUE(gotas);
}

TEST_F(EscenarioVisualClimaTest, ASnowGustLeansTheEffects) {
    CClima* clima = Lleno(1);
    ASSERT_NE(clima, nullptr);
    clima->PonerRafaga(1, 1.0f);
    escenario.Update(1);
    const TVector3 viento = escenario.DarListaEfectos()->DarViento();
    TVector3 rafaga;
    ASSERT_TRUE(clima->DarViento(&rafaga));
    EXPECT_GT(rafaga.x * rafaga.x + rafaga.z * rafaga.z, 0.1f);
    EXPECT_FLOAT_EQ(viento.x, rafaga.x);
    EXPECT_FLOAT_EQ(viento.z, rafaga.z);
    (void)Frame();
    EXPECT_GT(clima->DarCopos().size(), 0u);
}

}  // namespace
