#pragma once
// Draws images into the current OpenGL framebuffer with the fixed-function pipeline, leaving
// every GL state it touches as it found it, so it can draw between another renderer's frames.
#include <cstdint>

#include "platform/media/Image.h"

namespace plat {

class GlImageDrawer {
public:
    GlImageDrawer() = default;
    ~GlImageDrawer();
    GlImageDrawer(const GlImageDrawer&) = delete;
    GlImageDrawer& operator=(const GlImageDrawer&) = delete;

    // True when the calling thread has a current GL context.
    static bool HasContext();

    // Stretches the image onto the rectangle (x, y, width, height) of a framebuffer of the given
    // size, top-left origin. Packed YUV images are converted first. Nothing without a context.
    void Draw(const Image& image, int x, int y, int width, int height, int framebufferWidth,
              int framebufferHeight);
    // The same in the coordinates of the current viewport (top-left origin).
    void DrawInViewport(const Image& image, int x, int y, int width, int height);
    // Clears the framebuffer to black.
    static void Clear();
    // Frees the texture; needs the context the drawing used (the destructor frees it only when
    // a context is current).
    void Release();

private:
    struct Viewport {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    void DrawIn(const Image& image, int x, int y, int width, int height, const Viewport& viewport);
    void Upload(const Image& image);

    uint32_t texture = 0;
    int textureWidth = 0;
    int textureHeight = 0;
    PixelFormat textureFormat = PixelFormat::Rgba32;
    Image converted;
};

}  // namespace plat
