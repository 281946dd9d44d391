/*
 * Keeps surfaces and vertex buffers as plain bytes in system memory and does the locking, filling,
 * stretching and format conversion in software. Blt, and a Lock with its Unlock, follow one path:
 * refuse a lost or locked surface, call the Fetch hook so that memory is current, work on the
 * bytes, then call Modified, which takes a new version stamp and runs the Changed hook. GlSurface
 * overrides both hooks, since its newest pixels may be in a framebuffer. The pixel helpers do none
 * of these steps, so their callers must. Pixels of differing formats are converted through 8-bit
 * ARGB.
 */
#include "GfxMemory.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

namespace plat {

namespace {

// Check refuses larger buffers, which bounds what the constructor allocates.
constexpr uint32_t kMaxVertices = 1000000;

// Surfaces are made and changed on loading threads too.
std::atomic<uint64_t> g_stamp{0};

// Serials and versions draw on this one counter, so a stamp handed to one surface is not handed to
// another. The increment comes first: the first stamp is 1, and 0 can stand for "none seen yet".
uint64_t NextStamp() {
    return ++g_stamp;
}

// One 8-bit channel of an ARGB colour put into a mask, and taken out of one (expanded so that
// the channel's maximum reads as 255).
uint32_t PackChannel(uint32_t value8, uint32_t mask) {
    // A missing channel has to leave here: countr_zero(0) is 32, and shifting a 32-bit value by
    // that much is undefined.
    if (mask == 0) return 0;
    const int bits = std::popcount(mask);
    const int shift = std::countr_zero(mask);
    // The channel keeps its top bits. With mask 0xF800 there are 5 bits at shift 11, so 0xFF
    // becomes 31 and lands as 0xF800. The min keeps the shift count from going negative for masks
    // wider than 8 bits.
    return ((value8 >> (8 - std::min(bits, 8))) << shift) & mask;
}

uint32_t UnpackChannel(uint32_t pixel, uint32_t mask) {
    if (mask == 0) return 0;
    const int bits = std::min(std::popcount(mask), 8);
    const uint32_t value = (pixel & mask) >> std::countr_zero(mask);
    const uint32_t max = (1u << bits) - 1;
    // Scaling by 255 / max, not shifting, makes full intensity come out full: in 5 bits 31 gives
    // 255 and 16 gives 131. A plain shift would turn 31 into 248.
    return bits == 8 ? value & 0xFF : value * 255 / max;
}

// Built byte by byte, lowest first, so 24-bit pixels work and the address needs no alignment.
uint32_t ReadPixel(const uint8_t* at, uint32_t bytes) {
    uint32_t value = 0;
    for (uint32_t i = 0; i < bytes; ++i) value |= uint32_t(at[i]) << (8 * i);
    return value;
}

void WritePixel(uint8_t* at, uint32_t bytes, uint32_t value) {
    for (uint32_t i = 0; i < bytes; ++i) at[i] = uint8_t(value >> (8 * i));
}

// The formats whose pixels are 32-bit ARGB words with or without their alpha: the display's and
// the usual textures', converted a word at a time (pixels are stored little-endian).
static_assert(std::endian::native == std::endian::little);
// The masks must match exactly; a 32-bit format with red and blue swapped fails here and is
// converted pixel by pixel.
bool IsArgbWord(const PixelFormat& format) {
    return format.bitCount == 32 && (format.flags & pf::FourCC) == 0 &&
           format.redMask == 0x00FF0000 && format.greenMask == 0x0000FF00 &&
           format.blueMask == 0x000000FF &&
           (format.alphaMask == 0xFF000000 || format.alphaMask == 0);
}

bool UsableColorBits(uint32_t bits) {
    return bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

PixelFormat DisplayPixelFormat() {
    return PixelFormat{pf::Rgb, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0};
}

std::vector<PixelFormat> StandardTextureFormats() {
    return {PixelFormat{pf::Rgb | pf::AlphaPixels, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
            PixelFormat{pf::Rgb, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0},
            PixelFormat{pf::Rgb | pf::AlphaPixels, 0, 16, 0x0F00, 0x00F0, 0x000F, 0xF000},
            PixelFormat{pf::Rgb | pf::AlphaPixels, 0, 16, 0x7C00, 0x03E0, 0x001F, 0x8000},
            PixelFormat{pf::Rgb, 0, 16, 0xF800, 0x07E0, 0x001F, 0}};
}

uint32_t PackColor(const PixelFormat& format, uint32_t argb) {
    return PackChannel(argb >> 24, format.alphaMask) |
           PackChannel((argb >> 16) & 0xFF, format.redMask) |
           PackChannel((argb >> 8) & 0xFF, format.greenMask) |
           PackChannel(argb & 0xFF, format.blueMask);
}

// A format without alpha yields 0xFF, not the 0 that UnpackChannel gives for an empty mask: the
// 5-6-5 pixel 0xF800 reads as 0xFFFF0000, opaque red.
uint32_t UnpackColor(const PixelFormat& format, uint32_t pixel) {
    const uint32_t alpha = format.alphaMask != 0 ? UnpackChannel(pixel, format.alphaMask) : 0xFF;
    return alpha << 24 | UnpackChannel(pixel, format.redMask) << 16 |
           UnpackChannel(pixel, format.greenMask) << 8 | UnpackChannel(pixel, format.blueMask);
}

// Null indices pass only with a count of 0. An index equal to vertexCount is already one past the
// last vertex and is refused.
GfxResult CheckIndices(const uint16_t* indices, uint32_t count, uint32_t vertexCount) {
    if (indices == nullptr && count > 0) return gfxerr::InvalidParams;
    for (uint32_t i = 0; i < count; ++i)
        if (indices[i] >= vertexCount) return gfxerr::InvalidParams;
    return gfxerr::Ok;
}

namespace {

// A level's share of a level-0 rectangle: halved level times, at least one pixel wide and high.
Rect LevelRect(int32_t left, int32_t top, int32_t width, int32_t height, int level) {
    // The far edges come from the halved size, not from halving the right and bottom. For a width
    // of 3 at level 1, lefts of 1 and 2 both give one pixel, where halved edges would give 2 and
    // 1. Source and destination thus keep equal sizes on each level and the copy does not stretch.
    const int32_t w = std::max(1, width >> level), h = std::max(1, height >> level);
    return Rect{left >> level, top >> level, (left >> level) + w, (top >> level) + h};
}

}  // namespace

// Copies level by level down both mipmap chains and stops at the end of the shorter one. A failure
// part way leaves the levels before it already loaded.
GfxResult LoadLevels(GfxSurface& dest, const Point* destPoint, GfxSurface& source,
                     const Rect* sourceRect) {
    // The point and the rectangle come together or not at all; with neither, whole levels are
    // copied, stretched where their sizes differ.
    if ((destPoint == nullptr) != (sourceRect == nullptr)) return gfxerr::InvalidParams;
    if (sourceRect != nullptr &&
        (sourceRect->right <= sourceRect->left || sourceRect->bottom <= sourceRect->top))
        return gfxerr::InvalidRect;
    std::shared_ptr<GfxSurface> to, from;
    int level = 0;
    // GetAttachedSurface resets its output when there is no further level, so the null pointer
    // from to or from ends the loop.
    for (GfxSurface *d = &dest, *s = &source; d != nullptr && s != nullptr;
         d = to.get(), s = from.get(), ++level) {
        auto* memory = dynamic_cast<MemorySurface*>(d);
        if (memory == nullptr) return gfxerr::InvalidObject;
        Rect destArea, sourceArea;
        if (sourceRect != nullptr) {
            const int32_t width = sourceRect->right - sourceRect->left;
            const int32_t height = sourceRect->bottom - sourceRect->top;
            destArea = LevelRect(destPoint->x, destPoint->y, width, height, level);
            sourceArea = LevelRect(sourceRect->left, sourceRect->top, width, height, level);
        }
        const Rect* destLevel = sourceRect != nullptr ? &destArea : nullptr;
        const Rect* sourceLevel = sourceRect != nullptr ? &sourceArea : nullptr;
        // The qualified name bypasses an overriding Blt such as GlSurface's, so the copy is made
        // in memory. Fetch and Changed inside it are still virtual, so a GL surface is read back
        // and told of the change.
        if (GfxResult bad = memory->MemorySurface::Blt(destLevel, s, sourceLevel, 0, 0))
            return bad;
        (void)d->GetAttachedSurface(caps::MipMap, to);
        (void)s->GetAttachedSurface(caps::MipMap, from);
    }
    return gfxerr::Ok;
}

// version copies serial, so serial must be declared before it in the class. The description's
// memory pointer stays null here, as only Lock hands out an address, and the pixels start as
// zeros.
MemorySurface::MemorySurface(const SurfaceDesc& d) : desc(d), serial(NextStamp()), version(serial) {
    desc.memory = nullptr;
    desc.pitch = int32_t(Pitch());
    pixels.assign(size_t(Pitch()) * desc.height, 0);
}

// Fields whose flag is missing from the request get defaults, and the checks then run on the
// completed values. After a failure, out may be partly filled and should not be used.
GfxResult MemorySurface::Resolve(const SurfaceDesc& request, uint32_t defaultWidth,
                                 uint32_t defaultHeight, SurfaceDesc& out) {
    out = request;
    out.memory = nullptr;
    if ((request.flags & sd::Width) == 0) out.width = defaultWidth;
    if ((request.flags & sd::Height) == 0) out.height = defaultHeight;
    if (out.width == 0 || out.height == 0 || out.width > kMaxSurfaceSide ||
        out.height > kMaxSurfaceSide)
        return gfxerr::InvalidParams;
    // A z-buffer gets no default format: what the request holds is kept and must pass the
    // bit-count test below.
    if ((request.flags & sd::PixelFormat) == 0 && (request.caps & caps::ZBuffer) == 0)
        out.format = DisplayPixelFormat();
    if ((out.format.flags & pf::FourCC) != 0 || !UsableColorBits(out.format.bitCount))
        return gfxerr::InvalidPixelFormat;
    if ((request.flags & sd::MipMapCount) == 0) out.mipMapCount = 1;
    if (out.mipMapCount == 0 || out.mipMapCount > 16) return gfxerr::InvalidParams;
    if ((request.flags & sd::BackBufferCount) == 0) out.backBufferCount = 0;
    if (out.backBufferCount > 3) return gfxerr::InvalidParams;
    out.flags |= sd::Caps | sd::Width | sd::Height | sd::PixelFormat | sd::Pitch;
    return gfxerr::Ok;
}

// Despite its name this trims nothing: an empty rectangle or one reaching outside is refused. On a
// surface 640 wide a right edge of 640 passes and 641 fails. Fill and Copy do no bounds checks of
// their own and depend on this.
bool MemorySurface::Clip(const Rect* rect, Rect& out) const {
    out = rect != nullptr ? *rect : Rect{0, 0, int32_t(desc.width), int32_t(desc.height)};
    return out.left >= 0 && out.top >= 0 && out.left < out.right && out.top < out.bottom &&
           out.right <= int32_t(desc.width) && out.bottom <= int32_t(desc.height);
}

GfxResult MemorySurface::Lock(const Rect* rect, SurfaceDesc& out, uint32_t) {
    if (lost) return gfxerr::SurfaceLost;
    if (locked) return gfxerr::SurfaceBusy;
    Rect area;
    if (!Clip(rect, area)) return gfxerr::InvalidRect;
    // Placed after the checks, so that a refused lock causes no read-back.
    Fetch();
    out = desc;
    out.flags |= sd::Pitch;
    // Points at the rectangle's top left pixel, while the width, height and pitch returned are
    // still the whole surface's. Callers step from row to row by the pitch.
    out.memory = pixels.data() + size_t(area.top) * Pitch() + size_t(area.left) * BytesPerPixel();
    locked = true;
    return gfxerr::Ok;
}

// Counts as a change even if the caller only read, since a lock does not record which it was. A
// surface lost while locked can still be unlocked.
GfxResult MemorySurface::Unlock() {
    if (!locked) return gfxerr::NotLocked;
    locked = false;
    Modified();
    return gfxerr::Ok;
}

// Moves the version without calling Changed, for cases where the pixels are new but memory was not
// written through Modified, as in Flip and GlSurface::Rendered.
void MemorySurface::Restamp() {
    version = NextStamp();
}

void MemorySurface::Modified() {
    Restamp();
    Changed();
}

GfxResult MemorySurface::GetSurfaceDesc(SurfaceDesc& out) const {
    out = desc;
    return gfxerr::Ok;
}

// Checks no bounds and fetches nothing; the caller makes sure of both.
uint32_t MemorySurface::ReadArgb(uint32_t x, uint32_t y) const {
    const uint8_t* at = pixels.data() + size_t(y) * Pitch() + size_t(x) * BytesPerPixel();
    return UnpackColor(desc.format, ReadPixel(at, BytesPerPixel()));
}

void MemorySurface::WriteArgb(uint32_t x, uint32_t y, uint32_t argb) {
    uint8_t* at = pixels.data() + size_t(y) * Pitch() + size_t(x) * BytesPerPixel();
    WritePixel(at, BytesPerPixel(), PackColor(desc.format, argb));
}

void MemorySurface::ReadArgbPixels(uint32_t* argb) const {
    const size_t count = size_t(desc.width) * desc.height;
    if (!IsArgbWord(desc.format)) {
        for (uint32_t y = 0; y < desc.height; ++y)
            for (uint32_t x = 0; x < desc.width; ++x)
                argb[size_t(y) * desc.width + x] = ReadArgb(x, y);
        return;
    }
    // One copy for the whole picture counts on 32-bit rows lying without padding, a pitch of width
    // * 4.
    std::memcpy(argb, pixels.data(), count * 4);
    // Without alpha bits a pixel reads as opaque.
    if (desc.format.alphaMask == 0)
        for (size_t i = 0; i < count; ++i) argb[i] |= 0xFF000000u;
}

// Neither fetches nor stamps: the caller must call Modified for the new picture to be noticed.
void MemorySurface::WriteArgbPixels(const uint32_t* argb) {
    const size_t count = size_t(desc.width) * desc.height;
    if (!IsArgbWord(desc.format)) {
        for (uint32_t y = 0; y < desc.height; ++y)
            for (uint32_t x = 0; x < desc.width; ++x)
                WriteArgb(x, y, argb[size_t(y) * desc.width + x]);
        return;
    }
    std::memcpy(pixels.data(), argb, count * 4);
    // Without alpha bits the alpha byte is not kept.
    if (desc.format.alphaMask == 0) {
        // Byte i * 4 + 3 is the word's high byte in little-endian order. Clearing it leaves the
        // same bytes as PackColor would on the slow path.
        uint8_t* at = pixels.data();
        for (size_t i = 0; i < count; ++i) at[i * 4 + 3] = 0;
    }
}

// One packed pixel repeated over the first row, then that row copied to the others.
void MemorySurface::Fill(const Rect& area, uint32_t argb) {
    const uint32_t bytes = BytesPerPixel();
    const uint32_t packed = PackColor(desc.format, argb);
    const size_t rowBytes = size_t(area.right - area.left) * bytes;
    uint8_t* first = pixels.data() + size_t(area.top) * Pitch() + size_t(area.left) * bytes;
    for (size_t x = 0; x < rowBytes; x += bytes) WritePixel(first + x, bytes, packed);
    for (int32_t y = area.top + 1; y < area.bottom; ++y)
        std::memcpy(pixels.data() + size_t(y) * Pitch() + size_t(area.left) * bytes, first,
                    rowBytes);
}

// A nearest-pixel copy that stretches when the rectangles differ in size.
void MemorySurface::Copy(const Rect& area, MemorySurface& source, const Rect& from) {
    // 64-bit, so that the products in the stretch below cannot overflow.
    const int64_t w = area.right - area.left, h = area.bottom - area.top;
    const int64_t sw = from.right - from.left, sh = from.bottom - from.top;
    if (w == sw && h == sh && source.desc.format == desc.format) {
        for (int64_t y = 0; y < h; ++y)
            std::memcpy(pixels.data() + size_t(area.top + y) * Pitch() +
                            size_t(area.left) * BytesPerPixel(),
                        source.pixels.data() + size_t(from.top + y) * source.Pitch() +
                            size_t(from.left) * BytesPerPixel(),
                        size_t(w) * BytesPerPixel());
        return;
    }
    for (int64_t y = 0; y < h; ++y) {
        // Rounds down, and as y stays below h the result stays inside the source rectangle.
        // Stretching 2 rows to 4 reads rows 0, 0, 1, 1; shrinking 4 to 2 reads 0 and 2.
        const uint32_t sy = uint32_t(from.top + y * sh / h);
        for (int64_t x = 0; x < w; ++x) {
            const uint32_t sx = uint32_t(from.left + x * sw / w);
            WriteArgb(uint32_t(area.left + x), uint32_t(area.top + y), source.ReadArgb(sx, sy));
        }
    }
}

GfxResult MemorySurface::Blt(const Rect* dest, GfxSurface* source, const Rect* sourceRect,
                             uint32_t flags, uint32_t fillColor) {
    if (lost) return gfxerr::SurfaceLost;
    if (locked) return gfxerr::SurfaceBusy;
    Rect area;
    if (!Clip(dest, area)) return gfxerr::InvalidRect;
    if ((flags & kBltColorFill) != 0) {
        // Needed although pixels are about to be overwritten: the area may be only a part, and the
        // rest must be current before Modified declares memory changed.
        Fetch();
        Fill(area, fillColor);
        Modified();
        return gfxerr::Ok;
    }
    // A null source ends here too, as the cast of a null pointer gives null.
    auto* from = dynamic_cast<MemorySurface*>(source);
    if (from == nullptr) return gfxerr::InvalidParams;
    Rect fromArea;
    if (!from->Clip(sourceRect, fromArea)) return gfxerr::InvalidRect;
    if (from->lost) return gfxerr::SurfaceLost;
    from->Fetch();
    Fetch();
    Copy(area, *from, fromArea);
    Modified();
    return gfxerr::Ok;
}

// Without a screen the front and back buffers trade their pixels.
GfxResult MemorySurface::Flip(uint32_t) {
    if (lost) return gfxerr::SurfaceLost;
    std::shared_ptr<GfxSurface> back;
    if (GetAttachedSurface(caps::BackBuffer, back) != gfxerr::Ok) return gfxerr::NotFound;
    auto* memory = static_cast<MemorySurface*>(back.get());
    memory->Fetch();
    std::swap(pixels, memory->pixels);
    Restamp();
    memory->Restamp();
    return gfxerr::Ok;
}

// Flip above is finished when it returns, so there is no pending state to report, only loss.
GfxResult MemorySurface::GetFlipStatus(uint32_t) {
    return lost ? gfxerr::SurfaceLost : gfxerr::Ok;
}

GfxResult MemorySurface::GetBltStatus(uint32_t) {
    return lost ? gfxerr::SurfaceLost : gfxerr::Ok;
}

// All the wanted bits must be present, and the first match in order of attachment wins. Clearing
// out on failure matters: LoadLevels relies on it to stop.
GfxResult MemorySurface::GetAttachedSurface(uint32_t wanted, std::shared_ptr<GfxSurface>& out) {
    for (const auto& surface : attached) {
        SurfaceDesc d;
        (void)surface->GetSurfaceDesc(d);
        if ((d.caps & wanted) == wanted) {
            out = surface;
            return gfxerr::Ok;
        }
    }
    out.reset();
    return gfxerr::NotFound;
}

// The list shares ownership, so a surface lives at least as long as it stays attached. Attaching
// it to itself would keep it alive forever.
GfxResult MemorySurface::AddAttachedSurface(std::shared_ptr<GfxSurface> surface) {
    if (surface == nullptr || surface.get() == this) return gfxerr::InvalidParams;
    if (std::find(attached.begin(), attached.end(), surface) != attached.end())
        return gfxerr::SurfaceAlreadyAttached;
    attached.push_back(std::move(surface));
    return gfxerr::Ok;
}

GfxResult MemorySurface::DeleteAttachedSurface(GfxSurface* surface) {
    auto found = std::find_if(attached.begin(), attached.end(),
                              [surface](const auto& held) { return held.get() == surface; });
    if (found == attached.end()) return gfxerr::NotFound;
    attached.erase(found);
    return gfxerr::Ok;
}

GfxResult MemorySurface::IsLost() const {
    return lost ? gfxerr::SurfaceLost : gfxerr::Ok;
}

// Only records the window; Blt and Copy here do not consult it.
GfxResult MemorySurface::SetClipWindow(SDL_Window* window) {
    clipWindow = window;
    return gfxerr::Ok;
}

void Remember(std::vector<std::weak_ptr<MemorySurface>>& surfaces,
              const std::shared_ptr<MemorySurface>& surface) {
    // Sweeping out dead entries on each addition keeps the list near the number of living
    // surfaces. The weak pointers keep none of them alive.
    std::erase_if(surfaces, [](const auto& held) { return held.expired(); });
    surfaces.push_back(surface);
}

MemoryVertexBuffer::MemoryVertexBuffer(const VertexBufferDesc& d)
    : desc(d), data(size_t(VertexSize(d.format)) * d.vertexCount, 0) {}

// To be passed before constructing a buffer, as the constructor allocates whatever the description
// asks for.
GfxResult MemoryVertexBuffer::Check(const VertexBufferDesc& desc) {
    if (VertexSize(desc.format) == 0 || desc.vertexCount == 0 || desc.vertexCount > kMaxVertices)
        return gfxerr::InvalidParams;
    return gfxerr::Ok;
}

GfxResult MemoryVertexBuffer::Lock(uint32_t, void*& out, uint32_t* size) {
    if (locked) return gfxerr::SurfaceBusy;
    locked = true;
    out = data.data();
    if (size != nullptr) *size = uint32_t(data.size());
    return gfxerr::Ok;
}

GfxResult MemoryVertexBuffer::Unlock() {
    if (!locked) return gfxerr::NotLocked;
    locked = false;
    return gfxerr::Ok;
}

GfxResult MemoryVertexBuffer::CheckDraw(uint32_t start, uint32_t count) const {
    if (locked) return gfxerr::SurfaceBusy;
    // Added in 64 bits: a start of 0xFFFFFFFF with a count of 2 would wrap to 1 in 32 bits and
    // pass. A range ending exactly at vertexCount is allowed.
    if (uint64_t(start) + count > desc.vertexCount) return gfxerr::InvalidParams;
    return gfxerr::Ok;
}

// Leaves the data as it is; only a locked buffer is refused.
GfxResult MemoryVertexBuffer::Optimize(GfxDevice&, uint32_t) {
    return locked ? gfxerr::SurfaceBusy : gfxerr::Ok;
}

}  // namespace plat
