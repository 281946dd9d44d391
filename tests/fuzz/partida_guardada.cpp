// Arbitrary bytes loaded as a saved game into the headless game mode over the sample data tree:
// the load succeeds or answers 1, never crashes, trips a sanitizer or leaks, and a failed load
// leaves no world loaded.
#include <cstdint>
#include <string>

#include "tests/fuzz/PartidaFuzz.h"
#include "world/Mundo.h"

namespace {

// The sample battle saved at three points: as both sides march off, as the first blows land and
// men fall at the ford, and near its end with the dead on the ground and one side almost gone.
void GuardarSemillas(const char* carpeta) {
    const char* nombres[] = {"batalla_marcha.gam", "batalla_choque.gam", "batalla_final.gam"};
    int32_t punto = 0;
    fuzz::JugarBatallaMuestra({10, 60, 200}, [&](CModoAplicacionJuego& modo) {
        const std::string ruta = std::string(carpeta) + "/" + nombres[punto++];
        fuzz::Exigir(modo.DarGrabadorReproductor()->GuardarPartida(ruta.c_str()) == 0,
                     "a seed does not save");
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    fuzz::IniciarPartidaFuzz(GuardarSemillas);
    fuzz::ProbarFicheroEnModo(
        "partida.gam", datos, tamano, 1, [](CModoAplicacionJuego& modo, const std::string& ruta) {
            const int32_t resultado = modo.DarGrabadorReproductor()->CargarPartida(ruta.c_str());
            fuzz::Exigir(resultado == 0 || resultado == 1, "a load answers neither 0 nor 1");
            fuzz::Exigir(resultado == 0 || !modo.DarMundo()->EstaCargado(),
                         "a failed load left a world loaded");
        });
    return 0;
}
