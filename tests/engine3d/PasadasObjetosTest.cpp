// The frame's collection into texture batches, the object passes and the ground shadows, on the
// recording backend.
#include <gtest/gtest.h>

#include <algorithm>

#include "../tools/ModelosMuestra.h"
#include "engine3d/models/ContadorPoligonos.h"
#include "engine3d/models/MallasModelo.h"
#include "engine3d/models/Modelo.h"
#include "engine3d/scenery/LotesTextura.h"
#include "tests/engine3d/EscenarioObjetosPrueba.h"

namespace {

using mapa_objetos_muestra::Caja;
using prueba::Dibujos;
using prueba::EscenarioObjetosPrueba;

// Encolar looks for the texture's slot in the table of the pass and puts the new batch at the head
// of its chain, or opens a slot if there is none. Three batches of two textures therefore fill two
// slots, numbered in the order they were opened.
TEST(LotesTexturaTest, BatchesOfOneTextureChainInOneSlotLastQueuedFirst) {
    CLotesTextura lotes;
    lotes.Vaciar();
    TLote* primero = lotes.Encolar(kLotesDinamicos, 5, 1);
    TLote* otro = lotes.Encolar(kLotesDinamicos, -1, 1);
    TLote* segundo = lotes.Encolar(kLotesDinamicos, 5, 1);
    ASSERT_EQ(lotes.DarNumHuecos(kLotesDinamicos), 2);
    EXPECT_EQ(lotes.DarHueco(kLotesDinamicos, 0), segundo);
    EXPECT_EQ(segundo->siguiente, primero);
    EXPECT_EQ(primero->siguiente, nullptr);
    EXPECT_EQ(lotes.DarHueco(kLotesDinamicos, 1), otro);
    // Each pass keeps its own table: the same texture opens a slot of its own there, even with
    // an id far past a thousand.
    EXPECT_EQ(lotes.Encolar(kLotesMezclados, 5, 1)->ordinal, 0);
    EXPECT_EQ(lotes.Encolar(kLotesOpacos, 5000, 1)->ordinal, 0);
    // An id of -1 is accepted above and gets its own slot, while -2 is refused with null, so
    // callers must check the result.
    EXPECT_EQ(lotes.Encolar(kLotesOpacos, -2, 1), nullptr);
    // A new frame starts its slots afresh.
    lotes.Vaciar();
    TLote* nuevo = lotes.Encolar(kLotesDinamicos, 5, 2);
    // A link left over from before Vaciar would chain this batch to one whose pool entry may
    // already be in use again.
    EXPECT_EQ(nuevo->siguiente, nullptr);
    EXPECT_EQ(lotes.DarNumHuecos(kLotesDinamicos), 1);
}

TEST(LotesTexturaTest, GroupsPastThePoolAreNotQueued) {
    CLotesTextura lotes;
    lotes.Vaciar();
    // The batches are spread over seven chains, so what runs out is the pool they share and not
    // the room of one slot.
    for (int32_t i = 0; i < kNumLotes; i++) {
        ASSERT_NE(lotes.Encolar(kLotesOpacos, i % 7, 1), nullptr);
    }
    EXPECT_EQ(lotes.Encolar(kLotesOpacos, 3, 1), nullptr);
    // The refused call must not count as used, or the total would pass the size of the pool.
    EXPECT_EQ(lotes.DarUsados(), kNumLotes);
}

class PasadasObjetosTest : public EscenarioObjetosPrueba {
protected:
    void SetUp() override {
        EscenarioObjetosPrueba::SetUp();
        ASSERT_EQ(CargarTerreno(), 0);
    }
    // Creates a visible object at height 1. The checks are EXPECT because gtest's ASSERT macros
    // only work in functions returning void.
    CObjetoGrafico* Crear(const char* modelo, float x, float z) {
        int32_t id = -1;
        EXPECT_EQ(escenario.CrearObjetoGrafico(".\\OBJMAPA\\", modelo, &id, 0, nullptr), 0);
        CObjetoGrafico* objeto = escenario.DarObjetoGrafico(id);
        objeto->PonerVisible(true);
        objeto->PonerTransformacion(TCuaternion{}, CrearVector3(x, 1, z));
        return objeto;
    }
    // The draws from model vertex buffers, in order.
    static std::vector<prueba::TDibujo> DibujosModelo() {
        std::vector<prueba::TDibujo> salida;
        for (const prueba::TDibujo& d : Dibujos()) {
            // The vertex format tells model draws apart from the others of the frame, such as
            // ground overlays and shadows.
            if (d.formato == kFormatoModelo) {
                salida.push_back(d);
            }
        }
        return salida;
    }
    static std::vector<prueba::TDibujo> DibujosFormato(uint32_t formato) {
        std::vector<prueba::TDibujo> salida;
        std::copy_if(Dibujos().begin(), Dibujos().end(), std::back_inserter(salida),
                     [formato](const prueba::TDibujo& d) { return d.formato == formato; });
        return salida;
    }
};

TEST_F(PasadasObjetosTest, ObjectsOfOneTextureDrawInTheReverseOfTheirQueueing) {
    for (float x : {2.0f, 7.0f, 12.0f}) {
        Crear("roca", x, 12.0f);
    }
    MirarDesdeArriba(7, 12, 60);
    Dibujar(kRenderMapaCompleto);
    const auto dibujos = DibujosModelo();
    ASSERT_EQ(dibujos.size(), 3u);
    // m[12] is the x translation of the world matrix, which identifies each object. Queued as 2,
    // 7, 12 in one chain, they come out as 12, 7, 2.
    EXPECT_FLOAT_EQ(dibujos[0].mundo.m[12], 12.0f);
    EXPECT_FLOAT_EQ(dibujos[1].mundo.m[12], 7.0f);
    EXPECT_FLOAT_EQ(dibujos[2].mundo.m[12], 2.0f);
    EXPECT_EQ(escenario.DarLotes().DarNumHuecos(kLotesDinamicos), 1);
}

TEST_F(PasadasObjetosTest, ATintedRigidObjectIsNotDrawnAtAll) {
    Crear("roca", 7.0f, 12.0f)->PonerTinte(int32_t(0x80FF0000u));
    Dibujar(kRenderMapaCompleto);
    EXPECT_TRUE(DibujosModelo().empty());
    // The object is not lost: it is collected in the tinted list instead of the batches.
    EXPECT_EQ(escenario.DarTintados().size(), 1u);
}

TEST_F(PasadasObjetosTest, AnObjectOffTheGridIsDrawnOnlyInFramesItMoved) {
    CObjetoGrafico* objeto = Crear("roca", -1.0f, 12.0f);
    Dibujar();
    // Crear has just placed the object, which counts as a move, so the first frame draws it and
    // the second does not.
    EXPECT_EQ(DibujosModelo().size(), 1u);
    Dibujar();
    EXPECT_TRUE(DibujosModelo().empty());
    objeto->PonerTransformacion(TCuaternion{}, CrearVector3(-2, 1, 12));
    Dibujar();
    EXPECT_EQ(DibujosModelo().size(), 1u);
}

TEST_F(PasadasObjetosTest, ARecordInFourGridCellsIsBatchedOncePerFrame) {
    pba::TModeloPBA disco = mapa_objetos_muestra::Modelo(
        "disco", {mapa_objetos_muestra::Submalla({Caja(-0.5f, 0, -0.5f, 0.5f, 0.2f, 0.5f)},
                                                 0xFFFFFFFF, 0, 0)});
    // The radius is far larger than the box drawn, and the record stands at (5, 5), where four
    // cells of side 5 meet.
    disco.objetos[0].radio = 9.0f;
    EscribirModelo("disco", disco);
    ASSERT_EQ(CargarMapa({{0, "disco", 5, 0, 5, 0, 0}}), 0);
    const TRejillaObjetos& r = escenario.DarRejilla();
    int32_t celdas = 0;
    for (const TCeldaRejilla& c : r.celdas) {
        celdas += int32_t(c.estaticos.size());
    }
    // Makes sure the record really is in four cells; with a single one the test would pass without
    // proving anything.
    ASSERT_EQ(celdas, 4);
    // The second frame shows that the mark against repeats does not outlive its frame, as the
    // object would then vanish.
    for (int frame = 0; frame < 2; frame++) {
        Dibujar(kRenderMapaCompleto);
        EXPECT_EQ(DibujosModelo().size(), 1u) << frame;
    }
}

TEST_F(PasadasObjetosTest, TheWholeGridWalkCollectsEveryCellOnce) {
    // One object in the middle of every grid cell, the camera far above the whole map.
    for (int32_t z = 0; z < 13; z++) {
        for (int32_t x = 0; x < 13; x++) {
            // Cells are 5 wide, so 2.5 puts each object in the middle, away from the borders, with
            // one object to a cell.
            Crear("roca", float(5 * x) + 2.5f, float(5 * z) + 2.5f);
        }
    }
    MirarDesdeArriba(32, 32, 150);
    Dibujar(kRenderMapaCompleto);
    // 13 * 13 = 169: fewer would mean a cell left out, more a cell walked twice.
    EXPECT_EQ(DibujosModelo().size(), 169u);
}

TEST_F(PasadasObjetosTest, AGroundOverlaySlotPastOneBlockDrawsInSeveralCallsEachCounted) {
    // An overlay of 166 quads: three fit a block of 3,000 indices, the fourth goes in another.
    pba::TSubmallaPBA suelo;
    suelo.material = 1;
    suelo.tipoMaterial = mapa_objetos_muestra::kTipoSuelo;
    // Each quad has 6 indices, so one overlay has 996. Three make 2988, and a fourth would reach
    // 3984, past the block of 3000.
    for (int32_t q = 0; q < 166; q++) {
        const float x = float(q % 13) * 0.1f, z = float(q / 13) * 0.1f;
        // The base vertex of the quad, added to its corner numbers below. The last one is 660,
        // well within 16 bits.
        const uint16_t b = uint16_t(suelo.vertices.size());
        for (float dx : {0.0f, 0.1f}) {
            for (float dz : {0.0f, 0.1f}) {
                suelo.vertices.push_back({x + dx, 0.02f, z + dz, 0, 1, 0, 0x80FFFFFF, 0, 0});
            }
        }
        // Corners are pushed with z changing fastest, so 0 and 3 are opposite: the two triangles
        // share that diagonal.
        for (uint16_t i : {0, 1, 3, 0, 3, 2}) {
            suelo.indices.push_back(uint16_t(b + i));
        }
    }
    EscribirModelo("mancha", mapa_objetos_muestra::Modelo("mancha", {suelo}));
    // Five records are placed but only four overlays are expected, since the one flagged
    // kSinSombra draws none.
    ASSERT_EQ(CargarMapa({{0, "mancha", 20, 0, 20, 0, 0},
                          {0, "mancha", 22, 0, 20, 0, 0},
                          {0, "mancha", 20, 0, 22, 0, 0},
                          {0, "mancha", 22, 0, 22, 0, 0},
                          {mapa_objetos_muestra::kSinSombra, "mancha", 21, 0, 21, 0, 0}}),
              0);
    // Hides the ground so that its polygons do not enter the frame's count checked below.
    escenario.PonerTerrenoMostrado(false);
    MirarDesdeArriba(21, 21);
    Dibujar();
    const auto dibujos = DibujosFormato(kFormatoXyzColorTex);
    ASSERT_EQ(dibujos.size(), 2u);
    EXPECT_EQ(dibujos[0].indices.size(), 2988u);
    EXPECT_EQ(dibujos[1].indices.size(), 996u);
    // 3984 indices make 1328 triangles, which are 4 overlays of 166 quads with 2 each. Counting
    // only one of the calls would fall short.
    EXPECT_EQ(DarPoligonosFrame(), (2988u + 996u) / 3);
}

// --- shadows ---

// The sample soldiers' skins under "OBJ\\" besides the decoration.
class PielesTest : public PasadasObjetosTest {
protected:
    // Adds the soldiers to the data of the base fixture in the same folder; the second step is
    // skipped if the first fails.
    bool GenerarDatos(std::string& error) override {
        return PasadasObjetosTest::GenerarDatos(error) &&
               modelos_muestra::GenerarModelos(carpeta.Ruta(), error);
    }
    // A tint of 0 means none, and PonerTinte is then not called at all.
    CObjetoGrafico* Soldado(float x, float z, uint32_t tinte = 0) {
        int32_t id = -1;
        EXPECT_EQ(escenario.CrearObjetoGrafico(".\\OBJ\\", "velite", &id, 0, nullptr), 0);
        CObjetoGrafico* objeto = escenario.DarObjetoGrafico(id);
        objeto->PonerVisible(true);
        objeto->PonerTransformacion(TCuaternion{}, CrearVector3(x, 1, z));
        if (tinte != 0) {
            objeto->PonerTinte(int32_t(tinte));
        }
        return objeto;
    }
    // The cast is unchecked and valid only for an object whose shown mesh is a skin, as the
    // soldiers' is. The reference is into the object's own mesh, so it must not outlive it.
    static const TMallaHuesos& Piel(CObjetoGrafico* soldado) {
        return *static_cast<const TMallaHuesos*>(
            soldado->DarInstancia().DarObjetoMostrado()->malla.get());
    }
    // The draws of that many vertices and indices.
    static std::vector<prueba::TDibujo> DibujosDeTamano(uint32_t vertices, size_t indices) {
        std::vector<prueba::TDibujo> salida;
        std::copy_if(Dibujos().begin(), Dibujos().end(), std::back_inserter(salida),
                     [&](const prueba::TDibujo& d) {
                         // Merged draws are recognised by size alone: n soldiers give n times the
                         // vertices and indices of the sub-mesh.
                         return d.NumVertices() == vertices && d.indices.size() == indices;
                     });
        return salida;
    }
};

TEST_F(PielesTest, SoldiersOfOneModelDrawEachSkinSubMeshInOneCallInTheirQueueOrder) {
    // The x positions in the order expected in the buffer. The soldiers are created from the far
    // end of this array, as 2, 7, 12, and the chain reverses them.
    const float xs[] = {12.0f, 7.0f, 2.0f};
    CObjetoGrafico* soldados[3];
    for (int i = 0; i < 3; i++) {
        // The batches of a texture chain are drawn last queued first.
        soldados[i] = Soldado(xs[2 - i], 12.0f);
    }
    const TMallaHuesos& piel = Piel(soldados[0]);
    ASSERT_GE(piel.submallas.size(), 2u);
    MirarDesdeArriba(7, 12, 60);
    Dibujar(kRenderMapaCompleto);
    for (const TSubmallaHuesos& s : piel.submallas) {
        const auto dibujos = DibujosDeTamano(3 * uint32_t(s.numVertices), 3 * s.indices.size());
        ASSERT_EQ(dibujos.size(), 1u) << "one call for the three soldiers";
        const prueba::TDibujo& d = dibujos[0];
        for (uint32_t k = 0; k < 3; k++) {
            // Each soldier's vertices in turn, moved to where it stands, its triangles after the
            // soldier's before it.
            const auto v = d.Vertice<TVerticeTextura>(k * uint32_t(s.numVertices));
            // The vertex need not lie on the soldier's origin, hence the 1.5. Soldiers stand 5
            // apart, so the margin cannot mistake one for its neighbour.
            EXPECT_NEAR(v.x, xs[k], 1.5f) << k;
            // The indices of soldier k are raised by the vertices of those before it; without that
            // every triangle would refer to the first soldier.
            EXPECT_EQ(d.indices[k * s.indices.size()], s.indices[0] + k * uint32_t(s.numVertices));
        }
    }
}

TEST_F(PielesTest, ATintedSoldierKeepsItsSilhouetteAndBreaksNoOtherSoldiersBatch) {
    Soldado(2.0f, 12.0f);
    CObjetoGrafico* tintado = Soldado(7.0f, 12.0f, 0x80FF0000u);
    CObjetoGrafico* ultimo = Soldado(12.0f, 12.0f);
    MirarDesdeArriba(7, 12, 60);
    Dibujar(kRenderMapaCompleto);
    // The tinted list takes one entry per sub-mesh, not one per soldier.
    EXPECT_EQ(escenario.DarTintados().size(), Piel(tintado).submallas.size());
    const TSubmallaHuesos& s = Piel(ultimo).submallas[0];
    // The tinted soldier was created between the other two, yet these still share one call of
    // twice the size.
    EXPECT_EQ(DibujosDeTamano(2 * uint32_t(s.numVertices), 2 * s.indices.size()).size(), 1u);
}

class SombrasTest : public PasadasObjetosTest {
protected:
    // Both shadow settings get the same kind, so a test's result does not depend on which one the
    // pass reads.
    CObjetoGrafico* Sombra(int32_t tipo, float x, float z) {
        CObjetoGrafico* o = Crear("roca", x, z);
        o->PonerSombras(tipo, tipo);
        return o;
    }
};

TEST_F(SombrasTest, BlobsGoOutInCallsOfAtMostTwoHundredQuads) {
    CObjetoGrafico* o = Sombra(3, 10, 10);
    // The same object listed 450 times is enough, as the pass draws a quad for each entry: 200,
    // 200 and 50.
    const std::vector<CObjetoGrafico*> lista(450, o);
    // Clears what earlier calls recorded, so that the indices below refer to this pass alone.
    Dibujos().clear();
    escenario.DibujarSombrasBlob(&pantalla.contexto, lista);
    ASSERT_EQ(Dibujos().size(), 3u);
    EXPECT_EQ(Dibujos()[0].indices.size(), 200u * 6);
    EXPECT_EQ(Dibujos()[1].indices.size(), 200u * 6);
    EXPECT_EQ(Dibujos()[2].indices.size(), 50u * 6);
    // Cell 3 of the atlas: the fourth column of the first row.
    const auto v = Dibujos()[0].Vertice<TVerticeTextura>(0);
    EXPECT_FLOAT_EQ(v.u, 0.75f);
    EXPECT_FLOAT_EQ(v.v, 0.0f);
    EXPECT_EQ(v.color, 0xFFFFFFFFu);
}

TEST_F(SombrasTest, AFaintBlobGivesNoQuad) {
    CObjetoGrafico* o = Sombra(0, 10, 10);
    // 0.003 of 255 is about 0.77, less than one step of an 8 bit alpha, so the quad would not be
    // seen.
    o->PonerIntensidadSombra(0.003f);
    Dibujos().clear();
    escenario.DibujarSombrasBlob(&pantalla.contexto, {o});
    EXPECT_TRUE(Dibujos().empty());
}

TEST_F(SombrasTest, ABlobFollowingASlopeTakesItsCentresHeightForEveryCorner) {
    CObjetoGrafico* o = Sombra(0, 47.0f, 14.0f);
    o->PonerTamanyoSombra(1.5f, 1.5f);
    o->PonerSombraSigueTerreno(true);
    Dibujos().clear();
    escenario.DibujarSombrasBlob(&pantalla.contexto, {o});
    ASSERT_EQ(Dibujos().size(), 1u);
    const float centro = escenario.DarTerrenoVisual()->DarAltura(47.0f, 14.0f);
    // The blob reaches 1.5 to each side, so 45.5 is the x of one edge. On level ground corner
    // heights would match the centre's anyway and the test would prove nothing.
    ASSERT_NE(centro, escenario.DarTerrenoVisual()->DarAltura(45.5f, 14.0f)) << "not a slope";
    for (uint32_t i = 0; i < 4; i++) {
        EXPECT_FLOAT_EQ(Dibujos()[0].Vertice<TVerticeTextura>(i).y, centro) << i;
    }
}

TEST_F(SombrasTest, KindsPastTheStructureShapesDrawNothingButAreBlobsWhenTinted) {
    // The structure shapes tested below are 128, 129 and 130; 131 is the first kind past them.
    CObjetoGrafico* o = Sombra(131, 10, 10);
    Dibujos().clear();
    escenario.DibujarSombrasEstructuras(&pantalla.contexto, {o});
    EXPECT_TRUE(Dibujos().empty());
    escenario.DibujarSombrasBlob(&pantalla.contexto, {o});
    ASSERT_EQ(Dibujos().size(), 1u);
    const auto v = Dibujos()[0].Vertice<TVerticeTextura>(0);
    // 131 is 32 * 4 + 3: column 3 gives u = 0.75, and 32 rows of an eighth each give v = 4.
    EXPECT_FLOAT_EQ(v.u, 0.75f);
    EXPECT_FLOAT_EQ(v.v, 4.0f);
}

TEST_F(SombrasTest, StructureShapesDrawPenumbraAndMainCopyInOneStrip) {
    struct TCaso {
        int32_t tipo;
        float mitad;
        size_t llamadas;
        uint32_t vertices;
        float primeraU;
    };
    // Kind 130 appears twice because its first u depends on the size: 0.25 for a half side of 2
    // and 0.5 for one of 5. Kind 129 is the one split into several calls, four strips of 16
    // vertices.
    const TCaso casos[] = {{128, 2.0f, 1, 40, 0.0f},
                           {129, 2.0f, 4, 16, 0.0f},
                           {130, 2.0f, 1, 52, 0.25f},
                           {130, 5.0f, 1, 52, 0.5f}};
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.tipo);
        CObjetoGrafico* o = Sombra(c.tipo, 20, 20);
        o->PonerTamanyoSombra(c.mitad, c.mitad);
        Dibujos().clear();
        escenario.DibujarSombrasEstructuras(&pantalla.contexto, {o});
        ASSERT_EQ(Dibujos().size(), c.llamadas);
        EXPECT_EQ(Dibujos()[0].tipo, plat::Primitive::TriangleStrip);
        ASSERT_EQ(Dibujos()[0].NumVertices(), c.vertices);
        const auto penumbra = Dibujos()[0].Vertice<TVerticeTextura>(0);
        // Each strip has the penumbra in its first half and the main copy in the second, vertex
        // for vertex, so half the count leads to the matching corner.
        const auto principal = Dibujos()[0].Vertice<TVerticeTextura>(c.vertices / 2);
        EXPECT_FLOAT_EQ(penumbra.u, c.primeraU);
        // The penumbra is black with an alpha of 63, about a quarter, against the full alpha of
        // the main copy. It lies 0.1 further along x.
        EXPECT_EQ(penumbra.color, 63u << 24);
        EXPECT_EQ(principal.color >> 24, 0xFFu);
        EXPECT_NEAR(penumbra.x - principal.x, 0.1f, 1e-4f);
    }
}

TEST_F(SombrasTest, TheFramesShadowPassDrawsTheBlobsOfObjectsInView) {
    Sombra(0, 20, 20);
    // Kind -1 gives no shadow, so of the two objects in view only the first is collected.
    Sombra(-1, 22, 20);
    MirarDesdeArriba(21, 20);
    // Runs the whole frame, so the list is filled by the collection itself and not handed over by
    // the test.
    Dibujar();
    EXPECT_EQ(escenario.DarSombrasBlob().size(), 1u);
    EXPECT_EQ(DibujosFormato(kFormatoXyzColorTex).size(), 1u);
}

}  // namespace
