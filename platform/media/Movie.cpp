/*
 * Plays a decoded video file against a clock the caller passes in. Open decodes as far as the
 * first picture, whose time becomes the origin. Run and Stop then add up played microseconds, and
 * Advance moves the pending frame into current once its time is reached, decoding one frame
 * further each time. Sound met on the way goes to the sink, or waits in heldAudio when there is
 * none.
 */
#include "platform/media/Movie.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace plat {

namespace {

constexpr double kMicros = 1e6;

}  // namespace

int Movie::Open(const std::string& path, PixelFormat pixels, bool bottomUp, std::string* error) {
    Close();
    this->path = path;
    options = MediaDecoder::Options{};
    options.pixels = pixels;
    options.bottomUp = bottomUp;
    if (decoder.Open(path, options, error) != 0) {
        return 1;
    }
    // Without a sink yet, sound that precedes the first picture is held until Advance is given
    // one.
    DecodeUntilFrame(nullptr);
    if (!hasPending) {
        if (error != nullptr) {
            *error = "no video stream that gives a picture";
        }
        Close();
        return 1;
    }
    origin = pendingTime;
    return 0;
}

void Movie::Close() {
    decoder.Close();
    hasCurrent = false;
    hasPending = false;
    pendingTime = 0;
    origin = 0;
    framesEnd = 0;
    audioEnd = 0;
    decoderEnded = false;
    heldAudio.clear();
    running = false;
    played = 0;
    runStart = 0;
}

void Movie::Run(uint64_t now) {
    if (!running) {
        running = true;
        runStart = now;
    }
}

void Movie::Stop(uint64_t now) {
    if (running) {
        played = Position(now);
        running = false;
    }
}

uint64_t Movie::Position(uint64_t now) const {
    // Testing now against runStart first keeps the unsigned subtraction from wrapping when now is
    // the earlier.
    return played + (running && now > runStart ? now - runStart : 0);
}

double Movie::Seconds(uint64_t now) const {
    return origin + static_cast<double>(Position(now)) / kMicros;
}

bool Movie::Advance(uint64_t now, AudioSink* sink) {
    // Held sound goes out before anything newly decoded, even while the clock is stopped.
    if (sink != nullptr && !heldAudio.empty()) {
        sink->Queue(heldAudio.data(), heldAudio.size());
        heldAudio.clear();
    }
    if (!running) {
        return false;
    }
    bool fresh = false;
    // A late call passes over frames: with frames 0.04 s apart from 0, a call at 0.10 s takes 0,
    // 0.04 and 0.08, shows only the last and leaves 0.12 pending.
    while (hasPending && pendingTime <= Seconds(now)) {
        TakePending(sink);
        fresh = true;
    }
    return fresh;
}

void Movie::TakePending(AudioSink* sink) {
    std::swap(current, pending);
    hasCurrent = true;
    hasPending = false;
    DecodeUntilFrame(sink);
}

void Movie::DecodeUntilFrame(AudioSink* sink) {
    while (!hasPending && !decoderEnded) {
        switch (decoder.Next()) {
            case MediaDecoder::Piece::Audio: {
                const std::vector<int16_t>& samples = decoder.Samples();
                AudioFormat format = decoder.Audio();
                // The sample count covers all channels: 44100 values in stereo at 22050 Hz last
                // one second.
                audioEnd = decoder.Time() + static_cast<double>(samples.size()) /
                                                (format.channels * format.rate);
                if (sink != nullptr) {
                    sink->Queue(samples.data(), samples.size());
                } else {
                    heldAudio.insert(heldAudio.end(), samples.begin(), samples.end());
                }
                break;
            }
            case MediaDecoder::Piece::Video:
                pending = decoder.Frame();
                pendingTime = decoder.Time();
                framesEnd = std::max(framesEnd, pendingTime + decoder.FrameDuration());
                hasPending = true;
                break;
            case MediaDecoder::Piece::End: decoderEnded = true; break;
        }
    }
}

double Movie::EndTime() const {
    return std::max(framesEnd, audioEnd);
}

bool Movie::Finished(uint64_t now) const {
    return IsOpen() && decoderEnded && !hasPending && Seconds(now) >= EndTime();
}

uint64_t Movie::TimeToNext(uint64_t now) const {
    double next = hasPending ? pendingTime : EndTime();
    double wait = next - Seconds(now);
    // Rounding up keeps a caller who waits this long from waking early: 1.5 microseconds become 2.
    return wait > 0 ? static_cast<uint64_t>(std::ceil(wait * kMicros)) : 0;
}

int Movie::Seek(uint64_t position, uint64_t now) {
    std::string file = path;
    // Open closes the movie first, which resets the running state, so what must survive is copied
    // beforehand.
    MediaDecoder::Options kept = options;
    bool wasRunning = running;
    if (Open(file, kept.pixels, kept.bottomUp) != 0) {
        return 1;
    }
    double target = origin + static_cast<double>(position) / kMicros;
    // Stops with the first frame at or after the target pending; the one before it, if any, is
    // current.
    while (hasPending && pendingTime < target) {
        TakePending(nullptr);
    }
    heldAudio.clear();
    played = position;
    runStart = now;
    running = wasRunning;
    return 0;
}

}  // namespace plat
