// Arbitrary bytes read as each of the four scenario files: none may crash, trip a sanitizer or
// allocate beyond what the file could describe. Each reader gets a fresh world whose 16 x 16
// map is sized first, as the scenario load leaves it before the meadows and walls; the saved-game
// form of the obstacles is read as well.
#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/fuzz/FicheroTemporal.h"
#include "world/Mundo.h"

namespace {

constexpr int kLadoMapa = 16;

template <class F>
void Leer(F cargar) {
    CMundo mundo;
    if (mundo.Reiniciar() == 0 && mundo.DarMapa().Init(&mundo, kLadoMapa, kLadoMapa) == 0) {
        (void)cargar(&mundo);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const std::string ruta = fuzz::EscribirTemporal("escenario.bin", datos, tamano);
    if (ruta.empty()) {
        return 0;
    }
    const char* nombre = ruta.c_str();
    Leer([nombre](CMundo* mundo) { return mundo->CargarMapaLogico(nombre); });
    Leer([nombre](CMundo* mundo) { return mundo->CargarPraderas(nombre); });
    Leer([nombre](CMundo* mundo) { return mundo->CargarMurallas(nombre); });
    Leer([nombre](CMundo* mundo) { return mundo->CargarEsquivables(nombre, false); });
    Leer([nombre](CMundo* mundo) { return mundo->CargarEsquivables(nombre, true); });
    std::remove(nombre);
    return 0;
}
