// Render-target textures, made by the texture creator on a display device of the recording
// backend in a window of SDL's headless driver.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/GfxRecording.h"
#include "platform/Window.h"
#include "render/device/DisplayDevice.h"
#include "render/device/RenderDevice.h"
#include "render/device/TexturaRender.h"
#include "render/textures/CreadorTexturas.h"
#include "render/textures/GestorTexturas.h"

namespace {

using plat::RecordingGfx;

// Brings up window, display and texture creator in that order, each needing the one before, and
// takes them down in reverse. The recording backend is unset only after everything made through it
// has ended.
class TexturaRenderTest : public testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when its video part starts, so it has to be set before the
        // window is created.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        plat::SetGfxBackend(&plat::RecordingGfxBackend());
        RecordingGfx::Reset();
        ASSERT_EQ(ventana.Create("prueba", 320, 240), 0);
        ASSERT_EQ(display.Init(&ventana, nullptr, plat::kGuidTnLHalDevice, nullptr, 0, 15), 0);
        ASSERT_EQ(creador.Init(display.DarRenderDevice(), display.DarDirectDraw()), 0);
    }
    void TearDown() override {
        creador.End();
        display.End();
        ventana.Destroy();
        RecordingGfx::Reset();
        plat::SetGfxBackend(nullptr);
        unsetenv("SDL_VIDEODRIVER");
    }

    // The depth buffer attached to the texture's surface, described.
    static plat::SurfaceDesc Profundidad(CTexturaRender& textura) {
        std::shared_ptr<plat::GfxSurface> z;
        plat::SurfaceDesc d;
        // Only EXPECT can be used here, since ASSERT returns without a value and this function
        // returns one. With no depth buffer attached the failure is recorded and a default
        // description comes back.
        EXPECT_EQ(textura.DarSuperficie()->GetAttachedSurface(plat::caps::ZBuffer, z),
                  plat::gfxerr::Ok);
        if (z != nullptr) {
            EXPECT_EQ(z->GetSurfaceDesc(d), plat::gfxerr::Ok);
        }
        return d;
    }

    plat::Window ventana;
    CDisplayDevice display;
    CCreadorTexturas creador;
};

TEST_F(TexturaRenderTest, ARenderTargetTextureHasItsExactSizeAndADepthBufferOfItsDepth) {
    // The byte count is shared by all textures, so the test compares against its value beforehand
    // instead of against 0.
    const uint32_t bytesAntes = DarGestorTexturas()->DarBytesRenderBuffers();
    CTexturaRender textura;
    // Drops the calls made during set-up, so the first CreateSurface in the log is the target's
    // own.
    RecordingGfx::Log().clear();
    ASSERT_EQ(creador.CrearTexturaRender(100, 60, true, true, &display, &textura), 0);
    EXPECT_EQ(RecordingGfx::Calls("CreateSurface").front(), "CreateSurface 0x10007000 100 60 32");
    EXPECT_TRUE(textura.Existe());
    EXPECT_EQ(textura.DarAncho(), 100u);
    EXPECT_EQ(textura.DarAlto(), 60u);
    EXPECT_EQ(textura.DarFormato().DarBitsAlfa(), 8u);

    const plat::SurfaceDesc z = Profundidad(textura);
    EXPECT_EQ(z.format.bitCount, 32u) << "the display's depth format of the texture's depth";
    EXPECT_EQ(z.caps & plat::caps::VideoMemory, plat::caps::VideoMemory);
    EXPECT_EQ(z.width, 100u);
    ASSERT_NE(textura.DarZBuffer(), nullptr);
    // The depth buffer adds 100 x 60 pixels of 4 bytes, 24000 in all; the colour surface adds
    // nothing to this count.
    EXPECT_EQ(DarGestorTexturas()->DarBytesRenderBuffers(), bytesAntes + 100 * 60 * 4)
        << "only the depth buffer counts";

    textura.Liberar();
    EXPECT_FALSE(textura.Existe());
    EXPECT_EQ(textura.DarZBuffer(), nullptr);
    EXPECT_EQ(DarGestorTexturas()->DarBytesRenderBuffers(), bytesAntes);
}

TEST_F(TexturaRenderTest, WithoutADepthFormatOfItsDepthTheFirstOneServes) {
    // Neither format has the 32 bits of the texture, so the choice falls to the first in the list,
    // 24. The list must be changed before the mode is set, because that is when the display
    // enumerates it.
    RecordingGfx::Config().zBufferFormats = {plat::PixelFormat{plat::pf::ZBuffer, 0, 24},
                                             plat::PixelFormat{plat::pf::ZBuffer, 0, 16}};
    ASSERT_EQ(display.PonerModo(320, 200, 32, false), 0) << "depth formats enumerated anew";
    CTexturaRender textura;
    ASSERT_EQ(creador.CrearTexturaRender(16, 16, true, false, &display, &textura), 0);
    EXPECT_EQ(Profundidad(textura).format.bitCount, 24u);
}

TEST_F(TexturaRenderTest, AFailedCreationOrAttachmentHoldsNothing) {
    // The second operation fails later than the first, when surfaces already exist, so they have
    // to be given up again.
    for (const char* operacion : {"CreateSurface", "AddAttachedSurface"}) {
        SCOPED_TRACE(operacion);
        const uint32_t bytesAntes = DarGestorTexturas()->DarBytesRenderBuffers();
        RecordingGfx::Fail(operacion, plat::gfxerr::OutOfVideoMemory);
        CTexturaRender textura;
        EXPECT_EQ(creador.CrearTexturaRender(16, 16, true, true, &display, &textura), 1);
        // Setting the result back to Ok lifts the failure, so it does not carry over into the next
        // round or the last creation below.
        RecordingGfx::Fail(operacion, plat::gfxerr::Ok);
        EXPECT_FALSE(textura.Existe());
        EXPECT_EQ(textura.DarSuperficie(), nullptr);
        EXPECT_EQ(textura.DarZBuffer(), nullptr);
        EXPECT_EQ(DarGestorTexturas()->DarBytesRenderBuffers(), bytesAntes);
    }
    // With no display given, creation is refused with the same result of 1.
    CTexturaRender textura;
    EXPECT_EQ(creador.CrearTexturaRender(16, 16, true, true, nullptr, &textura), 1);
}

}  // namespace
