#pragma once
// Decodes a media file, from a path or a ByteSource, in the caller's thread: audio to 16-bit
// interleaved PCM (mono or stereo at the file's rate), video to images in a chosen format. Each
// call to Next gives the next piece in file order, so nothing runs ahead of the caller.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/ByteSource.h"
#include "platform/media/Image.h"

namespace plat {

// Decoded PCM: 16-bit signed samples, interleaved.
struct AudioFormat {
    int channels = 0;
    int rate = 0;
};

class MediaDecoder {
public:
    struct Options {
        const char* format = nullptr;  // a demuxer name ("mp3") instead of probing the input
        bool audio = true;
        bool video = true;
        PixelFormat pixels = PixelFormat::Rgba32;
        bool bottomUp = false;  // frames with their bottom row first in memory
    };

    enum class Piece { Audio, Video, End };

    MediaDecoder();
    ~MediaDecoder();
    MediaDecoder(const MediaDecoder&) = delete;
    MediaDecoder& operator=(const MediaDecoder&) = delete;

    // Opens a file, or a source that must outlive the decoder's use of it. 0 on success; on
    // failure the reason goes to error (when given) and the decoder stays closed. A stream that
    // is asked for but missing, without a decoder or with pictures of an implausible size (a
    // side beyond 8,192) is left out; opening fails only when none of the asked-for streams can
    // be decoded.
    [[nodiscard]] int Open(const std::string& path, const Options& options,
                           std::string* error = nullptr);
    [[nodiscard]] int Open(ByteSource& source, const Options& options,
                           std::string* error = nullptr);
    void Close();
    bool IsOpen() const;

    bool HasAudio() const;
    bool HasVideo() const;
    AudioFormat Audio() const;
    int Width() const;
    int Height() const;
    // Seconds of one frame from the stream's frame rate (1/25 when it gives none).
    double FrameDuration() const;
    // The length the container gives, in microseconds; 0 when unknown.
    int64_t DurationMicros() const;

    // Decodes up to the next piece. Damaged packets are passed over; a read error or the end of
    // the input ends the stream once the decoders have given what they hold. After End, every
    // call gives End again.
    Piece Next();
    // The samples of the last Audio piece.
    const std::vector<int16_t>& Samples() const;
    // The picture of the last Video piece.
    const Image& Frame() const;
    // Start of the last piece, in seconds of the file.
    double Time() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace plat
