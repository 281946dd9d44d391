// The scenery's fog map over a recording display: the sample map's mist loaded over its terrain,
// stepped and drawn by the effects list, lit by the terrain, kept empty and registered when its
// file is missing, and replaced by a second load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EscenarioPrueba.h"
#include "../tools/NieblaMuestra.h"
#include "engine3d/atmosphere/Niebla.h"
#include "engine3d/effects/ListaEfectos.h"
#include "engine3d/terrain/TerrenoVisual.h"

namespace {

class EscenarioVisualNieblaTest : public prueba::EscenarioPrueba {
protected:
    bool GenerarDatos(std::string& error) override {
        return niebla_muestra::GenerarNiebla(carpeta.Ruta(), error);
    }
    void SetUp() override {
        prueba::EscenarioPrueba::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        IniciarEscenario(7);
        CargarTerrenoMuestra();
    }

    // A frame looking north up the river from the south edge, its draws recorded.
    std::vector<prueba::TDibujo> Frame() {
        Mirar(CrearVector3(28, 25, -8), CrearVector3(28, 0, 30));
        return DibujarFrame();
    }
    struct TDibujoParche {
        prueba::TDibujo dibujo;
        const TParcheNiebla* parche;
    };
    // The draws of the fog's patches, each with its patch: textured world vertices with the
    // patch's indices and first point.
    static std::vector<TDibujoParche> DeNiebla(const std::vector<prueba::TDibujo>& dibujos,
                                               const CNiebla& niebla) {
        std::vector<TDibujoParche> salida;
        for (const prueba::TDibujo& dibujo : dibujos) {
            if (dibujo.formato != kFormatoXyzColorTex || dibujo.NumVertices() == 0) continue;
            const auto primero = dibujo.Vertice<TVerticeTextura>(0);
            for (const TParcheNiebla& parche : niebla.DarParches()) {
                if (dibujo.indices == parche.indices && parche.vertices[0].x == primero.x &&
                    parche.vertices[0].z == primero.z) {
                    salida.push_back({dibujo, &parche});
                }
            }
        }
        return salida;
    }

};

TEST_F(EscenarioVisualNieblaTest, TheSampleMistDriftsOverTheRiverLitByTheTerrain) {
    IEscenarioVisual& mundo = escenario;
    ASSERT_EQ(mundo.CargarMapaNiebla(niebla_muestra::kFicheroNiebla), 0);
    CNiebla* niebla = escenario.DarNiebla();
    ASSERT_NE(niebla, nullptr);
    CListaEfectos* lista = escenario.DarListaEfectos();
    EXPECT_TRUE(lista->IsRegistrado(niebla->DarIdRegistro()));
    ASSERT_EQ(niebla->DarParches().size(), 2u);
    const TVerticeNiebla& v = niebla->DarParches()[0].vertices[5];
    EXPECT_EQ(v.luz, alturas.DarIndiceMuestra(v.x, v.z));

    // The west bank unseen: the mist over it is darkened, its alpha kept.
    CTerrenoVisual* terreno = escenario.DarTerrenoVisual();
    for (int32_t z = 0; z < escenario_muestra::kLadoMapa; z++) {
        for (int32_t x = 0; x < 24; x++) terreno->PonerCeldaVisible(x, z, false);
    }
    terreno->MarcarCambiado();
    for (uint32_t tick = 1; tick <= 3; tick++) escenario.Update(tick);
    EXPECT_EQ(niebla->DarTicks(), 3u);
    const std::vector<TDibujoParche> dibujos = DeNiebla(Frame(), *niebla);
    EXPECT_EQ(niebla->DarTicks(), 0u);
    ASSERT_FALSE(dibujos.empty());
    const TParcheNiebla& dibujado = *dibujos[0].parche;
    EXPECT_TRUE(dibujado.visible);
    const uint8_t* brillos = terreno->DarMalla().brillos;
    bool oscurecido = false;
    for (uint32_t i = 0; i < dibujos[0].dibujo.NumVertices(); i++) {
        const TVerticeNiebla& fichero = dibujado.vertices[i];
        const auto dibujo = dibujos[0].dibujo.Vertice<TVerticeTextura>(i);
        const int32_t luz = brillos[fichero.luz];
        const uint32_t esperado = (fichero.color & 0xFF000000u) |
                                  uint32_t((fichero.rojo * luz) >> 8) << 16 |
                                  uint32_t((fichero.verde * luz) >> 8) << 8 |
                                  uint32_t((fichero.azul * luz) >> 8);
        ASSERT_EQ(dibujo.color, esperado) << i;
        oscurecido = oscurecido || luz < 200;
    }
    EXPECT_TRUE(oscurecido) << "some of the mist lies over unseen ground";
}

TEST_F(EscenarioVisualNieblaTest, AMissingFileIsReportedAndLeavesAnEmptyRegisteredFog) {
    IEscenarioVisual& mundo = escenario;
    CListaEfectos* lista = escenario.DarListaEfectos();
    const int32_t antes = lista->DarNumRegistradas();
    EXPECT_EQ(mundo.CargarMapaNiebla("Mapas\\NoHay.nie"), 1);
    CNiebla* niebla = escenario.DarNiebla();
    ASSERT_NE(niebla, nullptr);
    EXPECT_TRUE(niebla->DarParches().empty());
    EXPECT_TRUE(lista->IsRegistrado(niebla->DarIdRegistro()));
    EXPECT_TRUE(DeNiebla(Frame(), *niebla).empty());

    // A second load takes the fog out of the list before it joins again.
    ASSERT_EQ(mundo.CargarMapaNiebla(niebla_muestra::kFicheroNiebla), 0);
    EXPECT_EQ(escenario.DarNiebla(), niebla);
    EXPECT_EQ(lista->DarNumRegistradas(), antes + 1);
    EXPECT_EQ(niebla->DarParches().size(), 2u);

    // The fog goes with the scenery, before its list.
    escenario.End();
    EXPECT_EQ(escenario.DarNiebla(), nullptr);
}

}  // namespace
