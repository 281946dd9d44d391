#pragma once
// A render device on the recording backend for the texture tests: the default machine, or the one
// a test configures between construction and Iniciar; the texture statistics start from zero.
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/GfxRecording.h"
#include "render/device/RenderDevice.h"
#include "render/device/Textura.h"
#include "render/textures/GestorTexturas.h"

namespace prueba {

class CDispositivoGrabacion {
public:
    CDispositivoGrabacion() {
        plat::SetGfxBackend(&plat::RecordingGfxBackend());
        plat::RecordingGfx::Reset();
        DarGestorTexturas()->Reiniciar();
    }
    ~CDispositivoGrabacion() {
        renderDevice.End();
        sistema.reset();
        DarGestorTexturas()->Reiniciar();
        plat::RecordingGfx::Reset();
        plat::SetGfxBackend(nullptr);
    }
    CDispositivoGrabacion(const CDispositivoGrabacion&) = delete;
    CDispositivoGrabacion& operator=(const CDispositivoGrabacion&) = delete;

    // The system, a 64 x 64 back buffer and the render device with these quality flags. 0, or 1.
    int Iniciar(uint32_t flagsCalidad = 0) {
        if (plat::CreateGfxSystem(nullptr, sistema) != plat::gfxerr::Ok) {
            return 1;
        }
        plat::SurfaceDesc destino;
        destino.flags = plat::sd::Caps | plat::sd::Width | plat::sd::Height;
        destino.caps = plat::caps::OffscreenPlain | plat::caps::Device3D;
        destino.width = destino.height = 64;
        std::shared_ptr<plat::GfxSurface> backBuffer;
        if (sistema->CreateSurface(destino, backBuffer) != plat::gfxerr::Ok) {
            return 1;
        }
        return renderDevice.Init(sistema.get(), plat::kGuidTnLHalDevice, backBuffer, nullptr,
                                 flagsCalidad);
    }

    // The default machine's only 3D device, to configure before Iniciar.
    static plat::DeviceDesc& Caps() { return plat::RecordingGfx::Config().drivers[0].devices[0]; }

    plat::GfxSystem* DarSistema() const { return sistema.get(); }
    plat::GfxDevice* DarDispositivo() const { return renderDevice.DarDispositivo(); }
    CRenderDevice& DarRenderDevice() { return renderDevice; }

private:
    std::shared_ptr<plat::GfxSystem> sistema;
    CRenderDevice renderDevice;
};

// A level of a texture's device surface as stored: its description and its rows of its pitch.
struct TNivelLeido {
    plat::SurfaceDesc descripcion;
    std::vector<uint8_t> bytes;
};

// Reads the level through a lock of its own (the texture's copy is not involved).
inline TNivelLeido LeerNivel(CTextura& textura, uint32_t nivel) {
    std::shared_ptr<plat::GfxSurface> superficie = textura.DarSuperficie();
    for (uint32_t i = 0; i < nivel && superficie != nullptr; i++) {
        std::shared_ptr<plat::GfxSurface> siguiente;
        EXPECT_EQ(superficie->GetAttachedSurface(plat::caps::MipMap, siguiente), plat::gfxerr::Ok);
        superficie = siguiente;
    }
    TNivelLeido leido;
    if (superficie == nullptr ||
        superficie->Lock(nullptr, leido.descripcion, plat::kLockReadOnly) != plat::gfxerr::Ok) {
        ADD_FAILURE() << "level " << nivel << " cannot be read";
        return leido;
    }
    const plat::SurfaceDesc& d = leido.descripcion;
    const auto* memoria = static_cast<const uint8_t*>(d.memory);
    leido.bytes.assign(memoria, memoria + size_t(d.pitch) * d.height);
    EXPECT_EQ(superficie->Unlock(), plat::gfxerr::Ok);
    return leido;
}

}  // namespace prueba
