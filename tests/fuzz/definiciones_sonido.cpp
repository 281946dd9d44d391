// Arbitrary bytes read as a sound definition file: the reader must neither crash nor trip a
// sanitizer, whatever the file holds (includes of itself among it). The file lives in a data
// root of the process's own; the definitions it gave are freed after each input.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/DefSonido.h"
#include "tests/fuzz/RaizFuzz.h"

namespace {

namespace fs = std::filesystem;

// The data root, made once, with its Def folder. Boxes are answered "No" without a word: a
// question about unknown keywords is not asked again.
const fs::path& Raiz() {
    static const fs::path raiz = fuzz::CrearRaizPropia("definiciones_sonido", {"Def"});
    return raiz;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const fs::path fichero = Raiz() / "Def" / "Fuzz.dat";
    if (FILE* f = std::fopen(fichero.c_str(), "wb")) {
        if (tamano > 0) {
            std::fwrite(datos, 1, tamano, f);
        }
        std::fclose(f);
    }
    static_cast<void>(CargarDefinicionesSonido("Def\\Fuzz.dat"));
    LiberarDefinicionesSonido();
    return 0;
}
