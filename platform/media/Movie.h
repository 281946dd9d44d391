#pragma once
// One video file played against the caller's clock: frames come due at their times, sound goes
// to a sink as it is decoded, and the caller decides when to look (Advance) and when to wait.
// Decoding runs in the caller's thread, a frame ahead of what is shown.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/media/AudioDevice.h"
#include "platform/media/Image.h"
#include "platform/media/MediaDecoder.h"

namespace plat {

class Movie {
public:
    // Opens the file and decodes its first frame; fails (1, the reason in error) when the file
    // has no video stream that gives a picture. Frames come in the pixel format asked for.
    [[nodiscard]] int Open(const std::string& path, PixelFormat pixels, bool bottomUp,
                           std::string* error = nullptr);
    void Close();
    bool IsOpen() const { return decoder.IsOpen(); }
    bool HasAudio() const { return decoder.HasAudio(); }
    AudioFormat Audio() const { return decoder.Audio(); }
    int Width() const { return decoder.Width(); }
    int Height() const { return decoder.Height(); }

    // The clock, in microseconds of the caller's time: runs between Run and Stop.
    void Run(uint64_t now);
    void Stop(uint64_t now);
    bool IsRunning() const { return running; }
    // Microseconds of the file played at now.
    uint64_t Position(uint64_t now) const;

    // Takes the frames due at now; sound decoded meanwhile goes to the sink (sound decoded while
    // no sink was given goes first). True when a new frame is due: Frame then shows it.
    bool Advance(uint64_t now, AudioSink* sink);
    // The last frame due; null before the first.
    const Image* Frame() const { return hasCurrent ? &current : nullptr; }
    // Every frame has been due and the sound has had its time.
    bool Finished(uint64_t now) const;
    // Microseconds until the next frame or the end is due (0 when due already).
    uint64_t TimeToNext(uint64_t now) const;

    // Goes to a position (microseconds) by decoding again from the start; the sound before it
    // is dropped. 0 on success.
    [[nodiscard]] int Seek(uint64_t position, uint64_t now);

private:
    void DecodeUntilFrame(AudioSink* sink);
    // The pending frame becomes the current one, and the next is decoded.
    void TakePending(AudioSink* sink);
    double Seconds(uint64_t now) const;
    double EndTime() const;

    MediaDecoder decoder;
    std::string path;
    MediaDecoder::Options options;
    Image current;
    Image pending;
    bool hasCurrent = false;
    bool hasPending = false;
    double pendingTime = 0;
    double origin = 0;  // the first frame's time
    double framesEnd = 0;
    double audioEnd = 0;
    bool decoderEnded = false;
    std::vector<int16_t> heldAudio;
    bool running = false;
    uint64_t played = 0;    // microseconds played before the current run
    uint64_t runStart = 0;  // the caller's time when the current run began
};

}  // namespace plat
