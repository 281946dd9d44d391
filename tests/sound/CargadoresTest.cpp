/*
 * Tests streaming of PCM WAV files and the read-ahead loader that wraps such a stream. The WAV
 * loader serves reads by byte position, cutting them at the loop end or the end of the sound. The
 * read-ahead loader takes an inner loader that is already open, keeps a ring filled from it on a
 * thread, and delivers one endless looping stream whatever position is asked. Its tests compare
 * that stream with a model built from the original samples, so the sequence of reads matters until
 * Reset starts it again.
 */
#include <gtest/gtest.h>

#include <string>

#include "sound/CargadorDinStreamDatosSonido.h"
#include "sound/CargadorStreamWAVs.h"
#include "sound/EntornoAuralis.h"

namespace {

using prueba::EntornoAuralis;
using prueba::PcmPatron;

class CargadorStreamWAVsTest : public EntornoAuralis {
protected:
    void TearDown() override {
        // Ended before the environment that holds its file is taken down.
        cargador.End();
        EntornoAuralis::TearDown();
    }
    // Reads bytes at a position; what came.
    std::string Leer(uint32_t posicion, uint32_t bytes) {
        std::string buffer(bytes, '\0');
        uint32_t entregados = 0;
        EXPECT_EQ(cargador.GetDatosSonido(posicion, bytes, buffer.data(), entregados, nullptr), 0);
        return buffer.substr(0, entregados);
    }

    CCargadorStreamWAVs cargador;
};

TEST_F(CargadorStreamWAVsTest, WithoutALoopTheWholeSoundLoops) {
    Escribir("a.wav", prueba::WavPcm(2, 44100, 16, PcmPatron(100, 2)));
    ASSERT_EQ(cargador.Init("a.wav", false), 0);
    int32_t canales = 0, frecuencia = 0, bits = 0;
    uint32_t bytes = 0;
    ASSERT_EQ(cargador.GetInfo(canales, frecuencia, bits, bytes), 0);
    EXPECT_EQ(canales, 2);
    EXPECT_EQ(frecuencia, 44100);
    EXPECT_EQ(bits, 16);
    EXPECT_EQ(bytes, 400u);
    EXPECT_EQ(cargador.GetNumBytesSonido(), 400u);
    uint32_t inicio = 99, fin = 0;
    cargador.GetLoopInfo(inicio, fin);
    EXPECT_EQ(inicio, 0u);
    EXPECT_EQ(fin, 396u);
    EXPECT_EQ(cargador.Reset(), 0u);
}

TEST_F(CargadorStreamWAVsTest, ReadsStopAtTheLoopEndWhileBeforeIt) {
    const std::string sonido = PcmPatron(52000, 2);
    // Loop points are given in frames: 1,000 and 50,000 become bytes 4,000 and 200,000.
    Escribir("b.wav", prueba::WavPcm(2, 22050, 16, sonido, 1000, 50000));
    ASSERT_EQ(cargador.Init("b.wav", false), 0);
    uint32_t inicio = 0, fin = 0;
    cargador.GetLoopInfo(inicio, fin);
    EXPECT_EQ(inicio, 4000u);
    EXPECT_EQ(fin, 200000u);
    // Only 4,000 of the 8,000 bytes asked lie before the loop end at 200,000.
    EXPECT_EQ(Leer(196000, 8000), sonido.substr(196000, 4000));
    // The next read, past the loop end, comes from where it is asked, not where the last stopped.
    EXPECT_EQ(Leer(204000, 100), sonido.substr(204000, 100));
    EXPECT_EQ(Leer(4000, 16), sonido.substr(4000, 16));
    EXPECT_EQ(Leer(4016, 16), sonido.substr(4016, 16));
}

TEST_F(CargadorStreamWAVsTest, ReadsNeverRunPastTheSound) {
    const std::string sonido = PcmPatron(100, 2);
    // The chunk after the data puts more bytes in the file behind the sound, which a read bounded
    // by the file's size instead of the data chunk's would return.
    Escribir("c.wav", prueba::CreadorWav{}
                          .Formato(1, 2, 22050, 16)
                          .Datos(sonido)
                          .Chunk("LIST", "not a sound at all")
                          .Bytes());
    ASSERT_EQ(cargador.Init("c.wav", false), 0);
    EXPECT_EQ(Leer(398, 100), sonido.substr(398, 2));
    EXPECT_EQ(Leer(400, 100), "");
    EXPECT_EQ(Leer(5000, 100), "");
}

TEST_F(CargadorStreamWAVsTest, FilesThatAreNotPcmWavAreRefused) {
    Escribir("adpcm.wav", prueba::WavADPCM(1, 22050, 36, std::string(36, '\0')));
    // A RIFF file whose form type is not WAVE.
    Escribir("texto.wav", "RIFF????TEXTnothing");
    for (const char* nombre : {"adpcm.wav", "texto.wav", "falta.wav"}) {
        EXPECT_NE(cargador.Init(nombre, false), 0) << nombre;
        EXPECT_FALSE(cargador.IsOk()) << nombre;
        uint32_t entregados = 9;
        char buffer[4];
        EXPECT_NE(cargador.GetDatosSonido(0, 4, buffer, entregados, nullptr), 0);
        EXPECT_EQ(entregados, 0u);
    }
}

// ---- The read-ahead loader ----

class CargadorDinTest : public EntornoAuralis {
protected:
    void SetUp() override {
        EntornoAuralis::SetUp();
        // 9,000 frames, looping over frames 1,000 to 8,000: bytes 4,000 to 32,000.
        sonido = PcmPatron(9000, 2);
        Escribir("musica.wav", prueba::WavPcm(2, 22050, 16, sonido, 1000, 8000));
    }
    void TearDown() override {
        DestroyCCargadorDinStreamDatosSonido(cargador);
        EntornoAuralis::TearDown();
    }
    void Iniciar() {
        CCargadorStreamWAVs* interno = CreateCargadorStreamWAVs();
        ASSERT_EQ(interno->Init("musica.wav", false), 0);
        cargador = CreateCargadorDinStreamDatosSonido();
        // The inner loader has its file open by now, so the outer Init gets an empty name.
        ASSERT_EQ(cargador->Init("", interno), 0);
    }
    // The inner sound played on and on in its loop, from a position.
    std::string EnBucle(uint32_t desde, size_t bytes) const {
        std::string resultado;
        uint32_t posicion = desde;
        // Bytes run up to 32,000 and go on from 4,000, so 40,000 bytes from 0 are 0 to 32,000 and
        // then 4,000 to 12,000. The start must lie below 32,000.
        while (resultado.size() < bytes) {
            const size_t trozo = std::min<size_t>(32000 - posicion, bytes - resultado.size());
            resultado += sonido.substr(posicion, trozo);
            posicion = 4000;
        }
        return resultado;
    }
    std::string Leer(uint32_t bytes) {
        std::string buffer(bytes, '\0');
        uint32_t entregados = 0;
        // The position 123 is arbitrary: the stream goes on from the last read.
        EXPECT_EQ(cargador->GetDatosSonido(123, bytes, buffer.data(), entregados, nullptr), 0);
        return buffer.substr(0, entregados);
    }

    std::string sonido;
    CCargadorDinStreamDatosSonido* cargador = nullptr;
};

TEST_F(CargadorDinTest, TakesItsFormatAndLoopFromTheInnerLoader) {
    Iniciar();
    int32_t canales = 0, frecuencia = 0, bits = 0;
    uint32_t bytes = 0;
    ASSERT_EQ(cargador->GetInfo(canales, frecuencia, bits, bytes), 0);
    EXPECT_EQ(bytes, 36000u);
    EXPECT_EQ(cargador->GetNumBytesSonido(), 36000u);
    uint32_t inicio = 0, fin = 0;
    cargador->GetLoopInfo(inicio, fin);
    EXPECT_EQ(inicio, 4000u);
    EXPECT_EQ(fin, 32000u);
    EXPECT_EQ(AuralisDarNumThreads(), 1);
}

TEST_F(CargadorDinTest, DeliversTheLoopingStreamWhateverThePositionAsked) {
    Iniciar();
    // Waiting for 8,000 bytes makes sure that the first read finds data in the ring.
    ASSERT_TRUE(prueba::EsperarQue([&] { return cargador->DarBytesEnAnillo() >= 8000; }));
    std::string leido = Leer(1000);
    // Together the 61,000 bytes pass the loop end twice, after 32,000 and after 60,000.
    leido += Leer(60000);
    // More than the ring holds: the ring's bytes first, the rest read on the spot.
    leido += Leer(CCargadorDinStreamDatosSonido::kTamAnillo + 5000);
    // EXPECT_TRUE keeps a failure from printing the long binary strings.
    EXPECT_TRUE(leido == EnBucle(0, leido.size()));
    // The model above is cut to the length read, so a short read would still match; this checks
    // the length.
    ASSERT_EQ(leido.size(), 61000u + CCargadorDinStreamDatosSonido::kTamAnillo + 5000u);
}

TEST_F(CargadorDinTest, ResetEmptiesTheRingAndStartsAgain) {
    Iniciar();
    ASSERT_TRUE(prueba::EsperarQue([&] { return cargador->DarBytesEnAnillo() >= 8000; }));
    EXPECT_TRUE(Leer(5000) == EnBucle(0, 5000));
    EXPECT_EQ(cargador->Reset(), 0u);
    // Bytes left in the ring from before the Reset would make this read go on from byte 5,000.
    EXPECT_TRUE(Leer(40000) == EnBucle(0, 40000));
}

TEST_F(CargadorDinTest, WithoutAnInnerLoaderItDoesNotStart) {
    cargador = CreateCargadorDinStreamDatosSonido();
    EXPECT_NE(cargador->Init("", nullptr), 0);
    EXPECT_FALSE(cargador->IsOk());
    // The refused Init leaves no reading thread behind.
    EXPECT_EQ(AuralisDarNumThreads(), 0);
}

}  // namespace
