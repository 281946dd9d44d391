// Arbitrary bytes read as a .CTG table file: no file may crash the reader, leak or trip a
// sanitizer, and a table it loads holds exactly a x b x c bytes; one it refuses holds none.
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine3d/effects/TablaCTG.h"
#include "tests/fuzz/FicheroTemporal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const std::string ruta = fuzz::EscribirTemporal("tabla.ctg", datos, tamano);
    if (ruta.empty()) {
        return 0;
    }
    CTablaCTG tabla;
    if (tabla.Cargar(ruta.c_str()) == 0) {
        const auto bytes = int64_t(tabla.DarA()) * tabla.DarB() * tabla.DarC();
        if (!tabla.IsCargada() || int64_t(tabla.DarDatos().size()) != bytes) __builtin_trap();
    } else if (tabla.IsCargada() || !tabla.DarDatos().empty()) {
        __builtin_trap();
    }
    std::remove(ruta.c_str());
    return 0;
}
