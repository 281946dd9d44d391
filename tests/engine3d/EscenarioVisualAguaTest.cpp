// The scenery's rivers and shore waves over a recording display: loading from the sample map's
// files, drawing after the right effects passes, and coming back whole after a device loss.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EscenarioPrueba.h"
#include "../tools/AguaMuestra.h"
#include "../tools/EfectosEscenarioMuestra.h"
#include "../tools/ParticulasFxMuestra.h"
#include "../tools/TerrenoMuestra.h"
#include "base/SistemaFicheros.h"
#include "base/ZipFixture.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "engine3d/terrain/TerrenoVisual.h"
#include "engine3d/water/EscritorAgua.h"
#include "engine3d/water/Olas.h"
#include "engine3d/water/Rios.h"
#include "render/AleatorioPresentacion.h"
#include "render/draw/PantallaPrueba.h"
#include "render/textures/GestorTexturas.h"
#include "render/textures/TexturaRuido.h"
#include "world/AlturasTerreno.h"

namespace {

// The fixture writes the water files into the test's data root and starts the seeded scenery; a
// test then loads rivers or waves through it, steps it with `Update` and takes a frame. `Frame`
// returns every draw of that frame, so `ConIndices` picks the water out by vertex format and index
// count. The expected count comes from the river's own index list or, for the waves, from the
// strip constants here. A device loss is played between two frames with no reload call, so what
// comes back was restored by the device's recreation or by the drawing itself.
constexpr uint32_t kVerticesTira = 27;
// This count finds the strips in a frame and `kVerticesTira` then checks each one found, so both
// must describe the same mesh: 96 indices are 32 triangles over 27 vertices.
constexpr size_t kIndicesTira = 96;

class EscenarioVisualAguaTest : public prueba::EscenarioPrueba {
protected:
    // The base `SetUp` calls this after copying the common files and before switching the data
    // root, so the files go to the folder's real path. Returning false fails the test with the
    // text in `error`.
    bool GenerarDatos(std::string& error) override {
        return agua_muestra::GenerarAgua(carpeta.Ruta(), error);
    }
    void SetUp() override {
        prueba::EscenarioPrueba::SetUp();
        // A failed ASSERT in the base returns only from the base's `SetUp`, so without this check
        // the scenery would start with no display or data behind it.
        if (HasFatalFailure()) {
            return;
        }
        IniciarEscenario(7);
    }

    // A frame over the ford from the south, its draws recorded.
    std::vector<prueba::TDibujo> Frame() {
        Mirar(CrearVector3(28, 30, -6), CrearVector3(28, 0, 28));
        return DibujarFrame();
    }
    static std::vector<prueba::TDibujo> ConIndices(const std::vector<prueba::TDibujo>& dibujos,
                                                   size_t numIndices) {
        std::vector<prueba::TDibujo> salida;
        for (const prueba::TDibujo& dibujo : dibujos) {
            // The match is by shape, not by owner: any other draw of this format with the same
            // index count would be taken as water too. Tests that expect exactly one draw rely on
            // no such twin being in view.
            if (dibujo.formato == kFormatoXyzColorTex && dibujo.indices.size() == numIndices) {
                salida.push_back(dibujo);
            }
        }
        return salida;
    }
    void PerderYRecuperar() {
        CRenderDevice* dispositivo = pantalla.DarRenderDevice();
        dispositivo->Perder();
        // The device is made again on the surface it already had, so the display and its context
        // stay in use for the next frame.
        ASSERT_EQ(dispositivo->Recrear(pantalla.display.DarDirectDraw(), plat::kGuidTnLHalDevice,
                                       dispositivo->DarSuperficie()),
                  0);
    }
};

TEST_F(EscenarioVisualAguaTest, RiversNeedATerrainAndAreLitDrawnAndRestoredFromTheirBuffer) {
    IEscenarioVisual& mundo = escenario;
    // Without a terrain the load is refused with 1 and leaves no river object behind; the missing
    // file below ends the same way even with the terrain loaded.
    EXPECT_EQ(mundo.CargarMapaRios(agua_muestra::kFicheroRios), 1) << "no rivers without terrain";
    EXPECT_EQ(escenario.DarRios(), nullptr);
    CargarTerrenoMuestra();
    EXPECT_EQ(mundo.CargarMapaRios("Mapas\\NoHay.rio"), 1);
    EXPECT_EQ(escenario.DarRios(), nullptr);
    ASSERT_EQ(mundo.CargarMapaRios(agua_muestra::kFicheroRios), 0);
    CRios* rios = escenario.DarRios();
    ASSERT_NE(rios, nullptr);
    EXPECT_TRUE(rios->EstaRegistrado());
    ASSERT_EQ(rios->DarRios().size(), 1u);
    // This reference is used until the end of the test, across the device loss, so the list of
    // rivers must not be rebuilt or moved meanwhile.
    const TRio& rio = rios->DarRios()[0];
    ASSERT_NE(rio.compartido, nullptr);

    for (uint32_t tick = 1; tick <= 20; tick++) escenario.Update(tick);
    std::vector<prueba::TDibujo> dibujos = ConIndices(Frame(), rio.indices.size());
    ASSERT_EQ(dibujos.size(), 1u) << "one draw of the river's mesh";
    EXPECT_TRUE(rio.visible);
    EXPECT_EQ(rios->DarLuz(), escenario.DarTerrenoVisual()->DarMalla().brillos);
    const auto primero = dibujos[0].Vertice<TVerticeRio>(0);
    // The drawn vertex is checked against two lists: its colour comes from the lit copy, its
    // position from the river's own vertices.
    EXPECT_EQ(primero.color, rio.iluminados[0].color);
    EXPECT_FLOAT_EQ(primero.x, rio.vertices[0].x);

    // After a device loss the buffer is filled again with the lit colours.
    PerderYRecuperar();
    // No tick runs between this frame and the first one, so a different colour or position could
    // only come from how the buffer was filled again.
    dibujos = ConIndices(Frame(), rio.indices.size());
    ASSERT_EQ(dibujos.size(), 1u);
    EXPECT_EQ(dibujos[0].Vertice<TVerticeRio>(0).color, primero.color);
    EXPECT_FLOAT_EQ(dibujos[0].Vertice<TVerticeRio>(0).z, primero.z);

    // Hidden rivers are stepped but not drawn.
    escenario.PonerAguaMostrada(false, true);
    EXPECT_TRUE(ConIndices(Frame(), rio.indices.size()).empty());
}

// The water quality switched in a game: the ripple of the other size takes the old one's place,
// the river textures follow it, and the river is still drawn with one.
TEST_F(EscenarioVisualAguaTest, AnotherWaterQualityRebuildsTheRippleAndTheRiverTextures) {
    CargarTerrenoMuestra();
    ASSERT_EQ(escenario.CargarMapaRios(agua_muestra::kFicheroRios), 0);
    CRios* rios = escenario.DarRios();
    ASSERT_NE(rios, nullptr);
    ASSERT_FALSE(rios->DarTexturas().empty());
    // The flags are read from the river's list at each call, so textures replaced by a quality
    // change are seen and stale ones are not.
    const auto calidades = [&]() {
        std::vector<bool> salida;
        for (const TTexturaRio& registro : rios->DarTexturas()) {
            salida.push_back(registro.textura->EsAltaCalidad());
        }
        return salida;
    };
    const size_t numTexturas = rios->DarTexturas().size();
    EXPECT_EQ(calidades(), std::vector<bool>(numTexturas, false));

    struct TCaso {
        bool alta;
        size_t ancho;
    };
    // The rivers start in low quality, so the three cases give a change, no change and a change
    // back: `cambia` is true, false, true. The repeated case shows that asking for the current
    // quality keeps the same ripple.
    for (const TCaso& caso : {TCaso{true, 256}, TCaso{true, 256}, TCaso{false, 128}}) {
        // This pointer is only compared, never read, because the ripple it names may be gone once
        // the quality changes.
        const CTexturaRuido* antes = escenario.DarTexturaRuido();
        const bool cambia = caso.alta != escenario.EsAguaAltaCalidad();
        ASSERT_EQ(escenario.CambiarCalidadAgua(caso.alta), 0);
        EXPECT_EQ(escenario.EsAguaAltaCalidad(), caso.alta);
        ASSERT_NE(escenario.DarTexturaRuido(), nullptr);
        EXPECT_EQ(escenario.DarTexturaRuido()->EsAltaCalidad(), caso.alta);
        EXPECT_EQ(escenario.DarTexturaRuido() != antes, cambia) << "only a change makes a ripple";
        EXPECT_EQ(calidades(), std::vector<bool>(numTexturas, caso.alta));
        CTexturaRio* textura = rios->DarTexturas()[0].textura.get();
        ASSERT_NE(textura->DarTextura(), nullptr);
        EXPECT_EQ(textura->DarTextura()->DarAnchoNivel(0), caso.ancho);
        for (uint32_t tick = 1; tick <= 3; tick++) escenario.Update(tick);
        EXPECT_EQ(ConIndices(Frame(), rios->DarRios()[0].indices.size()).size(), 1u);
    }
}

TEST_F(EscenarioVisualAguaTest, ShoreWavesLoadDrawAsStripsAndGetTheirTexturesBackAfterALoss) {
    IEscenarioVisual& mundo = escenario;
    EXPECT_EQ(mundo.CargarMapaOlas("Mapas\\NoHay.ola"), 1);
    EXPECT_EQ(escenario.DarOlas(), nullptr) << "a file that cannot be used drops the waves";
    TFicheroOlas unPunto = agua_muestra::FicheroOlas();
    // Both point lists of the wave are cut together, so they still agree in length and the record
    // is merely too short.
    unPunto.olas[0].inicio.resize(1);
    unPunto.olas[0].rotura.resize(1);
    const std::vector<uint8_t> bytes = EscribirFicheroOlas(unPunto);
    carpeta.Escribir("Mapas/UnPunto.ola", std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(mundo.CargarMapaOlas("Mapas\\UnPunto.ola"), 1);
    EXPECT_EQ(escenario.DarOlas(), nullptr) << "a record of one point";
    CargarTerrenoMuestra();
    ASSERT_EQ(mundo.CargarMapaOlas(agua_muestra::kFicheroOlas), 0);
    COlas* olas = escenario.DarOlas();
    ASSERT_NE(olas, nullptr);
    EXPECT_TRUE(olas->EstaRegistrado());
    ASSERT_NE(olas->DarTexturaDispositivo(0), nullptr);
    EXPECT_TRUE(olas->DarTexturaDispositivo(0)->TieneSuperficie());

    for (uint32_t tick = 1; tick <= 3; tick++) escenario.Update(tick);
    std::vector<prueba::TDibujo> tiras = ConIndices(Frame(), kIndicesTira);
    ASSERT_FALSE(tiras.empty()) << "the foam lines and the pre-run waves are in view";
    for (const prueba::TDibujo& tira : tiras) EXPECT_EQ(tira.NumVertices(), kVerticesTira);

    PerderYRecuperar();
    // The texture is asked for again instead of being kept from before the loss, so the test
    // allows either a refilled object or a new one.
    ASSERT_NE(olas->DarTexturaDispositivo(0), nullptr);
    EXPECT_TRUE(olas->DarTexturaDispositivo(0)->TieneSuperficie());
    EXPECT_FALSE(ConIndices(Frame(), kIndicesTira).empty());

    // The waves end with the scenery and leave the device.
    escenario.End();
    EXPECT_EQ(escenario.DarOlas(), nullptr);
}

}  // namespace
