#pragma once
// The graphics services the render code draws through: a system object (display driver and 3D
// object in one) that enumerates, sets modes and creates surfaces, devices and vertex buffers; the
// surfaces with their locks and blits; the 3D device with its states, transforms and primitives.
// Objects are shared: whoever holds a reference keeps the object alive, as the old interfaces'
// reference counts did. Two backends: OpenGL in the SDL window, and a recording one without GL.
#include <SDL.h>

#include <memory>
#include <vector>

#include "Cursor.h"
#include "GfxTypes.h"

namespace plat {

class GfxSurface {
public:
    virtual ~GfxSurface() = default;

    // Locks the whole surface (or a rectangle of it); desc.memory and desc.pitch address it.
    [[nodiscard]] virtual GfxResult Lock(const Rect* rect, SurfaceDesc& desc, uint32_t flags) = 0;
    [[nodiscard]] virtual GfxResult Unlock() = 0;
    [[nodiscard]] virtual GfxResult GetSurfaceDesc(SurfaceDesc& desc) const = 0;
    // A colour fill (kBltColorFill, fillColor as 32-bit ARGB) or a copy from source; null
    // rectangles mean whole surfaces.
    [[nodiscard]] virtual GfxResult Blt(const Rect* dest, GfxSurface* source,
                                        const Rect* sourceRect, uint32_t flags,
                                        uint32_t fillColor) = 0;
    [[nodiscard]] virtual GfxResult Flip(uint32_t flags) = 0;
    [[nodiscard]] virtual GfxResult GetFlipStatus(uint32_t flags) = 0;
    [[nodiscard]] virtual GfxResult GetBltStatus(uint32_t flags) = 0;
    // The first attached surface whose capabilities include every bit of caps.
    [[nodiscard]] virtual GfxResult GetAttachedSurface(uint32_t caps,
                                                       std::shared_ptr<GfxSurface>& out) = 0;
    [[nodiscard]] virtual GfxResult AddAttachedSurface(std::shared_ptr<GfxSurface> surface) = 0;
    [[nodiscard]] virtual GfxResult DeleteAttachedSurface(GfxSurface* surface) = 0;
    [[nodiscard]] virtual GfxResult IsLost() const = 0;
    // Clips blits onto this (primary) surface to the window's client area.
    [[nodiscard]] virtual GfxResult SetClipWindow(SDL_Window* window) = 0;
};

class GfxDevice;

class GfxVertexBuffer {
public:
    virtual ~GfxVertexBuffer() = default;
    [[nodiscard]] virtual GfxResult Lock(uint32_t flags, void*& data, uint32_t* size) = 0;
    [[nodiscard]] virtual GfxResult Unlock() = 0;
    [[nodiscard]] virtual GfxResult Optimize(GfxDevice& device, uint32_t flags) = 0;
    virtual const VertexBufferDesc& Desc() const = 0;
};

class GfxDevice {
public:
    virtual ~GfxDevice() = default;

    [[nodiscard]] virtual GfxResult BeginScene() = 0;
    [[nodiscard]] virtual GfxResult EndScene() = 0;
    // Rectangles in render-target pixels; none clears the viewport.
    [[nodiscard]] virtual GfxResult Clear(const std::vector<Rect>& rects, uint32_t flags,
                                          uint32_t color, float z, uint32_t stencil) = 0;
    // A row-major matrix used with row vectors (translation in elements 12 to 14).
    [[nodiscard]] virtual GfxResult SetTransform(uint32_t state, const float matrix[16]) = 0;
    [[nodiscard]] virtual GfxResult SetViewport(const Viewport& viewport) = 0;
    // Keeps clears and draws inside a rectangle of render-target pixels as well as the viewport;
    // null lifts it. A frame that changed in one place is drawn again only there.
    [[nodiscard]] virtual GfxResult SetScissor(const Rect* rect) = 0;
    [[nodiscard]] virtual GfxResult SetMaterial(const Material& material) = 0;
    [[nodiscard]] virtual GfxResult SetLight(uint32_t index, const Light& light) = 0;
    [[nodiscard]] virtual GfxResult LightEnable(uint32_t index, bool enable) = 0;
    [[nodiscard]] virtual GfxResult SetRenderState(uint32_t state, uint32_t value) = 0;
    [[nodiscard]] virtual GfxResult SetTextureStageState(uint32_t stage, uint32_t state,
                                                         uint32_t value) = 0;
    [[nodiscard]] virtual GfxResult SetTexture(uint32_t stage,
                                               std::shared_ptr<GfxSurface> texture) = 0;
    [[nodiscard]] virtual GfxResult SetRenderTarget(std::shared_ptr<GfxSurface> target,
                                                    uint32_t flags) = 0;
    [[nodiscard]] virtual GfxResult GetRenderTarget(std::shared_ptr<GfxSurface>& out) = 0;
    [[nodiscard]] virtual GfxResult GetCaps(DeviceDesc& desc) = 0;
    [[nodiscard]] virtual GfxResult EnumTextureFormats(std::vector<PixelFormat>& out) = 0;
    [[nodiscard]] virtual GfxResult DrawPrimitive(Primitive type, uint32_t format,
                                                  const void* vertices, uint32_t count,
                                                  uint32_t flags) = 0;
    [[nodiscard]] virtual GfxResult DrawPrimitiveVB(Primitive type, GfxVertexBuffer& buffer,
                                                    uint32_t start, uint32_t count,
                                                    uint32_t flags) = 0;
    [[nodiscard]] virtual GfxResult DrawIndexedPrimitiveVB(Primitive type, GfxVertexBuffer& buffer,
                                                           uint32_t start, uint32_t vertexCount,
                                                           const uint16_t* indices,
                                                           uint32_t indexCount, uint32_t flags) = 0;
    // Copies the source texture's levels into the destination texture's. Without a point and a
    // rectangle whole levels of the same size; with them the rectangle of each level goes to the
    // point, both halved from one level to the next (a tile and its mip levels).
    [[nodiscard]] virtual GfxResult Load(GfxSurface& dest, const Point* destPoint,
                                         GfxSurface& source, const Rect* sourceRect,
                                         uint32_t flags) = 0;
};

class GfxSystem {
public:
    virtual ~GfxSystem() = default;

    [[nodiscard]] virtual GfxResult GetCaps(DriverCaps& hardware, DriverCaps& emulation) = 0;
    [[nodiscard]] virtual GfxResult GetAvailableVidMem(uint32_t caps, uint32_t& total,
                                                       uint32_t& free) = 0;
    [[nodiscard]] virtual GfxResult GetDeviceIdentifier(DriverIdentifier& out) = 0;
    [[nodiscard]] virtual GfxResult EnumDisplayModes(std::vector<SurfaceDesc>& out) = 0;
    [[nodiscard]] virtual GfxResult EnumDevices(std::vector<DeviceDesc>& out) = 0;
    [[nodiscard]] virtual GfxResult EnumZBufferFormats(const Guid& device,
                                                       std::vector<PixelFormat>& out) = 0;
    [[nodiscard]] virtual GfxResult SetCooperativeLevel(SDL_Window* window, uint32_t flags) = 0;
    [[nodiscard]] virtual GfxResult SetDisplayMode(uint32_t width, uint32_t height, uint32_t bits,
                                                   uint32_t refreshRate, uint32_t flags) = 0;
    [[nodiscard]] virtual GfxResult TestCooperativeLevel() = 0;
    [[nodiscard]] virtual GfxResult FlipToGDISurface() = 0;
    [[nodiscard]] virtual GfxResult CreateSurface(const SurfaceDesc& desc,
                                                  std::shared_ptr<GfxSurface>& out) = 0;
    [[nodiscard]] virtual GfxResult CreateDevice(const Guid& device,
                                                 std::shared_ptr<GfxSurface> target,
                                                 std::shared_ptr<GfxDevice>& out) = 0;
    [[nodiscard]] virtual GfxResult CreateVertexBuffer(const VertexBufferDesc& desc,
                                                       std::shared_ptr<GfxVertexBuffer>& out) = 0;
    // Marks every surface lost, as the system does on a mode change (also a test hook).
    virtual void LoseSurfaces() = 0;

    // Cursors from kCursorSide x kCursorSide pictures (Cursor.h), and the one shown over the
    // window: null shows none, as the old SetCursor(NULL) did.
    [[nodiscard]] virtual GfxResult CreateColorCursor(const uint32_t* argb, int hotX, int hotY,
                                                      std::shared_ptr<Cursor>& out) = 0;
    [[nodiscard]] virtual GfxResult CreateMonochromeCursor(const uint8_t* andPlane,
                                                           const uint8_t* xorPlane, int hotX,
                                                           int hotY,
                                                           std::shared_ptr<Cursor>& out) = 0;
    virtual void SetCursor(std::shared_ptr<Cursor> cursor) = 0;
};

// How a backend is reached: the drivers it offers and the system object of one of them.
struct GfxBackend {
    GfxResult (*enumerateDrivers)(std::vector<DriverInfo>& out);
    GfxResult (*createSystem)(const Guid* driver, std::shared_ptr<GfxSystem>& out);
};

// The backend in use: the one a test installed, else the recording one on SDL's "dummy" video
// driver, else OpenGL.
const GfxBackend& CurrentGfxBackend();
// Installs a backend (null: back to the automatic choice).
void SetGfxBackend(const GfxBackend* backend);

[[nodiscard]] GfxResult EnumerateGfxDrivers(std::vector<DriverInfo>& out);
// driver: null for the primary driver.
[[nodiscard]] GfxResult CreateGfxSystem(const Guid* driver, std::shared_ptr<GfxSystem>& out);

}  // namespace plat
