// Structures under the fog of war: the remembered copy, the waiting ground colours and their
// darkened drawing.
#include <gtest/gtest.h>

#include "engine3d/scenery/ObjetoGraficoConMemoria.h"
#include "tests/engine3d/EscenarioObjetosPrueba.h"

namespace {

using mapa_objetos_muestra::Caja;
using prueba::EscenarioObjetosPrueba;

// The fixture puts one structure on ground marked unseen, so a test begins with it remembered:
// what is shown is the copy, not the live object. Its model has two meshes, "entera" at index 0
// and "rota" at index 1, and the tests tell copy and live object apart by these indices.
class ObjetoGraficoConMemoriaTest : public EscenarioObjetosPrueba {
protected:
    static constexpr int32_t kFramesAbrir = 8;
    void SetUp() override {
        EscenarioObjetosPrueba::SetUp();
        ASSERT_EQ(CargarTerreno(), 0);
        pba::TModeloPBA casa = mapa_objetos_muestra::Modelo(
            "entera", {mapa_objetos_muestra::Submalla({Caja(-1, 0, -1, 1, 1, 1)}, 0xFFFFFFFF, 0, 0)});
        casa.objetos.push_back(modelos_muestra::ObjetoRigido(
            "rota", {mapa_objetos_muestra::Submalla({Caja(-1, 0, -1, 1, 0.3f, 1)}, 0xFFFFFFFF, 0,
                                                    0)}));
        casa.animaciones.push_back(pba::TAnimacionPBA{"ABRIR", kFramesAbrir, {}, {}});
        // The model has to be written before CrearObjetoConMemoria asks for it by name: a name
        // without a model gives -1 instead of an id, and the check on id would stop the test.
        EscribirModelo("casa", casa);
        // The sample terrain starts seen: the player has seen nothing yet here.
        CTerrenoVisual* terreno = escenario.DarTerrenoVisual();
        for (int32_t z = 0; z < terreno->DarFilas(); z++) {
            for (int32_t x = 0; x < terreno->DarColumnas(); x++) {
                terreno->PonerCeldaVisible(x, z, false);
            }
        }
        const int32_t id = escenario.CrearObjetoConMemoria(".\\OBJMAPA\\", "casa", false);
        ASSERT_GT(id, 0);
        objeto = escenario.DarObjetoConMemoria(id);
        ASSERT_EQ(escenario.BuscarObjetoConMemoria(id), objeto);
        objeto->PonerGeometria("entera");
        objeto->PonerVisible(true);
        objeto->PonerTransformacion(TCuaternion{}, CrearVector3(20, 0, 20));
        objeto->Sincronizar();
    }
    // Marks the 7 by 7 cells from 17 to 23, three to each side of cell 20, then updates the scene
    // once, so a test reads the structure's state only after the whole block has changed.
    void Ver(bool visto) {
        for (int32_t z = 17; z < 24; z++) {
            for (int32_t x = 17; x < 24; x++) {
                escenario.DarTerrenoVisual()->PonerCeldaVisible(x, z, visto);
            }
        }
        escenario.Update(1);
    }

    CObjetoGraficoConMemoria* objeto = nullptr;
};

TEST_F(ObjetoGraficoConMemoriaTest, AMeshChangedOutOfSightShowsOnlyOnceACellIsSeen) {
    EXPECT_TRUE(objeto->IsRecordado()) << "placed on unseen ground";
    Ver(true);
    EXPECT_FALSE(objeto->IsRecordado());
    Ver(false);
    // On unseen ground the new mesh reaches the live object alone: DarObjeto gives 1 while the
    // copy and the shown object stay at 0, until Ver(true) brings the shown one to 1.
    objeto->PonerGeometria("rota");
    EXPECT_EQ(objeto->DarMostrado()->DarObjeto(), 0);
    EXPECT_EQ(objeto->DarObjetoCopia(), 0);
    EXPECT_EQ(objeto->DarObjeto(), 1);
    Ver(true);
    EXPECT_EQ(objeto->DarMostrado()->DarObjeto(), 1);
}

TEST_F(ObjetoGraficoConMemoriaTest, GroundColoursSetOutOfSightReachTheTerrainOnceWhenSeen) {
    CTerrenoVisual* terreno = escenario.DarTerrenoVisual();
    const std::vector<uint32_t> colores(9, 0xFF102030);
    // The record holds a bare pointer into colores, so the vector must outlive its use. All nine
    // values are alike, so the check does not depend on which of them lands on (41, 41).
    const TEstadoSuelo suelo{20, 20, 1, 1, colores.data()};
    const uint32_t antes = terreno->DarColorBase(41, 41);
    objeto->PonerEstadoSuelo(&suelo);
    EXPECT_EQ(terreno->DarColorBase(41, 41), antes);
    Ver(true);
    EXPECT_EQ(terreno->DarColorBase(41, 41) & 0xFFFFFF, 0x102030u);
    // The same record again while seen is not applied again.
    terreno->PonerColorBase(0x00445566, 41, 41);
    // The colour written by hand just before acts as a marker: if the same record were applied a
    // second time, 0x102030 would replace 0x445566.
    objeto->PonerEstadoSuelo(&suelo);
    Ver(true);
    EXPECT_EQ(terreno->DarColorBase(41, 41) & 0xFFFFFF, 0x445566u);
}

TEST_F(ObjetoGraficoConMemoriaTest, PlacedOnUnseenGroundWithTheCopyHiddenItShowsNothing) {
    objeto->Colocar(true);
    EXPECT_TRUE(objeto->IsRecordado());
    EXPECT_FALSE(objeto->DarMostrado()->IsVisible());
    EXPECT_TRUE(objeto->DarVivo()->IsVisible());
}

TEST_F(ObjetoGraficoConMemoriaTest, AnEmptyCoveredRectangleIsAlwaysHidden) {
    Ver(true);
    EXPECT_FALSE(escenario.EstaOculto(objeto->DarVivo()));
    // One size is negative, so the rectangle covers no cell. It counts as hidden although the
    // ground around it has just been marked seen, which the check before this line confirms.
    objeto->DarVivo()->PonerCeldas(20, 20, 2, -2);
    EXPECT_TRUE(escenario.EstaOculto(objeto->DarVivo()));
}

TEST_F(ObjetoGraficoConMemoriaTest, AnUnseenObjectIsDrawnLitSoTheHalfGreyAmbientDarkensIt) {
    uint8_t dibujado = 0;
    // The object sets this byte to 1 when it is drawn, which proves that the states compared below
    // come from a frame with the structure in view.
    objeto->PonerReferenciaDibujo(&dibujado);
    MirarDesdeArriba(20, 20);
    Dibujar();
    EXPECT_EQ(dibujado, 1);
    const auto estados = plat::RecordingGfx::Calls("SetRenderState 137");
    ASSERT_FALSE(estados.empty());
    EXPECT_EQ(estados.front(), "SetRenderState 137 1");
    Ver(true);
    Dibujar();
    for (const std::string& e : plat::RecordingGfx::Calls("SetRenderState 137")) {
        EXPECT_EQ(e, "SetRenderState 137 0");
    }
}

TEST_F(ObjetoGraficoConMemoriaTest, AShadowSwitchedOffComesBackWithTheKindLastSet) {
    ASSERT_TRUE(objeto->IsRecordado()) << "the copy is the one shown";
    objeto->PonerTipoSombra(7);
    EXPECT_EQ(objeto->DarTipoSombra(), 7);
    EXPECT_EQ(objeto->DarTipoSombraGuardado(), 7);
    // Switching off changes the kind in use to -1 on both the live object and the shown copy; the
    // saved 7 is what PonerSombra(true) restores.
    objeto->PonerSombra(false);
    EXPECT_EQ(objeto->DarTipoSombra(), -1);
    EXPECT_EQ(objeto->DarMostrado()->DarTipoSombra(), -1);
    EXPECT_EQ(objeto->DarTipoSombraGuardado(), 7) << "the kind is kept while off";
    objeto->PonerSombra(true);
    EXPECT_EQ(objeto->DarTipoSombra(), 7);
    EXPECT_EQ(objeto->DarMostrado()->DarTipoSombra(), 7);
}

TEST_F(ObjetoGraficoConMemoriaTest, AnimationsAndObjectRecordsAreTheLiveObjects) {
    const int32_t abrir = objeto->DarIndiceAnimacion("ABRIR");
    ASSERT_GE(abrir, 0);
    EXPECT_EQ(objeto->DarNumFrames(abrir), kFramesAbrir);
    EXPECT_EQ(objeto->DarNumFrames(-1), 0);
    objeto->PonerAnimacionPorNombre("ABRIR", 2, true, 1.0f);
    EXPECT_EQ(objeto->DarAnimacion(), abrir);
    EXPECT_EQ(objeto->DarFrame(), 2);
    // An unknown name does not leave "ABRIR" playing: the animation index drops to -1.
    objeto->PonerAnimacionPorNombre("NINGUNA", 0, false, 1.0f);
    EXPECT_EQ(objeto->DarAnimacion(), -1);

    const TMallaModelo* rota = objeto->DarRegistroObjeto(1);
    ASSERT_NE(rota, nullptr);
    EXPECT_STREQ(rota->nombre.texto, "rota");
    EXPECT_EQ(objeto->DarRegistroObjeto(5), nullptr);
}

TEST_F(ObjetoGraficoConMemoriaTest, AReleasedIdFindsNothing) {
    const int32_t id = escenario.CrearObjetoConMemoria(".\\OBJMAPA\\", "casa", false);
    escenario.LiberarObjetoConMemoria(id);
    EXPECT_EQ(escenario.BuscarObjetoConMemoria(id), nullptr);
    EXPECT_EQ(escenario.CrearObjetoConMemoria(".\\OBJMAPA\\", "no_existe", false), -1);
}

}  // namespace
