#pragma once
// A software mixer of PCM sound buffers into 16-bit stereo. Buffers behave like a circular sound
// card buffer: they are filled through range locks, played once or looping at their own volume,
// pan and frequency, report a play and a write cursor, and set events when play crosses chosen
// byte offsets or stops. Duplicates share one buffer's memory, so many voices play one sample.
//
// Threads: any thread may create, fill and control buffers; the output's thread calls Mix. The
// mix takes the mixer's lock for one period and never allocates, reads files or waits for
// anything but that lock, whose other holders only copy a few fields under it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace plat {

class Event;
class Mixer;

// Frequencies in Hz. A buffer's frequency of kFrequencyOriginal plays it at its own rate.
constexpr uint32_t kFrequencyOriginal = 0;
constexpr uint32_t kFrequencyMin = 100;
constexpr uint32_t kFrequencyMax = 200000;
constexpr uint32_t kOutputFrequencyMin = 8000;
constexpr uint32_t kOutputFrequencyMax = 192000;

// Volume in hundredths of a decibel (0 full, kVolumeMin silent in practice); pan in the same
// units, negative attenuating the right side, positive the left.
constexpr int32_t kVolumeMax = 0;
constexpr int32_t kVolumeMin = -10000;
constexpr int32_t kPanLeft = -10000;
constexpr int32_t kPanCenter = 0;
constexpr int32_t kPanRight = 10000;

// The largest buffer, in bytes.
constexpr uint32_t kBufferBytesMax = 0x0FFFFFFF;

// A notification offset that fires when the buffer stops instead of at a position.
constexpr uint32_t kNotifyAtStop = 0xFFFFFFFFu;

// Layout of the samples in a buffer: 8-bit samples are unsigned, 16-bit ones signed; two channels
// interleave left then right.
struct PcmFormat {
    uint16_t channels = 2;
    uint32_t samplesPerSecond = 22050;
    uint16_t bitsPerSample = 16;

    uint32_t FrameBytes() const { return channels * bitsPerSample / 8u; }
    // 1 or 2 channels, 8 or 16 bits, a rate from kFrequencyMin to kFrequencyMax.
    bool IsValid() const;
};

// One event to set when the play cursor passes a byte offset, that is moves from the frame that
// holds it (or before) to a later one, once per pass; or when play stops, with kNotifyAtStop.
struct Notification {
    uint32_t offset = 0;
    Event* event = nullptr;
};

// What a lock gives: the range from its offset to the buffer's end, and, when the range wraps,
// the rest from the buffer's start.
struct LockedRange {
    uint8_t* first = nullptr;
    uint32_t firstBytes = 0;
    uint8_t* second = nullptr;
    uint32_t secondBytes = 0;
};

// A buffer of PCM samples that the mixer plays. Made by Mixer::CreateBuffer or Duplicate; it keeps
// its mixer alive, so it may outlive the output that made it (it then simply stops advancing).
class SoundBuffer {
public:
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // Another voice over the same memory, with this one's frequency, volume and pan, stopped at 0,
    // without notifications. Null when memory runs out.
    [[nodiscard]] std::unique_ptr<SoundBuffer> Duplicate() const;

    const PcmFormat& Format() const { return format; }
    uint32_t Bytes() const { return bytes; }

    // The bytes from offset on, wrapping to the start; false for an offset or a size beyond the
    // buffer. Writing while the buffer plays is allowed, as on a sound card: the mixer may read a
    // mix of old and new samples in the region it is playing.
    [[nodiscard]] bool Lock(uint32_t offset, uint32_t size, LockedRange& range) const;
    [[nodiscard]] bool LockAll(LockedRange& range) const { return Lock(0, bytes, range); }
    // False when the range is not one of this buffer's memory.
    [[nodiscard]] bool Unlock(const LockedRange& range) const;

    // Plays from the play cursor; a playing buffer only takes the new looping flag.
    void Play(bool looping);
    // Stops at the play cursor; a playing buffer sets its stop notifications.
    void Stop();
    bool IsPlaying() const;
    bool IsLooping() const;

    // The byte the mixer reads next, and the first byte it will not read in its next period.
    uint32_t PlayCursor() const;
    uint32_t WriteCursor() const;
    // Moves the play cursor to the frame holding the offset; false beyond the buffer.
    [[nodiscard]] bool SetPlayCursor(uint32_t offset);

    // kFrequencyOriginal for the buffer's own rate; others clamp to kFrequencyMin..kFrequencyMax.
    void SetFrequency(uint32_t hertz);
    // The rate in use (the buffer's own one after kFrequencyOriginal).
    uint32_t Frequency() const;
    // Clamped to kVolumeMin..kVolumeMax; the gain is 10^(volume / 2000).
    void SetVolume(int32_t volume);
    int32_t Volume() const;
    // Clamped to kPanLeft..kPanRight; attenuates only the other side by 10^(-|pan| / 2000).
    void SetPan(int32_t pan);
    int32_t Pan() const;

    // Replaces the notifications. False, keeping the old ones, for a null event or an offset
    // beyond the buffer that is not kNotifyAtStop. The events must outlive the buffer or its next
    // SetNotifications.
    [[nodiscard]] bool SetNotifications(const Notification* list, size_t count);

private:
    friend class Mixer;
    using Memory = std::shared_ptr<uint8_t[]>;

    SoundBuffer(std::shared_ptr<Mixer> mixer, Memory memory, const PcmFormat& format,
                uint32_t bytes);

    // The following run under the mixer's lock.
    void ApplyGains();
    void ApplyStep();
    void Unlink();
    void SetStopped();
    void NotifyRange(uint32_t firstFrame, uint32_t endFrame) const;
    void NotifyStop() const;

    const std::shared_ptr<Mixer> mixer;
    const Memory memory;
    const PcmFormat format;
    const uint32_t bytes;
    const uint32_t frames;

    // Under the mixer's lock.
    uint64_t position = 0;  // in frames, 32 bits of fraction
    uint64_t step = 0;      // frames per output frame, 32 bits of fraction
    uint32_t frequency = 0;
    int32_t volume = kVolumeMax;
    int32_t pan = kPanCenter;
    int32_t gainLeft = 0;   // 16 bits of fraction
    int32_t gainRight = 0;
    bool playing = false;
    bool looping = false;
    std::vector<Notification> notifications;
    SoundBuffer* previousPlaying = nullptr;
    SoundBuffer* nextPlaying = nullptr;
};

// Mixes the playing buffers at one output frequency. Shared by the output that drives it and the
// buffers made from it.
class Mixer : public std::enable_shared_from_this<Mixer> {
public:
    // Frames mixed at a time; larger requests are mixed in pieces of this size.
    static constexpr uint32_t kPeriodFrames = 512;

    // Null for a frequency outside kOutputFrequencyMin..kOutputFrequencyMax.
    [[nodiscard]] static std::shared_ptr<Mixer> Create(uint32_t outputFrequency);

    uint32_t OutputFrequency() const { return outputFrequency; }

    // A stopped buffer of silence at full volume, centred, at its own rate. Null for an invalid
    // format, a size below one frame or above kBufferBytesMax, or when memory runs out.
    [[nodiscard]] std::unique_ptr<SoundBuffer> CreateBuffer(const PcmFormat& format,
                                                            uint32_t bytes);

    // Mixes the next frames of every playing buffer into interleaved 16-bit stereo, saturated;
    // advances the cursors and sets the events they cross.
    void Mix(int16_t* out, uint32_t frameCount);

private:
    friend class SoundBuffer;

    explicit Mixer(uint32_t outputFrequency) : outputFrequency(outputFrequency) {}

    void MixPeriod(int16_t* out, uint32_t frameCount);
    void MixBuffer(SoundBuffer& buffer, uint32_t frameCount);

    const uint32_t outputFrequency;
    std::mutex mutex;
    SoundBuffer* playing = nullptr;  // the playing buffers, a list through their links
    std::array<int32_t, kPeriodFrames * 2> accumulator{};
};

}  // namespace plat
