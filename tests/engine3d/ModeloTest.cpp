/*
 * Writes sample models to disk, loads them and checks what the model then holds: mesh kinds, state
 * words, textures, bones, tracks and buffer room. Most tests start from `ModeloBase`, change a
 * field or add a mesh, and pass the result to `Cargar`, which writes and loads it into the one
 * `modelo` of the fixture. That object is loaded again and again within a test, so each load has
 * to replace what the last one left. The last tests feed damaged and shortened files, which must
 * give 1.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine3d/EntornoModelos.h"
#include "base/SistemaFicheros.h"
#include "platform/GfxMemory.h"
#include "tests/CarpetasPrueba.h"

namespace {

using prueba::Cuadrado;
using prueba::ModeloBase;

class ModeloTest : public prueba::EntornoModelos {
protected:
    // The model with one more object.
    static pba::TModeloPBA Con(pba::TObjetoPBA objeto) {
        pba::TModeloPBA datos = ModeloBase();
        datos.objetos.push_back(std::move(objeto));
        return datos;
    }
    // The cast is unchecked, so the object must be of kind `kMallaEstatica`; a load with
    // `kCargaObjetosFijos` makes it a `TMallaFija` instead.
    TMallaEstatica& Estatica(int32_t objeto) {
        return *static_cast<TMallaEstatica*>(modelo.DarRegistroObjeto(objeto));
    }
    // Vertex i of a kind-1 sub-mesh's buffer room, from its first vertex.
    static TVerticeModelo VerticeBuffer(const TSubmallaEstatica& s, uint32_t i) {
        // Reads the bytes behind the buffer without a lock, which works because the test device
        // hands out memory buffers. Several sub-meshes can lie in one buffer, hence the offset by
        // `primerVertice`. With darkened copies, `i` from `numVertices` on reaches them.
        const auto* memoria =
            static_cast<const plat::MemoryVertexBuffer*>(s.compartido->buffer.DarBuffer());
        TVerticeModelo v;
        std::memcpy(&v, memoria->Data() + (s.primerVertice + i) * sizeof(v), sizeof(v));
        return v;
    }
};

TEST_F(ModeloTest, LoadsEveryMeshKindWithItsNamesAndAdvancesTheLoadingScreen) {
    pba::TModeloPBA datos = ModeloBase();
    datos.objetos.push_back(prueba::MallaPonderada());
    datos.objetos.push_back(prueba::MallaAnimada({3, 4}));
    datos.objetos.push_back(prueba::MallaHuesos());
    datos.animaciones = {{"ANDAR", 660, {}, {}}, {"CORRER", 462, {}, {}}};
    ASSERT_EQ(Cargar(datos), 0);

    EXPECT_TRUE(modelo.IsCargado());
    EXPECT_STREQ(modelo.DarNombre(), "prueba");
    EXPECT_EQ(modelo.DarNumHuesos(), 2);
    EXPECT_EQ(modelo.DarNumObjetos(), 4);
    const int32_t tipos[] = {kMallaEstatica, kMallaPonderada, kMallaAnimada, kMallaHuesos};
    for (int32_t i = 0; i < 4; i++) {
        EXPECT_EQ(modelo.DarTipoObjeto(i), tipos[i]);
    }
    EXPECT_EQ(modelo.DarIndiceObjeto("huesos"), 3);
    // An unknown or null object name gives 0, the same answer as the first object's own name, so 0
    // does not prove that the name exists. Bones behave alike; only animations answer -1.
    EXPECT_EQ(modelo.DarIndiceObjeto("ninguno"), 0);
    EXPECT_EQ(modelo.DarIndiceObjeto(nullptr), 0);
    EXPECT_EQ(modelo.DarIndiceHueso("punta"), 1);
    EXPECT_EQ(modelo.DarIndiceHueso("ninguno"), 0);
    EXPECT_EQ(modelo.DarIndiceAnimacion("CORRER"), 1);
    // Animation names are compared with their case.
    EXPECT_EQ(modelo.DarIndiceAnimacion("correr"), -1);
    EXPECT_EQ(modelo.DarIndiceAnimacion(nullptr), -1);
    EXPECT_TRUE(modelo.ExisteAnimacion("ANDAR"));
    EXPECT_EQ(modelo.BuscarAnimacion("SALTAR"), nullptr);
    EXPECT_EQ(modelo.DarAnimacion(2), nullptr);
    EXPECT_EQ(modelo.DarAnimacion(-1), nullptr);
    ASSERT_NE(modelo.DarAnimacion(0), nullptr);
    EXPECT_EQ(modelo.DarAnimacion(0)->numFrames, 660);
    // Bones without a track chunk keep an empty one.
    EXPECT_EQ(modelo.DarAnimacion(0)->pistas.size(), 2u);
    EXPECT_EQ(modelo.DarAnimacion(0)->pistas[1].tipo, kPistaVacia);

    // Texture slots and sub-meshes count for kinds 1, 3 and 4 only.
    const int32_t texturas[] = {1, 0, 2, 1};
    for (int32_t i = 0; i < 4; i++) {
        EXPECT_EQ(modelo.DarNumTexturas(i), texturas[i]) << i;
    }
    const auto* animada = static_cast<const TMallaAnimada*>(modelo.DarRegistroObjeto(2));
    // The sub-meshes share one vertex list: the first has 3 vertices, so the second starts at 3.
    EXPECT_EQ(animada->submallas[1].primerVertice, 3);
    EXPECT_EQ(modelo.DarNumObjetosConBuffer(), 1);
    EXPECT_FALSE(modelo.TieneObjetosFijos());

    // After the skeleton, the materials, the objects and at the end; one progress per object
    // and, from the cache, one per picture read.
    EXPECT_EQ(carga.pasos, 4);
    // Four objects and the three pictures of the base model's materials.
    EXPECT_EQ(carga.progreso, 4 + 3);
    modelo.End();
    EXPECT_FALSE(modelo.IsCargado());
    EXPECT_EQ(modelo.DarNumObjetos(), 0);
    // A second `End` on an empty model must be harmless.
    modelo.End();
}

TEST_F(ModeloTest, FlagWordsFollowTheMaterialTheMeshKindAndTheAlphaTestOption) {
    // A sub-mesh without a material gets 0x21 whatever its material kind. An unknown kind such as
    // 7 gets 0x10021, the word of an opaque one. The alpha-test option changes kind 1 on rigid
    // meshes but not on fixed ones, and the `kEstadoMaterialAlfa` bit is set on rigid meshes alone
    // in these cases.
    const struct {
        int32_t tipoMalla;
        int32_t material;
        int32_t tipoMaterial;
        uint32_t flagsMotor;
        uint32_t esperado;
    } casos[] = {
        {kMallaEstatica, -1, 1, 0, 0x21},
        {kMallaEstatica, 0, 1, 0, 0x10022 | kEstadoMaterialAlfa},
        {kMallaEstatica, 0, 1, kMotorAlfaTest, 0x210028 | kEstadoMaterialAlfa},
        {kMallaEstatica, 0, 2, 0, 0x210021},
        {kMallaEstatica, 0, 3, 0, 0x80010022},
        {kMallaEstatica, 0, 7, 0, 0x10021},
        {kMallaFija, 0, 1, kMotorAlfaTest, 0x10022},
        {kMallaAnimada, 0, 1, 0, 0x10022},
        {kMallaAnimada, -1, 1, 0, 0x21},
        {kMallaHuesos, 0, 3, 0, 0x80010022},
        {kMallaPonderada, 0, 0, 0, 0x10021},
        {kMallaPonderada, -1, 0, 0, 0x21},
    };
    for (const auto& c : casos) {
        // The option has to be set before the load, since the load works out the state words from
        // it.
        PonerFlagsMotor(c.flagsMotor);
        pba::TModeloPBA datos = ModeloBase();
        pba::TObjetoPBA objeto;
        int32_t flagsCarga = 0;
        switch (c.tipoMalla) {
            case kMallaAnimada: objeto = prueba::MallaAnimada({3}); break;
            case kMallaHuesos: objeto = prueba::MallaHuesos(); break;
            case kMallaPonderada: objeto = prueba::MallaPonderada(); break;
            // A fixed mesh has no sample of its own: it is the base model's rigid mesh, loaded
            // with another flag.
            case kMallaFija: flagsCarga = kCargaObjetosFijos; [[fallthrough]];
            default: objeto = datos.objetos[0]; break;
        }
        objeto.submallas[0].material = c.material;
        objeto.submallas[0].tipoMaterial = c.tipoMaterial;
        // The case's mesh becomes the only object, so index 0 serves for all kinds.
        datos.objetos = {objeto};
        ASSERT_EQ(Cargar(datos, flagsCarga), 0) << c.tipoMalla << " " << c.tipoMaterial;
        EXPECT_EQ(modelo.DarTipoObjeto(0), c.tipoMalla);
        // Weighted meshes do not answer through `DarEstadoSubmalla`, so their word is read from
        // the record itself.
        const uint32_t flags =
            c.tipoMalla == kMallaPonderada
                ? static_cast<TMallaPonderada*>(modelo.DarRegistroObjeto(0))->submallas[0].estado.flags
                : modelo.DarEstadoSubmalla(0, 0);
        EXPECT_EQ(flags, c.esperado) << "kind " << c.tipoMalla << ", material " << c.material
                                     << " of kind " << c.tipoMaterial;
        if (c.material == -1 && c.tipoMalla != kMallaPonderada) {
            EXPECT_EQ(modelo.DarSubmalla(0, 0)->estado.textura0, nullptr);
            EXPECT_EQ(modelo.DarSubmalla(0, 0)->indiceTextura, -1);
        }
    }
}

TEST_F(ModeloTest, MaterialTexturesComeFromTheCacheUnlessTheyBurn) {
    // The fire textures take their palette from the sample tree.
    const char* raiz = DarRaizDatos();
    // Kept as a copy, so that the old root can be put back at the end whatever `PonerRaizDatos`
    // does with the storage behind the pointer.
    const std::string raizAnterior = raiz ? raiz : "";
    PonerRaizDatos(VARNHOLT_DATA);
    // The fire manager must be ready before the load, which takes the texture of the `_FIRE`
    // material from it.
    ASSERT_EQ(fuego.Init(pantalla.DarRenderDevice(), pantalla.display.DarDirectDraw()), 0);
    pba::TModeloPBA datos = ModeloBase();
    // The base model has three materials, so this one gets index 3, the one the last sub-mesh
    // uses.
    datos.materiales.push_back("llama_FIRE.tga");
    datos.objetos[0].submallas.push_back(Cuadrado(1, 0, 0xFFFFFFFF));
    datos.objetos[0].submallas.push_back(Cuadrado(3, 0, 0xFFFFFFFF));
    Escribir("m.pba", pba::EscribirPBA(datos));
    ASSERT_EQ(CargarNombre("m", 0, true), 0);

    const std::string texturas = Carpeta() + "TEXTURAS\\";
    // Cache entries go by the full path, with ".ptx" added to the name the material has in the
    // model.
    EXPECT_EQ(modelo.DarSubmalla(0, 0)->indiceTextura,
              cache.DarIndice((texturas + "ajedrez.tga.ptx").c_str()));
    EXPECT_EQ(modelo.DarSubmalla(0, 1)->indiceTextura,
              cache.DarIndice((texturas + "liso.tga.ptx").c_str()));
    EXPECT_NE(modelo.DarSubmalla(0, 1)->estado.textura0, nullptr);
    // The fire texture is the manager's, not the cache's.
    EXPECT_EQ(modelo.DarSubmalla(0, 2)->indiceTextura, -1);
    EXPECT_NE(modelo.DarSubmalla(0, 2)->texturaDefecto, nullptr);
    EXPECT_EQ(fuego.DarNumTexturasFuego(), 1);
    // Three pictures read, and the alpha-tested one only when a mesh asks for it.
    EXPECT_EQ(cache.DarNumTexturas(), 3);

    // A material whose picture is missing fails the load.
    datos.materiales.push_back("falta.tga");
    // No sub-mesh uses the new material, yet the load fails: pictures are read for the whole
    // material list.
    EXPECT_EQ(Cargar(datos), 1);
    EXPECT_FALSE(modelo.IsCargado());
    PonerRaizDatos(raizAnterior.c_str());
}

TEST_F(ModeloTest, VariantsLoadTheirTexturesAndOtherKindsOrIndicesLeaveTheOutputs) {
    pba::TModeloPBA datos = ModeloBase();
    // The second variant has no picture on disk. The load still gives 0, because a variant's
    // picture is looked for only when it is asked for.
    datos.objetos[0].submallas[0].variantes = {"liso.tga", "no_hay.tga"};
    datos.objetos.push_back(prueba::MallaPonderada());
    ASSERT_EQ(Cargar(datos), 0);
    // Two listed variants and the default texture, which is variant 0. A weighted mesh reports
    // none at all, not even the default.
    EXPECT_EQ(modelo.DarNumVariantes(0, 0), 3);
    EXPECT_EQ(modelo.DarNumVariantes(1, 0), 0);

    CTextura* textura = nullptr;
    int32_t indice = 99;
    ASSERT_EQ(modelo.DarTexturaVariante(0, 0, 0, &textura, &indice), 0);
    EXPECT_EQ(textura, modelo.DarSubmalla(0, 0)->texturaDefecto);
    EXPECT_EQ(indice, modelo.DarSubmalla(0, 0)->indiceDefecto);
    ASSERT_EQ(modelo.DarTexturaVariante(0, 0, 1, &textura, &indice), 0);
    EXPECT_EQ(indice, cache.DarIndice((Carpeta() + "TEXTURAS\\liso.tga.ptx").c_str()));
    // The missing picture shows up here, as a non-zero result.
    EXPECT_NE(modelo.DarTexturaVariante(0, 0, 2, &textura, &indice), 0);

    // A weighted mesh, a sub-mesh past the end, a variant past the last one (2) and an object past
    // the end. All four give 0 without writing the outputs, so a caller cannot tell them from
    // success by the result and must set its outputs beforehand.
    for (const auto& [objeto, submalla, variante] :
         {std::tuple{1, 0, 1}, std::tuple{0, 1, 0}, std::tuple{0, 0, 3}, std::tuple{7, 0, 0}}) {
        // Any non-null address will do as a mark; it is compared and never followed.
        CTextura* sinTocar = reinterpret_cast<CTextura*>(this);
        int32_t indiceSinTocar = 42;
        EXPECT_EQ(modelo.DarTexturaVariante(objeto, submalla, variante, &sinTocar,
                                            &indiceSinTocar),
                  0);
        EXPECT_EQ(sinTocar, reinterpret_cast<CTextura*>(this));
        EXPECT_EQ(indiceSinTocar, 42);
    }
}

TEST_F(ModeloTest, AVersionOneFileHasVariantListsOnlyInVertexAnimatedSubMeshes) {
    pba::TModeloPBA datos = ModeloBase();
    datos.version = 1;
    datos.objetos[0].submallas[0].variantes = {"liso.tga"};
    datos.objetos.push_back(prueba::MallaAnimada({3}));
    datos.objetos.back().submallas[0].variantes = {"liso.tga", "tela_AT.tga"};
    datos.objetos.push_back(prueba::MallaHuesos());
    datos.objetos.back().submallas[0].variantes = {"liso.tga"};
    ASSERT_EQ(Cargar(datos), 0);
    EXPECT_EQ(modelo.DarVersion(), 1);
    // In a version 1 file only the vertex-animated mesh has its list: two variants and the default
    // make 3. The other two kinds are left with the default alone, though the sample data names a
    // variant for them.
    EXPECT_EQ(modelo.DarNumVariantes(0, 0), 1);
    EXPECT_EQ(modelo.DarNumVariantes(1, 0), 3);
    EXPECT_EQ(modelo.DarNumVariantes(2, 0), 1);
}

TEST_F(ModeloTest, RigidMeshesKeepTheRootOfTheirRadiusAndTheBoneOfTheirName) {
    pba::TModeloPBA datos = ModeloBase();
    // The file stores the radius squared: 16 becomes 4 in memory.
    datos.objetos[0].radio = 16.0f;
    pba::TObjetoPBA sinHueso = datos.objetos[0];
    sinHueso.nombre = "suelto";
    datos.objetos.push_back(sinHueso);
    pba::TObjetoPBA punta = datos.objetos[0];
    punta.nombre = "punta";
    datos.objetos.push_back(punta);
    ASSERT_EQ(Cargar(datos), 0);
    EXPECT_FLOAT_EQ(Estatica(0).radio, 4.0f);
    EXPECT_EQ(Estatica(0).indiceHueso, 0);
    // A name that matches no bone falls back to the root, bone 0. Only "punta" finds its own, bone
    // 1.
    EXPECT_EQ(Estatica(1).indiceHueso, 0);
    EXPECT_EQ(Estatica(2).indiceHueso, 1);
    EXPECT_FLOAT_EQ(Estatica(0).submallas[0].maximo.x, 1.0f);

    // Without bones there is no bone to hang on.
    datos.huesos.clear();
    ASSERT_EQ(Cargar(datos), 0);
    EXPECT_EQ(Estatica(0).indiceHueso, -1);
}

TEST_F(ModeloTest, TheSmallFileIsTriedFirstAndThePlainOneKeptWhenItIsMissing) {
    pba::TModeloPBA datos = ModeloBase();
    // The flag is a preference: with no "m_SM.pba" on disk yet, the load takes "m.pba" and
    // succeeds.
    ASSERT_EQ(Cargar(datos, kCargaPrimeroSM), 0);
    EXPECT_EQ(std::string(modelo.DarRuta()), Carpeta() + "m.pba");

    datos.nombre = "pequeno";
    Escribir("m_SM.pba", pba::EscribirPBA(datos));
    ASSERT_EQ(CargarNombre("m", kCargaPrimeroSM), 0);
    EXPECT_EQ(std::string(modelo.DarRuta()), Carpeta() + "m_SM.pba");
    EXPECT_STREQ(modelo.DarNombre(), "pequeno");
    // Without the flag the small file is ignored even when it exists.
    ASSERT_EQ(CargarNombre("m"), 0);
    EXPECT_STREQ(modelo.DarNombre(), "prueba");

    EXPECT_EQ(CargarNombre("no_existe"), 1);
    // Three successful loads of four steps each. The load of the missing file adds none, so it
    // stops before the skeleton.
    EXPECT_EQ(carga.pasos, 3 * 4);
}

TEST_F(ModeloTest, DarkenedCopiesHalveRedGreenAndBlueAfterTheVertices) {
    pba::TModeloPBA datos = ModeloBase();
    // Alpha 0x80 must survive while 0x40, 0x20 and 0x10 become 0x20, 0x10 and 0x08.
    datos.objetos[0].submallas[0] = Cuadrado(0, 0, 0x80402010);
    // Odd channel values, to make the rounding visible. The darkened copy of vertex 1 lies at 4 +
    // 1 = 5.
    datos.objetos[0].submallas[0].vertices[1].color = 0xFF230501;
    ASSERT_EQ(Cargar(datos, kCargaOscurecidas), 0);
    const TSubmallaEstatica& s = Estatica(0).submallas[0];
    ASSERT_NE(s.compartido, nullptr);
    EXPECT_EQ(s.numVertices, 4u);
    EXPECT_EQ(VerticeBuffer(s, 0).color, 0x80402010u);
    EXPECT_EQ(VerticeBuffer(s, 4).color, 0x80201008u);
    // Halves round to even: 35 / 2 gives 18, 5 / 2 gives 2, 1 / 2 gives 0.
    EXPECT_EQ(VerticeBuffer(s, 5).color, 0xFF120200u);
    EXPECT_FLOAT_EQ(VerticeBuffer(s, 5).x, 1.0f);
}

TEST_F(ModeloTest, SubMeshesKeptInMemoryHaveNoBufferRoom) {
    pba::TModeloPBA datos = ModeloBase();
    // Material kind 3 is kept in memory and kind 0 goes to the buffer, so one mesh holds both
    // sorts. Code that draws a rigid mesh has to look at `compartido` before using it.
    datos.objetos[0].submallas = {Cuadrado(0, 3, 0xFFFFFFFF), Cuadrado(0, 0, 0xFFFFFFFF)};
    ASSERT_EQ(Cargar(datos), 0);
    const TSubmallaEstatica& enMemoria = Estatica(0).submallas[0];
    EXPECT_EQ(enMemoria.compartido, nullptr);
    ASSERT_EQ(enMemoria.enMemoria.size(), 4u);
    EXPECT_FLOAT_EQ(enMemoria.enMemoria[2].x, 1.0f);
    EXPECT_NE(Estatica(0).submallas[1].compartido, nullptr);
    EXPECT_TRUE(modelo.TieneSubmallasEnMemoria(0));
    EXPECT_TRUE(modelo.TieneSubmallasOpacas(0));
    // The sub-mesh in memory does not count as transparent; it has its own query.
    EXPECT_FALSE(modelo.TieneSubmallasTransparentes(0));
}

TEST_F(ModeloTest, OneTextureIsCountedOverTheBlendedSubMeshesOfASingleRigidMesh) {
    const struct {
        std::vector<std::pair<int32_t, int32_t>> submallas;  // material, material kind
        bool esperado;
    } casos[] = {
        {{{0, 1}, {0, 1}}, true},
        {{{0, 1}, {1, 1}}, false},
        {{{0, 1}, {1, 0}}, true},   // the second is opaque
        {{{0, 1}, {-1, 1}}, true},  // untextured does not count
        {{{0, 1}, {1, 3}}, true},   // kept in memory does not count
    };
    for (const auto& c : casos) {
        pba::TModeloPBA datos = ModeloBase();
        datos.objetos[0].submallas.clear();
        for (const auto& [material, tipo] : c.submallas) {
            datos.objetos[0].submallas.push_back(Cuadrado(material, tipo, 0xFFFFFFFF));
        }
        ASSERT_EQ(Cargar(datos), 0);
        EXPECT_EQ(modelo.UsaUnaTextura(), c.esperado);
    }
    // With a skinned mesh added the model is no longer a single rigid mesh, and the answer is
    // simply true.
    ASSERT_EQ(Cargar(Con(prueba::MallaHuesos())), 0);
    EXPECT_TRUE(modelo.UsaUnaTextura());
}

TEST_F(ModeloTest, BoneTracksOfEveryTypeKeepTheirCountAndType) {
    pba::TModeloPBA datos = ModeloBase();
    // Bone 1 gets a track of an unknown type, 5, that claims 7 keys and carries none. The load
    // accepts it and keeps type and count, so `numClaves` may exceed `claves.size()`; loops over
    // keys must go by the vector.
    pba::TPistaHuesoPBA desconocida{1, 5, 7, {}, {}};
    pba::TPistaHuesoPBA rotaciones{0, kPistaRotacion, -1, {0, 2, 0}, {{0, {}, {}}, {10, {}, {}}}};
    datos.animaciones = {{"A", 10, {rotaciones, desconocida}, {}}};
    ASSERT_EQ(Cargar(datos), 0);
    const TAnimacion& a = *modelo.DarAnimacion(0);
    EXPECT_EQ(a.pistas[1].tipo, 5);
    EXPECT_EQ(a.pistas[1].numClaves, 7);
    EXPECT_TRUE(a.pistas[1].claves.empty());
    EXPECT_EQ(a.pistas[0].claves.size(), 2u);
    // The fixed position belongs to the track, beside its rotation keys.
    EXPECT_FLOAT_EQ(a.pistas[0].posicionFija.y, 2.0f);
}

TEST_F(ModeloTest, AFixedMeshGathersItsVerticesForPlacement) {
    pba::TModeloPBA datos = ModeloBase();
    datos.objetos[0].submallas.push_back(Cuadrado(1, 0, 0xFFFFFFFF, 2.0f));
    ASSERT_EQ(Cargar(datos, kCargaObjetosFijos), 0);
    ASSERT_EQ(modelo.DarTipoObjeto(0), kMallaFija);
    const auto& fija = *static_cast<const TMallaFija*>(modelo.DarRegistroObjeto(0));
    // Two quads of four vertices in one list, so the second sub-mesh starts at 4 and entry 5 is
    // its second vertex, at x 2 because of the larger quad.
    EXPECT_EQ(fija.vertices.size(), 8u);
    EXPECT_EQ(fija.submallas[1].primerVertice, 4u);
    EXPECT_FLOAT_EQ(fija.vertices[5].x, 2.0f);
    // The buffer comes with the placement, which needs a transform the load does not have.
    EXPECT_EQ(fija.buffer, nullptr);
    EXPECT_TRUE(modelo.TieneObjetosFijos());
    EXPECT_EQ(modelo.DarNumTexturas(0), 0);
    EXPECT_EQ(modelo.DarNumSubmallas(0), 2);
    // The place of the vertices in the file, remembered so that they can be read again once the
    // list has been emptied.
    EXPECT_GT(modelo.DarPosicionVertices(0), 0);
}

// Damaged files: each gives 1 and leaves the model empty, whatever was read before.
TEST_F(ModeloTest, CountsAndIndicesOutsideTheirChunkOrTableFailTheLoad) {
    using Cambio = std::function<void(pba::TModeloPBA&)>;
    // Each of these adds its mesh after the base model's rigid one, which is why the cases below
    // edit `objetos[1]`.
    const auto animada = [](pba::TModeloPBA& m) { m.objetos.push_back(prueba::MallaAnimada({3})); };
    const auto ponderada = [](pba::TModeloPBA& m) { m.objetos.push_back(prueba::MallaPonderada()); };
    const auto huesos = [](pba::TModeloPBA& m) { m.objetos.push_back(prueba::MallaHuesos()); };
    const struct {
        const char* caso;
        Cambio cambio;
    } casos[] = {
        {"another model chunk", [](auto& m) { m.identificador = 0x0302; }},
        {"an object of kind 6", [](auto& m) { m.objetos[0].tipo = 6; }},
        {"an object of kind 0", [](auto& m) { m.objetos[0].tipo = 0; }},
        {"a material past the list", [](auto& m) { m.objetos[0].submallas[0].material = 3; }},
        {"a material below -1", [](auto& m) { m.objetos[0].submallas[0].material = -2; }},
        {"a parent that is its own bone", [](auto& m) { m.huesos[1].padre = 1; }},
        {"a parent after its child", [](auto& m) { m.huesos[0].padre = 1; }},
        {"an index past the vertices", [](auto& m) { m.objetos[0].submallas[0].indices[2] = 4; }},
        {"a skin position on a missing bone",
         [&](auto& m) { ponderada(m); m.objetos[1].posiciones[0].huesoA = 2; }},
        {"a skin position's second bone missing",
         [&](auto& m) { ponderada(m); m.objetos[1].posiciones[0].huesoB = -2; }},
        {"a skin normal on a missing bone",
         [&](auto& m) { ponderada(m); m.objetos[1].normales[1].hueso = 2; }},
        {"a skin vertex past the positions",
         [&](auto& m) { ponderada(m); m.objetos[1].verticesPonderados[0].posicion = 3; }},
        {"a skin vertex past the normals",
         [&](auto& m) { ponderada(m); m.objetos[1].verticesPonderados[0].normal = -1; }},
        {"a skin index past its vertices",
         [&](auto& m) { ponderada(m); m.objetos[1].submallas[0].indices[0] = 3; }},
        {"a skin past the scratch arrays",
         [&](auto& m) {
             ponderada(m);
             // One position more than the scratch arrays hold. The added ones are filled with
             // valid bones, so that the count is what breaks the limit.
             m.objetos[1].posiciones.resize(kMaxPosicionesPonderadas + 1, {0, 0, 0, 1, 0, -1});
         }},
        {"an animated sub-mesh past the object's vertices",
         [&](auto& m) { animada(m); m.objetos[1].submallas[0].numVertices = 4; }},
        {"an animated mesh past the pool",
         [&](auto& m) {
             animada(m);
             // One vertex more than a pool buffer takes in this format, the smallest size that
             // must be refused.
             m.objetos[1].vertices.resize(VerticesPorBufferPool(kFormatoXyzColorTex) + 1);
         }},
        {"a bone skin whose total misses vertices",
         [&](auto& m) { huesos(m); m.objetos[1].numVertices = 5; }},
        {"a bone skin past the pool",
         [&](auto& m) {
             huesos(m);
             m.objetos[1].numVertices = int32_t(VerticesPorBufferPool(kFormatoXyzColorTex)) + 1;
         }},
        {"a bone skin in a model without bones",
         [&](auto& m) { huesos(m); m.huesos.clear(); m.objetos.erase(m.objetos.begin()); }},
        {"a bone track of a missing bone",
         [](auto& m) { m.animaciones = {{"A", 10, {{2, kPistaRotacion, -1, {}, {}}}, {}}}; }},
        {"more keys than the chunk holds",
         [](auto& m) { m.animaciones = {{"A", 10, {{0, kPistaTransformacion, 1000000, {}, {}}}, {}}}; }},
        {"a vertex track of a missing object",
         [](auto& m) { m.animaciones = {{"A", 10, {}, {{5, 0, {}, {}, {0}, {}}}}}; }},
        {"a vertex track of another vertex count",
         [&](auto& m) {
             animada(m);
             // The track is for 2 vertices and the mesh has 3; playing it would run past its frame
             // data.
             m.animaciones = {{"A", 10, {}, {{1, 2, {}, {}, {0}, {1, 2, 3, 4, 5, 6}}}}};
         }},
    };
    for (const auto& c : casos) {
        // Every case changes a fresh base model, so damage does not add up.
        pba::TModeloPBA datos = ModeloBase();
        c.cambio(datos);
        EXPECT_EQ(Cargar(datos), 1) << c.caso;
        EXPECT_FALSE(modelo.IsCargado()) << c.caso;
        // The damage often lies behind objects that were read correctly, so a failed load has to
        // drop those too.
        EXPECT_EQ(modelo.DarNumObjetos(), 0) << c.caso;
    }
}

// The lengths a sample model is cut to. A load reads the whole file, so cutting at every byte
// costs the square of its size; instead every cut is kept where the fields lie (the version,
// the header, the skeleton and the materials before the objects) and around the end of each
// object's and each animation's chunk, found by writing the model up to it, and one in
// `kPaso` elsewhere (coprime with the 4-byte words and the 36-byte vertices).
std::vector<uint64_t> Cortes(const pba::TModeloPBA& datos, uint64_t tam) {
    constexpr uint64_t kPaso = 7;
    constexpr uint64_t kMargen = 8;
    // An empty objects chunk and an empty animations chunk: header and count each.
    constexpr uint64_t kTablasVacias = 2 * (6 + 4);
    std::vector<bool> cortar(tam, false);
    auto alrededor = [&](uint64_t sitio) {
        // Marks up to 17 lengths, from 8 before the place to 8 after it. The start is held at 0
        // because the subtraction is unsigned and would wrap near the beginning of the file; the
        // end is held below `tam`.
        for (uint64_t n = sitio > kMargen ? sitio - kMargen : 0; n < tam && n <= sitio + kMargen;
             n++) {
            cortar[n] = true;
        }
    };
    pba::TModeloPBA parte = datos;
    parte.objetos.clear();
    parte.animaciones.clear();
    // What remains after taking off the two empty tables, 20 bytes, is where the materials end and
    // the objects chunk begins.
    const uint64_t cabecera = pba::EscribirPBA(parte).size() - kTablasVacias;
    for (uint64_t n = 0; n < tam && n < cabecera + kMargen; n++) {
        cortar[n] = true;
    }
    for (const auto& objeto : datos.objetos) {
        parte.objetos.push_back(objeto);
        // Only the empty animations table, 10 bytes, follows the objects here, so taking off half
        // leaves the end of the object just added. The same offset holds in the whole file, since
        // the objects are added in file order.
        alrededor(pba::EscribirPBA(parte).size() - kTablasVacias / 2);
    }
    for (const auto& animacion : datos.animaciones) {
        parte.animaciones.push_back(animacion);
        // Nothing is taken off: the animations are the last chunk, so the end of the file written
        // so far is the end of this animation.
        alrededor(pba::EscribirPBA(parte).size());
    }
    alrededor(tam);
    std::vector<uint64_t> cortes;
    // Runs from `tam` - 1 down to 0; testing before the decrement ends the unsigned count without
    // a wrap. The full length is left out because that file is valid. Falling order matters to the
    // caller, which shortens a single file in place.
    for (uint64_t n = tam; n-- > 0;) {
        if (cortar[n] || n % kPaso == 0) {
            cortes.push_back(n);
        }
    }
    return cortes;
}

TEST_F(ModeloTest, EveryTruncationOfASampleFileFails) {
    for (const char* nombre : {"catapulta", "TG_BANDERA_BASE", "lobo"}) {
        for (const auto& m : modelos_muestra::Modelos()) {
            if (std::string(m.nombre) != nombre) {
                continue;
            }
            const pba::TModeloPBA datos = modelos_muestra::Construir(m);
            Escribir("m.pba", pba::EscribirPBA(datos));
            // The whole file must load first, so that the failures below can only come from the
            // cuts.
            ASSERT_EQ(CargarNombre("m"), 0) << nombre;
            // Cut from the end down, each cut one truncation of the file in place.
            const std::string ruta = carpeta.Dentro("m.pba");
            // The list of cuts is built once, before the first resize, so it is based on the full
            // length.
            for (const uint64_t n : Cortes(datos, std::filesystem::file_size(ruta))) {
                // Each length is smaller than the last, so the file is only ever shortened.
                // Growing it again would fill the tail with zeros instead of the model's bytes.
                std::filesystem::resize_file(ruta, n);
                ASSERT_EQ(CargarNombre("m"), 1) << nombre << " cut at " << n;
            }
        }
    }
}

}  // namespace
