/*
 * Checks how samples and streams are laid out in output buffers by reading the buffers back as
 * bytes. Samples are split at their loop points or kept whole, and compressed ones are decoded on
 * request. A stream uses one buffer in two halves: most stream cases refill the halves by hand and
 * follow the read position as it wraps at a loop or runs into silence. The last case leaves the
 * refills to the notify thread while it mixes the output. Loop points are frames for Sample and
 * bytes for TPlayValues.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/Mixer.h"
#include "sound/CargadorStreamWAVs.h"
#include "sound/EntornoAuralis.h"
#include "sound/SoundChannel.h"
#include "sound/SoundBuffer.h"
#include "sound/StreamSoundBuffer.h"

namespace {

using prueba::EntornoDispositivo;
using prueba::PcmPatron;

// The bytes an output buffer holds.
std::string Contenido(const plat::SoundBuffer* buffer) {
    plat::LockedRange rango;
    // A missing buffer or a failed lock reads as an empty string, so a comparison with real
    // contents fails instead of crashing.
    if (buffer == nullptr || !buffer->LockAll(rango)) {
        return {};
    }
    std::string bytes(reinterpret_cast<const char*>(rango.first), rango.firstBytes);
    (void)buffer->Unlock(rango);
    return bytes;
}

class SoundBufferTest : public EntornoDispositivo {};

TEST_F(SoundBufferTest, APartialLoopSplitsTheSampleIntoStartAndLoopParts) {
    // 16-bit stereo at 22,050 Hz: the start part runs min(44,100, loop length) bytes past the
    // loop start.
    const std::string bytes = PcmPatron(24000, 2);
    // A frame is 4 bytes, so the loop runs from byte 48,000 to 80,000. Its 32,000 bytes are under
    // the 44,100 cap, so the start part takes them all and the loop part holds them again. The
    // real start length, 47,996, is one frame short of the loop start.
    CSoundBuffer* sample = Sample(bytes, 2, 12000, 20000);
    ASSERT_NE(sample->GetDSBufferLoop(), nullptr);
    EXPECT_EQ(Contenido(sample->GetDSBuffer()), bytes.substr(0, 80000));
    EXPECT_EQ(Contenido(sample->GetDSBufferLoop()), bytes.substr(48000, 32000));
    uint32_t inicio = 0, fin = 0;
    sample->GetLoopInfo(inicio, fin);
    EXPECT_EQ(inicio, 48000u);
    EXPECT_EQ(fin, 80000u);
    EXPECT_EQ(sample->GetRealLenghtBufferIni(), 47996u);
    EXPECT_EQ(sample->GetBufferBytes(), 96000u);

    // A long loop: the start part runs two seconds' worth of bytes past the loop start.
    CSoundBuffer* largo = Sample(PcmPatron(40000, 2), 2, 1000, 39000);
    // This loop is 38,000 frames, 152,000 bytes, so the 44,100 cap decides where the start part
    // ends.
    EXPECT_EQ(largo->GetDSBuffer()->Bytes(), 4000u + 44100u);
    EXPECT_EQ(largo->GetDSBufferLoop()->Bytes(), 152000u);
}

TEST_F(SoundBufferTest, SamplesWhoseLoopCoversThemOrIsInvalidStayWhole) {
    struct Caso {
        const char* nombre;
        int32_t inicio;
        int32_t fin;
    };
    // Frame 99 is the last of 100, so a loop from 0 or -1 to 99 counts as the whole sound.
    // Reversed, empty or out-of-range pairs are treated as no loop rather than clipped.
    for (const Caso& caso : {Caso{"no loop", -1, -1}, Caso{"whole sound", 0, 99},
                             Caso{"whole from -1", -1, 99}, Caso{"start after end", 50, 40},
                             Caso{"end past the sound", 10, 140}, Caso{"negative start", -5, 50},
                             Caso{"empty loop", 30, 30}}) {
        const std::string bytes = PcmPatron(100, 2);
        CSoundBuffer* sample = Sample(bytes, 2, caso.inicio, caso.fin);
        EXPECT_EQ(sample->GetDSBufferLoop(), nullptr) << caso.nombre;
        EXPECT_EQ(Contenido(sample->GetDSBuffer()), bytes) << caso.nombre;
        uint32_t inicio = 0, fin = 0;
        sample->GetLoopInfo(inicio, fin);
        EXPECT_EQ(inicio, 0u) << caso.nombre;
        // The reported end is the start of the last frame: 99 * 4 = 396, not 400.
        EXPECT_EQ(fin, 396u) << caso.nombre;
    }
}

TEST_F(SoundBufferTest, ALoopFromTheFirstFrameStartsWithTwoSilentFrames) {
    const std::string bytes = PcmPatron(100, 2, 1);
    CSoundBuffer* sample = Sample(bytes, 2, 0, 50);
    ASSERT_NE(sample->GetDSBufferLoop(), nullptr);
    // With nothing ahead of the loop, the start part is two zero frames, 8 bytes, and its real
    // length is reported as 0.
    EXPECT_EQ(Contenido(sample->GetDSBuffer()), std::string(8, '\0'));
    EXPECT_EQ(Contenido(sample->GetDSBufferLoop()), bytes.substr(0, 200));
    EXPECT_EQ(sample->GetRealLenghtBufferIni(), 0u);
}

TEST_F(SoundBufferTest, ACompressedSampleDecodesOnceIntoAPlainOne) {
    // One mono block: header {0, index 10}, then 0x77: 0, 34, 110.
    const std::string bloque = std::string("\0\0\x0a\0\x77", 5);
    CSoundBuffer* sample = dispositivo->CreateSoundBuffer();
    samples.push_back(sample);
    ASSERT_EQ(sample->InitADPCM(dispositivo->GetIDirectSound(), 6, 1, 5,
                                reinterpret_cast<const uint8_t*>(bloque.data()), 11025, "a.wav",
                                false),
              0);
    EXPECT_TRUE(sample->EstaComprimido());
    EXPECT_EQ(sample->GetBufferBytes(), 5u);
    // There is no output buffer until Descomprimir; up to then GetBufferBytes gives the compressed
    // size.
    EXPECT_EQ(sample->GetDSBuffer(), nullptr);
    ASSERT_EQ(sample->Descomprimir(), 0);
    EXPECT_FALSE(sample->EstaComprimido());
    EXPECT_EQ(sample->GetSamplesPerSec(), 11025u);
    // Index 10 means a step of 19, and code 7 adds 19 + 9 + 4 + 2 = 34. The index then rises by 8
    // to a step of 41, adding 41 + 20 + 10 + 5 = 76, which gives 110.
    EXPECT_EQ(Contenido(sample->GetDSBuffer()), prueba::Pcm16({0, 34, 110}));
    EXPECT_EQ(sample->GetDSBufferLoop(), nullptr);

    // A name of exactly kTamNombreSonido characters is already too long, and the refused call
    // leaves a sample that was good no longer ok.
    const std::string largo(kTamNombreSonido, 'x');
    EXPECT_NE(sample->InitADPCM(dispositivo->GetIDirectSound(), 6, 1, 5,
                                reinterpret_cast<const uint8_t*>(bloque.data()), 11025,
                                largo.c_str(), false),
              0);
    EXPECT_FALSE(sample->IsOk());
}

// ---- Stream buffers, refilled by hand ----

class StreamBufferTest : public EntornoDispositivo {
protected:
    void TearDown() override {
        // The stream goes before the base class tears down. It may be null here, in cases that
        // gave it away or destroyed it themselves.
        dispositivo->DestroyStreamSoundBuffer(stream);
        EntornoDispositivo::TearDown();
    }
    // A stream buffer of the given bytes over a WAV stream of the sound.
    TError Crear(const std::string& sonido, int32_t bytes, uint32_t bits = 16) {
        Escribir("stream.wav", prueba::WavPcm(2, kFrecuencia, bits, sonido));
        // The stream takes over the loader, so the cases do not destroy it. Each call overwrites
        // stream; destroy the previous one first.
        CCargadorStreamWAVs* cargador = CreateCargadorStreamWAVs();
        EXPECT_EQ(cargador->Init("stream.wav", false), 0);
        stream = dispositivo->CreateStreamSoundBuffer();
        return stream->Init(dispositivo, bytes, cargador);
    }
    std::string Mitad(int mitad) {
        const std::string todo = Contenido(stream->GetDSBuffer());
        return todo.substr(mitad == 0 ? 0 : todo.size() / 2, todo.size() / 2);
    }

    CStreamSoundBuffer* stream = nullptr;
};

TEST_F(StreamBufferTest, StartsSilentWaitingForItsFirstPlay) {
    ASSERT_EQ(Crear(PcmPatron(120, 2, 1), 400), 0);
    EXPECT_EQ(stream->GetNumBytesCache(), 400u);
    EXPECT_EQ(stream->GetLongitud(), 480u);
    EXPECT_TRUE(stream->EstaPendienteReinicio());
    EXPECT_EQ(Contenido(stream->GetDSBuffer()), std::string(400, '\0'));
}

TEST_F(StreamBufferTest, SizesAreWholeFramesInEachHalf) {
    // Two halves of whole 4-byte frames make each size a multiple of 8: 401 and 407 drop to 400,
    // and 8 leaves one frame per half. -1 picks the default size.
    for (const auto& [pedidos, tam] : {std::pair{-1, 176400u}, std::pair{401, 400u},
                                       std::pair{407, 400u}, std::pair{8, 8u}}) {
        ASSERT_EQ(Crear(PcmPatron(120, 2), pedidos), 0) << pedidos;
        EXPECT_EQ(stream->GetNumBytesCache(), tam) << pedidos;
        dispositivo->DestroyStreamSoundBuffer(stream);
        stream = nullptr;
    }
}

TEST_F(StreamBufferTest, UnplayableStreamsFailAndTakeTheirLoaderWithThem) {
    // 4 bytes leave less than a frame per half. Further down, -2 is not taken for the default, and
    // 24-bit sound and a null loader are refused.
    EXPECT_NE(Crear(PcmPatron(120, 2), 4), 0);
    dispositivo->DestroyStreamSoundBuffer(stream);
    EXPECT_NE(Crear(PcmPatron(120, 2), -2), 0);
    dispositivo->DestroyStreamSoundBuffer(stream);
    EXPECT_NE(Crear(std::string(360, '\1'), 400, 24), 0);
    dispositivo->DestroyStreamSoundBuffer(stream);
    stream = dispositivo->CreateStreamSoundBuffer();
    EXPECT_NE(stream->Init(dispositivo, 400, nullptr), 0);
}

TEST_F(StreamBufferTest, AStreamWithoutLoopEndsWithASilentPaddedHalfThenReportsTheEnd) {
    const std::string sonido = PcmPatron(120, 2, 1);
    ASSERT_EQ(Crear(sonido, 400), 0);
    EXPECT_FALSE(stream->ActualizarSoundBuffer(0, nullptr));
    EXPECT_FALSE(stream->EstaPendienteReinicio());
    EXPECT_EQ(Mitad(0), sonido.substr(0, 200));
    EXPECT_FALSE(stream->ActualizarSoundBuffer(1, nullptr));
    EXPECT_EQ(Mitad(1), sonido.substr(200, 200));
    // The first two halves used 400 of the 480 bytes, so this one gets the last 80 and then 120 of
    // silence.
    EXPECT_FALSE(stream->ActualizarSoundBuffer(0, nullptr));
    // The sound's last bytes, then silence.
    EXPECT_EQ(Mitad(0).substr(0, 76), sonido.substr(400, 76));
    EXPECT_EQ(Mitad(0).substr(80), std::string(120, '\0'));
    EXPECT_FALSE(stream->HaTerminado());
    // The end is held back while the tail is still to be heard: this refill writes pure silence
    // and sets HaTerminado, and the next one returns true.
    EXPECT_FALSE(stream->ActualizarSoundBuffer(1, nullptr));
    EXPECT_TRUE(stream->HaTerminado());
    EXPECT_EQ(Mitad(1), std::string(200, '\0'));
    EXPECT_TRUE(stream->ActualizarSoundBuffer(0, nullptr));
}

TEST_F(StreamBufferTest, ALoopingStreamWrapsWithinOneRefill) {
    const std::string sonido = PcmPatron(120, 2, 1);
    ASSERT_EQ(Crear(sonido, 400), 0);
    const TPlayValues bucle{80, 280};
    EXPECT_FALSE(stream->ActualizarSoundBuffer(0, &bucle));
    EXPECT_EQ(Mitad(0), sonido.substr(0, 200));
    EXPECT_FALSE(stream->ActualizarSoundBuffer(1, &bucle));
    // From 200 the loop end at 280 gives 80 bytes, then reading resumes at 80 for 120 more and
    // stops at 200. The loop is as long as a half, so later refills end at 200 too.
    EXPECT_EQ(Mitad(1), sonido.substr(200, 80) + sonido.substr(80, 120));
    EXPECT_EQ(stream->GetPosicion(), 200u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(stream->ActualizarSoundBuffer(i % 2, &bucle));
    }
    EXPECT_FALSE(stream->HaTerminado());
}

TEST_F(StreamBufferTest, ALoopPastTheSoundEndsTheHalfInSilence) {
    const std::string sonido = PcmPatron(120, 2, 1);
    ASSERT_EQ(Crear(sonido, 400), 0);
    const TPlayValues bucle{0, 100000};
    EXPECT_FALSE(stream->ActualizarSoundBuffer(0, &bucle));
    EXPECT_FALSE(stream->ActualizarSoundBuffer(1, &bucle));
    // The loop end lies past the sound's 480 bytes, so the data runs out first; the half is padded
    // and does not wrap to the loop start.
    EXPECT_FALSE(stream->ActualizarSoundBuffer(0, &bucle));
    EXPECT_EQ(Mitad(0).substr(0, 80), sonido.substr(400, 80));
    EXPECT_EQ(Mitad(0).substr(80), std::string(120, '\0'));
}

TEST_F(StreamBufferTest, RewindGoesBackToTheLoadersStartOnce) {
    ASSERT_EQ(Crear(PcmPatron(120, 2), 400), 0);
    EXPECT_FALSE(stream->ActualizarSoundBuffer(0, nullptr));
    EXPECT_FALSE(stream->ActualizarSoundBuffer(1, nullptr));
    stream->ResetRewind();
    EXPECT_EQ(stream->GetPosicion(), 0u);
    EXPECT_TRUE(stream->EstaPendienteReinicio());
    EXPECT_FALSE(stream->ActualizarSoundBuffer(0, nullptr));
    // The pending rewind took the stream back to 0 before this refill read one half.
    EXPECT_EQ(stream->GetPosicion(), 200u);
}

// ---- A stream voice on the notify thread ----

TEST_F(StreamBufferTest, AStreamVoicePlaysItsSoundThroughTheRefills) {
    const std::string sonido = PcmPatron(600, 2, 1);
    ASSERT_EQ(Crear(sonido, 400), 0);
    const TPlayValues bucle;
    CSoundChannel* canal = dispositivo->PrepareStreamSoundBuffer(stream, &bucle);
    ASSERT_NE(canal, nullptr);
    CStreamSoundBuffer* propio = stream;
    // Cleared so that TearDown does not destroy the stream as well; propio is used until the
    // channel is destroyed.
    stream = nullptr;  // the voice's now
    EXPECT_TRUE(canal->IsLoopableStream());
    canal->Play();
    // The first half is filled on the notify thread before play starts; each half after that as
    // play enters the other one.
    ASSERT_TRUE(prueba::EsperarQue([&] { return propio->GetPosicion() == 200; }));
    std::vector<int16_t> mezcla;
    for (int mitad = 0; mitad < 6; ++mitad) {
        // Read before mixing: the notify thread may refill while Mezclar runs, and a position
        // taken afterwards could wait for a change already made. The 50 frames mixed are 200
        // bytes, exactly one half.
        const uint32_t antes = propio->GetPosicion();
        const std::vector<int16_t> trozo = Mezclar(50);
        mezcla.insert(mezcla.end(), trozo.begin(), trozo.end());
        ASSERT_TRUE(prueba::EsperarQue([&] { return propio->GetPosicion() != antes; })) << mitad;
    }
    // 300 frames: the sound's first 300, mixed at the output's own rate.
    ASSERT_EQ(mezcla.size(), 600u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mezcla.data()), 1200),
              sonido.substr(0, 1200));
    dispositivo->DestroySoundChannel(canal);
}

}  // namespace
