/*
 * Lets FFmpeg's scaler work directly on the program's images: pixel formats are mapped to
 * FFmpeg's, and a packed image becomes one plane pointer with a signed line size. ScaleInto
 * combines both to write a converted picture straight into the target's pixels.
 */
#include "platform/media/AvImage.h"

extern "C" {
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <mutex>

namespace plat {

void QuietMediaLibraries() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

AVPixelFormat ToAvPixelFormat(PixelFormat format) {
    switch (format) {
        case PixelFormat::Rgba32: return AV_PIX_FMT_RGBA;
        case PixelFormat::Xrgb32: return AV_PIX_FMT_BGR0;
        case PixelFormat::Rgb565: return AV_PIX_FMT_RGB565LE;
        case PixelFormat::Bgr24: return AV_PIX_FMT_BGR24;
        case PixelFormat::Yuy2: return AV_PIX_FMT_YUYV422;
        case PixelFormat::Uyvy: return AV_PIX_FMT_UYVY422;
    }
    return AV_PIX_FMT_NONE;
}

namespace {

template <typename Byte, typename Picture>
AvPlanes<Byte> FirstRowPlanes(Picture& image) {
    AvPlanes<Byte> planes;
    // With three rows of pitch 8 stored bottom-up, the top row starts at byte 16, and steps of -8
    // reach 8 and then 0.
    planes.data[0] = image.Row(0);
    planes.linesize[0] = image.bottomUp ? -image.pitch : image.pitch;
    return planes;
}

}  // namespace

AvPlanes<uint8_t> PlanesOf(Image& image) {
    return FirstRowPlanes<uint8_t>(image);
}

AvPlanes<const uint8_t> PlanesOf(const Image& image) {
    return FirstRowPlanes<const uint8_t>(image);
}

bool ScaleInto(SwsContext*& context, const uint8_t* const* data, const int* linesize, int width,
               int height, AVPixelFormat format, Image& out) {
    // The context is reused while sizes and formats match and is otherwise freed and replaced, so
    // the caller's pointer must take the result, even a null one.
    context = sws_getCachedContext(context, width, height, format, out.width, out.height,
                                   ToAvPixelFormat(out.format), SWS_BILINEAR, nullptr, nullptr,
                                   nullptr);
    if (context == nullptr) {
        return false;
    }
    AvPlanes<uint8_t> planes = PlanesOf(out);
    return sws_scale(context, data, linesize, 0, height, planes.data, planes.linesize) > 0;
}

}  // namespace plat
