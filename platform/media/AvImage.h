#pragma once
// Between our images and FFmpeg's pictures: used inside the media layer only.
extern "C" {
#include <libavutil/pixfmt.h>
}

#include "platform/media/Image.h"

struct SwsContext;

namespace plat {

// FFmpeg's own messages would flood standard error on a damaged file; callers get our results
// and error texts instead.
void QuietMediaLibraries();

AVPixelFormat ToAvPixelFormat(PixelFormat format);

// The plane pointer and line size of a packed image as FFmpeg writes or reads it: a bottom-up
// image is addressed from its last row with a negative line size, so it comes out top first.
template <typename Byte>
struct AvPlanes {
    Byte* data[4] = {};
    int linesize[4] = {};
};
AvPlanes<uint8_t> PlanesOf(Image& image);
AvPlanes<const uint8_t> PlanesOf(const Image& image);

// Scales or converts one picture into the image (already sized) with a cached context; false
// when the converter refuses the formats.
[[nodiscard]] bool ScaleInto(SwsContext*& context, const uint8_t* const* data, const int* linesize,
                             int width, int height, AVPixelFormat format, Image& out);

}  // namespace plat
