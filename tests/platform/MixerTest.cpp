/*
 * Drives the software mixer by hand and checks the samples, cursors and events that come out. A
 * manual output owns the mixer, and time passes only when a test calls Mix, so each result is
 * exact to the frame. Tests fill a buffer through Lock and Unlock, set it up, call Play and then
 * look at the interleaved stereo output. Cursors, offsets and sizes are in bytes while Mix counts
 * frames, so in the 16-bit mono buffers used most here one frame is 2 bytes. The last test mixes
 * on a second thread while the first one controls the buffers.
 */
#include "platform/Mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/Audio.h"
#include "platform/Threads.h"

namespace {

using plat::LockedRange;
using plat::Notification;
using plat::PcmFormat;
using plat::SoundBuffer;

// The output and the default buffer format share this rate, so such a buffer moves one frame for
// each output frame and its samples come out without interpolation.
constexpr uint32_t kRate = 22050;
const PcmFormat kMono16{1, kRate, 16};

// Samples are little-endian in the buffer, written byte by byte.
void WriteSamples16(SoundBuffer& buffer, const std::vector<int16_t>& samples) {
    LockedRange range;
    ASSERT_TRUE(buffer.LockAll(range));
    // The samples must fill the buffer exactly, because the loop below writes without any further
    // bounds check.
    ASSERT_EQ(range.firstBytes, samples.size() * 2);
    for (size_t i = 0; i < samples.size(); i++) {
        // Going through the unsigned type gives the two's complement bits: -1000 is 0xFC18 and is
        // stored as 0x18, 0xFC.
        const auto bits = static_cast<uint16_t>(samples[i]);
        range.first[2 * i] = static_cast<uint8_t>(bits & 0xFF);
        range.first[2 * i + 1] = static_cast<uint8_t>(bits >> 8);
    }
    EXPECT_TRUE(buffer.Unlock(range));
}

// The mix is interleaved, left before right, so frame 3 lies at indexes 6 and 7.
int16_t Left(const std::vector<int16_t>& mix, size_t frame) { return mix[2 * frame]; }
int16_t Right(const std::vector<int16_t>& mix, size_t frame) { return mix[2 * frame + 1]; }

// Counts the signals an event took, without waiting.
int Signals(plat::Event& event) {
    // The loop ends because a successful Wait takes the signal. With an event that stayed set it
    // would run forever.
    int count = 0;
    while (event.Wait(0)) count++;
    return count;
}

// Googletest builds a new fixture for each test, so every test has its own output and mixer and no
// voice carries over.
class MixerTest : public testing::Test {
protected:
    // A 16-bit buffer holding the samples (one per frame when mono).
    std::unique_ptr<SoundBuffer> Buffer(const std::vector<int16_t>& samples,
                                        const PcmFormat& format = kMono16) {
        auto buffer =
            GetMixer().CreateBuffer(format, static_cast<uint32_t>(samples.size() * 2));
        // ASSERT_NE cannot be used in a function that returns a value, so a failure is only
        // recorded and the caller gets null.
        EXPECT_NE(buffer, nullptr);
        if (buffer) WriteSamples16(*buffer, samples);
        return buffer;
    }
    std::unique_ptr<SoundBuffer> Constant(int16_t value, uint32_t frames) {
        return Buffer(std::vector<int16_t>(frames, value));
    }
    plat::Mixer& GetMixer() { return output->GetMixer(); }
    std::vector<int16_t> Mix(uint32_t frames) { return output->Mix(frames); }

    // The buffers are locals of the test bodies, so they normally go before this output does.
    // BuffersOutliveTheirOutput turns that order round on purpose.
    std::unique_ptr<plat::ManualAudioOutput> output = plat::ManualAudioOutput::Open(kRate);
};

TEST_F(MixerTest, VolumeAndPanScaleTheSidesByTenToTheHundredthsOfDbOver2000) {
    // The gain is 10^(v/2000): -600 gives 10^-0.3 = 0.501 and -5000 gives 10^-2.5 = 0.0032. Pan
    // only lowers the side it moves away from, and its gain multiplies that of the volume. At the
    // clamp of -10000 a sample of 10000 becomes 0.1, which the tolerance of 1.5 accepts as 0.
    const struct {
        int32_t volume;
        int32_t pan;
        double left;
        double right;
    } cases[] = {
        {0, 0, 1.0, 1.0},
        {-600, 0, 0.501, 0.501},
        {0, 5000, 0.0032, 1.0},
        {0, -5000, 1.0, 0.0032},
        {-600, 5000, 0.501 * 0.0032, 0.501},
        {-20000, 0, 0.0, 0.0},     // clamped to -10000: a gain of 0.00001
        {0, 20000, 0.0, 1.0},      // clamped to the right end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << ", pan " << c.pan);
        // The buffer dies at the end of each round and so leaves the mix; otherwise the cases
        // would add up.
        auto buffer = Constant(10000, 256);
        buffer->SetVolume(c.volume);
        buffer->SetPan(c.pan);
        buffer->Play(true);
        const std::vector<int16_t> mix = Mix(64);
        // The first and last frames must match alike, so a new gain holds from the first frame and
        // does not fade in.
        for (size_t frame : {0, 63}) {
            EXPECT_NEAR(Left(mix, frame), 10000 * c.left, 1.5);
            EXPECT_NEAR(Right(mix, frame), 10000 * c.right, 1.5);
        }
    }
}

TEST_F(MixerTest, SettingsAreClampedAndReadBack) {
    auto buffer = Constant(0, 16);
    buffer->SetVolume(-20000);
    buffer->SetPan(-20000);
    EXPECT_EQ(buffer->Volume(), plat::kVolumeMin);
    EXPECT_EQ(buffer->Pan(), plat::kPanLeft);
    // Volume can only attenuate: anything above the maximum is brought down to it.
    buffer->SetVolume(5);
    buffer->SetPan(20000);
    EXPECT_EQ(buffer->Volume(), plat::kVolumeMax);
    EXPECT_EQ(buffer->Pan(), plat::kPanRight);

    // kFrequencyOriginal is a request for the buffer's own rate, so it reads back as kRate and not
    // as itself. The limits 100 and 200000 are accepted unchanged, while values outside them are
    // clamped, not refused.
    const struct {
        uint32_t wanted;
        uint32_t used;
    } frequencies[] = {
        {plat::kFrequencyOriginal, kRate}, {44100, 44100}, {50, plat::kFrequencyMin},
        {300000, plat::kFrequencyMax},    {100, 100},     {200000, 200000},
    };
    for (const auto& f : frequencies) {
        buffer->SetFrequency(f.wanted);
        EXPECT_EQ(buffer->Frequency(), f.used) << "wanted " << f.wanted;
    }
}

// The frames played are 200 * frequency / 22050, so 44100 gives 400. A frequency that is set
// replaces the buffer's own rate and does not multiply it: the 11025 Hz buffer set to 44100 also
// plays 400. With 1000 frames no case reaches the end, where the cursor would rewind.
TEST_F(MixerTest, VoiceFrequencyDecidesHowFarTheCursorMoves) {
    const struct {
        uint32_t bufferRate;
        uint32_t frequency;
        uint32_t framesPlayed;  // in 200 output frames at 22,050 Hz
    } cases[] = {
        {11025, plat::kFrequencyOriginal, 100},
        {22050, plat::kFrequencyOriginal, 200},
        {22050, 11025, 100},
        {11025, 44100, 400},
        {44100, plat::kFrequencyOriginal, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bufferRate << " Hz at " << c.frequency);
        auto buffer = Buffer(std::vector<int16_t>(1000, 1), {1, c.bufferRate, 16});
        buffer->SetFrequency(c.frequency);
        buffer->Play(false);
        Mix(200);
        EXPECT_EQ(buffer->PlayCursor(), c.framesPlayed * 2);
    }
}

TEST_F(MixerTest, ResamplingInterpolatesBetweenFrames) {
    // Half speed: every second output frame falls halfway between two frames.
    auto buffer = Buffer({0, 1000, -1000, 3000}, {1, 11025, 16});
    buffer->Play(false);
    const std::vector<int16_t> mix = Mix(10);
    // The positions are 0, 0.5, 1, 1.5 and so on. At 1.5 the value is (1000 - 1000) / 2 = 0 and at
    // 2.5 it is (-1000 + 3000) / 2 = 1000. At 3.5 there is no next frame, so the last one is held,
    // and from 4 on the voice has ended.
    const int16_t expected[] = {0, 500, 1000, 0, -1000, 1000, 3000, 3000, 0, 0};
    for (size_t frame = 0; frame < 10; frame++) {
        EXPECT_EQ(Left(mix, frame), expected[frame]) << "frame " << frame;
    }
    EXPECT_FALSE(buffer->IsPlaying());
}

TEST_F(MixerTest, LoopingInterpolatesAcrossTheEndIntoTheStart) {
    auto buffer = Buffer({0, 1000}, {1, 11025, 16});
    buffer->Play(true);
    const std::vector<int16_t> mix = Mix(6);
    // At position 1.5 the neighbour of the last frame is frame 0, giving (1000 + 0) / 2 = 500.
    // Holding the last frame as a single play does would give 1000 and a click in the loop.
    const int16_t expected[] = {0, 500, 1000, 500, 0, 500};
    for (size_t frame = 0; frame < 6; frame++) EXPECT_EQ(Left(mix, frame), expected[frame]);
    EXPECT_TRUE(buffer->IsPlaying());
}

TEST_F(MixerTest, SampleLayoutsPlayOnTheRightSides) {
    // 8-bit samples are unsigned around 0x80 and scaled by 256: 0xC0 gives 64 * 256 = 16384, and
    // 0xFF gives 127 * 256 = 32512. 16-bit samples are signed and little-endian, so 0x00, 0x80 is
    // -32768. Mono goes to both sides; in stereo the first sample of a frame is the left one.
    const struct {
        PcmFormat format;
        std::vector<uint8_t> bytes;  // one frame
        int16_t left;
        int16_t right;
    } cases[] = {
        {{1, kRate, 8}, {0xC0}, 16384, 16384},
        {{1, kRate, 8}, {0x00}, -32768, -32768},
        {{2, kRate, 8}, {0x80, 0xFF}, 0, 32512},
        {{1, kRate, 16}, {0x34, 0x12}, 0x1234, 0x1234},
        {{2, kRate, 16}, {0x00, 0x80, 0xFF, 0x7F}, -32768, 32767},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format.channels << " channels, "
                                        << c.format.bitsPerSample << " bits");
        auto buffer = GetMixer().CreateBuffer(c.format, static_cast<uint32_t>(c.bytes.size()));
        ASSERT_NE(buffer, nullptr);
        LockedRange range;
        ASSERT_TRUE(buffer->LockAll(range));
        std::copy(c.bytes.begin(), c.bytes.end(), range.first);
        ASSERT_TRUE(buffer->Unlock(range));
        buffer->Play(true);
        const std::vector<int16_t> mix = Mix(1);
        EXPECT_EQ(Left(mix, 0), c.left);
        EXPECT_EQ(Right(mix, 0), c.right);
    }
}

// Silence depends on the format: it is 0x80 in 8 bits, and memory filled with 0 would play as
// -32768. The 16-bit buffer has only 4 frames, so looping carries it through all 8.
TEST_F(MixerTest, NewBuffersHoldSilence) {
    auto eightBit = GetMixer().CreateBuffer({1, kRate, 8}, 8);
    auto sixteenBit = GetMixer().CreateBuffer(kMono16, 8);
    eightBit->Play(true);
    sixteenBit->Play(true);
    for (int16_t sample : Mix(8)) EXPECT_EQ(sample, 0);
}

TEST_F(MixerTest, VoicesAddUpAndSaturate) {
    auto high = Constant(30000, 16);
    auto alsoHigh = Constant(30000, 16);
    auto low = Constant(-30000, 16);
    auto alsoLow = Constant(-30000, 16);
    high->Play(true);
    low->Play(true);
    EXPECT_EQ(Left(Mix(1), 0), 0);
    alsoHigh->Play(true);
    // The sum of all voices is what counts: 30000 - 30000 + 30000. Clamping after each voice could
    // give 32767 - 30000 = 2767, depending on their order.
    EXPECT_EQ(Left(Mix(1), 0), 30000);
    low->Stop();
    // Now the sum is 60000, which must stop at the largest sample instead of wrapping to a
    // negative one.
    EXPECT_EQ(Left(Mix(1), 0), 32767);
    high->Stop();
    alsoHigh->Stop();
    low->Play(true);
    alsoLow->Play(true);
    EXPECT_EQ(Right(Mix(1), 0), -32768);
}

TEST_F(MixerTest, AnOffsetSignalsOncePerPass) {
    plat::Event atMiddle;
    plat::Event atStart;
    auto buffer = Constant(0, 100);
    // Offset 100 is frame 50 of the 100, so the 300 frames mixed below pass each offset three
    // times.
    const Notification notifications[] = {{100, &atMiddle}, {0, &atStart}};
    ASSERT_TRUE(buffer->SetNotifications(notifications, 2));
    buffer->Play(true);
    int middle = 0;
    int start = 0;
    // One frame at a time, so a second signal within one pass would be seen.
    for (int frame = 0; frame < 300; frame++) {
        Mix(1);
        middle += Signals(atMiddle);
        start += Signals(atStart);
        if (frame == 0) {
            EXPECT_EQ(start, 1) << "offset 0 signals as play leaves it";
        }
        // The signal comes with the step that leaves frame 50, not with the one that arrives
        // there, just as offset 0 signals in the very first step.
        if (frame == 50) {
            EXPECT_EQ(middle, 1);
        }
    }
    EXPECT_EQ(middle, 3);
    EXPECT_EQ(start, 3);
}

TEST_F(MixerTest, OffsetsSignalWhenAnyStepPassesThem) {
    plat::Event event;
    const struct {
        uint32_t frames;
        uint32_t frequency;
        uint32_t cursor;
        uint32_t offset;
        uint32_t mixed;
        bool signalled;
    } cases[] = {
        {100, kRate, 0, 2, 1000, true},        // many passes in one call
        {4, 200000, 4, 2, 1, true},            // passed only by a step longer than the buffer
        {4, 200000, 4, 6, 1, true},
        // 512 frames at 100 Hz move the cursor from frame 0 to frame 2: frame 1 is passed, the
        // frame the cursor stands on and those after it are not.
        {1000, plat::kFrequencyMin, 0, 2, 512, true},
        {1000, plat::kFrequencyMin, 0, 4, 512, false},
        {1000, plat::kFrequencyMin, 0, 100, 512, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames at " << c.frequency
                                        << ", offset " << c.offset);
        auto buffer = Constant(0, c.frames);
        const Notification notification{c.offset, &event};
        ASSERT_TRUE(buffer->SetNotifications(&notification, 1));
        ASSERT_TRUE(buffer->SetPlayCursor(c.cursor));
        buffer->SetFrequency(c.frequency);
        buffer->Play(true);
        Mix(c.mixed);
        // The cases share the event, so this Wait must also leave it clear, even after the ten
        // passes of the first case. A signal left over would spoil the cases that expect none.
        EXPECT_EQ(event.Wait(0), c.signalled);
    }
}

TEST_F(MixerTest, StopSignalsTheStopEventAndKeepsTheCursor) {
    plat::Event stopped;
    auto buffer = Constant(100, 1000);
    const Notification notification{plat::kNotifyAtStop, &stopped};
    ASSERT_TRUE(buffer->SetNotifications(&notification, 1));
    buffer->Play(true);
    Mix(10);
    EXPECT_FALSE(stopped.Wait(0));
    buffer->Stop();
    EXPECT_TRUE(stopped.Wait(0));
    EXPECT_FALSE(buffer->IsPlaying());
    // Ten frames of 2 bytes each.
    EXPECT_EQ(buffer->PlayCursor(), 20u);
    buffer->Stop();
    EXPECT_FALSE(stopped.Wait(0)) << "a stopped buffer stops no more";
    // This Mix must not move the cursor of the stopped buffer, or the next check would find 24
    // instead of 22.
    EXPECT_EQ(Left(Mix(1), 0), 0);
    buffer->Play(false);
    Mix(1);
    EXPECT_EQ(buffer->PlayCursor(), 22u) << "play goes on from the cursor";
}

TEST_F(MixerTest, ASinglePlayStopsAtItsEndAndRewinds) {
    plat::Event stopped;
    plat::Event last;
    auto buffer = Constant(100, 10);
    // Byte 18 is the start of frame 9, the last one. Its signal and the stop signal must both come
    // from the same Mix call.
    const Notification notifications[] = {{plat::kNotifyAtStop, &stopped}, {18, &last}};
    ASSERT_TRUE(buffer->SetNotifications(notifications, 2));
    buffer->Play(false);
    const std::vector<int16_t> mix = Mix(12);
    EXPECT_EQ(Left(mix, 9), 100);
    // The buffer ends after frame 9, and the rest of the same call is filled with silence.
    EXPECT_EQ(Left(mix, 10), 0);
    EXPECT_TRUE(last.Wait(0));
    EXPECT_TRUE(stopped.Wait(0));
    EXPECT_FALSE(buffer->IsPlaying());
    EXPECT_EQ(buffer->PlayCursor(), 0u);
}

TEST_F(MixerTest, PlayingAgainOnlyChangesTheLoopingFlag) {
    auto buffer = Constant(100, 10);
    buffer->Play(true);
    Mix(4);
    // A second Play neither rewinds nor restarts: the cursor stays at 4 frames, 8 bytes, and the 6
    // frames left run to the end, where the voice now stops.
    buffer->Play(false);
    EXPECT_FALSE(buffer->IsLooping());
    EXPECT_EQ(buffer->PlayCursor(), 8u);
    Mix(6);
    EXPECT_FALSE(buffer->IsPlaying());
}

TEST_F(MixerTest, CursorsMoveInWholeFrames) {
    auto buffer = Constant(0, 4000);
    EXPECT_EQ(buffer->WriteCursor(), buffer->PlayCursor()) << "a stopped buffer is not read";
    // 1001 falls inside a frame and is rounded down to its start. 8000 is the size of the buffer,
    // one past the last byte, so it is refused and the cursor stays where it was.
    ASSERT_TRUE(buffer->SetPlayCursor(1001));
    EXPECT_EQ(buffer->PlayCursor(), 1000u);
    EXPECT_FALSE(buffer->SetPlayCursor(8000));
    EXPECT_EQ(buffer->PlayCursor(), 1000u);
    // Half the output rate, so a period consumes half as many buffer frames as it has output
    // frames.
    buffer->SetFrequency(11025);
    buffer->Play(true);
    // The next period reads 256 frames and interpolates towards one more.
    EXPECT_EQ(buffer->WriteCursor(), 1000u + 257 * 2);
    // Byte 7996 is frame 3998, and 3998 + 257 - 4000 = 255 gives byte 510.
    ASSERT_TRUE(buffer->SetPlayCursor(7996));
    EXPECT_EQ(buffer->WriteCursor(), (3998u + 257 - 4000) * 2) << "wraps like the play cursor";
}

TEST_F(MixerTest, LockGivesTheRangeWrappingToTheStart) {
    auto buffer = Constant(0, 50);
    // The buffer has 100 bytes. 20 bytes from 90 split into 10 up to the end and 10 from the
    // start, and the odd offset 99 shows that ranges need not begin on a frame. An offset equal to
    // the size, a size above it and a size of 0 are all refused.
    const struct {
        uint32_t offset;
        uint32_t size;
        bool locks;
        uint32_t firstBytes;
        uint32_t secondBytes;
    } cases[] = {
        {0, 100, true, 100, 0},   {10, 20, true, 20, 0},    {90, 20, true, 10, 10},
        {99, 100, true, 1, 99},   {100, 1, false, 0, 0},    {0, 101, false, 0, 0},
        {10, 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << ", size " << c.size);
        LockedRange range;
        ASSERT_EQ(buffer->Lock(c.offset, c.size, range), c.locks);
        if (!c.locks) continue;
        EXPECT_EQ(range.firstBytes, c.firstBytes);
        EXPECT_EQ(range.secondBytes, c.secondBytes);
        EXPECT_EQ(range.second != nullptr, c.secondBytes > 0);
        EXPECT_TRUE(buffer->Unlock(range));
    }
    LockedRange whole;
    ASSERT_TRUE(buffer->LockAll(whole));
    // Taken while the whole buffer is still locked, so locks may overlap. Both parts point into
    // the same memory and not to a copy.
    LockedRange wrapped;
    ASSERT_TRUE(buffer->Lock(90, 20, wrapped));
    EXPECT_EQ(wrapped.first, whole.first + 90);
    EXPECT_EQ(wrapped.second, whole.first);
}

TEST_F(MixerTest, UnlockRefusesRangesOfOtherMemory) {
    auto buffer = Constant(0, 50);
    auto other = Constant(0, 50);
    LockedRange mine;
    LockedRange theirs;
    ASSERT_TRUE(buffer->Lock(90, 20, mine));
    ASSERT_TRUE(other->LockAll(theirs));
    EXPECT_FALSE(buffer->Unlock(theirs));
    LockedRange tooLong = mine;
    // The range begins at byte 90, so its first part can hold 10 bytes at most; 11 would run past
    // the end.
    tooLong.firstBytes = 11;
    EXPECT_FALSE(buffer->Unlock(tooLong));
    LockedRange lostSecond = mine;
    // secondBytes still says 10, so a null pointer no longer matches the range.
    lostSecond.second = nullptr;
    EXPECT_FALSE(buffer->Unlock(lostSecond));
    EXPECT_FALSE(buffer->Unlock(LockedRange{}));
}

TEST_F(MixerTest, DuplicatesShareMemoryButPlayOnTheirOwn) {
    auto original = Constant(1000, 100);
    original->SetVolume(-600);
    original->SetFrequency(11025);
    auto duplicate = original->Duplicate();
    ASSERT_NE(duplicate, nullptr);
    EXPECT_EQ(duplicate->Volume(), -600);
    EXPECT_EQ(duplicate->Frequency(), 11025u);
    EXPECT_FALSE(duplicate->IsPlaying());

    // Written through the original after duplicating, so the duplicate can only play these samples
    // if the memory is shared.
    WriteSamples16(*original, std::vector<int16_t>(100, 20000));
    // Settings are copied when the duplicate is made but are separate afterwards: the full 20000
    // below shows the -600 no longer applies to it.
    duplicate->SetVolume(0);
    duplicate->Play(true);
    EXPECT_EQ(Left(Mix(1), 0), 20000);
    EXPECT_FALSE(original->IsPlaying());
    // The duplicate keeps the memory after its original is gone.
    original.reset();
    EXPECT_EQ(Left(Mix(1), 0), 20000);
}

TEST_F(MixerTest, ADestroyedBufferLeavesTheMix) {
    auto stays = Constant(100, 10);
    auto goes = Constant(1000, 10);
    stays->Play(true);
    goes->Play(true);
    EXPECT_EQ(Left(Mix(1), 0), 1100);
    goes.reset();
    EXPECT_EQ(Left(Mix(1), 0), 100);
}

TEST_F(MixerTest, BuffersOutliveTheirOutput) {
    auto buffer = Constant(100, 10);
    buffer->Play(true);
    // The voice is still playing when its output goes. Its settings and state must keep working
    // with nothing left to mix it, and the cursor is still 0 because no frame was ever mixed.
    output.reset();
    EXPECT_TRUE(buffer->IsPlaying());
    buffer->SetVolume(-100);
    buffer->Stop();
    EXPECT_EQ(buffer->PlayCursor(), 0u);
}

TEST(Mixer, RefusesFormatsSizesAndFrequenciesItCannotPlay) {
    // The limits themselves are accepted; one below the least or one above the greatest gives
    // null.
    EXPECT_EQ(plat::Mixer::Create(plat::kOutputFrequencyMin - 1), nullptr);
    EXPECT_EQ(plat::Mixer::Create(plat::kOutputFrequencyMax + 1), nullptr);
    ASSERT_NE(plat::Mixer::Create(plat::kOutputFrequencyMax), nullptr);
    auto mixer = plat::Mixer::Create(plat::kOutputFrequencyMin);
    ASSERT_NE(mixer, nullptr);

    // A buffer needs room for at least one frame: 16-bit stereo takes 4 bytes, so 3 are refused.
    // Unlike SetFrequency, which clamps, creation refuses a rate outside the limits.
    const struct {
        PcmFormat format;
        uint32_t bytes;
        bool made;
    } cases[] = {
        {{1, kRate, 16}, 2, true},
        {{2, kRate, 8}, 2, true},
        {{2, plat::kFrequencyMin, 16}, 4, true},
        {{2, plat::kFrequencyMax, 16}, 4, true},
        {{1, kRate, 16}, 1, false},      // less than a frame
        {{2, kRate, 16}, 3, false},
        {{1, kRate, 16}, 0, false},
        {{1, kRate, 16}, plat::kBufferBytesMax + 1, false},
        {{0, kRate, 16}, 4, false},
        {{3, kRate, 16}, 6, false},
        {{1, kRate, 24}, 3, false},
        {{1, kRate, 0}, 4, false},
        {{1, plat::kFrequencyMin - 1, 16}, 4, false},
        {{1, plat::kFrequencyMax + 1, 16}, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format.channels << " channels, "
                                        << c.format.bitsPerSample << " bits, "
                                        << c.format.samplesPerSecond << " Hz, " << c.bytes);
        EXPECT_EQ(mixer->CreateBuffer(c.format, c.bytes) != nullptr, c.made);
    }
}

TEST_F(MixerTest, NotificationsRefuseNullEventsAndOffsetsBeyondTheBuffer) {
    plat::Event event;
    auto buffer = Constant(0, 10);
    // Byte 19 is the last of the 20 and lies inside frame 9. It is valid although it is not the
    // start of a frame, and it signals when that frame is passed.
    const Notification good{19, &event};
    ASSERT_TRUE(buffer->SetNotifications(&good, 1));
    const Notification beyond{20, &event};
    const Notification noEvent{0, nullptr};
    // A refused call must leave the earlier list whole, which the play below proves. A null list
    // is accepted only with a count of 0.
    EXPECT_FALSE(buffer->SetNotifications(&beyond, 1));
    EXPECT_FALSE(buffer->SetNotifications(&noEvent, 1));
    EXPECT_FALSE(buffer->SetNotifications(nullptr, 1));
    // The good one stays.
    buffer->Play(false);
    Mix(10);
    EXPECT_TRUE(event.Wait(0));
    EXPECT_TRUE(buffer->SetNotifications(nullptr, 0));
}

TEST_F(MixerTest, ControlFromAnotherThreadWhileMixing) {
    std::atomic<bool> done{false};
    std::thread mixing([this, &done] {
        while (!done) Mix(plat::Mixer::kPeriodFrames);
    });
    // Each round creates, changes and destroys two voices while the other thread may be mixing
    // them. The checks in this loop are EXPECT, since an ASSERT would return with the thread still
    // joinable, and destroying it then ends the process.
    for (int round = 0; round < 200; round++) {
        auto buffer = Constant(static_cast<int16_t>(round), 64);
        buffer->SetFrequency(44100);
        buffer->Play(round % 2 == 0);
        auto duplicate = buffer->Duplicate();
        duplicate->Play(true);
        buffer->SetPan(round * 10);
        // 64 frames are 128 bytes, so a cursor read in the middle of a mix must still lie inside
        // the buffer.
        EXPECT_LT(buffer->PlayCursor(), 128u);
    }
    // Must come before the join, because the mixing loop ends only when it sees this flag.
    done = true;
    mixing.join();
}

}  // namespace
