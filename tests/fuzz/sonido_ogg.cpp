// Arbitrary bytes read as an Ogg Vorbis music stream, held in memory and read piece by piece from
// the file: the loader must neither crash nor trip a sanitizer, an accepted stream reports the
// format it promises, and reads never hand out more than asked, from the start, after a jump and
// from the loop start. The file lives in the sound library's data root of the process's own.
// With VARNHOLT_FUZZ_SEMILLAS set, the first input writes the seeds, encoded here, to that folder.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "sound/Auralis.h"
#include "sound/CargadorStreamOGG.h"
#include "tests/fuzz/FicheroTemporal.h"
#include "tests/fuzz/RaizSonido.h"
#include "tests/sound/OggPrueba.h"

namespace {

namespace fs = std::filesystem;

// Decoded bytes read from each place: enough for several pages, few enough for a quick input.
constexpr uint32_t kBytesLectura = 1u << 16;

void Probar(bool completo) {
    CCargadorStreamOGGs cargador;
    if (cargador.Init("Music\\Fuzz.ogg", completo) != 0) {
        return;
    }
    int32_t canales = 0, frecuencia = 0, bits = 0;
    uint32_t bytes = 0;
    if (cargador.GetInfo(canales, frecuencia, bits, bytes) != 0 || canales != 2 || bits != 16 ||
        bytes != cargador.GetNumBytesSonido()) {
        __builtin_trap();
    }
    std::vector<uint8_t> buffer(kBytesLectura);
    fuzz::LeerStream(cargador, cargador.Reset(), buffer);
    fuzz::LeerStream(cargador, bytes / 2 & ~(CCargadorStreamOGGs::kBytesFrame - 1), buffer);
    uint32_t inicio = 0, fin = 0;
    cargador.GetLoopInfo(inicio, fin);
    fuzz::LeerStream(cargador, inicio, buffer);
}

// A short mono stream and a short stereo one: the two layouts the loader decodes.
void GuardarSemillas(const char* carpeta) {
    const auto guardar = [carpeta](const char* nombre, const std::string& ogg) {
        const fs::path ruta = fs::path(carpeta) / nombre;
        const auto* bytes = reinterpret_cast<const uint8_t*>(ogg.data());
        if (!fuzz::EscribirBytes(ruta.string(), bytes, ogg.size())) {
            __builtin_trap();
        }
    };
    guardar("mono.ogg", prueba::CodificarOgg(1, 8000, 3000));
    guardar("estereo.ogg", prueba::CodificarOgg(2, 11025, 5000));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    if (const char* carpeta = std::getenv("VARNHOLT_FUZZ_SEMILLAS")) {
        static const bool guardadas = (GuardarSemillas(carpeta), true);
        static_cast<void>(guardadas);
    }
    const fs::path ruta = fuzz::RaizSonido("sonido_ogg", "Music") / "Music" / "Fuzz.ogg";
    if (!fuzz::EscribirBytes(ruta.string(), datos, tamano)) {
        return 0;
    }
    Probar(true);
    Probar(false);
    return 0;
}
