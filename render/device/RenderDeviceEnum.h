#pragma once
// The list, made once at start, of every display driver of the machine with every 3D device each
// driver offers and the display modes each device can render into. The start picks the display
// device's device from it, and the shell asks it whether a resolution is offered.
#include <cstdint>
#include <vector>

#include "platform/GfxTypes.h"

namespace plat {
struct DriverInfo;
struct DeviceDesc;
}  // namespace plat

// One 3D device of one driver.
struct TDispositivoRender {
    plat::Guid dispositivo;
    uint32_t hardware = 0;  // the device rasterises in hardware
    bool tieneDriver = false;  // false for the primary display driver
    plat::Guid driver;
    // 1024x768 at 16 bits when the device offers it, else all zero.
    plat::SurfaceDesc modoDefecto;
    // Sorted by width, then height, then depth.
    std::vector<plat::SurfaceDesc> modos;
    // Only devices of the primary driver that can render into a window can be picked.
    uint32_t ventanaPosible = 0;
};

class CRenderDeviceEnum {
public:
    // Frees earlier results and enumerates again; always 0.
    int32_t Enumerar();
    // The device to start: the primary driver's T&L hardware device, else another of its hardware
    // devices. driver is null for the primary driver. The pointers stay valid until the next
    // Enumerar or Vaciar. 1 when no device can be used.
    [[nodiscard]] int32_t ElegirDispositivo(const plat::Guid*& driver,
                                            const plat::Guid*& dispositivo,
                                            const plat::SurfaceDesc*& modoDefecto) const;
    // Whether any hardware device of any driver lists exactly that mode.
    bool ExisteModo(uint32_t ancho, uint32_t alto, uint32_t bpp) const;
    void Vaciar();

    bool EstaEnumerado() const { return enumerado; }
    const std::vector<TDispositivoRender>& DarDispositivos() const { return dispositivos; }

private:
    // What enumeration keeps of the driver whose devices it lists.
    struct TDriver {
        bool tieneGuid = false;
        plat::Guid guid;
        uint32_t ventanaPosible = 0;
        std::vector<plat::SurfaceDesc> modos;
    };

    void EnumerarDriver(const plat::DriverInfo& info);
    void AnyadirDispositivo(const TDriver& driver, const plat::DeviceDesc& desc);

    std::vector<TDispositivoRender> dispositivos;
    bool enumerado = false;
};
