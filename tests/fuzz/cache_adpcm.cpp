// Arbitrary bytes as an IMA ADPCM WAV file in the sound library's data root, decoded into the
// library's cache of decoded samples: no file may crash the decoder or trip a sanitizer; a sample
// it takes holds samples of one or two channels, every byte of which can be read, is found again
// by its name, and goes when it is taken out.
#include <cstdint>
#include <filesystem>

#include "sound/CacheADPCM.h"
#include "tests/fuzz/FicheroTemporal.h"
#include "tests/fuzz/RaizSonido.h"

namespace {

constexpr const char* kNombre = "Fuzz.wav";

void Exigir(bool cumplido) {
    if (!cumplido) {
        __builtin_trap();
    }
}

// Every decoded byte, read as the mixer would.
uint32_t Sumar(const TSampleADPCMCacheado& sample) {
    uint32_t suma = 0;
    for (uint32_t i = 0; i < sample.bytes / 2; i++) {
        suma += uint16_t(sample.muestras[i]);
    }
    return suma;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const std::filesystem::path raiz = fuzz::RaizSonido("cache_adpcm", ".");
    if (!fuzz::EscribirBytes((raiz / kNombre).string(), datos, tamano)) {
        return 0;
    }
    CCacheADPCM cache;
    Exigir(cache.Init(nullptr) == 0);
    TSampleADPCMCacheado* sample = nullptr;
    cache.Lock();
    const TError decodificado = cache.GetDescomprData(kNombre, &sample);
    if (decodificado == 0) {
        Exigir(sample != nullptr && sample->muestras != nullptr && sample->bytes > 0 &&
               (sample->canales == 1 || sample->canales == 2));
        static_cast<void>(Sumar(*sample));
        TSampleADPCMCacheado* otra = nullptr;
        Exigir(cache.GetDescomprData(kNombre, &otra) == 0 && otra == sample);
    }
    cache.Unlock();
    Exigir(cache.EstaCacheado(kNombre) == (decodificado == 0));
    cache.QuitarDeCache(kNombre);
    Exigir(!cache.EstaCacheado(kNombre));
    cache.End();
    return 0;
}
