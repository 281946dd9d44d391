/*
 * Checks textures from creation to release: their byte accounting, the working copy that is locked
 * and written, and the upload that brings it to the device. Two ways of access are covered, whole
 * rows through the locked levels and direct pixel pointers between Bloquear and Desbloquear. Both
 * end with an unlock that updates the device texture, whose levels are then read back. Creation
 * and lock failures are forced on the recording backend and lifted again within the test.
 */
#include "render/device/Textura.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "render/device/DispositivoGrabacion.h"

namespace {

using plat::RecordingGfx;

const plat::PixelFormat kR5G6B5{plat::pf::Rgb, 0, 16, 0xF800, 0x07E0, 0x001F, 0};
const plat::PixelFormat kA8R8G8B8{plat::pf::Rgb | plat::pf::AlphaPixels, 0, 32, 0xFF0000, 0xFF00,
                                  0xFF, 0xFF000000};

// Describes a texture for creation. Above one level it adds the mip count with its flag and caps;
// with one level those stay out, and the texture has no mip chain.
plat::SurfaceDesc Descripcion(uint32_t ancho, uint32_t alto, const plat::PixelFormat& formato,
                              uint32_t niveles, uint32_t memoria = plat::caps::VideoMemory) {
    plat::SurfaceDesc d;
    d.flags = plat::sd::Caps | plat::sd::Width | plat::sd::Height | plat::sd::PixelFormat;
    d.width = ancho;
    d.height = alto;
    d.format = formato;
    d.caps = plat::caps::Texture | memoria;
    if (niveles > 1) {
        d.flags |= plat::sd::MipMapCount;
        d.caps |= plat::caps::MipMap | plat::caps::Complex;
        d.mipMapCount = niveles;
    }
    return d;
}

std::vector<uint8_t> NivelDispositivo(CTextura& textura, uint32_t nivel) {
    return prueba::LeerNivel(textura, nivel).bytes;
}

// Joins the two bytes of a 16-bit texel with the low byte first: index 1 reads bytes 2 and 3, and
// the bytes 0x00, 0xF8 give 0xF800.
uint16_t Texel16(const std::vector<uint8_t>& nivel, size_t indice) {
    return uint16_t(nivel[2 * indice] | nivel[2 * indice + 1] << 8);
}

class TexturaTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(entorno.Iniciar(), 0); }
    // Passes on the result of the creation, 0 for success, so that a test can also expect a
    // failure.
    int Crear(CTextura& textura, const plat::SurfaceDesc& descripcion) {
        return textura.Crear(entorno.DarSistema(), entorno.DarDispositivo(), descripcion);
    }

    prueba::CDispositivoGrabacion entorno;
};

// 2 x (256 x 128 + 128 x 64 + 64 x 32) = 86,016 bytes.
TEST_F(TexturaTest, ATextureCountsEveryLevelUnderItsMemoryAndCategory) {
    CGestorTexturas* gestor = DarGestorTexturas();
    gestor->PonerCategoria(TEXTURA_FONT);
    CTextura video;
    ASSERT_EQ(Crear(video, Descripcion(256, 128, kR5G6B5, 3)), 0);
    EXPECT_EQ(video.DarBytes(), 86016u);
    EXPECT_EQ(video.DarNumNiveles(), 3u);
    EXPECT_EQ(gestor->DarBytesTexturasVideo(), 86016u);
    EXPECT_EQ(gestor->SumaCategoria(TEXTURA_FONT), 86016u);

    // The second texture is 8 x 8 x 4 = 256 bytes. It counts as system memory and under
    // TEXTURA_MISC, although the font category was set earlier and never changed by the test.
    CTextura sistema;
    ASSERT_EQ(Crear(sistema, Descripcion(8, 8, kA8R8G8B8, 1, plat::caps::SystemMemory)), 0);
    EXPECT_TRUE(sistema.EnMemoriaSistema());
    EXPECT_EQ(gestor->DarBytesTexturasSistema(), 256u);
    EXPECT_EQ(gestor->SumaCategoria(TEXTURA_MISC), 256u);

    video.Liberar();
    sistema.Liberar();
    EXPECT_FALSE(video.Existe());
    EXPECT_EQ(gestor->DarBytesTexturasVideo(), 0u);
    EXPECT_EQ(gestor->DarBytesTexturasSistema(), 0u);
    EXPECT_EQ(gestor->DarNumRegistros(), 0);
}

// An unsupported mode still returns 0 and keeps the requested size, but there is no surface, no
// bytes are counted and nothing is registered. Callers therefore need TieneSuperficie, not just
// Existe, to know whether there is something to lock.
TEST_F(TexturaTest, AnUnsupportedModeLeavesAPlaceholderThatCannotBeLocked) {
    RecordingGfx::Fail("CreateSurface", plat::gfxerr::UnsupportedMode);
    CTextura textura;
    ASSERT_EQ(Crear(textura, Descripcion(32, 16, kR5G6B5, 1)), 0);
    EXPECT_TRUE(textura.Existe());
    EXPECT_FALSE(textura.TieneSuperficie());
    EXPECT_EQ(textura.DarAncho(), 32u);
    EXPECT_EQ(textura.DarAlto(), 16u);
    EXPECT_EQ(textura.DarBytes(), 0u);
    EXPECT_EQ(DarGestorTexturas()->DarNumRegistros(), 0);

    // Lifted so that the refusals below come from the placeholder itself and not from a surface
    // creation that still fails.
    RecordingGfx::Fail("CreateSurface", plat::gfxerr::Ok);
    const uint16_t fila[32] = {};
    EXPECT_EQ(textura.BloquearNiveles(), 1);
    EXPECT_EQ(textura.EscribirLinea(fila, 0, 0), 1);
    EXPECT_EQ(textura.Bloquear(), 1);
}

// Unlike the unsupported mode, running out of memory returns 1 and leaves no placeholder behind.
TEST_F(TexturaTest, AnyOtherCreationFailureHoldsNothing) {
    RecordingGfx::Fail("CreateSurface", plat::gfxerr::OutOfVideoMemory);
    CTextura textura;
    EXPECT_EQ(Crear(textura, Descripcion(32, 16, kR5G6B5, 1)), 1);
    EXPECT_FALSE(textura.Existe());
    EXPECT_EQ(DarGestorTexturas()->DarBytesTexturasVideo(), 0u);
}

TEST_F(TexturaTest, RowsWrittenIntoTheLockedCopyReachTheDeviceTextureOnUnlock) {
    CTextura textura;
    ASSERT_EQ(Crear(textura, Descripcion(4, 2, kA8R8G8B8, 2)), 0);
    ASSERT_EQ(textura.BloquearNiveles(), 0);
    EXPECT_TRUE(textura.TieneCopia());
    // Level 0 is 4 x 2 texels and level 1 is 2 x 1, hence two rows of four and one of two.
    const uint32_t fila0[4] = {1, 2, 3, 4}, fila1[4] = {5, 6, 7, 8}, nivel1[2] = {9, 10};
    EXPECT_EQ(textura.EscribirLinea32(fila0, 0, 0), 0);
    EXPECT_EQ(textura.EscribirLinea(fila1, 1, 0), 0);
    EXPECT_EQ(textura.EscribirLinea32(nivel1, 0, 1), 0);
    // Leaves just the calls of the unlock, which must upload both levels with a single Load.
    RecordingGfx::Log().clear();
    ASSERT_EQ(textura.DesbloquearNiveles(), 0);
    EXPECT_EQ(RecordingGfx::Calls("Load").size(), 1u);

    const std::vector<uint8_t> nivel0 = NivelDispositivo(textura, 0);
    EXPECT_EQ(std::memcmp(nivel0.data(), fila0, 16), 0);
    // The second row starts after 4 texels of 4 bytes, at byte 16.
    EXPECT_EQ(std::memcmp(nivel0.data() + 16, fila1, 16), 0);
    EXPECT_EQ(std::memcmp(NivelDispositivo(textura, 1).data(), nivel1, 8), 0);

    // Reading works here because the earlier write lock left its copy behind; without a copy this
    // lock is refused.
    ASSERT_EQ(textura.BloquearNivelesLectura(), 0);
    uint32_t leida[4] = {};
    EXPECT_EQ(textura.LeerLinea(leida, 1, 0), 0);
    EXPECT_EQ(std::memcmp(leida, fila1, 16), 0);
    RecordingGfx::Log().clear();
    EXPECT_EQ(textura.DesbloquearNivelesLectura(), 0);
    EXPECT_TRUE(RecordingGfx::Calls("Load").empty()) << "reading uploads nothing";
}

// Level 0 has rows 0 and 1, level 1 has row 0 alone, and there is no level 2, so the refused
// writes are each one step past a limit. A lock taken for writing also allows reading.
TEST_F(TexturaTest, RowAccessNeedsLockedLevelsAndARowAndLevelInside) {
    CTextura textura;
    ASSERT_EQ(Crear(textura, Descripcion(4, 2, kR5G6B5, 2)), 0);
    const uint32_t fila[4] = {};
    uint16_t leida[4] = {};
    EXPECT_EQ(textura.EscribirLinea32(fila, 0, 0), 1) << "not locked";
    EXPECT_EQ(textura.DesbloquearNiveles(), 1) << "not locked";
    EXPECT_EQ(textura.BloquearNivelesLectura(), 1) << "no copy yet";
    ASSERT_EQ(textura.BloquearNiveles(), 0);
    EXPECT_EQ(textura.BloquearNiveles(), 1) << "already locked";
    EXPECT_EQ(textura.EscribirLinea32(fila, 2, 0), 1) << "row below level 0";
    EXPECT_EQ(textura.EscribirLinea32(fila, 1, 1), 1) << "row below level 1";
    EXPECT_EQ(textura.EscribirLinea32(fila, 0, 2), 1) << "no level 2";
    EXPECT_EQ(textura.LeerLinea(leida, 0, 1), 0);
    EXPECT_EQ(textura.DesbloquearNiveles(), 0);
}

TEST_F(TexturaTest, FailedLocksAndUploadsLeaveTheTextureUsable) {
    CTextura textura;
    ASSERT_EQ(Crear(textura, Descripcion(4, 4, kR5G6B5, 3)), 0);
    RecordingGfx::Fail("Lock", plat::gfxerr::SurfaceBusy);
    EXPECT_EQ(textura.BloquearNiveles(), 1);
    // A failed lock must not count as held, or the next one would be refused as already locked.
    EXPECT_FALSE(textura.NivelesBloqueados());
    RecordingGfx::Fail("Lock", plat::gfxerr::Ok);
    ASSERT_EQ(textura.BloquearNiveles(), 0);

    RecordingGfx::Fail("Load", plat::gfxerr::SurfaceLost);
    // The failed upload is reported, yet the levels are unlocked all the same, so the caller can
    // lock and try again.
    EXPECT_EQ(textura.DesbloquearNiveles(), 1);
    EXPECT_FALSE(textura.NivelesBloqueados());
    RecordingGfx::Fail("Load", plat::gfxerr::Ok);
    ASSERT_EQ(textura.BloquearNiveles(), 0);
    EXPECT_EQ(textura.DesbloquearNiveles(), 0);
}

// A 16-bit texture hands out one 32-bit work buffer of level 0's size for any level; unlocking
// converts it into level 0 only.
TEST_F(TexturaTest, A16BitTextureGivesOneWorkBufferThatUnlockingWritesIntoLevel0) {
    CTextura textura;
    ASSERT_EQ(Crear(textura, Descripcion(4, 2, kR5G6B5, 2)), 0);
    ASSERT_EQ(textura.Bloquear(), 0);
    uint32_t* nivel0 = nullptr;
    uint32_t* nivel1 = nullptr;
    int32_t pitch = 0, bits = 0;
    ASSERT_EQ(textura.DarPixels(&nivel0, &pitch, &bits, 0), 0);
    ASSERT_EQ(textura.DarPixels(&nivel1, &pitch, &bits, 1), 0);
    // The level asked for makes no difference to the buffer. Its pitch is also that of level 0, 4
    // texels x 4 bytes = 16, though level 1 is just 2 texels wide.
    EXPECT_EQ(nivel0, nivel1);
    EXPECT_EQ(pitch, 16);
    EXPECT_EQ(bits, 32);
    for (int i = 0; i < 8; i++) {
        // Opaque red in 32 bits. In 5-6-5 the red 255 becomes 31 in the top five bits, which is
        // the 0xF800 expected below.
        nivel0[i] = 0xFFFF0000;
    }
    ASSERT_EQ(textura.Desbloquear(), 0);
    const std::vector<uint8_t> arriba = NivelDispositivo(textura, 0);
    for (size_t i = 0; i < 8; i++) {
        EXPECT_EQ(Texel16(arriba, i), 0xF800) << i;
    }
    const std::vector<uint8_t> abajo = NivelDispositivo(textura, 1);
    // Level 1 keeps its zeros: unlocking does not build the smaller levels from the new pixels.
    EXPECT_EQ(Texel16(abajo, 0), 0);
    EXPECT_EQ(Texel16(abajo, 1), 0);
}

TEST_F(TexturaTest, A32BitTextureGivesEachLevelsOwnMemory) {
    CTextura textura;
    ASSERT_EQ(Crear(textura, Descripcion(4, 2, kA8R8G8B8, 2)), 0);
    uint32_t* pixeles = nullptr;
    int32_t pitch = 0, bits = 0;
    EXPECT_EQ(textura.DarPixels(&pixeles, &pitch, &bits, 0), 1) << "not locked";
    ASSERT_EQ(textura.Bloquear(), 0);
    ASSERT_EQ(textura.DarPixels(&pixeles, &pitch, &bits, 1), 0);
    // Here the pitch belongs to the level asked for: 2 texels x 4 bytes = 8.
    EXPECT_EQ(pitch, 8);
    pixeles[1] = 0x80402010;
    ASSERT_EQ(textura.Desbloquear(), 0);
    const std::vector<uint8_t> nivel1 = NivelDispositivo(textura, 1);
    uint32_t texel = 0;
    // Texel 1 starts at byte 4. It is copied out, as a byte buffer should not be read through a
    // wider pointer.
    std::memcpy(&texel, nivel1.data() + 4, 4);
    EXPECT_EQ(texel, 0x80402010u);
}

// Asking for the surface sets the mark as a side effect, so even a plain check of DarSuperficie
// makes the texture count as used until the mark is removed.
TEST_F(TexturaTest, HandingOutTheSurfaceMarksTheTextureUsed) {
    CTextura textura;
    ASSERT_EQ(Crear(textura, Descripcion(4, 4, kR5G6B5, 1)), 0);
    EXPECT_FALSE(textura.EstaUsada());
    EXPECT_NE(textura.DarSuperficie(), nullptr);
    EXPECT_TRUE(textura.EstaUsada());
    textura.QuitarUsada();
    EXPECT_FALSE(textura.EstaUsada());
}

TEST_F(TexturaTest, ReleasingTheCopyMakesTheNextLockCreateItAgain) {
    CTextura textura;
    ASSERT_EQ(Crear(textura, Descripcion(4, 4, kR5G6B5, 1)), 0);
    ASSERT_EQ(textura.BloquearNiveles(), 0);
    // Released while the levels are locked, so the lock has to end with the copy. A read lock is
    // then refused, as it does not create a copy.
    textura.LiberarCopia();
    EXPECT_FALSE(textura.TieneCopia());
    EXPECT_FALSE(textura.NivelesBloqueados());
    EXPECT_EQ(textura.BloquearNivelesLectura(), 1);
    RecordingGfx::Log().clear();
    ASSERT_EQ(textura.BloquearNiveles(), 0);
    // The write lock creates exactly one new surface for the copy.
    EXPECT_EQ(RecordingGfx::Calls("CreateSurface 0x1800").size(), 1u);
}

}  // namespace
