#pragma once
// Writes small media files: an AVI of MJPEG pictures with 16-bit PCM sound, or an MP3 of sound
// alone. Sample data and test media are made with it, so no file comes from elsewhere.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/media/Image.h"

namespace plat {

enum class Container {
    Avi,  // MJPEG video, 16-bit PCM audio
    Mp3,  // MPEG-1 layer 3 audio only
};

struct VideoTrack {
    int width = 0;
    int height = 0;
    int fps = 25;
    int frames = 0;
    // Paints frame number index into an Rgba32 image of the track's size.
    std::function<void(int index, Image& picture)> paint;
};

struct AudioTrack {
    int rate = 22050;
    int channels = 1;
    std::vector<int16_t> samples;  // interleaved
};

// Writes the file with the tracks given (either may be null; an MP3 takes no video). 0 on
// success; otherwise the reason in error (when given) and no complete file.
[[nodiscard]] int WriteMedia(const std::string& path, Container container, const VideoTrack* video,
                             const AudioTrack* audio, std::string* error = nullptr);

}  // namespace plat
