#pragma once
// Mouse cursors made from pictures, as the old system's colour and monochrome cursors: a colour
// cursor from 32-bit pixels with a transparency mask, a monochrome one from an AND plane and an
// XOR plane. Each keeps the picture it shows (for a monochrome one: white, black, or transparent
// pixels), so a backend without a screen still tells what would be seen. The graphics system
// creates and selects them (Gfx.h).
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace plat {

// A cursor picture is this many pixels a side; rows of the 1-bit planes hold 4 bytes.
constexpr int kCursorSide = 32;
constexpr int kCursorPlaneBytes = kCursorSide * kCursorSide / 8;

class Cursor {
public:
    // ARGB pixels, rows top-down, kCursorSide a side; alpha 0 shows the screen, any other value
    // the colour, opaque.
    static std::unique_ptr<Cursor> FromArgb(const uint32_t* argb, int hotX, int hotY);
    // Windows' planes, rows top-down, most significant bit first: AND 1 and XOR 0 shows the
    // screen, AND 0 shows black (XOR 0) or white (XOR 1); AND 1 and XOR 1 inverts the screen.
    static std::unique_ptr<Cursor> FromPlanes(const uint8_t* andPlane, const uint8_t* xorPlane,
                                              int hotX, int hotY);
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    bool Monochrome() const { return monochrome; }
    int HotX() const { return hotX; }
    int HotY() const { return hotY; }
    // What is shown: ARGB, alpha 0 where the screen shows through (or is inverted).
    const std::vector<uint32_t>& Pixels() const { return pixels; }
    // The SDL cursor, made on first use; null when SDL cannot make one (no video or no cursors).
    SDL_Cursor* Handle();

private:
    Cursor(bool monochrome, int hotX, int hotY);

    bool monochrome;
    int hotX, hotY;
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> andPlane, xorPlane;
    SDL_Cursor* handle = nullptr;
};

}  // namespace plat
