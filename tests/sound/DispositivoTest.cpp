/*
 * Tests the sound device: voices made from sample buffers, their volume, pan, pause and looping,
 * then device choice, enumeration and SDL's own drivers. In the first fixture output is mixed by
 * hand: a test asks a voice for something, then mixes frames until the expected values appear,
 * since requests reach the mixer in a later flush and the voice counts can lag behind the calls.
 * Sample values are chosen so that the mixed output tells which voice or frame is playing. A
 * looping voice is given a TPlayValues, a one-shot voice a null pointer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/EntornoTemporal.h"
#include "platform/Mixer.h"
#include "sound/EntornoAuralis.h"
#include "sound/CargadorStreamWAVs.h"
#include "sound/SalidaSonido.h"
#include "sound/SoundChannel.h"
#include "sound/SoundDevice.h"
#include "sound/SoundDeviceEnum.h"
#include "sound/StreamSoundBuffer.h"

namespace {

using prueba::EntornoDispositivo;
using prueba::EsperarQue;

class DispositivoTest : public EntornoDispositivo {};

TEST_F(DispositivoTest, AOneShotVoicePlaysItsSampleAndFinishes) {
    CSoundChannel* canal = dispositivo->PrepareSoundBuffer(SampleConstante(100, 1000, -1000),
                                                           nullptr);
    ASSERT_NE(canal, nullptr);
    EXPECT_FALSE(canal->IsLoopable());
    EXPECT_EQ(canal->GetOriginalFrequency(), uint32_t(kFrecuencia));
    EXPECT_EQ(canal->GetBytesPerSample(), 4u);
    canal->Play();
    // Mixes until a frame holds the sample's own values, as the Play need not have reached the
    // mixer yet.
    EXPECT_TRUE(MezclarHasta([](int16_t l, int16_t r) { return l == 1000 && r == -1000; }));
    // A voice moves on only as output is mixed, and its finished state may follow later, so the
    // test polls and mixes 64 frames at a time.
    EXPECT_TRUE(EsperarQue([&] { return canal->IsFinished(); }, [&] { Mezclar(64); }));
    dispositivo->DestroySoundChannel(canal);
}

TEST_F(DispositivoTest, TheSixtyFirstOneEventVoiceWaitsUntilOneEnds) {
    CSoundBuffer* sample = SampleConstante(64, 10, 10);
    std::vector<CSoundChannel*> canales;
    // Sixty one-shot voices, prepared but not played, already use up the events; the next one gets
    // null.
    for (int i = 0; i < 60; ++i) {
        canales.push_back(dispositivo->PrepareSoundBuffer(sample, nullptr));
        ASSERT_NE(canales.back(), nullptr) << i;
    }
    EXPECT_EQ(dispositivo->PrepareSoundBuffer(sample, nullptr), nullptr);
    // An unsplit looping voice needs no event and is still accepted.
    const TPlayValues bucle;
    CSoundChannel* enBucle = dispositivo->PrepareSoundBuffer(sample, &bucle);
    ASSERT_NE(enBucle, nullptr);

    // Playing this voice to its end frees its event, although the voice itself is not destroyed
    // until later.
    canales[0]->Play();
    CSoundChannel* otro = nullptr;
    const auto preparado = [&] {
        // The assignment keeps the result of the last try, so the voice is in otro once the wait
        // succeeds.
        return (otro = dispositivo->PrepareSoundBuffer(sample, nullptr)) != nullptr;
    };
    EXPECT_TRUE(EsperarQue(preparado, [&] { Mezclar(64); }));
    EXPECT_TRUE(canales[0]->IsFinished());
    canales.push_back(otro);
    canales.push_back(enBucle);
    for (CSoundChannel* canal : canales) {
        dispositivo->DestroySoundChannel(canal);
    }
}

TEST_F(DispositivoTest, DestroyedVoicesGiveTheirEventsBack) {
    CSoundBuffer* sample = SampleConstante(64, 10, 10);
    // Three rounds need 180 events and only 60 can be held at once, so the later rounds depend on
    // those given back.
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        std::vector<CSoundChannel*> canales;
        for (int i = 0; i < 60; ++i) {
            CSoundChannel* canal = nullptr;
            const auto preparado = [&] {
                return (canal = dispositivo->PrepareSoundBuffer(sample, nullptr)) != nullptr;
            };
            // An event may come back some time after DestroySoundChannel returns, so a null is
            // tried again.
            ASSERT_TRUE(EsperarQue(preparado)) << "round " << vuelta << " voice " << i;
            canales.push_back(canal);
        }
        for (CSoundChannel* canal : canales) {
            dispositivo->DestroySoundChannel(canal);
        }
    }
}

TEST_F(DispositivoTest, SwitchPanningAppliesEveryPanNegated) {
    const TPlayValues bucle;
    for (bool intercambiar : {false, true}) {
        dispositivo->SetSwitchPanning(intercambiar);
        EXPECT_EQ(dispositivo->GetSwitchPanning(), intercambiar);
        CSoundChannel* canal =
            dispositivo->PrepareSoundBuffer(SampleConstante(64, 10000, 10000), &bucle);
        ASSERT_NE(canal, nullptr);
        canal->SetPan(5000);
        canal->Play();
        // +5000 leaves the right side alone and takes the left down by 10^(-2.5).
        const auto atenuado = [](int16_t lado) { return std::abs(lado - 32) <= 2; };
        // 10,000 * 10^(-2.5) is about 32. Swapped, +5,000 acts as -5,000, so the right side is the
        // quiet one.
        const auto aplicado = [&](int16_t l, int16_t r) {
            return intercambiar ? l == 10000 && atenuado(r) : atenuado(l) && r == 10000;
        };
        EXPECT_TRUE(MezclarHasta(aplicado));
        dispositivo->DestroySoundChannel(canal);
        // Waits for silence so that the next round does not take the old voice's output for its
        // own.
        EXPECT_TRUE(MezclarHasta([](int16_t l, int16_t r) { return l == 0 && r == 0; }));
    }
}

TEST_F(DispositivoTest, TheSilentVoicePlaysExactlyWhileNoLoopingVoiceDoes) {
    const TPlayValues bucle;
    EXPECT_TRUE(dispositivo->SonidoVacioActivo());
    CSoundBuffer* sample = SampleConstante(64, 10, 10);
    CSoundChannel* primero = dispositivo->PrepareSoundBuffer(sample, &bucle);
    CSoundChannel* segundo = dispositivo->PrepareSoundBuffer(sample, &bucle);
    CSoundChannel* unaVez = dispositivo->PrepareSoundBuffer(sample, nullptr);
    EXPECT_TRUE(dispositivo->SonidoVacioActivo());

    unaVez->Play();
    primero->Play();
    // The count may follow Play with a delay; the one-shot voice playing beside it is not counted.
    ASSERT_TRUE(EsperarQue([&] { return dispositivo->DarNumCanalesEnBucle() == 1; }));
    EXPECT_FALSE(dispositivo->SonidoVacioActivo());
    segundo->Play();
    ASSERT_TRUE(EsperarQue([&] { return dispositivo->DarNumCanalesEnBucle() == 2; }));
    // A paused looping voice leaves the count, as a destroyed one does below, and comes back on
    // Resume.
    primero->Pause();
    ASSERT_TRUE(EsperarQue([&] { return dispositivo->DarNumCanalesEnBucle() == 1; }));
    EXPECT_FALSE(dispositivo->SonidoVacioActivo());
    dispositivo->DestroySoundChannel(segundo);
    ASSERT_TRUE(EsperarQue([&] { return dispositivo->DarNumCanalesEnBucle() == 0; }));
    EXPECT_TRUE(dispositivo->SonidoVacioActivo());
    primero->Resume();
    ASSERT_TRUE(EsperarQue([&] { return dispositivo->DarNumCanalesEnBucle() == 1; }));
    EXPECT_FALSE(dispositivo->SonidoVacioActivo());
    dispositivo->DestroySoundChannel(primero);
    dispositivo->DestroySoundChannel(unaVez);
    ASSERT_TRUE(EsperarQue([&] { return dispositivo->SonidoVacioActivo(); }));
}

// Requests made while the Channels lock is held all reach one flush together.
TEST_F(DispositivoTest, BetweenTwoFlushesTheLastRequestWins) {
    const TPlayValues bucle;
    CSoundChannel* canal = dispositivo->PrepareSoundBuffer(SampleConstante(64, 8000, 8000), &bucle);
    ASSERT_NE(canal, nullptr);

    // The lock holds back the flush, so the four requests wait and are applied as one state when
    // it is let go.
    dispositivo->EnterCriticalRegionChannels();
    // Would silence the voice if it were carried out instead of being replaced by -600.
    canal->SetVolume(-10000);
    canal->SetVolume(-600);
    canal->Pause();
    canal->Resume();
    dispositivo->ExitCriticalRegionChannels(true);
    EXPECT_FALSE(canal->IsInPause());
    EXPECT_EQ(canal->GetVolume(), -600);
    // -600 hundredths of a decibel scale by 0.501.
    EXPECT_TRUE(
        MezclarHasta([](int16_t l, int16_t r) { return l == r && std::abs(l - 4009) <= 2; }));

    // The same pair in the opposite order, on a voice that plays: now Pause comes last and wins.
    dispositivo->EnterCriticalRegionChannels();
    canal->Resume();
    canal->Pause();
    dispositivo->ExitCriticalRegionChannels(true);
    EXPECT_TRUE(canal->IsInPause());
    EXPECT_TRUE(MezclarHasta([](int16_t l, int16_t r) { return l == 0 && r == 0; }));
    EXPECT_FALSE(canal->IsFinished());
    dispositivo->DestroySoundChannel(canal);
}

TEST_F(DispositivoTest, APausedOneShotVoiceIsNotFreedAndPlaysOnWhenResumed) {
    // The pattern rises with the frame, left 2f and right 2f + 1, so a positive left value shows
    // that play has moved past frame 0.
    CSoundChannel* canal = dispositivo->PrepareSoundBuffer(
        Sample(prueba::PcmPatron(4000, 2)), nullptr);
    ASSERT_NE(canal, nullptr);
    canal->Play();
    ASSERT_TRUE(MezclarHasta([](int16_t l, int16_t) { return l > 0; }));
    canal->Pause();
    ASSERT_TRUE(MezclarHasta([](int16_t l, int16_t r) { return l == 0 && r == 0; }));
    // A paused voice puts out silence just like one that ended, so silence alone must not mark it
    // as finished.
    EXPECT_FALSE(canal->IsFinished());
    canal->Resume();
    EXPECT_TRUE(MezclarHasta([](int16_t l, int16_t) { return l > 0; }));
    EXPECT_TRUE(EsperarQue([&] { return canal->IsFinished(); }, [&] { Mezclar(256); }));
    dispositivo->DestroySoundChannel(canal);
}

TEST_F(DispositivoTest, ASplitLoopingVoicePlaysItsStartThenLoopsItsLoopPart) {
    // Frames 0 to 23; the loop is frames 12 to 19, so the start part is frames 0 to 19.
    CSoundBuffer* sample = Sample(prueba::PcmPatron(24, 2), 2, 12, 20);
    ASSERT_NE(sample->GetDSBufferLoop(), nullptr);
    const TPlayValues bucle;
    CSoundChannel* canal = dispositivo->PrepareSoundBuffer(sample, &bucle);
    ASSERT_NE(canal, nullptr);
    EXPECT_TRUE(canal->IsLoopable());
    // Loop points are kept in bytes and the end is exclusive: frames 12 and 20 become 48 and 80.
    EXPECT_EQ(canal->GetLoopStart(), 48u);
    EXPECT_EQ(canal->GetLoopEnd(), 80u);
    canal->Play();
    // Frame 0 holds 0 and 1; the first frame mixed after the play tells where play starts.
    ASSERT_TRUE(MezclarHasta([](int16_t, int16_t r) { return r == 1; }, 1));
    // Frame 0 was used up above, where one frame was mixed at a time, so these are frames 1 to 12
    // with left values 2 to 24.
    const std::vector<int16_t> inicio = Mezclar(12);
    for (int f = 0; f < 12; ++f) {
        EXPECT_EQ(inicio[2 * f], 2 * (f + 1));
    }
    // No frames are mixed during this wait; frames 13 to 19 of the start part are still to come.
    ASSERT_TRUE(EsperarQue([&] { return dispositivo->DarNumCanalesEnBucle() == 1; }));
    const std::vector<int16_t> resto = Mezclar(40);
    // Half the left value is the frame number. It must stay within 12 to 19 and repeat every 20 -
    // 12 = 8 frames, whatever the point at which the loop part takes over from the start part.
    for (size_t f = 0; f < 40; ++f) {
        const int frame = resto[2 * f] / 2;
        EXPECT_GE(frame, 12) << f;
        EXPECT_LT(frame, 20) << f;
        if (f >= 8) {
            EXPECT_EQ(resto[2 * f], resto[2 * (f - 8)]) << f;
        }
    }
    dispositivo->DestroySoundChannel(canal);
}

TEST_F(DispositivoTest, PauseAndResumeOfTheDeviceReachEveryVoice) {
    const TPlayValues bucle;
    // Each voice fills one side, so a single mixed frame shows whether both play.
    CSoundChannel* a = dispositivo->PlaySoundBuffer(SampleConstante(64, 100, 0), &bucle);
    CSoundChannel* b = dispositivo->PlaySoundBuffer(SampleConstante(64, 0, 200), &bucle);
    ASSERT_TRUE(MezclarHasta([](int16_t l, int16_t r) { return l == 100 && r == 200; }));
    dispositivo->Desactivar();
    EXPECT_TRUE(a->IsInPause());
    EXPECT_TRUE(b->IsInPause());
    EXPECT_TRUE(MezclarHasta([](int16_t l, int16_t r) { return l == 0 && r == 0; }));
    EXPECT_TRUE(EsperarQue([&] { return dispositivo->SonidoVacioActivo(); }));
    dispositivo->Activar();
    EXPECT_TRUE(MezclarHasta([](int16_t l, int16_t r) { return l == 100 && r == 200; }));
    dispositivo->DestroySoundChannel(a);
    dispositivo->DestroySoundChannel(b);
}

TEST_F(DispositivoTest, EndingWhileVoicesPlayFreesThemAll) {
    const TPlayValues bucle;
    // Loop points inside the sound split the sample, so the looping voices, those with an even i,
    // have a start part and a loop part.
    CSoundBuffer* sample = Sample(prueba::PcmPatron(2000, 2), 2, 100, 1500);
    for (int i = 0; i < 10; ++i) {
        ASSERT_NE(dispositivo->PlaySoundBuffer(sample, i % 2 == 0 ? &bucle : nullptr), nullptr);
    }
    // A streamed voice adds a file-backed loader to what End has to take down.
    CStreamSoundBuffer* stream = dispositivo->CreateStreamSoundBuffer();
    Escribir("musica.wav", prueba::WavPcm(2, kFrecuencia, 16, prueba::PcmPatron(3000, 2)));
    CCargadorStreamWAVs* cargador = CreateCargadorStreamWAVs();
    ASSERT_EQ(cargador->Init("musica.wav", false), 0);
    ASSERT_EQ(stream->Init(dispositivo, 4000, cargador), 0);
    ASSERT_NE(dispositivo->PlayStreamSoundBuffer(stream, &bucle), nullptr);
    // 3,000 frames are more than the one-shot voices' 2,000, so End can meet voices that have
    // ended beside others that still play.
    Mezclar(3000);
    // No voice, sample or stream is destroyed first; the thread count below shows that End leaves
    // no thread running.
    dispositivo->End();
    EXPECT_FALSE(dispositivo->IsOk());
    EXPECT_EQ(AuralisDarNumThreads(), 0);
    // The device starts again after an end.
    ASSERT_EQ(dispositivo->Init(nullptr, kFrecuencia, nullptr, nullptr), 0);
    EXPECT_TRUE(dispositivo->SonidoVacioActivo());
}

TEST_F(DispositivoTest, RestoringVolumesNudgesEachPlayingBuffer) {
    const TPlayValues bucle;
    CSoundChannel* canal = dispositivo->PlaySoundBuffer(SampleConstante(64, 20000, 20000), &bucle);
    ASSERT_TRUE(MezclarHasta([](int16_t l, int16_t) { return l == 20000; }));
    // One hundredth of a decibel takes 20,000 to about 19,977, inside the range tested below.
    dispositivo->RestaurarVolumenesCorrectos();
    // A volume of 0 becomes -1: a hundredth of a decibel down.
    EXPECT_TRUE(MezclarHasta([](int16_t l, int16_t) { return l < 20000 && l > 19950; }));
    dispositivo->DestroySoundChannel(canal);
}

// ---- Devices and their ids ----

// A fake system: two named devices and the default one; "Rota" never opens.
std::vector<std::string> NombresFalsos() {
    // "Rota" stands between the two good names, so a device that fails must be skipped without
    // ending the list.
    return {"Tarjeta A", "Rota", "Tarjeta B"};
}
std::vector<std::string> UnNombre() {
    return {"Tarjeta A"};
}
std::unique_ptr<plat::AudioOutput> AbrirFalso(const std::string& nombre, uint32_t frecuencia) {
    // Null tells the caller that the device did not open; other names get an output that is mixed
    // by hand.
    if (nombre == "Rota") {
        return nullptr;
    }
    return plat::ManualAudioOutput::Open(frecuencia);
}

class DispositivosFalsosTest : public prueba::EntornoAuralis {
protected:
    void Usar(std::vector<std::string> (*nombres)()) {
        const TFuncionesSalidaSonido funciones{nombres, AbrirFalso};
        AuralisPonFuncionesSalida(&funciones);
    }
    void TearDown() override {
        // The output functions outlive the fixture, so the fake ones are taken out before another
        // test runs.
        AuralisPonFuncionesSalida(nullptr);
        prueba::EntornoAuralis::TearDown();
    }
};

TEST_F(DispositivosFalsosTest, DeviceIdsAreStableNonZeroHashesOfTheNames) {
    const TSoundDeviceID a = TSoundDeviceID::DeNombre("Tarjeta A");
    EXPECT_EQ(a, TSoundDeviceID::DeNombre("Tarjeta A"));
    EXPECT_FALSE(a == TSoundDeviceID::DeNombre("Tarjeta B"));
    EXPECT_FALSE(a.EsDefecto());
    // Even an empty name hashes to something other than the default id, which is what a
    // value-initialised id holds.
    EXPECT_FALSE(TSoundDeviceID::DeNombre("").EsDefecto());
    EXPECT_TRUE(TSoundDeviceID{}.EsDefecto());
}

TEST_F(DispositivosFalsosTest, InitOpensTheDeviceOfTheIdOrFallsBackToTheDefault) {
    Usar(NombresFalsos);
    // "Rota" is listed but fails to open and "Desconocida" is not listed; both end at the default
    // device.
    struct Caso {
        const char* nombre;  // null: no id given
        bool seQueda;        // the id stays: the device opened
    };
    for (const Caso& caso : {Caso{"Tarjeta B", true}, Caso{"Rota", false},
                             Caso{"Desconocida", false}, Caso{nullptr, false}}) {
        CSoundDevice* dispositivo = CreateSoundDevice();
        TSoundDeviceID id = caso.nombre != nullptr ? TSoundDeviceID::DeNombre(caso.nombre)
                                                   : TSoundDeviceID{};
        // Init writes to id, so the request is kept for comparison: after a fallback id holds the
        // default.
        const TSoundDeviceID pedido = id;
        ASSERT_EQ(dispositivo->Init(nullptr, 22050, nullptr, caso.nombre ? &id : nullptr), 0);
        EXPECT_EQ(id, caso.seQueda ? pedido : TSoundDeviceID{})
            << (caso.nombre ? caso.nombre : "no id");
        EXPECT_EQ(*dispositivo->GetActualSoundDeviceID(), id);
        DestroySoundDevice(dispositivo);
    }
}

TEST_F(DispositivosFalsosTest, AnOutputFrequencyOutOfRangeFailsInit) {
    Usar(NombresFalsos);
    // 7,999 and 192,001 lie just outside the accepted range; 8,000 itself is accepted below.
    for (int32_t frecuencia : {7999, 192001, 0, -1}) {
        CSoundDevice dispositivo;
        EXPECT_NE(dispositivo.Init(nullptr, frecuencia, nullptr, nullptr), 0) << frecuencia;
        EXPECT_FALSE(dispositivo.IsOk());
    }
    CSoundDevice dispositivo;
    EXPECT_EQ(dispositivo.Init(nullptr, 8000, nullptr, nullptr), 0);
}

TEST_F(DispositivosFalsosTest, EnumerationKeepsTheDevicesThatOpen) {
    Usar(UnNombre);
    CSoundDeviceEnum* enumeracion = CreateSoundDeviceEnum();
    ASSERT_EQ(enumeracion->Init(), 0);
    // The default device only repeats the one card.
    ASSERT_EQ(enumeracion->GetNumDevices(), 1);
    EXPECT_STREQ(enumeracion->GetSoundDeviceInfo(0)->descripcion, "Tarjeta A");
    EXPECT_EQ(enumeracion->GetSoundDeviceInfo(0)->id, TSoundDeviceID::DeNombre("Tarjeta A"));

    // A second Init on the same object replaces the earlier list.
    Usar(NombresFalsos);
    ASSERT_EQ(enumeracion->Init(), 0);
    // The default, "Tarjeta A" and "Tarjeta B": here the default gets an entry of its own, and it
    // comes first.
    ASSERT_EQ(enumeracion->GetNumDevices(), 3);
    EXPECT_TRUE(enumeracion->GetSoundDeviceInfo(0)->id.EsDefecto());
    EXPECT_STREQ(enumeracion->GetSoundDeviceInfo(1)->descripcion, "Tarjeta A");
    EXPECT_STREQ(enumeracion->GetSoundDeviceInfo(2)->descripcion, "Tarjeta B");
    EXPECT_EQ(enumeracion->GetSoundDeviceInfo(3), nullptr);
    EXPECT_EQ(enumeracion->GetSoundDeviceInfo(-1), nullptr);
    DestroySoundDeviceEnum(enumeracion);
}

// ---- The real audio driver ----

class DriverRealTest : public prueba::EntornoAuralis {};

TEST_F(DriverRealTest, TheDummyDriverOpensTheDefaultDevice) {
    // SDL reads this variable when its audio starts, so it has to be set before Init.
    EntornoTemporal driver("SDL_AUDIODRIVER", "dummy");
    CSoundDevice* dispositivo = CreateSoundDevice();
    TSoundDeviceID id = TSoundDeviceID::DeNombre("no existe");
    ASSERT_EQ(dispositivo->Init(nullptr, 44100, nullptr, &id), 0);
    EXPECT_TRUE(id.EsDefecto());
    EXPECT_TRUE(dispositivo->SonidoVacioActivo());
    // A driver that runs by itself takes the mix, so mixing by hand gives nothing.
    EXPECT_TRUE(dispositivo->MezclarManual(16).empty());
    DestroySoundDevice(dispositivo);
}

TEST_F(DriverRealTest, AnAudioDriverThatDoesNotExistFailsInit) {
    EntornoTemporal driver("SDL_AUDIODRIVER", "nonexistent");
    CSoundDevice* dispositivo = CreateSoundDevice();
    EXPECT_NE(dispositivo->Init(nullptr, 44100, nullptr, nullptr), 0);
    EXPECT_FALSE(dispositivo->IsOk());
    EXPECT_EQ(AuralisDarNumThreads(), 0);
    DestroySoundDevice(dispositivo);
}

TEST_F(DriverRealTest, TheDiskDriverWritesTheMixedVoices) {
    const std::string fichero = carpeta.Dentro("salida.raw");
    EntornoTemporal driver("SDL_AUDIODRIVER", "disk");
    EntornoTemporal destino("SDL_DISKAUDIOFILE", fichero.c_str());
    CSoundDevice* dispositivo = CreateSoundDevice();
    ASSERT_EQ(dispositivo->Init(nullptr, 22050, nullptr, nullptr), 0);
    CSoundBuffer* sample = dispositivo->CreateSoundBuffer();
    const TFormatoOnda formato = TFormatoOnda::Pcm(2, 22050, 16);
    const std::string frame = prueba::Pcm16({1234, -4321});
    std::string bytes;
    for (int i = 0; i < 100; ++i) {
        bytes += frame;
    }
    ASSERT_EQ(sample->Init(dispositivo->GetIDirectSound(), uint32_t(bytes.size()), &formato,
                           CSoundBuffer::kSinBucle, CSoundBuffer::kSinBucle),
              0);
    ASSERT_EQ(sample->Lock(), 0);
    std::memcpy(sample->GetBufferMemory(), bytes.data(), bytes.size());
    ASSERT_EQ(sample->Unlock(), 0);
    const TPlayValues bucle;
    CSoundChannel* canal = dispositivo->PlaySoundBuffer(sample, &bucle);
    ASSERT_NE(canal, nullptr);
    // The stereo frame shows up in the driver's output, written at the pace of real play.
    EXPECT_TRUE(EsperarQue(
        [&] { return carpeta.Leer("salida.raw").find(frame + frame) != std::string::npos; }));
    dispositivo->DestroySoundChannel(canal);
    // The voice goes first and the sample only after the device has ended, so no play can still
    // read its memory.
    dispositivo->End();
    dispositivo->DestroySoundBuffer(sample);
    DestroySoundDevice(dispositivo);
}

}  // namespace


TEST_F(DispositivoTest, ALoopJumpMovesPlayToTheLoopsStartOrEnd) {
    // Frames 0 to 3,999 with the whole sound as its loop, played once: after the jump to the
    // start the left values are small again; after the jump to the end play stops long before
    // the frames that were left.
    CSoundChannel* canal =
        dispositivo->PrepareSoundBuffer(Sample(prueba::PcmPatron(4000, 2), 2, 0, 3999), nullptr);
    ASSERT_NE(canal, nullptr);
    ASSERT_EQ(canal->GetLoopStart(), 0u);
    // The loop end given is the last frame: 3,999 * 4 = 15,996.
    ASSERT_EQ(canal->GetLoopEnd(), 15996u);
    canal->Play();
    // Left values are twice the frame number, so play has reached a frame between 501 and 999.
    ASSERT_TRUE(MezclarHasta([](int16_t l, int16_t) { return l > 1000 && l < 2000; }));
    canal->BeginLoop();
    EXPECT_EQ(canal->GetCurrentPosition(), 0u);
    // Values below 400 belong to frames 1 to 199, which play had passed before the jump.
    EXPECT_TRUE(MezclarHasta([](int16_t l, int16_t) { return l > 0 && l < 400; }));
    canal->EndLoop();
    EXPECT_EQ(canal->GetCurrentPosition(), 15996u);
    uint32_t mezclados = 0;
    // After the jump one frame is left, while without it more than 3,000 would be; the 1,000
    // allowed leaves room for blocks mixed before the end is noticed.
    EXPECT_TRUE(EsperarQue([&] { return canal->IsFinished(); }, [&] {
        Mezclar(16);
        mezclados += 16;
    }));
    EXPECT_LT(mezclados, 1000u);
    dispositivo->DestroySoundChannel(canal);
}
