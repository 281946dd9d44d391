/*
 * Checks the library's IMA ADPCM decoder against a second decoder written here, then the cache
 * that keeps decoded samples by name. Random blocks go through both decoders and must give equal
 * samples, while small hand-made blocks pin exact values, limits, refusals and sample counts. The
 * cache tests write WAV files, ask for them under the lock, and look at which names stay and at
 * the byte total. The sleep counter is shared state, so it is reset before each use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "sound/CacheADPCM.h"
#include "sound/IMAADPCMDecoder.h"
#include "sound/EntornoAuralis.h"

namespace {

using prueba::ContadorSuenos;
using prueba::EntornoAuralis;
using prueba::Poner16;

// The published IMA ADPCM tables, for a reference decoder independent of the library's.
constexpr int kPasos[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Change of step index for each nibble. Bit 3 is only the sign, so both halves are equal:
// magnitudes 0 to 3 lower the index by one, 4 to 7 raise it by 2 to 8.
constexpr int kSaltos[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

// One channel of the reference decoder: the shift form of the published step.
struct CanalReferencia {
    // Kept wider than 16 bits so that a sum can go past the limits before it is clamped.
    int muestra = 0;
    int indice = 0;

    void Cabecera(const uint8_t* c) {
        // Low byte first, and the cast brings back the sign: bytes 00 83 give -32000. The fourth
        // header byte is not read.
        muestra = int16_t(c[0] | (c[1] << 8));
        indice = std::min<int>(c[2], 88);
    }
    int16_t Nibble(int n) {
        // Taken before the index moves: a nibble is decoded with the step its predecessor left.
        const int paso = kPasos[indice];
        // Each shift rounds down by itself, which is what tells this form from one multiplication.
        // Step 19 with nibble 7 gives 2 + 19 + 9 + 4 = 34, while 19 x 15 / 8 gives 35.
        int d = (paso >> 3) + ((n & 4) ? paso : 0) + ((n & 2) ? paso >> 1 : 0) +
                ((n & 1) ? paso >> 2 : 0);
        muestra = std::clamp(muestra + ((n & 8) ? -d : d), -32768, 32767);
        indice = std::clamp(indice + kSaltos[n], 0, 88);
        return int16_t(muestra);
    }
};

// Each channel decoded on its own, then interleaved, block by block.
std::vector<int16_t> DecodificarReferencia(const std::string& datos, size_t tamBloque,
                                           bool estereo) {
    std::vector<int16_t> salida;
    const auto* bytes = reinterpret_cast<const uint8_t*>(datos.data());
    // Only whole blocks are decoded; a shorter tail is left out.
    for (size_t inicio = 0; inicio + tamBloque <= datos.size(); inicio += tamBloque) {
        const uint8_t* bloque = bytes + inicio;
        if (!estereo) {
            CanalReferencia canal;
            canal.Cabecera(bloque);
            // The header's sample is itself the first one of the output, so a block of 4 bytes
            // still gives one sample.
            salida.push_back(int16_t(canal.muestra));
            for (size_t i = 4; i < tamBloque; ++i) {
                // The low nibble comes first in time, then the high one.
                salida.push_back(canal.Nibble(bloque[i] & 15));
                salida.push_back(canal.Nibble(bloque[i] >> 4));
            }
            continue;
        }
        // Made anew for each block: the headers hold the full state, so no block depends on the
        // one before.
        CanalReferencia canales[2];
        std::vector<int16_t> porCanal[2];
        for (int c = 0; c < 2; ++c) {
            canales[c].Cabecera(bloque + 4 * c);
            porCanal[c].push_back(int16_t(canales[c].muestra));
        }
        // A group is four bytes of the left channel and then four of the right, eight samples
        // each. In a block of 44 bytes, the 36 after the headers make four groups and leave 4
        // bytes unread.
        for (size_t grupo = 8; grupo + 8 <= tamBloque; grupo += 8) {
            for (int c = 0; c < 2; ++c) {
                for (size_t i = 0; i < 4; ++i) {
                    const uint8_t byte = bloque[grupo + 4 * c + i];
                    porCanal[c].push_back(canales[c].Nibble(byte & 15));
                    porCanal[c].push_back(canales[c].Nibble(byte >> 4));
                }
            }
        }
        for (size_t i = 0; i < porCanal[0].size(); ++i) {
            salida.push_back(porCanal[0][i]);
            salida.push_back(porCanal[1][i]);
        }
    }
    return salida;
}

// A block header: first sample, step index, reserved byte.
std::string Cabecera(int16_t muestra, uint8_t indice) {
    std::string bytes;
    Poner16(bytes, uint16_t(muestra));
    bytes += char(indice);
    // Added as a character: as a string literal it would end at once and add nothing.
    bytes += '\0';
    return bytes;
}

// Blocks of random nibbles behind random headers (step indexes up to 100, some past the table).
std::string BloquesAleatorios(size_t bloques, size_t tamBloque, bool estereo, uint32_t semilla) {
    // The fixed seed makes a failure repeatable, since this generator's sequence is set by the
    // standard.
    std::mt19937 generador(semilla);
    std::string datos;
    for (size_t b = 0; b < bloques; ++b) {
        const size_t cabeceras = estereo ? 2 : 1;
        for (size_t c = 0; c < cabeceras; ++c) {
            // The remainder lies between 0 and 100, so indexes 89 to 100 also try the limit at 88.
            datos += Cabecera(int16_t(generador()), uint8_t(generador() % 101));
        }
        for (size_t i = 4 * cabeceras; i < tamBloque; ++i) {
            datos += char(generador());
        }
    }
    return datos;
}

std::vector<int16_t> Decodificar(const std::string& datos, uint32_t tamBloque, bool estereo) {
    CIMAADPCMDecoder decodificador;
    const auto* bytes = reinterpret_cast<const uint8_t*>(datos.data());
    // The decoder is given a number of whole blocks, not of bytes. ADD_FAILURE is used because an
    // ASSERT can't return from a function that gives a value.
    if (decodificador.Init(bytes, uint32_t(datos.size() / tamBloque), tamBloque, estereo) != 0) {
        ADD_FAILURE() << "the decoder refused the blocks";
        return {};
    }
    uint32_t tam = 0;
    const int16_t* muestras = decodificador.Descomprimir(tam);
    // The size comes back in bytes, two for each sample. The samples are copied out before the
    // local decoder is gone.
    return std::vector<int16_t>(muestras, muestras + tam / 2);
}

class DecodificadorTest : public EntornoAuralis {};

// Traced: index 10 has step 19, so nibble 7 adds 34 and moves the index to 18. Step 41 adds 5 + 41
// + 20 + 10 = 76, giving 110, and moves it to 26. Step 88 adds 11 + 88 + 44 + 22 = 165, giving
// 275.
TEST_F(DecodificadorTest, KnownMonoBlockGivesTheShiftFormValues) {
    // A multiply-form decoder would give 35, 111, 276: the shifts round each term down.
    const std::string bloque = Cabecera(0, 10) + "\x77\x77";
    const std::vector<int16_t> muestras = Decodificar(bloque, uint32_t(bloque.size()), false);
    ASSERT_EQ(muestras.size(), 5u);
    EXPECT_EQ(std::vector<int16_t>(muestras.begin(), muestras.begin() + 4),
              (std::vector<int16_t>{0, 34, 110, 275}));
}

TEST_F(DecodificadorTest, RandomBlocksMatchTheReferenceDecoder) {
    struct Caso {
        uint32_t tamBloque;
        bool estereo;
    };
    // Stereo blocks whose size leaves bytes after the last whole group skip them.
    for (const Caso& caso : {Caso{36, false}, Caso{512, false}, Caso{1024, true}, Caso{44, true},
                             Caso{8, true}, Caso{4, false}}) {
        // The block size also serves as the seed, so each size has its own data. Sizes 8 in stereo
        // and 4 in mono hold headers alone.
        const std::string datos =
            BloquesAleatorios(7, caso.tamBloque, caso.estereo, caso.tamBloque);
        EXPECT_EQ(Decodificar(datos, caso.tamBloque, caso.estereo),
                  DecodificarReferencia(datos, caso.tamBloque, caso.estereo))
            << caso.tamBloque << (caso.estereo ? " stereo" : " mono");
    }
}

TEST_F(DecodificadorTest, StepIndexPastTheTableDecodesAsTheLastEntry) {
    const std::string cola = "\x17\xF3\x70\x0C";
    EXPECT_EQ(Decodificar(Cabecera(100, 200) + cola, 8, false),
              Decodificar(Cabecera(100, 88) + cola, 8, false));
}

TEST_F(DecodificadorTest, SamplesSaturateAtTheSixteenBitLimits) {
    // Step 32767 with nibble 7 adds 4095 + 32767 + 16383 + 8191 = 61436, far past the limit from
    // 32000. The second nibble must stay at the limit and not wrap. Nibble 15 is the same move
    // downwards.
    const std::vector<int16_t> arriba = Decodificar(Cabecera(32000, 88) + "\x77", 5, false);
    const std::vector<int16_t> abajo = Decodificar(Cabecera(-32000, 88) + "\xFF", 5, false);
    EXPECT_EQ(arriba, (std::vector<int16_t>{32000, 32767, 32767}));
    EXPECT_EQ(abajo, (std::vector<int16_t>{-32000, -32768, -32768}));
}

TEST_F(DecodificadorTest, BlockSizesGiveTheirSampleCounts) {
    struct Caso {
        uint32_t tamBloque;
        bool estereo;
        size_t muestrasPorCanal;
    };
    // Mono gives 1 + 2 x (512 - 4) = 1017 samples. Stereo gives 1 + 8 for each whole group: 1016 /
    // 8 = 127 groups, again 1017. A block of 15 bytes has no whole group after its headers, one of
    // 16 has exactly one.
    for (const Caso& caso : {Caso{512, false, 1017}, Caso{1024, true, 1017}, Caso{4, false, 1},
                             Caso{8, true, 1}, Caso{15, true, 1}, Caso{16, true, 9}}) {
        const std::string datos = BloquesAleatorios(2, caso.tamBloque, caso.estereo, 1);
        EXPECT_EQ(Decodificar(datos, caso.tamBloque, caso.estereo).size(),
                  2 * caso.muestrasPorCanal * (caso.estereo ? 2 : 1))
            << caso.tamBloque;
    }
}

TEST_F(DecodificadorTest, BlocksTooSmallForTheirHeadersAreRefused) {
    const std::string datos(64, '\0');
    const auto* bytes = reinterpret_cast<const uint8_t*>(datos.data());
    CIMAADPCMDecoder decodificador;
    // A mono header takes 4 bytes and a stereo pair 8, so 3 and 7 are one short. The next two
    // calls try no blocks and no data.
    EXPECT_NE(decodificador.Init(bytes, 4, 3, false), 0);
    EXPECT_NE(decodificador.Init(bytes, 4, 7, true), 0);
    EXPECT_NE(decodificador.Init(bytes, 0, 16, false), 0);
    EXPECT_NE(decodificador.Init(nullptr, 1, 16, false), 0);
    EXPECT_FALSE(decodificador.IsOk());
    // Starts at 99 so that the zero below shows the decoder wrote the size even though it had
    // nothing to give.
    uint32_t tam = 99;
    EXPECT_EQ(decodificador.Descomprimir(tam), nullptr);
    EXPECT_EQ(tam, 0u);
    // A refusal doesn't spoil the object: it accepts good blocks afterwards, here the smallest
    // mono size.
    EXPECT_EQ(decodificador.Init(bytes, 4, 4, false), 0);
}

TEST_F(DecodificadorTest, DecodingSleepsAfterEachGroupOfFourBlocks) {
    // Nine blocks sleep after the fourth and the eighth. Eight also sleep twice, so a group that
    // ends the data counts as well; three never fill a group.
    for (const auto& [bloques, suenos] : {std::pair{9, 2}, std::pair{8, 2}, std::pair{3, 0}}) {
        const std::string datos = BloquesAleatorios(size_t(bloques), 36, false, 5);
        ContadorSuenos::Reiniciar(false);
        Decodificar(datos, 36, false);
        EXPECT_EQ(ContadorSuenos::Llamadas(), suenos) << bloques << " blocks";
    }
}

class CacheADPCMTest : public EntornoAuralis {
protected:
    void SetUp() override {
        EntornoAuralis::SetUp();
        ContadorSuenos::Reiniciar(false);
        ASSERT_EQ(cache.Init(nullptr), 0);
    }
    void TearDown() override {
        // The cache is closed while the sound environment it was started in is still up.
        cache.End();
        EntornoAuralis::TearDown();
    }

    // A mono file of the given number of blocks that decodes to blocks x (4 x size - 14) bytes.
    void EscribirADPCM(const std::string& nombre, size_t bloques, uint32_t tamBloque) {
        // A mono block of n bytes holds 2n - 7 samples of two bytes: 36 bytes give 65 samples, or
        // 130 bytes. The seed is fixed, so files of equal shape have equal contents and differ
        // only by name.
        Escribir(nombre, prueba::WavADPCM(1, 22050, tamBloque,
                                          BloquesAleatorios(bloques, tamBloque, false, 3)));
    }
    TEstadisticaCacheADPCM Estadistica() {
        TEstadisticaCacheADPCM estadistica;
        cache.DarEstadistica(&estadistica);
        return estadistica;
    }
    // Asks for a name under the lock; whether it came.
    bool Pedir(const char* nombre) {
        // The lock covers the whole use of the sample pointer, since another request could evict
        // what it points to.
        cache.Lock();
        TSampleADPCMCacheado* sample = nullptr;
        const bool ok = cache.GetDescomprData(nombre, &sample) == 0 && sample != nullptr;
        cache.Unlock();
        return ok;
    }

    CCacheADPCM cache;
};

TEST_F(CacheADPCMTest, DecodedSampleIsCachedWithItsFormat) {
    const std::string bloques = BloquesAleatorios(3, 1024, true, 9);
    Escribir("Sonidos\\dos.wav", prueba::WavADPCM(2, 44100, 1024, bloques));
    cache.Lock();
    TSampleADPCMCacheado* sample = nullptr;
    ASSERT_EQ(cache.GetDescomprData("Sonidos\\dos.wav", &sample), 0);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->canales, 2u);
    EXPECT_EQ(sample->frecuencia, 44100u);
    EXPECT_EQ(sample->bits, 16u);
    EXPECT_STREQ(sample->nombre, "Sonidos\\dos.wav");
    const std::vector<int16_t> esperado = DecodificarReferencia(bloques, 1024, true);
    // Compared first, and fatally, because the next line reads that many samples through the
    // cache's pointer.
    ASSERT_EQ(sample->bytes, esperado.size() * 2);
    EXPECT_EQ(std::vector<int16_t>(sample->muestras, sample->muestras + esperado.size()),
              esperado);
    cache.Unlock();

    EXPECT_TRUE(cache.EstaCacheado("Sonidos\\dos.wav"));
    // Names are told apart by case, so a different first letter is another sample.
    EXPECT_FALSE(cache.EstaCacheado("sonidos\\dos.wav"));
    EXPECT_EQ(Estadistica().muestras, 1u);
    EXPECT_EQ(Estadistica().bytes, esperado.size() * 2);
}

TEST_F(CacheADPCMTest, UnreadableSamplesAreRefusedAndNotCached) {
    // Each name fails for its own reason: plain PCM in place of ADPCM, 10 bytes of data where a
    // block takes 64, a stereo block of 6 bytes that can't hold its two headers, a file never
    // written, and a name as long as the name size itself.
    Escribir("pcm.wav", prueba::WavPcm(1, 22050, 16, prueba::Pcm16({1, 2, 3})));
    Escribir("corto.wav", prueba::WavADPCM(1, 22050, 64, std::string(10, '\0')));
    Escribir("estrecho.wav", prueba::WavADPCM(2, 22050, 6, std::string(12, '\0')));
    const std::string largo(kTamNombreSonido, 'a');
    for (const std::string& nombre : {std::string("falta.wav"), std::string("pcm.wav"),
                                      std::string("corto.wav"), std::string("estrecho.wav"),
                                      largo}) {
        EXPECT_FALSE(Pedir(nombre.c_str())) << nombre;
    }
    EXPECT_EQ(Estadistica().muestras, 0u);
}

TEST_F(CacheADPCMTest, AskingAgainMakesASampleTheMostRecent) {
    // Each file decodes to 1,300,000 bytes; four do not fit in 4,000,000.
    for (const char* nombre : {"a.wav", "b.wav", "c.wav", "d.wav"}) {
        EscribirADPCM(nombre, 80, 4066);
    }
    ASSERT_TRUE(Pedir("a.wav"));
    ASSERT_TRUE(Pedir("b.wav"));
    ASSERT_TRUE(Pedir("c.wav"));
    // Finding a sample already cached adds no bytes but moves it ahead of "b.wav", which becomes
    // the oldest. Without that, "d.wav" would push out "a.wav" instead.
    ASSERT_TRUE(Pedir("a.wav"));
    EXPECT_EQ(Estadistica().bytes, 3900000u);
    ASSERT_TRUE(Pedir("d.wav"));
    EXPECT_FALSE(cache.EstaCacheado("b.wav"));
    EXPECT_TRUE(cache.EstaCacheado("a.wav"));
    EXPECT_TRUE(cache.EstaCacheado("c.wav"));
    EXPECT_TRUE(cache.EstaCacheado("d.wav"));
}

TEST_F(CacheADPCMTest, NewSampleEvictsUntilTheTotalFitsTheLimit) {
    for (const char* nombre : {"a.wav", "b.wav", "c.wav"}) {
        EscribirADPCM(nombre, 80, 4066);
        ASSERT_TRUE(Pedir(nombre));
    }
    // Three samples hold 3,900,000 bytes; with this one they would be 4,100,000. Dropping the
    // oldest is enough and leaves 2,800,000.
    EscribirADPCM("nuevo.wav", 32, 1566);  // 200,000 bytes
    ASSERT_TRUE(Pedir("nuevo.wav"));
    const TEstadisticaCacheADPCM estadistica = Estadistica();
    EXPECT_LE(estadistica.bytes, CCacheADPCM::kLimiteBytes);
    EXPECT_EQ(estadistica.bytes, 2800000u);
    EXPECT_FALSE(cache.EstaCacheado("a.wav"));
}

TEST_F(CacheADPCMTest, RemovingAndEmptyingForgetSamples) {
    EscribirADPCM("a.wav", 2, 36);
    EscribirADPCM("b.wav", 2, 36);
    ASSERT_TRUE(Pedir("a.wav"));
    ASSERT_TRUE(Pedir("b.wav"));
    // Removing a name that was never cached changes nothing.
    cache.QuitarDeCache("nunca.wav");
    EXPECT_EQ(Estadistica().muestras, 2u);
    cache.QuitarDeCache("a.wav");
    EXPECT_FALSE(cache.EstaCacheado("a.wav"));
    EXPECT_EQ(Estadistica().muestras, 1u);
    cache.Vaciar();
    EXPECT_EQ(Estadistica().muestras, 0u);
    EXPECT_EQ(Estadistica().bytes, 0u);
    EXPECT_FALSE(cache.EstaCacheado("b.wav"));
}

}  // namespace
