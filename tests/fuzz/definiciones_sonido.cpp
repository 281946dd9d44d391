// Arbitrary bytes read as a sound definition file: the reader must neither crash nor trip a
// sanitizer, whatever the file holds (includes of itself among it). The file lives in a data
// root of the process's own; the definitions it gave are freed after each input.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/DefSonido.h"
#include "base/Escritorio.h"
#include "base/SistemaFicheros.h"

namespace {

namespace fs = std::filesystem;

// Boxes are answered "No" without a word: a question about unknown keywords is not asked again.
class CEscritorioMudo final : public CEscritorio {
public:
    TRespuestaCaja MostrarCaja(const TCajaMensaje&) override { return TRespuestaCaja::No; }
};

fs::path RutaRaiz() {
    return "/tmp/varnholt_fuzz_" + std::to_string(::getpid()) + "_definiciones_sonido";
}

void Borrar() {
    std::error_code error;
    fs::remove_all(RutaRaiz(), error);
}

// The data root, made once, with its Def folder.
const fs::path& Raiz() {
    static const fs::path raiz = [] {
        const fs::path ruta = RutaRaiz();
        fs::create_directories(ruta / "Def");
        PonerRaizDatos(ruta.c_str());
        static CEscritorioMudo escritorio;
        InstalarEscritorio(&escritorio);
        std::atexit(Borrar);
        return ruta;
    }();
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
