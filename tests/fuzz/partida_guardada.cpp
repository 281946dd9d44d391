// Arbitrary bytes loaded as a saved game into the headless game mode over the sample data tree:
// the load succeeds or answers 1, never crashes, trips a sanitizer or leaks, and a failed load
// leaves no world loaded.
#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/fuzz/PartidaFuzz.h"
#include "world/Mundo.h"

namespace {

// With VARNHOLT_FUZZ_SEMILLAS: a save of the sample mission as the seed.
void GuardarSemillas() {
    const char* carpeta = fuzz::CarpetaSemillas();
    if (!carpeta) {
        return;
    }
    fuzz::GuardarSemillaPartida(30, [&](CModoAplicacionJuego& modo) {
        const std::string ruta = std::string(carpeta) + "/muestra.gam";
        fuzz::Exigir(modo.DarGrabadorReproductor()->GuardarPartida(ruta.c_str()) == 0,
                     "the seed does not save");
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static const bool preparado = [] {
        fuzz::IniciarPartidaFuzz();
        GuardarSemillas();
        return true;
    }();
    static_cast<void>(preparado);
    const std::string ruta = fuzz::EscribirTemporal("partida.gam", datos, tamano);
    if (ruta.empty()) {
        return 0;
    }
    fuzz::PonerMisionMuestra();
    {
        CModoAplicacionJuego modo;
        if (modo.Init(1) == 0) {
            const int32_t resultado = modo.DarGrabadorReproductor()->CargarPartida(ruta.c_str());
            fuzz::Exigir(resultado == 0 || resultado == 1, "a load answers neither 0 nor 1");
            fuzz::Exigir(resultado == 0 || !modo.DarMundo()->EstaCargado(),
                         "a failed load left a world loaded");
            modo.End();
        }
    }
    std::remove(ruta.c_str());
    return 0;
}
