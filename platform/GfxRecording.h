#pragma once
// The graphics backend without a screen: every call is written to a log, enumeration answers from
// lists a test sets up, and any operation can be made to fail with a chosen result. Surfaces and
// vertex buffers keep real memory, so pixels written through a lock can be read back.
#include <map>
#include <string>
#include <vector>

#include "GfxMemory.h"

namespace plat {

// One display driver as enumeration reports it, with its devices and display modes.
struct FakeDriver {
    DriverInfo info;
    DriverCaps caps;
    std::vector<DeviceDesc> devices;
    std::vector<SurfaceDesc> modes;
};

struct RecordingConfig {
    std::vector<FakeDriver> drivers;
    std::vector<PixelFormat> textureFormats;
    std::vector<PixelFormat> zBufferFormats;
    uint32_t desktopWidth = 1024, desktopHeight = 768;
    // What GetAvailableVidMem answers, total and free.
    uint32_t videoMemory = 64u << 20;
    // The card's ids as GetDeviceIdentifier gives them.
    uint32_t vendorId = 0, deviceId = 0;
    // Operation name (as the log writes it) and the result it gives instead of working.
    std::map<std::string, GfxResult> failures;
};

// The backend's shared state: what enumeration answers, which calls fail, what was called.
class RecordingGfx {
public:
    // The default machine: one primary, windowed-capable driver with one hardware T&L device
    // rendering to 16 and 32 bits; 640x480, 800x600 and 1024x768 at 16 and 32 bits; the five
    // texture formats (A8R8G8B8, X8R8G8B8, A4R4G4B4, A1R5G5B5, R5G6B5); depth formats of 16, 24
    // and 32 bits.
    static RecordingConfig DefaultConfig();
    static RecordingConfig& Config();
    static std::vector<std::string>& Log();
    // Back to the default machine, no failures, an empty log.
    static void Reset();
    // Makes an operation fail (Ok: work again).
    static void Fail(const std::string& operation, GfxResult result);
    // The switched result of an operation, Ok when it works.
    static GfxResult Failure(const std::string& operation);
    // The log's lines that start with the prefix.
    static std::vector<std::string> Calls(const std::string& prefix);
    // A surface's number in the log ("none" for null).
    static std::string Name(const GfxSurface* surface);
    // The cursor shown over the window, null for none.
    static const std::shared_ptr<Cursor>& ShownCursor();
};

const GfxBackend& RecordingGfxBackend();

class RecordingSurface : public MemorySurface {
public:
    explicit RecordingSurface(const SurfaceDesc& desc);
    uint32_t Id() const { return id; }

    GfxResult Lock(const Rect* rect, SurfaceDesc& desc, uint32_t flags) override;
    GfxResult Blt(const Rect* dest, GfxSurface* source, const Rect* sourceRect, uint32_t flags,
                  uint32_t fillColor) override;
    GfxResult Flip(uint32_t flags) override;
    GfxResult GetFlipStatus(uint32_t flags) override;
    GfxResult GetBltStatus(uint32_t flags) override;
    GfxResult AddAttachedSurface(std::shared_ptr<GfxSurface> surface) override;
    GfxResult DeleteAttachedSurface(GfxSurface* surface) override;

private:
    uint32_t id;
};

class RecordingVertexBuffer : public MemoryVertexBuffer {
public:
    using MemoryVertexBuffer::MemoryVertexBuffer;
    GfxResult Lock(uint32_t flags, void*& data, uint32_t* size) override;
    GfxResult Optimize(GfxDevice& device, uint32_t flags) override;
};

class RecordingDevice : public GfxDevice {
public:
    RecordingDevice(DeviceDesc desc, std::shared_ptr<GfxSurface> target);

    GfxResult BeginScene() override;
    GfxResult EndScene() override;
    GfxResult Clear(const std::vector<Rect>& rects, uint32_t flags, uint32_t color, float z,
                    uint32_t stencil) override;
    GfxResult SetTransform(uint32_t state, const float matrix[16]) override;
    GfxResult SetViewport(const Viewport& viewport) override;
    GfxResult SetScissor(const Rect* rect) override;
    GfxResult SetMaterial(const Material& material) override;
    GfxResult SetLight(uint32_t index, const Light& light) override;
    GfxResult LightEnable(uint32_t index, bool enable) override;
    GfxResult SetRenderState(uint32_t state, uint32_t value) override;
    GfxResult SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) override;
    GfxResult SetTexture(uint32_t stage, std::shared_ptr<GfxSurface> texture) override;
    GfxResult SetRenderTarget(std::shared_ptr<GfxSurface> target, uint32_t flags) override;
    GfxResult GetRenderTarget(std::shared_ptr<GfxSurface>& out) override;
    GfxResult GetCaps(DeviceDesc& desc) override;
    GfxResult EnumTextureFormats(std::vector<PixelFormat>& out) override;
    GfxResult DrawPrimitive(Primitive type, uint32_t format, const void* vertices, uint32_t count,
                            uint32_t flags) override;
    GfxResult DrawPrimitiveVB(Primitive type, GfxVertexBuffer& buffer, uint32_t start,
                              uint32_t count, uint32_t flags) override;
    GfxResult DrawIndexedPrimitiveVB(Primitive type, GfxVertexBuffer& buffer, uint32_t start,
                                     uint32_t vertexCount, const uint16_t* indices,
                                     uint32_t indexCount, uint32_t flags) override;
    GfxResult Load(GfxSurface& dest, const Point* destPoint, GfxSurface& source,
                   const Rect* sourceRect, uint32_t flags) override;

    // What the device holds now (render states start at 0).
    uint32_t RenderState(uint32_t state) const;
    uint32_t StageState(uint32_t stage, uint32_t state) const;
    const GfxSurface* Texture(uint32_t stage) const;

private:
    DeviceDesc desc;
    std::shared_ptr<GfxSurface> target;
    std::map<uint32_t, uint32_t> renderStates;
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> stageStates;
    std::shared_ptr<GfxSurface> textures[kMaxStages];
    bool inScene = false;
};

class RecordingSystem : public GfxSystem {
public:
    explicit RecordingSystem(const FakeDriver& driver);

    GfxResult GetCaps(DriverCaps& hardware, DriverCaps& emulation) override;
    GfxResult GetAvailableVidMem(uint32_t caps, uint32_t& total, uint32_t& free) override;
    GfxResult GetDeviceIdentifier(DriverIdentifier& out) override;
    GfxResult EnumDisplayModes(std::vector<SurfaceDesc>& out) override;
    GfxResult EnumDevices(std::vector<DeviceDesc>& out) override;
    GfxResult EnumZBufferFormats(const Guid& device, std::vector<PixelFormat>& out) override;
    GfxResult SetCooperativeLevel(SDL_Window* window, uint32_t flags) override;
    GfxResult SetDisplayMode(uint32_t width, uint32_t height, uint32_t bits, uint32_t refreshRate,
                             uint32_t flags) override;
    GfxResult TestCooperativeLevel() override;
    GfxResult FlipToGDISurface() override;
    GfxResult CreateSurface(const SurfaceDesc& desc, std::shared_ptr<GfxSurface>& out) override;
    GfxResult CreateDevice(const Guid& device, std::shared_ptr<GfxSurface> target,
                           std::shared_ptr<GfxDevice>& out) override;
    GfxResult CreateVertexBuffer(const VertexBufferDesc& desc,
                                 std::shared_ptr<GfxVertexBuffer>& out) override;
    void LoseSurfaces() override;
    GfxResult CreateColorCursor(const uint32_t* argb, int hotX, int hotY,
                                std::shared_ptr<Cursor>& out) override;
    GfxResult CreateMonochromeCursor(const uint8_t* andPlane, const uint8_t* xorPlane, int hotX,
                                     int hotY, std::shared_ptr<Cursor>& out) override;
    void SetCursor(std::shared_ptr<Cursor> cursor) override;

private:
    FakeDriver driver;
    uint32_t width, height;
    std::vector<std::weak_ptr<MemorySurface>> surfaces;
};

}  // namespace plat
