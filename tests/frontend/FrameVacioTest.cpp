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
