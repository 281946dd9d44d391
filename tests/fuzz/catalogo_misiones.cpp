// Arbitrary bytes read as the menus read their mission files: as the single-player mission
// catalogue, whose entries name missions of the sample data tree, and as a map whose information
// the setup menus preview (description, small map picture, player limit, start positions).
// Neither reader may crash, trip a sanitizer or leak; every catalogue entry it keeps holds its
// variants and, with a mission file, that mission's texts; a map's preview holds terminated texts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/SistemaFicheros.h"
#include "frontend/CatalogoMisiones.h"
#include "frontend/InfoMapa.h"
#include "tests/CarpetasPrueba.h"
#include "tests/fuzz/FicheroTemporal.h"
#include "tests/fuzz/RaizFuzz.h"

namespace {

void Exigir(bool cumplido, const char* promesa) {
    if (!cumplido) {
        std::fprintf(stderr, "fuzz: %s\n", promesa);
        std::abort();
    }
}

// The sample tree's catalogue and two of its maps.
void GuardarSemillas(const char* carpeta) {
    const char* ficheros[][2] = {{"Def/MisionesSingle.dat", "catalogo.dat"},
                                 {"Misiones/Escaramuza.MSS", "escaramuza.mss"},
                                 {"Misiones/Batalla/Vado.MSS", "batalla.mss"}};
    for (const auto& fichero : ficheros) {
        const std::string origen = std::string(VARNHOLT_DATA) + "/" + fichero[0];
        const std::string destino = std::string(carpeta) + "/" + fichero[1];
        std::error_code error;
        std::filesystem::copy_file(origen, destino,
                                   std::filesystem::copy_options::overwrite_existing, error);
        Exigir(!error, "a seed is not copied");
    }
}

void Iniciar() {
    static bool iniciado = false;
    if (iniciado) {
        return;
    }
    iniciado = true;
    static fuzz::CEscritorioSilencioso escritorio;
    InstalarEscritorio(&escritorio);
    PonerRaizDatos(VARNHOLT_DATA);
    if (const char* carpeta = std::getenv("VARNHOLT_FUZZ_SEMILLAS")) {
        GuardarSemillas(carpeta);
    }
}

void ComprobarCatalogo(const CCatalogoMisiones& catalogo) {
    for (int32_t i = 0; i < catalogo.DarNumMisiones(); i++) {
        TMision* mision = catalogo.DarMision(i);
        Exigir(mision->DarVarianteNivel(0) != nullptr, "a kept catalogue entry has no variant");
        // An entry without a mission file is kept with no texts at all.
        Exigir(!mision->ficheroMision ||
                   (mision->nombre && mision->descripcion && mision->minimapa),
               "a kept catalogue entry lacks the texts of its mission");
        Exigir(catalogo.BuscarMision(mision->nombre) != nullptr,
               "a kept entry is not found by its own name");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    Iniciar();
    fuzz::ConFicheros("catalogo", datos, tamano, [](const std::string& ruta, const std::string&) {
        CCatalogoMisiones catalogo;
        Exigir(catalogo.Cargar(ruta.c_str()) == 0, "the catalogue does not load");
        ComprobarCatalogo(catalogo);
        catalogo.Vaciar();
        TInfoMapa info;
        if (LeerInfoMapa(ruta.c_str(), &info)) {
            Exigir(std::memchr(info.descripcion, 0, sizeof info.descripcion) &&
                       std::memchr(info.minimapa, 0, sizeof info.minimapa),
                   "a map's preview holds an unterminated text");
        }
    });
    return 0;
}
