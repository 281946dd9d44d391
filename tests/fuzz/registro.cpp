// Arbitrary bytes as the settings file that stands in for the registry: the reader must neither
// crash nor trip a sanitizer, and what it read must survive the program's own save: the text it
// writes reads back to the same settings, and every value it lists is found by its key and name.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Registry.h"
#include "tests/fuzz/FicheroTemporal.h"

namespace {

void Exigir(bool cumplido, const char* promesa) {
    if (!cumplido) {
        std::fprintf(stderr, "fuzz: %s\n", promesa);
        std::abort();
    }
}

// Every key under the program's top key, reached through the subkey lists, lists only values that
// its own look-up finds with the same data.
void RecorrerClave(const plat::RegistryFile& registro, const std::string& clave) {
    for (const auto& [nombre, valor] : registro.Values(clave)) {
        const plat::RegValue* encontrado = registro.Find(clave, nombre);
        Exigir(encontrado && encontrado->type == valor.type && encontrado->data == valor.data,
               "a listed value is not found under its own name");
    }
    for (const std::string& subclave : registro.Subkeys(clave)) {
        RecorrerClave(registro, clave + "\\" + subclave);
    }
}

// The settings a game keeps, written by the program's own writer: the data root and the window
// flags, the last profile, a raw value and a name that needs escapes.
void GuardarSemillas(const char* carpeta) {
    plat::RegistryFile registro;
    Exigir(registro.Load(std::string(carpeta) + "/ajustes") == 0, "the seed cannot be made");
    const std::string programa = "Software\\Quendel\\Varnholt\\";
    registro.Set(programa + "Paths", "Raiz", {plat::kRegString, "/home/ana/varnholt/Data"});
    registro.Set(programa + "Paths", "Ventanas", plat::DwordValue(0x1f));
    registro.Set(programa + "Config", "Perfil", {plat::kRegString, "Ana [100%]\n=Bea"});
    registro.Set(programa + "Config", "Icono", {3, std::string("\x00\xff\x10", 3)});
    Exigir(registro.Save() == 0, "the seed is not written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static const bool semillas = [] {
        if (const char* carpeta = std::getenv("VARNHOLT_FUZZ_SEMILLAS")) {
            GuardarSemillas(carpeta);
        }
        return true;
    }();
    static_cast<void>(semillas);
    const std::string ruta = fuzz::EscribirTemporal("registro", datos, tamano);
    if (ruta.empty()) {
        return 0;
    }
    plat::RegistryFile registro;
    if (registro.Load(ruta) == 0) {
        RecorrerClave(registro, "Software");
        // The text is what a save writes; the file's own replacement is the unit tests' part.
        plat::RegistryFile releido;
        releido.Parse(registro.Text());
        Exigir(releido.Text() == registro.Text(), "the settings changed through a save and a load");
    }
    std::remove(ruta.c_str());
    return 0;
}
