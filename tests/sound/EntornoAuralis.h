#pragma once
// Test support for the sound library: the library started on a private temporary data root, its
// one sleep counted, and makers of the sound files the cases read.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>

#include "base/GeneradoresMedios.h"
#include "base/ZipFixture.h"
#include "platform/Time.h"
#include "sound/Auralis.h"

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

}  // namespace prueba
