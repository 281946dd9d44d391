#pragma once
// A render device started on the recording graphics backend, over a 640x480 render target, with
// the call log emptied after its start.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/GfxRecording.h"
#include "render/device/RenderDevice.h"

class RenderDeviceGrabado : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetGfxBackend(&plat::RecordingGfxBackend());
        plat::RecordingGfx::Reset();
        CrearSistema();
    }
    void TearDown() override {
        device.End();
        plat::RecordingGfx::Reset();
        plat::SetGfxBackend(nullptr);
    }

    // The system and the render target, made again after a test changed the machine's config.
    void CrearSistema() {
        ASSERT_EQ(plat::CreateGfxSystem(nullptr, sistema), plat::gfxerr::Ok);
        destino = CrearSuperficie(640, 480, plat::caps::OffscreenPlain | plat::caps::Device3D);
        ASSERT_TRUE(destino);
    }

    // Starts the device with the quality flags; the log then starts empty.
    void Iniciar(uint32_t flagsCalidad = 0) {
        ASSERT_EQ(device.Init(sistema.get(), plat::kGuidTnLHalDevice, destino, nullptr,
                              flagsCalidad),
                  0);
        plat::RecordingGfx::Log().clear();
    }

    std::shared_ptr<plat::GfxSurface> CrearSuperficie(uint32_t ancho, uint32_t alto,
                                                      uint32_t caps) {
        plat::SurfaceDesc desc;
        desc.flags = plat::sd::Caps | plat::sd::Width | plat::sd::Height;
        desc.width = ancho;
        desc.height = alto;
        desc.caps = caps;
        std::shared_ptr<plat::GfxSurface> superficie;
        EXPECT_EQ(sistema->CreateSurface(desc, superficie), plat::gfxerr::Ok);
        return superficie;
    }

    plat::RecordingDevice& Grabado() {
        return static_cast<plat::RecordingDevice&>(*device.DarDispositivo());
    }

    static std::vector<std::string> Log() { return plat::RecordingGfx::Log(); }
    static void VaciarLog() { plat::RecordingGfx::Log().clear(); }

    std::shared_ptr<plat::GfxSystem> sistema;
    std::shared_ptr<plat::GfxSurface> destino;
    CRenderDevice device;
};
