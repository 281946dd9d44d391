/*
 * Exercises CGestorSuperficies, which creates textures, owns them and gives them new surfaces
 * after the device is lost. The fixture starts a recording device, initialises the manager on it
 * and registers the manager as a device resource, so that Perder and Recrear reach its textures.
 * Tests then paint, lose, restore or make surface creation fail, and read the result back from the
 * device surface. The CTextura pointers stay valid across a loss; only the surfaces behind them
 * change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/device/DispositivoGrabacion.h"
#include "render/device/GestorSuperficies.h"
#include "render/device/Textura.h"

namespace {

// Fills the texture's level 0 with one 32-bit colour through the texture's own lock.
void Pintar(CTextura& textura, uint32_t color) {
    ASSERT_EQ(textura.Bloquear(), 0);
    uint32_t* pixeles = nullptr;
    int32_t pitch = 0, bits = 0;
    ASSERT_EQ(textura.DarPixels(&pixeles, &pitch, &bits, 0), 0);
    std::fill(pixeles, pixeles + size_t(textura.DarAncho()) * textura.DarAlto(), color);
    ASSERT_EQ(textura.Desbloquear(), 0);
}

// An empty read counts as a failure, because all_of is true for an empty range and a level that
// could not be locked would otherwise pass as zeros.
bool TodoACero(CTextura& textura) {
    const prueba::TNivelLeido nivel = prueba::LeerNivel(textura, 0);
    return !nivel.bytes.empty() &&
           std::all_of(nivel.bytes.begin(), nivel.bytes.end(), [](uint8_t b) { return b == 0; });
}

class GestorSuperficiesTest : public testing::Test {
protected:
    // The manager on the started device, registered as its owners do.
    void Iniciar() {
        ASSERT_EQ(dispositivo.Iniciar(), 0);
        ASSERT_EQ(gestor.Init(&RenderDevice(), dispositivo.DarSistema()), 0);
        ASSERT_EQ(RenderDevice().RegistrarRecurso(&gestor), 0);
    }
    void TearDown() override {
        (void)RenderDevice().QuitarRecurso(&gestor);
        // The manager ends here, while the device still exists. The result of QuitarRecurso is
        // dropped because one test never registers the manager.
        gestor.End();
    }

    CRenderDevice& RenderDevice() { return dispositivo.DarRenderDevice(); }

    prueba::CDispositivoGrabacion dispositivo;
    CGestorSuperficies gestor;
};

TEST_F(GestorSuperficiesTest, SurfacesAreDynamicSingleLevelTexturesWithEightBitsOfAlpha) {
    Iniciar();
    CTextura* textura = gestor.CrearSuperficie(96, 40);
    ASSERT_NE(textura, nullptr);
    ASSERT_TRUE(textura->TieneSuperficie());
    // The size is kept as asked: 96 x 40 is not rounded up to powers of two such as 128 x 64.
    EXPECT_EQ(textura->DarAncho(), 96u);
    EXPECT_EQ(textura->DarAlto(), 40u);
    EXPECT_EQ(textura->DarNumNiveles(), 1u);
    EXPECT_EQ(textura->DarFormato().DarBitsAlfa(), 8u);
    EXPECT_EQ(textura->DarFormato().DarBytesPorPixel(), 4u);
    plat::SurfaceDesc descripcion;
    ASSERT_EQ(textura->DarSuperficie()->GetSurfaceDesc(descripcion), plat::gfxerr::Ok);
    EXPECT_NE(descripcion.caps2 & plat::caps::HintDynamic, 0u);
    EXPECT_EQ(gestor.DarNumSuperficies(), 1);
}

TEST_F(GestorSuperficiesTest, OnlyItsOwnTexturesAreDestroyed) {
    Iniciar();
    CTextura* primera = gestor.CrearSuperficie(16, 16);
    CTextura* segunda = gestor.CrearSuperficie(32, 8);
    CTextura ajena;
    EXPECT_FALSE(gestor.DestruirSuperficie(&ajena));
    EXPECT_FALSE(gestor.DestruirSuperficie(nullptr));
    EXPECT_EQ(gestor.DarNumSuperficies(), 2);

    EXPECT_TRUE(gestor.DestruirSuperficie(primera));
    // The manager no longer holds this pointer, so a repeated destroy must be refused and leave
    // the count at 1.
    EXPECT_FALSE(gestor.DestruirSuperficie(primera));
    EXPECT_EQ(gestor.DarNumSuperficies(), 1);
    EXPECT_EQ(segunda->DarAncho(), 32u);
}

TEST_F(GestorSuperficiesTest, AfterLossAndRestoreTheSameObjectsHaveNewEmptySurfaces) {
    Iniciar();
    const std::vector<CTextura*> texturas = {gestor.CrearSuperficie(64, 32),
                                             gestor.CrearSuperficie(8, 128)};
    std::vector<std::string> antes;
    for (CTextura* textura : texturas) {
        Pintar(*textura, 0xFF336699);
        ASSERT_FALSE(TodoACero(*textura));
        // The name has to be taken before Perder, since the texture has no surface afterwards.
        // Comparing names later shows that the restore made a new surface and did not bring back
        // the old one.
        antes.push_back(plat::RecordingGfx::Name(textura->DarSuperficie().get()));
    }

    RenderDevice().Perder();
    for (CTextura* textura : texturas) {
        EXPECT_FALSE(textura->TieneSuperficie());
    }
    ASSERT_EQ(RenderDevice().Recrear(dispositivo.DarSistema(), plat::kGuidTnLHalDevice,
                                     RenderDevice().DarSuperficie()),
              0);

    ASSERT_EQ(gestor.DarNumSuperficies(), 2);
    const uint32_t tamanos[2][2] = {{64, 32}, {8, 128}};
    for (size_t i = 0; i < texturas.size(); i++) {
        CTextura& textura = *texturas[i];
        ASSERT_TRUE(textura.TieneSuperficie());
        EXPECT_NE(plat::RecordingGfx::Name(textura.DarSuperficie().get()), antes[i]);
        EXPECT_EQ(textura.DarAncho(), tamanos[i][0]);
        EXPECT_EQ(textura.DarAlto(), tamanos[i][1]);
        EXPECT_TRUE(TodoACero(textura));
    }
}

TEST_F(GestorSuperficiesTest, BeforeTheDeviceStartsTexturesWaitForTheRestore) {
    // With no system yet, CrearSuperficie still returns a texture that remembers its size but has
    // no surface.
    ASSERT_EQ(gestor.Init(&RenderDevice(), nullptr), 0);
    CTextura* textura = gestor.CrearSuperficie(32, 32);
    ASSERT_NE(textura, nullptr);
    EXPECT_FALSE(textura->TieneSuperficie());

    ASSERT_EQ(dispositivo.Iniciar(), 0);
    // The manager is not registered in this test, so the restore is called directly instead of
    // through the device.
    ASSERT_EQ(gestor.Restaurar(RenderDevice(), *dispositivo.DarSistema()), 0);
    EXPECT_TRUE(textura->TieneSuperficie());
    EXPECT_EQ(textura->DarAncho(), 32u);
}

TEST_F(GestorSuperficiesTest, ATextureThatCannotBeMadeIsNotKept) {
    Iniciar();
    // The failure is set only after Iniciar, because starting the device creates its back buffer
    // with CreateSurface too.
    plat::RecordingGfx::Fail("CreateSurface", plat::gfxerr::OutOfVideoMemory);
    EXPECT_EQ(gestor.CrearSuperficie(16, 16), nullptr);
    EXPECT_EQ(gestor.DarNumSuperficies(), 0);
}

TEST_F(GestorSuperficiesTest, ARestoreTriesEveryTextureAndReportsTheFailure) {
    Iniciar();
    CTextura* primera = gestor.CrearSuperficie(16, 16);
    CTextura* segunda = gestor.CrearSuperficie(32, 32);
    RenderDevice().Perder();
    plat::RecordingGfx::Log().clear();
    plat::RecordingGfx::Fail("CreateSurface", plat::gfxerr::OutOfVideoMemory);
    EXPECT_EQ(RenderDevice().Recrear(dispositivo.DarSistema(), plat::kGuidTnLHalDevice,
                                     RenderDevice().DarSuperficie()),
              1);
    // Two calls for two textures show that the first failure does not stop the loop. The log was
    // cleared after Perder, so earlier creations are not counted. The failed textures stay in the
    // manager without surfaces.
    EXPECT_EQ(plat::RecordingGfx::Calls("CreateSurface").size(), 2u);
    EXPECT_EQ(gestor.DarNumSuperficies(), 2);
    EXPECT_FALSE(primera->TieneSuperficie());
    EXPECT_FALSE(segunda->TieneSuperficie());
}

}  // namespace
