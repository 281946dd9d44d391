#pragma once
// Test support for the sound library: the library started on a private temporary data root, its
// one sleep counted, and makers of the sound files the cases read.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/GeneradoresMedios.h"
#include "base/ZipFixture.h"
#include "platform/Time.h"
#include "sound/Auralis.h"
#include "sound/SalidaSonido.h"
#include "sound/SoundBuffer.h"
#include "sound/SoundDevice.h"

namespace prueba {

// Sleeps of the library seen since the last Reiniciar; each still sleeps for real unless told
// not to, so threads that pace themselves keep their pace.
class ContadorSuenos {
public:
    static void Reiniciar(bool dormir) {
        llamadas = 0;
        real = dormir;
    }
    static int Llamadas() { return llamadas; }
    static void Dormir(uint32_t milisegundos) {
        ++llamadas;
        if (real) {
            plat::SleepMs(milisegundos);
        }
    }

private:
    static inline std::atomic<int> llamadas{0};
    static inline std::atomic<bool> real{true};
};

// Every case runs with the library started on a fresh data root of its own.
class EntornoAuralis : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(InitAuralis(carpeta.Ruta().c_str()), 0);
        ContadorSuenos::Reiniciar(true);
        AuralisPonFuncionDormir(ContadorSuenos::Dormir);
    }
    void TearDown() override {
        AuralisPonFuncionDormir(nullptr);
        EndAuralis();
        EXPECT_FALSE(AuralisIniciada());
    }

    // Writes a file under the data root; the library finds it by the same relative name,
    // written Windows-style.
    void Escribir(std::string nombre, const std::string& bytes) {
        std::replace(nombre.begin(), nombre.end(), '\\', '/');
        carpeta.Escribir(nombre, bytes);
    }

    CarpetaTemporal carpeta;
};

// The bytes of 16-bit samples, little-endian.
inline std::string Pcm16(std::initializer_list<int16_t> muestras) {
    std::string bytes;
    for (int16_t muestra : muestras) {
        Poner16(bytes, uint16_t(muestra));
    }
    return bytes;
}

// A PCM WAV of the given bytes, with a "smpl" loop in frames when fin is above 0.
inline std::string WavPcm(uint32_t canales, uint32_t frecuencia, uint32_t bits,
                          const std::string& datos, uint32_t inicioBucle = 0,
                          uint32_t finBucle = 0) {
    CreadorWav wav;
    wav.Formato(1, canales, frecuencia, bits, canales * bits / 8);
    if (finBucle > 0) {
        wav.Bucles({{inicioBucle, finBucle}});
    }
    return wav.Datos(datos).Bytes();
}

// An IMA ADPCM WAV of the given blocks.
inline std::string WavADPCM(uint32_t canales, uint32_t frecuencia, uint32_t tamBloque,
                            const std::string& bloques) {
    return CreadorWav{}
        .Formato(17, canales, frecuencia, 4, tamBloque)
        .Muestras(uint32_t(bloques.size()))
        .Datos(bloques)
        .Bytes();
}

// 16-bit PCM whose every sample tells where it lies: frame f, channel c holds f x canales + c
// (wrapping at 32,768), so a test can check which bytes of a sound went where.
inline std::string PcmPatron(uint32_t frames, uint32_t canales, uint32_t primerFrame = 0) {
    std::string bytes;
    for (uint32_t f = primerFrame; f < primerFrame + frames; ++f) {
        for (uint32_t c = 0; c < canales; ++c) {
            Poner16(bytes, uint16_t((f * canales + c) % 32768));
        }
    }
    return bytes;
}

// Waits for a condition that another thread brings about, up to 10 s, calling paso between
// looks (to mix, for instance). Whether it came.
template <class Condicion, class Paso>
bool EsperarQue(Condicion condicion, Paso paso) {
    for (int i = 0; i < 10000; ++i) {
        if (condicion()) {
            return true;
        }
        paso();
        plat::SleepMs(1);
    }
    return condicion();
}
template <class Condicion>
bool EsperarQue(Condicion condicion) {
    return EsperarQue(condicion, [] {});
}

// A case with a sound device on a manual output at 22,050 Hz: only the case mixes it.
class EntornoDispositivo : public EntornoAuralis {
protected:
    static constexpr int32_t kFrecuencia = 22050;

    void SetUp() override {
        EntornoAuralis::SetUp();
        AuralisPonSalidaManual(true);
        dispositivo = CreateSoundDevice();
        ASSERT_NE(dispositivo, nullptr);
        ASSERT_EQ(dispositivo->Init(nullptr, kFrecuencia, nullptr, nullptr), 0);
    }
    void TearDown() override {
        for (CSoundBuffer* sample : samples) {
            dispositivo->DestroySoundBuffer(sample);
        }
        DestroySoundDevice(dispositivo);
        AuralisPonSalidaManual(false);
        EntornoAuralis::TearDown();
    }

    // A sample of the given bytes, 16-bit at the output's rate, with a loop in frames; the case
    // owns it until its end.
    CSoundBuffer* Sample(const std::string& bytes, uint16_t canales = 2,
                         int32_t inicioBucle = CSoundBuffer::kSinBucle,
                         int32_t finBucle = CSoundBuffer::kSinBucle) {
        CSoundBuffer* sample = dispositivo->CreateSoundBuffer();
        const TFormatoOnda formato = TFormatoOnda::Pcm(canales, kFrecuencia, 16);
        EXPECT_EQ(sample->Init(dispositivo->GetIDirectSound(), uint32_t(bytes.size()), &formato,
                               inicioBucle, finBucle),
                  0);
        EXPECT_EQ(sample->Lock(), 0);
        std::memcpy(sample->GetBufferMemory(), bytes.data(), bytes.size());
        EXPECT_EQ(sample->Unlock(), 0);
        samples.push_back(sample);
        return sample;
    }
    // A sample of frames that all hold the same left and right values.
    CSoundBuffer* SampleConstante(uint32_t frames, int16_t izquierda, int16_t derecha) {
        std::string bytes;
        for (uint32_t f = 0; f < frames; ++f) {
            bytes += Pcm16({izquierda, derecha});
        }
        return Sample(bytes);
    }
    std::vector<int16_t> Mezclar(uint32_t frames) { return dispositivo->MezclarManual(frames); }
    // Mixes a few frames at a time until the last frame's left and right values satisfy the
    // condition; whether they did.
    template <class Condicion>
    bool MezclarHasta(Condicion condicion, uint32_t frames = 16) {
        std::vector<int16_t> ultimo;
        const auto cumple = [&] {
            return ultimo.size() >= 2 && condicion(ultimo[ultimo.size() - 2], ultimo.back());
        };
        return EsperarQue(cumple, [&] { ultimo = Mezclar(frames); });
    }

    CSoundDevice* dispositivo = nullptr;
    std::vector<CSoundBuffer*> samples;
};

}  // namespace prueba
