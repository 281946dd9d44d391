// Arbitrary bytes as a cinematic data file in the sound library's data root, read by the
// library's block reader in the foreground: no file may crash the reader, trip a sanitizer or
// have it allocate a block the file does not hold. The header is read, then the two sized blocks
// and the first length-prefixed ones the header counts, as the cinematic player asks for them.
// With VARNHOLT_FUZZ_SEMILLAS set, the first input writes the seeds to that folder.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "sound/CargadorCinematica.h"
#include "tests/base/GeneradoresMedios.h"
#include "tests/fuzz/FicheroTemporal.h"
#include "tests/fuzz/RaizSonido.h"

namespace {

constexpr const char* kNombre = "Fuzz.csg";
// Length-prefixed blocks asked for at most.
constexpr uint32_t kMaxBloquesLongitud = 8;

void Exigir(bool cumplido) {
    if (!cumplido) {
        __builtin_trap();
    }
}

// Asks for the next block of the kind and gives it back; false when none came.
bool Pedir(CCargadorCinematica& cargador, CCargadorCinematica::ETypeRead tipo, size_t tamano) {
    cargador.PreloadBloque(tipo);
    const CCargadorCinematica::TDataRead* leido = cargador.DarLastRead();
    Exigir(leido != nullptr && leido->type == tipo);
    if (leido->data == nullptr) {
        return false;
    }
    Exigir(leido->size <= tamano);
    cargador.FreeData(leido->data);
    return true;
}

// A file of every kind of block: two sized ones and three with their lengths.
void GuardarSemillas(const char* carpeta) {
    std::string bytes = ".CSG";
    for (const uint32_t valor : {1u, 6u, 4u, 3u, 0u}) prueba::Poner32(bytes, valor);
    bytes += "bloq" "sized2";
    for (const char* bloque : {"uno", "", "tercero"}) {
        prueba::Poner32(bytes, uint32_t(std::string(bloque).size()));
        bytes += bloque;
    }
    Exigir(fuzz::EscribirBytes(std::string(carpeta) + "/completo.csg",
                               reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    if (const char* carpeta = std::getenv("VARNHOLT_FUZZ_SEMILLAS")) {
        static const bool guardadas = (GuardarSemillas(carpeta), true);
        static_cast<void>(guardadas);
    }
    const std::filesystem::path raiz = fuzz::RaizSonido("sonido_cinematica", ".");
    if (!fuzz::EscribirBytes((raiz / kNombre).string(), datos, tamano)) {
        return 0;
    }
    CCargadorCinematica cargador;
    if (cargador.Init(kNombre) != 0) {
        return 0;
    }
    // The start reads the header in the background, pausing after it, unless told otherwise.
    cargador.DesactivarLecturaAsincrona();
    const CCargadorCinematica::TDataRead* cabecera = cargador.DarLastRead();
    Exigir(cabecera != nullptr);
    if (cabecera->data != nullptr) {
        cargador.FreeData(cabecera->data);
    }
    if (const CCargadorCinematica::THeader* header = cargador.DarHeader()) {
        const uint32_t bloques = std::min(header->numBloques3, kMaxBloquesLongitud);
        bool leido = Pedir(cargador, CCargadorCinematica::LECTURA_BLOQUE_1, tamano) &&
                     Pedir(cargador, CCargadorCinematica::LECTURA_BLOQUE_2, tamano);
        for (uint32_t i = 0; leido && i < bloques; i++) {
            leido = Pedir(cargador, CCargadorCinematica::LECTURA_BLOQUE_LONGITUD, tamano);
        }
    }
    cargador.End();
    return 0;
}
