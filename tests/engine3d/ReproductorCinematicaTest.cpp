// The cinematic player over a recording source: the order of its block requests, readiness,
// reading one block ahead, the clock, drawing at the recorded positions, the ends of a sequence,
// damaged or missing blocks that end playback, and textures rebuilt after a device loss.
#include "engine3d/scenery/ReproductorCinematica.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine3d/FuenteCinematicaPrueba.h"
#include "render/device/Textura.h"
#include "render/draw/PantallaPrueba.h"
#include "../tools/CinematicaMuestra.h"

namespace {

namespace cm = cinematica_muestra;
using prueba::Bytes;
using prueba::CrearFuentePrueba;
using prueba::Dibujos;
using prueba::TGuion;


// One 2 x 2 picture and one triangle object on it, drawn opaque with the texture.
cm::TImagen Imagen() { return {2, 2, 32, Bytes(16, 0x80)}; }

cm::TObjeto Triangulo() {
    cm::TObjeto objeto{"tri", {0.0f, 0.0f, 0.0f}, 1.0f, {}, {}};
    objeto.vertices = {{{0, 0, 0}, 0xFF102030, 0.0f, 0.0f},
                       {{1, 0, 0}, 0xFF102030, 1.0f, 0.0f},
                       {{0, 1, 0}, 0xFF102030, 0.0f, 1.0f}};
    // Texture 0, material kind 1, three vertices and one triangle. The damaged-block cases below
    // change one of these values at a time.
    objeto.submallas.push_back({0, 1, 3, {0, 1, 2}});
    return objeto;
}

// A block from inicio to fin with the object at those position keys and no vertex keys.
Bytes Bloque(int32_t inicio, int32_t fin, std::vector<cm::TClavePosicion> claves = {}) {
    if (claves.empty()) {
        // Without keys the object stands still 10 units along z, in front of the camera, so a
        // frame that draws it makes exactly one draw call.
        claves = {{inicio, {0, 0, 10}}};
    }
    return cm::EscribirAnimacion({inicio, fin, {cm::TPistaVertices{}}, {claves}});
}

class ReproductorCinematicaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test source reaches its script through this global: blocks are served from datos and
        // calls are recorded there, so it has to be set before the player opens anything.
        prueba::guion = &datos;
        ASSERT_EQ(pantalla.IniciarGrabacion(64, 48), 0);
        Rellenar();
    }
    void TearDown() override {
        // End comes before the check because the player holds on to lent blocks while open, such
        // as the textures block. Tests that already called End pass here a second time. The global
        // is cleared last, since blocks are given back through it.
        reproductor.End();
        EXPECT_TRUE(datos.prestados.empty()) << "blocks not given back";
        prueba::guion = nullptr;
    }

    // The texture and objects blocks of the triangle object, for a new read.
    void Rellenar() {
        datos.texturas = {cm::EscribirTexturas({Imagen()})};
        datos.objetos = {cm::EscribirObjetos({Triangulo()})};
    }
    void Bloques(std::vector<std::optional<Bytes>> bloques) {
        // Texture and object blocks are refilled too, so damage done to them by an earlier case in
        // a loop does not carry over. An empty optional among the animation blocks stands for a
        // block that cannot be read.
        Rellenar();
        datos.numBloques = int32_t(bloques.size());
        datos.animaciones.assign(bloques.begin(), bloques.end());
    }
    // A failed assertion in this helper only leaves the helper; the calling test goes on.
    void Iniciar() {
        ASSERT_EQ(reproductor.Init("Cine\\prueba.csg", pantalla.DarRenderDevice(),
                                   pantalla.display.DarDirectDraw()),
                  0);
    }
    // One Actualizar is one tick: it moves loading forward and, during playback, advances the
    // clock by kMsPorTick, 66 ms.
    void Ticks(int32_t n) {
        for (int32_t i = 0; i < n; i++) {
            reproductor.Actualizar();
        }
    }
    // Draws one frame at the interpolation; the number of draw calls it made.
    size_t Frame(float interpolacion = 0.0f) {
        // Clearing first makes the count that of this frame alone; the recorded draws stay in
        // Dibujos for the caller to inspect.
        Dibujos().clear();
        reproductor.PonerInterpolacion(interpolacion);
        reproductor.Dibujar(&pantalla.contexto);
        return Dibujos().size();
    }
    // Counts exact matches since the start of the test; the record is not cleared between frames.
    int32_t Contar(const std::string& llamada) const {
        return int32_t(std::count(datos.llamadas.begin(), datos.llamadas.end(), llamada));
    }

    TGuion datos;
    prueba::CPantallaPrueba pantalla;
    // Declared last so that it is destroyed first, while the screen and the script it uses still
    // exist.
    CReproductorCinematica reproductor{CrearFuentePrueba, nullptr, nullptr};
};

TEST_F(ReproductorCinematicaTest, BlocksAreAskedForInOrderAndTheFirstAnimationBlockMakesItReady) {
    Bloques({Bloque(0, 500)});
    // Holds the header back: three updates must leave the player waiting in the same state without
    // blocking.
    datos.listo = false;
    Iniciar();
    Ticks(3);
    EXPECT_EQ(reproductor.DarEstado(), CReproductorCinematica::ESTADO_CABECERA);
    EXPECT_FALSE(reproductor.IsLista());
    datos.listo = true;
    const CReproductorCinematica::EEstado esperados[] = {
        CReproductorCinematica::ESTADO_TEXTURAS, CReproductorCinematica::ESTADO_OBJETOS,
        CReproductorCinematica::ESTADO_ANIMACION, CReproductorCinematica::ESTADO_LIBRE};
    // With the source ready, each update takes one loading step, so four updates lead from the
    // header to the free state. Readiness appears only with the last one.
    for (const auto esperado : esperados) {
        EXPECT_FALSE(reproductor.IsLista());
        reproductor.Actualizar();
        EXPECT_EQ(reproductor.DarEstado(), esperado);
    }
    EXPECT_TRUE(reproductor.IsLista());
    EXPECT_TRUE(reproductor.EstaLista());
    // Request 2 is for textures, 1 for objects and 3 for animation. Textures come first because
    // the objects name theirs by index and are resolved against the loaded list.
    EXPECT_EQ(datos.llamadas, (std::vector<std::string>{"Init Cine\\prueba.csg", "Pedir 2",
                                                        "Pedir 1", "Pedir 3"}));
    EXPECT_EQ(reproductor.DarTexturas().size(), 1u);
    ASSERT_EQ(reproductor.DarObjetos().size(), 1u);
    // The clock stands until playback starts.
    EXPECT_EQ(reproductor.DarReloj(), 0);
    EXPECT_EQ(Frame(), 0u);
    Ticks(5);
    EXPECT_TRUE(reproductor.IsLista());
    reproductor.End();
    EXPECT_FALSE(reproductor.IsLista());
}

TEST_F(ReproductorCinematicaTest, TocarReadsInTheForegroundUntilTheFirstBlockThenPlays) {
    Bloques({Bloque(0, 500)});
    Iniciar();
    // No update is called before this, so Tocar itself has to drive the loading to its end. It
    // raises the reader's priority once and puts it back to the background afterwards.
    reproductor.Tocar();
    EXPECT_TRUE(reproductor.IsLista());
    EXPECT_TRUE(reproductor.EstaTocando());
    EXPECT_EQ(datos.llamadas.back(), "Fondo");
    EXPECT_EQ(Contar("PrimerPlano"), 1);
    Ticks(2);
    EXPECT_EQ(reproductor.DarReloj(), 2 * CReproductorCinematica::kMsPorTick);
}

TEST_F(ReproductorCinematicaTest, WithOneBlockNoOtherIsAskedForAndItKeepsDrawingAfterItsEnd) {
    Bloques({Bloque(0, 200)});
    Iniciar();
    reproductor.Tocar();
    // The clock is 0 here and the frame time one tick less, -66, which is before the block starts;
    // the object is drawn all the same, at its first key.
    EXPECT_EQ(Frame(), 1u);
    Ticks(20);
    // 20 ticks give 1320, so the frame time is 1254, far past the block's end at 200.
    EXPECT_GT(reproductor.DarReloj() - CReproductorCinematica::kMsPorTick, 200);
    EXPECT_EQ(Frame(), 1u);
    EXPECT_EQ(Contar("Pedir 3"), 1);
    EXPECT_EQ(reproductor.DarIndiceActual(), 0);
}

TEST_F(ReproductorCinematicaTest, OneBlockIsReadAheadAndTakesOverWhenTheCurrentOneEnds) {
    Bloques({Bloque(0, 132), Bloque(132, 264), Bloque(264, 400)});
    Iniciar();
    reproductor.Tocar();
    // Updates advance the clock to 330 and finish reading ahead, but they do not change the block
    // shown. That happens when a frame is drawn, so the index is still 0 below.
    Ticks(5);
    // Block 1 is read while block 0 shows; block 2 waits for block 1 to be shown.
    EXPECT_EQ(reproductor.DarBloquesCargados(), 1);
    EXPECT_EQ(Contar("Pedir 3"), 2);
    EXPECT_EQ(reproductor.DarIndiceActual(), 0);
    // Frame time = clock - one tick; 5 ticks give 264: past block 0 and block 1.
    Frame();
    // One frame may step over several blocks. A block's end is exclusive: at 264 block 1 is
    // already over and block 2, which starts at 264, is shown.
    EXPECT_EQ(reproductor.DarIndiceActual(), 2);
    EXPECT_EQ(reproductor.DarBloqueActual()->inicio, 264);
    EXPECT_EQ(Contar("Pedir 3"), 3);
    // The late block 2 was waited for in the foreground.
    EXPECT_EQ(Contar("PrimerPlano"), 2);
    EXPECT_EQ(datos.llamadas.back(), "Fondo");
}

TEST_F(ReproductorCinematicaTest, ObjectsStandAtTheirTrackPositionAtTheFrameTime) {
    Bloques({Bloque(0, 1000, {{100, {0, 0, 10}}, {300, {4, 2, 20}}})});
    Iniciar();
    reproductor.Tocar();
    struct Caso {
        int32_t ticks;
        float interpolacion;
        TVector3 esperado;
    };
    // Time = ticks x 66 + interpolation x 66 - 66.
    const Caso casos[] = {
        {1, 0.0f, {0, 0, 10}},              // 0: before the first key
        {2, 0.0f, {0, 0, 10}},              // 66: before the first key
        {3, 0.0f, {0.64f, 0.32f, 11.6f}},  // 132: 32/200 of the way
        {4, 0.5f, {2.62f, 1.31f, 16.55f}},  // 231: 131/200 of the way
        {6, 0.0f, {4, 2, 20}},              // 330: after the last key
    };
    int32_t hechos = 0;
    for (const Caso& caso : casos) {
        // The clock only runs forward, so each case adds just the ticks missing since the one
        // before; the cases must stay sorted by ticks.
        Ticks(caso.ticks - hechos);
        hechos = caso.ticks;
        ASSERT_EQ(Frame(caso.interpolacion), 1u) << caso.ticks;
        // Elements 12 to 14 hold the translation. For the fourth case the time is 264 + 33 - 66 =
        // 231, and 131/200 = 0.655 of the way from key to key gives x = 4 x 0.655 = 2.62 and z =
        // 10 + 6.55 = 16.55.
        const TMatriz4& mundo = Dibujos()[0].mundo;
        EXPECT_NEAR(mundo.m[12], caso.esperado.x, 1e-4f) << caso.ticks;
        EXPECT_NEAR(mundo.m[13], caso.esperado.y, 1e-4f) << caso.ticks;
        EXPECT_NEAR(mundo.m[14], caso.esperado.z, 1e-4f) << caso.ticks;
    }
}

TEST_F(ReproductorCinematicaTest, PositionTracksKeepTheirEndsAndMoveInStraightLines) {
    const TPistaPosicion pista{{{100, {0, 0, 0}}, {200, {10, 20, 30}}, {400, {10, 20, 50}}}};
    struct Caso {
        int32_t t;
        TVector3 esperado;
    };
    // Times outside the keys hold the nearest end. Keys are unevenly spaced, so the fraction is
    // taken within the segment: 300 is halfway between 200 and 400, giving z = 30 + 20 / 2 = 40.
    const Caso casos[] = {{-50, {0, 0, 0}},   {100, {0, 0, 0}},    {150, {5, 10, 15}},
                          {200, {10, 20, 30}}, {300, {10, 20, 40}}, {999, {10, 20, 50}}};
    for (const Caso& caso : casos) {
        const TVector3 p = pista.Evaluar(caso.t);
        EXPECT_FLOAT_EQ(p.x, caso.esperado.x) << caso.t;
        EXPECT_FLOAT_EQ(p.y, caso.esperado.y) << caso.t;
        EXPECT_FLOAT_EQ(p.z, caso.esperado.z) << caso.t;
    }
    // A track without keys yields the origin.
    const TVector3 origen = TPistaPosicion{}.Evaluar(10);
    EXPECT_EQ(origen.x + origen.y + origen.z, 0.0f);
}

TEST_F(ReproductorCinematicaTest, VertexTracksMoveTheVerticesAndObjectsOutOfViewAreNotDrawn) {
    cm::TPistaVertices pista{{0, 0, 0}, {2, 2, 2}, {}};
    pista.claves = {{0, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}}, {200, {{0, 0, 2}, {2, 0, 2}, {0, 2, 2}}}};
    // Only the animation is set here; the texture and object blocks are those SetUp filled in.
    datos.numBloques = 1;
    datos.animaciones = {cm::EscribirAnimacion(
        {0, 1000, {pista}, {{{0, {0, 0, 10}}, {500, {0, 0, 10}}, {600, {0, 0, -50}}}}})};
    Iniciar();
    reproductor.Tocar();
    Ticks(2);  // time 66: a third of the way between the keys
    ASSERT_EQ(Frame(0.5f), 1u);  // 99
    ASSERT_EQ(Dibujos()[0].NumVertices(), 3u);
    const auto v = Dibujos()[0].Vertice<TVerticeTextura>(1);
    EXPECT_NEAR(v.x, 2.0f, 0.01f);
    // The frame time is 132 + 33 - 66 = 99, so with keys at 0 and 200 the vertex has gone 99/200
    // of the way from z 0 to 2, about 0.99. Colours still come from the object block.
    EXPECT_NEAR(v.z, 2.0f * 99.0f / 200.0f, 0.01f);
    EXPECT_EQ(v.color, 0xFF102030u);
    // Eleven ticks in all give 726 - 66 = 660, past the last key, where the object stands at z =
    // -50.
    Ticks(9);  // time 660: behind the camera
    EXPECT_EQ(Frame(), 0u);
}

TEST_F(ReproductorCinematicaTest, DeviceLossAndRestoreRebuildTheTexturesFromTheKeptBlock) {
    Bloques({Bloque(0, 500)});
    Iniciar();
    reproductor.Tocar();
    // Sub-mesh states hold plain pointers to their textures, so a restore must refill this same
    // object rather than replace it.
    CTextura* textura = reproductor.DarTexturas()[0].get();
    ASSERT_TRUE(textura->TieneSuperficie());
    pantalla.DarRenderDevice()->Perder();
    EXPECT_FALSE(textura->TieneSuperficie());
    // Forgets the loads made at the start, so that a "Load" found below belongs to the restore.
    plat::RecordingGfx::Log().clear();
    CRenderDevice* dispositivo = pantalla.DarRenderDevice();
    ASSERT_EQ(dispositivo->Recrear(pantalla.display.DarDirectDraw(), plat::kGuidTnLHalDevice,
                                   dispositivo->DarSuperficie()),
              0);
    EXPECT_EQ(reproductor.DarTexturas()[0].get(), textura);
    EXPECT_TRUE(textura->TieneSuperficie());
    EXPECT_FALSE(plat::RecordingGfx::Calls("Load").empty());
}

// Each case: how the blocks of a good file are broken.
struct TCasoRoto {
    const char* nombre;
    // Receives a script already filled with good blocks and spoils one part of it.
    std::function<void(TGuion&)> romper;
};

TEST_F(ReproductorCinematicaTest, AMissingOrDamagedBlockEndsPlaybackBeforeItStarts) {
    const Bytes objetos = cm::EscribirObjetos({Triangulo()});
    const Bytes animacion = Bloque(0, 500);
    const auto cortado = [](const Bytes& b, size_t menos) {
        return Bytes(b.begin(), b.end() - std::ptrdiff_t(menos));
    };
    cm::TObjeto indiceFuera = Triangulo();
    // Vertex 3 does not exist: the triangle has vertices 0 to 2.
    indiceFuera.submallas[0].indices = {0, 1, 3};
    cm::TObjeto texturaFuera = Triangulo();
    // The file has a single texture, so 0 is the last valid index.
    texturaFuera.submallas[0].textura = 1;
    cm::TObjeto verticesDeMas = Triangulo();
    // Claims four vertices where the object has three.
    verticesDeMas.submallas[0].numVertices = 4;
    // Its key moves two vertices, while the object it would apply to has three.
    cm::TPistaVertices pistaCorta{{0, 0, 0}, {1, 1, 1}, {{0, {{0, 0, 0}, {1, 1, 1}}}}};
    const TCasoRoto casos[] = {
        {"sin cabecera", [](TGuion& g) { g.numBloques.reset(); }},
        {"sin texturas", [](TGuion& g) { g.texturas = {std::nullopt}; }},
        {"texturas cortadas",
         [&](TGuion& g) { g.texturas = {cortado(cm::EscribirTexturas({Imagen()}), 1)}; }},
        {"sin objetos", [](TGuion& g) { g.objetos = {std::nullopt}; }},
        {"objetos cortados", [&](TGuion& g) { g.objetos = {cortado(objetos, 5)}; }},
        {"indice fuera",
         [&](TGuion& g) { g.objetos = {cm::EscribirObjetos({indiceFuera})}; }},
        {"textura fuera",
         [&](TGuion& g) { g.objetos = {cm::EscribirObjetos({texturaFuera})}; }},
        {"vertices de mas",
         [&](TGuion& g) { g.objetos = {cm::EscribirObjetos({verticesDeMas})}; }},
        {"sin animacion", [](TGuion& g) { g.animaciones = {std::nullopt}; }},
        {"animacion cortada", [&](TGuion& g) { g.animaciones = {cortado(animacion, 3)}; }},
        {"pista de otro tamano",
         [&](TGuion& g) {
             g.animaciones = {cm::EscribirAnimacion({0, 500, {pistaCorta}, {}})};
         }},
        {"cuenta enorme",
         [&](TGuion& g) {
             Bytes b = animacion;
             // The first four bytes become 0x0FFFFFFF in little-endian order, or 268435455. It is
             // positive, so a test for negative counts alone would let it through.
             b[0] = 0xFF;
             b[1] = 0xFF;
             b[2] = 0xFF;
             b[3] = 0x0F;
             g.animaciones = {b};
         }},
    };
    for (const TCasoRoto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Good blocks first, then the damage, so that each case has exactly one fault.
        Bloques({animacion});
        caso.romper(datos);
        Iniciar();
        // Must return although the first animation block never becomes usable; waiting for
        // readiness alone would hang here.
        reproductor.Tocar();
        EXPECT_FALSE(reproductor.IsLista());
        EXPECT_FALSE(reproductor.EstaTocando());
        EXPECT_EQ(reproductor.DarEstado(), CReproductorCinematica::ESTADO_TERMINADO);
        Ticks(3);
        EXPECT_EQ(Frame(), 0u);
        // Closing inside the loop lets the next case open the player again, and shows case by case
        // that even a rejected block is given back.
        reproductor.End();
        EXPECT_TRUE(datos.prestados.empty());
    }
}

TEST_F(ReproductorCinematicaTest, ADamagedLaterBlockEndsPlaybackWhenItsTurnComes) {
    const Bytes bueno = Bloque(66, 132);
    for (const std::optional<Bytes>& roto :
         {std::optional<Bytes>{}, std::optional<Bytes>{Bytes(bueno.begin(), bueno.end() - 4)}}) {
        Bloques({Bloque(0, 66), roto});
        Iniciar();
        reproductor.Tocar();
        EXPECT_EQ(Frame(), 1u);
        // Four ticks give a frame time of 264 - 66 = 198, past block 0's end at 66, so the bad
        // block is now due.
        Ticks(4);
        EXPECT_EQ(Frame(), 0u);
        EXPECT_EQ(reproductor.DarEstado(), CReproductorCinematica::ESTADO_TERMINADO);
        EXPECT_FALSE(reproductor.EstaTocando());
        // Readiness stays: the first block did come.
        EXPECT_TRUE(reproductor.IsLista());
        reproductor.End();
    }
}

TEST_F(ReproductorCinematicaTest, AReaderThatCannotStartIsReportedAndNothingWaitsForIt) {
    datos.fallarInit = true;
    EXPECT_EQ(reproductor.Init("x.csg", pantalla.DarRenderDevice(),
                               pantalla.display.DarDirectDraw()),
              1);
    // After a failed Init, Tocar must return at once instead of waiting for a reader that never
    // started.
    reproductor.Tocar();
    EXPECT_FALSE(reproductor.IsLista());
    EXPECT_EQ(Frame(), 0u);
    // Without a function to create the source, opening fails with the same code 1.
    CReproductorCinematica sinFuente{nullptr, nullptr, nullptr};
    EXPECT_EQ(sinFuente.Abrir("x.csg"), 1);
}

TEST(BloquesCinematicaTest, ObjectsKeepTheirNameRadiusVerticesAndSubMeshStates) {
    CTextura textura;
    cm::TObjeto objeto = Triangulo();
    objeto.radio = 3.0f;
    objeto.centro = {1, 2, 3};
    objeto.vertices.push_back({{5, 5, 5}, 0xFFFFFFFF, 0.5f, 0.25f});
    // Sub-meshes take consecutive runs of the object's vertices: the first uses 0 to 2, so the
    // second, with one vertex, starts at 3. Texture -1 means none.
    objeto.submallas = {{0, 2, 3, {0, 1, 2}}, {-1, 1, 1, {0}}};
    const Bytes bytes = cm::EscribirObjetos({objeto});
    std::vector<TMallaAnimada> objetos;
    ASSERT_TRUE(LeerObjetosCinematica(bytes.data(), uint32_t(bytes.size()), {&textura}, &objetos));
    ASSERT_EQ(objetos.size(), 1u);
    const TMallaAnimada& leido = objetos[0];
    EXPECT_STREQ(leido.nombre.texto, "tri");
    EXPECT_FLOAT_EQ(leido.radio, 3.0f);
    EXPECT_FLOAT_EQ(leido.centro.z, 3.0f);
    ASSERT_EQ(leido.numVertices, 4);
    EXPECT_FLOAT_EQ(leido.posiciones[3].y, 5.0f);
    EXPECT_FLOAT_EQ(leido.colores[3].u, 0.5f);
    EXPECT_FLOAT_EQ(leido.colores[3].v, 0.25f);
    ASSERT_EQ(leido.submallas.size(), 2u);
    EXPECT_EQ(leido.submallas[0].estado.textura0, &textura);
    EXPECT_EQ(leido.submallas[0].estado.flags, 0x210021u);
    EXPECT_EQ(leido.submallas[1].primerVertice, 3);
    EXPECT_EQ(leido.submallas[1].estado.textura0, nullptr);
    // Without a texture the material kind is not used for the flags: kind 1 would otherwise give
    // 0x10022.
    EXPECT_EQ(leido.submallas[1].estado.flags, 0x21u);
}

TEST(BloquesCinematicaTest, MaterialKindsGiveTheirFlagWords) {
    // Kinds 1 to 3 have their own words; 0 and the unknown 7 share the default 0x10021.
    const std::pair<int32_t, uint32_t> casos[] = {
        {1, 0x10022u}, {2, 0x210021u}, {3, 0x80010022u}, {0, 0x10021u}, {7, 0x10021u}};
    for (const auto& [tipo, flags] : casos) {
        EXPECT_EQ(FlagsMaterialCinematica(tipo), flags) << tipo;
    }
}

TEST(BloquesCinematicaTest, PicturesWhoseSizeOverrunsTheBlockAreRefused) {
    struct Caso {
        cm::TImagen imagen;
        bool valida;
    };
    // A 2 x 2 picture needs 16 bytes at 32 bits and 12 at 24, so 15 is one short. Two negative
    // sides multiply to a plausible positive size, and 0x10000 x 0x10000 wraps to 0 in 32 bits, so
    // signs and overflow need their own checks. The 12-bit picture would fit its bytes and is
    // refused for its depth.
    const Caso casos[] = {{{2, 2, 32, Bytes(16)}, true},
                          {{2, 2, 24, Bytes(12)}, true},
                          {{2, 2, 32, Bytes(15)}, false},
                          {{0, 2, 32, {}}, false},
                          {{-2, -2, 32, Bytes(16)}, false},
                          {{2, 2, 12, Bytes(16)}, false},
                          {{0x10000, 0x10000, 32, Bytes(16)}, false}};
    for (const Caso& caso : casos) {
        const Bytes bytes = cm::EscribirTexturas({caso.imagen});
        std::vector<TImagenCinematica> imagenes;
        EXPECT_EQ(LeerTexturasCinematica(bytes.data(), uint32_t(bytes.size()), &imagenes),
                  caso.valida)
            << caso.imagen.ancho << "x" << caso.imagen.alto << "x" << caso.imagen.bits;
    }
}

}  // namespace
