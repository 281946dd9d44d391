#pragma once
// Surfaces and vertex buffers held in main memory: the part both graphics backends share. A
// surface keeps its pixels in its own format, so locks hand out exactly the layout the caller
// asked for; the OpenGL backend adds its textures and framebuffers on top.
#include <memory>
#include <vector>

#include "Gfx.h"

namespace plat {

// The display's own format: 32-bit, no alpha.
PixelFormat DisplayPixelFormat();
// The texture formats both backends offer: A8R8G8B8, X8R8G8B8, A4R4G4B4, A1R5G5B5, R5G6B5.
std::vector<PixelFormat> StandardTextureFormats();
// A 32-bit ARGB colour in the format's layout, and back (missing alpha reads as opaque).
uint32_t PackColor(const PixelFormat& format, uint32_t argb);
uint32_t UnpackColor(const PixelFormat& format, uint32_t pixel);

// Whether every index addresses one of vertexCount vertices.
[[nodiscard]] GfxResult CheckIndices(const uint16_t* indices, uint32_t count, uint32_t vertexCount);

// Copies every level of a texture's mip chain from source into dest: whole levels of the same
// size, or, with a point and a rectangle, the rectangle to the point, both halved at each level
// (at least one pixel).
[[nodiscard]] GfxResult LoadLevels(GfxSurface& dest, const Point* destPoint, GfxSurface& source,
                                   const Rect* sourceRect);

// Largest side of any surface: larger requests are refused before memory is taken.
constexpr uint32_t kMaxSurfaceSide = 16384;

class MemorySurface : public GfxSurface {
public:
    // desc gives width, height, format and capabilities, already checked.
    explicit MemorySurface(const SurfaceDesc& desc);

    // Checks a creation request and fills in what the caller left open (display format, the
    // given size or the default). InvalidParams for a zero or oversized side, InvalidPixelFormat
    // for a format that is not 8, 16, 24 or 32 bits or that is compressed.
    [[nodiscard]] static GfxResult Resolve(const SurfaceDesc& request, uint32_t defaultWidth,
                                           uint32_t defaultHeight, SurfaceDesc& out);
    // Builds a surface for each level of a mip chain or each back buffer of a flipping chain
    // with make and attaches it; the first surface is returned.
    template <class Make>
    static std::shared_ptr<MemorySurface> CreateChain(const SurfaceDesc& desc, Make make);

    GfxResult Lock(const Rect* rect, SurfaceDesc& desc, uint32_t flags) override;
    GfxResult Unlock() override;
    GfxResult GetSurfaceDesc(SurfaceDesc& desc) const override;
    GfxResult Blt(const Rect* dest, GfxSurface* source, const Rect* sourceRect, uint32_t flags,
                  uint32_t fillColor) override;
    GfxResult Flip(uint32_t flags) override;
    GfxResult GetFlipStatus(uint32_t flags) override;
    GfxResult GetBltStatus(uint32_t flags) override;
    GfxResult GetAttachedSurface(uint32_t caps, std::shared_ptr<GfxSurface>& out) override;
    GfxResult AddAttachedSurface(std::shared_ptr<GfxSurface> surface) override;
    GfxResult DeleteAttachedSurface(GfxSurface* surface) override;
    GfxResult IsLost() const override;
    GfxResult SetClipWindow(SDL_Window* window) override;

    void MarkLost() { lost = true; }
    const SurfaceDesc& Described() const { return desc; }
    uint32_t BytesPerPixel() const { return desc.format.bitCount / 8; }
    uint32_t Pitch() const { return desc.width * BytesPerPixel(); }
    uint8_t* Pixels() { return pixels.data(); }
    const uint8_t* Pixels() const { return pixels.data(); }
    // The pixel at (x, y) as 32-bit ARGB, and a write of one.
    uint32_t ReadArgb(uint32_t x, uint32_t y) const;
    void WriteArgb(uint32_t x, uint32_t y, uint32_t argb);
    // Every pixel as 32-bit ARGB words, rows top-down (width x height words), and a write of all
    // of them: what ReadArgb and WriteArgb give pixel by pixel, a whole screen at once.
    void ReadArgbPixels(uint32_t* argb) const;
    void WriteArgbPixels(const uint32_t* argb);
    const std::vector<std::shared_ptr<GfxSurface>>& Attached() const { return attached; }
    SDL_Window* ClipWindow() const { return clipWindow; }
    // Stamps of one counter that every surface shares: when this surface was made, and when its
    // pixels last changed. No two surfaces, and no two contents of one, carry the same stamp, so
    // a record of a frame can tell what it drew from what it drew before.
    uint64_t Serial() const { return serial; }
    uint64_t Version() const { return version; }

protected:
    // Hooks of a backend whose pixels live elsewhere too: before the memory is read or written
    // by a lock or a blit, and after it changed.
    virtual void Fetch() {}
    virtual void Changed() {}
    bool Locked() const { return locked; }
    // The pixels changed where this class does not see it (drawn by a backend).
    void Restamp();

private:
    // The rectangle, or the whole surface when none; false when it does not fit.
    bool Clip(const Rect* rect, Rect& out) const;
    void Fill(const Rect& area, uint32_t argb);
    void Copy(const Rect& area, MemorySurface& source, const Rect& sourceArea);
    // A new stamp, then the backend's hook.
    void Modified();

    SurfaceDesc desc;
    std::vector<uint8_t> pixels;
    std::vector<std::shared_ptr<GfxSurface>> attached;
    SDL_Window* clipWindow = nullptr;
    bool locked = false;
    bool lost = false;
    uint64_t serial;
    uint64_t version;
};

template <class Make>
std::shared_ptr<MemorySurface> MemorySurface::CreateChain(const SurfaceDesc& desc, Make make) {
    const bool mipChain = (desc.caps & caps::MipMap) != 0 && desc.mipMapCount > 1;
    const uint32_t extra = mipChain ? desc.mipMapCount - 1 : desc.backBufferCount;
    std::shared_ptr<MemorySurface> first = make(desc);
    std::shared_ptr<MemorySurface> previous = first;
    SurfaceDesc level = desc;
    level.caps &= ~(caps::PrimarySurface | caps::Complex | caps::Flip);
    for (uint32_t i = 0; i < extra; ++i) {
        if (mipChain) {
            level.width = level.width > 1 ? level.width / 2 : 1;
            level.height = level.height > 1 ? level.height / 2 : 1;
        } else {
            level.caps |= caps::BackBuffer;
        }
        std::shared_ptr<MemorySurface> next = make(level);
        (void)previous->AddAttachedSurface(next);
        previous = next;
    }
    return first;
}

// Keeps a weak reference to a new surface, so the system can mark it lost; forgets dead ones.
void Remember(std::vector<std::weak_ptr<MemorySurface>>& surfaces,
              const std::shared_ptr<MemorySurface>& surface);

class MemoryVertexBuffer : public GfxVertexBuffer {
public:
    explicit MemoryVertexBuffer(const VertexBufferDesc& desc);

    // InvalidParams for a format without a position, no vertices or more than a million.
    [[nodiscard]] static GfxResult Check(const VertexBufferDesc& desc);

    GfxResult Lock(uint32_t flags, void*& data, uint32_t* size) override;
    GfxResult Unlock() override;
    GfxResult Optimize(GfxDevice& device, uint32_t flags) override;
    const VertexBufferDesc& Desc() const override { return desc; }
    const uint8_t* Data() const { return data.data(); }
    // Whether vertices start .. start + count may be drawn: inside the buffer and not locked.
    [[nodiscard]] GfxResult CheckDraw(uint32_t start, uint32_t count) const;

private:
    VertexBufferDesc desc;
    std::vector<uint8_t> data;
    bool locked = false;
};

}  // namespace plat
