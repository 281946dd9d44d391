// Arbitrary bytes as a WAV file in the sound library's data root, read by the library's
// whole-sample loader and by its stream loader, from memory and from the file: neither may crash
// or trip a sanitizer; a sample's data fits in its file, the stream reports the size the sample
// loader does, and stream reads never hand out more than asked, from the start, after a jump and
// from the loop start.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "sound/CargadorStreamWAVs.h"
#include "sound/CargadorWAVs.h"
#include "tests/fuzz/FicheroTemporal.h"
#include "tests/fuzz/RaizSonido.h"

namespace {

constexpr const char* kNombre = "Fuzz.wav";
// Bytes read from each place of the stream.
constexpr uint32_t kBytesLectura = 1u << 12;

void Exigir(bool cumplido) {
    if (!cumplido) {
        __builtin_trap();
    }
}

// The whole sample, as the sound manager loads it; its size in bytes, -1 when it is refused.
int32_t ProbarMuestra(size_t tamano) {
    CCargadorWAVs cargador;
    Exigir(cargador.Init() == 0);
    int32_t canales = 0, frecuencia = 0, bits = 0, bytes = 0;
    if (cargador.GetInfo(kNombre, canales, frecuencia, bits, bytes) != 0) {
        return -1;
    }
    Exigir(bytes >= 0 && size_t(bytes) <= tamano);
    std::vector<uint8_t> datos(static_cast<size_t>(bytes));
    static_cast<void>(cargador.GetDatosSonido(kNombre, bytes, datos.data()));
    int32_t inicio = 0, fin = 0;
    static_cast<void>(cargador.GetLoopInfo(kNombre, inicio, fin));
    return bytes;
}

void ProbarStream(bool completo, int32_t bytesMuestra) {
    CCargadorStreamWAVs cargador;
    if (cargador.Init(kNombre, completo) != 0) {
        return;
    }
    int32_t canales = 0, frecuencia = 0, bits = 0;
    uint32_t bytes = 0;
    Exigir(cargador.GetInfo(canales, frecuencia, bits, bytes) == 0 &&
           bytes == cargador.GetNumBytesSonido());
    Exigir(bytesMuestra < 0 || bytes == uint32_t(bytesMuestra));
    std::vector<uint8_t> buffer(kBytesLectura);
    fuzz::LeerStream(cargador, cargador.Reset(), buffer);
    fuzz::LeerStream(cargador, bytes / 2, buffer);
    uint32_t inicio = 0, fin = 0;
    cargador.GetLoopInfo(inicio, fin);
    fuzz::LeerStream(cargador, inicio, buffer);
    cargador.End();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const std::filesystem::path raiz = fuzz::RaizSonido("sonido_wav", ".");
    if (!fuzz::EscribirBytes((raiz / kNombre).string(), datos, tamano)) {
        return 0;
    }
    const int32_t bytes = ProbarMuestra(tamano);
    ProbarStream(true, bytes);
    ProbarStream(false, bytes);
    return 0;
}
