// The scenery's weather over a recording display: made once, its drop picture loaded, stepped
// after the wind (whose phase runs faster in full rain), handing its gust to the effects, moved
// with the camera and drawn as a veil and streaks; its splashes asking the world's water test;
// its drop picture back after a device loss.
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
#include "map/MapaLogico.h"
#include "engine3d/atmosphere/Clima.h"
#include "engine3d/atmosphere/Viento.h"
#include "engine3d/effects/ListaEfectos.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "render/AleatorioPresentacion.h"
#include "render/device/Textura.h"
#include "render/draw/PantallaPrueba.h"
#include "render/textures/GestorTexturas.h"
#include "world/AlturasTerreno.h"
#include "world/ConsultaAgua.h"
#include "world/FicheroTerreno.h"

namespace {

// The fixture starts a seeded scenery with the sample terrain and no weather; `Lleno` then makes
// one kind of weather and forces it to full strength. `Update` steps it, and `Frame` moves it with
// the camera before recording the draws, so a test can read either the weather's own state or what
// was drawn. Making weather again keeps the first one, so tests that go through several kinds or
// maps must end the scenery and call `ReiniciarEscenario` between cases.
constexpr int32_t kPeriodos[4] = {300, 600, 300, 600};

class EscenarioVisualClimaTest : public prueba::EscenarioPrueba {
protected:
    bool GenerarDatos(std::string& error) override {
        return gotas_clima::Generar(carpeta.Ruta(), error);
    }
    // The scenery started afresh over the sample terrain, without weather.
    void ReiniciarEscenario() {
        // Meant to follow an `End`. The heights read in `SetUp` are still in `alturas`, so only
        // the visual terrain is loaded again, and the random source is not seeded anew.
        ASSERT_EQ(escenario.Init(&pantalla.display, 66, false), 0);
        ASSERT_EQ(escenario.CargarEscenarioVisual(escenario_muestra::kFicheroTerreno, 0), 0);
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
        // EXPECT is used because a failing ASSERT returns without a value, which a method
        // returning a pointer cannot do. Null goes back to the caller, and each caller stops on
        // it.
        EXPECT_NE(clima, nullptr);
        if (clima) {
            clima->PonerEstado(TEstadoClima{kEstadoClimaAplicarCantidad, 1.0f, 1.0f, 1.0f, 0.0f,
                                            100000});
        }
        return clima;
    }
    void Recuperar() {
        CRenderDevice* dispositivo = pantalla.DarRenderDevice();
        // Only the second half of a device loss: the test calls `Perder` itself so that it can
        // look at the texture while the device is gone.
        ASSERT_EQ(dispositivo->Recrear(pantalla.display.DarDirectDraw(), plat::kGuidTnLHalDevice,
                                       dispositivo->DarSuperficie()),
                  0);
    }
    // Ticks, each with its frame, so every splash lands again somewhere.
    void Jugar(uint32_t ticks) {
        for (uint32_t tick = 1; tick <= ticks; tick++) {
            escenario.Update(tick);
            (void)Frame();
        }
    }
    std::vector<prueba::TDibujo> Frame() {
        Mirar(CrearVector3(28, 30, -6), CrearVector3(28, 0, 28));
        // The weather must be moved before the frame is drawn, and with the same eye as `Mirar`.
        // The direction is the view's, rounded: from (28, 30, -6) to (28, 0, 28) is (0, -30, 34),
        // about (0, -0.66, 0.75) at unit length. Change the camera and both calls must follow.
        escenario.ActualizarLluvia(CrearVector3(28, 30, -6), CrearVector3(0, -0.7f, 0.7f), 0.5f,
                                   0.5f);
        return DibujarFrame();
    }
};

TEST_F(EscenarioVisualClimaTest, TheWeatherIsMadeOnceWithItsDropPicture) {
    IEscenarioVisual& mundo = escenario;
    EXPECT_EQ(mundo.DarLluvia(), nullptr);
    mundo.IniciarLluvia(1, kPeriodos, 0.5f);
    CClima* clima = escenario.DarClima();
    ASSERT_NE(clima, nullptr);
    // The interface and the concrete getter must give the same object, since the shell sees only
    // the first.
    EXPECT_EQ(mundo.DarLluvia(), clima);
    EXPECT_EQ(clima->DarTipo(), kClimaNieve);
    ASSERT_NE(clima->DarTexturaGota(), nullptr);
    EXPECT_EQ(clima->DarTexturaGota()->DarAncho(), 64u);
    // A different kind is asked for on purpose: the unchanged pointer shows that the request was
    // ignored, not that it happened to match.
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
    // Four ticks at 0.3 each give 1.2; the tolerance covers the rounding of the repeated float
    // sums.
    EXPECT_NEAR(viento->DarFase(), 1.2f, 1e-4f) << "0.3 a tick in full rain";
    EXPECT_EQ(escenario.DarListaEfectos()->DarViento().x, 0.0f) << "rain never blows";
    bool velo = false, gotas = false;
    for (const prueba::TDibujo& dibujo : Frame()) {
        if (dibujo.formato == kFormatoPantalla && dibujo.NumVertices() == 4) {
            // 48 << 24 is 0x30000000: alpha 48 over black. This assigns instead of accumulating,
            // so the last four-vertex screen draw of the frame decides, and another such quad
            // drawn after the veil would fail the test.
            velo = dibujo.Vertice<TVerticePantalla>(0).color == 48u << 24;
        }
        // The streaks are one draw without indices, 3000 vertices or 1000 triangles; any matching
        // draw in the frame is enough.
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
    // The gust is set before the tick because `Update` is what hands it to the effects list.
    clima->PonerRafaga(1, 1.0f);
    escenario.Update(1);
    const TVector3 viento = escenario.DarListaEfectos()->DarViento();
    TVector3 rafaga;
    ASSERT_TRUE(clima->DarViento(&rafaga));
    // The squared length over 0.1 means a gust longer than about 0.32, so the comparisons below
    // cannot pass with both winds at zero.
    EXPECT_GT(rafaga.x * rafaga.x + rafaga.z * rafaga.z, 0.1f);
    EXPECT_FLOAT_EQ(viento.x, rafaga.x);
    EXPECT_FLOAT_EQ(viento.z, rafaga.z);
    (void)Frame();
    EXPECT_GT(clima->DarCopos().size(), 0u);
}

TEST_F(EscenarioVisualClimaTest, SplashesAskTheWorldsWaterTestHandedBeforeOrAfterTheWeather) {
    // A map all of deep water, one all of dry ground, and no test at all.
    const struct {
        const char* caso;
        bool conPrueba;
        uint32_t terreno;
        bool antes;
        // The variant every visible splash must show: 0 on water, 1 on ground. The last row has a
        // water map but hands over no test, so it shows that ground is the answer when nobody can
        // be asked.
        int32_t variante;
    } casos[] = {{"water, test handed first", true, AGUA_PROFUNDA, true, 0},
                 {"water, test handed after", true, AGUA_PROFUNDA, false, 0},
                 {"shore counts as water", true, ORILLA, false, 0},
                 {"dry ground", true, NORMAL, false, 1},
                 {"no test", false, AGUA_PROFUNDA, false, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        CMapaLogico mapa;
        ASSERT_EQ(mapa.Init(nullptr, escenario_muestra::kLadoMapa, escenario_muestra::kLadoMapa),
                  0);
        TCasillaLogica casilla;
        casilla.palabra[0] = PonerTipoTerreno(0, c.terreno);
        // Every cell gets the same terrain, so the expected variant does not depend on where the
        // random splashes land.
        for (int fila = 0; fila < escenario_muestra::kLadoMapa; fila++) {
            for (int columna = 0; columna < escenario_muestra::kLadoMapa; columna++) {
                mapa.PonerCasilla(fila, columna, casilla);
            }
        }
        const CConsultaAgua consultaAgua(&mapa);
        IEscenarioVisual& mundo = escenario;
        // Handed over here, the test arrives while no weather exists, so the scenery has to keep
        // it for the weather made next; handed over after `Lleno`, it has to reach weather already
        // running.
        if (c.conPrueba && c.antes) mundo.PonerConsultaAgua(&consultaAgua);
        CClima* clima = Lleno(0);
        ASSERT_NE(clima, nullptr);
        if (c.conPrueba && !c.antes) mundo.PonerConsultaAgua(&consultaAgua);
        Jugar(12);
        int32_t vistas = 0;
        for (const TSalpicadura& salpicadura : clima->DarSalpicaduras()) {
            if (!salpicadura.visible) continue;
            vistas++;
            EXPECT_EQ(salpicadura.variante, c.variante);
        }
        // Hidden splashes are skipped above, so without this minimum of 11 the loop could pass
        // having checked nothing.
        EXPECT_GT(vistas, 10);
        // The scenery lets go of the world's test at its End, before the world frees it.
        escenario.End();
        ASSERT_NO_FATAL_FAILURE(ReiniciarEscenario());
    }
}

TEST_F(EscenarioVisualClimaTest, TheDropPictureComesBackAfterADeviceLoss) {
    // Each kind reloads its own picture.
    for (const int32_t modo : {0, 1, 2}) {
        SCOPED_TRACE(modo);
        CClima* clima = Lleno(modo);
        ASSERT_NE(clima, nullptr);
        auto* textura = const_cast<CTextura*>(clima->DarTexturaGota());
        ASSERT_TRUE(textura->TieneSuperficie());
        const uint32_t ancho = textura->DarAncho();
        // One line of pixels is kept as the sample, sized by the texture's width because that
        // differs between kinds: 16 for rain and 64 for snow in the tests above.
        std::vector<uint32_t> antes(ancho);
        ASSERT_EQ(textura->BloquearNivelesLectura(), 0);
        ASSERT_EQ(textura->LeerLinea(antes.data(), 0, 0), 0);
        ASSERT_EQ(textura->DesbloquearNivelesLectura(), 0);

        pantalla.DarRenderDevice()->Perder();
        EXPECT_FALSE(textura->TieneSuperficie()) << "let go with the device";
        ASSERT_NO_FATAL_FAILURE(Recuperar());
        // The pointer was taken before the loss and is used again below, so the texture object
        // must survive and only its surface be replaced.
        ASSERT_EQ(clima->DarTexturaGota(), textura) << "the same texture, filled again";
        ASSERT_TRUE(textura->TieneSuperficie());
        EXPECT_EQ(textura->DarAncho(), ancho);
        std::vector<uint32_t> despues(ancho);
        ASSERT_EQ(textura->BloquearNivelesLectura(), 0);
        ASSERT_EQ(textura->LeerLinea(despues.data(), 0, 0), 0);
        ASSERT_EQ(textura->DesbloquearNivelesLectura(), 0);
        EXPECT_EQ(despues, antes);
        EXPECT_FALSE(Frame().empty()) << "still drawn";
        escenario.End();
        ASSERT_NO_FATAL_FAILURE(ReiniciarEscenario());
    }
}

}  // namespace
