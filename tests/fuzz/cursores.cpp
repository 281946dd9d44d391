// Arbitrary bytes read as a cursor set: the reader must neither crash nor trip a sanitizer, every
// cursor it keeps has terminated picture names and a name from the table (or none), and every
// name of the table can then be selected. The manager runs without a display, as the menus' tests
// run it; the file lives in a data root of the process's own.
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "app/GestorCursores.h"
#include "tests/fuzz/FicheroTemporal.h"
#include "tests/fuzz/RaizFuzz.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Raiz() {
    static const fs::path raiz = fuzz::CrearRaizPropia("cursores", {"Def"});
    return raiz;
}

bool CursorValido(const TCursor& cursor) {
    return std::memchr(cursor.fichero, 0, sizeof cursor.fichero) &&
           std::memchr(cursor.ficheroMonocromo, 0, sizeof cursor.ficheroMonocromo) &&
           (!cursor.nombre || NombreCanonicoCursor(cursor.nombre) == cursor.nombre);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const fs::path fichero = Raiz() / "Def" / "Cursores.dat";
    if (!fuzz::EscribirBytes(fichero.string(), datos, tamano)) {
        return 0;
    }
    CGestorCursores gestor;
    if (gestor.Init(0) != 0) {
        __builtin_trap();
    }
    gestor.CargarFichero("Def\\Cursores.dat");
    for (int32_t i = 0; i < gestor.DarNumCursores(); ++i) {
        if (!CursorValido(*gestor.DarCursor(i))) {
            __builtin_trap();
        }
    }
    for (int32_t i = 0; i < kNumNombresCursor; ++i) {
        gestor.PonerCursor(NombreCursor(i));
    }
    gestor.End();
    return 0;
}
