/*
 * Builds 32-pixel cursors in two steps. The factories copy the caller's picture and work out the
 * ARGB pixels that would be seen, without calling SDL. The SDL cursor is made from that stored
 * copy when Handle first needs it, then kept and freed with the object.
 */
#include "Cursor.h"

namespace plat {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;
constexpr size_t kPixels = size_t(kCursorSide) * kCursorSide;

bool Bit(const std::vector<uint8_t>& plane, size_t pixel) {
    // The leftmost pixel is the high bit: pixel 10 is byte 1, shifted right by 5.
    return (plane[pixel / 8] >> (7 - pixel % 8)) & 1;
}

void SetBit(std::vector<uint8_t>& plane, size_t pixel, bool on) {
    if (on) plane[pixel / 8] |= uint8_t(0x80 >> (pixel % 8));
}

// SDL's planes from Windows' ones: SDL shows white for data 0 and mask 1, black for both 1,
// the screen for both 0, and inverts it (where it can) for data 1 and mask 0.
SDL_Cursor* CreateSdlMonochrome(const std::vector<uint8_t>& andPlane,
                                const std::vector<uint8_t>& xorPlane, int hotX, int hotY) {
    std::vector<uint8_t> data(kCursorPlaneBytes, 0), mask(kCursorPlaneBytes, 0);
    for (size_t i = 0; i < kPixels; ++i) {
        const bool a = Bit(andPlane, i), x = Bit(xorPlane, i);
        // AND 0 with XOR 0 gives data 1, mask 1: black. AND 1 with XOR 1 gives data 1, mask 0:
        // inverted.
        SetBit(data, i, a == x);
        SetBit(mask, i, !a);
    }
    return SDL_CreateCursor(data.data(), mask.data(), kCursorSide, kCursorSide, hotX, hotY);
}

SDL_Cursor* CreateSdlColor(std::vector<uint32_t>& pixels, int hotX, int hotY) {
    // The surface borrows the pixels without copying them; SDL's cursor takes its own copy, so the
    // surface can go at once.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), kCursorSide, kCursorSide, 32, kCursorSide * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return nullptr;
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
    SDL_FreeSurface(surface);
    return cursor;
}

}  // namespace

Cursor::Cursor(bool monochrome, int hotX, int hotY)
    : monochrome(monochrome), hotX(hotX), hotY(hotY), pixels(kPixels, 0) {}

Cursor::~Cursor() {
    if (handle != nullptr) SDL_FreeCursor(handle);
}

std::unique_ptr<Cursor> Cursor::FromArgb(const uint32_t* argb, int hotX, int hotY) {
    std::unique_ptr<Cursor> cursor(new Cursor(false, hotX, hotY));
    for (size_t i = 0; i < kPixels; ++i) {
        // Alpha becomes all or nothing: 0x40123456 is stored as 0xFF123456, while alpha 0 also
        // drops the colour.
        cursor->pixels[i] = (argb[i] >> 24) != 0 ? argb[i] | kBlack : 0;
    }
    return cursor;
}

std::unique_ptr<Cursor> Cursor::FromPlanes(const uint8_t* andPlane, const uint8_t* xorPlane,
                                           int hotX, int hotY) {
    std::unique_ptr<Cursor> cursor(new Cursor(true, hotX, hotY));
    cursor->andPlane.assign(andPlane, andPlane + kCursorPlaneBytes);
    cursor->xorPlane.assign(xorPlane, xorPlane + kCursorPlaneBytes);
    for (size_t i = 0; i < kPixels; ++i) {
        // Pixels with AND 1, inverting ones included, keep the constructor's transparent 0.
        if (!Bit(cursor->andPlane, i)) {
            cursor->pixels[i] = Bit(cursor->xorPlane, i) ? kWhite : kBlack;
        }
    }
    return cursor;
}

SDL_Cursor* Cursor::Handle() {
    // A failed creation leaves the handle null, so the next call tries again.
    if (handle == nullptr) {
        handle = monochrome ? CreateSdlMonochrome(andPlane, xorPlane, hotX, hotY)
                            : CreateSdlColor(pixels, hotX, hotY);
    }
    return handle;
}

}  // namespace plat
