/*
 * Drives the statistics display frame by frame with made-up times and checks the texts and graph
 * lines it sends out. The fixture's Frame empties a recording output and then calls Dibujar, so
 * after each call the output holds that one frame, while the statistics object keeps its frame
 * times and FPS from call to call. What a check expects therefore depends on how many frames the
 * test has already drawn and on the times it passed in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine3d/scenery/EstadisticaRender.h"
#include "render/device/RenderDevice.h"

namespace {

struct TTextoEstadistica {
    int32_t x, y;
    uint32_t color;
    std::string texto;
};
struct TLineaEstadistica {
    float x0, y0, x1, y1;
};

class CSalidaGrabada : public ISalidaEstadistica {
public:
    void Texto(int32_t x, int32_t y, uint32_t color, const std::string& texto) override {
        textos.push_back({x, y, color, texto});
    }
    void Linea(float x0, float y0, float x1, float y1, uint32_t) override {
        lineas.push_back({x0, y0, x1, y1});
    }
    // Compares the whole string, so "0" does not find "FPS: 0". The pointer goes into textos and
    // is no longer valid once the next Frame clears it.
    const TTextoEstadistica* Buscar(const std::string& texto) const {
        for (const TTextoEstadistica& t : textos) {
            if (t.texto == texto) return &t;
        }
        return nullptr;
    }
    void Vaciar() {
        textos.clear();
        lineas.clear();
    }

    std::vector<TTextoEstadistica> textos;
    std::vector<TLineaEstadistica> lineas;
};

class EstadisticaRenderTest : public ::testing::Test {
protected:
    // One frame at `ahora`; what it drew stays in the output.
    void Frame(uint32_t ahora, uint32_t poligonos = 0) {
        salida.Vaciar();
        estadistica.Dibujar(salida, ahora, poligonos, opciones);
    }

    CEstadisticaRender estadistica;
    CSalidaGrabada salida;
    TOpcionesEstadistica opciones;
};

TEST_F(EstadisticaRenderTest, TheGraphShowsOnceAHundredFrameTimesAreKept) {
    uint32_t ahora = 5000;
    for (int32_t llamada = 1; llamada <= 100; llamada++) {
        Frame(ahora += 20);
        EXPECT_TRUE(salida.lineas.empty()) << llamada;
    }
    // Call 101 is the first to draw. A hundred kept times joined point to point give 99 segments,
    // the last one ending at x = 99.
    Frame(ahora += 20);
    ASSERT_EQ(salida.lineas.size(), 99u);
    // Scale 0 to 1000: 20 ms sits at 100 - 100 * 20 / 2000.
    EXPECT_FLOAT_EQ(salida.lineas[0].y0, 99.0f);
    EXPECT_FLOAT_EQ(salida.lineas[98].x1, 99.0f);
    ASSERT_NE(salida.Buscar("1000"), nullptr);
    EXPECT_EQ(salida.Buscar("1000")->y, 50);
    ASSERT_NE(salida.Buscar("0"), nullptr);
    EXPECT_EQ(salida.Buscar("0")->y, 100);
}

TEST_F(EstadisticaRenderTest, AWindowOfZeroFrameTimesDrawsNoGraph) {
    for (int32_t llamada = 0; llamada < 202; llamada++) {
        Frame(7000);
    }
    // The window of 201 zero times is now the scale: nothing to divide by.
    for (int32_t llamada = 0; llamada < 3; llamada++) {
        Frame(7000);
        EXPECT_TRUE(salida.lineas.empty());
        EXPECT_EQ(salida.Buscar("0"), nullptr);
    }
    ASSERT_NE(salida.Buscar("FPS: 0"), nullptr);
}

TEST_F(EstadisticaRenderTest, FramesPerSecondChangeOnlyAfterASecond) {
    Frame(2000);
    // From 2000 to 3000 is exactly 1000 ms, which does not yet close the period; the call at 3050
    // does.
    for (uint32_t t = 2050; t <= 3000; t += 50) {
        Frame(t);
    }
    EXPECT_EQ(estadistica.DarFPS(), 0u);
    Frame(3050, 1000);
    // 20000 / 1050 is 19 in whole numbers. The polygon rate is built on that rounded value: 1000 *
    // 19 = 19000.
    EXPECT_EQ(estadistica.DarFPS(), 20u * 1000u / 1050u);
    const TTextoEstadistica* fps = salida.Buscar("FPS: 19");
    ASSERT_NE(fps, nullptr);
    EXPECT_EQ(fps->x, 10);
    EXPECT_EQ(fps->y, 10);
    EXPECT_NE(salida.Buscar("Poligonos/frame 1000, Poligonos/seg 19000"), nullptr);
}

TEST_F(EstadisticaRenderTest, OptionLinesFollowEachOtherFrom410) {
    struct TCaso {
        TOpcionesEstadistica opciones;
        std::vector<std::string> lineas;
    };
    // The quality flags combine: the third case sets both and gets a line for each, so its six
    // lines run from y = 410 to 460.
    const TCaso casos[] = {
        {{}, {"Desconocido", "SWCURSOR", "FLIP_FULLSCREEN"}},
        {{false, 0, kSubpixelOpenGL, true, true}, {"Subpixel OpenGL", "HWCURSOR", "BLT_FULLSCREEN"}},
        {{true, kCalidadTexturasBajas | kCalidadSinMipmap, kSubpixelFSAA, false, false},
         {"Texture Manage", "LowQuality Textures", "No mipmap", "Subpixel FSAA", "SWCURSOR",
          "FLIP_FULLSCREEN"}},
        {{false, kCalidadSinMipmap, kSubpixelDX, false, false},
         {"No mipmap", "Subpixel DX", "SWCURSOR", "FLIP_FULLSCREEN"}},
    };
    for (const TCaso& caso : casos) {
        opciones = caso.opciones;
        // Four frames at one unchanging time stay far below the 101 that bring up the graph, whose
        // labels would upset the text count below.
        Frame(1000);
        int32_t y = 410;
        for (const std::string& texto : caso.lineas) {
            const TTextoEstadistica* linea = salida.Buscar(texto);
            ASSERT_NE(linea, nullptr) << texto;
            EXPECT_EQ(linea->y, y) << texto;
            EXPECT_EQ(linea->x, 0);
            EXPECT_EQ(linea->color, 0xFF00FFFFu);
            y += 10;
        }
        // FPS, polygons and the option lines: nothing else before the ring fills.
        EXPECT_EQ(salida.textos.size(), 2 + caso.lineas.size());
    }
}

}  // namespace
