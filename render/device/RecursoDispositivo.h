#pragma once
// What every owner of device objects (textures, surfaces, vertex buffers) is to the render device:
// it registers in its own Init and unregisters in its End, and the device tells it to let go of
// those objects when the device is lost and to build them again, contents included, once the
// device is back.
#include <cstdint>

class CRenderDevice;
namespace plat {
class GfxSystem;
}

class CRecursoDispositivo {
public:
    virtual ~CRecursoDispositivo() = default;

    // Releases every device object; the device is being lost.
    virtual void Liberar() = 0;
    // Creates them again on the new device and reloads their contents; 0 on success.
    [[nodiscard]] virtual int32_t Restaurar(CRenderDevice& renderDevice,
                                            plat::GfxSystem& sistema) = 0;
    // Progress steps the restore will report (textures to reload).
    virtual int32_t DarNumTexturas() const { return 0; }
    virtual int32_t DarNumTexturasTotal() const { return 0; }
};
