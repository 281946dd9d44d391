#pragma once
// Sound of a video: an SDL audio device of its own, fed with 16-bit PCM as it is decoded.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/media/MediaDecoder.h"

namespace plat {

// Where decoded sound goes.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual void Queue(const int16_t* samples, size_t count) = 0;
};

class AudioDevice : public AudioSink {
public:
    AudioDevice() = default;
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the default output for the format, paused. 0 on success; otherwise the reason in
    // error (when given): no audio driver, or a device that does not open.
    [[nodiscard]] int Open(const AudioFormat& format, std::string* error = nullptr);
    void Close();
    bool IsOpen() const { return device != 0; }

    // Samples wait in the device's queue and play in order.
    void Queue(const int16_t* samples, size_t count) override;
    void Pause(bool paused);
    // Volume in hundredths of a decibel: 0 full, -10,000 silent.
    void SetVolume(int32_t volume);
    int32_t Volume() const { return volume; }

private:
    uint32_t device = 0;
    bool started = false;  // the audio subsystem was started for this device
    int32_t volume = 0;
    int gain = 1 << 16;  // the volume as a factor of 1 << 16
};

}  // namespace plat
