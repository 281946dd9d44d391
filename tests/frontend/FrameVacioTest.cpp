#include "frontend/FrameVacio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/DisplayPrueba.h"

namespace {

using plat::RecordingGfx;

class FrameVacioTest : public DisplayPrueba {
protected:
    void Terminar() override { frame.End(); }

    CFrameVacio frame;
};

// The whole back buffer is cleared to opaque black, colour and depth, in a scene, and shown; after
// a mode change the clear follows the new size.
TEST_F(FrameVacioTest, ClearsTheWholeBackBufferToOpaqueBlackAndPresents) {
    ASSERT_EQ(frame.Init(&display), 0);
    frame.Dibujar();
    EXPECT_EQ(RecordingGfx::Calls("Clear"),
              std::vector<std::string>{"Clear 0:0:640:480 0x3 0xff000000 1"});
    EXPECT_EQ(RecordingGfx::Calls("BeginScene").size(), 1u);
    EXPECT_EQ(RecordingGfx::Calls("EndScene").size(), 1u);
    EXPECT_EQ(RecordingGfx::Calls("Blt").size(), 1u);
    EXPECT_EQ(frame.DarContexto().DarNumFrames(), 1);

    ASSERT_EQ(display.PonerModo(800, 600, 32, false), 0);
    RecordingGfx::Log().clear();
    frame.Dibujar();
    EXPECT_EQ(RecordingGfx::Calls("Clear"),
              std::vector<std::string>{"Clear 0:0:800:600 0x3 0xff000000 1"});
}

// A wait shows its frame once; the same frame again is neither drawn nor shown, a changed one is,
// and a frame shown by anyone else in between has it shown again. The loading pictures, which
// must reach both buffers, are always shown.
TEST_F(FrameVacioTest, AWaitShowsItsFrameAgainOnlyWhenItChanges) {
    ASSERT_EQ(frame.Init(&display), 0);
    const auto presentados = [] {
        return RecordingGfx::Calls("Blt").size() + RecordingGfx::Calls("Flip").size();
    };
    int32_t x = 10;
    const auto cursor = [&x](CRenderContext* contexto) {
        contexto->DibujarRectangulo({float(x), 10.0f}, {float(x) + 4.0f, 14.0f}, 0xFFFFFFFF, true);
    };
    // The first frames settle the render device's cache of states.
    for (int i = 0; i < 3; ++i) frame.DibujarSiCambia(cursor);
    RecordingGfx::Log().clear();
    frame.DibujarSiCambia(cursor);
    frame.DibujarSiCambia(cursor);
    EXPECT_EQ(presentados(), 0u);
    EXPECT_TRUE(RecordingGfx::Calls("Clear").empty());

    x = 20;
    frame.DibujarSiCambia(cursor);
    EXPECT_EQ(presentados(), 1u);
    frame.DibujarSiCambia(cursor);
    EXPECT_EQ(presentados(), 1u);

    frame.Dibujar(cursor);
    frame.Dibujar(cursor);
    EXPECT_EQ(presentados(), 3u);
    frame.DibujarSiCambia(cursor);
    EXPECT_EQ(presentados(), 4u);
}

TEST_F(FrameVacioTest, DrawsNothingWithoutAUsableDisplay) {
    EXPECT_EQ(frame.Init(nullptr), 1);
    frame.Dibujar();
    ASSERT_EQ(frame.Init(&display), 0);
    display.LiberarParaVideo();
    RecordingGfx::Log().clear();
    frame.Dibujar();
    EXPECT_TRUE(RecordingGfx::Log().empty());
    EXPECT_EQ(display.RestaurarTrasVideo(), 0);
    frame.Dibujar();
    EXPECT_EQ(RecordingGfx::Calls("Clear").size(), 1u);
}

}  // namespace
