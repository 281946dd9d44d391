/*
 * Checks that primary, back, render and depth surfaces take the right size and that their bytes
 * enter and leave the texture manager's render buffer total. Creation is followed through the
 * recorded CreateSurface calls, and the total is read after each step. Failed creations must leave
 * both the object and the total empty.
 */
#include <gtest/gtest.h>

#include "render/device/DispositivoGrabacion.h"
#include "render/device/RenderBuffer.h"
#include "render/device/SuperficiePrimaria.h"
#include "render/device/ZBuffer.h"

namespace {

using plat::RecordingGfx;

// The recording system's desktop is 1024 x 768 at 32 bits.
constexpr uint32_t kBytesPantalla = 1024 * 768 * 4;

// Each test gets its own recording environment, and creation cannot go on if that fails to start.
class SuperficiesTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(entorno.Iniciar(), 0); }
    plat::GfxSystem* Sistema() const { return entorno.DarSistema(); }
    uint32_t BytesRenderBuffers() const { return DarGestorTexturas()->DarBytesRenderBuffers(); }

    prueba::CDispositivoGrabacion entorno;
};

// Asking for one back buffer makes it part of the primary: the back buffer is taken from it, not
// created, yet counts its own 1024 x 768 x 4 bytes.
TEST_F(SuperficiesTest, AFlippingPrimaryAndItsBackBufferCountTheirBytes) {
    CSuperficiePrimaria primaria;
    RecordingGfx::Log().clear();
    ASSERT_EQ(primaria.Crear(Sistema(), 1), 0);
    EXPECT_EQ(RecordingGfx::Calls("CreateSurface").front(), "CreateSurface 0x2218 0 0 0");
    EXPECT_EQ(primaria.DarAncho(), 1024u);
    EXPECT_EQ(primaria.DarFormato().DarBitsPorPixel(), 32u);
    EXPECT_EQ(BytesRenderBuffers(), kBytesPantalla);

    CRenderBuffer back;
    ASSERT_EQ(back.DesdeAdjunta(primaria), 0);
    EXPECT_EQ(back.DarAlto(), 768u);
    EXPECT_EQ(BytesRenderBuffers(), 2 * kBytesPantalla);

    back.Liberar();
    primaria.Liberar();
    // A second release must not subtract the bytes twice; the unsigned total would wrap around
    // instead of staying 0.
    primaria.Liberar();
    EXPECT_FALSE(primaria.Existe());
    EXPECT_EQ(primaria.DarSuperficie(), nullptr);
    EXPECT_EQ(BytesRenderBuffers(), 0u);
}

// Created with 0 back buffers, the primary has nothing attached, so the request returns 1 and the
// buffer stays empty.
TEST_F(SuperficiesTest, AWindowedPrimaryHasNoBackBufferToTake) {
    CSuperficiePrimaria primaria;
    RecordingGfx::Log().clear();
    ASSERT_EQ(primaria.Crear(Sistema(), 0), 0);
    EXPECT_EQ(RecordingGfx::Calls("CreateSurface").front(), "CreateSurface 0x2200 0 0 0");
    CRenderBuffer back;
    EXPECT_EQ(back.DesdeAdjunta(primaria), 1);
    EXPECT_FALSE(back.Existe());
}

TEST_F(SuperficiesTest, FailedCreationsHoldNothingAndCountNothing) {
    // The failure stays on for the three creations below.
    RecordingGfx::Fail("CreateSurface", plat::gfxerr::OutOfVideoMemory);
    CSuperficiePrimaria primaria;
    CRenderBuffer buffer;
    CZBuffer zBuffer;
    EXPECT_EQ(primaria.Crear(Sistema(), 1), 1);
    EXPECT_EQ(buffer.Crear(Sistema(), 320, 200), 1);
    EXPECT_EQ(zBuffer.Crear(Sistema(), 320, 200, plat::PixelFormat{plat::pf::ZBuffer, 0, 16},
                            plat::caps::VideoMemory),
              1);
    EXPECT_FALSE(primaria.Existe() || buffer.Existe() || zBuffer.Existe());
    EXPECT_EQ(BytesRenderBuffers(), 0u);
}

TEST_F(SuperficiesTest, RenderAndDepthBuffersTakeTheirSizeAndCountTheirBytes) {
    CRenderBuffer buffer;
    RecordingGfx::Log().clear();
    ASSERT_EQ(buffer.Crear(Sistema(), 320, 200), 0);
    EXPECT_EQ(RecordingGfx::Calls("CreateSurface").front(), "CreateSurface 0x2040 320 200 0");
    EXPECT_EQ(buffer.DarAncho(), 320u);
    EXPECT_EQ(buffer.DarBytes(), 320u * 200 * 4);

    CZBuffer zBuffer;
    ASSERT_EQ(zBuffer.Crear(Sistema(), 320, 200, plat::PixelFormat{plat::pf::ZBuffer, 0, 16},
                            plat::caps::SystemMemory),
              0);
    EXPECT_EQ(RecordingGfx::Calls("CreateSurface").back(), "CreateSurface 0x20800 320 200 16");
    EXPECT_EQ(zBuffer.DarBytes(), 320u * 200 * 2);
    // Four bytes per pixel for colour plus two for 16-bit depth: 256,000 + 128,000 = 384,000.
    EXPECT_EQ(BytesRenderBuffers(), 320u * 200 * 6);

    buffer.PonerRenderDevice(&entorno.DarRenderDevice());
    EXPECT_EQ(buffer.DarRenderDevice(), &entorno.DarRenderDevice());
}

}  // namespace
