/*
 * Computes the memory layout of pictures and converts them between pixel formats through
 * libswscale.
 */
#include "platform/media/Image.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include "platform/media/AvImage.h"

namespace plat {

int RowBytes(PixelFormat format, int width) {
    switch (format) {
        case PixelFormat::Rgba32:
        case PixelFormat::Xrgb32: return width * 4;
        case PixelFormat::Rgb565: return width * 2;
        case PixelFormat::Bgr24: return width * 3;
        case PixelFormat::Yuy2:
        // A chroma pair serves two pixels, so an odd width is rounded up: width 5 takes (5 + 1) /
        // 2 * 4 = 12 bytes.
        case PixelFormat::Uyvy: return (width + 1) / 2 * 4;
    }
    return 0;
}

void ResizeImage(Image& image, int width, int height, PixelFormat format, bool bottomUp) {
    image.width = width;
    image.height = height;
    image.format = format;
    image.bottomUp = bottomUp;
    image.pitch = RowBytes(format, width);
    image.pixels.assign(static_cast<size_t>(image.pitch) * height, 0);
}

bool ConvertImage(const Image& source, PixelFormat format, Image& out) {
    if (source.width <= 0 || source.height <= 0) {
        return false;
    }
    // This zeroes the target before the source is read, so source and out must be different
    // images.
    ResizeImage(out, source.width, source.height, format);
    AvPlanes<const uint8_t> planes = PlanesOf(source);
    SwsContext* context = nullptr;
    bool done = ScaleInto(context, planes.data, planes.linesize, source.width, source.height,
                          ToAvPixelFormat(source.format), out);
    // Freed on success and failure alike; sws_freeContext accepts null.
    sws_freeContext(context);
    return done;
}

}  // namespace plat
