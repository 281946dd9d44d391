/*
 * Chooses the graphics backend and forwards driver enumeration and system creation to it. A
 * backend set through SetGfxBackend wins; otherwise the SDL video driver decides between the
 * recording backend and OpenGL. The choice is made afresh at each call, so installing a backend
 * leaves objects already created with the one that made them. Beside that stand the device GUIDs,
 * the vertex stride of a format and the bit-for-bit passage between floats and 32-bit state
 * values.
 */
#include "Gfx.h"

#include <cstring>

#include "GfxGl.h"
#include "GfxRecording.h"

namespace plat {

namespace {

// The array reference takes 16 characters plus the terminator, so a name of another length does
// not compile.
constexpr Guid MakeGuid(const char (&name)[17]) {
    Guid guid;
    for (int i = 0; i < 16; ++i) guid.bytes[size_t(i)] = uint8_t(name[i]);
    return guid;
}

// Borrowed, not owned: an installed backend must outlive its use.
const GfxBackend* installed = nullptr;

}  // namespace

const Guid kGuidHalDevice = MakeGuid("varnholt-hal-dev");
const Guid kGuidTnLHalDevice = MakeGuid("varnholt-tnl-hal");
const Guid kGuidRefDevice = MakeGuid("varnholt-ref-dev");
const Guid kGuidRgbDevice = MakeGuid("varnholt-rgb-dev");

uint32_t VertexSize(uint32_t format) {
    uint32_t size = 0;
    switch (format & fvf::PositionMask) {
        case fvf::Xyz: size = 12; break;
        case fvf::XyzRhw: size = 16; break;
        default: return 0;
    }
    if ((format & fvf::Normal) != 0) size += 12;
    if ((format & fvf::Diffuse) != 0) size += 4;
    if ((format & fvf::Specular) != 0) size += 4;
    // A coordinate set is two floats: Xyz with Normal and one set gives 12 + 12 + 8 = 32 bytes.
    return size + 8 * ((format & fvf::TexCountMask) >> fvf::TexCountShift);
}

uint32_t FloatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float BitsFloat(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

const GfxBackend& CurrentGfxBackend() {
    if (installed != nullptr) return *installed;
    // Before the video subsystem starts, the driver it will take is the one the environment names.
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetCurrentVideoDriver()
                                                          : SDL_getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && SDL_strcasecmp(driver, "dummy") == 0) return RecordingGfxBackend();
    return GlGfxBackend();
}

void SetGfxBackend(const GfxBackend* backend) {
    installed = backend;
}

GfxResult EnumerateGfxDrivers(std::vector<DriverInfo>& out) {
    out.clear();
    return CurrentGfxBackend().enumerateDrivers(out);
}

GfxResult CreateGfxSystem(const Guid* driver, std::shared_ptr<GfxSystem>& out) {
    out.reset();
    return CurrentGfxBackend().createSystem(driver, out);
}

}  // namespace plat
