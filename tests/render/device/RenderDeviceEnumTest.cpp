/*
 * Tests CRenderDeviceEnum against made-up machines: Enumerar lists the devices of each driver with
 * the display modes they can render to, ElegirDispositivo picks a driver, device and mode from
 * that list, and ExisteModo looks up a size and depth. The helpers build modes, devices and
 * drivers, and the fixture's Drivers installs them in the recording backend and enumerates at
 * once. The choice returns 0 on success and 1 when nothing is suitable, which is separate from the
 * result of the enumeration. The pointers it hands out are read before the next enumeration.
 */
#include "render/device/RenderDeviceEnum.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "platform/GfxRecording.h"

namespace {

using plat::RecordingGfx;

plat::SurfaceDesc Modo(uint32_t ancho, uint32_t alto, uint32_t bpp) {
    plat::SurfaceDesc modo;
    modo.width = ancho;
    modo.height = alto;
    modo.format.bitCount = bpp;
    return modo;
}

// The flag for hardware rasterization is what separates a hardware device from a software one
// here; profundidades is a mask of kDepth bits, so one device can render to several depths.
plat::DeviceDesc Dispositivo(const plat::Guid& guid, bool hardware, uint32_t profundidades) {
    plat::DeviceDesc desc;
    desc.guid = guid;
    desc.devCaps = hardware ? plat::kDevCapsHwRasterization : 0;
    desc.renderBitDepth = profundidades;
    return desc;
}

plat::FakeDriver Driver(const char* nombre, bool secundario,
                        std::vector<plat::DeviceDesc> devices) {
    plat::FakeDriver driver;
    driver.info.name = nombre;
    driver.info.hasGuid = secundario;
    // The first letter of the name becomes the first byte of the GUID, so a driver called
    // "Secundario" gets 'S' and matches kGuidSecundario below.
    if (secundario) driver.info.guid.bytes[0] = uint8_t(nombre[0]);
    // Windowed rendering is on by default, for secondary drivers too, so a test of a driver
    // without it has to clear caps2 itself.
    driver.caps.caps2 = plat::kCaps2CanRenderWindowed;
    driver.devices = std::move(devices);
    // Out of order on purpose: enumeration sorts them.
    driver.modes = {Modo(800, 600, 16), Modo(640, 480, 32), Modo(1024, 768, 16),
                    Modo(640, 480, 16), Modo(640, 480, 8),  Modo(800, 600, 24)};
    return driver;
}

const plat::Guid kGuidSecundario = [] {
    plat::Guid guid;
    guid.bytes[0] = 'S';
    return guid;
}();

// Every case runs on the recording backend with drivers of its own.
class RenderDeviceEnumTest : public testing::Test {
protected:
    void SetUp() override {
        plat::SetGfxBackend(&plat::RecordingGfxBackend());
        RecordingGfx::Reset();
        // Reset brings back the default machine, whose own driver would otherwise appear among
        // those of the test.
        RecordingGfx::Config().drivers.clear();
    }
    void TearDown() override {
        RecordingGfx::Reset();
        plat::SetGfxBackend(nullptr);
    }

    // Replaces the whole machine and enumerates again, so one test can call it several times.
    // Enumerar must return 0 even when a backend operation has been set to fail.
    void Drivers(std::vector<plat::FakeDriver> drivers) {
        RecordingGfx::Config().drivers = std::move(drivers);
        EXPECT_EQ(lista.Enumerar(), 0);
    }

    CRenderDeviceEnum lista;
};

TEST_F(RenderDeviceEnumTest, TnLHalDeviceBeatsPlainHalAndSoftwareWhateverTheOrder) {
    const auto hal = Dispositivo(plat::kGuidHalDevice, true, plat::kDepth16);
    const auto tnl = Dispositivo(plat::kGuidTnLHalDevice, true, plat::kDepth16);
    const auto ref = Dispositivo(plat::kGuidRefDevice, false, plat::kDepth16);
    // The same three devices are listed in both directions, so a choice that simply took the first
    // or last entry would fail one of the rounds.
    for (const auto& orden : {std::vector{hal, tnl, ref}, std::vector{ref, tnl, hal}}) {
        Drivers({Driver("Primario", false, orden)});
        // Starts as a non-null pointer so that the null expected below proves the call wrote it. A
        // null driver stands for the primary one, which has no GUID.
        const plat::Guid* driver = &kGuidSecundario;
        const plat::Guid* dispositivo = nullptr;
        const plat::SurfaceDesc* modo = nullptr;
        ASSERT_EQ(lista.ElegirDispositivo(driver, dispositivo, modo), 0);
        EXPECT_EQ(driver, nullptr);
        ASSERT_NE(dispositivo, nullptr);
        EXPECT_EQ(*dispositivo, plat::kGuidTnLHalDevice);
        ASSERT_NE(modo, nullptr);
        // The default mode is 1024 x 768 at 16 bits; the driver also offers smaller modes at that
        // depth, listed before and after it.
        EXPECT_EQ(std::tie(modo->width, modo->height, modo->format.bitCount),
                  std::make_tuple(1024u, 768u, 16u));
    }
}

TEST_F(RenderDeviceEnumTest, PlainHalIsTakenWithoutTnLAndSoftwareNever) {
    Drivers({Driver("Primario", false,
                    {Dispositivo(plat::kGuidRefDevice, false, plat::kDepth16),
                     Dispositivo(plat::kGuidHalDevice, true, plat::kDepth16)})});
    const plat::Guid* driver = nullptr;
    const plat::Guid* dispositivo = nullptr;
    const plat::SurfaceDesc* modo = nullptr;
    ASSERT_EQ(lista.ElegirDispositivo(driver, dispositivo, modo), 0);
    EXPECT_EQ(*dispositivo, plat::kGuidHalDevice);

    Drivers(
        {Driver("Primario", false, {Dispositivo(plat::kGuidRefDevice, false, plat::kDepth16)})});
    // With only a software device left the call reports failure and does not fall back to it.
    EXPECT_EQ(lista.ElegirDispositivo(driver, dispositivo, modo), 1);
}

// A second card lists its devices but cannot render into the window: it is never chosen.
TEST_F(RenderDeviceEnumTest, SecondaryDriverContributesDevicesButIsNeverChosen) {
    Drivers({Driver("Secundario", true,
                    {Dispositivo(plat::kGuidTnLHalDevice, true, plat::kDepth16),
                     Dispositivo(plat::kGuidRefDevice, false, plat::kDepth16)})});
    ASSERT_EQ(lista.DarDispositivos().size(), 2u);
    EXPECT_TRUE(lista.DarDispositivos()[0].tieneDriver);
    EXPECT_EQ(lista.DarDispositivos()[0].driver, kGuidSecundario);
    // Driver() set the windowed capability for this card as well, so the 0 here comes from its
    // being secondary and not from its caps.
    EXPECT_EQ(lista.DarDispositivos()[0].ventanaPosible, 0u);
    // Its software device gets no modes.
    EXPECT_TRUE(lista.DarDispositivos()[1].modos.empty());
    const plat::Guid* driver = nullptr;
    const plat::Guid* dispositivo = nullptr;
    const plat::SurfaceDesc* modo = nullptr;
    EXPECT_EQ(lista.ElegirDispositivo(driver, dispositivo, modo), 1);
    // Its hardware device's modes still count as offered.
    EXPECT_TRUE(lista.ExisteModo(800, 600, 16));

    const auto tnl = Dispositivo(plat::kGuidTnLHalDevice, true, plat::kDepth16);
    const auto hal = Dispositivo(plat::kGuidHalDevice, true, plat::kDepth16);
    // The secondary card is listed first and has the better kind of device, yet the plain HAL of
    // the primary driver wins: the driver is decided before the device type.
    Drivers({Driver("Secundario", true, {tnl}), Driver("Primario", false, {hal})});
    ASSERT_EQ(lista.ElegirDispositivo(driver, dispositivo, modo), 0);
    EXPECT_EQ(driver, nullptr);
    EXPECT_EQ(*dispositivo, plat::kGuidHalDevice);
}

// A driver that cannot render into a window (no capability bit) offers nothing to choose.
TEST_F(RenderDeviceEnumTest, PrimaryDriverWithoutWindowedRenderingIsNotChosen) {
    plat::FakeDriver driver =
        Driver("Primario", false, {Dispositivo(plat::kGuidTnLHalDevice, true, plat::kDepth16)});
    driver.caps.caps2 = 0;
    Drivers({driver});
    const plat::Guid* guidDriver = nullptr;
    const plat::Guid* dispositivo = nullptr;
    const plat::SurfaceDesc* modo = nullptr;
    EXPECT_EQ(lista.ElegirDispositivo(guidDriver, dispositivo, modo), 1);
}

TEST_F(RenderDeviceEnumTest, ModesAreSortedAndKeepOnlyTheDepthsTheDeviceRendersTo) {
    const uint32_t profundidades = plat::kDepth16 | plat::kDepth32;
    Drivers({Driver("Primario", false,
                    {Dispositivo(plat::kGuidTnLHalDevice, true, profundidades)})});
    std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> modos;
    for (const auto& modo : lista.DarDispositivos().at(0).modos)
        modos.emplace_back(modo.width, modo.height, modo.format.bitCount);
    // Six modes go in and four remain: the 8-bit and 24-bit ones are dropped because the mask
    // holds only 16 and 32. Order is by size, and the two 640 x 480 modes are ordered by depth.
    const std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> esperados = {
        {640, 480, 16}, {640, 480, 32}, {800, 600, 16}, {1024, 768, 16}};
    EXPECT_EQ(modos, esperados);
}

TEST_F(RenderDeviceEnumTest, ExisteModoAsksExactSizeAndDepthOfHardwareDevices) {
    Drivers({Driver("Primario", false,
                    {Dispositivo(plat::kGuidTnLHalDevice, true, plat::kDepth16 | plat::kDepth32),
                     Dispositivo(plat::kGuidRefDevice, false, plat::kDepth24)})});
    struct TCaso {
        uint32_t ancho, alto, bpp;
        bool existe;
    };
    // The false cases fail for different reasons. 640 x 480 x 8 is offered by the driver but no
    // device renders to 8 bits; 1024 x 768 x 32 is a depth the hardware renders to, but the driver
    // has that size only at 16 bits; 640 x 400 is not a size on offer.
    const TCaso casos[] = {
        {640, 480, 16, true},   {640, 480, 32, true}, {1024, 768, 16, true},
        {800, 600, 24, false},  // only the software device renders to 24 bits
        {640, 480, 8, false},   {1024, 768, 32, false}, {640, 400, 16, false},
    };
    for (const TCaso& caso : casos) {
        EXPECT_EQ(lista.ExisteModo(caso.ancho, caso.alto, caso.bpp), caso.existe)
            << caso.ancho << "x" << caso.alto << "x" << caso.bpp;
    }
}

TEST_F(RenderDeviceEnumTest, DeviceWithoutTheDefaultModeHandsOutAnAllZeroMode) {
    Drivers({Driver("Primario", false,
                    {Dispositivo(plat::kGuidTnLHalDevice, true, plat::kDepth32)})});
    const plat::Guid* driver = nullptr;
    const plat::Guid* dispositivo = nullptr;
    const plat::SurfaceDesc* modo = nullptr;
    // A 32-bit-only device keeps just 640 x 480 x 32, so the 1024 x 768 x 16 default is absent.
    // The choice still returns 0 with a non-null mode whose fields are zero, so a caller has to
    // look at the size and not only at the result.
    ASSERT_EQ(lista.ElegirDispositivo(driver, dispositivo, modo), 0);
    EXPECT_EQ(std::tie(modo->width, modo->height, modo->format.bitCount),
              std::make_tuple(0u, 0u, 0u));
}

// Drivers whose objects, memory, capabilities or modes cannot be read add no devices; enumeration
// itself still succeeds, and the choice fails.
TEST_F(RenderDeviceEnumTest, DriverThatCannotBeAskedIsLeftOut) {
    for (const char* operacion : {"EnumerateDrivers", "CreateSystem", "GetAvailableVidMem",
                                  "GetCaps", "EnumDisplayModes", "EnumDevices"}) {
        SCOPED_TRACE(operacion);
        RecordingGfx::Fail(operacion, plat::gfxerr::Generic);
        Drivers({Driver("Primario", false,
                        {Dispositivo(plat::kGuidTnLHalDevice, true, plat::kDepth16)})});
        EXPECT_TRUE(lista.DarDispositivos().empty());
        // An empty list still counts as enumerated: the flag says that Enumerar ran, not that it
        // found a device.
        EXPECT_TRUE(lista.EstaEnumerado());
        const plat::Guid* driver = nullptr;
        const plat::Guid* dispositivo = nullptr;
        const plat::SurfaceDesc* modo = nullptr;
        EXPECT_EQ(lista.ElegirDispositivo(driver, dispositivo, modo), 1);
        // Clears the failure before the next round; otherwise it would stay set and hide whether
        // the next operation alone is enough to leave the driver out.
        RecordingGfx::Fail(operacion, plat::gfxerr::Ok);
    }
}

TEST_F(RenderDeviceEnumTest, EnumeratingAgainReplacesTheListAndVaciarEmptiesIt) {
    const auto driver =
        Driver("Primario", false, {Dispositivo(plat::kGuidTnLHalDevice, true, plat::kDepth16)});
    Drivers({driver});
    // The second run must start from an empty list, or the same device would appear twice and the
    // size would be 2.
    Drivers({driver});
    EXPECT_EQ(lista.DarDispositivos().size(), 1u);
    lista.Vaciar();
    // Vaciar also takes back the enumerated flag, which tells an emptied list from one that was
    // enumerated and found nothing.
    EXPECT_FALSE(lista.EstaEnumerado());
    EXPECT_TRUE(lista.DarDispositivos().empty());
    EXPECT_FALSE(lista.ExisteModo(640, 480, 16));
}

}  // namespace
