#include "platform/Audio.h"

#include <SDL.h>
#include <dlfcn.h>

namespace plat {

namespace {

constexpr int kOutputChannels = 2;
constexpr uint32_t kOutputFrameBytes = kOutputChannels * sizeof(int16_t);

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

void Silent(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints every failed probe (no card, an unknown device) in lines of its own on standard
// error. SDL loads ALSA itself: loaded here first, the same library keeps a silent handler, and
// stays loaded with it for the process's life.
void SilenceAlsa() {
    static const bool silenced = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (alsa == nullptr) return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        auto setHandler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
        return setHandler != nullptr && setHandler(Silent) == 0;
    }();
    static_cast<void>(silenced);
}

// An output on an SDL audio device. It holds one start of SDL's audio subsystem for its life.
class SdlAudioOutput final : public AudioOutput {
public:
    explicit SdlAudioOutput(std::shared_ptr<Mixer> mixer) : AudioOutput(std::move(mixer)) {}
    ~SdlAudioOutput() override {
        // Closing waits for a callback in progress, so the mixer is never mixed after this.
        if (device != 0) SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open(const std::string& deviceName, std::string* error) {
        SDL_AudioSpec wanted{};
        wanted.freq = static_cast<int>(Frequency());
        wanted.format = AUDIO_S16SYS;
        wanted.channels = kOutputChannels;
        wanted.samples = Mixer::kPeriodFrames;
        wanted.callback = Fill;
        wanted.userdata = &GetMixer();
        // No changes allowed: SDL converts to whatever the device really plays.
        device = SDL_OpenAudioDevice(deviceName.empty() ? nullptr : deviceName.c_str(), 0, &wanted,
                                     nullptr, 0);
        if (device == 0) {
            SetError(error, std::string("audio device does not open: ") + SDL_GetError());
            return false;
        }
        SDL_PauseAudioDevice(device, 0);
        return true;
    }

private:
    static void SDLCALL Fill(void* mixer, Uint8* stream, int length) {
        static_cast<Mixer*>(mixer)->Mix(reinterpret_cast<int16_t*>(stream),
                                        static_cast<uint32_t>(length) / kOutputFrameBytes);
    }

    SDL_AudioDeviceID device = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenAudioOutput(const std::string& deviceName, uint32_t frequency,
                                             std::string* error) {
    std::shared_ptr<Mixer> mixer = Mixer::Create(frequency);
    if (!mixer) {
        SetError(error, "output frequency out of range: " + std::to_string(frequency));
        return nullptr;
    }
    if (!StartAudio()) {
        SetError(error, std::string("no audio driver: ") + SDL_GetError());
        return nullptr;
    }
    auto output = std::make_unique<SdlAudioOutput>(std::move(mixer));
    if (!output->Open(deviceName, error)) return nullptr;
    return output;
}

std::unique_ptr<ManualAudioOutput> ManualAudioOutput::Open(uint32_t frequency) {
    std::shared_ptr<Mixer> mixer = Mixer::Create(frequency);
    if (!mixer) return nullptr;
    return std::unique_ptr<ManualAudioOutput>(new ManualAudioOutput(std::move(mixer)));
}

std::vector<int16_t> ManualAudioOutput::Mix(uint32_t frames) {
    std::vector<int16_t> samples(static_cast<size_t>(frames) * kOutputChannels);
    GetMixer().Mix(samples.data(), frames);
    return samples;
}

bool StartAudio() {
    SilenceAlsa();
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

std::vector<std::string> AudioOutputDeviceNames() {
    std::vector<std::string> names;
    if (!StartAudio()) return names;
    const int count = SDL_GetNumAudioDevices(0);
    for (int i = 0; i < count; i++) {
        if (const char* name = SDL_GetAudioDeviceName(i, 0)) names.emplace_back(name);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return names;
}

}  // namespace plat
