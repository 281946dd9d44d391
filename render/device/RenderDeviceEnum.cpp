/*
 * Builds the device list in three steps: Enumerar asks the platform for the drivers,
 * EnumerarDriver opens one long enough to read its capabilities, modes and devices, and
 * AnyadirDispositivo turns a device into a record with the modes it can render to. A driver that
 * fails a query is skipped and the rest still go in. ElegirDispositivo and ExisteModo then just
 * read the stored records, so Enumerar has to run before them.
 */
#include "render/device/RenderDeviceEnum.h"

#include <algorithm>
#include <memory>
#include <tuple>

#include "platform/Gfx.h"

namespace {

// Video memory asked of a driver: without any for textures it cannot run the game.
constexpr uint32_t kMemoriaTexturas = plat::caps::Texture | plat::caps::VideoMemory |
                                      plat::caps::LocalVidMem;
constexpr uint32_t kAnchoDefecto = 1024, kAltoDefecto = 768, kBppDefecto = 16;

// Compares width first, then height, then depth: 800x600 at 32 bits comes before 1024x768 at 16.
bool MenorModo(const plat::SurfaceDesc& a, const plat::SurfaceDesc& b) {
    return std::tie(a.width, a.height, a.format.bitCount) <
           std::tie(b.width, b.height, b.format.bitCount);
}

// The device's render-depth bit for a mode's depth; 0 for a depth no device renders to.
uint32_t BitProfundidad(uint32_t bpp) {
    switch (bpp) {
    case 32: return plat::kDepth32;
    case 24: return plat::kDepth24;
    case 16: return plat::kDepth16;
    default: return 0;
    }
}

bool EsModo(const plat::SurfaceDesc& modo, uint32_t ancho, uint32_t alto, uint32_t bpp) {
    return modo.width == ancho && modo.height == alto && modo.format.bitCount == bpp;
}

}  // namespace

int32_t CRenderDeviceEnum::Enumerar() {
    Vaciar();
    dispositivos.clear();
    std::vector<plat::DriverInfo> drivers;
    // A machine whose drivers cannot be listed has no device; the choice then fails.
    if (plat::EnumerateGfxDrivers(drivers) == plat::gfxerr::Ok) {
        for (const plat::DriverInfo& driver : drivers) EnumerarDriver(driver);
    }
    // Set even when no driver could be listed, so the flag says that enumeration ran, not that it
    // found a device.
    enumerado = true;
    return 0;
}

void CRenderDeviceEnum::EnumerarDriver(const plat::DriverInfo& info) {
    std::shared_ptr<plat::GfxSystem> sistema;
    // A null GUID asks for the primary driver. The system object is local and is released on
    // return; what is kept is copied into the records.
    if (plat::CreateGfxSystem(info.hasGuid ? &info.guid : nullptr, sistema) != plat::gfxerr::Ok)
        return;
    uint32_t total = 0, libre = 0;
    plat::DriverCaps hardware, emulacion;
    if (sistema->GetAvailableVidMem(kMemoriaTexturas, total, libre) != plat::gfxerr::Ok ||
        sistema->GetCaps(hardware, emulacion) != plat::gfxerr::Ok)
        return;
    TDriver driver;
    driver.tieneGuid = info.hasGuid;
    driver.guid = info.guid;
    // Needs both the primary driver and its windowed-rendering capability; a driver with a GUID
    // gets 0 and so can't be picked by ElegirDispositivo.
    driver.ventanaPosible = !info.hasGuid && (hardware.caps2 & plat::kCaps2CanRenderWindowed) != 0;
    if (sistema->EnumDisplayModes(driver.modos) != plat::gfxerr::Ok) return;
    // Sorted once here, before the devices are read: AnyadirDispositivo filters in this order, so
    // every device's own list comes out sorted too.
    std::stable_sort(driver.modos.begin(), driver.modos.end(), MenorModo);
    std::vector<plat::DeviceDesc> descripciones;
    if (sistema->EnumDevices(descripciones) != plat::gfxerr::Ok) return;
    for (const plat::DeviceDesc& desc : descripciones) AnyadirDispositivo(driver, desc);
}

void CRenderDeviceEnum::AnyadirDispositivo(const TDriver& driver, const plat::DeviceDesc& desc) {
    // The record is added before the filtering below, so a device left without modes still appears
    // in DarDispositivos.
    TDispositivoRender& registro = dispositivos.emplace_back();
    registro.hardware = (desc.devCaps & plat::kDevCapsHwRasterization) != 0;
    registro.ventanaPosible = driver.ventanaPosible;
    registro.dispositivo = desc.guid;
    registro.tieneDriver = driver.tieneGuid;
    registro.driver = driver.guid;
    // A software device of a secondary card is of no use: it gets no modes.
    if (driver.tieneGuid && registro.hardware == 0) return;
    for (const plat::SurfaceDesc& modo : driver.modos) {
        const uint32_t bit = BitProfundidad(modo.format.bitCount);
        // A 16-bit mode stays if renderBitDepth contains kDepth16; an 8-bit one gives bit 0 and is
        // dropped.
        if (bit != 0 && (desc.renderBitDepth & bit) != 0) registro.modos.push_back(modo);
    }
    for (const plat::SurfaceDesc& modo : registro.modos) {
        if (EsModo(modo, kAnchoDefecto, kAltoDefecto, kBppDefecto)) registro.modoDefecto = modo;
    }
}

int32_t CRenderDeviceEnum::ElegirDispositivo(const plat::Guid*& driver,
                                             const plat::Guid*& dispositivo,
                                             const plat::SurfaceDesc*& modoDefecto) const {
    const TDispositivoRender* tnl = nullptr;
    const TDispositivoRender* otro = nullptr;
    // There is no early exit, so among several candidates of the same kind the last one enumerated
    // wins.
    for (const TDispositivoRender& registro : dispositivos) {
        if (registro.ventanaPosible == 0 || registro.hardware == 0) continue;
        if (registro.dispositivo == plat::kGuidTnLHalDevice)
            tnl = &registro;
        else
            otro = &registro;
    }
    const TDispositivoRender* elegido = tnl != nullptr ? tnl : otro;
    // The output pointers are left untouched on this path, so the caller must check the result
    // before using them.
    if (elegido == nullptr) return 1;
    driver = elegido->tieneDriver ? &elegido->driver : nullptr;
    dispositivo = &elegido->dispositivo;
    // Never null here, but the mode it points to is empty when the device lacks the default one.
    modoDefecto = &elegido->modoDefecto;
    return 0;
}

bool CRenderDeviceEnum::ExisteModo(uint32_t ancho, uint32_t alto, uint32_t bpp) const {
    // Windowed rendering isn't required, so a mode of a secondary card's hardware device counts as
    // well.
    return std::any_of(dispositivos.begin(), dispositivos.end(), [&](const auto& registro) {
        return registro.hardware != 0 &&
               std::any_of(registro.modos.begin(), registro.modos.end(),
                           [&](const auto& modo) { return EsModo(modo, ancho, alto, bpp); });
    });
}

void CRenderDeviceEnum::Vaciar() {
    if (!enumerado) return;
    // Destroys the records that pointers from ElegirDispositivo refer to.
    dispositivos.clear();
    enumerado = false;
}
