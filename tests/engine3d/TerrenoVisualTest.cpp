// The visual terrain over a recording device: what its load needs, the cells and colours it
// reads, the fog-of-war lighting, the cloud shadows and the ray query.
#include "engine3d/terrain/TerrenoVisual.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../tools/EscritorTerreno.h"
#include "base/SistemaFicheros.h"
#include "render/AleatorioPresentacion.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/render/draw/PantallaPrueba.h"
#include "world/AlturasTerreno.h"

namespace {

namespace fs = std::filesystem;
using escenario_muestra::BytesPaletaSuelo;
using escenario_muestra::BytesTerreno;
using escenario_muestra::BytesTGA24;
using escenario_muestra::TTerrenoEscrito;

// Writes a small data root to disk, loads a CTerrenoVisual from it over a recording device, and
// compares cells, colours, light and draw calls with values worked out by hand. Tests that need
// another terrain change the file or the grid first and only then call Iniciar. In a frame
// Preparar lists the cells in view and refreshes the light, and Dibujar turns the lists into
// batches; the ray query searches those same lists. Heights and colours have two samples per cell
// side, so cell (c, r) has its centre at sample (2c + 1, 2r + 1).
constexpr char kNombre[] = "Mapas\\Prueba\\Prueba.ter";

// A data root with an 8 x 6 terrain (a ridge along column 5), its one-texture set and the cloud
// map, and the world's grid read from that terrain.
class TerrenoVisualTest : public ::testing::Test {
protected:
    void SetUp() override {
        raizAnterior = DarRaizDatos();
        // A folder named after the running test, so tests do not share files.
        raiz = prueba::RutaTemporal("terrenovisual",
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(raiz + "/Mapas/Prueba/TEXTURAS");
        fs::create_directories(raiz + "/FX");
        PonerRaizDatos(raiz.c_str());
        terreno = TTerrenoEscrito::Plano(8, 6, 0.0f, 25.5f);
        // Rows 0 to 12 are the 2 x 6 + 1 samples of the depth, and sample column 10 is x = 5.
        // Heights are steps of 0.1 here (25.5 over 255), so 40 is 4 units. The columns on both
        // sides stay at 0, which makes each face of the ridge half a cell wide.
        for (int32_t sz = 0; sz <= 12; sz++) {
            terreno.Altura(10, sz) = 40;  // a ridge 4 units high at x = 5
        }
        for (size_t i = 0; i < terreno.colores.size(); i++) {
            terreno.colores[i] = 0x80C86432u;  // alpha 0x80, red 200, green 100, blue 50
        }
        terreno.CalcularTopes();
        for (auto& celda : terreno.celdas) {
            celda.tile0 = 5;
        }
        terreno.Celda(2, 3).flags = 0x1;  // quadrant A flipped
        Escribir("Mapas/Prueba/Prueba.ter", BytesTerreno(terreno));
        Escribir("Mapas/Prueba/TEXTURAS/Prueba.pte",
                 BytesPaletaSuelo(1, -1, std::vector<uint8_t>(256 * 256 * 3, 0x40)));
        // Each cloud pixel holds its own column number, a ramp along x.
        EscribirNubes(256, [](int32_t x, int32_t) { return uint32_t(x); });
        ASSERT_EQ(pantalla.IniciarGrabacion(640, 480, etapas), 0);
        // The grid is read from the same file as the visual terrain, because Init refuses a grid
        // of another size.
        ASSERT_EQ(LeerAlturasTerreno(kNombre, &alturas), 0);
    }
    void TearDown() override {
        // The terrain is closed while its device, its grid and its files still exist.
        visual.End();
        PonerRaizDatos(raizAnterior.c_str());
        fs::remove_all(raiz);
    }
    void Escribir(const std::string& nombre, const std::vector<uint8_t>& bytes) const {
        prueba::Escribir(raiz + "/" + nombre, bytes);
    }
    template <class Pixel>
    void EscribirNubes(int32_t lado, Pixel pixel) const {
        Escribir("FX/nubes.tga", BytesTGA24(lado, lado, pixel));
    }
    // Not called from SetUp, so that a test can first spoil or rewrite a file.
    int Iniciar() {
        return visual.Init(kNombre, &alturas, pantalla.DarRenderDevice(),
                           pantalla.display.DarDirectDraw(), 0);
    }
    void Mirar(const TVector3& ojo, const TVector3& objetivo) {
        // A failed check here leaves only this helper, not the test that called it.
        ASSERT_EQ(pantalla.contexto.DarVista()->MirarDesde(ojo, objetivo, CrearVector3(0, 1, 0)),
                  0);
    }
    // Marks every cell unseen but the listed ones, then lights the cell.
    void Ver(const std::vector<std::pair<int, int>>& vistas) {
        // A loaded terrain starts with all its cells seen, so they are first cleared.
        for (int r = 0; r < 6; r++) {
            for (int c = 0; c < 8; c++) {
                visual.PonerCeldaVisible(c, r, false);
            }
        }
        for (auto [c, r] : vistas) {
            visual.PonerCeldaVisible(c, r, true);
        }
        // The frame moves on after the marks change and before the test calls IluminarCelda.
        visual.AvanzarMarco();
    }

    // The texture stages of the recording device.
    uint32_t etapas = 2;
    std::string raizAnterior;
    std::string raiz;
    TTerrenoEscrito terreno;
    // Members are destroyed in reverse order, so the device and the grid that Init was given
    // outlive visual.
    prueba::CPantallaPrueba pantalla;
    CAlturasTerreno alturas;
    CTerrenoVisual visual;
};

TEST_F(TerrenoVisualTest, ALoadedTerrainHoldsItsCellsAllSeenAndItsColours) {
    // The load draws the cloud drift from the presentation random numbers, so the seed has to be
    // set before Init, here and again for the second terrain.
    PonerSemillaAleatorioPresentacion(5);
    ASSERT_EQ(Iniciar(), 0);
    EXPECT_EQ(visual.DarColumnas(), 8);
    EXPECT_EQ(visual.DarFilas(), 6);
    EXPECT_EQ(visual.DarAnchoColor(), 17);
    EXPECT_EQ(visual.DarAltoColor(), 13);
    // 0x1 is the flag written in SetUp and 0x8000 is the seen mark that loading adds.
    EXPECT_EQ(visual.DarCelda(2, 3).flags, 0x8001) << "every cell starts seen";
    EXPECT_EQ(visual.DarCelda(2, 3).tile0, 5);
    EXPECT_EQ(visual.DarColorBase(4, 4), 0x80C86432u);
    EXPECT_EQ(visual.DarColorIluminado(4, 4), 0x80C86432u);
    EXPECT_EQ(visual.DarBrillo(4, 4), 255);
    EXPECT_FLOAT_EQ(visual.DarAltura(5.0f, 2.0f), 4.0f) << "heights are the world's grid";
    EXPECT_EQ(visual.DarMalla().d, 0.0f);
    // The drift may be zero on one axis but not on both, and the two speeds together are at most
    // 128.
    const int32_t velocidad = std::abs(visual.DarVelocidadNubesX()) +
                              std::abs(visual.DarVelocidadNubesZ());
    EXPECT_GT(velocidad, 0);
    EXPECT_LE(velocidad, 2 * 64);

    // The same seed gives the same drift again.
    CTerrenoVisual otra;
    PonerSemillaAleatorioPresentacion(5);
    ASSERT_EQ(otra.Init(kNombre, &alturas, pantalla.DarRenderDevice(),
                        pantalla.display.DarDirectDraw(), 0),
              0);
    EXPECT_EQ(otra.DarVelocidadNubesX(), visual.DarVelocidadNubesX());
    EXPECT_EQ(otra.DarVelocidadNubesZ(), visual.DarVelocidadNubesZ());
}

TEST_F(TerrenoVisualTest, AMissingOrWrongPieceFailsTheLoad) {
    struct Caso {
        const char* nombre;
        std::function<void()> romper;
    };
    const Caso casos[] = {
        {"no cloud map", [this] { fs::remove(raiz + "/FX/nubes.tga"); }},
        {"a 128 x 128 cloud map",
         [this] { EscribirNubes(128, [](int32_t, int32_t) { return 0u; }); }},
        {"no texture set", [this] { fs::remove(raiz + "/Mapas/Prueba/TEXTURAS/Prueba.pte"); }},
        {"a grid of another size", [this] { ASSERT_EQ(alturas.Init(8, 5), 0); }},
        {"no terrain file", [this] { fs::remove(raiz + "/Mapas/Prueba/Prueba.ter"); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        caso.romper();
        EXPECT_EQ(Iniciar(), 1);
        // A refused load leaves no half-built terrain: it is not started and reports no columns.
        EXPECT_FALSE(visual.EstaIniciado());
        EXPECT_EQ(visual.DarColumnas(), 0);
    }
}

TEST_F(TerrenoVisualTest, AColourChangeKeepsTheAlphaAndMarksTheColoursChanged) {
    ASSERT_EQ(Iniciar(), 0);
    EXPECT_FALSE(visual.DarColoresCambiados());
    // The alpha 0xFF passed in is dropped and the file's 0x80 stays.
    visual.PonerColor(3, 2, 0xFF010203);
    EXPECT_EQ(visual.DarColor(3, 2), 0x80010203u);
    EXPECT_TRUE(visual.DarColoresCambiados());
    // A 1 x 2 block: rows of 2 x 2 + 1 entries, entry (2j + a) + (2i + b) x 5.
    std::vector<uint32_t> bloque(5 * 3);
    for (size_t i = 0; i < bloque.size(); i++) {
        bloque[i] = static_cast<uint32_t>(i);
    }
    // The size is given as rows, then columns: 1 row and 2 columns of cells make 3 rows of 5
    // samples. Cell (6, 4) starts at sample (12, 8), which takes entry 0. Sample (16, 10) is 4
    // across and 2 down, so entry 4 + 2 x 5 = 14, or 0x0E; sample (14, 9) takes 2 + 5 = 7.
    visual.PonerColoresBloque(6, 4, 1, 2, bloque.data());
    EXPECT_EQ(visual.DarColorBase(12, 8), 0x80000000u);
    EXPECT_EQ(visual.DarColorBase(16, 10), 0x8000000Eu);
    EXPECT_EQ(visual.DarColorBase(14, 9), 0x80000007u);
}

TEST_F(TerrenoVisualTest, UnseenCellsDarkenByHowMuchOfTheirNeighbourhoodIsSeen) {
    ASSERT_EQ(Iniciar(), 0);
    // The light is one half plus one half of the seen share of the weights: 2 for the cell itself,
    // 1 for a side neighbour, 2 for a diagonal one, 14 in all. One seen side gives 0.5 + 0.5 x
    // 1/14, times 255 = 136; the cell itself or one diagonal gives 145. At the map's corner the
    // total is only 6, so a seen cell gets 0.5 + 0.5 x 2/6, which is 170.
    struct Caso {
        const char* nombre;
        std::vector<std::pair<int, int>> vistas;
        int c, r;
        uint8_t brillo;  // of the cell's centre sample
    } casos[] = {
        {"unseen among unseen", {}, 3, 2, 127},
        {"unseen with one seen diagonal", {{4, 3}}, 3, 2, 145},
        {"seen among unseen", {{3, 2}}, 3, 2, 145},
        {"seen among seen", {{2, 1}, {3, 1}, {4, 1}, {2, 2}, {3, 2}, {4, 2}, {2, 3}, {3, 3},
                             {4, 3}}, 3, 2, 255},
        {"unseen with one seen side", {{3, 3}}, 3, 2, 136},
        // A corner cell weighs itself and three neighbours: 2 + 1 + 1 + 2, itself seen.
        {"a seen corner among unseen", {{0, 0}}, 0, 0, 170},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Ver(caso.vistas);
        visual.IluminarCelda(caso.c, caso.r, false, false);
        const int32_t sx = 2 * caso.c + 1, sz = 2 * caso.r + 1;
        EXPECT_EQ(visual.DarBrillo(sx, sz), caso.brillo);
        // Channels are multiplied and shifted by 8, not divided by 255, so even full light takes a
        // little: 200 x 255 >> 8 is 199. At 127 the red is 99. The alpha is not lit.
        const uint32_t b = caso.brillo;
        EXPECT_EQ(visual.DarColorIluminado(sx, sz),
                  0x80000000u | (200 * b >> 8) << 16 | (100 * b >> 8) << 8 | (50 * b >> 8));
    }
}

TEST_F(TerrenoVisualTest, TheCornerSampleAveragesTheFourCellsAroundIt) {
    ASSERT_EQ(Iniciar(), 0);
    Ver({{4, 2}});
    // Lighting one cell also writes the samples on its border, which it shares with its
    // neighbours, so their light has to enter the average. Taking only cell (3, 2) would leave a
    // visible step at the edge.
    visual.IluminarCelda(3, 2, false, false);
    // Sample (8, 4) is the corner of four cells, (7, 4) the edge of two.
    const float l42 = visual.DarLuzCelda(4, 2), l32 = visual.DarLuzCelda(3, 2);
    const float l41 = visual.DarLuzCelda(4, 1), l31 = visual.DarLuzCelda(3, 1);
    // With only (4, 2) seen, cells (4, 2) and (3, 1) have a light of about 0.571 and (3, 2) and
    // (4, 1) about 0.536. Their mean of 0.554 gives 141 of 255.
    EXPECT_EQ(visual.DarBrillo(8, 4),
              static_cast<uint8_t>((l42 + l32 + l41 + l31) / 4.0f * 255.0f));
    EXPECT_EQ(visual.DarBrillo(7, 4), static_cast<uint8_t>((l32 + l31) / 2.0f * 255.0f));
}

TEST_F(TerrenoVisualTest, CloudsShadeTheLightAndRelightEveryFrameButStopOnce) {
    ASSERT_EQ(Iniciar(), 0);
    visual.PonerIntensidadNubes(200);
    visual.Actualizar();
    visual.PrepararNubes(1.0f, false);
    EXPECT_EQ(visual.DarIntensidadNubes(), 200);
    // The table adds the cloud value to 255 - 200 = 55 and stops at 255: a cloud value of 0 gives
    // 55, 10 gives 65, and 255 would give 310 and is capped.
    for (int i : {0, 10, 54, 55, 56, 255}) {
        EXPECT_EQ(visual.DarSombra(i), std::min(255, 255 - 200 + i)) << i;
    }
    EXPECT_TRUE(visual.DarPeticionIluminar());
    EXPECT_TRUE(visual.NubesDibujadas());
    // The request stays up until it is cleared, so each check below starts from a cleared one.
    visual.LimpiarPeticionIluminar();
    visual.PrepararNubes(0.5f, false);
    EXPECT_TRUE(visual.DarPeticionIluminar()) << "every frame while clouds show";
    visual.AvanzarMarco();
    visual.IluminarCelda(3, 2, true, false);
    // Sample (7, 5) is the centre of cell (3, 2). All cells are seen, so its own light is 255 and
    // only the cloud's shadow lowers it.
    const uint8_t sombra = visual.DarSombraNubes(7, 5);
    EXPECT_EQ(visual.DarBrillo(7, 5), (sombra * 255) >> 8);
    visual.LimpiarPeticionIluminar();
    // When clouds stop, one more relight is needed to take the last shadows off the ground. After
    // that nothing changes, so the next call asks for none.
    visual.PrepararNubes(0.5f, true);
    EXPECT_TRUE(visual.DarPeticionIluminar()) << "once when they stop";
    EXPECT_FALSE(visual.NubesDibujadas());
    visual.LimpiarPeticionIluminar();
    visual.PrepararNubes(0.5f, true);
    EXPECT_FALSE(visual.DarPeticionIluminar());
}

TEST_F(TerrenoVisualTest, TheRayHitsTheListedGroundOnlyAfterAPrepare) {
    ASSERT_EQ(Iniciar(), 0);
    const TVector3 origen = CrearVector3(2.3f, 20.0f, 3.2f);
    const TVector3 abajo = CrearVector3(0.0f, -1.0f, 0.0f);
    TVector3 punto;
    int32_t columna = -7, fila = -7;
    // No cell is listed before the first Preparar, so the ray finds nothing and leaves the -7
    // markers alone.
    EXPECT_FALSE(visual.IntersectarRayo(origen, abajo, &punto, &columna, &fila));
    EXPECT_EQ(columna, -7) << "nothing written";
    Mirar(CrearVector3(4.0f, 30.0f, -6.0f), CrearVector3(4.0f, 0.0f, 3.0f));
    visual.Preparar(&pantalla.contexto, false, 0.0f);
    ASSERT_GT(visual.DarCeldasListadas(0), 0);
    ASSERT_TRUE(visual.IntersectarRayo(origen, abajo, &punto, &columna, &fila));
    EXPECT_EQ(columna, 2);
    EXPECT_EQ(fila, 3);
    EXPECT_NEAR(punto.y, 0.0f, 1e-5f);
    // Slanting down onto the ridge's west face: it hits the slope, not the flat beyond it.
    const TVector3 inclinado = CrearVector3(1.0f, -0.5f, 0.0f);
    // The west face climbs from 0 at x = 4.5 to 4 at x = 5, and the ray falls half a unit for each
    // unit of x. They meet near x = 4.82 at a height of about 2.59, inside column 4.
    ASSERT_TRUE(visual.IntersectarRayo(CrearVector3(0.0f, 5.0f, 2.5f), inclinado, &punto,
                                       &columna, &fila));
    EXPECT_EQ(columna, 4);
    EXPECT_NEAR(punto.y, visual.DarAltura(punto.x, punto.z), 1e-3f);
    EXPECT_FALSE(visual.IntersectarRayo(origen, CrearVector3(0, 1, 0), nullptr, nullptr,
                                        nullptr))
        << "pointing up";
}

}  // namespace

namespace {

// From above the map's south edge, looking at its middle: every cell is in view.
TEST_F(TerrenoVisualTest, APreparedFrameListsTheCellsInViewAndDrawsBothLayers) {
    // These edits take two of the 48 cells off layer 0: one has no tile there, and 0x7FF0 >> 4
    // names texture 0x7FF in a set of one. Layer 1 gets only cell (2, 1), since cell (1, 1) is
    // skipped whole even though it has a tile1.
    terreno.Celda(1, 1).tile0 = -1;
    terreno.Celda(1, 1).tile1 = 5;  // no layer 0: never drawn
    terreno.Celda(2, 1).tile1 = 6;
    terreno.Celda(3, 1).tile0 = 0x7FF0;  // a texture outside the set
    // The loader reads the file, not this member, so the file is written again before Iniciar.
    Escribir("Mapas/Prueba/Prueba.ter", BytesTerreno(terreno));
    ASSERT_EQ(Iniciar(), 0);
    Mirar(CrearVector3(4.0f, 30.0f, -6.0f), CrearVector3(4.0f, 0.0f, 3.0f));
    visual.Preparar(&pantalla.contexto, false, 0.0f);
    EXPECT_EQ(visual.DarCeldasListadas(0), 46);
    EXPECT_EQ(visual.DarCeldasListadas(1), 1);
    prueba::Dibujos().clear();
    visual.Dibujar(&pantalla.contexto, false);
    EXPECT_EQ(visual.DarMarco(), 1);
    ASSERT_EQ(prueba::Dibujos().size(), 2u) << "one batch per layer";
    const prueba::TDibujo& capa0 = prueba::Dibujos()[0];
    EXPECT_EQ(capa0.formato, 0x142u);
    // A cell is a 3 x 3 patch of samples, 9 vertices, split into 8 triangles with 24 indices.
    // Cells do not share vertices.
    EXPECT_EQ(capa0.NumVertices(), 46u * 9u);
    EXPECT_EQ(capa0.indices.size(), 46u * 24u);
    EXPECT_EQ(prueba::Dibujos()[1].NumVertices(), 9u);
    // Every vertex stands on its sample of the world's grid.
    for (uint32_t i = 0; i < capa0.NumVertices(); i++) {
        const auto v = capa0.Vertice<TVerticeTextura>(i);
        // Vertices lie on whole and half units, which floats hold exactly, so the sample index and
        // the equality need no tolerance.
        ASSERT_EQ(v.y, alturas.DarAlturaMuestra(int(2 * v.x), int(2 * v.z))) << v.x << ", " << v.z;
    }
}

// A device with three texture stages draws a cell's two layers in one pass.
class TerrenoVisualUnaPasadaTest : public TerrenoVisualTest {
protected:
    // Set in the constructor because the base SetUp already uses it to start the device.
    TerrenoVisualUnaPasadaTest() { etapas = 3; }
};

TEST_F(TerrenoVisualUnaPasadaTest, ACellWithBothLayersIsDrawnOnceWithBothLayersCoordinates) {
    terreno.Celda(2, 1).tile1 = 6;
    Escribir("Mapas/Prueba/Prueba.ter", BytesTerreno(terreno));
    ASSERT_EQ(Iniciar(), 0);
    Mirar(CrearVector3(4.0f, 30.0f, -6.0f), CrearVector3(4.0f, 0.0f, 3.0f));
    visual.Preparar(&pantalla.contexto, false, 0.0f);
    // Cell (2, 1) is counted in both lists. When drawing, it leaves the first batch, which keeps
    // 47 cells, and goes alone into the second with two sets of coordinates, instead of being
    // drawn twice.
    ASSERT_EQ(visual.DarCeldasListadas(0), 48);
    ASSERT_EQ(visual.DarCeldasListadas(1), 1);
    prueba::Dibujos().clear();
    visual.Dibujar(&pantalla.contexto, false);
    ASSERT_EQ(prueba::Dibujos().size(), 2u) << "the layer-0 cells, then the cell with both";
    const prueba::TDibujo& solas = prueba::Dibujos()[0];
    EXPECT_EQ(solas.formato, 0x142u);
    EXPECT_EQ(solas.NumVertices(), 47u * 9u);
    const prueba::TDibujo& doble = prueba::Dibujos()[1];
    ASSERT_EQ(doble.formato, 0x242u);
    ASSERT_EQ(doble.NumVertices(), 9u);
    EXPECT_EQ(doble.indices.size(), 24u);
    // Layer 0's tile 5 and layer 1's tile 6 sit in different slots of their caches: each
    // coordinate set lies within one quarter of its cache texture.
    for (uint32_t i = 0; i < 9; i++) {
        const auto v = doble.Vertice<TVerticeTextura2>(i);
        EXPECT_EQ(v.y, alturas.DarAlturaMuestra(int(2 * v.x), int(2 * v.z)));
        // Cell (2, 1) covers x from 2 to 3 and z from 1 to 2, so these bounds show that the second
        // batch holds that cell.
        EXPECT_GE(v.x, 2.0f);
        EXPECT_LE(v.x, 3.0f);
        EXPECT_GE(v.z, 1.0f);
        EXPECT_LE(v.z, 2.0f);
        EXPECT_LT(v.u1, 0.25f);
        EXPECT_LT(v.v1, 0.25f);
        EXPECT_LT(v.u2, 0.25f);
        EXPECT_LT(v.v2, 0.25f);
    }
    const std::vector<std::string>& registro = plat::RecordingGfx::Log();
    // Looked for anywhere in the recording, because the place of the state change among the other
    // calls does not matter here.
    const std::string mezcla =
        "SetTextureStageState 1 1 " + std::to_string(plat::kOpBlendCurrentAlpha);
    EXPECT_NE(std::find(registro.begin(), registro.end(), mezcla), registro.end())
        << "stage 1 blends the lower layer under the upper one";
}

TEST_F(TerrenoVisualTest, ListingStopsAtTheVertexBudgetOf2212Cells) {
    // The map has 4096 cells, well above the limit, and the high camera below brings enough of
    // them into view to reach it. At 9 vertices each, 2212 cells make 19908.
    TTerrenoEscrito grande = TTerrenoEscrito::Plano(64, 64, 0.0f, 1.0f);
    for (auto& celda : grande.celdas) {
        celda.tile0 = 5;
    }
    Escribir("Mapas/Prueba/Prueba.ter", BytesTerreno(grande));
    // The grid from SetUp is still 8 x 6 and Init would refuse it.
    ASSERT_EQ(LeerAlturasTerreno(kNombre, &alturas), 0);
    ASSERT_EQ(Iniciar(), 0);
    Mirar(CrearVector3(32.0f, 150.0f, -10.0f), CrearVector3(32.0f, 0.0f, 32.0f));
    visual.Preparar(&pantalla.contexto, false, 0.0f);
    EXPECT_EQ(visual.DarCeldasListadas(0), 2212);
}

TEST_F(TerrenoVisualTest, AnOrthographicViewListsNothing) {
    ASSERT_EQ(Iniciar(), 0);
    *pantalla.contexto.DarVista() = CrearVistaPorDefecto(0.75f, true);
    // With nothing listed, the ray query has no ground to test either, even straight down over the
    // map.
    visual.Preparar(&pantalla.contexto, false, 0.0f);
    EXPECT_EQ(visual.DarCeldasListadas(0), 0);
    EXPECT_FALSE(visual.IntersectarRayo(CrearVector3(2, 9, 2), CrearVector3(0, -1, 0), nullptr,
                                        nullptr, nullptr));
}

TEST_F(TerrenoVisualTest, AColourChangeRelightsAtTheNextFrame) {
    ASSERT_EQ(Iniciar(), 0);
    visual.PonerIntensidadNubes(0);  // no clouds: they would relight every frame
    visual.Actualizar();
    Mirar(CrearVector3(4.0f, 30.0f, -6.0f), CrearVector3(4.0f, 0.0f, 3.0f));
    // The first Preparar lights the new terrain. Its request is cleared and the frame drawn, so
    // that the second one, with the same camera, shows the quiet state.
    visual.Preparar(&pantalla.contexto, false, 0.0f);
    visual.LimpiarPeticionIluminar();
    visual.Dibujar(&pantalla.contexto, false);
    visual.Preparar(&pantalla.contexto, false, 0.0f);
    EXPECT_FALSE(visual.DarPeticionIluminar()) << "nothing moved, nothing changed";
    visual.PonerColor(7, 5, 0x00102030);
    // Preparar takes the changed mark, turns it into a relight request and has the lit colour
    // ready before anything is drawn.
    visual.Preparar(&pantalla.contexto, false, 0.0f);
    EXPECT_TRUE(visual.DarPeticionIluminar());
    EXPECT_FALSE(visual.DarColoresCambiados());
    // 0x10 x 255 >> 8 is 0x0F, and likewise 0x1F and 0x2F; the alpha is still the file's 0x80.
    EXPECT_EQ(visual.DarColorIluminado(7, 5), 0x800F1F2Fu) << "seen all around: full light";
}

TEST_F(TerrenoVisualTest, TheWholeMapModeDrawsEveryCellInView) {
    ASSERT_EQ(Iniciar(), 0);
    Mirar(CrearVector3(4.0f, 30.0f, -6.0f), CrearVector3(4.0f, 0.0f, 3.0f));
    // With true, Preparar leaves the lists empty and DibujarMapaCompleto fills them itself, so the
    // cell count is only right after the draw.
    visual.Preparar(&pantalla.contexto, true, 0.0f);
    EXPECT_EQ(visual.DarCeldasListadas(0), 0) << "whole-map mode lists while drawing";
    prueba::Dibujos().clear();
    visual.DibujarMapaCompleto(&pantalla.contexto);
    EXPECT_EQ(visual.DarCeldasListadas(0), 48);
    ASSERT_EQ(prueba::Dibujos().size(), 1u);
    EXPECT_EQ(prueba::Dibujos()[0].NumVertices(), 48u * 9u);
    EXPECT_EQ(visual.DarMarco(), 1);
}

TEST_F(TerrenoVisualTest, TheOrientationTableMirrorsAndTurnsTheTileCorners) {
    ASSERT_EQ(Iniciar(), 0);
    // The entry number is a set of bits: 1 is a quarter turn, 2 a half turn, 4 the quarter turn
    // that undoes 1, and 8 and 16 are the two mirrors. Combined bits apply one after the other:
    // entry 9 looks up the turn {1, 3, 0, 2} and then the mirror {1, 0, 3, 2}, giving {0, 2, 1,
    // 3}. In entry 31 the turns add up to a half turn and the mirrors to another, so the corners
    // end where they began.
    const struct {
        int entrada;
        int esquinas[4];
    } casos[] = {
        {0, {0, 1, 2, 3}},  {8, {1, 0, 3, 2}},  {16, {2, 3, 0, 1}}, {1, {1, 3, 0, 2}},
        {2, {3, 2, 1, 0}},  {4, {2, 0, 3, 1}},  {9, {0, 2, 1, 3}},  {31, {0, 1, 2, 3}},
    };
    for (const auto& caso : casos) {
        for (int k = 0; k < 4; k++) {
            EXPECT_EQ(visual.DarOrientacion(caso.entrada, k), caso.esquinas[k])
                << caso.entrada << " corner " << k;
        }
    }
}

}  // namespace
