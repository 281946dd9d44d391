// The sound mixer's period: many pitched, panned 22,050 Hz voices resampled into one output.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/Mixer.h"

namespace {

constexpr uint32_t kVoiceRate = 22050;

// One second of a 16-bit mono voice, a sawtooth so the interpolation has work to do.
std::unique_ptr<plat::SoundBuffer> Voice(plat::Mixer& mixer) {
    auto buffer = mixer.CreateBuffer({1, kVoiceRate, 16}, kVoiceRate * 2);
    plat::LockedRange range;
    if (!buffer || !buffer->LockAll(range)) return nullptr;
    for (uint32_t i = 0; i < kVoiceRate; i++) {
        const auto sample = static_cast<uint16_t>((i * 613) % 32768 - 16384);
        range.first[2 * i] = static_cast<uint8_t>(sample & 0xFF);
        range.first[2 * i + 1] = static_cast<uint8_t>(sample >> 8);
    }
    return buffer->Unlock(range) ? std::move(buffer) : nullptr;
}

// Mixes one period of the voices at an output frequency. Reports the voice-frames mixed and the
// milliseconds of voices (voices times audio time) mixed, each per second of the machine's time.
void BM_MezclarVoces(benchmark::State& state) {
    const auto voiceCount = static_cast<int>(state.range(0));
    const auto outputRate = static_cast<uint32_t>(state.range(1));
    std::shared_ptr<plat::Mixer> mixer = plat::Mixer::Create(outputRate);
    std::vector<std::unique_ptr<plat::SoundBuffer>> voices;
    for (int i = 0; i < voiceCount; i++) {
        voices.push_back(Voice(*mixer));
        if (!voices.back()) {
            state.SkipWithError("no voice buffer");
            return;
        }
        // Pitches from 0.8 to 1.2 times the rate, pans across the field, a little attenuation.
        voices.back()->SetFrequency(kVoiceRate * (80 + (i * 40) / voiceCount) / 100);
        voices.back()->SetPan(-4000 + (i * 8000) / voiceCount);
        voices.back()->SetVolume(-300);
        voices.back()->Play(true);
    }
    std::vector<int16_t> out(2 * plat::Mixer::kPeriodFrames);
    for (auto _ : state) {
        mixer->Mix(out.data(), plat::Mixer::kPeriodFrames);
        benchmark::DoNotOptimize(out.data());
    }
    const double periodMs = 1000.0 * plat::Mixer::kPeriodFrames / outputRate;
    state.SetItemsProcessed(state.iterations() * voiceCount * plat::Mixer::kPeriodFrames);
    state.counters["voice_ms"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * voiceCount * periodMs,
        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MezclarVoces)
    ->ArgNames({"voices", "output_hz"})
    ->ArgsProduct({{16, 32, 64}, {22050, 44100}});

}  // namespace
