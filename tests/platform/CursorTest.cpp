// Cursor pictures from colour pixels and from Windows' two planes, what each pixel shows, and the
// recording backend's cursor selection.
#include "platform/Cursor.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/GfxRecording.h"

namespace {

using namespace plat;

constexpr size_t kPixels = size_t(kCursorSide) * kCursorSide;

// Pixel i's bit of a plane set.
void Poner(std::vector<uint8_t>& plano, size_t i) {
    // The leftmost pixel is the highest bit of its byte: pixel 10 is bit 0x20 of byte 1.
    plano[i / 8] |= uint8_t(0x80 >> (i % 8));
}

TEST(Cursor, EachPairOfPlaneBitsShowsItsPixel) {
    // Pixels 0 to 3: AND/XOR 00 black, 01 white, 10 screen, 11 inverted screen.
    std::vector<uint8_t> y(kCursorPlaneBytes, 0), o(kCursorPlaneBytes, 0);
    // The planes start as zeros, so pixel 0 stays 00. Setting o alone gives 01, y alone 10, and
    // both 11, which makes y the AND plane and o the XOR plane.
    Poner(o, 1);
    Poner(y, 2);
    Poner(y, 3);
    Poner(o, 3);
    // The last pixel: most significant bit first, last byte.
    Poner(o, kPixels - 1);
    const auto cursor = Cursor::FromPlanes(y.data(), o.data(), 5, 7);
    ASSERT_TRUE(cursor->Monochrome());
    EXPECT_EQ(cursor->HotX(), 5);
    EXPECT_EQ(cursor->HotY(), 7);
    const std::vector<uint32_t>& p = cursor->Pixels();
    ASSERT_EQ(p.size(), kPixels);
    EXPECT_EQ(p[0], 0xFF000000u);
    EXPECT_EQ(p[1], 0xFFFFFFFFu);
    // An ARGB pixel cannot say "invert the screen", so 10 and 11 both come out fully transparent.
    EXPECT_EQ(p[2], 0u);
    EXPECT_EQ(p[3], 0u);
    EXPECT_EQ(p[kPixels - 1], 0xFFFFFFFFu);
    // The neighbour is still black, so the bit set for the last pixel touched that pixel alone.
    EXPECT_EQ(p[kPixels - 2], 0xFF000000u);
}

TEST(Cursor, AColourCursorIsOpaqueWhereverAlphaIsNotZero) {
    // Alpha 0 drops the colour as well and gives plain 0, while an alpha of just 0x01 is raised to
    // 0xFF with its colour kept.
    std::vector<uint32_t> argb(kPixels, 0x00123456);
    argb[1] = 0x01ABCDEF;
    argb[2] = 0xFF102030;
    const auto cursor = Cursor::FromArgb(argb.data(), 0, 0);
    EXPECT_FALSE(cursor->Monochrome());
    EXPECT_EQ(cursor->Pixels()[0], 0u);
    EXPECT_EQ(cursor->Pixels()[1], 0xFFABCDEFu);
    EXPECT_EQ(cursor->Pixels()[2], 0xFF102030u);
}

TEST(Cursor, TheRecordingBackendLogsCursorsAndKeepsTheShownOne) {
    SetGfxBackend(&RecordingGfxBackend());
    RecordingGfx::Reset();
    std::shared_ptr<GfxSystem> sistema;
    ASSERT_EQ(CreateGfxSystem(nullptr, sistema), gfxerr::Ok);
    // Cleared after the system is created, so the log compared below starts with the cursor calls.
    RecordingGfx::Log().clear();
    const std::vector<uint8_t> y(kCursorPlaneBytes, 0), o(kCursorPlaneBytes, 0xFF);
    std::shared_ptr<Cursor> mono, color;
    ASSERT_EQ(sistema->CreateMonochromeCursor(y.data(), o.data(), 1, 2, mono), gfxerr::Ok);
    const std::vector<uint32_t> argb(kPixels, 0xFF00FF00);
    ASSERT_EQ(sistema->CreateColorCursor(argb.data(), 3, 4, color), gfxerr::Ok);
    sistema->SetCursor(mono);
    EXPECT_EQ(RecordingGfx::ShownCursor(), mono);
    sistema->SetCursor(nullptr);
    EXPECT_EQ(RecordingGfx::ShownCursor(), nullptr);
    // The failing call is logged all the same, as the last entry below shows, but it hands back no
    // cursor.
    RecordingGfx::Fail("CreateColorCursor", gfxerr::OutOfMemory);
    std::shared_ptr<Cursor> fallido;
    EXPECT_EQ(sistema->CreateColorCursor(argb.data(), 0, 0, fallido), gfxerr::OutOfMemory);
    EXPECT_EQ(fallido, nullptr);
    EXPECT_EQ(RecordingGfx::Log(),
              (std::vector<std::string>{"CreateMonochromeCursor 1 2", "CreateColorCursor 3 4",
                                        "SetCursor mono 1,2", "SetCursor none",
                                        "CreateColorCursor 0 0"}));
    // The backend is set for the whole process. The system is released while its backend is still
    // in place, and then the log and the backend are put back for later tests.
    sistema.reset();
    RecordingGfx::Reset();
    SetGfxBackend(nullptr);
}

}  // namespace
