#pragma once
// The graphics services over OpenGL 2.1's fixed-function pipeline in the SDL window. Rendering
// goes into framebuffer objects (the back buffer and render-target textures) whose rows run
// top-down like the surfaces' memory; presenting copies the back buffer into the window. A back
// buffer shown whole in the window is then drawn straight into the window's own back buffer,
// so that its next presents copy nothing (see GlSurface::MoveIntoWindow).
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "FramePacer.h"
#include "GfxMemory.h"
#include "GlState.h"

namespace plat {

const GfxBackend& GlGfxBackend();

// What the GL devices have handed the driver since the counters were last cleared, for
// measurements: a benchmark tells by them where a frame's work goes.
struct GlCounters {
    uint64_t draws = 0;
    uint64_t vertices = 0;
    uint64_t primitives = 0;
    uint64_t uploadedBytes = 0;  // texture levels sent up from their system copies
};
GlCounters& GlDrawCounters();

class GlSurface;

// The window's GL context, kept alive by everything that holds GL objects.
class GlContext {
public:
    explicit GlContext(SDL_Window* window, void* context) : window(window), context(context) {}
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;
    SDL_Window* Window() const { return window; }
    void* Handle() const { return context; }
    FramePacer& Pacer() { return pacer; }
    // The context's GL state as last sent.
    GlState& State() { return state; }
    // The render target drawn in the window's back buffer; null when none is.
    GlSurface* InWindow() const { return inWindow; }
    void SetInWindow(GlSurface* surface) { inWindow = surface; }
    // The bits of the window's depth buffer, which the depth buffers made for targets take (24
    // or 32). Asked of the current context once.
    int WindowDepthBits();
    // Whether a render target can be drawn in the window's back buffer as in its own: the window
    // keeps its back buffer when shown in part, draws with its rows top-down and has a depth
    // buffer like the targets'. Asked of the current context once.
    bool WindowTakesTargets();

private:
    SDL_Window* window;
    void* context;
    FramePacer pacer;
    GlState state;
    GlSurface* inWindow = nullptr;
    std::optional<int> windowDepthBits;
    std::optional<bool> windowTakesTargets;
};

class GlSurface : public MemorySurface {
public:
    enum class Kind { Memory, Primary, Target, Depth, Texture, MipLevel };

    GlSurface(const SurfaceDesc& desc, Kind kind, std::shared_ptr<GlContext> context,
              std::weak_ptr<GlSurface> root);
    ~GlSurface() override;

    Kind GetKind() const { return kind; }
    const std::shared_ptr<GlContext>& Context() const { return context; }
    // Brings the GL copy up to date with memory; the texture to sample (0 when none).
    unsigned Sync();
    // The framebuffer holding its pixels: the window's (0) while it is drawn there.
    unsigned Framebuffer() const { return InWindow() ? 0 : framebuffer; }
    bool InWindow() const { return context != nullptr && context->InWindow() == this; }
    // A render target shown whole in the window moves into the window's back buffer, its
    // content with it: drawn there, it is shown by copying nothing. It moves back to its own
    // framebuffer, its content with it, when another surface is shown, when it is sampled or
    // when the window's size no longer matches.
    bool CanMoveIntoWindow(int windowWidth, int windowHeight);
    // The window's back buffer takes the target's pixels and depth; false when it cannot.
    bool MoveIntoWindow();
    void LeaveWindow();
    // Its z-buffer as its framebuffer object's depth, bound; whether it has one.
    bool AttachDepth();
    // Whether the window still has the target's size.
    bool FitsWindow() const;
    unsigned Renderbuffer() const { return renderbuffer; }
    uint32_t Levels() const { return levels; }
    // Binds it to the unit with the sampler state, which GL keeps with the texture: sent only
    // when it changed.
    void BindSampled(uint32_t unit, const std::array<GLint, 4>& sampler);
    // Rendering changed the framebuffer: memory is stale until the next lock reads it back.
    void Rendered() {
        gpuNewer = true;
        Restamp();
    }
    // Shows the rectangle of a back buffer in the window; with vsync after the display's next
    // refresh.
    GfxResult Present(GlSurface& back, const Rect* dest, const Rect* sourceRect, bool vsync);
    void WaitForRefresh();

    GfxResult Blt(const Rect* dest, GfxSurface* source, const Rect* sourceRect, uint32_t flags,
                  uint32_t fillColor) override;
    GfxResult Flip(uint32_t flags) override;

protected:
    void Fetch() override;
    void Changed() override;

private:
    void Upload();
    // Its picture, with its depth where asked, into the window's back buffer or back from it.
    bool CopyWindow(bool intoWindow, bool withDepth);

    Kind kind;
    std::shared_ptr<GlContext> context;
    std::weak_ptr<GlSurface> root;
    GlState& State() { return context->State(); }

    unsigned texture = 0, framebuffer = 0, renderbuffer = 0;
    uint32_t levels = 1;
    // The sampler state its texture holds; the depth buffer its framebuffer holds (by identity:
    // a name may be reused once its buffer is gone).
    std::optional<std::array<GLint, 4>> sampler;
    std::optional<std::weak_ptr<GfxSurface>> attachedDepth;
    bool dirty = true;
    bool gpuNewer = false;
};

class GlDevice : public GfxDevice {
public:
    GlDevice(DeviceDesc desc, std::shared_ptr<GlSurface> target);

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

private:
    using Matrix = std::array<float, 16>;

    void BindTarget();
    // A rectangle of the target's top-down rows as GL's window coordinates count it, which run
    // bottom-up in the window's back buffer.
    Rect GlRows(const Rect& rect) const;
    Rect ViewportRect() const;
    // The part of a rectangle inside the scissor.
    Rect Scissored(const Rect& rect) const;
    void PrepareDraw(uint32_t format);
    void ApplyRenderStates();
    void ApplyFog();
    void ApplyStages();
    void ApplyStage(uint32_t stage, GlSurface& texture);
    GlSurface* BlankTexture();
    void ApplyLight(uint32_t index);
    GlState& State() { return target->Context()->State(); }
    void ApplyTransforms(bool pretransformed);
    void ApplyLights();
    void Emit(Primitive type, uint32_t format, const uint8_t* vertices, uint32_t vertexCount,
              const uint16_t* indices, uint32_t count);

    DeviceDesc desc;
    std::shared_ptr<GlSurface> target;
    std::array<uint32_t, rs::Count> renderStates{};
    std::array<std::array<uint32_t, tss::Count>, kMaxStages> stageStates{};
    std::array<std::shared_ptr<GfxSurface>, kMaxStages> textures;
    // Bound to a stage that reads no texture, so GL carries its operation out.
    std::shared_ptr<GlSurface> blank;
    Matrix world, view, projection, texture0;
    Viewport viewport;
    std::optional<Rect> scissor;
    Material material;
    std::vector<Light> lights;
    std::vector<bool> lightsOn;
    // Pre-transformed positions of the draw being sent, in clip coordinates.
    std::vector<float> clipPositions;
    bool inScene = false;
};

class GlSystem : public GfxSystem {
public:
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
    static DeviceDesc TnLDevice();
    // An SDL cursor stands behind the picture; NotFound when SDL makes none.
    static GfxResult Realize(std::unique_ptr<Cursor> cursor, std::shared_ptr<Cursor>& out);

    std::shared_ptr<GlContext> context;
    bool fullScreen = false;
    std::vector<std::weak_ptr<MemorySurface>> surfaces;
    // SDL keeps using the shown cursor: it lives while shown. The blank one shows none.
    std::shared_ptr<Cursor> shownCursor;
    std::unique_ptr<Cursor> blankCursor;
};

}  // namespace plat
