/*
 * Exercises the sound manager with a real WAV loader and a manually mixed device: samples loaded
 * on request, samples queued for a background thread, and the statistics both leave. SetUp writes
 * three files under a fresh data root and replaces the library's sleep with one that blocks while
 * a shared atomic gate is shut, so a case can hold the loader thread at its pause. The end of a
 * background load is seen from outside, as the library's thread count falling back to the figure
 * taken before the manager existed. Cases with work queued wait for that, or call End, before they
 * look at the results.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "sound/CacheADPCM.h"
#include "sound/CargadorWAVs.h"
#include "sound/EntornoAuralis.h"
#include "sound/GestorSonidos.h"
#include "sound/SoundChannel.h"

namespace {

using prueba::EsperarQue;

// The background loader's pauses wait here while the gate is shut, and take no time otherwise.
std::atomic<bool> g_puertaCerrada{false};
void DormirTrasLaPuerta(uint32_t) {
    while (g_puertaCerrada) {
        plat::SleepMs(1);
    }
}

class GestorSonidosTest : public prueba::EntornoDispositivo {
protected:
    void SetUp() override {
        EntornoDispositivo::SetUp();
        // The base SetUp installs its own sleep counter, so this has to come after it.
        AuralisPonFuncionDormir(DormirTrasLaPuerta);
        // Counted once the device is running and before the loader and manager exist, so a higher
        // count later on means a loader thread.
        hilosDelDispositivo = AuralisDarNumThreads();
        cargador = CreateCargadorWAVs();
        ASSERT_EQ(cargador->Init(), 0);
        gestor = CreateGestorSonidos();
        ASSERT_EQ(gestor->Init(cargador, dispositivo), 0);
        // 5,000 16-bit mono samples: 10,000 bytes.
        Escribir("Sonidos\\pcm.wav", prueba::WavPcm(1, 22050, 16, prueba::PcmPatron(5000, 1)));
        Escribir("Sonidos\\otro.wav", prueba::WavPcm(1, 22050, 16, prueba::PcmPatron(100, 1)));
        // One block: 65 samples.
        const std::string bloque = std::string("\0\0\x0a\0", 4) + std::string(32, '\x77');
        // The 4-byte header gives the first sample and the 32 data bytes two 4-bit codes apiece: 1
        // + 64 = 65 samples from a block of 36 bytes.
        Escribir("Sonidos\\adpcm.wav", prueba::WavADPCM(1, 11025, 36, bloque));
    }
    void TearDown() override {
        // A gate left shut would hold a waiting loader thread in its sleep loop for ever, so it
        // opens before the manager and the loader are destroyed.
        g_puertaCerrada = false;
        DestroyGestorSonidos(gestor);
        DestroyCargadorWAVs(cargador);
        EntornoDispositivo::TearDown();
    }
    TEstadisticaGestorSonidos Estadistica() {
        TEstadisticaGestorSonidos estadistica;
        gestor->DarEstadistica(&estadistica);
        return estadistica;
    }
    // A failed request is recorded without ending the case, so callers that go on to use the
    // pointer check it for null first.
    CSoundBuffer* Buffer(const char* nombre) {
        CSoundBuffer* buffer = nullptr;
        EXPECT_EQ(gestor->GetSoundBuffer(nombre, &buffer), 0) << nombre;
        return buffer;
    }
    // No loader thread is listed: only the device's own.
    bool CargaTerminada() { return AuralisDarNumThreads() == hilosDelDispositivo; }

    CCargadorWAVs* cargador = nullptr;
    CGestorSonidos* gestor = nullptr;
    int32_t hilosDelDispositivo = 0;
};

TEST_F(GestorSonidosTest, ASampleLoadsOnceAndIsCounted) {
    CSoundBuffer* buffer = Buffer("Sonidos\\pcm.wav");
    ASSERT_NE(buffer, nullptr);
    EXPECT_FALSE(buffer->EstaComprimido());
    EXPECT_EQ(buffer->GetBufferBytes(), 10000u);
    EXPECT_EQ(Buffer("Sonidos\\pcm.wav"), buffer);
    EXPECT_TRUE(gestor->EstaCargadoSoundBuffer("Sonidos\\pcm.wav"));
    // The lookup of a loaded name is exact: the same file in another case is not found.
    EXPECT_FALSE(gestor->EstaCargadoSoundBuffer("sonidos\\PCM.wav"));
    const TEstadisticaGestorSonidos e = Estadistica();
    EXPECT_EQ(e.bytesTotales, 10000u);
    EXPECT_EQ(e.muestras, 1u);
    EXPECT_EQ(e.muestrasPlanas, 1u);
    EXPECT_EQ(e.bytesPlanos, 10000u);
    EXPECT_EQ(e.muestrasComprimidas, 0u);
    EXPECT_EQ(e.bytesComprimidos, 0u);
    EXPECT_EQ(e.muestrasCache, 0u);
    EXPECT_EQ(e.bytesCache, 0u);
}

TEST_F(GestorSonidosTest, ANameThatFailedFailsAtOnceEverAfter) {
    CSoundBuffer* buffer = nullptr;
    EXPECT_NE(gestor->GetSoundBuffer("Sonidos\\nuevo.wav", &buffer), 0);
    // A failed name counts as loaded although it adds no sample to the statistics.
    EXPECT_TRUE(gestor->EstaCargadoSoundBuffer("Sonidos\\nuevo.wav"));
    // The file now exists, so the second refusal can come only from the remembered failure;
    // unloading the name is what allows a new try.
    Escribir("Sonidos\\nuevo.wav", prueba::WavPcm(1, 22050, 16, prueba::PcmPatron(10, 1)));
    EXPECT_NE(gestor->GetSoundBuffer("Sonidos\\nuevo.wav", &buffer), 0);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(Estadistica().muestras, 0u);

    gestor->UnloadSoundBuffer("Sonidos\\nuevo.wav");
    EXPECT_FALSE(gestor->EstaCargadoSoundBuffer("Sonidos\\nuevo.wav"));
    EXPECT_NE(Buffer("Sonidos\\nuevo.wav"), nullptr);
}

TEST_F(GestorSonidosTest, NamesTooLongForTheTableAreRefused) {
    const std::string largo = "Sonidos\\" + std::string(kTamNombreSonido, 'n');
    CSoundBuffer* buffer = nullptr;
    EXPECT_NE(gestor->GetSoundBuffer(largo.c_str(), &buffer), 0);
    EXPECT_FALSE(gestor->EstaCargadoSoundBuffer(largo.c_str()));
    gestor->LoadDinSoundBuffer(largo.c_str());
    // Read at once instead of awaited, because a refused name must not start a thread.
    EXPECT_TRUE(CargaTerminada());
}

TEST_F(GestorSonidosTest, AnAdpcmSampleAskedForIsDecodedThroughTheCache) {
    CSoundBuffer* buffer = Buffer("Sonidos\\adpcm.wav");
    ASSERT_NE(buffer, nullptr);
    EXPECT_FALSE(buffer->EstaComprimido());
    // 65 samples of 16 bits.
    EXPECT_EQ(buffer->GetBufferBytes(), 130u);
    EXPECT_EQ(buffer->GetSamplesPerSec(), 11025u);
    EXPECT_TRUE(dispositivo->DarCacheADPCM()->EstaCacheado("Sonidos\\adpcm.wav"));
    const TEstadisticaGestorSonidos e = Estadistica();
    EXPECT_EQ(e.muestrasPlanas, 1u);
    EXPECT_EQ(e.muestrasCache, 1u);
    EXPECT_EQ(e.bytesCache, 130u);
    // The decoded bytes count twice, once in the plain sample and once in the cache: 130 + 130 =
    // 260.
    EXPECT_EQ(e.bytesTotales, 260u);
}

TEST_F(GestorSonidosTest, AnAdpcmSampleLoadedAheadStaysCompressedUntilItPlays) {
    gestor->LoadDinSoundBuffer("Sonidos\\adpcm.wav");
    ASSERT_TRUE(EsperarQue([&] { return CargaTerminada(); }));
    CSoundBuffer* buffer = Buffer("Sonidos\\adpcm.wav");
    ASSERT_NE(buffer, nullptr);
    EXPECT_TRUE(buffer->EstaComprimido());
    EXPECT_EQ(buffer->GetBufferBytes(), 36u);
    EXPECT_EQ(Estadistica().muestrasComprimidas, 1u);
    EXPECT_FALSE(dispositivo->DarCacheADPCM()->EstaCacheado("Sonidos\\adpcm.wav"));

    // Preparing a channel decodes the sample inside the same buffer object: its size goes from the
    // 36 bytes of the block to 130.
    CSoundChannel* canal = dispositivo->PrepareSoundBuffer(buffer, nullptr);
    ASSERT_NE(canal, nullptr);
    EXPECT_FALSE(buffer->EstaComprimido());
    EXPECT_EQ(buffer->GetBufferBytes(), 130u);
    EXPECT_EQ(Estadistica().muestrasPlanas, 1u);
    dispositivo->DestroySoundChannel(canal);
}

TEST_F(GestorSonidosTest, ANameQueuedInAnyCaseIsQueuedOnce) {
    // With the gate shut the thread cannot finish before the three names are queued. The second
    // differs from the first in case alone and is dropped, so the spelling queued first is the one
    // loaded.
    g_puertaCerrada = true;
    gestor->LoadDinSoundBuffer("Sonidos\\pcm.wav");
    gestor->LoadDinSoundBuffer("SONIDOS\\PCM.WAV");
    gestor->LoadDinSoundBuffer("Sonidos\\otro.wav");
    g_puertaCerrada = false;
    ASSERT_TRUE(EsperarQue([&] { return CargaTerminada(); }));
    EXPECT_TRUE(gestor->EstaCargadoSoundBuffer("Sonidos\\pcm.wav"));
    EXPECT_TRUE(gestor->EstaCargadoSoundBuffer("Sonidos\\otro.wav"));
    EXPECT_FALSE(gestor->EstaCargadoSoundBuffer("SONIDOS\\PCM.WAV"));
    EXPECT_EQ(Estadistica().muestras, 2u);
}

TEST_F(GestorSonidosTest, EachBatchAfterTheLastEndedGetsAThreadOfItsOwn) {
    for (const char* nombre : {"Sonidos\\pcm.wav", "Sonidos\\otro.wav"}) {
        gestor->LoadDinSoundBuffer(nombre);
        // Waiting here lets the first thread end, so the second name cannot join a batch still
        // running.
        ASSERT_TRUE(EsperarQue([&] { return CargaTerminada(); })) << nombre;
        EXPECT_TRUE(gestor->EstaCargadoSoundBuffer(nombre)) << nombre;
    }
    EXPECT_EQ(Estadistica().muestras, 2u);
}

TEST_F(GestorSonidosTest, LoadingAheadANameAlreadyLoadedKeepsItsBuffer) {
    CSoundBuffer* buffer = Buffer("Sonidos\\pcm.wav");
    gestor->LoadDinSoundBuffer("Sonidos\\pcm.wav");
    ASSERT_TRUE(EsperarQue([&] { return CargaTerminada(); }));
    EXPECT_EQ(Buffer("Sonidos\\pcm.wav"), buffer);
    EXPECT_EQ(Estadistica().muestras, 1u);
}

TEST_F(GestorSonidosTest, AQueuedFileThatCannotBeOpenedIsDropped) {
    gestor->LoadDinSoundBuffer("Sonidos\\falta.wav");
    ASSERT_TRUE(EsperarQue([&] { return CargaTerminada(); }));
    // Unlike a failed direct request, a failed load in the background leaves no entry behind.
    EXPECT_FALSE(gestor->EstaCargadoSoundBuffer("Sonidos\\falta.wav"));
}

TEST_F(GestorSonidosTest, EndingWhileTheLoaderWaitsStopsIt) {
    g_puertaCerrada = true;
    gestor->LoadDinSoundBuffer("Sonidos\\pcm.wav");
    gestor->LoadDinSoundBuffer("Sonidos\\otro.wav");
    // The gate opens while End waits for the thread.
    std::thread abridor([] {
        plat::SleepMs(20);
        g_puertaCerrada = false;
    });
    gestor->End();
    // A std::thread destroyed while still joinable ends the program, so the opener is joined
    // before the checks.
    abridor.join();
    EXPECT_TRUE(CargaTerminada());
    EXPECT_FALSE(gestor->IsOk());
}

}  // namespace
