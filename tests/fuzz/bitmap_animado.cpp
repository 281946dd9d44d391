// Arbitrary bytes as an animated picture's file: the reader must neither crash, trip a sanitizer
// nor allocate from a frame count or a size the file does not hold; a file it takes is a valid
// sequence, and one it refuses leaves nothing loaded. With VARNHOLT_FUZZ_SEMILLAS set, the first
// input writes the seeds to that folder.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/base/GeneradoresMedios.h"
#include "render/textures/BitmapAnimado.h"
#include "tests/fuzz/FicheroTemporal.h"
#include "tests/fuzz/RaizFuzz.h"

namespace {

void Exigir(bool cumplido, const char* promesa) {
    if (!cumplido) {
        std::fprintf(stderr, "fuzz: %s\n", promesa);
        std::abort();
    }
}

// A sequence's header and frames as the file holds them.
std::string Secuencia(int32_t duracion, int32_t frames, int32_t ancho, int32_t alto) {
    std::string bytes;
    for (const int32_t valor : {duracion, frames, ancho, alto}) {
        prueba::Poner32(bytes, uint32_t(valor));
    }
    for (int64_t i = 0; i < BytesSecuenciaDXT(duracion, frames, ancho, alto); i++) {
        bytes += char(i * 7);
    }
    return bytes;
}

// One frame of one block, and three frames of 8 x 4 pixels.
void GuardarSemillas(const char* carpeta) {
    const auto guardar = [carpeta](const char* nombre, const std::string& bytes) {
        Exigir(fuzz::EscribirBytes(std::string(carpeta) + "/" + nombre,
                                   reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
               "a seed is not written");
    };
    guardar("bloque.anm", Secuencia(100, 1, 4, 4));
    guardar("tres.anm", Secuencia(66, 3, 8, 4));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static const std::filesystem::path raiz = fuzz::CrearRaizPropia("bitmap_animado", {"."});
    if (const char* carpeta = std::getenv("VARNHOLT_FUZZ_SEMILLAS")) {
        static const bool guardadas = (GuardarSemillas(carpeta), true);
        static_cast<void>(guardadas);
    }
    if (!fuzz::EscribirBytes((raiz / "animado.anm").string(), datos, tamano)) {
        return 0;
    }
    CBitmapAnimado bitmap;
    if (bitmap.Cargar("animado.anm") == 0) {
        Exigir(bitmap.EstaCargado() && SecuenciaDXTValida(bitmap.DarSecuencia()),
               "a sequence that loaded is not valid");
    } else {
        Exigir(!bitmap.EstaCargado() && bitmap.DarSecuencia().datos.empty(),
               "a refused file left frames");
    }
    bitmap.End();
    return 0;
}
