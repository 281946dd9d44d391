// The rivers: the file and its checks, the flow, the texture refresh order, the ripple and the
// terrain's light.
#include "engine3d/water/Rios.h"

#include <cstring>

#include <gtest/gtest.h>

#include "engine3d/water/EscritorAgua.h"

namespace {

// Writes small river files in memory, loads them into a CRios and checks the rivers and textures
// that come out. RiosTest loads the same good file before each of its tests; the plain tests make
// their own loader, or use the two texture classes alone. In a frame Actualizar takes the time and
// marks the texture due for a ripple, Preparar ripples the marked textures of rivers in view, and
// PrepararDibujo brings one river's scroll and light up to date.
std::vector<uint32_t> Textura(uint32_t base) {
    std::vector<uint32_t> pixels(256 * 256);
    for (size_t i = 0; i < pixels.size(); i++) pixels[i] = base + static_cast<uint32_t>(i);
    return pixels;
}

TRioFichero Rio(float flujoU, float flujoV, int32_t textura, float x0) {
    TRioFichero rio;
    std::strcpy(rio.nombre, "Rio");
    rio.flujoU = flujoU;
    rio.flujoV = flujoV;
    rio.textura = textura;
    rio.vertices = {{x0, 0.0f, 1.0f, 0xFF806040u, 0.0f, 0.0f},
                    {x0 + 2.0f, 0.0f, 1.0f, 0xFF806040u, 1.0f, 0.0f},
                    {x0, 0.0f, 3.0f, 0xFF806040u, 0.0f, 1.0f}};
    rio.indices = {0, 1, 2};
    return rio;
}

// The values go past the loader's limits on purpose: flows of 3 and -7, and a third river that
// names texture 2 when only 0 and 1 exist. BadFilesAreRefused counts byte offsets into this
// layout, so a change here moves them.
std::vector<uint8_t> Fichero() {
    return EscribirFicheroRios({Textura(0), Textura(1000)},
                               {Rio(3.0f, 0.25f, 0, 1.0f), Rio(1.0f, 0.0f, 1, 4.0f),
                                Rio(0.0f, -7.0f, 2, 6.0f)});
}

class RiosTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<uint8_t> bytes = Fichero();
        ASSERT_EQ(rios.CargarDeMemoria(bytes.data(), bytes.size(), 8, 8, true), 0);
    }
    CRios rios;
};

TEST_F(RiosTest, TheFileLoadsWithFlowsLimitedAndUnknownTexturesDroppped) {
    ASSERT_EQ(rios.DarRios().size(), 3u);
    ASSERT_EQ(rios.DarTexturas().size(), 2u);
    EXPECT_FLOAT_EQ(rios.DarRios()[0].flujoU, 1.0f);
    EXPECT_FLOAT_EQ(rios.DarRios()[0].flujoV, 0.25f);
    EXPECT_FLOAT_EQ(rios.DarRios()[2].flujoV, -1.0f);
    EXPECT_EQ(rios.DarRios()[2].textura, -1);
    EXPECT_STREQ(rios.DarRios()[0].nombre, "Rio");
    EXPECT_FLOAT_EQ(rios.DarRios()[1].minimo.x, 4.0f);
    EXPECT_FLOAT_EQ(rios.DarRios()[1].maximo.z, 3.0f);
    EXPECT_TRUE(rios.DarTexturas()[0].textura->EsAltaCalidad());
}

TEST(RiosFicheroTest, BadFilesAreRefused) {
    const std::vector<uint8_t> bien = Fichero();
    struct Caso {
        const char* nombre;
        size_t posicion;
        uint8_t valor;
    };
    // River section offset: version 4, chunk header 6, texture count 4, then two textures of 6 +
    // 262144 bytes, giving 524314. The cases that add 3 hit the high byte of a little-endian
    // field: 1.0f is 0x3F800000, and 0x7F there makes 0x7F800000, infinity.
    const size_t inicioRios = 4 + 6 + 4 + 2 * (6 + 4 * 256 * 256);
    const Caso casos[] = {
        {"version 1", 0, 1},
        {"main chunk 0x5981", 4, 0x81},
        {"texture count", 13, 0x40},
        {"river count", inicioRios + 3, 0x40},
        {"vertex count", inicioRios + 4 + 6 + 32 + 16 + 3, 0x10},
        {"index past the vertices", bien.size() - 2, 3},
        {"vertex x infinite", inicioRios + 4 + 6 + 32 + 20 + 3, 0x7F},
    };
    for (const Caso& caso : casos) {
        std::vector<uint8_t> bytes = bien;
        bytes[caso.posicion] = caso.valor;
        CRios rios;
        EXPECT_EQ(rios.CargarDeMemoria(bytes.data(), bytes.size(), 8, 8, false), 1) << caso.nombre;
        EXPECT_TRUE(rios.DarRios().empty()) << caso.nombre;
        EXPECT_FALSE(rios.EstaCargado());
    }
}

TEST(RiosFicheroTest, EveryTruncationIsRefused) {
    const std::vector<uint8_t> bien = EscribirFicheroRios({Textura(0)}, {Rio(1.0f, 0.0f, 0, 1.0f)});
    // Every length inside the texture's pixels would be the same refusal; step over them.
    for (size_t n = 0; n < bien.size(); n += (n > 64 && n + 300 < bien.size()) ? 4099 : 1) {
        // A new loader for each length, so nothing carries over from the one before.
        CRios rios;
        ASSERT_EQ(rios.CargarDeMemoria(bien.data(), n, 8, 8, false), 1) << n;
    }
}

TEST_F(RiosTest, FlowScrollsOneWidthASecondAndALongGapOnlyItsRemainder) {
    TRio& rio = rios.DarRios()[1];
    for (uint32_t t = 100; t <= 1000; t += 100) {
        rios.Actualizar(t);
        rios.PrepararDibujo(&rio);
    }
    EXPECT_NEAR(rio.desplazamientoU, 1.0f, 1e-5f);
    // The gap from 1000 to 2500 is 1500 ms; whole seconds are dropped and the 500 ms left add 0.5
    // at a flow of 1.
    rios.Actualizar(2500);
    rios.PrepararDibujo(&rio);
    EXPECT_NEAR(rio.desplazamientoU, 1.5f, 1e-5f);
    EXPECT_FLOAT_EQ(rio.desplazamientoV, 0.0f);
}

TEST_F(RiosTest, AtMostOneVisibleTextureIsRefreshedATickEachEveryHundredMs) {
    std::vector<int32_t> tabla(256 * 256, 1);
    // Both textures used; the first frame ripples both (new textures start changed).
    rios.Preparar({true, true, false}, tabla.data());
    EXPECT_FALSE(rios.DarTexturas()[0].textura->DarCambiada());
    EXPECT_FALSE(rios.DarTexturas()[1].textura->DarCambiada());
    struct Paso {
        uint32_t tiempo;
        bool cambiada0;
        bool cambiada1;
    };
    // Refreshes keep to the 100 ms grid of the first: the first texture at 132 counts from 100.
    const Paso pasos[] = {{66, false, false}, {132, true, false}, {198, false, true},
                          {264, true, false}, {280, false, true}, {330, true, false}};
    // At 132 both textures are due but only the first is marked; the second waits for 198. At 280
    // only 82 ms have passed since then, yet it is due again because its turn counts from 100, not
    // from 198. The Preparar that ends each step clears the mark, so a true in the next step is a
    // new one.
    for (const Paso& paso : pasos) {
        rios.Actualizar(paso.tiempo);
        EXPECT_EQ(rios.DarTexturas()[0].textura->DarCambiada(), paso.cambiada0) << paso.tiempo;
        EXPECT_EQ(rios.DarTexturas()[1].textura->DarCambiada(), paso.cambiada1) << paso.tiempo;
        rios.Preparar({true, true, false}, tabla.data());
    }
    // A texture used only by rivers out of view is never refreshed.
    rios.Preparar({false, true, false}, tabla.data());
    for (uint32_t t = 400; t < 1000; t += 66) {
        rios.Actualizar(t);
        EXPECT_FALSE(rios.DarTexturas()[0].textura->DarCambiada()) << t;
        rios.Preparar({false, true, false}, tabla.data());
    }
}

TEST(TexturaRioTest, TheRippleShiftsTexelsAlongTheirRowAndTheSmallKindHalves) {
    const std::vector<uint32_t> pixels = Textura(0);
    CTexturaRio128 pequena;
    pequena.Init(pixels.data());
    // The small kind takes every second texel of every second row, without averaging: (3, 1) comes
    // from (6, 2).
    EXPECT_EQ(pequena.DarPixels()[1 * 128 + 3], pixels[2 * 256 + 6]);
    CTexturaRio256 grande;
    grande.Init(pixels.data());
    std::vector<int32_t> tabla(256 * 256, 0);
    // A table entry is a shift in columns: column 10 reads column 13. The -1 at column 0 wraps to
    // column 255 of the same row, not to the end of row 4.
    tabla[5 * 256 + 10] = 3;
    tabla[5 * 256 + 0] = -1;
    grande.Actualizar(tabla.data());
    EXPECT_EQ(grande.DarSalida()[5 * 256 + 10], pixels[5 * 256 + 13]);
    EXPECT_EQ(grande.DarSalida()[5 * 256 + 0], pixels[5 * 256 + 255]);
    EXPECT_EQ(grande.DarSalida()[5 * 256 + 11], pixels[5 * 256 + 11]);
    // Not marked changed, it stays as it was.
    tabla[5 * 256 + 11] = 1;
    grande.Actualizar(tabla.data());
    EXPECT_EQ(grande.DarSalida()[5 * 256 + 11], pixels[5 * 256 + 11]);
}

TEST_F(RiosTest, RiversKeepTheFileColoursUntilTheTerrainLightsThem) {
    TRio& rio = rios.DarRios()[0];
    rios.PrepararDibujo(&rio);
    EXPECT_EQ(rio.iluminados[0].color, 0xFF806040u);
    std::vector<uint8_t> luz(17 * 17, 128);
    // An 8 x 8 map has 17 x 17 light samples. PonerLuz leaves the relighting to the next
    // PrepararDibujo, where 128 halves each colour (0x80 to 0x40) and keeps the alpha. The file
    // colours in vertices stay untouched, so a later light does not darken an already lit colour.
    rios.PonerLuz(luz.data(), luz.size());
    rios.PrepararDibujo(&rio);
    EXPECT_EQ(rio.iluminados[0].color, 0xFF403020u);
    EXPECT_EQ(rio.vertices[0].color, 0xFF806040u);
    EXPECT_FALSE(rio.pendienteLuz);
}

TEST_F(RiosTest, TheLightIndexIsTheNearestHalfCellSample) {
    struct Caso {
        float x, z;
        int32_t indice;
    };
    // Samples per row: two for each of the 8 cells, plus one. For (1.3, 2.0) the doubled position
    // is (2.6, 4), which rounds to column 3 of row 4. Positions past the edge stop at the last
    // cell's first sample, 14, not at 16.
    const int32_t s = 17;
    const Caso casos[] = {
        {0.1f, 0.1f, 0},
        {1.3f, 2.0f, 4 * s + 2 + 1},
        {2.9f, 0.6f, 0 + 4 + s + 2},
        {20.0f, 3.0f, 6 * s + 14},  // past the edge: the last cell's row part
        {-3.0f, 30.0f, 14 * s},
        {1e20f, 3.0f, 6 * s + 14},  // beyond any cell index: the edge, as just past it
        {-1e20f, 30.0f, 14 * s},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(rios.IndiceLuz(caso.x, caso.z), caso.indice) << caso.x << "," << caso.z;
    }
}

}  // namespace
