/*
 * Mixes the playing voices into 16-bit stereo in fixed point. Mix cuts a request into periods,
 * MixPeriod walks the linked list of playing buffers, and MixBuffer splits each voice's share into
 * runs that stop at the buffer's end, handing each run to the AddFrames instance for its format.
 * The sums gather in one 32-bit accumulator and are saturated once all voices are in. One mixer
 * mutex guards the list, the cursors, the gains and the notifications. The setters turn volume,
 * pan and frequency into gains and steps beforehand, so the mixing loop does integer work only.
 */
#include "platform/Mixer.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/Threads.h"

namespace plat {

namespace {

// Gains carry 16 bits of fraction; interpolation weights 15, so a difference of two 16-bit
// samples times a weight stays within 32 bits.
constexpr int kGainBits = 16;
constexpr int kWeightBits = 15;
// A position holds the whole frame in its upper 32 bits and the fraction in its lower ones.
// Playing 22050 Hz into 44100 Hz gives a step of 0x80000000, half a frame.
constexpr int kPositionFractionBits = 32;
// A factor of ten in amplitude is 20 dB, so 2000 hundredths.
constexpr double kHundredthsOfDbPerDecade = 2000.0;

// The fixed-point gain of an attenuation in hundredths of a decibel (0 or below).
int32_t GainOf(int32_t attenuation) {
    // An attenuation of 0 gives 65536, exactly one, and -600 gives 32846. Nothing above 0 may come
    // in: at a gain of one, the sample -32768 times 65536 just fits in 32 bits.
    const double gain = std::pow(10.0, attenuation / kHundredthsOfDbPerDecade);
    return static_cast<int32_t>(std::lround(gain * (1 << kGainBits)));
}

uint64_t ToPosition(uint32_t frame) {
    return static_cast<uint64_t>(frame) << kPositionFractionBits;
}
uint32_t FrameOf(uint64_t position) {
    return static_cast<uint32_t>(position >> kPositionFractionBits);
}

struct StereoSample {
    int32_t left = 0;
    int32_t right = 0;
};

// One frame at 16-bit scale; mono plays on both sides.
template <int Bits, int Channels>
StereoSample ReadFrame(const uint8_t* memory, uint32_t frame) {
    // Widened before multiplying, so the byte offset is computed in size_t.
    const uint8_t* at = memory + static_cast<size_t>(frame) * Channels * (Bits / 8);
    StereoSample sample;
    if constexpr (Bits == 8) {
        // Unsigned 8-bit samples centre on 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        sample.left = (at[0] - 128) * 256;
        sample.right = Channels == 2 ? (at[1] - 128) * 256 : sample.left;
    } else {
        // Put together low byte first, so the read needs no alignment; the last cast brings the
        // sign back, turning 0x8000 into -32768.
        sample.left = static_cast<int16_t>(static_cast<uint16_t>(at[0] | at[1] << 8));
        sample.right = Channels == 2
                           ? static_cast<int16_t>(static_cast<uint16_t>(at[2] | at[3] << 8))
                           : sample.left;
    }
    return sample;
}

int32_t Interpolate(int32_t from, int32_t to, int32_t weight) {
    // The weight stays below one, so the result approaches the second sample without being set to
    // it: from 0 to 100 at weight 16384 gives 50.
    return from + (((to - from) * weight) >> kWeightBits);
}

// What one run of a voice's mix needs; the run never passes the buffer's end.
struct VoiceRun {
    const uint8_t* memory = nullptr;
    uint32_t frames = 0;
    bool looping = false;
    uint64_t step = 0;
    int32_t gainLeft = 0;
    int32_t gainRight = 0;
};

// Adds count frames of the voice, linearly resampled, to the accumulator; advances position.
template <int Bits, int Channels>
void AddFrames(const VoiceRun& run, uint64_t& position, int32_t* accumulator, uint32_t count) {
    // CreateBuffer refuses less than one frame, so this cannot wrap below zero.
    const uint32_t last = run.frames - 1;
    for (uint32_t i = 0; i < count; i++) {
        const uint32_t frame = FrameOf(position);
        // Past the last frame a loop goes on at its first, a single play holds its last.
        const uint32_t next = frame < last ? frame + 1 : (run.looping ? 0 : last);
        // The top 15 bits of the fraction: 0x80000000 shifted right by 17 gives 16384, halfway
        // between the two frames.
        const int32_t weight =
            static_cast<int32_t>((position >> (kPositionFractionBits - kWeightBits)) &
                                 ((1u << kWeightBits) - 1));
        const StereoSample from = ReadFrame<Bits, Channels>(run.memory, frame);
        const StereoSample to = ReadFrame<Bits, Channels>(run.memory, next);
        // Each voice adds at most a 16-bit value, so the 32-bit sum has room for 65536 voices at
        // full scale.
        accumulator[2 * i] += (Interpolate(from.left, to.left, weight) * run.gainLeft) >> kGainBits;
        accumulator[2 * i + 1] +=
            (Interpolate(from.right, to.right, weight) * run.gainRight) >> kGainBits;
        // After the last frame of a run this may lie past the buffer's end; MixBuffer brings it
        // back.
        position += run.step;
    }
}

using FrameAdder = void (*)(const VoiceRun&, uint64_t&, int32_t*, uint32_t);

// Chosen once per voice and period, which keeps format tests out of the sample loop. Whatever is
// not 8-bit or mono counts as 16-bit or stereo, which relies on PcmFormat::IsValid having been
// checked.
FrameAdder FrameAdderFor(const PcmFormat& format) {
    if (format.bitsPerSample == 8) {
        return format.channels == 1 ? AddFrames<8, 1> : AddFrames<8, 2>;
    }
    return format.channels == 1 ? AddFrames<16, 1> : AddFrames<16, 2>;
}

int16_t Saturate(int32_t value) {
    // Clamping keeps the sign of a sum that is too loud: 40000 becomes 32767, where a plain cast
    // would wrap it to -25536.
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

uint32_t ClampFrequency(uint32_t hertz) {
    // kFrequencyOriginal is 0 and must bypass the clamp, or it would turn into kFrequencyMin.
    return hertz == kFrequencyOriginal ? hertz : std::clamp(hertz, kFrequencyMin, kFrequencyMax);
}

}  // namespace

bool PcmFormat::IsValid() const {
    return (channels == 1 || channels == 2) && (bitsPerSample == 8 || bitsPerSample == 16) &&
           samplesPerSecond >= kFrequencyMin && samplesPerSecond <= kFrequencyMax;
}

// --- SoundBuffer ---

SoundBuffer::SoundBuffer(std::shared_ptr<Mixer> mixer, Memory memory, const PcmFormat& format,
                         uint32_t bytes)
    : mixer(std::move(mixer)),
      memory(std::move(memory)),
      format(format),
      bytes(bytes),
      frames(bytes / format.FrameBytes()) {
    // No lock is needed yet, as nobody else knows this buffer. The frame count is rounded down: 10
    // bytes of 4-byte frames give 2 playable frames and 2 bytes that are never heard.
    ApplyGains();
    ApplyStep();
}

SoundBuffer::~SoundBuffer() {
    // The mixer's list holds plain pointers, so the buffer has to leave it under the lock before
    // it goes. Unlink is used instead of SetStopped, so destruction sets no stop event.
    std::lock_guard<std::mutex> guard(mixer->mutex);
    if (playing) Unlink();
}

std::unique_ptr<SoundBuffer> SoundBuffer::Duplicate() const {
    std::unique_ptr<SoundBuffer> copy;
    try {
        // Allocated before the lock is taken, so the mix does not wait for it. The sample memory
        // is shared, not copied.
        copy.reset(new SoundBuffer(mixer, memory, format, bytes));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(mixer->mutex);
    copy->frequency = frequency;
    copy->volume = volume;
    copy->pan = pan;
    // The constructor worked these out from the default settings, so they are redone from the
    // copied ones.
    copy->ApplyGains();
    copy->ApplyStep();
    return copy;
}

bool SoundBuffer::Lock(uint32_t offset, uint32_t size, LockedRange& range) const {
    if (offset >= bytes || size == 0 || size > bytes) return false;
    range.first = memory.get() + offset;
    // In a buffer of 100 bytes, offset 80 and size 50 give 20 bytes at 80 and 30 at the start.
    // With the size capped at the buffer's, the two parts cannot overlap.
    range.firstBytes = std::min(size, bytes - offset);
    range.secondBytes = size - range.firstBytes;
    range.second = range.secondBytes > 0 ? memory.get() : nullptr;
    return true;
}

// Lock holds nothing, so there is nothing to release here; this only checks that the range could
// have come from this buffer.
bool SoundBuffer::Unlock(const LockedRange& range) const {
    // Compared as addresses: a foreign pointer is no element of this memory.
    const auto start = reinterpret_cast<uintptr_t>(memory.get());
    const auto first = reinterpret_cast<uintptr_t>(range.first);
    const bool firstInside = first >= start && first < start + bytes &&
                             range.firstBytes <= start + bytes - first;
    const bool secondInside = range.second == nullptr
                                  ? range.secondBytes == 0
                                  : range.second == memory.get() && range.secondBytes <= bytes;
    return firstInside && secondInside;
}

void SoundBuffer::Play(bool loop) {
    std::lock_guard<std::mutex> guard(mixer->mutex);
    looping = loop;
    // Linking a buffer twice would corrupt the list, so a playing one stops here with its new
    // flag.
    if (playing) return;
    playing = true;
    // New voices go to the head; previousPlaying is already null, since Unlink clears it.
    nextPlaying = mixer->playing;
    if (nextPlaying) nextPlaying->previousPlaying = this;
    mixer->playing = this;
}

void SoundBuffer::Stop() {
    std::lock_guard<std::mutex> guard(mixer->mutex);
    if (playing) SetStopped();
}

bool SoundBuffer::IsPlaying() const {
    std::lock_guard<std::mutex> guard(mixer->mutex);
    return playing;
}

bool SoundBuffer::IsLooping() const {
    std::lock_guard<std::mutex> guard(mixer->mutex);
    return looping;
}

uint32_t SoundBuffer::PlayCursor() const {
    std::lock_guard<std::mutex> guard(mixer->mutex);
    return FrameOf(position) * format.FrameBytes();
}

uint32_t SoundBuffer::WriteCursor() const {
    std::lock_guard<std::mutex> guard(mixer->mutex);
    const uint32_t frame = FrameOf(position);
    if (!playing) return frame * format.FrameBytes();
    // The next period reads this far, plus the frame its last sample interpolates towards.
    const uint64_t ahead = FrameOf(Mixer::kPeriodFrames * step) + 1;
    // At a step of half a frame a period covers 256 frames, so the cursor reports 257 frames
    // ahead, wrapped into the buffer.
    return static_cast<uint32_t>((frame + ahead) % frames) * format.FrameBytes();
}

bool SoundBuffer::SetPlayCursor(uint32_t offset) {
    if (offset >= bytes) return false;
    std::lock_guard<std::mutex> guard(mixer->mutex);
    // An offset in a partial frame at the end falls back to the last whole one. This keeps the
    // position below the buffer's end, which MixBuffer's unsigned subtraction needs.
    position = ToPosition(std::min(offset / format.FrameBytes(), frames - 1));
    return true;
}

void SoundBuffer::SetFrequency(uint32_t hertz) {
    std::lock_guard<std::mutex> guard(mixer->mutex);
    frequency = ClampFrequency(hertz);
    ApplyStep();
}

uint32_t SoundBuffer::Frequency() const {
    std::lock_guard<std::mutex> guard(mixer->mutex);
    return frequency == kFrequencyOriginal ? format.samplesPerSecond : frequency;
}

void SoundBuffer::SetVolume(int32_t value) {
    std::lock_guard<std::mutex> guard(mixer->mutex);
    volume = std::clamp(value, kVolumeMin, kVolumeMax);
    ApplyGains();
}

int32_t SoundBuffer::Volume() const {
    std::lock_guard<std::mutex> guard(mixer->mutex);
    return volume;
}

void SoundBuffer::SetPan(int32_t value) {
    std::lock_guard<std::mutex> guard(mixer->mutex);
    pan = std::clamp(value, kPanLeft, kPanRight);
    ApplyGains();
}

int32_t SoundBuffer::Pan() const {
    std::lock_guard<std::mutex> guard(mixer->mutex);
    return pan;
}

bool SoundBuffer::SetNotifications(const Notification* list, size_t count) {
    // A null list with a count of 0 is accepted and clears the notifications.
    if (count > 0 && !list) return false;
    const auto valid = [this](const Notification& notification) {
        return notification.event &&
               (notification.offset < bytes || notification.offset == kNotifyAtStop);
    };
    if (!std::all_of(list, list + count, valid)) return false;
    // Filled before the lock is taken and destroyed after it is released, so neither allocating
    // the new list nor freeing the old one holds up the mix.
    std::vector<Notification> replaced;
    try {
        replaced.assign(list, list + count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::lock_guard<std::mutex> guard(mixer->mutex);
    notifications.swap(replaced);
    return true;
}

void SoundBuffer::ApplyGains() {
    // Decibels add: the pan's attenuation joins the volume on the side it turns away from.
    gainLeft = GainOf(volume - std::max(pan, 0));
    // With volume -600 and pan 1000 the left side gets -1600 and the right stays at -600.
    gainRight = GainOf(volume + std::min(pan, 0));
}

void SoundBuffer::ApplyStep() {
    const uint32_t rate = frequency == kFrequencyOriginal ? format.samplesPerSecond : frequency;
    // Even the lowest rate, 100 Hz into 192000 Hz, gives a step above 0, so MixBuffer can divide
    // by it.
    step = ToPosition(rate) / mixer->outputFrequency;
}

// Only for a linked buffer: one outside the list has no predecessor and would overwrite the list's
// head.
void SoundBuffer::Unlink() {
    if (previousPlaying) {
        previousPlaying->nextPlaying = nextPlaying;
    } else {
        mixer->playing = nextPlaying;
    }
    if (nextPlaying) nextPlaying->previousPlaying = previousPlaying;
    previousPlaying = nullptr;
    nextPlaying = nullptr;
}

// Stop and a single play reaching its end both come through here, so either way the stop events
// are set.
void SoundBuffer::SetStopped() {
    playing = false;
    Unlink();
    NotifyStop();
}

void SoundBuffer::NotifyRange(uint32_t firstFrame, uint32_t endFrame) const {
    // The run that reaches the last frame also covers the bytes of a partial frame after it.
    const uint32_t from = firstFrame * format.FrameBytes();
    const uint32_t to = endFrame >= frames ? bytes : endFrame * format.FrameBytes();
    for (const Notification& notification : notifications) {
        // The range is half open, so a cursor that stays within one frame sets nothing and an
        // offset fires once per pass. kNotifyAtStop lies above the largest buffer and never
        // matches here.
        if (notification.offset >= from && notification.offset < to) notification.event->Set();
    }
}

void SoundBuffer::NotifyStop() const {
    for (const Notification& notification : notifications) {
        if (notification.offset == kNotifyAtStop) notification.event->Set();
    }
}

// --- Mixer ---

std::shared_ptr<Mixer> Mixer::Create(uint32_t outputFrequency) {
    if (outputFrequency < kOutputFrequencyMin || outputFrequency > kOutputFrequencyMax) {
        return nullptr;
    }
    // The constructor is private, so make_shared cannot be used. CreateBuffer calls
    // shared_from_this, which needs the mixer to be owned by a shared_ptr.
    return std::shared_ptr<Mixer>(new Mixer(outputFrequency));
}

std::unique_ptr<SoundBuffer> Mixer::CreateBuffer(const PcmFormat& format, uint32_t bytes) {
    if (!format.IsValid() || bytes < format.FrameBytes() || bytes > kBufferBytesMax) {
        return nullptr;
    }
    // Silence is the middle of the sample range, which is 0x80 for unsigned 8-bit samples.
    const uint8_t silence = format.bitsPerSample == 8 ? 0x80 : 0;
    try {
        SoundBuffer::Memory memory = std::make_shared<uint8_t[]>(bytes, silence);
        return std::unique_ptr<SoundBuffer>(
            new SoundBuffer(shared_from_this(), std::move(memory), format, bytes));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void Mixer::Mix(int16_t* out, uint32_t frameCount) {
    std::lock_guard<std::mutex> guard(mutex);
    while (frameCount > 0) {
        // The accumulator holds one period, so 1200 frames are mixed as 512, 512 and 176, all
        // under the one lock.
        const uint32_t period = std::min(frameCount, kPeriodFrames);
        MixPeriod(out, period);
        out += 2 * period;
        frameCount -= period;
    }
}

void Mixer::MixPeriod(int16_t* out, uint32_t frameCount) {
    std::fill_n(accumulator.begin(), 2 * frameCount, 0);
    for (SoundBuffer* buffer = playing; buffer;) {
        // Mixing may stop the buffer, which takes it out of the list.
        SoundBuffer* next = buffer->nextPlaying;
        MixBuffer(*buffer, frameCount);
        buffer = next;
    }
    // Clipped after the sum, so a peak that another voice cancels out is not distorted. With no
    // voice playing this writes silence.
    std::transform(accumulator.begin(), accumulator.begin() + 2 * frameCount, out, Saturate);
}

void Mixer::MixBuffer(SoundBuffer& buffer, uint32_t frameCount) {
    const VoiceRun run{buffer.memory.get(), buffer.frames, buffer.looping,
                       buffer.step,         buffer.gainLeft, buffer.gainRight};
    const FrameAdder add = FrameAdderFor(buffer.format);
    const uint64_t end = ToPosition(buffer.frames);
    uint32_t done = 0;
    while (done < frameCount) {
        const uint32_t firstFrame = FrameOf(buffer.position);
        // Output frames until the cursor passes the buffer's end.
        const uint64_t toEnd = (end - buffer.position + run.step - 1) / run.step;
        // The division rounds up: from 8.5 in a buffer of 10 frames, a step of 1 gives 2 output
        // frames and ends at 10.5. The position starts below the end, so each run has at least one
        // frame.
        const uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(frameCount - done, toEnd));
        add(run, buffer.position, accumulator.data() + 2 * done, count);
        done += count;
        // Still inside the buffer means the period ended the run, so the loop is about to finish.
        if (buffer.position < end) {
            buffer.NotifyRange(firstFrame, FrameOf(buffer.position));
            continue;
        }
        buffer.NotifyRange(firstFrame, buffer.frames);
        if (!run.looping) {
            // A voice that ran out is rewound, so the next Play starts from the beginning, unlike
            // one halted by Stop. The rest of the period gets nothing from it.
            buffer.position = 0;
            buffer.SetStopped();
            return;
        }
        // A step longer than the buffer passes every offset in between.
        const uint64_t beyond = buffer.position - end;
        // In a loop of 4 frames, a step of 10 from frame 3 reaches 13, which is 9 beyond the end:
        // whole passes were skipped, and the voice goes on at frame 1.
        if (beyond >= end) buffer.NotifyRange(0, buffer.frames);
        buffer.position = beyond % end;
        // The frames jumped over at the start of the new pass count as passed; the next run begins
        // after them, so none is reported twice.
        buffer.NotifyRange(0, FrameOf(buffer.position));
    }
}

}  // namespace plat
