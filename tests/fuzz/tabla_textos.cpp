// Arbitrary bytes read as a text table file: the reader must neither crash nor trip a sanitizer,
// and every entry it keeps must be found again by its key and by its index. The file lives in a
// data root of the process's own; the table is unloaded after each input.
#include <cstdint>
#include <filesystem>

#include "base/TablaTextos.h"
#include "tests/fuzz/FicheroTemporal.h"
#include "tests/fuzz/RaizFuzz.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Raiz() {
    static const fs::path raiz = fuzz::CrearRaizPropia("tabla_textos", {"Textos"});
    return raiz;
}

// A key's first entry is what a look-up gives; a later entry of the same key is shadowed.
void ComprobarEntradas(const CTablaTextos& tabla) {
    for (int i = 0; i < tabla.DarNumEntradas(); ++i) {
        const char* clave = tabla.DarClave(i);
        if (!clave || !clave[0]) {
            continue;
        }
        const int indice = tabla.BuscarIndice(clave);
        if (indice < 0 || indice > i ||
            tabla.DarTextoPorClave(clave) != tabla.DarTextoPorIndice(indice)) {
            __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const fs::path fichero = Raiz() / "Textos" / "Fuzz.dat";
    if (!fuzz::EscribirBytes(fichero.string(), datos, tamano)) {
        return 0;
    }
    CTablaTextos tabla;
    if (tabla.CargarFichero("Textos\\Fuzz.dat") == 0) {
        ComprobarEntradas(tabla);
    }
    return 0;
}
