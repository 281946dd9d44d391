// The recording graphics backend: what it logs, what its fake machine answers, how its switches
// make calls fail, and the memory surfaces and vertex buffers both backends share.
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/GfxRecording.h"

namespace {

using namespace plat;

// Gives each test a fresh recording backend and a system made on it. The log, the fake machine and
// the failure switches are reached through static calls, so without the two resets a test that
// adds a driver or leaves an operation failing would change the tests after it. Passing a null
// backend in TearDown takes the recording one out again.
class GfxTest : public ::testing::Test {
protected:
    void SetUp() override {
        RecordingGfx::Reset();
        SetGfxBackend(&RecordingGfxBackend());
        ASSERT_EQ(CreateGfxSystem(nullptr, system), gfxerr::Ok);
    }
    void TearDown() override {
        SetGfxBackend(nullptr);
        RecordingGfx::Reset();
    }

    // Describes a surface and expects its creation to succeed, so refusals are tested with a
    // hand-made SurfaceDesc instead. More than one level also needs the mip count flag and the
    // MipMap and Complex caps, all added here, so callers pass only the number.
    std::shared_ptr<GfxSurface> Surface(uint32_t width, uint32_t height, uint32_t caps,
                                        const PixelFormat& format, uint32_t levels = 1) {
        SurfaceDesc desc;
        desc.flags = sd::Caps | sd::Width | sd::Height | sd::PixelFormat |
                     (levels > 1 ? sd::MipMapCount : 0u);
        desc.width = width;
        desc.height = height;
        // The lone caps is the parameter and caps:: is the namespace: a name before :: is never
        // looked up as a variable.
        desc.caps = caps | (levels > 1 ? caps::MipMap | caps::Complex : 0u);
        desc.mipMapCount = levels;
        desc.format = format;
        std::shared_ptr<GfxSurface> surface;
        EXPECT_EQ(system->CreateSurface(desc, surface), gfxerr::Ok);
        return surface;
    }
    // The 64 x 32 target carries the Device3D cap, and the device is made through the fixture's
    // system, so it is a RecordingDevice that tests may cast to.
    std::shared_ptr<GfxDevice> Device() {
        std::shared_ptr<GfxDevice> device;
        auto target = Surface(64, 32, caps::OffscreenPlain | caps::Device3D, DisplayPixelFormat());
        EXPECT_EQ(system->CreateDevice(kGuidTnLHalDevice, target, device), gfxerr::Ok);
        return device;
    }
    // Returns the raw bits of a pixel in the surface's own format, not ARGB. It takes a lock of
    // its own, so the caller must not be holding one. Rows are pitch bytes apart: in a 16-bit
    // surface with a pitch of 8, pixel (1, 1) is at byte 8 + 2 = 10.
    static uint32_t Pixel(GfxSurface& surface, uint32_t x, uint32_t y) {
        SurfaceDesc locked;
        EXPECT_EQ(surface.Lock(nullptr, locked, kLockWait | kLockReadOnly), gfxerr::Ok);
        const uint32_t bytes = locked.format.bitCount / 8;
        // Zeroed first because a 16-bit pixel fills only two of the four bytes; they land in the
        // low half on a little-endian machine.
        uint32_t value = 0;
        std::memcpy(&value,
                    static_cast<uint8_t*>(locked.memory) + y * uint32_t(locked.pitch) + x * bytes,
                    bytes);
        EXPECT_EQ(surface.Unlock(), gfxerr::Ok);
        return value;
    }

    std::shared_ptr<GfxSystem> system;
};

// Picked by position, so reordering the standard list changes what these two constants hold and
// breaks the raw pixel values expected below, such as 0xF800 for red. They are copies, not
// references into the list.
const PixelFormat kR5G6B5 = StandardTextureFormats()[4];
const PixelFormat kA4R4G4B4 = StandardTextureFormats()[2];

TEST(GfxVertexFormatTest, VertexSizesFollowTheFormatBits) {
    const struct {
        uint32_t format, size;
    } cases[] = {{0x12, 24},  {0x42, 16},  {0x44, 20},  {0x52, 28},  {0x102, 20},
                 {0x112, 32}, {0x142, 24}, {0x144, 28}, {0x152, 36}, {0x212, 40},
                 {0x242, 32}, {0x244, 36}, {0x252, 44}, {0x40, 0},   {0, 0}};
    // The rows can be checked against each other: 0x42 is 16 bytes, 0x142 adds one texture set for
    // 24 and 0x242 adds two for 32. A format without a position, such as 0x40 or 0, has size 0,
    // which is what makes CreateVertexBuffer refuse it further down.
    for (const auto& c : cases) EXPECT_EQ(VertexSize(c.format), c.size) << std::hex << c.format;
}

// Stays outside the GfxTest fixture, whose SetGfxBackend call would make the choice instead of the
// variable. The backend is asked for twice because the answer must be the same before SDL's video
// has started and while it is running.
TEST(GfxBackendTest, TheDummyVideoDriverSelectsTheRecordingBackend) {
    const char* before = getenv("SDL_VIDEODRIVER");
    // Copied into a string because the pointer from getenv may stop being valid once setenv
    // changes the variable.
    const std::string saved = before != nullptr ? before : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_EQ(&CurrentGfxBackend(), &RecordingGfxBackend());
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_EQ(&CurrentGfxBackend(), &RecordingGfxBackend());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // A variable that was not set is removed rather than left empty, so SDL does not see a driver
    // name that was not there before.
    before != nullptr ? setenv("SDL_VIDEODRIVER", saved.c_str(), 1) : unsetenv("SDL_VIDEODRIVER");
}

// Pins down the defaults that the other tests build on. A change to the default fake machine, such
// as one more display mode, has to be matched here.
TEST_F(GfxTest, TheDefaultMachineHasOnePrimaryDriverWithOneTnLDevice) {
    std::vector<DriverInfo> drivers;
    ASSERT_EQ(EnumerateGfxDrivers(drivers), gfxerr::Ok);
    ASSERT_EQ(drivers.size(), 1u);
    // The primary driver is the one without a GUID, and a null GUID in CreateGfxSystem asks for
    // the default.
    EXPECT_FALSE(drivers[0].hasGuid);

    DriverCaps hardware, emulation;
    ASSERT_EQ(system->GetCaps(hardware, emulation), gfxerr::Ok);
    EXPECT_NE(hardware.caps2 & kCaps2CanRenderWindowed, 0u);
    std::vector<DeviceDesc> devices;
    ASSERT_EQ(system->EnumDevices(devices), gfxerr::Ok);
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].guid, kGuidTnLHalDevice);
    EXPECT_EQ(devices[0].renderBitDepth, kDepth16 | kDepth32);

    std::vector<SurfaceDesc> modes;
    ASSERT_EQ(system->EnumDisplayModes(modes), gfxerr::Ok);
    EXPECT_EQ(modes.size(), 6u);
    std::vector<PixelFormat> formats;
    ASSERT_EQ(Device()->EnumTextureFormats(formats), gfxerr::Ok);
    EXPECT_EQ(formats, StandardTextureFormats());
}

TEST_F(GfxTest, FakeListsReplaceTheMachine) {
    // A copy of the default driver, so only the GUID and the device that tell the two apart need
    // changing.
    FakeDriver secondary = RecordingGfx::Config().drivers[0];
    secondary.info.hasGuid = true;
    secondary.info.guid.bytes[0] = 7;
    secondary.devices[0].guid = kGuidHalDevice;
    RecordingGfx::Config().drivers.push_back(secondary);

    std::vector<DriverInfo> drivers;
    ASSERT_EQ(EnumerateGfxDrivers(drivers), gfxerr::Ok);
    ASSERT_EQ(drivers.size(), 2u);
    std::shared_ptr<GfxSystem> other;
    ASSERT_EQ(CreateGfxSystem(&drivers[1].guid, other), gfxerr::Ok);
    std::vector<DeviceDesc> devices;
    ASSERT_EQ(other->EnumDevices(devices), gfxerr::Ok);
    // Listing the HAL device, not the TnL one, proves that the GUID chose the second driver.
    EXPECT_EQ(devices.at(0).guid, kGuidHalDevice);
    Guid unknown;
    unknown.bytes[0] = 9;
    EXPECT_EQ(CreateGfxSystem(&unknown, other), gfxerr::NotFound);
}

// Fixes the text of the log, which other tests compare line by line or search by call name.
// Rectangles are written left:top:right:bottom, a missing texture as none, and a draw as its
// primitive type, vertex format and vertex count.
TEST_F(GfxTest, DeviceCallsAreLoggedInOrder) {
    auto device = Device();
    auto texture = Surface(8, 8, caps::Texture, kR5G6B5);
    // Creation happens before this point, so the expected list can start at BeginScene.
    RecordingGfx::Log().clear();
    // Twenty bytes is exactly one vertex of format 0x44, as drawn below.
    const uint8_t vertex[20] = {};
    EXPECT_EQ(device->BeginScene(), gfxerr::Ok);
    EXPECT_EQ(device->SetRenderState(rs::ZEnable, 1), gfxerr::Ok);
    EXPECT_EQ(device->SetTextureStageState(1, tss::ColorOp, kOpDisable), gfxerr::Ok);
    EXPECT_EQ(device->SetTexture(0, texture), gfxerr::Ok);
    EXPECT_EQ(device->SetTexture(0, nullptr), gfxerr::Ok);
    EXPECT_EQ(device->Clear({Rect{1, 2, 3, 4}}, kClearTarget, 0xFF000000, 1.0f, 0), gfxerr::Ok);
    EXPECT_EQ(device->DrawPrimitive(Primitive::PointList, 0x44, vertex, 1, 0), gfxerr::Ok);
    EXPECT_EQ(device->EndScene(), gfxerr::Ok);
    const std::vector<std::string> expected = {"BeginScene",
                                               "SetRenderState 7 1",
                                               "SetTextureStageState 1 1 1",
                                               "SetTexture 0 " + RecordingGfx::Name(texture.get()),
                                               "SetTexture 0 none",
                                               "Clear 1:2:3:4 0x1 0xff000000 1",
                                               "DrawPrimitive 1 0x44 1",
                                               "EndScene"};
    EXPECT_EQ(RecordingGfx::Log(), expected);
    // The trailing space keeps SetTextureStageState, which begins with the same letters, out of
    // the count.
    EXPECT_EQ(RecordingGfx::Calls("SetTexture ").size(), 2u);
    // The cast is valid because the fixture installed the recording backend. The device also keeps
    // the last value of each state, so after the second SetTexture stage 0 is empty again.
    auto* recording = static_cast<RecordingDevice*>(device.get());
    EXPECT_EQ(recording->RenderState(rs::ZEnable), 1u);
    EXPECT_EQ(recording->StageState(1, tss::ColorOp), kOpDisable);
    EXPECT_EQ(recording->Texture(0), nullptr);
}

// Each row calls one operation with arguments that succeed on their own, so the failure can only
// come from the switch. The lambdas capture nothing, which lets them convert to the plain function
// pointer in the table.
TEST_F(GfxTest, SwitchedOperationsFailWithTheirResultUntilCleared) {
    const struct {
        const char* operation;
        GfxResult (*call)(GfxSystem&);
    } cases[] = {
        {"CreateSystem",
         [](GfxSystem&) {
             std::shared_ptr<GfxSystem> s;
             return CreateGfxSystem(nullptr, s);
         }},
        {"SetCooperativeLevel",
         [](GfxSystem& s) { return s.SetCooperativeLevel(nullptr, kCoopNormal); }},
        {"TestCooperativeLevel", [](GfxSystem& s) { return s.TestCooperativeLevel(); }},
        {"SetDisplayMode", [](GfxSystem& s) { return s.SetDisplayMode(800, 600, 16, 0, 0); }},
        {"CreateSurface",
         [](GfxSystem& s) {
             std::shared_ptr<GfxSurface> out;
             return s.CreateSurface(SurfaceDesc{}, out);
         }},
        {"CreateVertexBuffer",
         [](GfxSystem& s) {
             std::shared_ptr<GfxVertexBuffer> out;
             return s.CreateVertexBuffer(VertexBufferDesc{0, 0x144, 4}, out);
         }},
        {"EnumZBufferFormats",
         [](GfxSystem& s) {
             std::vector<PixelFormat> out;
             return s.EnumZBufferFormats(kGuidTnLHalDevice, out);
         }},
    };
    for (const auto& c : cases) {
        RecordingGfx::Fail(c.operation, gfxerr::NoExclusiveMode);
        EXPECT_EQ(c.call(*system), gfxerr::NoExclusiveMode) << c.operation;
        // Setting the result to Ok is how a switch is turned off; the second call proves that the
        // failure does not stick.
        RecordingGfx::Fail(c.operation, gfxerr::Ok);
        EXPECT_EQ(c.call(*system), gfxerr::Ok) << c.operation;
    }
}

TEST_F(GfxTest, ASwitchedDeviceCreationGivesNoDevice) {
    RecordingGfx::Fail("CreateDevice", gfxerr::OutOfVideoMemory);
    // Still succeeds, as a switch affects only the operation it names.
    auto target = Surface(16, 16, caps::OffscreenPlain | caps::Device3D, DisplayPixelFormat());
    std::shared_ptr<GfxDevice> device;
    EXPECT_EQ(system->CreateDevice(kGuidTnLHalDevice, target, device), gfxerr::OutOfVideoMemory);
    EXPECT_EQ(device, nullptr);
}

TEST_F(GfxTest, ASceneCannotBeginTwiceNorEndUnbegun) {
    auto device = Device();
    EXPECT_EQ(device->EndScene(), gfxerr::SceneNotInScene);
    EXPECT_EQ(device->BeginScene(), gfxerr::Ok);
    EXPECT_EQ(device->BeginScene(), gfxerr::SceneInScene);
}

// Follows the chain from 256 x 128 down to 64 x 32 by asking each level for the one attached to
// it. Two bytes per pixel give pitches of 512, 256 and 128.
TEST_F(GfxTest, AMipChainHalvesDownItsAttachedLevels) {
    auto texture = Surface(256, 128, caps::Texture | caps::SystemMemory, kR5G6B5, 3);
    const uint32_t sizes[][2] = {{256, 128}, {128, 64}, {64, 32}};
    std::shared_ptr<GfxSurface> level = texture;
    for (const auto& size : sizes) {
        ASSERT_NE(level, nullptr);
        SurfaceDesc desc;
        ASSERT_EQ(level->GetSurfaceDesc(desc), gfxerr::Ok);
        EXPECT_EQ(desc.width, size[0]);
        EXPECT_EQ(desc.height, size[1]);
        EXPECT_EQ(desc.pitch, int32_t(size[0] * 2));
        // Declared anew in each pass, so a level with nothing below it leaves it null. The result
        // is ignored because the third pass is expected to find nothing, which ends the chain with
        // a null level.
        std::shared_ptr<GfxSurface> next;
        (void)level->GetAttachedSurface(caps::Texture | caps::MipMap, next);
        level = next;
    }
    EXPECT_EQ(level, nullptr);
}

TEST_F(GfxTest, AFlippingPrimaryHasItsBackBufferAttached) {
    SurfaceDesc desc;
    // No width or height is flagged: the surfaces take the size of the fake desktop and the
    // display's format.
    desc.flags = sd::Caps | sd::BackBufferCount;
    desc.caps = caps::PrimarySurface | caps::Device3D | caps::Flip | caps::Complex;
    desc.backBufferCount = 1;
    std::shared_ptr<GfxSurface> primary, back;
    ASSERT_EQ(system->CreateSurface(desc, primary), gfxerr::Ok);
    ASSERT_EQ(primary->GetAttachedSurface(caps::BackBuffer, back), gfxerr::Ok);
    SurfaceDesc size;
    ASSERT_EQ(back->GetSurfaceDesc(size), gfxerr::Ok);
    EXPECT_EQ(size.width, RecordingGfx::Config().desktopWidth);
    EXPECT_EQ(size.format, DisplayPixelFormat());
    EXPECT_EQ(back->Blt(nullptr, nullptr, nullptr, kBltColorFill, 0xFF123456), gfxerr::Ok);
    EXPECT_EQ(primary->Flip(kFlipDoNotWait), gfxerr::Ok);
    // The fill went to the back buffer, so finding it on the primary shows that the flip presented
    // it. The display format does not keep the alpha byte, hence 0x123456 from 0xFF123456.
    EXPECT_EQ(Pixel(*primary, 5, 5), 0x123456u);
}

TEST_F(GfxTest, LocksAreExclusiveAndUnlocksNeedALock) {
    auto surface = Surface(4, 4, caps::Texture | caps::SystemMemory, kR5G6B5);
    SurfaceDesc locked;
    EXPECT_EQ(surface->Unlock(), gfxerr::NotLocked);
    ASSERT_EQ(surface->Lock(nullptr, locked, kLockWait), gfxerr::Ok);
    EXPECT_EQ(surface->Lock(nullptr, locked, kLockWait), gfxerr::SurfaceBusy);
    EXPECT_EQ(surface->Blt(nullptr, nullptr, nullptr, kBltColorFill, 0), gfxerr::SurfaceBusy);
    EXPECT_EQ(surface->Unlock(), gfxerr::Ok);
    // The right edge 5 is past the width of 4. This is tried after the unlock, so a lock still
    // held cannot be the reason for the refusal.
    const Rect outside{2, 2, 5, 3};
    EXPECT_EQ(surface->Lock(&outside, locked, kLockWait), gfxerr::InvalidRect);
}

TEST_F(GfxTest, LostSurfacesRefuseLocksAndBlits) {
    auto surface = Surface(4, 4, caps::Texture | caps::SystemMemory, kR5G6B5);
    // Loss belongs to the surfaces that exist at this moment, system memory ones included. One
    // created afterwards, as at the end of the test, is not lost.
    system->LoseSurfaces();
    SurfaceDesc locked;
    EXPECT_EQ(surface->IsLost(), gfxerr::SurfaceLost);
    EXPECT_EQ(surface->Lock(nullptr, locked, kLockWait), gfxerr::SurfaceLost);
    EXPECT_EQ(surface->Blt(nullptr, nullptr, nullptr, kBltColorFill, 0), gfxerr::SurfaceLost);
    EXPECT_EQ(Surface(4, 4, caps::Texture, kR5G6B5)->IsLost(), gfxerr::Ok);
}

TEST_F(GfxTest, ColourFillsAndCopiesConvertBetweenFormats) {
    auto r5g6b5 = Surface(4, 2, caps::Texture | caps::SystemMemory, kR5G6B5);
    const Rect right{2, 0, 4, 2};
    ASSERT_EQ(r5g6b5->Blt(nullptr, nullptr, nullptr, kBltColorFill, 0xFFFFFFFF), gfxerr::Ok);
    // Right and bottom edges are exclusive, so this covers columns 2 and 3 and leaves pixel (1, 1)
    // white. Red 0x80 loses its three low bits to become 16 of 31, and 16 << 11 is 0x8000.
    ASSERT_EQ(r5g6b5->Blt(&right, nullptr, nullptr, kBltColorFill, 0xFF800000), gfxerr::Ok);
    EXPECT_EQ(Pixel(*r5g6b5, 1, 1), 0xFFFFu);
    EXPECT_EQ(Pixel(*r5g6b5, 2, 0), 0x8000u);

    auto a4r4g4b4 = Surface(2, 1, caps::Texture | caps::SystemMemory, kA4R4G4B4);
    // The source area is 2 x 2 and the target 2 x 1, so the copy also shrinks. The area has a
    // single colour, which makes the result independent of the row that is taken.
    ASSERT_EQ(a4r4g4b4->Blt(nullptr, r5g6b5.get(), &right, 0, 0), gfxerr::Ok);
    EXPECT_EQ(Pixel(*a4r4g4b4, 0, 0), 0xF800u);  // opaque, red 8 of 15
}

// A whole surface converted at once, and a fill, give every pixel what the pixel-by-pixel
// conversions give, in every format a surface can have.
TEST(GfxMemorySurfaceTest, WholeSurfaceConversionsAndFillsMatchThePixelByPixelOnes) {
    std::vector<PixelFormat> formats = StandardTextureFormats();
    formats.push_back(DisplayPixelFormat());
    // Adds a format of three bytes per pixel, where a row of five pixels takes 15 bytes.
    formats.push_back(PixelFormat{pf::Rgb, 0, 24, 0xFF0000, 0xFF00, 0xFF, 0});
    constexpr uint32_t kWidth = 5, kHeight = 3;
    std::vector<uint32_t> argb(kWidth * kHeight);
    // The product is taken before the exclusive or, so the first pixel is 0x81E3A597 and the
    // second 0x82866A3E. The values differ in alpha and in every colour, so a swapped channel or a
    // misplaced pixel shows up.
    for (size_t i = 0; i < argb.size(); ++i) argb[i] = 0x01234567u * uint32_t(i + 1) ^ 0x80C0E0F0u;
    for (const PixelFormat& format : formats) {
        SCOPED_TRACE(format.bitCount);
        // Several formats have 16 bits; the alpha mask helps tell them apart in a failure.
        SCOPED_TRACE(format.alphaMask);
        SurfaceDesc desc;
        desc.width = kWidth;
        desc.height = kHeight;
        desc.format = format;
        // Two surfaces with the same description: one is written by the calls that work on many
        // pixels, the other one pixel at a time as the reference.
        MemorySurface whole(desc), single(desc);
        whole.WriteArgbPixels(argb.data());
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = 0; x < kWidth; ++x) single.WriteArgb(x, y, argb[y * kWidth + x]);
        std::vector<uint32_t> read(argb.size());
        whole.ReadArgbPixels(read.data());
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = 0; x < kWidth; ++x) {
                // Reading both with ReadArgb compares the two ways of writing; the next line then
                // compares the two ways of reading.
                EXPECT_EQ(whole.ReadArgb(x, y), single.ReadArgb(x, y)) << x << "," << y;
                EXPECT_EQ(read[y * kWidth + x], single.ReadArgb(x, y)) << x << "," << y;
            }

        // Six of the fifteen pixels, columns 1 to 3 of rows 1 and 2, so the fill must also leave a
        // border alone.
        const Rect area{1, 1, 4, 3};
        ASSERT_EQ(whole.Blt(&area, nullptr, nullptr, kBltColorFill, 0x7F3366CCu), gfxerr::Ok);
        for (int32_t y = area.top; y < area.bottom; ++y)
            for (int32_t x = area.left; x < area.right; ++x)
                single.WriteArgb(uint32_t(x), uint32_t(y), 0x7F3366CCu);
        // Compares raw memory over the full pitch, so bits that no channel uses and bytes after
        // the end of a row have to agree as well, which ReadArgb could not show.
        EXPECT_EQ(std::memcmp(whole.Pixels(), single.Pixels(), size_t(whole.Pitch()) * kHeight), 0);
    }
}

TEST_F(GfxTest, LoadCopiesEveryLevel) {
    auto device = Device();
    auto copy = Surface(8, 8, caps::Texture | caps::SystemMemory, kR5G6B5, 2);
    auto texture = Surface(8, 8, caps::Texture | caps::VideoMemory, kR5G6B5, 2);
    std::shared_ptr<GfxSurface> copyLevel, textureLevel;
    ASSERT_EQ(copy->GetAttachedSurface(caps::MipMap, copyLevel), gfxerr::Ok);
    ASSERT_EQ(copy->Blt(nullptr, nullptr, nullptr, kBltColorFill, 0xFFFF0000), gfxerr::Ok);
    // A different colour from the base level: had Load built the lower level by shrinking the
    // base, it would come out red, not green.
    ASSERT_EQ(copyLevel->Blt(nullptr, nullptr, nullptr, kBltColorFill, 0xFF00FF00), gfxerr::Ok);
    ASSERT_EQ(device->Load(*texture, nullptr, *copy, nullptr, 0), gfxerr::Ok);
    ASSERT_EQ(texture->GetAttachedSurface(caps::MipMap, textureLevel), gfxerr::Ok);
    EXPECT_EQ(Pixel(*texture, 7, 7), 0xF800u);
    EXPECT_EQ(Pixel(*textureLevel, 3, 3), 0x07E0u);
}

// A 4 x 4 tile of a 16 x 16 texture goes to a point of an 8 x 8 one, its level below halved.
TEST_F(GfxTest, LoadCopiesATileWithItsLevelToAPoint) {
    auto device = Device();
    auto copy = Surface(16, 16, caps::Texture | caps::SystemMemory, kR5G6B5, 2);
    auto texture = Surface(8, 8, caps::Texture | caps::VideoMemory, kR5G6B5, 2);
    std::shared_ptr<GfxSurface> copyLevel, textureLevel;
    ASSERT_EQ(copy->GetAttachedSurface(caps::MipMap, copyLevel), gfxerr::Ok);
    // The lower level has half the size, so the tile's edges 8 and 12 become 4 and 6 there. The
    // target point (4, 0) halves in the same way to (2, 0), and the green square lands on columns
    // 2 and 3 of rows 0 and 1.
    const Rect tile{8, 8, 12, 12}, tileLevel{4, 4, 6, 6};
    ASSERT_EQ(copy->Blt(&tile, nullptr, nullptr, kBltColorFill, 0xFFFF0000), gfxerr::Ok);
    ASSERT_EQ(copyLevel->Blt(&tileLevel, nullptr, nullptr, kBltColorFill, 0xFF00FF00),
              gfxerr::Ok);
    const Point to{4, 0};
    ASSERT_EQ(device->Load(*texture, &to, *copy, &tile, 0), gfxerr::Ok);
    ASSERT_EQ(texture->GetAttachedSurface(caps::MipMap, textureLevel), gfxerr::Ok);
    EXPECT_EQ(Pixel(*texture, 4, 0), 0xF800u);
    EXPECT_EQ(Pixel(*texture, 7, 3), 0xF800u);
    EXPECT_EQ(Pixel(*texture, 3, 0), 0u) << "outside the tile nothing changes";
    EXPECT_EQ(Pixel(*texture, 4, 4), 0u);
    EXPECT_EQ(Pixel(*textureLevel, 2, 0), 0x07E0u);
    EXPECT_EQ(Pixel(*textureLevel, 3, 1), 0x07E0u);
    EXPECT_EQ(Pixel(*textureLevel, 1, 0), 0u);
    // The first has equal left and right edges; the second reaches 18 in a texture of side 16.
    // Both are refused rather than clipped.
    const Rect empty{8, 8, 8, 12}, outside{14, 14, 18, 18};
    EXPECT_EQ(device->Load(*texture, &to, *copy, &empty, 0), gfxerr::InvalidRect);
    EXPECT_EQ(device->Load(*texture, &to, *copy, &outside, 0), gfxerr::InvalidRect);
    // A null point goes with a null rectangle, as in a whole load, but a tile has to say where it
    // goes.
    EXPECT_EQ(device->Load(*texture, nullptr, *copy, &tile, 0), gfxerr::InvalidParams);
}

TEST_F(GfxTest, BadSurfaceRequestsAreRefusedBeforeAnyMemoryIsTaken) {
    const struct {
        uint32_t width, height, bits, flags;
        GfxResult result;
    } cases[] = {
        {0, 4, 16, 0, gfxerr::InvalidParams},
        {4, kMaxSurfaceSide + 1, 16, 0, gfxerr::InvalidParams},
        {4, 4, 12, 0, gfxerr::InvalidPixelFormat},
        {4, 4, 16, pf::FourCC, gfxerr::InvalidPixelFormat},
    };
    // Starts from a valid 16-bit texture request and spoils one thing per row: a zero width, a
    // height one past the limit, a depth of 12 bits or the FourCC flag. Bad sizes and bad formats
    // have different results, and the output pointer stays null in each case.
    for (const auto& c : cases) {
        SurfaceDesc desc;
        desc.flags = sd::Caps | sd::Width | sd::Height | sd::PixelFormat;
        desc.caps = caps::Texture;
        desc.width = c.width;
        desc.height = c.height;
        desc.format = kR5G6B5;
        desc.format.bitCount = c.bits;
        desc.format.flags |= c.flags;
        std::shared_ptr<GfxSurface> surface;
        EXPECT_EQ(system->CreateSurface(desc, surface), c.result) << c.width << "x" << c.height;
        EXPECT_EQ(surface, nullptr);
    }
}

TEST_F(GfxTest, VertexBuffersRefuseBadFormatsLockedDrawsAndStrayIndices) {
    std::shared_ptr<GfxVertexBuffer> buffer;
    EXPECT_EQ(system->CreateVertexBuffer(VertexBufferDesc{0, 0x40, 4}, buffer),
              gfxerr::InvalidParams);
    EXPECT_EQ(system->CreateVertexBuffer(VertexBufferDesc{0, 0x144, 0}, buffer),
              gfxerr::InvalidParams);
    ASSERT_EQ(system->CreateVertexBuffer(VertexBufferDesc{kVbSystemMemory, 0x144, 4}, buffer),
              gfxerr::Ok);
    void* data = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(buffer->Lock(4, data, &size), gfxerr::Ok);
    // Four vertices of 28 bytes: Lock reports the size of the whole buffer, 112 bytes.
    EXPECT_EQ(size, 4u * 28u);
    EXPECT_EQ(buffer->Lock(4, data, &size), gfxerr::SurfaceBusy);

    auto device = Device();
    const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    const uint16_t stray[] = {0, 1, 4};
    // The buffer is still locked here, so even a draw within range is refused; the same call
    // succeeds once it is unlocked.
    EXPECT_EQ(device->DrawPrimitiveVB(Primitive::TriangleStrip, *buffer, 0, 4, 0),
              gfxerr::SurfaceBusy);
    ASSERT_EQ(buffer->Unlock(), gfxerr::Ok);
    EXPECT_EQ(device->DrawPrimitiveVB(Primitive::TriangleStrip, *buffer, 0, 4, 0), gfxerr::Ok);
    // Starting at vertex 2 with 3 vertices would need 5 of the buffer's 4.
    EXPECT_EQ(device->DrawPrimitiveVB(Primitive::TriangleStrip, *buffer, 2, 3, 0),
              gfxerr::InvalidParams);
    EXPECT_EQ(device->DrawIndexedPrimitiveVB(Primitive::TriangleList, *buffer, 0, 4, indices, 6, 0),
              gfxerr::Ok);
    // Index 4 is the first one past the range of four vertices. The indices themselves are
    // checked, not only their count.
    EXPECT_EQ(device->DrawIndexedPrimitiveVB(Primitive::TriangleList, *buffer, 0, 4, stray, 3, 0),
              gfxerr::InvalidParams);
}

TEST_F(GfxTest, OutOfRangeStatesAreRefused) {
    auto device = Device();
    // The count constants are one past the last valid value, so these are the nearest values that
    // must fail. A null texture is accepted on a valid stage, so on kMaxStages only the stage
    // number can be the cause.
    EXPECT_EQ(device->SetRenderState(rs::Count, 1), gfxerr::InvalidParams);
    EXPECT_EQ(device->SetTextureStageState(kMaxStages, tss::ColorOp, 1), gfxerr::InvalidParams);
    EXPECT_EQ(device->SetTexture(kMaxStages, nullptr), gfxerr::InvalidParams);
    EXPECT_EQ(device->SetLight(8, Light{}), gfxerr::InvalidParams);
}

}  // namespace
