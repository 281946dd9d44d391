#pragma once
// A picture in memory: decoded video frames, surfaces that frames are copied into, and what is
// drawn to the screen.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

enum class PixelFormat {
    Rgba32,  // bytes red, green, blue, alpha
    Xrgb32,  // 32-bit words 0x00RRGGBB (bytes blue, green, red, unused)
    Rgb565,  // 16-bit words, red in the top 5 bits, blue in the low 5
    Bgr24,   // bytes blue, green, red
    Yuy2,    // packed 4:2:2, bytes Y0 U Y1 V for each pair of pixels
    Uyvy,    // packed 4:2:2, bytes U Y0 V Y1
};

struct Image {
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::Rgba32;
    int pitch = 0;          // bytes from one row to the next, rows packed
    bool bottomUp = false;  // the first row in memory is the picture's bottom row
    std::vector<uint8_t> pixels;

    // The row y counted from the picture's top.
    uint8_t* Row(int y) { return pixels.data() + static_cast<size_t>(RowIndex(y)) * pitch; }
    const uint8_t* Row(int y) const {
        return pixels.data() + static_cast<size_t>(RowIndex(y)) * pitch;
    }

private:
    int RowIndex(int y) const { return bottomUp ? height - 1 - y : y; }
};

// Bytes of one packed row of width pixels in the format (a 4:2:2 row covers pixel pairs).
int RowBytes(PixelFormat format, int width);

// Gives the image the size and format with packed rows of zeros.
void ResizeImage(Image& image, int width, int height, PixelFormat format, bool bottomUp = false);

// Converts an image into another format of the same size, top row first. False when the sizes
// are empty or the converter refuses them.
[[nodiscard]] bool ConvertImage(const Image& source, PixelFormat format, Image& out);

}  // namespace plat
