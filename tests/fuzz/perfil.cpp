// Arbitrary bytes read as a player profile: the reader must neither crash nor trip a sanitizer,
// whatever the file holds. The profile lives in a data root of the process's own, beside a
// one-mission catalogue, so that the mission progress of the file has a mission to reach; a file
// without a version is written back, so the writer runs on what the reader left too.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "frontend/CatalogoMisiones.h"
#include "frontend/Configuracion.h"
#include "app/PerfilJugador.h"
#include "tests/fuzz/RaizFuzz.h"

namespace {

namespace fs = std::filesystem;

const char kCatalogo[] =
    "{\r\n*MISION\r\n{\r\n*VARIANTE 1\r\n*VARIANTE 2\r\n*FICHERO_MIS \"Misiones\\M.MSS\"\r\n}\r\n"
    "}\r\n";
const char kMision[] =
    "{\r\n*NOMBRE_MISION Uno\r\n*ESCENARIO\r\n{\r\n*MINIMAPA \"m.tga\"\r\n}\r\n}\r\n";

void Escribir(const fs::path& ruta, const void* datos, size_t tamano) {
    if (FILE* f = std::fopen(ruta.c_str(), "wb")) {
        if (tamano > 0) {
            std::fwrite(datos, 1, tamano, f);
        }
        std::fclose(f);
    }
}

// The data root, made once: profiles folder, catalogue and its mission. Boxes are answered "No"
// without a word: a question about unknown keywords is not asked again.
const fs::path& Raiz() {
    static const fs::path raiz = [] {
        const fs::path ruta = fuzz::CrearRaizPropia("perfil", {"Perfiles", "Def", "Misiones"});
        Escribir(ruta / "Def" / "Catalogo.dat", kCatalogo, sizeof(kCatalogo) - 1);
        Escribir(ruta / "Misiones" / "M.MSS", kMision, sizeof(kMision) - 1);
        return ruta;
    }();
    return raiz;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const fs::path fichero = Raiz() / "Perfiles" / "Fuzz.usr";
    Escribir(fichero, datos, tamano);
    // The catalogue lives for one input, as the profile's player arrays do.
    DarCatalogoMisiones()->Cargar("Def\\Catalogo.dat");
    static CConfiguracion config;
    CPerfilJugador perfil;
    config.Vaciar();
    perfil.Vincular("Fuzz", &config, true);
    // Whatever each read answers, the next must cope with what it left.
    static_cast<void>(perfil.Cargar());
    static_cast<void>(perfil.RecargarCPUMultijugador());
    static_cast<void>(perfil.BuscarPorNombreJugador(u"Nadie", &config, true));
    perfil.Reiniciar();
    config.LiberarJugadores();
    DarCatalogoMisiones()->Vaciar();
    return 0;
}
