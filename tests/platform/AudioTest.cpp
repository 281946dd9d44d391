/*
 * Plays a known sample pattern through outputs opened on SDL's dummy and disk drivers, and through
 * the manual output that moves on when Mix is called. PatternBuffer fills a mixer buffer and ties
 * an event to its stop, so a test can wait for the end of the sound instead of sleeping. The
 * driver is chosen through an environment variable, which must be set before the output is opened
 * or devices are listed.
 */
#include "platform/Audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "EntornoTemporal.h"
#include "platform/Threads.h"

namespace {

using plat::Notification;
using plat::SoundBuffer;

// Buffers and outputs share this rate, so samples come out of the mix one for one and can be
// compared exactly.
constexpr uint32_t kRate = 22050;
// Long enough for any driver thread to get going; the waits end as soon as the sound does.
constexpr uint32_t kPatienceMs = 10000;

// A distinct, never silent sample for each frame.
int16_t PatternSample(size_t frame) { return static_cast<int16_t>(1000 + (frame * 7) % 20000); }

// A 16-bit mono buffer at the output rate holding the pattern, with an event for its stop.
std::unique_ptr<SoundBuffer> PatternBuffer(plat::Mixer& mixer, uint32_t frames,
                                           plat::Event& stopped) {
    // Mono at 16 bits takes two bytes per frame, hence frames * 2. Any step that fails gives null,
    // which callers assert on.
    auto buffer = mixer.CreateBuffer({1, kRate, 16}, frames * 2);
    if (!buffer) return nullptr;
    plat::LockedRange range;
    if (!buffer->LockAll(range)) return nullptr;
    for (uint32_t i = 0; i < frames; i++) {
        const auto bits = static_cast<uint16_t>(PatternSample(i));
        // Samples go in low byte first.
        range.first[2 * i] = static_cast<uint8_t>(bits & 0xFF);
        range.first[2 * i + 1] = static_cast<uint8_t>(bits >> 8);
    }
    // The buffer gets a pointer to the caller's event, so the event has to outlive it. The tests
    // declare the event before the buffer for that reason.
    const Notification notification{plat::kNotifyAtStop, &stopped};
    if (!buffer->Unlock(range) || !buffer->SetNotifications(&notification, 1)) return nullptr;
    return buffer;
}

TEST(AudioOutput, PlaysASoundToItsEndOnTheDummyDriver) {
    EntornoTemporal driver("SDL_AUDIODRIVER", "dummy");
    std::string error;
    auto output = plat::OpenAudioOutput("", kRate, &error);
    ASSERT_NE(output, nullptr) << error;
    EXPECT_EQ(output->Frequency(), kRate);
    plat::Event stopped;
    // 22050 / 20 gives 1102 frames, about 50 ms of sound.
    auto buffer = PatternBuffer(output->GetMixer(), kRate / 20, stopped);
    ASSERT_NE(buffer, nullptr);
    buffer->Play(false);
    EXPECT_TRUE(stopped.Wait(kPatienceMs));
    EXPECT_FALSE(buffer->IsPlaying());
}

TEST(AudioOutput, OpensDevicesByTheirListedNamesOnly) {
    EntornoTemporal driver("SDL_AUDIODRIVER", "dummy");
    const std::vector<std::string> names = plat::AudioOutputDeviceNames();
    ASSERT_FALSE(names.empty());
    EXPECT_NE(plat::OpenAudioOutput(names.front(), kRate), nullptr);
    std::string error;
    EXPECT_EQ(plat::OpenAudioOutput("No such card", kRate, &error), nullptr);
    EXPECT_NE(error.find("does not open"), std::string::npos) << error;
}

TEST(AudioOutput, FrequenciesOutsideTheRangeOpenNothing) {
    EntornoTemporal driver("SDL_AUDIODRIVER", "dummy");
    // Both ends of the range are included, so the values just outside them are tried as well. The
    // real output and the manual one must agree on the limits.
    const struct {
        uint32_t frequency;
        bool opens;
    } cases[] = {
        {plat::kOutputFrequencyMin - 1, false},
        {plat::kOutputFrequencyMin, true},
        {plat::kOutputFrequencyMax, true},
        {plat::kOutputFrequencyMax + 1, false},
        {0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frequency);
        std::string error;
        EXPECT_EQ(plat::OpenAudioOutput("", c.frequency, &error) != nullptr, c.opens);
        // The error text is written on failure alone. An output that opens leaves it empty.
        EXPECT_EQ(error.empty(), c.opens) << error;
        auto manual = plat::ManualAudioOutput::Open(c.frequency);
        ASSERT_EQ(manual != nullptr, c.opens);
        if (manual) {
            EXPECT_EQ(manual->Frequency(), c.frequency);
        }
    }
}

TEST(AudioOutput, WithoutAnAudioDriverNothingOpensAndNoDeviceIsListed) {
    EntornoTemporal driver("SDL_AUDIODRIVER", "nonexistent");
    std::string error;
    EXPECT_EQ(plat::OpenAudioOutput("", kRate, &error), nullptr);
    EXPECT_NE(error.find("no audio driver"), std::string::npos) << error;
    EXPECT_TRUE(plat::AudioOutputDeviceNames().empty());
}

// ALSA names every failed probe in lines of its own (a dozen for a machine without a card): the
// reason reaches the caller, the terminal stays clean.
TEST(AudioOutput, TheSoundSystemsOwnErrorLinesStayOffTheTerminal) {
    EntornoTemporal driver("SDL_AUDIODRIVER", "alsa");
    testing::internal::CaptureStderr();
    std::string error;
    // Reduced to a bool, so an output that did open would be closed again while stderr is still
    // being captured. The made-up name fails with or without a sound card.
    const bool opened = plat::OpenAudioOutput("No such card", kRate, &error) != nullptr;
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(opened);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(printed, "");
}

TEST(AudioOutput, TheDiskDriverRecordsTheMixedSamples) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("varnholt-audio-" + std::to_string(plat::CurrentThreadId()) + ".raw");
    const uint32_t frames = kRate / 10;
    {
        // The output and both variables live in this inner scope. Leaving it closes the output, so
        // the file is read below once the driver has finished with it.
        EntornoTemporal driver("SDL_AUDIODRIVER", "disk");
        EntornoTemporal target("SDL_DISKAUDIOFILE", file.c_str());
        std::string error;
        auto output = plat::OpenAudioOutput("", kRate, &error);
        ASSERT_NE(output, nullptr) << error;
        plat::Event stopped;
        auto buffer = PatternBuffer(output->GetMixer(), frames, stopped);
        ASSERT_NE(buffer, nullptr);
        // Panned fully right so the two channels can be told apart in the file: zeros on the left,
        // the pattern at full level on the right.
        buffer->SetPan(plat::kPanRight);
        buffer->Play(false);
        ASSERT_TRUE(stopped.Wait(kPatienceMs));
    }
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    in.close();
    std::filesystem::remove(file);

    // Silence until the sound started, then the pattern on the right side only.
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); i++) {
        const auto bits = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
        samples[i] = static_cast<int16_t>(bits);
    }
    // The pattern runs from 1000 to 20999 and is never 0, so the first non-zero sample is frame 0
    // of the sound, however much silence the driver wrote before it.
    const auto start = std::find_if(samples.begin(), samples.end(), [](int16_t s) { return s; });
    ASSERT_NE(start, samples.end());
    const auto first = static_cast<size_t>(start - samples.begin());
    // Samples alternate left and right, so an odd index is a right one. It also means first is at
    // least 1, which keeps first - 1 below in range.
    ASSERT_EQ(first % 2, 1u) << "the first sound is on the right";
    ASSERT_GE(samples.size(), first + 2 * frames);
    for (size_t frame = 0; frame < frames; frame++) {
        ASSERT_EQ(samples[first - 1 + 2 * frame], 0) << "left of frame " << frame;
        ASSERT_EQ(samples[first + 2 * frame], PatternSample(frame)) << "right of frame " << frame;
    }
}

TEST(ManualAudioOutput, AdvancesOnlyWhenMixed) {
    auto output = plat::ManualAudioOutput::Open(kRate);
    ASSERT_NE(output, nullptr);
    plat::Event stopped;
    auto buffer = PatternBuffer(output->GetMixer(), 1000, stopped);
    ASSERT_NE(buffer, nullptr);
    buffer->Play(false);
    // Real time passes here without a call to Mix, so the sound must not move.
    EXPECT_FALSE(stopped.Wait(20));
    EXPECT_EQ(buffer->PlayCursor(), 0u);
    // 1200 stereo frames give 2400 samples. The sound fills frames 0 to 999, so index 2 * 999
    // holds its last sample and 2 * 1000 is silent.
    const std::vector<int16_t> mix = output->Mix(1200);
    ASSERT_EQ(mix.size(), 2400u);
    EXPECT_EQ(mix[2 * 999], PatternSample(999));
    EXPECT_EQ(mix[2 * 1000], 0);
    // A wait of 0 is enough because the stop is signalled before Mix returns.
    EXPECT_TRUE(stopped.Wait(0));
}

}  // namespace
