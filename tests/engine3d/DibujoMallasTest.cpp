// The mesh renderers and the draw by mesh kind on the recording backend, which keeps every draw
// with its vertices, indices and world matrix. The camera sits at the origin looking along +z.
#include <gtest/gtest.h>

#include <vector>

#include "engine3d/EntornoModelos.h"
#include "engine3d/models/ContadorPoligonos.h"
#include "engine3d/models/DespachoMallas.h"
#include "engine3d/models/ObjetoGrafico.h"

namespace {

using prueba::Dibujos;
using prueba::TDibujo;

class DibujoMallasTest : public prueba::EntornoModelos {
protected:
    void TearDown() override {
        // The object is a member and is destroyed only after TearDown, so its instance has to let
        // go of the model before the base takes the model's surroundings down.
        objeto.DarInstancia().End();
        EntornoModelos::TearDown();
    }
    // Loads the model and shows its mesh at (0, 0, 5) in front of the camera.
    void Mostrar(const pba::TModeloPBA& datos, int32_t malla, int32_t flagsCarga = 0) {
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_EQ(Cargar(datos, flagsCarga), 0);
        ASSERT_EQ(objeto.Init(&modelo, nullptr), 0);
        objeto.PonerObjeto(malla);
        objeto.PonerTransformacion(TCuaternion{}, CrearVector3(0, 0, 5));
        // Empties the list last, so the tests count only the draws they ask for.
        Dibujos().clear();
    }
    int32_t Dibujar(int32_t filtro = kFiltroTodas) {
        return DibujarInstancia(&objeto.DarInstancia(), &pantalla.contexto, filtro);
    }
    int32_t DibujarColor(uint32_t color) {
        return DibujarInstanciaColor(&objeto.DarInstancia(), &pantalla.contexto, color,
                                     kFiltroTodas);
    }
    plat::RecordingDevice& Dispositivo() {
        // The cast is unchecked and holds because the display runs on the recording backend.
        return static_cast<plat::RecordingDevice&>(*pantalla.DarRenderDevice()->DarDispositivo());
    }
    // The caller must name the vertex type that matches the draw's format, since the bytes are
    // read as that type.
    template <class TVertice>
    static TVector3 Posicion(const TDibujo& dibujo, uint32_t i) {
        const TVertice v = dibujo.Vertice<TVertice>(i);
        return CrearVector3(v.x, v.y, v.z);
    }

    CObjetoGrafico objeto;
};

// Compares by component with a small tolerance, because blended and rotated positions carry
// rounding.
void Cerca(const TVector3& a, const TVector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(DibujoMallasTest, ThePassFilterSplitsOpaqueBlendedAndInMemorySubMeshes) {
    pba::TModeloPBA datos = prueba::ModeloBase();
    // Without bones nothing but the instance moves the mesh, so the world matrix checked at the
    // end is plainly its place (0, 0, 5).
    datos.huesos.clear();
    // Opaque 0x10021, blended 0x10022 (with the alpha mode's mark), kept in memory 0x80010022.
    datos.objetos[0].submallas = {prueba::Cuadrado(0, 0, 0xFF000001),
                                  prueba::Cuadrado(0, 1, 0xFF000002),
                                  prueba::Cuadrado(0, 3, 0xFF000003)};
    Mostrar(datos, 0);
    // Each sub-mesh carries its number in the low byte of its colour, which tells which ones a
    // filter let through and in what order.
    const struct {
        uint32_t filtro;
        std::vector<uint32_t> colores;
    } casos[] = {{kFiltroOpacas, {1}}, {kFiltroTransparentes, {2}}, {kFiltroEnMemoria, {3}},
                 {kFiltroTodas, {1, 2, 3}}};
    for (const auto& c : casos) {
        Dibujos().clear();
        ASSERT_EQ(Dibujar(int32_t(c.filtro)), kDibujoHecho);
        ASSERT_EQ(Dibujos().size(), c.colores.size()) << c.filtro;
        for (size_t i = 0; i < c.colores.size(); i++) {
            const TDibujo& d = Dibujos()[i];
            // The sub-meshes do not all use the same vertex layout, so the colour has to be read
            // through the type that the draw's format names.
            const uint32_t color = d.formato == kFormatoModelo
                                       ? d.Vertice<TVerticeModelo>(0).color
                                       : d.Vertice<TVerticeTextura>(0).color;
            EXPECT_EQ(color & 0xFF, c.colores[i]) << "filter " << c.filtro;
            EXPECT_EQ(d.indices.size(), 6u);
        }
    }
    // The in-memory sub-mesh goes through the pool of its 24-byte vertices.
    EXPECT_EQ(Dibujos()[2].formato, kFormatoXyzColorTex);
    Cerca(CrearVector3(Dibujos()[0].mundo.m[12], Dibujos()[0].mundo.m[13],
                       Dibujos()[0].mundo.m[14]),
          CrearVector3(0, 0, 5));
}

TEST_F(DibujoMallasTest, AVertexAnimatedSubMeshStartsAfterTheVerticesOfTheOnesBeforeIt) {
    pba::TModeloPBA datos = prueba::ModeloBase();
    datos.objetos.push_back(prueba::MallaAnimada({10, 20}));
    datos.objetos[1].submallas[0].tipoMaterial = 0;  // opaque
    datos.objetos[1].submallas[1].tipoMaterial = 1;  // blended
    Mostrar(datos, 1);
    // The filter passes over the first sub-mesh, but its 10 vertices still count for where the
    // second begins. If the offset grew only with the sub-meshes drawn, the first x would be 0 and
    // not 10.
    ASSERT_EQ(Dibujar(kFiltroTransparentes), kDibujoHecho);
    ASSERT_EQ(Dibujos().size(), 1u);
    EXPECT_EQ(Dibujos()[0].NumVertices(), 20u);
    EXPECT_FLOAT_EQ(Dibujos()[0].Vertice<TVerticeTextura>(0).x, 10.0f);
}

TEST_F(DibujoMallasTest, TheEngineOptionTurnsVertexTrackInterpolationOff) {
    pba::TModeloPBA datos = prueba::ModeloBase();
    datos.objetos.push_back(prueba::MallaAnimada({3}));
    // Two keys, at times 0 and 10, for three vertices of three bytes each. The second resize fills
    // only the nine new bytes, so key 0 is all 0 and key 1 all 200. The range 0 to 255 makes a
    // byte stand for its own value.
    pba::TPistaVerticesPBA pista{1, 3, {0, 0, 0}, {255, 255, 255}, {0, 10}, {}};
    pista.bytes.resize(9, 0);
    pista.bytes.resize(18, 200);
    datos.animaciones = {{"A", 10, {}, {pista}}};
    Mostrar(datos, 1);
    // Time 5 is halfway between the keys: with interpolation x is 100, without it the earlier
    // key's 0 stays.
    objeto.PonerAnimacion(0, 5, false, 1.0f);
    for (const auto& [flags, x] : {std::pair{0u, 100.0f}, std::pair{kMotorSinInterpolarVertices, 0.0f}}) {
        PonerFlagsMotor(flags);
        Dibujos().clear();
        ASSERT_EQ(Dibujar(), kDibujoHecho);
        ASSERT_EQ(Dibujos().size(), 1u);
        EXPECT_FLOAT_EQ(Dibujos()[0].Vertice<TVerticeTextura>(2).x, x) << flags;
    }
}

TEST_F(DibujoMallasTest, AWeightedSkinPositionWithoutASecondBoneFollowsTheFirst) {
    pba::TModeloPBA datos = prueba::ModeloBase();
    datos.objetos.push_back(prueba::MallaPonderada());
    // Bone 1 moves one unit along x; bone 0 stays.
    datos.animaciones = {{"A", 10,
                          {{0, kPistaRotacion, -1, {0, 0, 0}, {{0, {}, {}}}},
                           {1, kPistaRotacion, -1, {1, 1, 0}, {{0, {}, {}}}}},
                          {}}};
    Mostrar(datos, 1);
    objeto.PonerAnimacion(0, 0, false, 1.0f);
    // The counter is read and not reset, since the check is that this draw adds nothing to it.
    const uint32_t antes = DarPoligonosFrame();
    ASSERT_EQ(Dibujar(), kDibujoHecho);
    ASSERT_EQ(Dibujos().size(), 1u);
    const TDibujo& d = Dibujos()[0];
    EXPECT_EQ(d.formato, kFormatoModelo);
    // Weight 0.25 on bone 0 alone: the position only moves with the instance.
    Cerca(Posicion<TVerticeModelo>(d, 1), CrearVector3(1, 0, 5));
    // Half on bone 0, half on bone 1 (one unit along x from its rest).
    Cerca(Posicion<TVerticeModelo>(d, 2), CrearVector3(0.5f, 1, 5));
    // The skin draws in world space and is left out of the polygon count.
    EXPECT_EQ(d.mundo.m[14], 0.0f);
    EXPECT_EQ(DarPoligonosFrame(), antes);
}

TEST_F(DibujoMallasTest, BoneSkinsAndRigidMeshesFollowTheirBones) {
    pba::TModeloPBA datos = prueba::ModeloBase();
    datos.objetos.push_back(prueba::MallaHuesos());
    // A copy of mesh 0 under another name, which becomes mesh 2.
    pba::TObjetoPBA punta = datos.objetos[0];
    punta.nombre = "punta";
    datos.objetos.push_back(punta);
    Mostrar(datos, 1);
    ReiniciarPoligonosFrame();
    ASSERT_EQ(Dibujar(), kDibujoHecho);
    ASSERT_EQ(Dibujos().size(), 1u);
    // Without an animation the bones take their rest pose: the tip's triangle one unit up.
    Cerca(Posicion<TVerticeTextura>(Dibujos()[0], 4), CrearVector3(1, 1, 5));
    EXPECT_EQ(DarPoligonosFrame(), 2u);

    objeto.PonerObjeto(2);
    Dibujos().clear();
    ASSERT_EQ(Dibujar(), kDibujoHecho);
    ASSERT_EQ(Dibujos().size(), 1u);
    // The rigid mesh is moved by its world matrix, one unit up and 5 forward, whereas the bone
    // skin above had its vertices placed one by one.
    EXPECT_FLOAT_EQ(Dibujos()[0].mundo.m[13], 1.0f);
    EXPECT_FLOAT_EQ(Dibujos()[0].mundo.m[14], 5.0f);
    // The counter was not reset between the two draws: 2 from the skin and 2 more from this mesh.
    EXPECT_EQ(DarPoligonosFrame(), 4u);
}

TEST_F(DibujoMallasTest, InstancesWithoutModelOutOfViewOrPlacedAreNotDrawnHere) {
    CInstanciaModelo vacia;
    EXPECT_EQ(DibujarInstancia(&vacia, &pantalla.contexto, 0), kDibujoNo);
    EXPECT_EQ(DibujarInstanciaColor(&vacia, &pantalla.contexto, 0xFFFFFFFF, 0), kDibujoNo);

    Mostrar(prueba::ModeloBase(), 0);
    // The camera looks along +z, so at z = -50 the model is behind it and fails the sphere test.
    objeto.PonerTransformacion(TCuaternion{}, CrearVector3(0, 0, -50));
    EXPECT_EQ(Dibujar(), kDibujoNo);
    EXPECT_TRUE(Dibujos().empty());
    // Without the sphere test it draws wherever it is.
    EXPECT_EQ(DibujarColor(0xFFFFFFFF), kDibujoHecho);
    EXPECT_EQ(Dibujos().size(), 1u);

    Mostrar(prueba::ModeloBase(), 0, kCargaObjetosFijos);
    // A result of its own lets the caller tell a mesh of another kind from one that was out of
    // view.
    EXPECT_EQ(Dibujar(), kDibujoOtroTipo);
    EXPECT_TRUE(Dibujos().empty());
}

TEST_F(DibujoMallasTest, AVertexAnimatedMeshInAColourBlendsOnlyWhenTheColourIsTranslucent) {
    pba::TModeloPBA datos = prueba::ModeloBase();
    datos.objetos.push_back(prueba::MallaAnimada({3, 3}));
    // The material is opaque, so any blending has to come from the colour's alpha.
    datos.objetos[1].submallas[0].tipoMaterial = 0;  // opaque, 0x10021
    Mostrar(datos, 1);
    const struct {
        uint32_t color;
        uint32_t mezcla;
    } casos[] = {{0x80FFFFFF, 1}, {0xFFFFFFFF, 0}};
    for (const auto& c : casos) {
        Dibujos().clear();
        ASSERT_EQ(DibujarColor(c.color), kDibujoHecho);
        ASSERT_EQ(Dibujos().size(), 1u) << "only the first sub-mesh";
        EXPECT_EQ(Dibujos()[0].Vertice<TVerticeTextura>(1).color, c.color);
        // The state is read from the device after the draw, so it is the one the draw was made
        // with.
        EXPECT_EQ(Dispositivo().RenderState(plat::rs::AlphaBlendEnable), c.mezcla) << c.color;
    }
}

TEST_F(DibujoMallasTest, TheTextureSlotsGoIntoTheSubMeshStatesBeforeADraw) {
    pba::TModeloPBA datos = prueba::ModeloBase();
    datos.objetos[0].submallas[0].variantes = {"liso.tga"};
    Mostrar(datos, 0);
    // Picks variant 1, the texture added above, for sub-mesh 0 of this instance.
    objeto.PonerTextura(0, 1);
    ASSERT_EQ(Dibujar(), kDibujoHecho);
    CTextura* liso = nullptr;
    int32_t indice = -1;
    ASSERT_EQ(modelo.DarTexturaVariante(0, 0, 1, &liso, &indice), 0);
    // The state belongs to the model's sub-mesh, which instances of the model share, so a draw has
    // to write its own choice there first or it would show another instance's texture.
    EXPECT_EQ(modelo.DarSubmalla(0, 0)->estado.textura0, liso);
    // Without this the check above would also pass if the variant had simply come back as the
    // default texture.
    EXPECT_NE(liso, modelo.DarSubmalla(0, 0)->texturaDefecto);
}

}  // namespace
