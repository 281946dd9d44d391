#pragma once
// Sound outputs. An output owns a mixer at its frequency and drives it: an SDL output from the
// audio device's own thread, a manual output only when told (tests run sound on it without a
// device). Output is 16-bit stereo, mixed Mixer::kPeriodFrames frames at a time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Mixer.h"

namespace plat {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Where the output's buffers are made.
    Mixer& GetMixer() const { return *mixer; }
    uint32_t Frequency() const { return mixer->OutputFrequency(); }

protected:
    explicit AudioOutput(std::shared_ptr<Mixer> mixer) : mixer(std::move(mixer)) {}

private:
    std::shared_ptr<Mixer> mixer;
};

// Opens an output device by one of AudioOutputDeviceNames' names, or the default device for an
// empty name, and starts playing the mixer on it. Null, with the reason in error when given, for
// a frequency outside kOutputFrequencyMin..kOutputFrequencyMax, no audio driver, or a device
// that does not open.
[[nodiscard]] std::unique_ptr<AudioOutput> OpenAudioOutput(const std::string& deviceName,
                                                           uint32_t frequency,
                                                           std::string* error = nullptr);

// An output without a device: the mixer advances only through Mix.
class ManualAudioOutput : public AudioOutput {
public:
    // Null for a frequency outside kOutputFrequencyMin..kOutputFrequencyMax.
    [[nodiscard]] static std::unique_ptr<ManualAudioOutput> Open(uint32_t frequency);

    // The next frames of the mix, interleaved left and right.
    std::vector<int16_t> Mix(uint32_t frames);

private:
    using AudioOutput::AudioOutput;
};

// Starts SDL's audio subsystem once more (each start is ended with
// SDL_QuitSubSystem(SDL_INIT_AUDIO)), with the system sound library's own error lines kept from
// the terminal: what failed reaches the caller as SDL's error. False when no audio driver starts.
[[nodiscard]] bool StartAudio();

// The names of the output devices the audio driver lists (the default device is not among them
// unless the driver lists it); empty without an audio driver.
std::vector<std::string> AudioOutputDeviceNames();

}  // namespace plat
