#pragma once
// Numbers and records of the graphics services. The render code stores, compares and passes these
// values as the old display and 3D interfaces numbered them (render states, stage states, vertex
// formats, primitive types, capability bits, result codes), so they keep that numbering here.
#include <array>
#include <cstdint>
#include <string>

namespace plat {

// Result of every graphics call: 0 on success, otherwise one of the codes below.
using GfxResult = uint32_t;
namespace gfxerr {
constexpr GfxResult Ok = 0;
constexpr GfxResult Unsupported = 0x80004001;
constexpr GfxResult Generic = 0x80004005;
constexpr GfxResult OutOfMemory = 0x8007000E;
constexpr GfxResult InvalidParams = 0x80070057;
constexpr GfxResult InvalidCaps = 0x88760064;
constexpr GfxResult InvalidObject = 0x88760082;
constexpr GfxResult InvalidPixelFormat = 0x88760091;
constexpr GfxResult InvalidRect = 0x88760096;
constexpr GfxResult NoExclusiveMode = 0x887600E1;
constexpr GfxResult NotFound = 0x887600FF;
constexpr GfxResult NoZBufferHw = 0x88760154;
constexpr GfxResult OutOfVideoMemory = 0x8876017C;
constexpr GfxResult SurfaceAlreadyAttached = 0x8876019A;
constexpr GfxResult SurfaceBusy = 0x887601AE;
constexpr GfxResult SurfaceLost = 0x887601C2;
constexpr GfxResult WasStillDrawing = 0x8876021C;
constexpr GfxResult ExclusiveModeAlreadySet = 0x88760245;
constexpr GfxResult NotLocked = 0x88760248;
constexpr GfxResult WrongMode = 0x8876024B;
constexpr GfxResult UnsupportedMode = 0x8876024E;
constexpr GfxResult SceneInScene = 0x887602F8;
constexpr GfxResult SceneNotInScene = 0x887602F9;
}  // namespace gfxerr

// A 16-byte identifier of a driver or a device kind.
struct Guid {
    std::array<uint8_t, 16> bytes{};
    bool operator==(const Guid&) const = default;
};
// Device kinds. Our own values: only their identity matters.
extern const Guid kGuidHalDevice;
extern const Guid kGuidTnLHalDevice;
extern const Guid kGuidRefDevice;
extern const Guid kGuidRgbDevice;

// Render states.
namespace rs {
constexpr uint32_t ZEnable = 7;
constexpr uint32_t FillMode = 8;
constexpr uint32_t ShadeMode = 9;
constexpr uint32_t ZWriteEnable = 14;
constexpr uint32_t AlphaTestEnable = 15;
constexpr uint32_t SrcBlend = 19;
constexpr uint32_t DestBlend = 20;
constexpr uint32_t CullMode = 22;
constexpr uint32_t ZFunc = 23;
constexpr uint32_t AlphaRef = 24;
constexpr uint32_t AlphaFunc = 25;
constexpr uint32_t DitherEnable = 26;
constexpr uint32_t AlphaBlendEnable = 27;
constexpr uint32_t FogEnable = 28;
constexpr uint32_t SpecularEnable = 29;
constexpr uint32_t FogColor = 34;
constexpr uint32_t FogTableMode = 35;
constexpr uint32_t FogStart = 36;    // float bits
constexpr uint32_t FogEnd = 37;      // float bits
constexpr uint32_t FogDensity = 38;  // float bits
constexpr uint32_t TextureFactor = 60;
constexpr uint32_t Clipping = 136;
constexpr uint32_t Lighting = 137;
constexpr uint32_t Ambient = 139;
constexpr uint32_t FogVertexMode = 140;
constexpr uint32_t ColorVertex = 141;
constexpr uint32_t NormalizeNormals = 143;
constexpr uint32_t DiffuseMaterialSource = 145;
constexpr uint32_t AmbientMaterialSource = 147;
constexpr uint32_t Count = 256;  // render states are below this
}  // namespace rs

// Values of render states.
constexpr uint32_t kCullNone = 1, kCullCw = 2, kCullCcw = 3;
constexpr uint32_t kCmpNever = 1, kCmpLess = 2, kCmpEqual = 3, kCmpLessEqual = 4, kCmpGreater = 5,
                   kCmpNotEqual = 6, kCmpGreaterEqual = 7, kCmpAlways = 8;
constexpr uint32_t kBlendZero = 1, kBlendOne = 2, kBlendSrcColor = 3, kBlendInvSrcColor = 4,
                   kBlendSrcAlpha = 5, kBlendInvSrcAlpha = 6, kBlendDestAlpha = 7,
                   kBlendInvDestAlpha = 8, kBlendDestColor = 9, kBlendInvDestColor = 10;
constexpr uint32_t kFogNone = 0, kFogExp = 1, kFogExp2 = 2, kFogLinear = 3;
constexpr uint32_t kShadeFlat = 1, kShadeGouraud = 2;
constexpr uint32_t kFillPoint = 1, kFillWireframe = 2, kFillSolid = 3;
constexpr uint32_t kMaterialSourceMaterial = 0, kMaterialSourceColor1 = 1;

// Texture stage states.
namespace tss {
constexpr uint32_t ColorOp = 1;
constexpr uint32_t ColorArg1 = 2;
constexpr uint32_t ColorArg2 = 3;
constexpr uint32_t AlphaOp = 4;
constexpr uint32_t AlphaArg1 = 5;
constexpr uint32_t AlphaArg2 = 6;
constexpr uint32_t TexCoordIndex = 11;
constexpr uint32_t Address = 12;
constexpr uint32_t AddressU = 13;
constexpr uint32_t AddressV = 14;
constexpr uint32_t MagFilter = 16;
constexpr uint32_t MinFilter = 17;
constexpr uint32_t MipFilter = 18;
constexpr uint32_t TextureTransformFlags = 24;
constexpr uint32_t Count = 32;
}  // namespace tss
constexpr int kMaxStages = 8;

// Stage operations and arguments.
constexpr uint32_t kOpDisable = 1, kOpSelectArg1 = 2, kOpSelectArg2 = 3, kOpModulate = 4,
                   kOpModulate2x = 5, kOpModulate4x = 6, kOpAdd = 7, kOpSubtract = 10,
                   kOpBlendDiffuseAlpha = 12, kOpBlendTextureAlpha = 13,
                   kOpBlendCurrentAlpha = 16;
constexpr uint32_t kArgDiffuse = 0, kArgCurrent = 1, kArgTexture = 2, kArgTFactor = 3;
constexpr uint32_t kArgSelectMask = 0x0F, kArgComplement = 0x10, kArgAlphaReplicate = 0x20;
constexpr uint32_t kAddressWrap = 1, kAddressMirror = 2, kAddressClamp = 3;
constexpr uint32_t kFilterPoint = 1, kFilterLinear = 2;  // magnification and minification
constexpr uint32_t kMipNone = 1, kMipPoint = 2, kMipLinear = 3;
constexpr uint32_t kTexTransformDisable = 0, kTexTransformCount2 = 2;

// Transform states.
constexpr uint32_t kTransformWorld = 1, kTransformView = 2, kTransformProjection = 3,
                   kTransformTexture0 = 16;

// Primitive types.
enum class Primitive : uint32_t {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

// Vertex format bits.
namespace fvf {
constexpr uint32_t Xyz = 0x002;
constexpr uint32_t XyzRhw = 0x004;
constexpr uint32_t PositionMask = 0x00E;
constexpr uint32_t Normal = 0x010;
constexpr uint32_t Diffuse = 0x040;
constexpr uint32_t Specular = 0x080;
constexpr uint32_t TexCountMask = 0xF00;
constexpr uint32_t TexCountShift = 8;
}  // namespace fvf
// Size in bytes of a vertex of the format (position, normal, colours, two floats per texture
// coordinate set); 0 for a format without a position.
uint32_t VertexSize(uint32_t format);

// Clear flags.
constexpr uint32_t kClearTarget = 1, kClearZBuffer = 2;

// Surface description flags, capabilities and pixel format flags.
namespace sd {
constexpr uint32_t Caps = 0x1, Height = 0x2, Width = 0x4, Pitch = 0x8, BackBufferCount = 0x20,
                   PixelFormat = 0x1000, MipMapCount = 0x20000, RefreshRate = 0x40000,
                   TextureStage = 0x100000;
}  // namespace sd
namespace caps {
constexpr uint32_t BackBuffer = 0x4, Complex = 0x8, Flip = 0x10, OffscreenPlain = 0x40,
                   PrimarySurface = 0x200, SystemMemory = 0x800, Texture = 0x1000,
                   Device3D = 0x2000, VideoMemory = 0x4000, ZBuffer = 0x20000, MipMap = 0x400000,
                   LocalVidMem = 0x10000000;
// Second word.
constexpr uint32_t HintDynamic = 0x4, HintStatic = 0x8, TextureManage = 0x10, Opaque = 0x80;
}  // namespace caps
namespace pf {
constexpr uint32_t AlphaPixels = 0x1, FourCC = 0x4, PaletteIndexed4 = 0x8, PaletteIndexed8 = 0x20,
                   Rgb = 0x40, ZBuffer = 0x400, PaletteIndexed1 = 0x800, PaletteIndexed2 = 0x1000;
}  // namespace pf

// Lock, blit, flip and status flags.
constexpr uint32_t kLockWait = 0x1, kLockReadOnly = 0x10, kLockWriteOnly = 0x20;
constexpr uint32_t kBltColorFill = 0x400, kBltDoNotWait = 0x1000000;
constexpr uint32_t kFlipNoVSync = 0x8, kFlipDoNotWait = 0x20;
constexpr uint32_t kStatusIsDone = 0x2;  // flip status and blit status

// Cooperative levels and display mode flags.
constexpr uint32_t kCoopFullScreen = 0x1, kCoopNormal = 0x8, kCoopExclusive = 0x10,
                   kCoopFpuSetup = 0x800;
constexpr uint32_t kModeStandardVga = 0x1;

// Driver and device capabilities.
constexpr uint32_t kCaps2CanRenderWindowed = 0x80000;
// Our own: a flip copies the back buffer to the screen and leaves it as it was, as a blit does.
constexpr uint32_t kCaps2FlipKeepsBackBuffer = 0x80000000;
constexpr uint32_t kDevCapsHwTransformAndLight = 0x10000, kDevCapsHwRasterization = 0x80000;
constexpr uint32_t kDepth16 = 0x400, kDepth24 = 0x200, kDepth32 = 0x100;
constexpr uint32_t kTexCapsPerspective = 0x1, kTexCapsPow2 = 0x2, kTexCapsAlpha = 0x4,
                   kTexCapsSquareOnly = 0x20;
constexpr uint32_t kFilterCapsNearest = 0x1, kFilterCapsLinear = 0x2, kFilterCapsMipNearest = 0x4,
                   kFilterCapsMipLinear = 0x8, kFilterCapsLinearMipLinear = 0x20;

// Vertex buffer capabilities.
constexpr uint32_t kVbSystemMemory = 0x800, kVbWriteOnly = 0x10000;

// Light kinds.
constexpr uint32_t kLightPoint = 1, kLightSpot = 2, kLightDirectional = 3;

struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Rect&) const = default;
};

constexpr bool IsEmpty(const Rect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}
// The pixels both hold; empty when none.
constexpr Rect Intersection(const Rect& a, const Rect& b) {
    return Rect{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
}
// The smallest rectangle that holds both; an empty one adds nothing.
constexpr Rect Union(const Rect& a, const Rect& b) {
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    return Rect{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

struct Point {
    int32_t x = 0, y = 0;
};

// A pixel format; the bit count is the depth's for a depth-buffer format.
struct PixelFormat {
    uint32_t flags = 0;
    uint32_t fourCC = 0;
    uint32_t bitCount = 0;
    uint32_t redMask = 0, greenMask = 0, blueMask = 0, alphaMask = 0;
    bool operator==(const PixelFormat&) const = default;
};

// Describes a surface to create, a display mode or a locked surface.
struct SurfaceDesc {
    uint32_t flags = 0;
    uint32_t width = 0, height = 0;
    int32_t pitch = 0;  // bytes per row of the locked memory
    uint32_t backBufferCount = 0;
    uint32_t mipMapCount = 0;
    uint32_t refreshRate = 0;
    uint32_t textureStage = 0;
    void* memory = nullptr;  // set by a lock
    PixelFormat format;
    uint32_t caps = 0, caps2 = 0;
};

struct DriverCaps {
    uint32_t caps = 0, caps2 = 0;
};

struct DriverIdentifier {
    std::string driver, description;
    uint32_t vendorId = 0, deviceId = 0, subSysId = 0, revision = 0;
    uint64_t driverVersion = 0;
};

// A driver DirectDraw-style enumeration reports: the primary one has no guid.
struct DriverInfo {
    bool hasGuid = false;
    Guid guid;
    std::string description, name;
};

// What a 3D device can do.
struct DeviceDesc {
    std::string description, name;
    Guid guid;
    uint32_t devCaps = 0;
    uint32_t renderBitDepth = 0;  // kDepth16 | kDepth32 ...
    uint32_t textureCaps = 0;
    uint32_t textureFilterCaps = 0;
    uint32_t minTextureWidth = 1, minTextureHeight = 1;
    uint32_t maxTextureWidth = 0, maxTextureHeight = 0;
    uint32_t maxActiveLights = 0;
    uint32_t maxTextureBlendStages = 0, maxSimultaneousTextures = 0;
};

struct Viewport {
    uint32_t x = 0, y = 0, width = 0, height = 0;
    float minZ = 0.0f, maxZ = 1.0f;
};

struct ColorValue {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

struct Material {
    ColorValue diffuse, ambient, specular, emissive;
    float power = 0.0f;
};

struct Light {
    uint32_t type = kLightDirectional;
    ColorValue diffuse, specular, ambient;
    float position[3] = {0, 0, 0};
    float direction[3] = {0, 0, 1};
    float range = 0.0f, falloff = 0.0f;
    float attenuation0 = 1.0f, attenuation1 = 0.0f, attenuation2 = 0.0f;
    float theta = 0.0f, phi = 0.0f;
};

struct VertexBufferDesc {
    uint32_t caps = 0;
    uint32_t format = 0;
    uint32_t vertexCount = 0;
};

// Float render-state values travel as their bits.
uint32_t FloatBits(float value);
float BitsFloat(uint32_t bits);

}  // namespace plat
