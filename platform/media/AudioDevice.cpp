/*
 * Plays 16-bit PCM on SDL's default output by pushing it into SDL's queue instead of serving a
 * callback. Open leaves the device paused, so Pause(false) has to follow before anything is heard.
 * SetVolume turns the volume into a fixed-point gain that Queue applies as samples arrive, so a
 * change does not touch sound already queued.
 */
#include "platform/media/AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Audio.h"

namespace plat {

namespace {

constexpr int kUnity = 1 << 16;
constexpr int32_t kVolumeSilent = -10000;
constexpr Uint16 kDeviceSamples = 2048;

// 2000 units are 20 dB, a factor of ten: -2000 gives 0.1 * 65536, rounded to 6554. The lowest
// volume becomes exactly zero rather than a tiny factor.
int GainOf(int32_t volume) {
    if (volume <= kVolumeSilent) {
        return 0;
    }
    return static_cast<int>(std::lround(std::pow(10.0, volume / 2000.0) * kUnity));
}

}  // namespace

AudioDevice::~AudioDevice() {
    Close();
}

int AudioDevice::Open(const AudioFormat& format, std::string* error) {
    Close();
    if (format.channels < 1 || format.channels > 2 || format.rate <= 0) {
        if (error != nullptr) {
            *error = "no sound format a device can play";
        }
        return 1;
    }
    if (!StartAudio()) {
        if (error != nullptr) {
            *error = SDL_GetError();
        }
        return 1;
    }
    // Set only once StartAudio has succeeded, so that Close gives the subsystem back just when
    // this device took it.
    started = true;
    SDL_AudioSpec wanted{};
    wanted.freq = format.rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(format.channels);
    wanted.samples = kDeviceSamples;
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        if (error != nullptr) {
            *error = SDL_GetError();
        }
        Close();
        return 1;
    }
    SetVolume(volume);
    return 0;
}

void AudioDevice::Close() {
    if (device != 0) {
        SDL_CloseAudioDevice(device);
        device = 0;
    }
    if (started) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        started = false;
    }
}

void AudioDevice::Queue(const int16_t* samples, size_t count) {
    if (device == 0 || count == 0) {
        return;
    }
    if (gain == kUnity) {
        SDL_QueueAudio(device, samples, static_cast<Uint32>(count * sizeof(int16_t)));
        return;
    }
    std::vector<int16_t> scaled(samples, samples + count);
    for (int16_t& sample : scaled) {
        // At gain 6554 a sample of 10000 becomes 65540000 >> 16 = 1000.
        sample = static_cast<int16_t>((static_cast<int64_t>(sample) * gain) >> 16);
    }
    SDL_QueueAudio(device, scaled.data(), static_cast<Uint32>(count * sizeof(int16_t)));
}

void AudioDevice::Pause(bool paused) {
    if (device != 0) {
        SDL_PauseAudioDevice(device, paused ? 1 : 0);
    }
}

void AudioDevice::SetVolume(int32_t volume) {
    // The upper bound keeps the gain at or below kUnity, so scaled samples still fit 16 bits.
    this->volume = std::clamp(volume, kVolumeSilent, 0);
    gain = GainOf(this->volume);
}

}  // namespace plat
